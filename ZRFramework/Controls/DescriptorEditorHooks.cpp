#include "ZRFramework/Controls/DescriptorEditorHooks.h"

#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/Controls/AddEditAppSkinDlg.h"
#include "ZRFramework/Controls/FontSelectionPanel.h"
#include "ZRFramework/Controls/RenameSkinDlg.h"
// The panels that edit one look.
#include "ZRFramework/Controls/ColorizerColorSelectorPanel.h"
#include "ZRFramework/Controls/ColorizerEditPanel.h"
#include "ZRFramework/Controls/LookEditPanel.h"
#include "ZRFramework/Controls/NonClientListEditPanel.h"
#include "ZRFramework/Controls/PartEditPanel.h"

namespace ZR {

SEditorHooks MakeDescriptorEditorHooks() {
  SEditorHooks hooks;
  hooks.creators[L"LAddEditAppSkinDlg"] = &LControl::Create<LAddEditAppSkinDlg>;
  hooks.creators[L"LFontSelectionPanel"] = &LControl::Create<LFontSelectionPanel>;
  hooks.creators[L"LRenameSkinDlg"] = &LControl::Create<LRenameSkinDlg>;
  // The panels that edit one look.
  hooks.creators[L"LColorizerColorSelectorPanel"] = &LControl::Create<LColorizerColorSelectorPanel>;
  hooks.creators[L"LColorizerEditPanel"] = &LControl::Create<LColorizerEditPanel>;
  hooks.creators[L"LPartEditPanel"] = &LControl::Create<LPartEditPanel>;
  hooks.creators[L"LNonClientListEditPanel"] = &LControl::Create<LNonClientListEditPanel>;
  hooks.creators[L"LLookEditPanel"] = &LControl::Create<LLookEditPanel>;
  return hooks;
}

void InstallDescriptorEditors() { SetEditorHooks(MakeDescriptorEditorHooks()); }

}  // namespace ZR
