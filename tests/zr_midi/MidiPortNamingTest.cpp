/*
 * Checks how listed ports get their names: a client's first port takes the client's name, and a
 * further one gets a numbered name with the client's in brackets. MakeMidiPortName is tried alone
 * first, then NameMidiPorts, which has to work out the ordinals itself from a whole listing. The
 * last test guards the program's own client name.
 */
#include "ZRFramework/Platform/Midi/MidiPortNaming.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ZR {
namespace {

// The ordinal counts from zero and the number in the name from one, so ordinal 1 gives MIDIIN2 and
// ordinal 9 gives MIDIOUT10.
struct NameCase {
  const char *clientName;
  int ordinal;
  MidiPortDirection direction;
  const char *expected;
};

TEST(MakeMidiPortName, FirstPortTakesTheClientNameFurtherPortsAreNumbered) {
  const NameCase cases[] = {
      {"TRX88", 0, MidiPortDirection::kInput, "TRX88"},
      {"TRX88", 0, MidiPortDirection::kOutput, "TRX88"},
      {"TRX88", 1, MidiPortDirection::kInput, "MIDIIN2 (TRX88)"},
      {"TRX88", 1, MidiPortDirection::kOutput, "MIDIOUT2 (TRX88)"},
      {"TRX88", 2, MidiPortDirection::kInput, "MIDIIN3 (TRX88)"},
      {"Midi Through", 9, MidiPortDirection::kOutput, "MIDIOUT10 (Midi Through)"},
      {"", 0, MidiPortDirection::kInput, ""},
  };
  for (const NameCase &c : cases) {
    EXPECT_EQ(MakeMidiPortName(c.clientName, c.ordinal, c.direction), c.expected)
        << c.clientName << " #" << c.ordinal;
  }
}

TEST(MakeMidiPortName, AFurtherPortNeverEndsInTheClientName) {
  // A port is taken for a device when its name ends in the device's name; only the client's
  // first port may do that.
  const std::string further = MakeMidiPortName("TRX88", 1, MidiPortDirection::kInput);
  // The length is tested first so that the pointer cannot land before the start of the text.
  EXPECT_FALSE(further.size() >= 5 &&
               std::strcmp(further.c_str() + further.size() - 5, "TRX88") == 0);
}

TEST(NameMidiPorts, CountsEachClientsPortsByItsKeyInListingOrder) {
  // Clients 20 and 24 share a name. Counted by name, "24:0" would be the third TRX88 and become
  // MIDIIN3; counted by key, it is its client's first.
  const std::vector<MidiPortCandidate> ports = {
      {"20", "TRX88", "20:0"},  {"14", "Midi Through", "14:0"}, {"20", "TRX88", "20:1"},
      {"24", "TRX88", "24:0"},  {"20", "TRX88", "20:2"},        {"24", "TRX88", "24:1"},
  };
  const std::vector<MidiPortInfo> expected = {
      {"TRX88", "20:0"},           {"Midi Through", "14:0"},    {"MIDIIN2 (TRX88)", "20:1"},
      {"TRX88", "24:0"},           {"MIDIIN3 (TRX88)", "20:2"}, {"MIDIIN2 (TRX88)", "24:1"},
  };
  EXPECT_EQ(NameMidiPorts(ports, MidiPortDirection::kInput), expected);
}

TEST(OwnMidiClientName, NeverContainsTheControllersModelName) {
  const std::string name = kOwnMidiClientName;
  // Raised to upper case so that a lower-case spelling is found too.
  std::string upper;
  for (char c : name) {
    upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  EXPECT_EQ(upper.find("TRX88"), std::string::npos);
}

}  // namespace
}  // namespace ZR
