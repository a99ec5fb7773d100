# zr_controlbase: the control and its root window. The control's data model and creation, child
# list, layout, drawing, state, pointer, drag, focus and idle work with its notification
# parameters; the control factory over the loaded application descriptor; menu descriptors; and
# the root window, one native window's control tree with its painting, layout queue and input.

set(ZR_LIB_SOURCES
  # ZRFramework/ControlBase: the control, the factory, menu descriptors and the root window
  ZRFramework/ControlBase/Control.cpp
  ZRFramework/ControlBase/ControlBaseServices.cpp
  ZRFramework/ControlBase/ControlDrag.cpp
  ZRFramework/ControlBase/ControlDrawing.cpp
  ZRFramework/ControlBase/ControlFactory.cpp
  ZRFramework/ControlBase/ControlFactoryAccess.cpp
  ZRFramework/ControlBase/ControlFactoryControls.cpp
  ZRFramework/ControlBase/ControlFocus.cpp
  ZRFramework/ControlBase/ControlIdle.cpp
  ZRFramework/ControlBase/ControlLayout.cpp
  ZRFramework/ControlBase/ControlMouse.cpp
  ZRFramework/ControlBase/ControlParams.cpp
  ZRFramework/ControlBase/ControlState.cpp
  ZRFramework/ControlBase/MenuDescriptor.cpp
  ZRFramework/ControlBase/RootWindow.cpp
  ZRFramework/ControlBase/RootWindowInput.cpp
)
# Compiled on their own: their file-local names clash with their neighbours' in a batch.
set(ZR_LIB_SOURCES_APART
  ZRFramework/ControlBase/RootWindowInput.cpp
)
# Header-only parts of the control base in a folder that other libraries share.
set(ZR_LIB_HEADERS
  ZRFramework/ControlBase/ControlBaseInternals.h
  ZRFramework/ControlBase/ControlNotificationNames.h
  ZRFramework/ControlBase/DialogInterface.h
  ZRFramework/ControlBase/PopupMenuInterface.h
  ZRFramework/ControlBase/ToolTipInterface.h
  ZRFramework/ControlBase/UITarget.h
)
set(ZR_LIB_DEPS zr_storage zr_skin zr_window zr_render zr_platform zr_skinbase zr_core)
