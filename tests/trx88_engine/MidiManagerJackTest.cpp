// The MIDI manager end to end on a running JACK server (scripts/test starts one): the controller
// emulator runs as a program of its own (trx88_peer --emulate) under the controller's name, the
// manager finds it through the JACK backend, gets a project from one slot and sends one to
// another, and the emulator's command lines tell what it holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Panel/Engine/PresetEditorCommon/MidiManager.h"
#include "ZRFramework/Midi/MidiComm.h"
#include "ZRFramework/Platform/Jack/JackMidiBackend.h"
#include "tests/support/trx88_peer/PeerProcess.h"
#include "tests/trx88_engine/AppEngineFixture.h"
#include "tests/support/WaitLimits.h"

namespace trx88_engine_test {
namespace {

using EmulatorProgram = ZR::Testing::CPeerProcess;

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr auto kWait = ZR::Testing::kWaitLimit;
// A JACK server may drop the events of a disturbed cycle. Like the dialogs, the test repeats an
// exchange that got no answer a few times, so that it fails for the manager's faults and not the
// server's.
constexpr int kAttempts = 3;
constexpr auto kAttemptWait = kWait / kAttempts;

// The slot's 880 bytes from the emulator's answer to "slot N".
std::optional<Wire::ProjectBytes> AskSlot(EmulatorProgram &emulator, int slot) {
  const std::string prefix = "SLOT " + std::to_string(slot) + " ";
  const std::string line = emulator.Ask("slot " + std::to_string(slot), prefix);
  if (line.empty()) return std::nullopt;
  const std::optional<std::vector<uint8_t>> bytes = Wire::FromHex(line.substr(prefix.size()));
  if (!bytes || bytes->size() != Wire::kProjectSize) return std::nullopt;
  Wire::ProjectBytes project;
  std::copy(bytes->begin(), bytes->end(), project.begin());
  return project;
}

class MidiManagerJackTest : public EngineFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mBackend->IsServerConnected())
        << "no JACK server runs; start one with: jackd -r -S -d dummy -r 48000 -p 128";
    // Under the controller's own name: the manager looks for nothing else.
    ASSERT_EQ(mEmulator.Start({"--emulate", "--slot", "all:pattern"}), "");
    ASSERT_EQ(mEmulator.GetName(), "TRX88")
        << "another client holds the name TRX88 on this JACK server";
    ZR::SetMidiCommBackend(mBackend);
    ZR::LMidiManager::Create(mManager);
    ASSERT_FALSE(mManager.IsNull());
    const auto comm = ZR::RCPtr<ZR::LMidiComm>::Downcast(mManager->GetMidiComm());
    ASSERT_EQ(&comm->GetBackend(), mBackend.get());
    ASSERT_TRUE(mManager->ArePortsOpen()) << "the emulator's ports were not found";
  }

  void TearDown() override {
    if (!mManager.IsNull()) {
      ZR::RCPtr<ZR::LMidiCommInterface> comm = mManager->GetMidiComm();
      mManager->ClosePorts();
      mManager.Reset();
      // The comm object goes with its last holder here, so that the next test's manager gets
      // one on its own backend; a delivery still under way holds it for a moment.
      const auto deadline = SteadyClock::now() + kWait;
      while (comm->GetRefCount() - comm->GetInternalRefCount() > 1 &&
             SteadyClock::now() < deadline) {
        std::this_thread::sleep_for(2ms);
      }
      EXPECT_EQ(comm->GetRefCount() - comm->GetInternalRefCount(), 1);
    }
    ZR::SetMidiCommBackend(nullptr);
    EXPECT_TRUE(mEmulator.Stop()) << "the emulator did not end cleanly on SIGTERM";
  }

  std::shared_ptr<ZR::LJackMidiBackend> mBackend = std::make_shared<ZR::LJackMidiBackend>();
  EmulatorProgram mEmulator;
  ZR::RCPtr<ZR::LMidiManager> mManager;
};

TEST_F(MidiManagerJackTest, GetsAProjectFromASlot) {
  int32_t result = -3;
  for (int attempt = 1; attempt <= kAttempts && result == -3; ++attempt) {
    result = mManager->GetPresetFromMidiDevice(3);
    if (result == -3) std::fprintf(stderr, "attempt %d of a get got no answer\n", attempt);
  }
  ASSERT_EQ(result, 0);
  const std::optional<Wire::ProjectBytes> slot = AskSlot(mEmulator, 3);
  ASSERT_TRUE(slot.has_value());
  ExpectProject(*slot);
}

TEST_F(MidiManagerJackTest, SendsAProjectToASlot) {
  SetProject(Wire::MakePatternProject(77));
  bool stored = false;
  for (int attempt = 1; attempt <= kAttempts && !stored; ++attempt) {
    const int32_t result = mManager->SendPresetToMidiDevice(5);
    if (result == -3) continue;  // the firmware check got no answer
    ASSERT_GE(result, 0);
    stored = mEmulator.WaitForLineWith("project-dump accepted slot=5", kAttemptWait) != "";
  }
  ASSERT_TRUE(stored) << "the emulator did not take the dump";
  const std::optional<Wire::ProjectBytes> slot = AskSlot(mEmulator, 5);
  ASSERT_TRUE(slot.has_value());
  ExpectProject(*slot);
  EXPECT_EQ(*slot, Wire::MakePatternProject(77));
}

}  // namespace
}  // namespace trx88_engine_test
