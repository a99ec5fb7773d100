#pragma once
// Which MIDI backend the transport runs on. The environment variable kMidiBackendVariable may
// force one backend with "alsa", "jack" or "loopback". Otherwise: ALSA when the sequencer device
// can be opened, else JACK when a server runs (none is ever started for us), else a backend with
// no ports.
#include <memory>
#include <optional>

#include "ZRFramework/Platform/Midi/MidiBackend.h"

namespace ZR {

enum class MidiBackendKind { kNone, kAlsa, kJack, kLoopback };
inline constexpr const char *kMidiBackendVariable = "ZR_MIDI_BACKEND";

// The kind a value of the variable names (ASCII case ignored); empty for no value or an unknown
// one.
std::optional<MidiBackendKind> ParseMidiBackendKind(const char *value);
// A backend of the kind. ALSA without a sequencer and JACK without a server list no ports.
std::shared_ptr<IMidiBackend> CreateMidiBackend(MidiBackendKind kind);
// The backend the variable's value forces, else the automatic choice. An unknown value is
// reported on standard error and ignored.
std::shared_ptr<IMidiBackend> CreateDefaultMidiBackend(const char *forcedValue);
// The same with the variable read from the environment.
std::shared_ptr<IMidiBackend> CreateDefaultMidiBackend();

}  // namespace ZR
