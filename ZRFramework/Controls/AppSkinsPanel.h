#pragma once
// The application descriptor editor's list of application skins: each skin's name and its
// suffixes ("." before each: ".hd.dark"), the skin the program shows marked with the list's
// alternate look. Its buttons add a copy of the selected skin under a new name, give the selected
// skin a new name and suffixes, remove it after a question, and make it the program's skin.
//
// The panel edits the descriptor its owner gives it, in place. After every change it distributes
// "NID_VALUE_CHANGE" at once (with the renamed or added skin as the parameter, else none); a
// selection the user makes is passed on as "NID_SELECTION_CHANGE" with the list's parameter.
// Filling the list passes nothing on.
//
// Two skins are protected: the one the program shows can be neither renamed nor removed, and the
// editors' own skin ("Framework.Skinning") can be neither renamed, removed nor loaded. The last
// skin stays. A new or changed name that another skin has (suffixes too, without regard to case),
// or the editors' skin's name, is refused with a message: the written tree would keep one of
// the two, or the editors' skin would be overwritten. An added skin gets a table of its own (a
// copy of its template's) and goes before the editors' skin, which the reader always puts last.
//
// Children: the list "multiColumnListBox" (two columns) and the buttons "buttonAddSkin",
// "buttonEditSkin", "buttonRemoveSkin", "buttonLoadSelectedSkin". A missing one is reported and
// what needs it does nothing. Rows keep their skin, so a list sorted by its headers still acts on
// the skin the user picked. User-interface thread only.
#include <cstdint>

#include "ZRFramework/ControlBase/ApplicationDescriptor.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Notification/NotificationHandler.h"

namespace ZR {

class LButton;
class LMultiColumnListBox;

class LAppSkinsPanel : public LPanel {
 public:
  LAppSkinsPanel(const RCPtr<LControl> &parent, const String &name);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Finds the children, sets the column headers and listens to the buttons and the list: 0, the
  // base's negative result, or E_FAIL after a runtime error.
  ZRRESULT Initialize() override;
  ZRRESULT ReleaseInternalReferences() override;

  // Shows the descriptor's skins (the panel edits this object) with the current skin selected
  // and marked. Passes nothing on. 0; E_INVALIDARG for null.
  ZRRESULT SetApplicationDescriptor(const RCPtr<LApplicationDescriptor> &descriptor);
  const RCPtr<LApplicationDescriptor> &GetApplicationDescriptor() const { return mDescriptor; }

  // The selected skin's index in the descriptor; negative when none is selected.
  int32_t GetSelectedIndex() const;
  // The selected skin; null when none is selected.
  RCPtr<LAppSkin> GetSelectedSkin() const;
  // The selected skin's name; an empty name when none is selected.
  const AppSkinName &GetSelectedSkinName() const;

  // Removes the skin at the index with its row and selects the row before it (row 0 for the
  // first); a current skin behind it keeps its place in the factory and the user settings. 0;
  // E_FAIL for an index past the skins or when one skin or none is left.
  ZRRESULT RemoveSkinAt(int32_t index);

 protected:
  ~LAppSkinsPanel() override;

  NHRESULT OnButtonClick(const NotificationDistributorRCPtr &sender,
                         const ConstNotificationRCPtr &notification);
  NHRESULT OnSelectionChange(const NotificationDistributorRCPtr &sender,
                             const ConstNotificationRCPtr &notification);

 private:
  void AddOrRenameSkin(bool rename);
  void RemoveSelectedSkin();
  void LoadSelectedSkin();
  void UpdateButtons();
  void SendChange(const RCPtr<LAppSkin> &skin);
  // Why the name cannot be given to the skin at except (-1: a new skin); empty when it can.
  String RefuseSkinName(const AppSkinName &name, int32_t except) const;
  // The row showing the skin; -1 when none does.
  int32_t FindRow(const LAppSkin *skin) const;
  // The skin's index in the shown descriptor; -1 when it is not there.
  int32_t IndexOfSkin(const LAppSkin *skin) const;
  // The factory's current skin index and the stored one moved to the index.
  void MoveCurrentSkinIndex(int32_t index) const;

  RCPtr<LNotificationHandler<LAppSkinsPanel>> mHandlerTable;
  RCPtr<LMultiColumnListBox> mList;
  RCPtr<LButton> mAddButton;
  RCPtr<LButton> mEditButton;
  RCPtr<LButton> mRemoveButton;
  RCPtr<LButton> mLoadButton;
  RCPtr<LApplicationDescriptor> mDescriptor;
  // Set while the panel fills its list: the selections it makes are not the user's.
  bool mUpdating = false;
};

}  // namespace ZR
