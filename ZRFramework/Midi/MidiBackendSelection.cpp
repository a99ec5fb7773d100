/*
 * Turns a backend kind or an environment value into a shared IMidiBackend. A value that parses
 * picks its backend outright, without the availability checks made here. A null, empty or unknown
 * value leads to the automatic choice, which tries ALSA, then JACK, and ends at a backend without
 * ports. Nothing is cached: each call builds a new backend.
 */
#include "ZRFramework/Midi/MidiBackendSelection.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ZRFramework/Platform/Alsa/AlsaMidiBackend.h"
#include "ZRFramework/Platform/Jack/JackMidiBackend.h"
#include "ZRFramework/Platform/Midi/LoopbackMidiBackend.h"

namespace ZR {

namespace {

// Where no MIDI system is reachable: no ports, nothing to open.
class LNullMidiBackend : public IMidiBackend {
 public:
  const char *GetKindName() const override { return "none"; }
  MMRESULT GetInputPorts(std::vector<MidiPortInfo> &ports) override {
    ports.clear();
    return MMSYSERR_NOERROR;
  }
  MMRESULT GetOutputPorts(std::vector<MidiPortInfo> &ports) override {
    ports.clear();
    return MMSYSERR_NOERROR;
  }
  MMRESULT OpenInput(const MidiPortInfo &, IMidiInputReceiver &,
                     std::unique_ptr<IMidiInputPort> &opened) override {
    // Drops whatever port the caller's pointer held, so a failed open cannot leave an old one
    // looking like the result.
    opened.reset();
    return MMSYSERR_BADDEVICEID;
  }
  MMRESULT OpenOutput(const MidiPortInfo &, std::unique_ptr<IMidiOutputPort> &opened) override {
    opened.reset();
    return MMSYSERR_BADDEVICEID;
  }
};

// Folds only A to Z and compares other bytes as they are, so the result does not depend on the
// locale: 'J' - 'A' + 'a' gives 'j', and "JACK" equals "jack".
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    x = (x >= 'A' && x <= 'Z') ? static_cast<char>(x - 'A' + 'a') : x;
    y = (y >= 'A' && y <= 'Z') ? static_cast<char>(y - 'A' + 'a') : y;
    if (x != y) {
      return false;
    }
  }
  return true;
}

std::shared_ptr<IMidiBackend> CreateAutomaticMidiBackend() {
  if (CanOpenAlsaSequencer()) {
    return std::make_shared<LAlsaMidiBackend>();
  }
  // The connection can only be asked of a backend object, so one is built first; it is returned
  // itself if connected and released otherwise.
  auto jack = std::make_shared<LJackMidiBackend>();
  if (jack->IsServerConnected()) {
    return jack;
  }
  return std::make_shared<LNullMidiBackend>();
}

}  // namespace

std::optional<MidiBackendKind> ParseMidiBackendKind(const char *value) {
  if (value == nullptr) {
    return std::nullopt;
  }
  const std::string_view text(value);
  if (EqualsIgnoringAsciiCase(text, "alsa")) {
    return MidiBackendKind::kAlsa;
  }
  if (EqualsIgnoringAsciiCase(text, "jack")) {
    return MidiBackendKind::kJack;
  }
  if (EqualsIgnoringAsciiCase(text, "loopback")) {
    return MidiBackendKind::kLoopback;
  }
  // "none" ends here too, so kNone cannot be forced through the variable.
  return std::nullopt;
}

std::shared_ptr<IMidiBackend> CreateMidiBackend(MidiBackendKind kind) {
  switch (kind) {
    case MidiBackendKind::kAlsa:
      return std::make_shared<LAlsaMidiBackend>();
    case MidiBackendKind::kJack:
      return std::make_shared<LJackMidiBackend>();
    case MidiBackendKind::kLoopback:
      return std::make_shared<LLoopbackMidiBackend>();
    case MidiBackendKind::kNone:
      break;
  }
  // Reached by kNone and by a value outside the enumerators, so the result is never null.
  return std::make_shared<LNullMidiBackend>();
}

std::shared_ptr<IMidiBackend> CreateDefaultMidiBackend(const char *forcedValue) {
  if (forcedValue != nullptr && *forcedValue != '\0') {
    if (const std::optional<MidiBackendKind> kind = ParseMidiBackendKind(forcedValue)) {
      return CreateMidiBackend(*kind);
    }
    // The value comes from the user's environment: show it bounded and without control bytes.
    std::string shown;
    // At most 40 characters are kept. A byte from 0x80 up fails one of the two tests whether char
    // is signed (negative, below 0x20) or unsigned (not below 0x7F), and becomes '?'.
    for (const char *c = forcedValue; *c != '\0' && shown.size() < 40; ++c) {
      shown += (*c >= 0x20 && *c < 0x7F) ? *c : '?';
    }
    std::fprintf(stderr, "%s=\"%s\" is not one of alsa, jack, loopback; choosing by itself\n",
                 kMidiBackendVariable, shown.c_str());
  }
  return CreateAutomaticMidiBackend();
}

std::shared_ptr<IMidiBackend> CreateDefaultMidiBackend() {
  // getenv gives null for an unset variable, which the overload takes as nothing forced.
  return CreateDefaultMidiBackend(std::getenv(kMidiBackendVariable));
}

}  // namespace ZR
