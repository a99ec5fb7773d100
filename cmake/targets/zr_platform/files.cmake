# The framework's file class, the path and folder functions, and named assets from the
# program's built-in resources or from files.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/System/AssetLoader.cpp
  ZRFramework/Utilities/Storage/FilePaths.cpp
  ZRFramework/Utilities/Storage/ZRFile.cpp
)
list(APPEND ZR_LIB_DEPS zr_core)
