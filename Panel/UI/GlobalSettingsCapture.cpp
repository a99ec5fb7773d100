#include "Panel/UI/GlobalSettingsCapture.h"

#include "ZRFramework/Midi/MidiCaptureNotificationData.h"
#include "ZRFramework/Midi/MidiNotificationNames.h"
#include "ZRFramework/Threads/Clock.h"

namespace ZR {

RCPtr<LGlobalSettingsCapture> LGlobalSettingsCapture::Create(WakeFunction wake) {
  return RCPtr<LGlobalSettingsCapture>(new LGlobalSettingsCapture(std::move(wake)));
}

ZRRESULT LGlobalSettingsCapture::Attach(const NotificationDistributorRCPtr &distributor) {
  if (distributor.IsNull()) return E_INVALIDARG;
  {
    // Receiving is on before the registration, so that no dump delivered right after it is lost.
    std::lock_guard<std::mutex> lock(mLock);
    mAttached = true;
  }
  if (RegisterNotification(distributor, kNidMidiDataCaptured) == nullptr) {
    std::lock_guard<std::mutex> lock(mLock);
    mAttached = false;
    return E_FAIL;
  }
  return S_OK;
}

void LGlobalSettingsCapture::Detach() {
  UnregisterAll();
  // A delivery that began before the registration went may still be running: taking the lock
  // waits for it to finish storing, and it finds the receiving ended when it comes later.
  std::lock_guard<std::mutex> lock(mLock);
  mAttached = false;
  mAwaiting = false;
  mPending = false;
}

bool LGlobalSettingsCapture::IsAttached() {
  std::lock_guard<std::mutex> lock(mLock);
  return mAttached;
}

bool LGlobalSettingsCapture::TakeReceivedBlock(GlobalSettingsBlock &block) {
  std::lock_guard<std::mutex> lock(mLock);
  if (!mPending) return false;
  block = mReceived;
  mPending = false;
  return true;
}

void LGlobalSettingsCapture::BeginAwaiting() {
  std::lock_guard<std::mutex> lock(mLock);
  mAwaiting = true;
  mPending = false;
}

bool LGlobalSettingsCapture::WaitForBlock(uint32_t milliseconds) {
  std::unique_lock<std::mutex> lock(mLock);
  return GetClock().WaitFor(lock, mKept, milliseconds, [this] { return mPending; });
}

bool LGlobalSettingsCapture::EndAwaiting() {
  std::lock_guard<std::mutex> lock(mLock);
  mAwaiting = false;
  // Under the same lock as the close: a delivery either stored its block before and is seen
  // here, or comes after and keeps nothing.
  return mPending;
}

bool LGlobalSettingsCapture::OnMidiDataCaptured(std::span<const uint8_t> bytes) {
  GlobalSettingsBlock block;
  if (!ParseGlobalSettingsDump(bytes, block)) return false;
  std::lock_guard<std::mutex> lock(mLock);
  if (!mAttached || !mAwaiting) return false;
  mReceived = block;
  mPending = true;
  mKept.notify_all();
  // Under the lock, so that once Detach has returned nothing wakes on the dialog's behalf.
  if (mWake) mWake();
  return true;
}

void LGlobalSettingsCapture::ReceiveNotification(const NotificationDistributorRCPtr &,
                                                 const ConstNotificationRCPtr &notification) {
  if (notification.IsNull()) return;
  const auto *data =
      dynamic_cast<const LMidiCaptureNotificationData *>(notification->GetPayload().Get());
  if (data == nullptr || data->GetCount() <= 0 || data->GetData() == nullptr) return;
  OnMidiDataCaptured(std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(data->GetData()),
                                              static_cast<size_t>(data->GetCount())));
}

}  // namespace ZR
