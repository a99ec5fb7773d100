# The skin tree a run works on, named by the environment.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Application/SkinRoot.cpp
)
list(APPEND ZR_LIB_DEPS zr_skin zr_platform zr_core)
