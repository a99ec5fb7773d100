# The control descriptor editor: one window per edited control, its loading, apply cycle and
# look list page; and the application descriptor editor as far as the control editors call it.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/AppEditDlg.cpp
  ZRFramework/Controls/ControlEditDlg.cpp
  ZRFramework/Controls/ControlEditDlgApplying.cpp
  ZRFramework/Controls/ControlEditDlgLoading.cpp
  ZRFramework/Controls/ControlEditDlgLooks.cpp
)
list(APPEND ZR_LIB_DEPS zr_app zr_controls zr_controlbase zr_skin zr_window zr_render zr_core)
