#pragma once
// The checked list: a list box whose rows carry a check box ("checkBox", a button child of each
// row control) and optionally an icon. The list keeps a checked flag and an icon per row,
// mirrors them into the check box of the item control that shows the row, and tells its
// clients of clicks on the check boxes.
//
// With auto-check on (the default) a click toggles the check box, the row's flag follows and
// clients get "NID_ITEM_CHECK_CHANGE"; with it off a click changes nothing and clients get
// "NID_ITEM_CHECKBOX_CLICKED" to decide. A plain checked list whose skin has a fourth look takes
// that look's images as its icon list: row n shows icon n modulo their count in place of a check
// mark, and its check boxes only indicate.
//
// User-interface thread only.
#include <cstdint>
#include <vector>

#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ListBox.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"

namespace ZR {

// LIndexedDataWithValueParam of a row whose check box changed its value, or (auto-check off)
// was clicked.
inline constexpr const wchar_t kNidItemCheckChange[] = L"NID_ITEM_CHECK_CHANGE";
inline constexpr const wchar_t kNidItemCheckBoxClicked[] = L"NID_ITEM_CHECKBOX_CLICKED";

// A row index with an object.
class LIndexedDataParam : public virtual LRefCountedObject {
 public:
  LIndexedDataParam(const ConstRCPtr<LRefCountedObject> &data, int32_t index)
      : Data(data), Index(index) {}
  // "LIndexedDataParam: Index = %d, Data = " and the object's text.
  StringT<wchar_t, char> ToString() const override;

  ConstRCPtr<LRefCountedObject> Data;
  int32_t Index;

 protected:
  ~LIndexedDataParam() override = default;
};

// The same with a value (a check box's: 0 or 1).
class LIndexedDataWithValueParam : public LIndexedDataParam {
 public:
  LIndexedDataWithValueParam(const ConstRCPtr<LRefCountedObject> &data, int32_t index,
                             double value)
      : LIndexedDataParam(data, index), Value(value) {}
  // The base text, then " Value = %lf".
  StringT<wchar_t, char> ToString() const override;

  double Value;

 protected:
  ~LIndexedDataWithValueParam() override = default;
};

// The row control of a checked list: a list row with a check box.
class LCheckedListBoxItem : public LListBoxItem {
 public:
  LCheckedListBoxItem(const RCPtr<LControl> &parent, const String &name);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  ZRRESULT Initialize() override;
  // A row control left without a row hides its check box and drops its icon.
  ZRRESULT SetRow(const LListBoxRow &row, bool relayout) override;
  // The row's own look by weight; whether that worked.
  virtual bool ShowLook(int32_t look, bool exclusive);

  // The child "checkBox"; null when the skin has none.
  RCPtr<LButton> GetCheckBox() const;
  void SetChecked(bool checked);
  void SetCheckBoxVisible(bool visible);
  // The bitmap as the overlay image of every look of the check box; null removes it.
  void SetIcon(const ConstRCPtr<LBitmap> &bitmap);
  // 1 before creation has finished, else the check box's SetLook.
  ZRRESULT SetCheckBoxLook(int32_t look, bool exclusive);

 protected:
  ~LCheckedListBoxItem() override;

  // The pointer over the check box keeps the row hot.
  NHRESULT OnCheckBoxHoverChange(const NotificationDistributorRCPtr &sender,
                                 const ConstNotificationRCPtr &notification);

 private:
  RCPtr<LNotificationHandler<LCheckedListBoxItem>> mCheckedItemHandlers;
};

class LCheckedListBox : public LListBox {
 public:
  // A list row with its check state and its own icon.
  struct Item : LListBoxRow {
    bool checked = false;
    ConstRCPtr<LBitmap> icon;
  };

  LCheckedListBox(const RCPtr<LControl> &parent, const String &name);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  ZRRESULT ReleaseInternalReferences() override;
  ZRRESULT Initialize() override;
  int32_t GetItemCount() const override;
  // The checked count is counted again from the rows that remain.
  int32_t SetItemCount(int32_t n) override;
  int32_t CreateItemControls() override;
  // The check box of the item control follows the row, silently.
  int32_t UpdateItemControl(int32_t row, int32_t &itemControlIndex) override;
  int32_t SwapItems(int32_t a, int32_t b) override;
  LListBoxRow &GetRow(int32_t row) override;
  int32_t InsertRow(int32_t row) override;
  int32_t EraseRow(int32_t row) override;

  virtual void SetAutoCheck(bool on);
  virtual void RecountCheckedItems();
  virtual Item &GetCheckedRow(int32_t row);

  // Nothing for an invalid row or an unchanged state; no notification.
  void SetItemChecked(int32_t row, bool checked);
  bool IsItemChecked(int32_t row) const;
  // Stored in the row, and shown at once when an item control shows it; E_FAIL for an
  // invalid row.
  ZRRESULT SetItemIcon(int32_t row, const ConstRCPtr<LBitmap> &icon);
  // The icon list's entry (row modulo its count) when there is one, else the row's own icon.
  ConstRCPtr<LBitmap> GetItemIcon(int32_t row) const;
  // The check box size of the first item control; 16 x 16 and E_FAIL without one.
  ZRRESULT GetCheckBoxSize(int32_t &width, int32_t &height) const;
  void SetCheckBoxesPassive(bool indicatorOnly);
  // The item control as a checked row; null past the last one or for another class.
  RCPtr<LCheckedListBoxItem> GetItemControl(int32_t index) const;

  int32_t GetCheckedCount() const { return mCheckedCount; }
  bool IsAutoCheck() const { return mAutoCheck; }
  int32_t GetIconCount() const { return static_cast<int32_t>(mIcons.size()); }

 protected:
  ~LCheckedListBox() override;

  NHRESULT OnCheckBoxValueChange(const NotificationDistributorRCPtr &sender,
                                 const ConstNotificationRCPtr &notification);
  NHRESULT OnCheckBoxLeftClick(const NotificationDistributorRCPtr &sender,
                               const ConstNotificationRCPtr &notification);

 private:
  // The row shown by the check box's row control and its parameter; -1 for a check box of no
  // row (an item control past the last row).
  int32_t RowOfCheckBox(const NotificationDistributorRCPtr &sender,
                        RCPtr<LIndexedDataWithValueParam> &param) const;
  // Takes the images of the fourth look as the icon list.
  void LoadIconList();
  const Item &CheckedRowAt(int32_t row) const {
    return const_cast<LCheckedListBox *>(this)->GetCheckedRow(row);
  }

  RCPtr<LNotificationHandler<LCheckedListBox>> mCheckedHandlers;
  std::vector<Item> mCheckedRows;
  bool mAutoCheck = true;
  bool mIndicatorOnly = false;
  int32_t mCheckedCount = 0;
  std::vector<ConstRCPtr<LBitmap>> mIcons;
};

}  // namespace ZR
