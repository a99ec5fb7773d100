/*
 * Checks the ALSA side of the MIDI backend without needing a sequencer. The listing, address and
 * event helpers work on plain values, so they run on made-up entries and events, while the backend
 * object itself is tested where no sequencer can be opened. For short messages, encoder and
 * decoder are checked against each other. A SysEx takes the longest path: it is cut into events,
 * the decoder turns them back into bytes, and the stream parser hands those to the test receiver,
 * which joins them again.
 */
#include "ZRFramework/Platform/Alsa/AlsaMidiBackend.h"

#include <gtest/gtest.h>

#include "ZRFramework/Platform/Alsa/AlsaSequencerHelpers.h"
#include "ZRFramework/Platform/Midi/MidiStreamParser.h"
#include "tests/support/MidiTestReceiver.h"

namespace ZR {
namespace {

// Listing a port for a direction takes both bits, the transfer right and the right to subscribe.
// The table below has ports with the transfer bit alone, which must not show up for that
// direction.
constexpr unsigned kReadable = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
constexpr unsigned kWritable = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;

// Both lists start with a stale entry, so an empty result proves that the backend clears them.
// Listing without a sequencer is a success that finds nothing, whereas opening reports a bad
// device id and leaves the pointer null.
TEST(AlsaMidiBackend, WithoutASequencerListsNoPortsAndOpensNone) {
  if (CanOpenAlsaSequencer()) {
    GTEST_SKIP() << "this machine has an ALSA sequencer";
  }
  LAlsaMidiBackend backend;
  EXPECT_FALSE(backend.IsSequencerOpen());
  std::vector<MidiPortInfo> ports{{"stale", "20:0"}};
  EXPECT_EQ(backend.GetInputPorts(ports), MMSYSERR_NOERROR);
  EXPECT_TRUE(ports.empty());
  ports.push_back({"stale", "20:0"});
  EXPECT_EQ(backend.GetOutputPorts(ports), MMSYSERR_NOERROR);
  EXPECT_TRUE(ports.empty());
  MidiTestReceiver receiver;
  std::unique_ptr<IMidiInputPort> input;
  std::unique_ptr<IMidiOutputPort> output;
  EXPECT_EQ(backend.OpenInput({"TRX88", "20:0"}, receiver, input), MMSYSERR_BADDEVICEID);
  EXPECT_EQ(backend.OpenOutput({"TRX88", "20:0"}, output), MMSYSERR_BADDEVICEID);
  EXPECT_EQ(input, nullptr);
  EXPECT_EQ(output, nullptr);
}

// The number in a name counts a client's usable ports in one direction and is not the port number:
// 20:2 is the second output of its client, hence MIDIOUT2. Synth 24:1 gets the plain name because
// 24:0 is filtered out before counting. Client 130 starts a count of its own, so it and 20:0 share
// a name and differ by id.
TEST(ListAlsaMidiPorts, TakesOtherClientsSubscribablePortsAndNamesThem) {
  const int own = 128;
  const std::vector<AlsaPortEntry> entries = {
      {0, "System", 0, kReadable | kWritable},                  // the system client
      {14, "Midi Through", 0, kReadable | kWritable},
      {20, "TRX88", 0, kReadable | kWritable},
      {20, "TRX88", 1, kReadable},
      {20, "TRX88", 2, kWritable},
      {20, "TRX88", 3, kReadable | SND_SEQ_PORT_CAP_NO_EXPORT},  // routing forbidden
      {24, "Synth", 0, SND_SEQ_PORT_CAP_WRITE},                  // no subscription allowed
      {24, "Synth", 1, SND_SEQ_PORT_CAP_READ | kWritable},
      {own, "ZR MIDI", 0, kReadable | kWritable},                // our own client
      {130, "TRX88", 0, kReadable},
  };
  const std::vector<MidiPortInfo> inputs = {
      {"Midi Through", "14:0"}, {"TRX88", "20:0"}, {"MIDIIN2 (TRX88)", "20:1"}, {"TRX88", "130:0"}};
  const std::vector<MidiPortInfo> outputs = {
      {"Midi Through", "14:0"}, {"TRX88", "20:0"}, {"MIDIOUT2 (TRX88)", "20:2"}, {"Synth", "24:1"}};
  EXPECT_EQ(ListAlsaMidiPorts(entries, own, MidiPortDirection::kInput), inputs);
  EXPECT_EQ(ListAlsaMidiPorts(entries, own, MidiPortDirection::kOutput), outputs);
}

// Client and port are one byte each in an ALSA address, so 256 has to be refused rather than wrap
// to 0.
TEST(ParseAlsaPortId, ReadsClientAndPortAndRefusesAnythingElse) {
  snd_seq_addr_t address{};
  ASSERT_TRUE(ParseAlsaPortId(MakeAlsaPortId(20, 1), address));
  EXPECT_EQ(address.client, 20);
  EXPECT_EQ(address.port, 1);
  for (const char *bad : {"", "20", "20:", ":1", "20:1x", "a:1", "256:0", "20:256", "-1:0"}) {
    EXPECT_FALSE(ParseAlsaPortId(bad, address)) << bad;
  }
}

TEST(IsFromConnectedDevice, AcceptsOnlyTheDevicesOwnPort) {
  const snd_seq_addr_t device{20, 0};
  struct Case {
    unsigned char client;
    unsigned char port;
    bool accepted;
  };
  const Case cases[] = {{20, 0, true}, {20, 1, false}, {21, 0, false}, {0, 1, false}};
  for (const Case &c : cases) {
    // The event is uninitialised stack memory, so it is cleared before its source is set.
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    event.source.client = c.client;
    event.source.port = c.port;
    EXPECT_EQ(IsFromConnectedDevice(event, device), c.accepted)
        << int(c.client) << ":" << int(c.port);
  }
}

// One encoder and one decoder serve the whole set, so state left over from one message would spoil
// the next.
TEST(AlsaEventCoding, ShortMessagesSurviveEncodingAndDecoding) {
  LAlsaEventEncoder encoder;
  LAlsaEventDecoder decoder;
  const std::vector<std::vector<uint8_t>> messages = {
      {0x90, 0x3C, 0x64}, {0x80, 0x3C, 0x00}, {0xB2, 0x07, 0x7F}, {0xC1, 0x05},
      {0xD0, 0x40},       {0xE0, 0x00, 0x40}, {0xF2, 0x10, 0x00}, {0xF8},
  };
  for (const std::vector<uint8_t> &message : messages) {
    snd_seq_event_t event;
    ASSERT_TRUE(encoder.Encode(message.data(), message.size(), event)) << int(message[0]);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(decoder.Decode(event, bytes)) << int(message[0]);
    EXPECT_EQ(bytes, message);
  }
  // A note-on takes two data bytes; with one there is no complete event to hand out.
  const uint8_t incomplete[] = {0x90, 0x3C};
  snd_seq_event_t event;
  EXPECT_FALSE(encoder.Encode(incomplete, sizeof incomplete, event));
}

TEST(AlsaEventCoding, AnnouncementsCarryNoMidiBytes) {
  LAlsaEventDecoder decoder;
  snd_seq_event_t event;
  snd_seq_ev_clear(&event);
  event.type = SND_SEQ_EVENT_PORT_EXIT;
  // Filled beforehand, so that the check below proves a refused event empties the output.
  std::vector<uint8_t> bytes{1, 2};
  EXPECT_FALSE(decoder.Decode(event, bytes));
  EXPECT_TRUE(bytes.empty());
}

TEST(MakeAlsaSysExEvents, CutsALongMessageIntoEventsOfAtMost256Bytes) {
  // 1015 bytes are 3 * 256 + 247, hence four events with a shorter last one.
  const std::vector<uint8_t> message = MakeSysEx(1015);
  const std::vector<snd_seq_event_t> events = MakeAlsaSysExEvents(message.data(), message.size());
  ASSERT_EQ(events.size(), 4u);
  // What a receiving sequencer client decodes from them, through our own input road.
  LAlsaEventDecoder decoder;
  LMidiStreamParser parser;
  MidiTestReceiver receiver;
  struct Sink : LMidiStreamParser::ISink {
    explicit Sink(MidiTestReceiver &r) : receiver(r) {}
    void OnShortMessage(uint32_t message) override { receiver.OnMidiShortMessage(message, 0); }
    void OnSysExData(const uint8_t *bytes, size_t count) override {
      receiver.OnMidiSysExData(bytes, count, MidiSysExFraming::kStream);
    }
    MidiTestReceiver &receiver;
  } sink(receiver);
  for (const snd_seq_event_t &event : events) {
    EXPECT_EQ(event.type, SND_SEQ_EVENT_SYSEX);
    EXPECT_LE(event.data.ext.len, kAlsaSysExChunk);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(decoder.Decode(event, bytes));
    // The parser must keep its state between calls, since a SysEx is spread over several events
    // and the later ones have no start byte.
    parser.Feed(bytes.data(), bytes.size(), sink);
  }
  EXPECT_EQ(receiver.ChunkSizes(), (std::vector<size_t>{256, 256, 256, 247}));
  EXPECT_EQ(receiver.Messages(), std::vector<std::vector<uint8_t>>{message});
}

}  // namespace
}  // namespace ZR
