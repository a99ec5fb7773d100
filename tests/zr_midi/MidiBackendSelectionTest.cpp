#include <gtest/gtest.h>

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

}  // namespace
}  // namespace ZR
