#include "ZRFramework/Controls/DescriptorEditorHooks.h"

#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/Controls/AddEditAppSkinDlg.h"
#include "ZRFramework/Controls/AddEditControlDlg.h"
#include "ZRFramework/Controls/AddEditCreateParamEntryDlg.h"
#include "ZRFramework/Controls/AddEditStringTableEntryDlg.h"
#include "ZRFramework/Controls/AppChildrenPanel.h"
#include "ZRFramework/Controls/AppEditDlg.h"
#include "ZRFramework/Controls/AppSkinsPanel.h"
#include "ZRFramework/Controls/ControlEditStringPropertyPanel.h"
#include "ZRFramework/Controls/EditLookListDlg.h"
#include "ZRFramework/Controls/FontSelectionPanel.h"
#include "ZRFramework/Controls/RenameSkinDlg.h"
#include "ZRFramework/Controls/SizeOrPositionPanel.h"
// The panels that edit one look.
#include "ZRFramework/Controls/ColorizerColorSelectorPanel.h"
#include "ZRFramework/Controls/ColorizerEditPanel.h"
#include "ZRFramework/Controls/LookEditPanel.h"
#include "ZRFramework/Controls/NonClientListEditPanel.h"
#include "ZRFramework/Controls/PartEditPanel.h"
// The control descriptor editor.
#include "ZRFramework/Controls/ControlEditDlg.h"

namespace ZR {

namespace {

// The dialogs that enter one entry, child control or look list, and the panels of a control's
// placements, children, string table and create parameters.
void AddEntryEditorCreators(SEditorHooks &hooks) {
  hooks.creators[L"LAddEditStringTableEntryDlg"] = &LControl::Create<LAddEditStringTableEntryDlg>;
  hooks.creators[L"LAddEditCreateParamEntryDlg"] = &LControl::Create<LAddEditCreateParamEntryDlg>;
  hooks.creators[L"LAddEditControlDlg"] = &LControl::Create<LAddEditControlDlg>;
  hooks.creators[L"LEditLookListDlg"] = &LControl::Create<LEditLookListDlg>;
  hooks.creators[L"LSizeOrPositionPanel"] = &LControl::Create<LSizeOrPositionPanel>;
  hooks.creators[L"LControlEditStringPropertyPanel"] = &LControl::Create<LControlEditStringPropertyPanel>;
}

// The application descriptor editor's dialog and panels, and its hooks into the framework
// application.
void AddAppEditorHooks(SEditorHooks &hooks) {
  hooks.creators[L"LAppEditDlg"] = &LControl::Create<LAppEditDlg>;
  hooks.creators[L"LAppSkinsPanel"] = &LControl::Create<LAppSkinsPanel>;
  hooks.creators[L"LAppChildrenPanel"] = &LControl::Create<LAppChildrenPanel>;
  hooks.isAppEditor = [](const LControl &control) { return dynamic_cast<const LAppEditDlg *>(&control) != nullptr; };
  hooks.closeAppEditor = [](LControl &control) {
    auto *editor = dynamic_cast<LAppEditDlg *>(&control);
    return editor == nullptr || editor->CloseEditor();
  };
  hooks.openAppEditor = [] { LAppEditDlg::Open(); };
}

}  // namespace

SEditorHooks MakeDescriptorEditorHooks() {
  SEditorHooks hooks;
  hooks.creators[L"LAddEditAppSkinDlg"] = &LControl::Create<LAddEditAppSkinDlg>;
  hooks.creators[L"LFontSelectionPanel"] = &LControl::Create<LFontSelectionPanel>;
  hooks.creators[L"LRenameSkinDlg"] = &LControl::Create<LRenameSkinDlg>;
  AddEntryEditorCreators(hooks);
  // The panels that edit one look.
  hooks.creators[L"LColorizerColorSelectorPanel"] = &LControl::Create<LColorizerColorSelectorPanel>;
  hooks.creators[L"LColorizerEditPanel"] = &LControl::Create<LColorizerEditPanel>;
  hooks.creators[L"LPartEditPanel"] = &LControl::Create<LPartEditPanel>;
  hooks.creators[L"LNonClientListEditPanel"] = &LControl::Create<LNonClientListEditPanel>;
  hooks.creators[L"LLookEditPanel"] = &LControl::Create<LLookEditPanel>;
  // The control descriptor editor; the application's skin changes pass its windows by.
  hooks.creators[L"LControlEditDlg"] = &LControl::Create<LControlEditDlg>;
  hooks.isControlEditor = [](const LControl &root) {
    return dynamic_cast<const LControlEditDlg *>(&root) != nullptr;
  };
  AddAppEditorHooks(hooks);
  return hooks;
}

void InstallDescriptorEditors() { SetEditorHooks(MakeDescriptorEditorHooks()); }

}  // namespace ZR
