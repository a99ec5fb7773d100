#pragma once
// The controller emulator in process: plugs a device named "TRX88" into a loopback MIDI backend
// and plays the controller on it. Whatever the program sends to the device's port goes to the
// emulator core (LTrx88Emulator); its replies come back on the device's input port from a thread
// of their own, after their delay, in the pieces and with the clock bytes the knobs ask for.
//
//   auto backend = std::make_shared<LLoopbackMidiBackend>();
//   LTrx88LoopbackEmulator trx88(backend);           // plugged at once
//   trx88.Emulator().SetFirmware(*Trx88Wire::FirmwareVersion::Parse("11.12"));
//   trx88.Emulator().FillSlotWithPattern(3, 3);
//   ... the program opens the "TRX88" ports of the backend and talks to it ...
//   trx88.WaitUntilIdle(1s);                         // every reply so far has gone out
//   trx88.Emulator().GetSlot(5);  trx88.Emulator().GetReceived();
//   trx88.Unplug();  trx88.Plug();                   // the slots survive
#include <chrono>
#include <memory>
#include <mutex>

#include "ZRFramework/Platform/Midi/LoopbackMidiBackend.h"
#include "tests/support/trx88_emulator/ReplyQueue.h"
#include "tests/support/trx88_emulator/Trx88Emulator.h"

namespace ZR {

class LTrx88LoopbackEmulator {
 public:
  static constexpr const char *kDeviceName = "TRX88";

  explicit LTrx88LoopbackEmulator(std::shared_ptr<LLoopbackMidiBackend> backend,
                                  const Trx88EmulatorOptions &options = {}, bool plugged = true);
  // Unplugs the device; replies not yet sent are dropped.
  ~LTrx88LoopbackEmulator();
  LTrx88LoopbackEmulator(const LTrx88LoopbackEmulator &) = delete;
  LTrx88LoopbackEmulator &operator=(const LTrx88LoopbackEmulator &) = delete;

  // The core: slots, settings, firmware, knobs and the log of received messages.
  LTrx88Emulator &Emulator() { return mShared->emulator; }

  // Plugging puts a new "TRX88" device into the backend (as a cable plugged in again would);
  // unplugging takes it out: its ports leave the listings, ports open on it become invalid, a
  // message half received is logged as incomplete, and replies still waiting for it are lost.
  void Plug();
  void Unplug();
  bool IsPlugged() const;
  // The plugged device; null while unplugged.
  std::shared_ptr<LLoopbackMidiDevice> GetDevice() const;

  // Waits until every reply posted so far has been sent (or dropped); false on timeout.
  bool WaitUntilIdle(std::chrono::milliseconds timeout);

 private:
  // What the device's receive handler reaches; it may outlive this object for as long as a
  // handler call that started before the unplug is still running.
  struct Shared {
    explicit Shared(const Trx88EmulatorOptions &options) : emulator(options) {}
    LTrx88Emulator emulator;
    LReplyQueue replies;
  };

  static void Transmit(LLoopbackMidiDevice &device, const Trx88Transmission &transmission);

  const std::shared_ptr<LLoopbackMidiBackend> mBackend;
  const std::shared_ptr<Shared> mShared;
  mutable std::mutex mMutex;  // guards mDevice
  std::shared_ptr<LLoopbackMidiDevice> mDevice;
};

}  // namespace ZR
