# The root window: one native window's control tree, painting, layout queue and input.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/ControlBase/RootWindow.cpp
  ZRFramework/ControlBase/RootWindowInput.cpp
)
list(APPEND ZR_LIB_DEPS zr_skin zr_window zr_render zr_platform zr_core)
# Compiled on their own: their file-local names clash with their neighbours' in a batch.
list(APPEND ZR_LIB_SOURCES_APART
  ZRFramework/ControlBase/RootWindowInput.cpp
)
