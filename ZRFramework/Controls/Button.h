#pragma once
// The framework's button. One class covers the push button (a click sends "NID_LEFT_CLICK"),
// the toggle button ("AUTO_VALUE_SET": a click flips the value between 0 and 1), the radio
// button ("IS_RADIO" with "AUTO_VALUE_SET": a click sets it, and setting it clears the radio
// buttons beside it) and the auto-repeat button of the scroll bars, which repeats
// "NID_BUTTON_AUTOREPEAT" while it is held.
//
// The button counts as on when its normalised value is 0.5 or more. It draws nothing itself: it
// picks one of 14 looks from its value and conditions (off looks 0 to 6, on looks 7 to 13:
// normal, hover, pressed, the same three focused, disabled).
//
// Timers (auto repeat, the pressed look a keyboard click shows) run in the idle pass from the
// application's elapsed seconds. User-interface thread only.
#include <cstdint>

#include "ZRFramework/ControlBase/Control.h"

namespace ZR {

// Sent at the press of an auto-repeat button, after the first delay and then every repeat
// interval while it is held; no parameter.
inline constexpr const wchar_t kNidButtonAutoRepeat[] = L"NID_BUTTON_AUTOREPEAT";
// Handed to a button directly (no sender) to click it as the Enter key does.
inline constexpr const wchar_t kNidSimulateClick[] = L"NID_SIMULATE_CLICK";

// The looks of a button by index; the looks of the on state follow those of the off state.
inline constexpr int32_t kButtonLookOff = 0;
inline constexpr int32_t kButtonLookOffHover = 1;
inline constexpr int32_t kButtonLookOffPressed = 2;
inline constexpr int32_t kButtonLookOffFocused = 3;
inline constexpr int32_t kButtonLookOffFocusedHover = 4;
inline constexpr int32_t kButtonLookOffFocusedPressed = 5;
inline constexpr int32_t kButtonLookOffDisabled = 6;
inline constexpr int32_t kButtonLookOn = 7;
inline constexpr int32_t kButtonLookOnHover = 8;
inline constexpr int32_t kButtonLookOnPressed = 9;
inline constexpr int32_t kButtonLookOnFocused = 10;
inline constexpr int32_t kButtonLookOnFocusedHover = 11;
inline constexpr int32_t kButtonLookOnFocusedPressed = 12;
inline constexpr int32_t kButtonLookOnDisabled = 13;
inline constexpr int32_t kButtonLookCount = 14;

class LButton : public LControl {
 public:
  LButton(const RCPtr<LControl> &parent, const String &name);

  // The button's handler table first, then the control's.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // A radio button that came on clears the radio buttons beside it; then the look follows.
  void OnValueChanged() override;
  // Starts and stops the auto repeat; the look follows.
  void OnConditionsChanged(const RCPtr<LConditionsParam> &param) override;
  // The names of the 14 looks; "Look Index %02u:" above them while the look exists, else
  // "Undefined Look Index %02u:".
  String GetLookName(uint32_t index) const override;
  void SetEnabled(bool enabled) override;
  // With AUTO_VALUE_SET: an on toggle goes off, anything else (an off button, any radio
  // button) goes on.
  void OnLeftClicked(const RCPtr<LMouseButtonParam> &param) override;
  // An indicator never takes the pointer.
  bool ContainsPoint(const PointT<int32_t> &point) const override;
  // Enter without modifiers clicks (0); every other key is left to others (1).
  ZRRESULT OnKeyDown(const RCPtr<LKeyParam> &key) override;
  // The end of a keyboard click's pressed look, and the auto repeat.
  void OnIdle() override;
  // Reads "AUTO_VALUE_SET" and "IS_RADIO"; raises "Failed Result" when "NID_SIMULATE_CLICK"
  // cannot be registered.
  ZRRESULT Initialize() override;
  // The text itself when it does not fit its look, else the tool-tip text.
  String GetToolTipText() const override;

  // 0.
  virtual ZRRESULT SetAutoValueSet(bool autoValueSet);
  // 0.
  virtual ZRRESULT SetIsRadio(bool isRadio);
  // Sets the value to 1 or 0; whether the button is on afterwards.
  virtual bool SetChecked(bool checked);
  // Chooses the look from the value and the conditions and applies it; 0.
  virtual ZRRESULT UpdateLook();
  // What the Enter key does: the pressed look for a moment, then a click (an earlier keyboard
  // click still showing its pressed look is completed first). 0.
  virtual ZRRESULT SimulateClick();

  // Switches held-button repetition on or off (the scroll bars' arrow buttons), ending a
  // repetition under way.
  void SetAutoRepeat(bool autoRepeat);
  // The button shows only the plain off or on look and ignores the pointer (the check marks of
  // list rows).
  void SetIndicatorOnly(bool indicatorOnly);
  // While the button holds the pointer, the pressed look stays when the pointer leaves it (the
  // thumbs of scroll bars and sliders).
  void SetKeepPressedLook(bool keepPressedLook);

  bool IsOn() const { return GetValue() >= 0.5; }
  bool IsAutoValueSet() const { return mAutoValueSet; }
  bool IsRadio() const { return mIsRadio; }
  bool IsAutoRepeat() const { return mAutoRepeat; }
  bool IsIndicatorOnly() const { return mIndicatorOnly; }
  bool IsRepeating() const { return mRepeating; }
  bool KeepsPressedLook() const { return mKeepPressedLook; }
  bool IsClickFlashing() const { return mClickFlashing; }

 protected:
  ~LButton() override;

  // "NID_SIMULATE_CLICK": clicks when the button and its ancestors are enabled; 1.
  NHRESULT OnSimulateClick(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification);
  // The first steps of a keyboard click, shared with the classes that choose another pressed
  // look: completes a click still flashing, then starts the flash (focus, idle time, start
  // time). The caller applies the pressed look and invalidates the button.
  void BeginClickFlash();
  // The click at the end of a flash: the repeat of an auto-repeat button, then a left click at
  // the button's origin.
  void CompleteClick();
  // Sends a notification without parameter to the button's clients.
  void Send(const wchar_t *name);
  // The application's elapsed seconds.
  static double Now();
  // Holds one idle request while a flash or a repetition runs, and gives it back when neither
  // does.
  void UpdateIdleRequest();

 private:
  RCPtr<LNotificationHandler<LButton>> mButtonHandlers;
  bool mAutoValueSet = false;
  bool mIsRadio = false;
  bool mAutoRepeat = false;
  bool mIndicatorOnly = false;
  bool mRepeating = false;
  bool mKeepPressedLook = false;
  double mRepeatInterval = 0.1;     // seconds between repeats after the first
  double mFirstRepeatDelay = 0.3;   // seconds from the press to the second repeat
  double mLastRepeatTime = 0.0;     // clock reading at the last repeat check
  double mRepeatRemaining = 0.0;    // seconds left until the next repeat
  double mClickFlashDuration = 0.15;
  double mClickFlashStart = 0.0;
  bool mClickFlashing = false;
  bool mHoldsIdleRequest = false;
};

}  // namespace ZR
