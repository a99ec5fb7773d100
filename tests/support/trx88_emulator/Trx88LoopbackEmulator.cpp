/*
 * Connects the emulator core to a loopback MIDI device. A message sent to the device runs through
 * the receive handler into the core's Feed, and each reply is posted to a queue whose thread calls
 * Transmit after the delay. The core and the queue sit in one shared block that outlasts each
 * plugged device, so only the device is replaced by Unplug and Plug.
 */
#include "tests/support/trx88_emulator/Trx88LoopbackEmulator.h"

namespace ZR {

LTrx88LoopbackEmulator::LTrx88LoopbackEmulator(std::shared_ptr<LLoopbackMidiBackend> backend,
                                               const Trx88EmulatorOptions &options, bool plugged)
    : mBackend(std::move(backend)), mShared(std::make_shared<Shared>(options)) {
  if (plugged) {
    Plug();
  }
}

LTrx88LoopbackEmulator::~LTrx88LoopbackEmulator() {
  Unplug();
  mShared->replies.Stop();
}

void LTrx88LoopbackEmulator::Plug() {
  std::lock_guard<std::mutex> lock(mMutex);
  if (mDevice) {
    return;
  }
  mDevice = mBackend->PlugDevice(kDeviceName);
  // Weak pointers, so that the handler, held by the device, makes no ownership cycle with it and
  // keeps neither side alive.
  std::weak_ptr<Shared> weakShared = mShared;
  std::weak_ptr<LLoopbackMidiDevice> weakDevice = mDevice;
  // Runs on the program's sending thread; the replies go out from the queue's thread, to the
  // device that got the request (after an unplug that device no longer delivers anything).
  mDevice->SetReceiveHandler([weakShared, weakDevice](const LoopbackMidiMessage &message) {
    const std::shared_ptr<Shared> shared = weakShared.lock();
    if (!shared) {
      return;
    }
    LTrx88Emulator::FeedResult result = shared->emulator.Feed(message.bytes);
    for (Trx88Transmission &reply : result.replies) {
      // Read before the capture below moves reply away.
      const std::chrono::milliseconds delay(reply.delayMs);
      shared->replies.Post(delay, [weakDevice, reply = std::move(reply)] {
        if (const std::shared_ptr<LLoopbackMidiDevice> device = weakDevice.lock()) {
          Transmit(*device, reply);
        }
      });
    }
  });
}

void LTrx88LoopbackEmulator::Unplug() {
  std::shared_ptr<LLoopbackMidiDevice> device;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    // Taken out under the lock, so a second Unplug finds null and the backend is called without
    // mMutex held.
    device.swap(mDevice);
  }
  if (!device) {
    return;
  }
  mBackend->UnplugDevice(device);
  device->SetReceiveHandler({});
  // The core lives on, so without this a half message would be joined to the next device's first
  // bytes.
  mShared->emulator.ResetInput();
}

bool LTrx88LoopbackEmulator::IsPlugged() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mDevice != nullptr;
}

std::shared_ptr<LLoopbackMidiDevice> LTrx88LoopbackEmulator::GetDevice() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mDevice;
}

bool LTrx88LoopbackEmulator::WaitUntilIdle(std::chrono::milliseconds timeout) {
  return mShared->replies.WaitUntilIdle(timeout);
}

void LTrx88LoopbackEmulator::Transmit(LLoopbackMidiDevice &device,
                                      const Trx88Transmission &transmission) {
  for (const Trx88WirePiece &piece : transmission.Pieces()) {
    if (piece.isClock) {
      device.SendShortMessage(piece.bytes.front());
    } else {
      device.SendSysExData(piece.bytes);
    }
  }
}

}  // namespace ZR
