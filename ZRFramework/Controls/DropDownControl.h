#pragma once
// The base of the controls that open a drop-down part: a child control, described in the skin
// and hidden until opened, that is shown inside the root control and takes the focus (there is
// no separate pop-up window). The base decides when it opens and closes: a left press on the
// closed control opens it, a press on the open control closes it (without opening it again), and
// any loss of the focus closes it. Derived classes say how their part is tested and switched.
//
// The control base handles a left press in this order: the focus, the button-down hook,
// "NID_MOUSE_DOWN", then the left-press condition. A press on the open control therefore closes
// the part through SetFocus, which makes "NID_MOUSE_DOWN" mark the following condition change
// as one that must not reopen it.
//
// User-interface thread only.
#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/Notification/NotificationHandler.h"

namespace ZR {

// Sent by a combo control to its clients just before its drop-down part opens; no parameter.
inline constexpr const wchar_t kNidDropDownOpening[] = L"NID_DROPDOWN_OPENING";

class LDropDownControl : public LControl {
 public:
  LDropDownControl(const RCPtr<LControl> &parent, const String &name);

  // The drop-down control's handler table first, then the control's.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Focusing the control while its part is open closes the part.
  ZRRESULT SetFocus(bool forward) override;
  // A left press that is not marked by a closing press opens the part.
  void OnConditionsChanged(const RCPtr<LConditionsParam> &param) override;
  // Listens to the control's own "NID_MOUSE_DOWN".
  ZRRESULT Initialize() override;
  // Closes the part, then gives up the focus.
  ZRRESULT LoseFocus() override;

  // Whether the drop-down part is open.
  virtual bool IsDropDownShown() const = 0;
  // Opens (true) or closes (false) the drop-down part.
  virtual ZRRESULT SetDropDownShown(bool show) = 0;

  bool WasClosedBySetFocus() const { return closedBySetFocus; }

  // The pointer event of the input interface, next to the notification handler of that name.
  using LControl::OnMouseDown;

 protected:
  ~LDropDownControl() override;

  // The part is open when it exists, its layout shows it and it has an area.
  static bool IsPartShown(const LControl *part);

  // A press on the control: after a press that closed the part, the next open is suppressed.
  NHRESULT OnMouseDown(const NotificationDistributorRCPtr &sender,
                       const ConstNotificationRCPtr &notification);

 private:
  RCPtr<LNotificationHandler<LDropDownControl>> mHandlerTable;
  // The last SetFocus found the part open and closed it.
  bool closedBySetFocus = false;
  // The next left press must not open the part.
  bool suppressNextOpen = false;
};

}  // namespace ZR
