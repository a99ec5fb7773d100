#pragma once
// The pop-up help text. No screen places it: a control that has a tool-tip text creates it on
// demand as its child "toolTip" from the application descriptor's "toolTip" control, sets its
// text and opens it when the pointer comes to rest on the control; the root window closes it
// when the pointer moves on, and on presses, the wheel and keys.
//
// An opened tip appears after the pointer has rested for more than 500 ms, below and right of
// the pointer and inside the window, at most as wide as the window less 8 pixels, and goes away
// by itself after 5 s. Moving from one tip straight to the next (within 50 ms of the first
// disappearing) shows the next at once. Each tip lives from its opening to its closing.
//
// Times come from the millisecond clock and are compared by their unsigned difference, so the
// clock's wrap does not disturb them. User-interface thread only.
#include <cstdint>

#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/ControlBase/ToolTipInterface.h"

namespace ZR {

class LToolTip : public LControl, public IToolTip {
 public:
  LToolTip(const RCPtr<LControl> &parent, const String &name) : LControl(parent, name) {}

  // A tip is never transparent to the pointer.
  bool IsTransparentAtPoint(const PointT<int32_t> &point) const override;
  // The delay before the tip appears and the time after which it goes.
  void OnIdle() override;
  // A tip never takes the focus; it reads no create param. 0.
  ZRRESULT ApplyCreateParams() override;
  // Created hidden. 0.
  ZRRESULT PostInitialize() override;

  // Limits the width to the window's, then waits for the delay (or appears at once right after
  // another tip went). The text is set before. 0.
  ZRRESULT Show();
  // Stops waiting, notes the time when a shown tip goes, and leaves the parent. 0.
  ZRRESULT Hide();
  // Places the tip below and right of the pointer, inside the window.
  void Place();

  ZRRESULT OpenToolTip(const String &) override { return Show(); }
  ZRRESULT CloseToolTip() override { return Hide(); }

  // 0 hidden, 1 waiting to appear, 2 shown.
  int32_t GetTipState() const { return mTipState; }

  // Every tip's shared memory of the last shown tip that went: the next tip waits for its delay
  // whatever went before (a new session; tests).
  static void ForgetLastHide();

 protected:
  ~LToolTip() override = default;

 private:
  int32_t mTipState = 0;
  uint32_t mTipStateTime = 0;  // clock reading when the state began
};

}  // namespace ZR
