#pragma once
// How the ports of the MIDI clients (ALSA sequencer clients, JACK clients) are listed. A client's
// first readable and first writable port carry the client's own name, so that a USB controller
// shows up under its product name; further ports of the same client are "MIDIIN2 (name)",
// "MIDIOUT2 (name)", "MIDIIN3 (name)" and so on. A name that merely ends in the product name
// stays distinguishable from the product's own first port.
#include <string>
#include <string_view>
#include <vector>

#include "ZRFramework/Platform/Midi/MidiBackend.h"

namespace ZR {

// The name under which this program's own client appears to the sound system. It never contains
// the controller's model name, so that no process built on this code is ever taken for the
// controller.
inline constexpr const char *kOwnMidiClientName = "ZR MIDI";

// The name of a client's port: ordinal counts the client's ports of that direction from 0.
std::string MakeMidiPortName(std::string_view clientName, int ordinal,
                             MidiPortDirection direction);

// One port of a listing before it is named.
struct MidiPortCandidate {
  // What tells clients apart (ALSA client number, JACK client name): two clients may share a name.
  std::string clientKey;
  std::string clientName;
  std::string id;
};

// Names the ports of one direction in listing order, counting each client's ports by its key.
std::vector<MidiPortInfo> NameMidiPorts(const std::vector<MidiPortCandidate> &ports,
                                        MidiPortDirection direction);

}  // namespace ZR
