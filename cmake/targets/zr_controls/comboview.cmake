# The drop-down base of the combo controls and the combo view.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/ComboView.cpp
  ZRFramework/Controls/DropDownControl.cpp
)
