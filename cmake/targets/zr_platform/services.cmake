# The application services that the platform layer's users call, and their installation point.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/System/ApplicationServices.cpp
)
list(APPEND ZR_LIB_DEPS zr_core)
# The interfaces of the platform layer and of the system services without a source of their own
# (file system, folders, registry store, root windows) are this library's.
list(APPEND ZR_LIB_HEADER_FOLDERS
  ZRFramework/Platform
  ZRFramework/System
)
