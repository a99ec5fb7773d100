#pragma once
// The row control of a list box. A list shows thousands of rows through a handful of these: it
// creates them from a template and pushes a row into one with SetRow whenever the row it shows
// changes. The item shows the row's text (its data object's text) and picks one of 14 looks
// from the row's selection and alternate flags and its own hover, press and enabled state.
//
// An item whose skin has a child named "editable" (a text box, a combo box or a number box) edits
// its row in place: the editor shows while the item has the focus, and a validated edit goes to
// the list box as "NID_ITEM_EDITED" with the text; the list stores it and pushes the row back.
// A combo-box editor offers the row's choices when the row's data is a choice list (a
// LRCPtrArray of taggable objects whose own text is the chosen text).
//
// User-interface thread only.
#include <cstdint>

#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/Notification/NotificationHandler.h"

namespace ZR {

// An item's editor validated an edit (parameter: the text as a taggable string); a list box
// then tells its clients the row (parameter: LHolder<int>).
inline constexpr const wchar_t kNidItemEdited[] = L"NID_ITEM_EDITED";

// The looks of a list row by index: unselected normal, hover, pressed, the same three for
// alternate rows, disabled; then the same seven selected.
inline constexpr int32_t kItemLookUnselected = 0;
inline constexpr int32_t kItemLookUnselectedHover = 1;
inline constexpr int32_t kItemLookUnselectedPressed = 2;
inline constexpr int32_t kItemLookUnselectedAlt = 3;
inline constexpr int32_t kItemLookUnselectedDisabled = 6;
inline constexpr int32_t kItemLookSelected = 7;
inline constexpr int32_t kItemLookSelectedDisabled = 13;
inline constexpr int32_t kItemLookCount = 14;

// One row of a list: its data object (whose text is the row text; may be null), its value (the
// row is selected at 0.5 or more; lists write 1 and 0) and three flags. Lists with more per row
// derive a larger record from it.
struct LListBoxRow {
  ConstRCPtr<LTaggableObject> data;
  double value = 0.0;
  bool alternate = false;
  // Shown empty and disabled, with the selected disabled look.
  bool disabledLook = false;
  // Takes no space and is never shown.
  bool hidden = false;

  bool IsSelected() const { return value >= 0.5; }
  // No data, value 0, no flag: what an item control beyond the last row shows.
  bool IsEmpty() const {
    return data.IsNull() && value == 0.0 && !alternate && !disabledLook && !hidden;
  }
};

class LListBoxItem : public LControl {
 public:
  LListBoxItem(const RCPtr<LControl> &parent, const String &name);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  ZRRESULT ReleaseInternalReferences() override;
  // Always E_FAIL: the text comes only from the row.
  ZRRESULT SetText(const String &text) override;
  void OnValueChanged() override;
  // The look follows; an editor shows while the item has the focus.
  void OnConditionsChanged(const RCPtr<LConditionsParam> &param) override;
  // The names of the 14 looks, then the base's.
  String GetLookName(uint32_t index) const override;
  // With an editor, Escape (dropping the typing) and Enter end the edit (0); everything else is
  // not handled (1).
  ZRRESULT HandleKey(const RCPtr<LKeyParam> &key) override;
  ZRRESULT HandleNavigationKey(const RCPtr<LKeyParam> &key) override;
  // The list's create parameters "LIST_ITEM_<id>" configure a number editor as "<id>" would:
  // 0 when they were applied to one, else 1. The item's own parameters are not read.
  ZRRESULT ApplyCreateParams() override;
  ZRRESULT PostInitialize() override;
  // The text itself when it does not fit, else the tool-tip text.
  String GetToolTipText() const override;
  // Passed to the list when the item forwards drag starts (drop-down lists).
  ZRRESULT OnDragStart(uint32_t button, int32_t x, int32_t y) override;

  // Shows the row; relayout lays the item out again for a changed look or text. 0.
  virtual ZRRESULT SetRow(const LListBoxRow &row, bool relayout);
  // 0 to 13 from the row and the item's conditions.
  virtual int32_t GetLookIndex() const;
  // Whether the row lets the item be enabled: a row with data and without the disabled look.
  virtual bool IsRowEnabled() const { return !mRow.disabledLook && !mRow.data.IsNull(); }
  // The editor's validation: distributes "NID_ITEM_EDITED" with its text; 1.
  virtual NHRESULT OnEditorValidated(const NotificationDistributorRCPtr &sender,
                                     const ConstNotificationRCPtr &notification);
  // Puts the text into the editor without its validation coming back; E_FAIL without one.
  virtual ZRRESULT SetEditorText(const String &text);

  // The row text: empty for a row without data or with the disabled look.
  String GetText() const;
  // Enabled state and look from the row and the conditions; the item is drawn again. 0.
  ZRRESULT UpdateState();
  // 1 when the flag has that value already, else SetRow with a copy that has it.
  int32_t SetDisabledLook(bool disabledLook);
  // The item's height with an empty text (the popup menu's separators).
  int32_t GetHeightWithoutText();
  // The item's width with an empty text and its height with a sample text (the row height of
  // a list); 14 and E_FAIL when that height is below 1.
  ZRRESULT MeasureRow(int32_t &emptyTextWidth, int32_t &rowHeight);
  // The editor is a combo box.
  bool IsEditorComboBox() const;
  // The row's choice list is still to be loaded into the combo-box editor (done when the item
  // first gains the focus: a long list is loaded only for the row being edited).
  bool AreChoicesPending() const { return mChoicesPending; }

  const LListBoxRow &GetRow() const { return mRow; }
  const RCPtr<LControl> &GetEditor() const { return mEditor; }
  bool GetForwardDragStart() const { return mForwardDragStart; }
  void SetForwardDragStart(bool forward) { mForwardDragStart = forward; }

 protected:
  ~LListBoxItem() override;

  RCPtr<LNotificationHandler<LListBoxItem>> mItemHandlers;

 private:
  // The notification through which the editor reports a validated edit; null for an editor of
  // another class.
  const wchar_t *EditorNotification() const;
  // Ends an edit: the editor can no longer take the focus, the item takes it.
  void TakeFocusFromEditor();
  // The same without the editor's check on losing the focus reaching the list as an edit.
  void TakeFocusFromEditorSilently();
  // Runs the change with the item deaf to the editor's notification, so that the change does not
  // come back as an edit.
  template <class Change>
  void ChangeEditorSilently(Change change);
  // The editor's step of a row change with new data.
  void ShowRowInEditor();
  // Loads a pending choice list into the combo-box editor.
  void LoadPendingChoices();

  bool mForwardDragStart = false;
  bool mChoicesPending = false;
  RCPtr<LControl> mEditor;
  LListBoxRow mRow;
};

}  // namespace ZR
