#pragma once
// The controller emulator's core: a TRX88 as its System Exclusive protocol shows it, with no
// transport. Bytes that reach the device's MIDI input are fed in as they arrive (in pieces of
// any size); the core joins them into messages, logs every message with a time stamp, acts on
// the ones meant for it and hands back the replies to send, each with the delay, chunking and
// clock bytes that the test knobs ask for. An adapter puts the replies on a transport (the
// loopback backend in process, or JACK in the emulator program).
//
// It answers the universal device inquiry (with a configurable firmware version), keeps one
// 880-byte project per slot 0..127 and the 56-byte global-settings block, answers project and
// settings requests with dumps, and stores project and settings dumps after checking them
// strictly: a message that is not exactly right is logged with the reason and ignored.
//
// Thread-safe: Feed and the accessors may be called from any thread.
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "tests/support/trx88_emulator/Trx88Wire.h"

namespace ZR {

// The replies the emulator sends; each kind has its own knobs.
enum class Trx88ReplyKind { kInquiryReply = 0, kProjectDump = 1, kSettingsDump = 2 };
inline constexpr size_t kTrx88ReplyKindCount = 3;

enum class Trx88Malformation {
  kNone,
  // One byte fewer: the byte before the closing 0xF7 is left out.
  kTooShort,
  // One byte more: a 0x00 is put before the closing 0xF7.
  kTooLong,
  // The byte at wrongByteOffset has its lowest bit flipped.
  kWrongHeaderByte,
};

// How the emulator misbehaves when it answers. The defaults answer at once, whole and right.
struct Trx88ReplyKnobs {
  // No reply at all (the request is still logged and acted on).
  bool silent = false;
  // Milliseconds between the request's arrival and the reply. Replies go out in the order of
  // their requests, so a delayed reply also holds back the ones after it.
  uint32_t delayMs = 0;
  // Copies sent right after the reply.
  int duplicates = 0;
  Trx88Malformation malformation = Trx88Malformation::kNone;
  // For kWrongHeaderByte: the byte to change; -1 for the byte that tells what the reply is
  // (offset 8, 0x19, of the inquiry reply; offset 4, the command, of a dump). An offset beyond
  // the message changes nothing.
  int wrongByteOffset = -1;
  // The reply goes out in pieces of this many bytes; 0: in one piece.
  size_t chunkSize = 0;
  // A real-time clock byte (0xF8) between every two pieces.
  bool clockBetweenChunks = false;

  bool operator==(const Trx88ReplyKnobs &) const = default;
};

// One piece of a reply on the wire: System Exclusive data, or a lone clock byte.
struct Trx88WirePiece {
  bool isClock = false;
  std::vector<uint8_t> bytes;

  bool operator==(const Trx88WirePiece &) const = default;
};

// One reply to send.
struct Trx88Transmission {
  Trx88ReplyKind kind = Trx88ReplyKind::kInquiryReply;
  // The whole message as it goes out (malformed when the knobs say so).
  std::vector<uint8_t> bytes;
  uint32_t delayMs = 0;
  size_t chunkSize = 0;
  bool clockBetweenChunks = false;

  // The bytes cut into pieces of chunkSize (one piece for 0), with a clock piece between every
  // two when clockBetweenChunks is set.
  std::vector<Trx88WirePiece> Pieces() const;
};

enum class Trx88MessageType {
  kDeviceInquiry,
  kProjectRequest,
  kProjectDump,
  kSettingsRequest,
  kSettingsDump,
  // A short or real-time message, or System Exclusive for someone else.
  kOther,
  // A System Exclusive message that never ended (a new one began, it grew too long, or input
  // was lost), a stray 0xF7, or data bytes that belong to no message.
  kIncomplete,
};
// "device-inquiry", "project-request", "project-dump", "settings-request", "settings-dump",
// "other", "incomplete".
const char *Trx88MessageTypeName(Trx88MessageType type);

// One logged message.
struct Trx88ReceivedMessage {
  // From the emulator's clock, when the message's last byte arrived.
  uint64_t timeMs = 0;
  // As received (an over-long message only up to the limit).
  std::vector<uint8_t> bytes;
  Trx88MessageType type = Trx88MessageType::kOther;
  // The emulator acted on it (answered it or stored what it carried).
  bool accepted = false;
  // The slot a project request or dump named; -1 otherwise.
  int slot = -1;
  // Why a message meant for this device was refused; empty otherwise.
  std::string problem;
};

enum class Trx88SlotContents { kDefaults, kPattern, kZeros };

struct Trx88EmulatorOptions {
  Trx88Wire::FirmwareVersion firmware;
  // The device's own id: it answers inquiries to this id and to 0x7F, and puts it in the reply.
  uint8_t deviceId = 0x00;
  // kPattern fills slot n with MakePatternProject(n).
  Trx88SlotContents initialSlots = Trx88SlotContents::kDefaults;
  // Milliseconds for the log's time stamps; empty: steady time since the emulator was made.
  std::function<uint64_t()> clock;
};

class LTrx88Emulator {
 public:
  // Longest System Exclusive message kept whole; a longer one is logged cut off and ignored.
  static constexpr size_t kMaxMessageSize = 64 * 1024;

  struct FeedResult {
    // The messages that these bytes completed, as logged.
    std::vector<Trx88ReceivedMessage> messages;
    // What to send in answer, in order.
    std::vector<Trx88Transmission> replies;
  };

  explicit LTrx88Emulator(const Trx88EmulatorOptions &options = {});
  LTrx88Emulator(const LTrx88Emulator &) = delete;
  LTrx88Emulator &operator=(const LTrx88Emulator &) = delete;

  // Bytes as they arrive on the device's input, in pieces of any size. Real-time bytes may sit
  // anywhere, also inside a System Exclusive message; they are logged on their own.
  FeedResult Feed(std::span<const uint8_t> bytes);
  // Input was lost or the cable pulled: a message in progress is logged as incomplete and
  // forgotten.
  FeedResult ResetInput();

  void SetFirmware(const Trx88Wire::FirmwareVersion &firmware);
  Trx88Wire::FirmwareVersion GetFirmware() const;
  void SetDeviceId(uint8_t deviceId);

  void SetKnobs(Trx88ReplyKind kind, const Trx88ReplyKnobs &knobs);
  // The same knobs for every kind of reply.
  void SetAllKnobs(const Trx88ReplyKnobs &knobs);
  Trx88ReplyKnobs GetKnobs(Trx88ReplyKind kind) const;

  // Slots 0..127; std::out_of_range for any other.
  Trx88Wire::ProjectBytes GetSlot(int slot) const;
  void SetSlot(int slot, const Trx88Wire::ProjectBytes &project);
  void FillSlotWithDefaults(int slot);
  void FillSlotWithPattern(int slot, uint32_t seed);

  Trx88Wire::SettingsBytes GetSettings() const;
  void SetSettings(const Trx88Wire::SettingsBytes &settings);

  // Every logged message, oldest first.
  std::vector<Trx88ReceivedMessage> GetReceived() const;
  size_t GetReceivedCount() const;
  void ClearReceived();
  // Waits until at least count messages are logged; false when timeout passed first.
  bool WaitForReceived(size_t count, std::chrono::milliseconds timeout);

 private:
  enum class InputState { kIdle, kSysEx, kDiscarding, kShort };

  // These run with mMutex held.
  void FeedByte(uint8_t byte, FeedResult &result);
  void Log(Trx88ReceivedMessage message, FeedResult &result);
  void HandleSysEx(std::vector<uint8_t> message, FeedResult &result);
  void Answer(Trx88ReplyKind kind, std::vector<uint8_t> reply, FeedResult &result) const;
  uint64_t Now() const;

  const std::function<uint64_t()> mClock;

  mutable std::mutex mMutex;  // guards every member below
  std::condition_variable mLogChanged;
  Trx88Wire::FirmwareVersion mFirmware;
  uint8_t mDeviceId;
  std::array<Trx88ReplyKnobs, kTrx88ReplyKindCount> mKnobs{};
  std::vector<Trx88Wire::ProjectBytes> mSlots;
  Trx88Wire::SettingsBytes mSettings;
  std::vector<Trx88ReceivedMessage> mReceived;
  // The input parser.
  InputState mState = InputState::kIdle;
  std::vector<uint8_t> mPending;
  size_t mShortNeeded = 0;
  uint8_t mRunningStatus = 0;
};

}  // namespace ZR
