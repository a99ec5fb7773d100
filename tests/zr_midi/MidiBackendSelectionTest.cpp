#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "ZRFramework/Midi/MidiBackendSelection.h"
#include "ZRFramework/Platform/Alsa/AlsaMidiBackend.h"

namespace ZR {
namespace {

TEST(ParseMidiBackendKind, NamesTheThreeBackendsIgnoringCase) {
  struct Case {
    const char *value;
    std::optional<MidiBackendKind> kind;
  };
  const Case cases[] = {
      {"alsa", MidiBackendKind::kAlsa},   {"ALSA", MidiBackendKind::kAlsa},
      {"jack", MidiBackendKind::kJack},   {"Jack", MidiBackendKind::kJack},
      {"loopback", MidiBackendKind::kLoopback},
      {nullptr, std::nullopt},            {"", std::nullopt},
      {"none", std::nullopt},             {"alsa ", std::nullopt},
      {"jackd", std::nullopt},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ParseMidiBackendKind(c.value), c.kind) << (c.value ? c.value : "(null)");
  }
}

TEST(CreateDefaultMidiBackend, AForcedBackendIsTakenEvenWhenItHasNoPorts) {
  const auto loopback = CreateDefaultMidiBackend("loopback");
  EXPECT_STREQ(loopback->GetKindName(), "loopback");
  const auto alsa = CreateDefaultMidiBackend("ALSA");
  EXPECT_STREQ(alsa->GetKindName(), "alsa");
  if (!CanOpenAlsaSequencer()) {
    std::vector<MidiPortInfo> ports;
    EXPECT_EQ(alsa->GetInputPorts(ports), MMSYSERR_NOERROR);
    EXPECT_TRUE(ports.empty());
  }
}

// Whether libjack is mapped into this process.
bool IsJackLibraryMapped() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find("/libjack.so") != std::string::npos) return true;
  }
  return false;
}

// libjack (and the database library it maps) comes into the process only with the JACK
// backend: a start on the ALSA sequencer never loads it.
TEST(CreateDefaultMidiBackendDeathTest, OnlyTheJackBackendLoadsLibjack) {
  // A process of its own, into which nothing has loaded libjack before.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (IsJackLibraryMapped()) _exit(1);
        std::vector<MidiPortInfo> ports;
        CreateDefaultMidiBackend("alsa")->GetInputPorts(ports);
        CreateDefaultMidiBackend("loopback")->GetInputPorts(ports);
        if (IsJackLibraryMapped()) _exit(2);
        // A server that does not run: the test disturbs no JACK client of the other tests.
        setenv("JACK_DEFAULT_SERVER", "zr-midi-tests-no-server", 1);
        CreateDefaultMidiBackend("jack")->GetInputPorts(ports);
        _exit(IsJackLibraryMapped() ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace ZR
