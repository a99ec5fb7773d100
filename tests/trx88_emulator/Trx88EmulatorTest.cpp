/*
 * Feeds raw MIDI bytes to an LTrx88Emulator within the process and checks what it replies, stores
 * and logs, with no MIDI backend involved. Feed returns the messages completed by those bytes and
 * the replies due to them, and the same messages can be read later from the emulator's log.
 * Replies are descriptions with a delay, a chunk size and a clock flag, and it is Pieces that cuts
 * them up, so the knob tests need not wait. Most tests use a fixture with a clock set by hand and
 * slots that start with differing patterns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "tests/support/trx88_emulator/Trx88Emulator.h"
#include "tests/support/WaitLimits.h"

namespace ZR {
namespace {

using namespace std::chrono_literals;
using namespace Trx88Wire;

// Gives a test one emulator with a settable clock and pattern slots, and short ways to feed it and
// look at the outcome. Slot n starts as pattern n, so a dump stored in or read from the wrong slot
// is noticed.
class Trx88EmulatorTest : public ::testing::Test {
 protected:
  Trx88EmulatorTest() : mEmulator(Options()) {}

  Trx88EmulatorOptions Options() {
    Trx88EmulatorOptions options;
    // The emulator asks for the time through this, so a test moves the clock by assigning to
    // mNowMs. The lambda keeps a pointer to the fixture, which owns the emulator and so outlives
    // it.
    options.clock = [this] { return mNowMs.load(); };
    options.initialSlots = Trx88SlotContents::kPattern;
    return options;
  }

  LTrx88Emulator::FeedResult Feed(const Message &message) { return mEmulator.Feed(message); }

  // The one reply to a message, as sent.
  Message OnlyReply(const Message &message) {
    // A wrong number of replies is reported without ending the test, and an empty message is
    // returned, so that replies[0] is not read from an empty list.
    const LTrx88Emulator::FeedResult result = Feed(message);
    EXPECT_EQ(result.replies.size(), 1u);
    return result.replies.empty() ? Message{} : result.replies[0].bytes;
  }

  Trx88ReceivedMessage LastLogged() {
    const std::vector<Trx88ReceivedMessage> log = mEmulator.GetReceived();
    EXPECT_FALSE(log.empty());
    return log.empty() ? Trx88ReceivedMessage{} : log.back();
  }

  // Declared before mEmulator, so it is already set if the emulator asks for the time while it is
  // being built. It is atomic because one test feeds from a second thread.
  std::atomic<uint64_t> mNowMs{1000};
  LTrx88Emulator mEmulator;
};

// ---- answers ---------------------------------------------------------------------------------

TEST_F(Trx88EmulatorTest, AnswersTheInquiryWithItsFirmwareVersion) {
  // Both ways of writing a version are covered: "11.13" is sent as its four digits 1, 1, 1, 3, and
  // "1,1,2,0" names the four parts one by one.
  const struct {
    const char *firmware;
    uint8_t addressedTo;
    Message versionBytes;
  } cases[] = {{"11.13", 0x7F, {1, 1, 1, 3}},
               {"11.12", 0x7F, {1, 1, 1, 2}},
               {"1,1,2,0", 0x05, {1, 1, 2, 0}}};
  // With id 5, an inquiry sent to everyone (0x7F) and one sent to 0x05 itself are both answered.
  mEmulator.SetDeviceId(0x05);
  for (const auto &c : cases) {
    mEmulator.SetFirmware(*FirmwareVersion::Parse(c.firmware));
    const Message reply = OnlyReply({0xF0, 0x7E, c.addressedTo, 0x06, 0x01, 0xF7});
    ASSERT_EQ(reply.size(), 35u) << c.firmware;
    // The third byte of the reply is the emulator's own id 0x05, even when the inquiry was
    // addressed to 0x7F.
    EXPECT_EQ(Message(reply.begin(), reply.begin() + 9),
              (Message{0xF0, 0x7E, 0x05, 0x06, 0x02, 0x47, 0x53, 0x00, 0x19}));
    EXPECT_EQ(Message(reply.begin() + 9, reply.begin() + 13), c.versionBytes) << c.firmware;
    EXPECT_EQ(reply.back(), 0xF7);
    EXPECT_TRUE(LastLogged().accepted);
    EXPECT_EQ(LastLogged().type, Trx88MessageType::kDeviceInquiry);
  }
}

TEST_F(Trx88EmulatorTest, AnInquiryForAnotherDeviceIsLoggedAndNotAnswered) {
  // The emulator keeps its default id here, which is not 3. The message is complete and well
  // formed, so it has to be logged along with the reason why it was passed over.
  EXPECT_TRUE(Feed({0xF0, 0x7E, 0x03, 0x06, 0x01, 0xF7}).replies.empty());
  EXPECT_FALSE(LastLogged().accepted);
  EXPECT_NE(LastLogged().problem.find("device 0x03"), std::string::npos) << LastLogged().problem;
}

TEST_F(Trx88EmulatorTest, AnswersAProjectRequestWithTheSlotsDump) {
  // The first and the last slot, and one between them.
  for (int slot : {0, 3, 127}) {
    const Message reply = OnlyReply(BuildProjectRequest(static_cast<uint8_t>(slot)));
    ASSERT_EQ(reply.size(), 1015u);
    // The two bytes before the slot hold the length in 7-bit halves: 0x07 and 0x6F give 7 * 128 +
    // 111 = 1007, which is the slot byte and 1006 bytes of packed data. With the 7 bytes in front
    // and the closing 0xF7 that makes 1015.
    EXPECT_EQ(Message(reply.begin(), reply.begin() + 8),
              (Message{0xF0, 0x47, 0x00, 0x53, 0x14, 0x07, 0x6F, static_cast<uint8_t>(slot)}));
    EXPECT_EQ(reply, BuildProjectDump(static_cast<uint8_t>(slot), MakePatternProject(slot)));
    EXPECT_EQ(LastLogged().slot, slot);
    EXPECT_TRUE(LastLogged().accepted);
  }
}

TEST_F(Trx88EmulatorTest, AStoredDumpReplacesOnlyItsSlotAndIsNotAnswered) {
  // Pattern 77 differs from the pattern 5 that the slot starts with, so an ignored dump would be
  // seen.
  const ProjectBytes project = MakePatternProject(77);
  const LTrx88Emulator::FeedResult result = Feed(BuildProjectDump(5, project));
  EXPECT_TRUE(result.replies.empty());
  ASSERT_EQ(result.messages.size(), 1u);
  EXPECT_TRUE(result.messages[0].accepted);
  EXPECT_EQ(result.messages[0].type, Trx88MessageType::kProjectDump);
  EXPECT_EQ(result.messages[0].slot, 5);
  EXPECT_EQ(mEmulator.GetSlot(5), project);
  // The slots on either side show that the slot number was not off by one.
  EXPECT_EQ(mEmulator.GetSlot(4), MakePatternProject(4));
  EXPECT_EQ(mEmulator.GetSlot(6), MakePatternProject(6));
  // What was stored is what a request gets back.
  EXPECT_EQ(OnlyReply(BuildProjectRequest(5)), BuildProjectDump(5, project));
}

TEST_F(Trx88EmulatorTest, AnswersTheSettingsRequestAndStoresASettingsDump) {
  // Nothing has been stored yet, so the answer carries the default settings. The option for the
  // slots' first contents does not touch them.
  EXPECT_EQ(OnlyReply(BuildSettingsRequest()), BuildSettingsDump(MakeDefaultSettings()));
  SettingsBytes block = MakeSettingsBlock(PatternSettingsValues(3));
  block[10] = 0xC4;  // a byte with bit 7 set travels too
  EXPECT_TRUE(Feed(BuildSettingsDump(block)).replies.empty());
  EXPECT_TRUE(LastLogged().accepted);
  EXPECT_EQ(mEmulator.GetSettings(), block);
  EXPECT_EQ(OnlyReply(BuildSettingsRequest()), BuildSettingsDump(block));
}

// ---- strict checks ---------------------------------------------------------------------------

struct BadMessageCase {
  const char *name;
  Message message;
  // The type expected in the log. A refused message is still sorted by its header, so a dump of
  // the wrong length is logged as a project dump, while one with an unknown command falls under
  // kOther.
  Trx88MessageType type;
  // A part of the logged problem; null: none expected (a message for someone else).
  const char *problem;
};

// Takes its message by value, so the good original can be used for further cases. The at call
// throws when a case names an index beyond the end, instead of writing there.
Message Changed(Message message, size_t index, uint8_t value) {
  message.at(index) = value;
  return message;
}

// Takes out one byte and leaves the length field alone, so the message no longer agrees with its
// own header.
Message WithoutByte(Message message, size_t index) {
  message.erase(message.begin() + static_cast<std::ptrdiff_t>(index));
  return message;
}

// The new byte goes in front of the one at index. With index 7 of a request, for example, it lands
// just before the slot number.
Message WithByte(Message message, size_t index, uint8_t value) {
  message.insert(message.begin() + static_cast<std::ptrdiff_t>(index), value);
  return message;
}

TEST_F(Trx88EmulatorTest, RefusesEveryMessageThatIsNotExactlyRight) {
  const Message dump = BuildProjectDump(5, MakePatternProject(77));
  const Message settingsDump = BuildSettingsDump(MakeSettingsBlock(PatternSettingsValues(9)));
  const Message request = BuildProjectRequest(5);
  using T = Trx88MessageType;
  // Each row breaks a correct message in one place. For the last-group row, 880 project bytes make
  // 125 groups of 7 and a rest of 5. Each full group travels as a header and 7 data bytes, so the
  // last header stands at 8 + 125 * 8 = 1008. Bits 0 to 4 of it belong to the 5 bytes present, and
  // 0x20 is bit 5, which stands for a sixth byte that is not there.
  const BadMessageCase cases[] = {
      {"a dump one byte short", WithoutByte(dump, 500), T::kProjectDump, "1014 bytes long"},
      {"a dump one byte long", WithByte(dump, 500, 0x00), T::kProjectDump, "1016 bytes long"},
      {"a dump with a status byte inside", Changed(dump, 500, 0x90), T::kProjectDump,
       "byte 500 is 0x90"},
      {"a dump for slot 0x80", Changed(dump, 7, 0x80), T::kProjectDump, "byte 7 is 0x80"},
      {"a dump with a wrong length field", Changed(dump, 6, 0x6E), T::kProjectDump, "length field"},
      {"a dump with a header bit for a byte the last group lacks",
       Changed(dump, 8 + 1000, static_cast<uint8_t>(dump[8 + 1000] | 0x20)), T::kProjectDump,
       "last group"},
      {"a dump with an unknown command", Changed(dump, 4, 0x15), T::kOther, "unknown command"},
      {"a dump for another model", Changed(dump, 3, 0x54), T::kOther, nullptr},
      {"a dump for another maker", Changed(dump, 1, 0x46), T::kOther, nullptr},
      {"a request one byte long", WithByte(request, 7, 0x00), T::kProjectRequest, "10 bytes long"},
      {"a request with a wrong length field", Changed(request, 6, 0x02), T::kProjectRequest,
       "length field"},
      {"a settings request one byte long", WithByte(BuildSettingsRequest(), 7, 0x00),
       T::kSettingsRequest, "9 bytes long"},
      {"a settings dump one byte short", WithoutByte(settingsDump, 30), T::kSettingsDump,
       "71 bytes long"},
      {"a settings dump one byte long", WithByte(settingsDump, 30, 0x01), T::kSettingsDump,
       "73 bytes long"},
      {"a settings dump with bit 7 in a data byte", Changed(settingsDump, 30, 0xA0),
       T::kSettingsDump, "byte 30"},
      {"an inquiry one byte long",
       {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0x00, 0xF7},
       T::kDeviceInquiry,
       "7 bytes long"},
  };
  for (const BadMessageCase &c : cases) {
    // The state is copied before each message and compared afterwards, because the rows share one
    // emulator and a change has to be pinned to the row that made it.
    const ProjectBytes slotBefore = mEmulator.GetSlot(5);
    const SettingsBytes settingsBefore = mEmulator.GetSettings();
    const LTrx88Emulator::FeedResult result = Feed(c.message);
    EXPECT_TRUE(result.replies.empty()) << c.name;
    ASSERT_EQ(result.messages.size(), 1u) << c.name;
    const Trx88ReceivedMessage &logged = result.messages[0];
    EXPECT_FALSE(logged.accepted) << c.name;
    EXPECT_EQ(logged.type, c.type) << c.name;
    // The log keeps the bytes as they came in, faults included.
    EXPECT_EQ(logged.bytes, c.message) << c.name;
    // A message for another model or maker is not taken, but it is no error either, so its problem
    // text has to stay empty.
    if (c.problem == nullptr) {
      EXPECT_EQ(logged.problem, "") << c.name;
    } else {
      EXPECT_NE(logged.problem.find(c.problem), std::string::npos)
          << c.name << ": " << logged.problem;
    }
    EXPECT_EQ(mEmulator.GetSlot(5), slotBefore) << c.name;
    EXPECT_EQ(mEmulator.GetSettings(), settingsBefore) << c.name;
  }
}

// ---- input -----------------------------------------------------------------------------------

TEST_F(Trx88EmulatorTest, JoinsMessagesFedInPiecesOfAnySizeAcrossClockBytes) {
  const ProjectBytes project = MakePatternProject(31);
  const Message dump = BuildProjectDump(9, project);
  // For the 1015 bytes of the dump these sizes give 1015, 145, 4 and 1 pieces, and so 1014, 144, 3
  // and 0 clock bytes between them.
  for (size_t piece : {size_t{1}, size_t{7}, size_t{256}, size_t{5000}}) {
    mEmulator.ClearReceived();
    // The slot is emptied and the log cleared for each size, or the dump stored in the round
    // before would make this one pass.
    mEmulator.SetSlot(9, ProjectBytes{});
    size_t clocks = 0;
    for (size_t start = 0; start < dump.size(); start += piece) {
      const size_t end = std::min(dump.size(), start + piece);
      Feed(Message(dump.begin() + static_cast<std::ptrdiff_t>(start),
                   dump.begin() + static_cast<std::ptrdiff_t>(end)));
      // A clock goes between two pieces but not after the last one, so it falls inside the
      // unfinished dump, where real-time bytes are allowed and must not end it.
      if (end < dump.size()) {
        Feed({0xF8});
        ++clocks;
      }
    }
    EXPECT_EQ(mEmulator.GetSlot(9), project) << "pieces of " << piece;
    const std::vector<Trx88ReceivedMessage> log = mEmulator.GetReceived();
    // A clock is complete as soon as it arrives, while the dump is complete with its last byte, so
    // the clocks are logged first and the dump comes at the end.
    ASSERT_EQ(log.size(), clocks + 1) << "pieces of " << piece;
    EXPECT_EQ(log.back().bytes, dump);
    for (size_t i = 0; i + 1 < log.size(); ++i) {
      EXPECT_EQ(log[i].bytes, Message{0xF8});
      EXPECT_EQ(log[i].type, Trx88MessageType::kOther);
    }
  }
}

TEST_F(Trx88EmulatorTest, LogsBrokenInputAndCarriesOnWithWhatFollows) {
  const Message inquiry = BuildDeviceInquiry();
  Message stream = {0xF0, 0x47, 0x00, 0x53, 0x13};  // cut off by the next 0xF0
  stream.insert(stream.end(), inquiry.begin(), inquiry.end());
  // After the inquiry come an end byte without a start, a data byte without a status, a note
  // message, two data bytes that reuse its status 0x90, and a two-byte message with a clock byte
  // in its middle.
  stream.insert(stream.end(), {0xF7, 0x05, 0x90, 0x3C, 0x64, 0x3D, 0x00, 0xC1, 0xF8, 0x07});
  const LTrx88Emulator::FeedResult result = Feed(stream);
  using T = Trx88MessageType;
  const struct {
    Message bytes;
    T type;
  } expected[] = {
      {{0xF0, 0x47, 0x00, 0x53, 0x13}, T::kIncomplete},
      {inquiry, T::kDeviceInquiry},
      {{0xF7}, T::kIncomplete},
      {{0x05}, T::kIncomplete},
      {{0x90, 0x3C, 0x64}, T::kOther},
      {{0x90, 0x3D, 0x00}, T::kOther},  // running status
      {{0xF8}, T::kOther},              // a real-time byte inside a short message
      {{0xC1, 0x07}, T::kOther},
  };
  // Has to hold before the loop, which uses one index for both lists. The clock is listed before
  // 0xC1 0x07 because that message is complete only with the 0x07 that follows the clock.
  ASSERT_EQ(result.messages.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(result.messages[i].bytes, expected[i].bytes) << i;
    EXPECT_EQ(result.messages[i].type, expected[i].type) << i;
  }
  EXPECT_EQ(result.replies.size(), 1u) << "the inquiry after the broken message is answered";
}

TEST_F(Trx88EmulatorTest, AnOverlongMessageIsLoggedCutOffOnce) {
  // The filler 0x11 is a plain data byte, so nothing but the size is wrong. The log keeps the
  // first kMaxMessageSize bytes, and the other 5000 must be swallowed up to the 0xF7 rather than
  // logged as stray bytes.
  Message huge(LTrx88Emulator::kMaxMessageSize + 5000, 0x11);
  huge.front() = 0xF0;
  huge.back() = 0xF7;
  Feed(huge);
  Feed(BuildDeviceInquiry());
  const std::vector<Trx88ReceivedMessage> log = mEmulator.GetReceived();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].type, Trx88MessageType::kIncomplete);
  EXPECT_EQ(log[0].bytes.size(), LTrx88Emulator::kMaxMessageSize);
  // The inquiry sent afterwards is accepted, so the input has recovered from the overlong message.
  EXPECT_TRUE(log[1].accepted);
}

TEST_F(Trx88EmulatorTest, ResetInputDropsAHalfMessage) {
  const Message dump = BuildProjectDump(2, MakePatternProject(50));
  // Stops 400 bytes into a dump of 1015, in the middle of its data.
  Feed(Message(dump.begin(), dump.begin() + 400));
  // The dropped part is not lost without a trace: the reset returns it as an incomplete message.
  const LTrx88Emulator::FeedResult reset = mEmulator.ResetInput();
  ASSERT_EQ(reset.messages.size(), 1u);
  EXPECT_EQ(reset.messages[0].type, Trx88MessageType::kIncomplete);
  EXPECT_EQ(reset.messages[0].bytes.size(), 400u);
  // The rest of the old message is not taken for a new one.
  Feed(Message(dump.begin() + 400, dump.end()));
  // The slot still has its starting pattern 2, so the remaining 615 bytes were not joined to the
  // 400 dropped ones.
  EXPECT_EQ(mEmulator.GetSlot(2), MakePatternProject(2));
  Feed(dump);
  EXPECT_EQ(mEmulator.GetSlot(2), MakePatternProject(50));
}

TEST_F(Trx88EmulatorTest, StampsEachMessageWhenItsLastByteArrives) {
  const Message inquiry = BuildDeviceInquiry();
  // The first 3 of the inquiry's 6 bytes come at 2000 and the rest at 2250, and the log has to say
  // 2250.
  mNowMs = 2000;
  Feed(Message(inquiry.begin(), inquiry.begin() + 3));
  mNowMs = 2250;
  Feed(Message(inquiry.begin() + 3, inquiry.end()));
  mNowMs = 2600;
  Feed({0xF8});
  const std::vector<Trx88ReceivedMessage> log = mEmulator.GetReceived();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].timeMs, 2250u);
  EXPECT_EQ(log[1].timeMs, 2600u);
}

TEST_F(Trx88EmulatorTest, WaitForReceivedSeesMessagesFedOnAnotherThread) {
  // The feeder may finish before the wait begins or during it. Both must work, so the wait has to
  // count messages already logged as well as new ones.
  std::thread feeder([this] { Feed(BuildDeviceInquiry()); });
  EXPECT_TRUE(mEmulator.WaitForReceived(1, Testing::kWaitLimit));
  feeder.join();
  // After the join no more messages can come, so waiting for a second one has to run out. The 1 ms
  // keeps that short.
  EXPECT_FALSE(mEmulator.WaitForReceived(2, 1ms));
}

// ---- knobs -----------------------------------------------------------------------------------

TEST_F(Trx88EmulatorTest, KnobsShapeEachKindOfReplyOnItsOwn) {
  const struct {
    Trx88ReplyKind kind;
    Message request;
  } kinds[] = {{Trx88ReplyKind::kInquiryReply, BuildDeviceInquiry()},
               {Trx88ReplyKind::kProjectDump, BuildProjectRequest(1)},
               {Trx88ReplyKind::kSettingsDump, BuildSettingsRequest()}};
  for (const auto &shaped : kinds) {
    Trx88ReplyKnobs knobs;
    knobs.delayMs = 300;
    knobs.duplicates = 2;
    knobs.chunkSize = 5;
    knobs.clockBetweenChunks = true;
    // Takes away the knobs of the kind shaped in the round before, so that the reply fetched next
    // is the plain one to compare with.
    mEmulator.SetAllKnobs({});
    const Message right = OnlyReply(shaped.request);
    mEmulator.SetKnobs(shaped.kind, knobs);
    // All three requests are sent while one kind is shaped, so a knob that leaks into another kind
    // of reply shows as a delay or an extra copy.
    for (const auto &other : kinds) {
      const LTrx88Emulator::FeedResult result = Feed(other.request);
      if (other.kind != shaped.kind) {
        ASSERT_EQ(result.replies.size(), 1u);
        EXPECT_EQ(result.replies[0].delayMs, 0u);
        continue;
      }
      // The count of duplicates comes on top of the reply itself: 2 duplicates make 3
      // transmissions, and the copies carry the same delay and chunking.
      ASSERT_EQ(result.replies.size(), 3u) << "the reply and two copies";
      for (const Trx88Transmission &reply : result.replies) {
        EXPECT_EQ(reply.kind, shaped.kind);
        EXPECT_EQ(reply.bytes, right);
        EXPECT_EQ(reply.delayMs, 300u);
        EXPECT_EQ(reply.chunkSize, 5u);
        EXPECT_TRUE(reply.clockBetweenChunks);
      }
    }
    // Silence is added to the other knobs, so it has to win over the 2 duplicates that are still
    // set.
    knobs.silent = true;
    mEmulator.SetKnobs(shaped.kind, knobs);
    EXPECT_TRUE(Feed(shaped.request).replies.empty());
    EXPECT_TRUE(LastLogged().accepted) << "a silent device still takes the request";
  }
}

TEST_F(Trx88EmulatorTest, MalformedRepliesAreWrongInExactlyOneWay) {
  const Message inquiry = BuildDeviceInquiry();
  const Message right = OnlyReply(inquiry);
  const Message rightDump = OnlyReply(BuildProjectRequest(2));
  // With offset -1 the emulator picks the byte to spoil by the kind of reply: byte 8 of an inquiry
  // reply (0x19 becomes 0x18) and byte 4 of a dump (0x14 becomes 0x15). An offset past the end,
  // such as 99 in 35 bytes, leaves the reply as it is. Too short drops the byte before the closing
  // 0xF7, which is index 33 of 35 or 1013 of 1015, and too long puts a 0x00 in front of it, so the
  // message stays framed.
  const struct {
    const char *name;
    Trx88ReplyKind kind;
    Trx88Malformation malformation;
    int offset;
    Message expected;
  } cases[] = {
      {"inquiry too short", Trx88ReplyKind::kInquiryReply, Trx88Malformation::kTooShort, -1,
       WithoutByte(right, 33)},
      {"inquiry too long", Trx88ReplyKind::kInquiryReply, Trx88Malformation::kTooLong, -1,
       WithByte(right, 34, 0x00)},
      {"inquiry with 0x18 at offset 8", Trx88ReplyKind::kInquiryReply,
       Trx88Malformation::kWrongHeaderByte, -1, Changed(right, 8, 0x18)},
      {"inquiry for another maker", Trx88ReplyKind::kInquiryReply,
       Trx88Malformation::kWrongHeaderByte, 5, Changed(right, 5, 0x46)},
      {"inquiry, offset beyond the end", Trx88ReplyKind::kInquiryReply,
       Trx88Malformation::kWrongHeaderByte, 99, right},
      {"dump too short", Trx88ReplyKind::kProjectDump, Trx88Malformation::kTooShort, -1,
       WithoutByte(rightDump, 1013)},
      {"dump with command 0x15", Trx88ReplyKind::kProjectDump, Trx88Malformation::kWrongHeaderByte,
       -1, Changed(rightDump, 4, 0x15)},
  };
  for (const auto &c : cases) {
    Trx88ReplyKnobs knobs;
    knobs.malformation = c.malformation;
    knobs.wrongByteOffset = c.offset;
    mEmulator.SetKnobs(c.kind, knobs);
    const Message request =
        c.kind == Trx88ReplyKind::kInquiryReply ? inquiry : BuildProjectRequest(2);
    EXPECT_EQ(OnlyReply(request), c.expected) << c.name;
    // Puts the defaults back, so the next row starts with an unspoiled reply.
    mEmulator.SetKnobs(c.kind, {});
  }
}

TEST(Trx88TransmissionTest, PiecesCutTheReplyWithClocksBetween) {
  Trx88Transmission transmission;
  transmission.bytes = {0xF0, 1, 2, 3, 4, 5, 6, 0xF7};
  using P = Trx88WirePiece;
  // Chunk 0 means no cutting, and a chunk as long as the message or longer gives one piece, so
  // there is no gap for a clock. With chunk 3 the 8 bytes become 3, 3 and 2, with two clocks
  // between them and none at the end. The flag in a piece marks the clock bytes.
  const struct {
    size_t chunk;
    bool clock;
    std::vector<P> pieces;
  } cases[] = {
      {0, true, {{false, {0xF0, 1, 2, 3, 4, 5, 6, 0xF7}}}},
      {8, true, {{false, {0xF0, 1, 2, 3, 4, 5, 6, 0xF7}}}},
      {100, false, {{false, {0xF0, 1, 2, 3, 4, 5, 6, 0xF7}}}},
      {3, false, {{false, {0xF0, 1, 2}}, {false, {3, 4, 5}}, {false, {6, 0xF7}}}},
      {3,
       true,
       {{false, {0xF0, 1, 2}},
        {true, {0xF8}},
        {false, {3, 4, 5}},
        {true, {0xF8}},
        {false, {6, 0xF7}}}},
  };
  for (const auto &c : cases) {
    transmission.chunkSize = c.chunk;
    transmission.clockBetweenChunks = c.clock;
    EXPECT_EQ(transmission.Pieces(), c.pieces) << c.chunk << (c.clock ? " with clocks" : "");
  }
}

// ---- slots and options -----------------------------------------------------------------------

TEST(Trx88EmulatorSlotsTest, InitialContentsAndSlotBounds) {
  // Each way of filling comes with a function that gives the contents expected for a slot number.
  // The lambdas capture nothing, which is what lets them turn into plain function pointers.
  const struct {
    Trx88SlotContents contents;
    ProjectBytes (*slot)(int);
  } cases[] = {
      {Trx88SlotContents::kDefaults, [](int) { return MakeDefaultProject(); }},
      {Trx88SlotContents::kPattern,
       [](int n) { return MakePatternProject(static_cast<uint32_t>(n)); }},
      {Trx88SlotContents::kZeros, [](int) { return ProjectBytes{}; }},
  };
  for (const auto &c : cases) {
    Trx88EmulatorOptions options;
    options.initialSlots = c.contents;
    LTrx88Emulator emulator(options);
    for (int slot : {0, 1, 64, 127}) {
      EXPECT_EQ(emulator.GetSlot(slot), c.slot(slot)) << slot;
    }
    // The choice of slot contents must not reach the settings, which start with their defaults in
    // all three cases.
    EXPECT_EQ(emulator.GetSettings(), MakeDefaultSettings());
  }
  LTrx88Emulator emulator;
  EXPECT_EQ(emulator.GetFirmware().ToString(), "11.13") << "usable unless told otherwise";
  // Slots run from 0 to 127. A number just outside throws, for reading as well as for writing,
  // instead of being wrapped or clipped to a valid slot.
  EXPECT_THROW(emulator.GetSlot(-1), std::out_of_range);
  EXPECT_THROW(emulator.GetSlot(128), std::out_of_range);
  EXPECT_THROW(emulator.SetSlot(128, ProjectBytes{}), std::out_of_range);
  // The slot comes first and the seed second. They differ here, so swapping them would leave slot
  // 3 without pattern 8.
  emulator.FillSlotWithPattern(3, 8);
  EXPECT_EQ(emulator.GetSlot(3), MakePatternProject(8));
  emulator.FillSlotWithDefaults(3);
  EXPECT_EQ(emulator.GetSlot(3), MakeDefaultProject());
}

}  // namespace
}  // namespace ZR
