#pragma once
// The dialog that asks for the name and the suffixes of one application skin, for a new skin or
// to edit one of the skins it is given. The suffixes are typed as one text, joined by "."
// ("hd.dark" for hd and dark). OK is refused while the name is empty; Cancel always closes.
//
// Its layout ("dialogAddEditSkin" of the editors' skin, class
// "Framework.Skinning.DialogAddEditSkin") holds the text boxes "textBoxSkinName" and
// "textBoxSkinSuffixes" and the standard buttons. User-interface thread only.
#include <cstdint>

#include "ZRFramework/ControlBase/ApplicationDescriptor.h"
#include "ZRFramework/Controls/Dialog.h"
#include "ZRFramework/Notification/NotificationHandler.h"
#include "ZRFramework/Utilities/Storage/Array.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"

namespace ZR {

class LTextBox;

// Splits a suffix text at every ".": an empty part between two points (or before the first)
// is an empty suffix; a text ending in "." has no empty last one; the empty text has none.
// Returns 0.
ZRRESULT SplitSkinSuffixes(const StringT<wchar_t, char> &text, StringArrayT<wchar_t, char> &out);
// The suffixes joined by ".".
StringT<wchar_t, char> JoinSkinSuffixes(const StringArrayT<wchar_t, char> &suffixes);

class LAddEditAppSkinDlg : public LDialog {
 public:
  LAddEditAppSkinDlg(const RCPtr<LControl> &parent, const String &name);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // The dialog's buttons, then its two boxes (a missing box is reported and left empty) and
  // its own closing check. 0.
  ZRRESULT Initialize() override;
  ZRRESULT ReleaseInternalReferences() override;

  // Keeps a copy of the skins. For index 0 or more the dialog takes its edit title (the string
  // "LABEL_EDIT_SKIN_DIALOG" of its own table) and, for a skin of the list, shows its name and
  // joined suffixes: 0. E_FAIL for a negative index (a new skin: title and boxes stay) and for
  // an index past the skins (the boxes stay).
  ZRRESULT SetAppSkins(const Array<AppSkinName> &skins, int32_t index);
  // The entered skin: the name and the split suffixes; E_FAIL, out unchanged, for an empty name
  // or a missing box.
  ZRRESULT GetAppSkin(AppSkinName &out) const;

  const Array<AppSkinName> &GetAppSkins() const { return mSkins; }

 protected:
  ~LAddEditAppSkinDlg() override;

  // OK with an empty name keeps the dialog open.
  NHRESULT OnDialogClosing(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification);

 private:
  RCPtr<LNotificationHandler<LAddEditAppSkinDlg>> mHandlerTable;
  RCPtr<LTextBox> mSkinNameBox;
  RCPtr<LTextBox> mSuffixesBox;
  Array<AppSkinName> mSkins;
};

}  // namespace ZR
