#pragma once
// The dialog that asks for a new name for a named component of the skin model (a skin, a control
// class, a look, a visual part, a non-client list). It shows the current name, accepts only a
// new name that is not empty and not among the names it is given (exactly, with case), and for
// skins offers three ways of applying the new name: rename every instance (0, on at start),
// branch to a new skin (1), branch and revert all others (2).
//
// Its layout ("dialogRenameSkin" of the editors' skin, class "Framework.Skinning.DialogRenameSkin")
// holds the text boxes "textBoxCurrentSkinName" and "textBoxNewSkinName", the radio buttons
// "buttonRenameAllInstances", "buttonBranchToNewSkin" and "buttonBranchAndRevertAllOthers", and
// the standard buttons. Its title names the kind of component, or the branching when the options
// are shown; it is worked out when the window is made and again by Setup and ShowOptions, so that
// it always says what the caller asks. User-interface thread only.
#include <cstdint>

#include "ZRFramework/Controls/Dialog.h"
#include "ZRFramework/Notification/NotificationHandler.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"

namespace ZR {

class LButton;
class LTextBox;

class LRenameSkinDlg : public LDialog {
 public:
  LRenameSkinDlg(const RCPtr<LControl> &parent, const String &name);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Sets the window's title.
  ZRRESULT RegisterWithRoot() override;
  // The dialog's buttons, then its children (a missing one is reported and left out): the
  // current name read-only, the first option on, OK disabled.
  ZRRESULT Initialize() override;
  ZRRESULT ReleaseInternalReferences() override;

  // Hides the options, keeps the kind ("Skin", "Look", ...) and a copy of the names the new name
  // must not be, shows the current name. The result of showing it; E_FAIL without its box.
  ZRRESULT Setup(const String &kind, const String &currentName,
                 const StringArrayT<wchar_t, char> &existingNames);
  // Shows or hides the three options (for skins).
  void ShowOptions(bool show);
  // The new name box's text, in every case: 0 when it is not among the names, else E_FAIL
  // (also without the box, out then unchanged).
  ZRRESULT GetNewName(String &out) const;
  // The chosen option (0 unless option 1 or 2 is on), and the new name when it is not among the
  // names (0); E_FAIL with the name unchanged when it is (or without the box).
  ZRRESULT GetRenameChoice(String &outName, int32_t &choice) const;

  // "Rename/Branch Skin" while the branch option is shown, else "Rename " and the kind.
  String GetTitleText() const;

 protected:
  ~LRenameSkinDlg() override;

  // OK only for a name that is not empty and not among the names.
  NHRESULT OnNewNameChange(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification);

 private:
  bool IsExistingName(const String &name) const;
  void UpdateTitle();

  RCPtr<LNotificationHandler<LRenameSkinDlg>> mHandlerTable;
  RCPtr<LTextBox> mCurrentNameBox;
  RCPtr<LTextBox> mNewNameBox;
  RCPtr<LButton> mRenameAllButton;
  RCPtr<LButton> mBranchButton;
  RCPtr<LButton> mBranchAndRevertButton;
  RCPtr<LButton> mOkButton;
  String mKind;
  StringArrayT<wchar_t, char> mExistingNames;
};

}  // namespace ZR
