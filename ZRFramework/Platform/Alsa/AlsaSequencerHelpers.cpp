/*
 * Filters the sequencer's ports, turns port addresses into text and back, and converts between
 * MIDI bytes and sequencer events. The decoder and encoder each own a library parser; if it could
 * not be created the pointer stays null and conversions that need it return false. System
 * Exclusive bypasses both parsers, since its events simply point at the bytes.
 */
#include "ZRFramework/Platform/Alsa/AlsaSequencerHelpers.h"

#include <charconv>
#include <span>

#include "ZRFramework/Platform/Midi/MidiBytes.h"
#include "ZRFramework/Platform/Midi/MidiPortNaming.h"

namespace ZR {

std::vector<MidiPortInfo> ListAlsaMidiPorts(const std::vector<AlsaPortEntry> &entries,
                                            int ownClient, MidiPortDirection direction) {
  // Capabilities are seen from the other client: our input needs a port that can be read, our
  // output one that can be written. Both bits must be present, so a readable port that does not
  // allow read subscriptions is left out.
  const unsigned needed = direction == MidiPortDirection::kInput
                              ? (SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ)
                              : (SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE);
  std::vector<MidiPortCandidate> candidates;
  for (const AlsaPortEntry &entry : entries) {
    if (entry.client == SND_SEQ_CLIENT_SYSTEM || entry.client == ownClient) {
      continue;
    }
    if ((entry.capability & SND_SEQ_PORT_CAP_NO_EXPORT) != 0 ||
        (entry.capability & needed) != needed) {
      continue;
    }
    candidates.push_back({std::to_string(entry.client), entry.clientName,
                          MakeAlsaPortId(entry.client, entry.port)});
  }
  return NameMidiPorts(candidates, direction);
}

std::string MakeAlsaPortId(int client, int port) {
  return std::to_string(client) + ":" + std::to_string(port);
}

// Accepts exactly two decimal numbers of 0 to 255 around a colon: "128:0" gives client 128, port
// 0. "128:", "300:0" and "1:2:3" fail, and address is written only on success.
bool ParseAlsaPortId(const std::string &id, snd_seq_addr_t &address) {
  const size_t colon = id.find(':');
  if (colon == std::string::npos) {
    return false;
  }
  const char *begin = id.data();
  const char *end = begin + id.size();
  unsigned client = 0;
  unsigned port = 0;
  const auto first = std::from_chars(begin, begin + colon, client);
  const auto second = std::from_chars(begin + colon + 1, end, port);
  // The end pointers must match too, because from_chars stops without an error at the first
  // character that is not a digit, as in "12x:0".
  if (first.ec != std::errc() || first.ptr != begin + colon || second.ec != std::errc() ||
      second.ptr != end || client > 255 || port > 255) {
    return false;
  }
  address.client = static_cast<unsigned char>(client);
  address.port = static_cast<unsigned char>(port);
  return true;
}

bool IsFromConnectedDevice(const snd_seq_event_t &event, const snd_seq_addr_t &device) {
  return event.source.client == device.client && event.source.port == device.port;
}

LAlsaEventDecoder::LAlsaEventDecoder() {
  if (snd_midi_event_new(16, &mParser) == 0) {
    snd_midi_event_no_status(mParser, 1);
  } else {
    mParser = nullptr;
  }
}

LAlsaEventDecoder::~LAlsaEventDecoder() {
  if (mParser != nullptr) {
    snd_midi_event_free(mParser);
  }
}

bool LAlsaEventDecoder::Decode(const snd_seq_event_t &event, std::vector<uint8_t> &bytes) {
  // Cleared first, so a false result leaves no bytes of an earlier event behind.
  bytes.clear();
  if (event.type == SND_SEQ_EVENT_SYSEX) {
    if (snd_seq_ev_is_variable(&event) == 0 || event.data.ext.ptr == nullptr) {
      return false;
    }
    // The bytes are copied out of the event as they come, with no check for a start or end byte,
    // so a message spread over several events arrives in pieces.
    const auto *data = static_cast<const uint8_t *>(event.data.ext.ptr);
    bytes.assign(data, data + event.data.ext.len);
    return !bytes.empty();
  }
  if (mParser == nullptr) {
    return false;
  }
  unsigned char buffer[16];
  // Forgets the state left by the previous event, so each one is decoded on its own.
  snd_midi_event_reset_decode(mParser);
  const long count = snd_midi_event_decode(mParser, buffer, sizeof buffer, &event);
  if (count <= 0) {
    return false;
  }
  bytes.assign(buffer, buffer + count);
  return true;
}

LAlsaEventEncoder::LAlsaEventEncoder() {
  if (snd_midi_event_new(16, &mParser) != 0) {
    mParser = nullptr;
  }
}

LAlsaEventEncoder::~LAlsaEventEncoder() {
  if (mParser != nullptr) {
    snd_midi_event_free(mParser);
  }
}

bool LAlsaEventEncoder::Encode(const uint8_t *bytes, size_t count, snd_seq_event_t &event) {
  if (mParser == nullptr || count == 0) {
    return false;
  }
  snd_seq_ev_clear(&event);
  // Drops a partial message left by an earlier call, which would otherwise join with these bytes.
  snd_midi_event_reset_encode(mParser);
  const long used = snd_midi_event_encode(mParser, bytes, static_cast<long>(count), &event);
  // Both tests are needed. 90 3C 64 uses 3 of 3 bytes and gives a note event; 90 3C uses both
  // bytes but leaves the type at NONE; 90 3C 64 40 stops after 3 of 4.
  return used == static_cast<long>(count) && event.type != SND_SEQ_EVENT_NONE;
}

std::vector<snd_seq_event_t> MakeAlsaSysExEvents(const uint8_t *bytes, size_t count) {
  std::vector<snd_seq_event_t> events;
  for (std::span<const uint8_t> chunk :
       SplitMidiChunks(std::span<const uint8_t>(bytes, count), kAlsaSysExChunk)) {
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    // The event field is not const, hence the cast. Only the pointer and length are stored, so
    // copying the event into the vector leaves the data where it is. A message of 600 bytes needs
    // at least three events.
    snd_seq_ev_set_sysex(&event, static_cast<unsigned>(chunk.size()),
                         const_cast<uint8_t *>(chunk.data()));
    events.push_back(event);
  }
  return events;
}

}  // namespace ZR
