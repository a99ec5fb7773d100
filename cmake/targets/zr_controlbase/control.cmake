# The control: data model and creation, child list, layout, drawing, state, pointer, drag, focus
# and idle work; its notification parameters and the application services it needs.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/ControlBase/Control.cpp
  ZRFramework/ControlBase/ControlBaseServices.cpp
  ZRFramework/ControlBase/ControlDrag.cpp
  ZRFramework/ControlBase/ControlDrawing.cpp
  ZRFramework/ControlBase/ControlFactoryAccess.cpp
  ZRFramework/ControlBase/ControlFactoryControls.cpp
  ZRFramework/ControlBase/ControlFocus.cpp
  ZRFramework/ControlBase/ControlIdle.cpp
  ZRFramework/ControlBase/ControlLayout.cpp
  ZRFramework/ControlBase/ControlMouse.cpp
  ZRFramework/ControlBase/ControlParams.cpp
  ZRFramework/ControlBase/ControlState.cpp
)
list(APPEND ZR_LIB_DEPS zr_storage zr_skin zr_window zr_render zr_platform zr_skinbase zr_core)
# Header-only parts of the control base in a folder that other libraries share.
list(APPEND ZR_LIB_HEADERS
  ZRFramework/ControlBase/ControlNotificationNames.h
  ZRFramework/ControlBase/DialogInterface.h
  ZRFramework/ControlBase/PopupMenuInterface.h
  ZRFramework/ControlBase/ToolTipInterface.h
  ZRFramework/ControlBase/UITarget.h
)
