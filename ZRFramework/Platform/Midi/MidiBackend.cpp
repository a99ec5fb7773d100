/*
 * Copies the names out of a port listing, keeping order and duplicates so that indexes still
 * match.
 */
#include "ZRFramework/Platform/Midi/MidiBackend.h"

namespace ZR {

std::vector<std::string> GetMidiPortNames(const std::vector<MidiPortInfo> &ports) {
  std::vector<std::string> names;
  names.reserve(ports.size());
  for (const MidiPortInfo &port : ports) {
    names.push_back(port.name);
  }
  return names;
}

}  // namespace ZR
