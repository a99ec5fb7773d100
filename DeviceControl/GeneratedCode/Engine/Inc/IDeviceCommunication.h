#pragma once
// What the parameter model needs of the device link: the operations the root module (and,
// through it, the modules' writes of special ids) calls, and the receiver through which the link
// hands device-side values back. The link itself implements IDeviceCommunication; the model
// holds it through this interface only, so that the model works, offline on its cache, with any
// link or with none.
#include <cstdint>

#include "DeviceControl/GeneratedCode/Engine/Inc/ParamValues.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/Variant.h"

namespace ZR {

// The pseudo-parameters of the device link that the program uses: negative ids outside the
// special range (-256 to -129) that no module owns and the link itself answers.
inline constexpr int32_t kParamIDConnected = -2;         // the link's connected flag (Bool)
inline constexpr int32_t kParamIDConnectionNotice = -4;  // [state as Int64, connected as Bool]
inline constexpr int32_t kParamIDLibraryValue = -8;      // a value the library keeps
inline constexpr int32_t kParamIDMakerName = -9;         // Text
inline constexpr int32_t kParamIDProductName = -10;      // Text

// Takes the values that the device link delivers (on the link's worker thread, or at once on
// the caller's thread for a connection notice).
class DeviceCommunicationReceiver {
 public:
  // One ParamValues list of device-side values.
  virtual void OnDeviceParamValues(const ParamValues &values) = 0;
  // Reserved by the link's protocol; the link never calls it.
  virtual ZRRESULT OnDeviceRequest(int32_t code, int32_t argument, const Variant &data) = 0;

 protected:
  ~DeviceCommunicationReceiver() = default;
};

class IDeviceCommunication : public virtual LRefCountedObject {
 public:
  // The receiver is not owned; the model clears it before the receiver goes away.
  virtual void SetReceiver(DeviceCommunicationReceiver *receiver) = 0;
  virtual DeviceCommunicationReceiver *GetReceiver() const = 0;
  // Switches delivery of device-side values to the receiver on or off; switching off returns
  // only after a running delivery has ended.
  virtual void EnableNotifications(bool enable) = 0;
  virtual void Activate() = 0;

  // Disconnects the current device, if any; the library's result, or -1 without one.
  virtual int32_t DisconnectDevice() = 0;
  // Connects device; negative when no connection was made.
  virtual int32_t ConnectDevice(const Variant &device) = 0;
  // Asks the device for the values of every id in the ranges (they arrive through the
  // receiver); the library's result, or -1 without one.
  virtual int32_t RequestParamRanges(const ParamRanges &ranges) = 0;
  virtual int32_t RequestParamValue(const ParamDescriptor &descriptor) = 0;

  // Reads a value the link answers for (the pseudo-parameters, or any id through the library).
  virtual int32_t GetParamValue(const ParamDescriptor &descriptor, Variant &value) = 0;
  // Sends a value to the device (a write of -4 is a connection notice).
  virtual int32_t SetParamValue(const ParamDescriptor &descriptor, const Variant &value) = 0;
  // Hands the receiver, at once and on the calling thread, a list with one element for id -4
  // whose value is [state as Int64, the link's connected flag as Bool]. Answers the connected
  // flag, or false (nothing delivered) without a receiver.
  virtual bool NotifyConnectionState(int64_t state) = 0;

 protected:
  ~IDeviceCommunication() override = default;
};

using DeviceCommunicationRCPtr = RCPtr<IDeviceCommunication>;

}  // namespace ZR
