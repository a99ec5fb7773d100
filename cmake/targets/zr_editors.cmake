# zr_editors: the descriptor editors, the framework's designer of its own user interface (nothing
# in the program opens them; their tests do): the panels that edit one look, the font panel, the
# small dialogs, the control descriptor editor and the application descriptor editor with its
# export, code generator and string-table spreadsheets; their hooks into the application.

set(ZR_LIB_SOURCES
  # ZRFramework/ControlBase: the code generator of the class list, the control-class
  # registrations and the skeleton sources written into the skin tree
  ZRFramework/ControlBase/SkinCodeGenerator.cpp
  # ZRFramework/Controls: the hooks, the services they call, and what every editor shares
  ZRFramework/Controls/DescriptorEditorHooks.cpp
  ZRFramework/Controls/DescriptorEditorServices.cpp
  ZRFramework/Controls/DescriptorEditorSupport.cpp
  # ZRFramework/Controls: the panels that edit one look
  ZRFramework/Controls/ColorizerColorSelectorPanel.cpp
  ZRFramework/Controls/ColorizerEditPanel.cpp
  ZRFramework/Controls/EditorPanelSupport.cpp
  ZRFramework/Controls/LookEditPanel.cpp
  ZRFramework/Controls/NonClientListEditPanel.cpp
  ZRFramework/Controls/PartEditPanel.cpp
  # ZRFramework/Controls: the font panel
  ZRFramework/Controls/FontSelectionPanel.cpp
  # ZRFramework/Controls: the small dialogs (a skin's name and suffixes, a new name)
  ZRFramework/Controls/AddEditAppSkinDlg.cpp
  ZRFramework/Controls/RenameSkinDlg.cpp
  # ZRFramework/Controls: the dialogs that enter one string-table entry, create parameter,
  # child control or look list, and the panels of a placement, children, strings and parameters
  ZRFramework/Controls/AddEditControlDlg.cpp
  ZRFramework/Controls/AddEditCreateParamEntryDlg.cpp
  ZRFramework/Controls/AddEditStringTableEntryDlg.cpp
  ZRFramework/Controls/ControlEditStringPropertyPanel.cpp
  ZRFramework/Controls/EditLookListDlg.cpp
  ZRFramework/Controls/SizeOrPositionPanel.cpp
  # ZRFramework/Controls: the control descriptor editor
  ZRFramework/Controls/ControlEditDlg.cpp
  ZRFramework/Controls/ControlEditDlgApplying.cpp
  ZRFramework/Controls/ControlEditDlgLoading.cpp
  ZRFramework/Controls/ControlEditDlgLooks.cpp
  # ZRFramework/Controls: the application descriptor editor, its panels and spreadsheets
  ZRFramework/Controls/AppChildrenPanel.cpp
  ZRFramework/Controls/AppEditDlg.cpp
  ZRFramework/Controls/AppSkinsPanel.cpp
  ZRFramework/Controls/StringTableSpreadsheet.cpp
)
# The names the generated code uses, header only.
set(ZR_LIB_HEADERS
  ZRFramework/Controls/GeneratedCodeSupport.h
)
set(ZR_LIB_DEPS zr_app zr_controls zr_controlbase zr_storage zr_skin zr_window zr_render
  zr_platform zr_skinbase zr_core nlohmann_json::nlohmann_json)
