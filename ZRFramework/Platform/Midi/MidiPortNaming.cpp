/*
 * Builds the names under which ports are listed, numbering ports in listing order with one counter
 * per client key, so clients that share a name are still counted apart.
 */
#include "ZRFramework/Platform/Midi/MidiPortNaming.h"

#include <map>

namespace ZR {

std::string MakeMidiPortName(std::string_view clientName, int ordinal,
                             MidiPortDirection direction) {
  if (ordinal <= 0) {
    return std::string(clientName);
  }
  std::string name = direction == MidiPortDirection::kInput ? "MIDIIN" : "MIDIOUT";
  // Ordinals count from 0 but names from 1: ordinal 1 gives "MIDIIN2".
  name += std::to_string(ordinal + 1);
  name += " (";
  name += clientName;
  name += ')';
  return name;
}

std::vector<MidiPortInfo> NameMidiPorts(const std::vector<MidiPortCandidate> &ports,
                                        MidiPortDirection direction) {
  std::map<std::string, int> seen;
  std::vector<MidiPortInfo> named;
  named.reserve(ports.size());
  for (const MidiPortCandidate &port : ports) {
    // A new key starts at 0; the reference makes the increment below update the map.
    int &ordinal = seen[port.clientKey];
    named.push_back({MakeMidiPortName(port.clientName, ordinal, direction), port.id});
    ++ordinal;
  }
  return named;
}

}  // namespace ZR
