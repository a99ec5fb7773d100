/*
 * Turns one skin's name and suffix list into two editable texts and back again. Initialize has to
 * run first, because it finds the boxes and builds the handler table; SetAppSkins then fills the
 * boxes and GetAppSkin reads them. Splitting undoes joining, except that a trailing empty suffix
 * is lost and a suffix containing a point comes back as several. A handler on the dialog's own
 * closing notification can veto the closing.
 */
#include "ZRFramework/Controls/AddEditAppSkinDlg.h"

#include "ZRFramework/Controls/DescriptorEditorSupport.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/System/ApplicationServices.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

constexpr const wchar_t *kAddEditSkinClass = L"LAddEditAppSkinDlg";

}  // namespace

ZRRESULT SplitSkinSuffixes(const String &text, StringArrayT<wchar_t, char> &out) {
  // Emptied first, so a reused array does not keep the suffixes of an earlier call.
  out.RemoveAll();
  std::wstring token;
  const wchar_t *characters = text.GetData();
  for (int32_t i = 0; i < text.GetLength(); ++i) {
    if (characters[i] == L'.') {
      out.AddItem(String(token.c_str()));
      token.clear();
    } else {
      token.push_back(characters[i]);
    }
  }
  // The last part has no point after it, so the loop leaves it in the token: "hd.dark" still holds
  // "dark" here, while "hd." and the empty text hold nothing.
  if (!token.empty()) out.AddItem(String(token.c_str()));
  return S_OK;
}

String JoinSkinSuffixes(const StringArrayT<wchar_t, char> &suffixes) {
  String joined;
  for (int32_t i = 0; i < suffixes.GetCount(); ++i) {
    // The point goes before each suffix but the first, even an empty one: "hd", "", "dark" become
    // "hd..dark", which splits back into the same three.
    if (i > 0) joined += String(L".");
    joined += *suffixes.GetConstPtrAt(static_cast<uint32_t>(i));
  }
  return joined;
}

LAddEditAppSkinDlg::LAddEditAppSkinDlg(const RCPtr<LControl> &parent, const String &name)
    : LDialog(parent, name) {}

LAddEditAppSkinDlg::~LAddEditAppSkinDlg() = default;

void LAddEditAppSkinDlg::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                             const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LDialog::ReceiveNotification(sender, notification);
}

ZRRESULT LAddEditAppSkinDlg::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                                    NotificationID id) {
  // The table is null before Initialize and again after ReleaseInternalReferences; the base class
  // is told in either case.
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LDialog::UnregisterNotification(distributor, id);
}

ZRRESULT LAddEditAppSkinDlg::Initialize() {
  LDialog::Initialize();
  mHandlerTable = new LNotificationHandler<LAddEditAppSkinDlg>(this);
  mSkinNameBox = FindEditorChild<LTextBox>(*this, L"textBoxSkinName", kAddEditSkinClass);
  mSuffixesBox = FindEditorChild<LTextBox>(*this, L"textBoxSkinSuffixes", kAddEditSkinClass);
  mHandlerTable->AddHandler(&LAddEditAppSkinDlg::OnDialogClosing,
                            NotificationDistributorRCPtr(this), kNidDialogClosing);
  return S_OK;
}

ZRRESULT LAddEditAppSkinDlg::ReleaseInternalReferences() {
  mSkinNameBox.Reset();
  mSuffixesBox.Reset();
  mHandlerTable.Reset();
  return LDialog::ReleaseInternalReferences();
}

ZRRESULT LAddEditAppSkinDlg::SetAppSkins(const Array<AppSkinName> &skins, int32_t index) {
  // Stored before the index is checked, so GetAppSkins returns the list for a new skin too.
  mSkins = skins;
  if (index < 0) return E_FAIL;
  String title;
  GetStringTableText(title, L"LABEL_EDIT_SKIN_DIALOG");
  SetText(title);
  // The index is not negative here, so the cast keeps its value; with three skins, index 3 fails
  // after the title has already changed.
  if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(mSkins.GetCount())) return E_FAIL;
  const AppSkinName &skin = *mSkins.GetConstPtrAt(static_cast<uint32_t>(index));
  if (!mSkinNameBox.IsNull()) mSkinNameBox->SetText(skin.name);
  if (!mSuffixesBox.IsNull()) mSuffixesBox->SetText(JoinSkinSuffixes(skin.suffixes));
  return S_OK;
}

ZRRESULT LAddEditAppSkinDlg::GetAppSkin(AppSkinName &out) const {
  if (mSkinNameBox.IsNull() || mSuffixesBox.IsNull()) return E_FAIL;
  const String name = mSkinNameBox->GetText();
  if (name.IsEmpty()) return E_FAIL;
  out.name = name;
  SplitSkinSuffixes(mSuffixesBox->GetText(), out.suffixes);
  return S_OK;
}

NHRESULT LAddEditAppSkinDlg::OnDialogClosing(const NotificationDistributorRCPtr &,
                                             const ConstNotificationRCPtr &notification) {
  if (GetDialogResult() != IDOK || mSkinNameBox.IsNull() || mSuffixesBox.IsNull()) return 1;
  auto *args = dynamic_cast<LCancelArgs *>(const_cast<LRefCountedObject *>(notification->GetPayload().Get()));
  // The veto travels back in the payload shared with the sender, hence the const_cast above; a
  // payload of another type gives null and is left alone.
  if (args != nullptr && mSkinNameBox->GetText().IsEmpty()) args->cancel = true;
  return 1;
}

}  // namespace ZR
