#pragma once
// The parts of the ALSA sequencer backend that need no sequencer: which ports are listed and how,
// port identities, the check that an event comes from the connected device, and the conversions
// between sequencer events and MIDI bytes.
#include <alsa/asoundlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ZRFramework/Platform/Midi/MidiBackend.h"

namespace ZR {

// System Exclusive goes out in events of at most this many bytes.
inline constexpr size_t kAlsaSysExChunk = 256;

// One port of a sequencer client as the sequencer describes it.
struct AlsaPortEntry {
  int client = 0;
  std::string clientName;
  int port = 0;
  unsigned capability = 0;
};

// The ports of other clients (never the system client nor our own, never one that forbids
// routing) that can be subscribed to for reading (kInput) or writing (kOutput), named.
std::vector<MidiPortInfo> ListAlsaMidiPorts(const std::vector<AlsaPortEntry> &entries,
                                            int ownClient, MidiPortDirection direction);

// "client:port".
std::string MakeAlsaPortId(int client, int port);
bool ParseAlsaPortId(const std::string &id, snd_seq_addr_t &address);

// Events are taken only from the device the input port was connected from: anything another
// client delivers straight to our port is dropped.
bool IsFromConnectedDevice(const snd_seq_event_t &event, const snd_seq_addr_t &device);

// Sequencer event -> MIDI bytes, with full status bytes (no running status).
class LAlsaEventDecoder {
 public:
  LAlsaEventDecoder();
  ~LAlsaEventDecoder();
  LAlsaEventDecoder(const LAlsaEventDecoder &) = delete;
  LAlsaEventDecoder &operator=(const LAlsaEventDecoder &) = delete;

  // Replaces bytes with the event's MIDI bytes; false for an event that carries none (port and
  // client announcements, queue control and the like).
  bool Decode(const snd_seq_event_t &event, std::vector<uint8_t> &bytes);

 private:
  snd_midi_event_t *mParser = nullptr;
};

// A short message's bytes -> one sequencer event.
class LAlsaEventEncoder {
 public:
  LAlsaEventEncoder();
  ~LAlsaEventEncoder();
  LAlsaEventEncoder(const LAlsaEventEncoder &) = delete;
  LAlsaEventEncoder &operator=(const LAlsaEventEncoder &) = delete;

  // False when the bytes do not make one complete message.
  bool Encode(const uint8_t *bytes, size_t count, snd_seq_event_t &event);

 private:
  snd_midi_event_t *mParser = nullptr;
};

// The System Exclusive events for a long message, each of at most kAlsaSysExChunk bytes,
// pointing into bytes (which must outlive them). Source and destination are left to the caller.
std::vector<snd_seq_event_t> MakeAlsaSysExEvents(const uint8_t *bytes, size_t count);

}  // namespace ZR
