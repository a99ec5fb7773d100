// The get dialog's transfer over JACK: "getPresetDialog" made from the program's descriptor as the
// device view makes it (4 tries, 250 ms apart), "Project 3" chosen, its get button clicked
// through the dialog window's pointer; the real MIDI manager on the JACK backend asks the
// controller emulator (trx88_peer --emulate, pattern projects) for its firmware and the project.
// Timed from the click until the dialog has applied the dump and closed. The program links
// zr_midi's round-trip benchmarks too, so that the get runs next to bare System Exclusive round
// trips over the same server (a get is two exchanges: the firmware inquiry and the project).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "Panel/UI/PresetEditorCommon/GetPresetFromMidiDeviceDlg.h"
#include "ZRFramework/Platform/Jack/JackMidiBackend.h"
#ifdef ZR_TRX88_PEER_PATH
#include "tests/support/trx88_peer/PeerProcess.h"
#endif
#include "tests/trx88_ui/DialogsTestSupport.h"

namespace ZR::Testing {
namespace {

constexpr int32_t kSlot = 3;

// The dialog tests' host with the manager on JACK instead of the loopback emulator, used outside
// a test run. Pauses are real: a get that waits out a reply window shows in the time.
class CGetDialogHost final : public DialogsTest {
 public:
  // An empty text when the dialog's owner, the engine and the manager are ready.
  std::string Open(const std::shared_ptr<LJackMidiBackend> &backend) {
    SetUp();
    if (testing::Test::HasFailure()) return "the dialog host could not be set up";
    mRealTime = std::make_unique<CAutoClock>(mSystemClock);
    LoadProgramDescriptor();
    OpenOwner(DescriptorNames::kMainControlName);
    if (testing::Test::HasFailure()) return "the main window could not be made";
    GetApplicationNotificationCenter()->DiscardAll();
    mServices.mEngine = LPresetEditorAppEngine::Create();
    if (mServices.mEngine->Initialize(0) != 0) return "the engine did not start";
    SetMidiCommBackend(backend);
    mManager = LScriptedMidiManager::Make();
    mServices.mMidiManager = RCPtr<LMidiManager>(mManager.Get());
    return "";
  }

  void Close() {
    mRealTime.reset();
    TearDown();
  }

  // One get of the slot through the dialog; the time from the click until the dialog ended,
  // and whether it ended with success.
  bool GetOnce(std::chrono::nanoseconds &took) {
    const RCPtr<LDialog> made = LDialog::CreateDialog(DescriptorNames::kGetPresetDialogName);
    const RCPtr<LGetPresetFromMidiDeviceDlg> dialog(
        dynamic_cast<LGetPresetFromMidiDeviceDlg *>(made.Get()));
    if (dialog.IsNull()) return false;
    dialog->SetRetryParams(4, 250);
    LDialog &shown = *dialog;
    DialogNative().mModalStep = [&] {
      const RCPtr<LComboBox> slots = SlotList(shown);
      if (slots.IsNull() || slots->SetSelectedIndex(kSlot) < 0) return;
      const auto start = std::chrono::steady_clock::now();
      ClickIn(shown, L"getButton");
      took = std::chrono::steady_clock::now() - start;
    };
    return shown.RunModal() == 0;
  }

  // Whether the engine holds the emulator's pattern project of the slot.
  bool HoldsSlot() { return EngineProject() == Trx88Wire::MakePatternProject(kSlot); }

  size_t CallCount() const { return mManager->mCalls.size(); }

 private:
  void TestBody() override {}

  CSystemClock mSystemClock;
  std::unique_ptr<CAutoClock> mRealTime;
};

void BM_GetDialogOverJack(benchmark::State &state) {
#ifndef ZR_TRX88_PEER_PATH
  state.SkipWithError("built without the test peer program");
  return;
#else
  const auto backend = std::make_shared<LJackMidiBackend>();
  if (!backend->IsServerConnected()) {
    state.SkipWithError("no JACK server runs");
    return;
  }
  CPeerProcess emulator(ZR_TRX88_PEER_PATH);
  const std::string started = emulator.Start({"--emulate", "--slot", "all:pattern"});
  if (!started.empty() || emulator.GetName() != "TRX88") {
    state.SkipWithError(started.empty() ? "another client holds the name TRX88" : started.c_str());
    return;
  }
  CGetDialogHost host;
  const std::string error = host.Open(backend);
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
  } else {
    std::chrono::nanoseconds took{};
    // The first get opens the ports.
    if (!host.GetOnce(took)) {
      state.SkipWithError("the first get failed");
    } else if (!host.HoldsSlot()) {
      state.SkipWithError("the first get did not apply the slot");
    }
    const size_t callsBefore = host.CallCount();
    std::chrono::nanoseconds slowest{};
    for (auto _ : state) {
      if (!host.GetOnce(took)) {
        state.SkipWithError("a get failed");
        break;
      }
      state.SetIterationTime(std::chrono::duration<double>(took).count());
      slowest = std::max(slowest, took);
    }
    // More than one call per get: a try got no reply within its window and was repeated. A
    // slowest get near 250 ms: a get waited out a reply window although the reply had come.
    state.counters["managerCallsPerGet"] = benchmark::Counter(
        static_cast<double>(host.CallCount() - callsBefore), benchmark::Counter::kAvgIterations);
    state.counters["slowestGetMs"] = std::chrono::duration<double, std::milli>(slowest).count();
  }
  host.Close();
  emulator.Stop();
#endif
}
BENCHMARK(BM_GetDialogOverJack)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace ZR::Testing
