#include "ZRFramework/Controls/DescriptorEditorHooks.h"

#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/Controls/AddEditAppSkinDlg.h"
#include "ZRFramework/Controls/FontSelectionPanel.h"
#include "ZRFramework/Controls/RenameSkinDlg.h"

namespace ZR {

SEditorHooks MakeDescriptorEditorHooks() {
  SEditorHooks hooks;
  hooks.creators[L"LAddEditAppSkinDlg"] = &LControl::Create<LAddEditAppSkinDlg>;
  hooks.creators[L"LFontSelectionPanel"] = &LControl::Create<LFontSelectionPanel>;
  hooks.creators[L"LRenameSkinDlg"] = &LControl::Create<LRenameSkinDlg>;
  return hooks;
}

void InstallDescriptorEditors() { SetEditorHooks(MakeDescriptorEditorHooks()); }

}  // namespace ZR
