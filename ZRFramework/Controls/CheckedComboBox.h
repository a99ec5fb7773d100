#pragma once
// The checked combo box: a combo box whose drop-down list is a checked list (its "listBox" must
// be an LCheckedListBox). An optional button child "checkBox" beside the text mirrors the
// selected entry (its check state and icon); a three-state multi-state button summarises the
// whole list instead (none, some or all entries checked). While at least one entry is checked
// the combo box shows a second set of seven looks (7 to 13, the same states as 0 to 6). The
// list's "NID_ITEM_CHECK_CHANGE" is passed on to the combo box's own clients.
//
// User-interface thread only.
#include <cstdint>

#include "ZRFramework/Controls/CheckedListBox.h"
#include "ZRFramework/Controls/ComboBox.h"

namespace ZR {

class LCheckedComboBox : public LComboBox {
 public:
  LCheckedComboBox(const RCPtr<LControl> &parent, const String &name);

  // This class's handler table, then the combo box's.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // E_FAIL when the combo box's set-up fails or its list is not a checked list.
  ZRRESULT Initialize() override;
  // The check box shows the selected entry's icon.
  ZRRESULT PostInitialize() override;
  int32_t SetItemCount(int32_t count) override;
  // The check box follows the entry (its value and icon) before the selection changes.
  int32_t SetSelectedIndex(int32_t index) override;
  // The combo box's state, in looks 7 to 13 while some entry is checked.
  ZRRESULT UpdateLook() override;

  // Sets the entry's state and updates the summary and the look; no notification.
  virtual void SetItemChecked(int32_t row, bool checked);

  // The child "checkBox"; null when the skin has none.
  RCPtr<LButton> GetCheckBox() const;
  bool HasMultiStateCheckBox() const;
  // The check box size of the list's rows (16 x 16 and E_FAIL without a row control).
  ZRRESULT GetCheckBoxSize(int32_t &width, int32_t &height) const;
  const RCPtr<LCheckedListBox> &GetCheckedListBox() const { return mCheckedList; }
  bool IsCheckBoxPassive() const { return mPassiveCheckBox; }
  void SetCheckBoxPassive(bool passive) { mPassiveCheckBox = passive; }

 protected:
  ~LCheckedComboBox() override;

  NHRESULT OnItemCheckChange(const NotificationDistributorRCPtr &sender,
                             const ConstNotificationRCPtr &notification);

 private:
  // A three-state check box shows none (0), some (0.5) or all (1) entries checked.
  void UpdateSummary(int32_t checkedCount);
  // The icon in every look of the check box; null removes it.
  void SetCheckBoxIcon(const ConstRCPtr<LBitmap> &icon);

  RCPtr<LNotificationHandler<LCheckedComboBox>> mCheckedHandlers;
  RCPtr<LCheckedListBox> mCheckedList;
  bool mPassiveCheckBox = false;
};

}  // namespace ZR
