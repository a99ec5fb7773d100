#pragma once
// The root control of the main window ("mainControl") and the root of the user interface's own
// copy of the parameter tree. Values flow down: the engine's "NID_PARAM_MODULE_STATE_CHANGE"
// notices on the "application" centre are handed, value by value, to the module of the tree that
// owns the id (the device view's pad, fader and settings modules), which pass them to the device
// view and so to the editor that shows them. Values flow up: an editor writes through
// NotifyParamValueChanged, which forwards to the engine unless the write only echoes the value
// being handed down at that moment.
//
// User-interface thread only: the engine posts from its threads, the centre delivers in the idle
// pass.
#include <cstdint>

#include "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface.h"
#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Notification/NotificationHandler.h"
#include "ZRFramework/ObjectBase/Variant.h"

class LDeviceView;

class LMainControl : public ZR::LControl, public IRootModule {
 public:
  LMainControl(const ZR::RCPtr<ZR::LControl> &parent, const String &name);

  // ---- As a control ----
  // Its own handler table first, then the control's.
  void ReceiveNotification(const ZR::NotificationDistributorRCPtr &sender,
                           const ZR::ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const ZR::NotificationDistributorRCPtr &distributor,
                                  ZR::NotificationID id) override;
  // Switches the engine's remote device discovery on; the rectangle is kept (0).
  ZRRESULT GetInitialWindowRect(ZR::RectT<int32_t> &rect) override;
  // The control's set-up, the "viewDevice" child (raises "Runtime Error : Null Pointer :
  // LMainControl couldn't find viewDevice" without one), the registration for the engine's
  // change notices and the numbering of the tree; the engine's discovery is switched on in every
  // case, also after a failed base set-up, whose result is returned.
  ZRRESULT Initialize() override;

  // ---- As the root module ----
  // True (1) without doing anything when the write echoes the value being handed down (same id,
  // equal descriptor value); else the engine's SetParamValue. The reason is not used.
  int32_t NotifyParamValueChanged(const ZR::ParamDescriptor &descriptor, const ZR::Variant &value,
                                  int32_t reason) override;
  // The device view's device side; null without a device view.
  ZR::ConstRCPtr<IDevice> GetDevice() const override;
  ZR::RCPtr<IDevice> GetDeviceModule() override;

  // The device view; null before set-up.
  const ZR::RCPtr<LDeviceView> &GetDeviceView() const { return mDeviceView; }

  // "NID_PARAM_MODULE_STATE_CHANGE": one pair or a list of changes, each dispatched in order;
  // any other payload is ignored. 1.
  ZR::NHRESULT OnParamModuleStateChange(const ZR::NotificationDistributorRCPtr &sender,
                                        const ZR::ConstNotificationRCPtr &notification);
  // Hands one change down the tree (not the device link's pseudo-parameters, not an empty
  // value), recording it for the echo test while it runs. 0.
  int32_t DispatchParamValue(const ZR::ParamDescriptor &descriptor, const ZR::Variant &value);

  // The parameter being handed down: -1 outside a dispatch.
  int32_t GetDispatchingParamID() const { return mDispatchingID; }

 protected:
  ~LMainControl() override;

 private:
  ZR::RCPtr<ZR::LNotificationHandler<LMainControl>> mHandlerTable;
  int32_t mDispatchingID = -1;
  ZR::Variant mDispatchingExtra;
  ZR::RCPtr<LDeviceView> mDeviceView;
  ZR::RCPtr<ZR::LPanel> mStatusPanel;
  ZR::RCPtr<ZR::LPanel> mDeviceSelectorPanel;
};

// The main control at the root of the control's tree, or null when the root is another control
// (a panel shown in a tool window, a test's own root).
LMainControl *FindMainControl(const ZR::LControl &control);
