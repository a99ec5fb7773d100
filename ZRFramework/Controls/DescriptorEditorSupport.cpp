/*
 * Opens windows from the editors' skin and turns a missing layout into a report and a null window
 * instead of an error that ends the caller. OpenEditorWindow looks for the layout first and also
 * catches the application's own error for it; both ways end in ReportMissingEditorLayout. The
 * remaining functions are small independent helpers for panels and dialogs. Nothing is stored
 * here: services are fetched at each call, and without them the message boxes are skipped.
 */
#include "ZRFramework/Controls/DescriptorEditorSupport.h"

#include <stdexcept>
#include <string>

#include "ZRFramework/ControlBase/ApplicationDescriptor.h"
#include "ZRFramework/Controls/DescriptorEditorServices.h"
#include "ZRFramework/Controls/MultiColumnListBox.h"
#include "ZRFramework/System/DebugOutput.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// The text of the error the application raises for a layout it cannot find.
constexpr const char *kNoDescriptorText = "Control descriptor is null";

// Index 0 is a valid find; only a negative index means the skin lacks the layout.
bool HasLayout(const ConstRCPtr<LAppSkin> &skin, const String &layoutName) {
  return !skin.IsNull() && skin->FindControlIndex(layoutName) >= 0;
}

}  // namespace

void ReportMissingEditorChild(const wchar_t *editorClass, const wchar_t *childName, bool wrongClass) {
  GetDebugOutput().GetWideStream()
      << editorClass << L": the child \"" << childName << L"\" "
      << (wrongClass ? L"is not of the class it needs" : L"is missing") << std::endl;
}

void ReportMissingEditorLayout(const String &layoutName) {
  GetDebugOutput().GetWideStream() << L"Descriptor editors: the layout \"" << layoutName.GetData()
                                   << L"\" is missing from the skin \"" << kFrameworkSkinningSkinName
                                   << L"\"" << std::endl;
  // The debug line above is written even when no services are installed; only the box depends on
  // them.
  if (IApplicationServices *services = GetApplicationServices()) {
    services->ShowMessageBox(String(L"The editor window \"") + layoutName +
                                 String(L"\" cannot be opened: its layout is missing from the "
                                        L"application skin \"") +
                                 String(kFrameworkSkinningSkinName) + String(L"\"."),
                             String(L"Missing Editor Layout"), MB_OK | MB_ICONERROR);
  }
}

RCPtr<LRootWindow> OpenEditorWindow(const String &layoutName, bool topLevel, bool systemMenu,
                                    bool minimizeBox, bool maximizeBox) {
  IDescriptorEditorServices *services = GetDescriptorEditorServices();
  const ConstRCPtr<LAppSkin> skin = GetEditorAppSkinName();
  if (services == nullptr || !HasLayout(skin, layoutName)) {
    ReportMissingEditorLayout(layoutName);
    return nullptr;
  }
  // The exception type is shared with other failures, so the message text decides: "Runtime Error
  // : Null Pointer : Control descriptor is null" contains the searched text and becomes a null
  // window, while any other runtime error goes on to the caller.
  try {
    return services->CreateRootWindowForSkin(layoutName, skin, topLevel, systemMenu, minimizeBox,
                                             maximizeBox);
  } catch (const std::runtime_error &error) {
    // A layout without a usable descriptor (no placement) is refused the same way.
    if (std::string(error.what()).find(kNoDescriptorText) == std::string::npos) throw;
    ReportMissingEditorLayout(layoutName);
    return nullptr;
  }
}

void OpenRowContextMenu(LControl &panel, const RCPtr<LMultiColumnListBox> &list,
                        const ConstNotificationRCPtr &rightClick) {
  const auto *cell = dynamic_cast<const LMultiColumnListBox::IndexPair *>(rightClick->GetPayload().Get());
  // With three rows, a click on row 0 to 2 selects it; row -1 or 3 leaves the selection alone, yet
  // the menu still opens. Selecting comes first so that a menu command reading the selected row
  // finds the clicked one.
  if (cell != nullptr && !list.IsNull() && cell->second >= 0 && cell->second < list->GetItemCount()) {
    list->SetSelection(cell->second, -1, true);
  }
  const RCPtr<LMenuDescriptor> &menu = panel.GetContextMenu();
  if (!menu.IsNull()) panel.CreateContextMenu(menu);
}

void RaiseEditorWindow(const LControl &control, bool show) {
  const RCPtr<LRootWindow> &window = control.GetRootWindowSlot();
  IWindowOSServices *services = window.IsNull() ? nullptr : window->GetWindowServices();
  if (services == nullptr) return;
  if (show) services->Show(1);
  services->BringToTop();
}

void CloseEditorWindow(const RCPtr<LRootWindow> &window) {
  if (!window.IsNull()) window->EndModal(0);
}

void ReportChangedMeanwhile(const String &whatChanged, const wchar_t *caption) {
  // Without services the user is told nothing, as there is no debug line here.
  if (IApplicationServices *services = GetApplicationServices()) {
    services->ShowMessageBox(whatChanged + String(L" Nothing was changed."), String(caption),
                             MB_OK | MB_ICONERROR);
  }
}

String IdentityText(const LControlDescriptor &descriptor) {
  // A descriptor without an identifier gives an empty text, which cannot tell two such descriptors
  // apart.
  return descriptor.GetIdentifier().IsNull() ? String() : descriptor.GetIdentifier()->ToString();
}

String SkinIdentityText(const RCPtr<LSkinDescriptor> &skin) {
  return skin.IsNull() ? String() : skin->GetSkinIdentifier()->ToString();
}

}  // namespace ZR
