#pragma once
// A number box with a label beside it that names the number: the label shows entry n of its own
// string table (sorted by id) for the number n. The fader editor's controller-number boxes are
// two of them ("PresetEditor.CCSelector"), whose label tables name the 128 MIDI controllers.
//
// The selector's own value and range mirror the number box's: a value set on the selector goes
// to the number box, and every change of the number box becomes the selector's own value change,
// which is what its owner listens to.
//
// User-interface thread only.
#include <cstdint>

#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Notification/NotificationHandler.h"

namespace ZR {

class LLabel;
class LNumericUpDown;

class LNumberBoxTextSelector : public LPanel {
 public:
  LNumberBoxTextSelector(const RCPtr<LControl> &parent, const String &name);

  // Its own handler table first, then the panel's.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Sets the number box's value, then takes what the number box holds as its own (notifying its
  // clients when that changed). The selector's new value.
  double SetValue(double value) override;
  // Passes the range to the number box and answers its result; the selector takes the range as
  // its own only where it is valid (scale 0, or scale 1 with both bounds above 0).
  ZRRESULT SetRange(double minimum, double maximum, int32_t scale) override;
  // Finds "numericUpDown" ("Failed Result" E_INVALIDARG without it) and the optional "label",
  // listens to the number box ("Failed Result" E_FAIL when that is refused) and shows the name
  // of the current number. The panel's set-up result.
  ZRRESULT Initialize() override;
  ZRRESULT ReleaseInternalReferences() override;

  // Shows the name of the number the box holds; a number without a name (past the label's
  // entries, or negative) shows no name rather than the name of an earlier number. Without a
  // label nothing is shown.
  void UpdateLabelText();
  // Shows neither a number nor a name, for a stored value the box cannot stand for. The value is
  // left as it is and nobody is notified; the next value set on the selector shows again, also
  // when it is the value the box still holds.
  void ClearShownValue();
  // The longest text the number box's text field takes; nothing without a text field.
  void SetMaxTextLength(int32_t length);

  const RCPtr<LNumericUpDown> &GetNumericUpDown() const { return mNumericUpDown; }
  const RCPtr<LLabel> &GetLabel() const { return mLabel; }

 protected:
  ~LNumberBoxTextSelector() override;

  // The number box changed: the selector's value follows it and the label names it. 1.
  NHRESULT OnNumberValueChanged(const NotificationDistributorRCPtr &sender,
                                const ConstNotificationRCPtr &notification);

 private:
  RCPtr<LNotificationHandler<LNumberBoxTextSelector>> mHandlerTable;
  RCPtr<LLabel> mLabel;
  RCPtr<LNumericUpDown> mNumericUpDown;
  bool mShowsNoValue = false;
};

}  // namespace ZR
