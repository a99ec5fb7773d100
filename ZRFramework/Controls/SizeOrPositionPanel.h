#pragma once
// The panel in which one placement of one axis of a control's layout is edited: a position (a
// reference, an anchor, a docked flag), a size (a reference, for a sibling also which of its
// extents) or a size limit (none, the children, or a named child), each with a relative and an
// absolute offset. The reference is a row of a combo box: the fixed references first, then the
// names of controls the placement may refer to.
//
// | kind     | control  | fixed rows (row = reference)              | then                      |
// |----------|----------|--------------------------------------------|---------------------------|
// | position | child    | "PARENT", "CLIENT"                         | siblings: reference 2     |
// | position | root     | "SCREEN", "ACTIVE_WINDOW", "MOUSE_POSITION" | (row 2 is named too)      |
// | size     | child    | "PARENT", "CLIENT", "SELF"                 | siblings: reference 3-5   |
// | size     | root     | "SCREEN", "ACTIVE_WINDOW", "SELF"          |                           |
// | limit    | any      | "SELF" (none)                              | "Children", child names   |
//
// A size against a sibling takes the sibling's extent along the same axis (3), its width (4) or
// its height (5) from three radio buttons; their panel expands while a sibling is chosen and
// collapses otherwise.
//
// The panel never writes a layout: its host fills it (SetPosition, SetSizeToControl,
// SetSizeLimit), hears "NID_VALUE_CHANGE" (no parameter, delivered at once) after each change the
// user makes, and reads the value back. Filling sends nothing. A panel whose children include
// "comboBoxPositionToControl" edits positions for good; any other is a size panel until its
// first SetSizeLimit, and turns back with SetSizeToControl.
//
// Children: "comboBoxPositionToControl" or "comboBoxSizeToControl" (LComboBox); position panels
// also "buttonIsDocked" (LButton) and "numericUpDownAnchor" (LNumericUpDown, 0 to 1 in steps of
// 0.05); "relativeAbsolutePanel" holding the number boxes "numericUpDownRelativeSize" (four
// decimals, steps of 0.05) and "numericUpDownAbsSize" (whole pixels, -9999 to 9999); optionally
// "sizeToSibTypePanel" (LPanel) with the radio buttons "toSibLayout", "toSibWidth" and
// "toSibHeight", all three required when the panel is there. Another missing child is reported
// and what needs it does nothing. User-interface thread only.
#include <cstdint>

#include "ZRFramework/ControlBase/LayoutDescriptor.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Notification/NotificationHandler.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"

namespace ZR {

class LButton;
class LComboBox;
class LNumericUpDown;

class LSizeOrPositionPanel : public LPanel {
 public:
  enum class Mode { kPosition, kSize, kSizeLimit };

  LSizeOrPositionPanel(const RCPtr<LControl> &parent, const String &name);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // The panel's children, their ranges and its handlers: 0, the negative result of the panel's
  // set-up, or E_FAIL after a runtime error (a sibling-kind panel without its three buttons).
  ZRRESULT Initialize() override;
  ZRRESULT ReleaseInternalReferences() override;

  // Shows a position against the siblings (the names the placement may refer to, in the host's
  // order) of a child control, or of a root control: 0; E_FAIL for a panel of sizes.
  ZRRESULT SetPosition(const AnchoredPosition &position, const StringArrayT<wchar_t, char> &siblings,
                       bool isRootControl);
  // The position shown: reference up to 2 (a sibling's row, or a root's "MOUSE_POSITION", named
  // by its row), the absolute offset rounded half away from zero. E_FAIL for a panel of sizes.
  ZRRESULT GetPosition(AnchoredPosition &position) const;
  // Shows a size and makes the panel a size panel: 0; E_FAIL for a position panel.
  ZRRESULT SetSizeToControl(const SizePlacement &size, const StringArrayT<wchar_t, char> &siblings,
                            bool isRootControl);
  // The size shown (reference 4 or 5 for a sibling's width or height): 0; E_FAIL unless the panel
  // shows a size.
  ZRRESULT GetSizeToControl(SizePlacement &size) const;
  // Shows a size limit and makes the panel a limit panel: rows "SELF", "Children", then the
  // children's names, so that a limit naming one of them reads back unchanged. 0; E_FAIL for a
  // position panel.
  ZRRESULT SetSizeLimit(const LimitPlacement &limit, const StringArrayT<wchar_t, char> &childNames);
  // The limit shown: set, with the row's name, for any row but "SELF". 0; E_FAIL unless the panel
  // shows a size limit.
  ZRRESULT GetSizeLimit(LimitPlacement &limit) const;

  Mode GetMode() const { return mMode; }

 protected:
  ~LSizeOrPositionPanel() override;

  // A user's change: the sibling kinds follow the reference (size panels), then
  // "NID_VALUE_CHANGE"; nothing while filling, and nothing for the radio button that went off.
  NHRESULT OnControlChanged(const NotificationDistributorRCPtr &sender,
                            const ConstNotificationRCPtr &notification);

 private:
  // Rows: the fixed ones, then the names; selects the last row whose text is the name, else row 0.
  void FillReferenceRows(std::initializer_list<const wchar_t *> fixedRows,
                         const StringArrayT<wchar_t, char> &names);
  void SelectReferenceRow(int32_t row);
  void SelectReferenceName(const String &name);
  int32_t GetReferenceRow() const;
  String GetReferenceText() const;
  void ShowOffsets(float relative, double absolute);
  void ReadOffsets(float &relative, double &absolute) const;
  // The sibling kinds' panel grows (a sibling chosen) or shrinks; nothing without it.
  void ShowSiblingKinds(bool show);

  RCPtr<LNotificationHandler<LSizeOrPositionPanel>> mHandlerTable;
  Mode mMode = Mode::kSize;
  int32_t mFixedRows = 0;
  bool mFilling = false;
  RCPtr<LComboBox> mReferenceBox;
  RCPtr<LButton> mDockedButton;
  RCPtr<LNumericUpDown> mAnchorBox;
  RCPtr<LNumericUpDown> mAbsoluteBox;
  RCPtr<LNumericUpDown> mRelativeBox;
  RCPtr<LControl> mSiblingKindPanel;
  RCPtr<LButton> mSiblingLayoutButton;
  RCPtr<LButton> mSiblingWidthButton;
  RCPtr<LButton> mSiblingHeightButton;
};

}  // namespace ZR
