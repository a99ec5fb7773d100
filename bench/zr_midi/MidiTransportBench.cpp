// Round trip of a 1,015-byte System Exclusive message through the comm object: sent on a render
// port, echoed whole by the device, joined by the capture port, handed through the thread pool
// and delivered to a receiver. Over the loopback backend the device echoes on the sending thread;
// over JACK the test peer program echoes (run: build/<preset>/bench/zr_midi/zr_midi_bench).
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ZRFramework/Midi/MidiCaptureNotificationData.h"
#include "ZRFramework/Midi/MidiComm.h"
#include "ZRFramework/Midi/MidiNotificationNames.h"
#include "ZRFramework/Notification/NotificationClient.h"
#include "ZRFramework/Platform/Jack/JackMidiBackend.h"
#include "ZRFramework/Platform/Midi/LoopbackMidiBackend.h"
#include "ZRFramework/Utilities/Storage/MidiMessage.h"
#ifdef ZR_TRX88_PEER_PATH
#include "tests/support/trx88_peer/PeerProcess.h"
#endif

namespace ZR {
namespace {

constexpr size_t kMessageSize = 1015;

MidiMessage MakeMessage() {
  MidiMessage message;
  message.AddItem(static_cast<signed char>(0xF0));
  for (size_t i = 1; i + 1 < kMessageSize; ++i) {
    message.AddItem(static_cast<signed char>(i & 0x7F));
  }
  message.AddItem(static_cast<signed char>(0xF7));
  return message;
}

// Counts the captured messages of the benchmark's size; the sender waits for the next one.
class LEchoWaiter : public LNotificationClient {
 public:
  void ReceiveNotification(const NotificationDistributorRCPtr &,
                           const ConstNotificationRCPtr &notification) override {
    const auto *data =
        dynamic_cast<const LMidiCaptureNotificationData *>(notification->GetPayload().Get());
    if (data == nullptr || data->GetCount() != static_cast<int32_t>(kMessageSize)) return;
    std::lock_guard<std::mutex> lock(mMutex);
    ++mEchoes;
    mChanged.notify_all();
  }
  // Waits, bounded, for the echo after the one counted before.
  bool WaitForEcho(uint64_t before, std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, limit, [&] { return mEchoes > before; });
  }
  uint64_t GetEchoes() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mEchoes;
  }

 private:
  std::mutex mMutex;  // guards mEchoes
  std::condition_variable mChanged;
  uint64_t mEchoes = 0;
};

// Opens the device's two ports by name on comm and measures round trips.
void RunRoundTrips(benchmark::State &state, const RCPtr<LMidiComm> &comm, const wchar_t *name) {
  const RCPtr<LEchoWaiter> waiter(new LEchoWaiter());
  waiter->RegisterNotification(NotificationDistributorRCPtr(comm.Get()), kNidMidiDataCaptured);
  RCPtr<LRefCountedObject> input;
  RCPtr<LRefCountedObject> output;
  if (Failed(comm->OpenCapturePort(name, input, false)) ||
      Failed(comm->OpenRenderPort(name, output, false))) {
    state.SkipWithError("the device's ports did not open");
    waiter->UnregisterAll();
    return;
  }
  const MidiMessage message = MakeMessage();
  for (auto _ : state) {
    const uint64_t before = waiter->GetEchoes();
    if (comm->SendMidiMessage(output, message) != static_cast<int32_t>(kMessageSize) ||
        !waiter->WaitForEcho(before, std::chrono::seconds(3))) {
      state.SkipWithError("a round trip did not come back");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * kMessageSize);
  waiter->UnregisterAll();
}

void BM_SysExRoundTripLoopback(benchmark::State &state) {
  const auto backend = std::make_shared<LLoopbackMidiBackend>();
  const std::shared_ptr<LLoopbackMidiDevice> device = backend->PlugDevice("TRX88");
  // The device answers every System Exclusive message with the same bytes.
  LLoopbackMidiDevice *echo = device.get();
  device->SetReceiveHandler([echo](const LoopbackMidiMessage &message) {
    if (!message.isShort) echo->SendSysEx(message.bytes);
    echo->TakeReceived();
  });
  RunRoundTrips(state, LMidiComm::Create(backend), L"TRX88");
  device->SetReceiveHandler({});
}
BENCHMARK(BM_SysExRoundTripLoopback)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SysExRoundTripJack(benchmark::State &state) {
#ifdef ZR_TRX88_PEER_PATH
  const auto backend = std::make_shared<LJackMidiBackend>();
  if (!backend->IsServerConnected()) {
    state.SkipWithError("no JACK server runs");
    return;
  }
  Testing::CPeerProcess peer(ZR_TRX88_PEER_PATH);
  const std::string error = peer.Start({});
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  RunRoundTrips(state, LMidiComm::Create(backend), L"TRX88");
  peer.Stop();
#else
  state.SkipWithError("built without the test peer program");
#endif
}
BENCHMARK(BM_SysExRoundTripJack)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace ZR
