#pragma once
// The dialog in which a skin's look list is edited as a whole: one row per look index, labelled
// with the index's name for the edited control ("Look Index 00:" and so on without one), and
// the registered look that index uses, picked from the named looks or "< No Look Defined >".
// The user duplicates the selected entry (Insert After, "buttonAddLook"), removes it ("Remove
// Selected", "buttonRemoveLook", offered while there is more than one row) or copies the look
// of one index over another (the rows' context menu). Index 0 always has a look: its row offers
// no "< No Look Defined >" and shows the first named look for an empty entry.
//
// Every row keeps the entry it came from, and an inserted or copied row the entry of its
// source: while a row still names that entry's base look, the list built from the rows keeps
// the entry's own parts (its overrides), so that OK without a change gives the same looks back.
//
// Its layout ("dialogEditLookList" of the editors' skin, class "Framework.Skinning.DialogEditLookList")
// holds the buttons "buttonAddLook" and "buttonRemoveLook", the two-column table
// "multiColumnListBoxLooksLookNames" (its second column edited with a combo box that offers a
// row's choices) and the standard buttons. Its "LABEL" is a format for the caller's title (the
// skin's name and the control's). User-interface thread only.
#include <cstdint>

#include "ZRFramework/ControlBase/LookDescriptor.h"
#include "ZRFramework/ControlBase/MenuDescriptor.h"
#include "ZRFramework/Controls/Dialog.h"
#include "ZRFramework/Notification/NotificationHandler.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"

namespace ZR {

class LButton;
class LMultiColumnListBox;

// The menu commands of the rows' context menu.
inline constexpr const wchar_t kNidInsertLookReq[] = L"NID_INSERT_LOOK_REQ";
inline constexpr const wchar_t kNidRemoveLookReq[] = L"NID_REMOVE_LOOK_REQ";
inline constexpr const wchar_t kNidCopyToLookReq[] = L"NID_COPY_TO_LOOK_REQ";
inline constexpr const wchar_t kNidCopyFromLookReq[] = L"NID_COPY_FROM_LOOK_REQ";
// What a row shows for an index without a look.
inline constexpr const wchar_t kNoLookDefined[] = L"< No Look Defined >";

class LEditLookListDlg : public LDialog {
 public:
  LEditLookListDlg(const RCPtr<LControl> &parent, const String &name);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // The dialog's buttons, its children (a missing one is reported and left alone), the two
  // buttons, the rows' right click and the four menu commands from any sender.
  ZRRESULT Initialize() override;
  ZRRESULT ReleaseInternalReferences() override;

  // Keeps the control (may be null: the rows are then labelled by index) and shows the list as
  // rows, row 0 selected; "buttonRemoveLook" is enabled with more than one row. 0.
  ZRRESULT FillLookRows(const RCPtr<LookList> &looks, const RCPtr<LControl> &control);
  // Builds the list the rows describe as a new list into the reference (a list it held is left
  // as it was: a skin may hold it): per row, its kept entry while the row names that entry's base
  // look, else a new entry on the registered look of the row's name, else an empty entry. 0.
  ZRRESULT GetLookList(RCPtr<LookList> &looks) const;

  // The editing steps; each builds the list from the rows, changes it and shows it again.
  // Duplicates the selected entry (a second reference after it): 0, the duplicate not
  // selected; E_FAIL without a selected row.
  ZRRESULT InsertLook();
  // Removes the selected entry, then selects the same row or, past the end, row 0: 0; E_FAIL
  // without a selected row.
  ZRRESULT RemoveLook();
  // The entry of index to takes the look of index from; the selection is kept. 0; E_INVALIDARG
  // for an index outside the rows.
  ZRRESULT CopyLook(int32_t from, int32_t to);
  // The rows' context menu (a new menu): empty without a selected row, else "Insert After",
  // "Remove Selected", a separator and the two copy submenus with one item per row (the
  // selected row's disabled). 0.
  ZRRESULT BuildLookMenu(RCPtr<LMenuDescriptor> &menu) const;

  // The choice names of rows other than 0: "< No Look Defined >", then the named looks.
  static StringArrayT<wchar_t, char> GetLookChoiceNames();

 protected:
  ~LEditLookListDlg() override;

  NHRESULT OnButtonClick(const NotificationDistributorRCPtr &sender,
                         const ConstNotificationRCPtr &notification);
  NHRESULT OnRowRightClick(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification);
  NHRESULT OnMenuCommand(const NotificationDistributorRCPtr &sender,
                         const ConstNotificationRCPtr &notification);

 private:
  int32_t GetSelectedRow() const;
  // The rows' list with the change applied, shown again with the row selected (when it exists).
  template <class Change>
  ZRRESULT EditRows(Change change, int32_t selectAfter);

  RCPtr<LNotificationHandler<LEditLookListDlg>> mHandlerTable;
  RCPtr<LButton> mAddButton;
  RCPtr<LButton> mRemoveButton;
  RCPtr<LMultiColumnListBox> mRows;
  RCPtr<LControl> mControl;
};

}  // namespace ZR
