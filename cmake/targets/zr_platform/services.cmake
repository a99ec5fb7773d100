# The application services that the platform layer's users call, and their installation point.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/System/ApplicationServices.cpp
)
list(APPEND ZR_LIB_DEPS zr_core)
