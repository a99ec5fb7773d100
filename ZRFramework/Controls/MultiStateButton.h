#pragma once
// A button that steps through a fixed number of states instead of two: with "AUTO_VALUE_SET",
// each click advances the state by one and the last state wraps round to the first. The state
// is the value in user units, rounded: "NUMBER_OF_STATES" n gives the range 0 to n - 1. Each
// state has its own group of seven looks (normal, hover, pressed, the same three focused,
// disabled), state s using looks 7s to 7s + 6. There is no radio group.
//
// Everything else (auto repeat, the keyboard click, "NID_SIMULATE_CLICK", tool tips) is the
// button's. User-interface thread only.
#include "ZRFramework/Controls/Button.h"

namespace ZR {

class LMultiStateButton : public LButton {
 public:
  LMultiStateButton(const RCPtr<LControl> &parent, const String &name) : LButton(parent, name) {}

  // This class's handler table, then the button's.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Only the look follows: a multi-state button clears no siblings.
  void OnValueChanged() override;
  // With AUTO_VALUE_SET: the next state, or the first after the last.
  void OnLeftClicked(const RCPtr<LMouseButtonParam> &param) override;
  // The button's set-up, then the range from "NUMBER_OF_STATES". The button's failure, else 0.
  ZRRESULT Initialize() override;
  // A multi-state button is never a radio button: E_FAIL for true, 0 for false; nothing kept.
  ZRRESULT SetIsRadio(bool isRadio) override;
  // The look of the current state's group for the conditions. Holding the left button without
  // moving does not count as pressed here.
  ZRRESULT UpdateLook() override;
  // The button's keyboard click, showing the pressed look of the current state.
  ZRRESULT SimulateClick() override;

  // The value in user units, rounded half away from zero.
  int32_t GetState() const;

 protected:
  ~LMultiStateButton() override;

 private:
  RCPtr<LNotificationHandler<LMultiStateButton>> mMultiStateHandlers;
  // Set while a keyboard click chooses its look, so that the pressed look is taken.
  bool mShowPressedLook = false;
};

}  // namespace ZR
