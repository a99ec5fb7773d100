# The dialogs that enter one string-table entry, create parameter, child control or look list.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/AddEditStringTableEntryDlg.cpp
  ZRFramework/Controls/AddEditCreateParamEntryDlg.cpp
  ZRFramework/Controls/AddEditControlDlg.cpp
  ZRFramework/Controls/EditLookListDlg.cpp
)
# The panels of one placement of a control's layout, and of its children, string table and
# create parameters.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/SizeOrPositionPanel.cpp
  ZRFramework/Controls/ControlEditStringPropertyPanel.cpp
)
list(APPEND ZR_LIB_DEPS zr_controls zr_controlbase zr_skin zr_platform zr_core)
