#pragma once
// What the editor panels share: a guard for the flag a panel sets while it writes into its own
// children (their notifications are then no user edits), whether a notification came from a
// given child, children enabled, sections opened and closed by their height, the values of
// up-downs and switches read and written as the panels use them, and the rename menu of a
// component's name box with the dialog it opens. Every helper takes a child that may be missing and then
// does nothing (reads give 0 or off). User-interface thread only.
#include <cmath>
#include <cstdint>
#include <limits>

#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/ControlBase/MenuDescriptor.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/NumericUpDown.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"

namespace ZR {

// Sets the flag for the life of a scope and puts back the value it found, so that nested
// writes leave it set until the outermost one ends.
class CEditorUpdateScope {
 public:
  explicit CEditorUpdateScope(bool &flag) : mFlag(flag), mWas(flag) { mFlag = true; }
  ~CEditorUpdateScope() { mFlag = mWas; }
  CEditorUpdateScope(const CEditorUpdateScope &) = delete;
  CEditorUpdateScope &operator=(const CEditorUpdateScope &) = delete;

 private:
  bool &mFlag;
  bool mWas;
};

// Whether the notification's sender is the control; never for a missing control.
inline bool IsEditorSender(const NotificationDistributorRCPtr &sender, const LControl *control) {
  return control != nullptr &&
         sender.Get() == static_cast<const LNotificationDistributor *>(control);
}
template <class T>
bool IsEditorSender(const NotificationDistributorRCPtr &sender, const RCPtr<T> &control) {
  return IsEditorSender(sender, static_cast<const LControl *>(control.Get()));
}

// Enables or disables the control.
template <class T>
void EnableEditorControl(const RCPtr<T> &control, bool enabled) {
  if (!control.IsNull()) control->SetEnabled(enabled);
}

// The control's distributor, as a handler table registers with it.
template <class T>
NotificationDistributorRCPtr EditorDistributorOf(const RCPtr<T> &control) {
  return NotificationDistributorRCPtr(control.Get());
}

// Starts opening or closing a section by its height (an animation of the idle passes).
template <class T>
void OpenEditorSection(const RCPtr<T> &section, bool open, int32_t axis = 1) {
  if (section.IsNull()) return;
  if (open) {
    section->BeginExpand(axis);
  } else {
    section->BeginCollapse(axis);
  }
}

// The combo box's selected row; -1 for a missing box.
inline int32_t SelectedRow(const RCPtr<LComboBox> &combo) {
  return combo.IsNull() ? -1 : combo->GetSelectedIndex();
}

// A switch is on at 0.5 or more; a missing one is off.
inline bool IsEditorSwitchOn(const RCPtr<LButton> &button) {
  return !button.IsNull() && button->GetValue() >= 0.5;
}
inline void SetEditorSwitch(const RCPtr<LButton> &button, bool on) {
  if (!button.IsNull()) button->SetChecked(on);
}

// An up-down's value in its own units; 0 for a missing one.
inline double EditorValueOf(const RCPtr<LNumericUpDown> &box) {
  return box.IsNull() ? 0.0 : box->NormalizedToRange(box->GetValue());
}
// The value rounded half away from zero to a 32-bit integer, saturating (NaN gives the
// smallest).
inline int32_t RoundEditorInteger(double value) {
  const double rounded = std::round(value);
  if (!(rounded > std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (!(rounded < std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(rounded);
}
// An up-down's value as an integer, rounded as above.
inline int32_t EditorIntegerOf(const RCPtr<LNumericUpDown> &box) {
  return RoundEditorInteger(EditorValueOf(box));
}
// Writes a value through the up-down's range (clamped into it).
inline void SetEditorValue(const RCPtr<LNumericUpDown> &box, double value) {
  if (!box.IsNull()) box->SetValue(box->RangeToNormalized(value));
}
// A linear range with the decimals shown.
inline void SetEditorRange(const RCPtr<LNumericUpDown> &box, double minimum, double maximum,
                           int32_t decimals = -1) {
  if (box.IsNull()) return;
  box->SetRange(minimum, maximum, 0);
  if (decimals >= 0) box->SetNumDecimals(decimals);
}

// The command of the rename menus of the name boxes.
inline constexpr const wchar_t kNidRenameComponent[] = L"NID_RENAME_COMPONENT";

// A menu of one item, the label, that sends "NID_RENAME_COMPONENT".
RCPtr<LMenuDescriptor> MakeRenameMenu(const wchar_t *label);
// Gives the name box the rename menu of the label, whose command goes to the owner. The box's
// reference to the owner is counted as the owner's own (held is set), so that it never keeps
// the owner alive; a missing box gets nothing and leaves held as it is.
void AttachEditorRenameMenu(const RCPtr<LComboBox> &box, LControl &owner, const wchar_t *label,
                            bool &held);
// Takes back what AttachEditorRenameMenu gave, when held: the count first, so that dropping the
// box's reference never looks like the last outside release, then the box's receiver.
void DetachEditorRenameMenu(const RCPtr<LComboBox> &box, LControl &owner, bool &held);
// Whether the notification is the choice of a menu item whose command is exactly the command.
bool IsMenuCommand(const ConstNotificationRCPtr &notification, const wchar_t *command);
// Asks for a new name of a component of the kind ("Visual Part", "NonClientList") in the
// editors' rename dialog, which takes only a name that is not empty and not among the existing
// ones. True, with the name, when the user confirmed one that does not begin with "*"; false
// when the dialog could not be opened (reported), was cancelled or gave no usable name.
bool AskNewComponentName(const StringT<wchar_t, char> &kind,
                         const StringT<wchar_t, char> &currentName,
                         const StringArrayT<wchar_t, char> &existingNames,
                         StringT<wchar_t, char> &newName);

// Shows the names as a combo box's rows and the name: its row selected when it has one, else
// the name as the box's text with no row selected.
void ShowNamesInCombo(const RCPtr<LComboBox> &combo, const StringArrayT<wchar_t, char> &names,
                      const StringT<wchar_t, char> &name);
// Selects the row with exactly the text; none (-1) when there is none. The row chosen.
int32_t SelectComboRow(const RCPtr<LComboBox> &combo, const StringT<wchar_t, char> &text);

}  // namespace ZR
