#pragma once
// The number box: a text box shows the value as text and takes typed digits, two buttons step
// the value up and down (repeating while held; a button whose repetition an owner switched off
// steps once per click), and the Up and Down keys step it too. The value
// is the control base's value and range, so a change sends "NID_VALUE_CHANGE" with the value in
// user units.
//
// The number box never refuses a typed text: a text that is no number is replaced by the current
// value's text, and a number outside the range is clamped. Its clients see the text box's
// "NID_TEXTBOX_VALIDATING" and "NID_TEXTBOX_VALIDATED" first and may refuse or change the text
// themselves.
//
// Children by name: "textBox" (an LTextBox), "buttonUp" and "buttonDown" (LButtons). A missing
// child switches off what needs it. Until the control is created, the text box is left alone;
// the first change of range, decimals or value afterwards writes and filters it.
//
// User-interface thread only.
#include <cstdint>

#include "ZRFramework/Controls/Panel.h"

namespace ZR {

class LButton;
class LTextBox;

class LNumericUpDown : public LPanel {
 public:
  LNumericUpDown(const RCPtr<LControl> &parent, const String &name);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  ZRRESULT ReleaseInternalReferences() override;
  // Reads a number from the text and sets it, clamped into the range; 0.
  ZRRESULT SetText(const String &text) override;
  // Shows the new value and runs the text box's validation with it.
  void OnValueChanged() override;
  // E_FAIL unless minimum <= maximum (both finite); E_INVALIDARG for a scale other than 0
  // (linear) and 1 (exponential), or an exponential scale whose bounds are not above 0. Keeps
  // the normalised value (so the user value moves with the range) and sends nothing; 0.
  ZRRESULT SetRange(double minimum, double maximum, int32_t scale) override;
  // Up and Down click the step buttons; other keys go to the panel.
  ZRRESULT HandleKey(const RCPtr<LKeyParam> &key) override;
  ZRRESULT Initialize() override;
  // "DECIMAL_PLACES", "INCREMENT", and "RANGE_MIN", "RANGE_MAX", "RANGE_TYPE" applied together.
  ZRRESULT ApplyCreateParams() override;
  // The number box takes the focus, its buttons do not.
  ZRRESULT PostInitialize() override;

  // The parameters "DECIMAL_PLACES", "INCREMENT", and "RANGE_MIN", "RANGE_MAX", "RANGE_TYPE"
  // applied together, from any table (an editable list row passes on its list's).
  void ApplyParamTable(const LCreateParamTable &params);
  // Ignored when negative.
  void SetNumDecimals(int32_t count);
  int32_t GetNumDecimals() const { return decimals; }
  double GetIncrement() const { return increment; }
  // What the step buttons and keys add or take, in user units.
  void SetIncrement(double step) { increment = step; }
  // The user value with the number of decimals ("%0.<decimals>f").
  String FormatValue() const;

  const RCPtr<LTextBox> &GetTextBox() const { return textBox; }
  const RCPtr<LButton> &GetButtonUp() const { return buttonUp; }
  const RCPtr<LButton> &GetButtonDown() const { return buttonDown; }

 protected:
  ~LNumericUpDown() override;

  // Passes the text on to the clients, then repairs it.
  NHRESULT OnTextBoxValidating(const NotificationDistributorRCPtr &sender,
                               const ConstNotificationRCPtr &notification);
  NHRESULT OnTextBoxValidated(const NotificationDistributorRCPtr &sender,
                              const ConstNotificationRCPtr &notification);
  // A step up or down.
  NHRESULT OnButtonAutoRepeat(const NotificationDistributorRCPtr &sender,
                              const ConstNotificationRCPtr &notification);
  // A click on a step button whose repetition was switched off steps once.
  NHRESULT OnButtonClick(const NotificationDistributorRCPtr &sender,
                         const ConstNotificationRCPtr &notification);

 private:
  // Writes the value text into the text box once the control is created: the text box's result,
  // else 1.
  ZRRESULT UpdateText();
  // Digits, the point with decimals, the minus sign with a negative minimum.
  void UpdateAcceptedChars();
  // One step of the increment up or down, by the button (nothing for another sender).
  void Step(const LNotificationDistributor *button);

  RCPtr<LNotificationHandler<LNumericUpDown>> mHandlerTable;
  RCPtr<LTextBox> textBox;
  RCPtr<LButton> buttonUp;
  RCPtr<LButton> buttonDown;
  double increment = 1.0;  // user units
  int32_t decimals = 0;
};

}  // namespace ZR
