#pragma once
// The drop-down selection control: a drop-down control whose part is the list child "listBox"
// (required), with an optional text box child "textBox" that makes it editable. It keeps one
// selected row of its list (or none), shows that row's text as its own text (and in the text
// box), opens the list below or above itself where there is room, and reports a new selection
// with "NID_SELECTION_CHANGE". The text box's validation and text notifications are passed on,
// so that an owner can treat an editable combo box like a text box.
//
// The list runs in drop-down mode: the row under the pointer is selected silently, a release
// over a row activates it and the list hides itself. A press on the closed combo box opens the
// list and hands the press on to it, so that the user can drag into the list and release over
// a row in one gesture.
//
// Filled from its string table ("ITEM.<n>"), the combo box starts on the row named by the
// create param "INITIAL_SELECTED_INDEX" (0 when absent) without a notification.
//
// Looks: 0 closed, 1 closed focused, 2 closed hover, 3 closed hover focused, 4 open focused,
// 5 open hover focused, 6 disabled. User-interface thread only.
#include <cstdint>

#include "ZRFramework/Controls/DropDownControl.h"
#include "ZRFramework/Controls/ListBox.h"

namespace ZR {

class LTextBox;

class LComboBox : public LDropDownControl {
 public:
  using DataArray = LListBox::DataArray;

  // Where the list opens, from the room above and below the combo box (margins taken off), the
  // height of all rows, the list's designed maximum height and its current one (0: none).
  struct DropDownPlacement {
    bool below = true;
    double size = 0;     // the list's height before it is snapped to whole rows
    double maximum = 0;  // the list's maximum height; 0 for none
  };
  static DropDownPlacement PlanDropDown(double above, double below, double total,
                                        double designedMaximum, double currentMaximum);

  LComboBox(const RCPtr<LControl> &parent, const String &name);

  // ---- Overrides ----

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Shows the text (in the text box too) and selects the row that carries it: 0, or 1 when the
  // control text was already that text.
  ZRRESULT SetText(const String &text) override;
  // Opens on a left press (the drop-down base's rule), remembers where it began, then chooses
  // the look.
  void OnConditionsChanged(const RCPtr<LConditionsParam> &param) override;
  String GetLookName(uint32_t index) const override;
  // Down and Enter open the closed list; Escape closes the open one. 1 for other keys.
  ZRRESULT OnKeyDown(const RCPtr<LKeyParam> &key) override;
  // Keys the list or the text box left: Escape closes the list; no key goes further.
  ZRRESULT HandleKey(const RCPtr<LKeyParam> &key) override;
  // A Tab (without Ctrl) that the text box left goes on to the combo box's parent, as the combo
  // box's own would: while the list is closed the text box is the combo box's only child that
  // takes the focus, so the field that follows it, or comes before it, is outside the combo box.
  // Every other Tab walks the children as any control's does.
  ZRRESULT HandleNavigationKey(const RCPtr<LKeyParam> &key) override;
  // Finds the list (E_FAIL without one), listens to it and to the text box, and fills the list
  // from the string table.
  ZRRESULT Initialize() override;
  ZRRESULT ApplyCreateParams() override;
  // Sizes the list's limits from the combo box and its rows.
  ZRRESULT PostInitialize() override;
  // The own text when it is cut off, else the tool-tip text.
  String GetToolTipText() const override;
  bool IsDropDownShown() const override;
  ZRRESULT SetDropDownShown(bool show) override { return ShowDropDown(show); }

  // ---- Rows and selection (virtual in this order) ----

  // The list's result; E_FAIL without a list. A selection beyond the new rows is cleared.
  virtual int32_t SetItemCount(int32_t count);
  virtual int32_t SetItems(const RCPtrArray<LTaggableObject, 1, 0> &items);
  // E_INVALIDARG for null; else the rows from the array, selecting the row with the shown text.
  virtual int32_t SetItemsFromArray(const RCPtr<DataArray> &array);
  // Selects the row (-1: none, keeping the shown text) and shows its text; "NID_SELECTION_CHANGE"
  // when the selected row changed. The selected row, -1 for none.
  virtual int32_t SetSelectedIndex(int32_t index);
  virtual ZRRESULT UpdateLook();

  // A new last row with a copy of the text; its index, or the failure.
  int32_t AddItem(const String &text);
  // The new row's index; E_INVALIDARG for null data, E_FAIL without a list.
  int32_t InsertItem(int32_t index, const ConstRCPtr<LTaggableObject> &data);
  // A new last row holding the object itself (shown by its text): InsertItem at the row count.
  int32_t AddItemObject(const ConstRCPtr<LTaggableObject> &data);
  // Gives the row a copy of the text; the selected row's new text is shown at once (the
  // selection stays, nothing is sent). The list's result; E_INVALIDARG without a list or for a
  // row outside it.
  int32_t SetItemText(int32_t index, const String &text);
  // E_FAIL without a text box.
  ZRRESULT SetReadOnly(bool readOnly);
  // Opening sends "NID_DROPDOWN_OPENING", places the list below or above the combo box, selects
  // the row with the shown text and gives the list the focus. E_FAIL without a list.
  ZRRESULT ShowDropDown(bool show);
  ConstRCPtr<LTaggableObject> GetItemData(int32_t index) const;

  const RCPtr<LListBox> &GetListBox() const { return listBox; }
  // The child "textBox" when it is a text box; null otherwise.
  RCPtr<LTextBox> GetTextBox() const;
  bool HasTextBox() const;
  int32_t GetSelectedIndex() const { return selectedIndex; }
  int32_t GetInitialSelectedIndex() const { return initialSelectedIndex; }
  void SetAddEnteredText(bool add) { addEnteredText = add; }
  bool AddsEnteredText() const { return addEnteredText; }
  void SetCaseSensitive(bool sensitive) { caseSensitive = sensitive; }
  bool IsCaseSensitive() const { return caseSensitive; }

 protected:
  ~LComboBox() override;

  NHRESULT OnItemActivated(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification);
  NHRESULT OnListVisibilityChange(const NotificationDistributorRCPtr &sender,
                                  const ConstNotificationRCPtr &notification);
  // "NID_TEXTBOX_VALIDATING" and "NID_TEXTBOX_TEXT_CHANGE" go to the clients unchanged.
  NHRESULT OnTextBoxPassOn(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification);
  NHRESULT OnTextBoxValidated(const NotificationDistributorRCPtr &sender,
                              const ConstNotificationRCPtr &notification);
  NHRESULT OnTextBoxFocusChange(const NotificationDistributorRCPtr &sender,
                                const ConstNotificationRCPtr &notification);

 private:
  // Selects the first row with the text; without one, adds the text as a row when entered
  // texts are added.
  void SelectOrAddText(const String &text);
  // Sets the list's vertical maximum size (the minimum unchanged).
  void SetListMaximumHeight(double maximum);
  // Places the list below or above the combo box and sizes it for the room there.
  void PlaceList();

  RCPtr<LNotificationHandler<LComboBox>> mHandlerTable;
  RCPtr<LListBox> listBox;
  int32_t selectedIndex = -1;
  int32_t initialSelectedIndex = 0;
  // Where the last left press on the combo box began, in the combo box's coordinates; the list
  // takes the press over from there.
  PointT<double> pressPoint{0, 0};
  bool addEnteredText = false;
  bool caseSensitive = false;
};

}  // namespace ZR
