/*
 * Fills the about box from the program's version block and turns a click on its support button
 * into a request to the desktop. Initialize sets the label texts, creates the handler table and
 * registers the button's left click in it. Once the dialog is created, ReceiveNotification offers
 * a notification to that table before the dialog base, which is how OnSupportClicked gets called.
 * The support address is looked up at the click rather than kept, and reaches ShellOpen only if it
 * begins with a web or mail scheme.
 */
#include "Panel/UI/PresetEditorCommon/AboutDlg.h"

#include <new>

#include "Panel/UI/PresetEditorCommon/ApplicationText.h"
#include "Panel/UI/PresetEditorCommon/DescriptorNameChecks.h"
#include "ZRFramework/Application/Version.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/System/CursorNames.h"
#include "ZRFramework/System/ShellOpen.h"
#include "ZRFramework/System/WindowAppServices.h"

namespace {

// The line numbers that the error texts raised in this file carry. They are part of the texts
// (what callers and logs compare), so they stay as they are wherever the raising code moves.
struct AboutDialogErrorLines {
  static constexpr int kSupportButton = 137;
  static constexpr int kRegister = 138;
};

constexpr const char kAboutInitialize[] = "LAboutDlg::Initialize";

constexpr const wchar_t kSupportButtonName[] = L"buttonSupport";
constexpr const wchar_t kProductLabelName[] = L"labelProduct";
constexpr const wchar_t kCopyrightLabelName[] = L"labelCopyright";
constexpr const wchar_t kSupportAddressId[] = L"URL_SUPPORT";
static_assert(DescriptorNameChecks::ListsChild(DescriptorNames::kDialogAboutChildren,
                                               kSupportButtonName, DescriptorNames::kButton));
static_assert(DescriptorNameChecks::ListsChild(DescriptorNames::kDialogAboutChildren,
                                               kProductLabelName, DescriptorNames::kLabel));
static_assert(DescriptorNameChecks::ListsChild(DescriptorNames::kDialogAboutChildren,
                                               kCopyrightLabelName, DescriptorNames::kLabel));
static_assert(DescriptorNameChecks::ListsApplicationText(kSupportAddressId));

// Whether the text starts with one of the schemes a support address may have (in any case).
bool IsWebOrMailAddress(const ZR::StringT<wchar_t, char> &text) {
  for (const wchar_t *scheme : {L"http:", L"https:", L"mailto:"}) {
    int32_t i = 0;
    for (; scheme[i] != L'\0' && i < text.GetLength(); ++i) {
      wchar_t c = text.GetData()[i];
      if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
      if (c != scheme[i]) break;
    }
    // Standing on the scheme's terminator means that all of it matched. An empty text, or one cut
    // short such as "http", stops at the length test with scheme characters left over and does not
    // count.
    if (scheme[i] == L'\0') return true;
  }
  return false;
}

}  // namespace

LAboutDlg::LAboutDlg(const ZR::RCPtr<ZR::LControl> &parent, const String &name)
    : ZR::LDialog(parent, name) {}

LAboutDlg::~LAboutDlg() = default;

void LAboutDlg::ReceiveNotification(const ZR::NotificationDistributorRCPtr &sender,
                                    const ZR::ConstNotificationRCPtr &notification) {
  // A handler that claims the notification ends its delivery here; the dialog base sees only what
  // the table leaves.
  if (IsCreated() && ZR::DispatchAtLevel(mHandlerTable, sender, notification)) return;
  ZR::LDialog::ReceiveNotification(sender, notification);
}

ZRRESULT LAboutDlg::UnregisterNotification(const ZR::NotificationDistributorRCPtr &distributor,
                                           ZR::NotificationID id) {
  // The table does not exist until Initialize has passed the base's set-up, so an earlier call
  // goes to the base alone.
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return ZR::LDialog::UnregisterNotification(distributor, id);
}

ZRRESULT LAboutDlg::Initialize() {
  const ZRRESULT result = ZR::LDialog::Initialize();
  if (result < 0) return result;

  const ZR::Version version;
  // Both labels are optional: a descriptor without one just shows less, whereas a missing support
  // button further down raises an error.
  if (const ZR::RCPtr<ZR::LControl> &label = GetChild(kProductLabelName); !label.IsNull()) {
    label->SetText(version.GetStringFileInfo(L"ProductVersion"));
  }
  if (const ZR::RCPtr<ZR::LControl> &label = GetChild(kCopyrightLabelName); !label.IsNull()) {
    label->SetText(version.GetStringFileInfo(L"LegalCopyright"));
  }

  // The table has to exist before the click can be registered. With nothrow, a lack of memory
  // becomes an ordinary result code instead of an exception.
  mHandlerTable = new (std::nothrow) ZR::LNotificationHandler<LAboutDlg>(this);
  if (mHandlerTable.IsNull()) return E_OUTOFMEMORY;
  // The cast gives null for a missing child and for a child of another class alike, so the one
  // test below covers both.
  mSupportButton =
      ZR::RCPtr<ZR::LButton>(dynamic_cast<ZR::LButton *>(GetChild(kSupportButtonName).Get()));
  if (mSupportButton.IsNull()) {
    ZR_RAISE_AT_LINE(Runtime, "Null Pointer : LSupportPanel couldn't find buttonSupport",
                     kAboutInitialize, AboutDialogErrorLines::kSupportButton);
  }
  const ZRRESULT registered = mHandlerTable->AddHandler(
      &LAboutDlg::OnSupportClicked, ZR::NotificationDistributorRCPtr(mSupportButton.Get()),
      ZR::kNidLeftClick);
  if (registered < 0) {
    ZR_RAISE_FAILED_RESULT_AT_LINE(registered, kAboutInitialize, AboutDialogErrorLines::kRegister);
  }
  // The hand cursor is decoration: without the window services the button still works and keeps
  // its own cursor.
  if (ZR::IWindowAppServices *services = ZR::GetWindowAppServices()) {
    mSupportButton->SetCursor(services->GetAppCursor(ZR::UI_CURSOR_HAND));
  }
  return result;
}

ZR::NHRESULT LAboutDlg::OnSupportClicked(const ZR::NotificationDistributorRCPtr &sender,
                                         const ZR::ConstNotificationRCPtr &) {
  if (sender.Get() != mSupportButton.Get()) return 1;
  // Only a web or mail address: a string table must not make the support button open a file
  // or start anything else.
  const ZR::StringT<wchar_t, char> address = LookUpApplicationText(*this, kSupportAddressId);
  // An id that no table has gives an empty address, which matches no scheme, so the click then
  // does nothing.
  if (IsWebOrMailAddress(address)) ZR::ShellOpen(address);
  return 1;
}
