#pragma once
// Takes the controller's global-settings dumps off the MIDI thread for the global settings
// dialog. The MIDI thread pool delivers captured messages straight to this receiver; it only
// recognises a dump, keeps its block with a pending flag under its own lock and wakes the
// user-interface thread. Everything that touches controls or the engine happens there, when the
// dialog takes the block in its idle pass.
//
// A dump is kept only while the dialog awaits one (between BeginAwaiting and EndAwaiting, which
// frame its wait for the answer to a request): an answer that comes after the dialog gave up
// waiting, or one nobody asked for, changes nothing.
//
// The receiver is an object of its own, not the dialog: a delivery in progress holds a reference
// on its receiver, and the dialog must never be released, nor its handler table read, on the
// MIDI thread.
//
// Threads: OnMidiDataCaptured on the MIDI thread pool's worker; the rest on the user-interface
// thread.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>

#include "Panel/UI/GlobalSettingsBlock.h"
#include "ZRFramework/Notification/NotificationClient.h"
#include "ZRFramework/Notification/NotificationDistributor.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"

namespace ZR {

class LGlobalSettingsCapture : public LNotificationClient {
 public:
  // Asks the user-interface thread for an idle pass; called on the MIDI thread, so it must be
  // safe on any thread.
  using WakeFunction = std::function<void()>;

  static RCPtr<LGlobalSettingsCapture> Create(WakeFunction wake);

  // Registers for "NID_MIDI_DATA_CAPTURED" with the MIDI port object's distributor and starts
  // taking dumps. The registration's result.
  ZRRESULT Attach(const NotificationDistributorRCPtr &distributor);
  // Stops taking dumps for good: leaves every distributor, then waits for a delivery that is
  // storing a block at this moment. Nothing is kept or woken afterwards, and a pending block is
  // dropped.
  void Detach();
  bool IsAttached();

  // The block of the last dump received since the previous call, if one came; the pending flag
  // is cleared.
  bool TakeReceivedBlock(GlobalSettingsBlock &block);

  // Opens the window in which a dump is kept, dropping a block kept before it.
  void BeginAwaiting();
  // Waits until a block is pending or the milliseconds have passed on the current clock; true
  // when one is pending.
  bool WaitForBlock(uint32_t milliseconds);
  // Closes the window; a block kept in it stays pending until it is taken. True when a block is
  // pending: also one that came after the wait for it had run out, which is the answer all the
  // same.
  bool EndAwaiting();

  // The captured bytes: while attached and awaiting, a settings dump (exactly its frame)
  // becomes the pending block and wakes the user-interface thread; anything else is ignored.
  // True when the bytes were taken.
  bool OnMidiDataCaptured(std::span<const uint8_t> bytes);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;

 protected:
  explicit LGlobalSettingsCapture(WakeFunction wake) : mWake(std::move(wake)) {}
  ~LGlobalSettingsCapture() override = default;

 private:
  const WakeFunction mWake;
  // Held while a delivery stores a block and wakes the user-interface thread, while the
  // user-interface thread takes the block, opens or closes the window (and learns whether a
  // block came in it) or waits in it, and while Detach ends the receiving.
  std::mutex mLock;
  // Signalled when a block is kept.
  std::condition_variable mKept;
  bool mAttached = false;         // guarded by mLock
  bool mAwaiting = false;         // guarded by mLock
  bool mPending = false;          // guarded by mLock
  GlobalSettingsBlock mReceived;  // guarded by mLock
};

}  // namespace ZR
