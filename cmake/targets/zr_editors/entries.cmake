# The dialogs that enter one string-table entry, create parameter, child control or look list,
# and the panels of a control's placements, children, string table and create parameters.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/AddEditStringTableEntryDlg.cpp
  ZRFramework/Controls/AddEditCreateParamEntryDlg.cpp
  ZRFramework/Controls/AddEditControlDlg.cpp
  ZRFramework/Controls/EditLookListDlg.cpp
  ZRFramework/Controls/SizeOrPositionPanel.cpp
  ZRFramework/Controls/ControlEditStringPropertyPanel.cpp
)
