/*
 * Plays the device's side of a MIDI conversation in memory. Feed passes bytes one at a time to a
 * state machine, which cuts them into messages; a finished system exclusive message goes to
 * HandleSysEx, which checks it, logs it and then stores its data or has Answer build a reply.
 * Nothing is sent or delayed here: replies return in the FeedResult with their delay and chunking
 * for the caller to carry out. Slots, settings, knobs, parser state and log share mMutex, which
 * the public methods take and the private helpers expect to be held already.
 */
#include "tests/support/trx88_emulator/Trx88Emulator.h"

#include <algorithm>
#include <stdexcept>

namespace ZR {

using namespace Trx88Wire;

namespace {

// The byte that tells what each kind of reply is.
constexpr size_t kIdentifyingOffset[kTrx88ReplyKindCount] = {8, 4, 4};

// The length of a short message from its status byte (a status below 0xF8, not 0xF0 or 0xF7).
size_t ShortMessageLength(uint8_t status) {
  // Channel messages carry their channel in the low four bits, so only the high four decide: 0x93
  // gives 3 bytes and 0xC5 gives 2. The count includes the status byte.
  if (status < 0xF0) {
    const uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 2 : 3;
  }
  switch (status) {
    case 0xF1:
    case 0xF3:
      return 2;
    case 0xF2:
      return 3;
    default:
      return 1;
  }
}

std::string HexByte(uint8_t byte) { return "0x" + ToHex(std::span<const uint8_t>(&byte, 1)); }

// What a message of ours with this command must look like.
struct CommandShape {
  // HandleSysEx looks a shape up by byte 4 of the message, then compares the total size, framing
  // bytes included, and the two length bytes at offsets 5 and 6.
  uint8_t command;
  Trx88MessageType type;
  size_t size;
  uint8_t lengthHigh;
  uint8_t lengthLow;
};

constexpr CommandShape kCommands[] = {
    {kProjectRequestCommand, Trx88MessageType::kProjectRequest, kProjectRequestSize, 0x00, 0x01},
    {kProjectDumpCommand, Trx88MessageType::kProjectDump, kProjectDumpSize, 0x07, 0x6F},
    {kSettingsRequestCommand, Trx88MessageType::kSettingsRequest, kSettingsRequestSize, 0x00, 0x00},
    {kSettingsDumpCommand, Trx88MessageType::kSettingsDump, kSettingsDumpSize, 0x00, 0x40},
};

// Empty when every byte between the framing bytes is a data byte.
std::string DataBytesProblem(const std::vector<uint8_t> &message) {
  // Written as i + 1 < size so that an empty message does not wrap around, as size - 1 would. The
  // first and last bytes are skipped, being the framing.
  for (size_t i = 1; i + 1 < message.size(); ++i) {
    if (message[i] >= 0x80) {
      return "byte " + std::to_string(i) + " is " + HexByte(message[i]) + ", not a data byte";
    }
  }
  return {};
}

std::string SizeProblem(size_t size, size_t expected) {
  if (size == expected) {
    return {};
  }
  return std::to_string(size) + " bytes long, not " + std::to_string(expected);
}

void CheckSlot(int slot) {
  if (slot < 0 || slot >= kSlotCount) {
    throw std::out_of_range("no such slot: " + std::to_string(slot));
  }
}

}  // namespace

const char *Trx88MessageTypeName(Trx88MessageType type) {
  switch (type) {
    case Trx88MessageType::kDeviceInquiry:
      return "device-inquiry";
    case Trx88MessageType::kProjectRequest:
      return "project-request";
    case Trx88MessageType::kProjectDump:
      return "project-dump";
    case Trx88MessageType::kSettingsRequest:
      return "settings-request";
    case Trx88MessageType::kSettingsDump:
      return "settings-dump";
    case Trx88MessageType::kOther:
      return "other";
    case Trx88MessageType::kIncomplete:
      return "incomplete";
  }
  // Reached only by a value that is no enumerator; without a default case, a compiler can warn
  // when a new type is not handled above.
  return "?";
}

std::vector<Trx88WirePiece> Trx88Transmission::Pieces() const {
  std::vector<Trx88WirePiece> pieces;
  // A chunk size of 0 means one piece. Ten bytes with a chunk size of 4 give pieces of 4, 4 and 2
  // bytes, and with clockBetweenChunks a clock byte stands before the second and the third, five
  // pieces in all. Empty bytes give no pieces.
  const size_t chunk = chunkSize == 0 ? std::max<size_t>(bytes.size(), 1) : chunkSize;
  for (size_t start = 0; start < bytes.size(); start += chunk) {
    if (start != 0 && clockBetweenChunks) {
      pieces.push_back({true, {kClock}});
    }
    const size_t end = std::min(bytes.size(), start + chunk);
    pieces.push_back({false,
                      {bytes.begin() + static_cast<std::ptrdiff_t>(start),
                       bytes.begin() + static_cast<std::ptrdiff_t>(end)}});
  }
  return pieces;
}

// ---- construction and settings ---------------------------------------------------------------

LTrx88Emulator::LTrx88Emulator(const Trx88EmulatorOptions &options)
    : mClock(options.clock ? options.clock
                           : [start = std::chrono::steady_clock::now()] {
                               // Without a clock from the options, time is counted in milliseconds
                               // from the construction of the emulator.
                               return static_cast<uint64_t>(
                                   std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now() - start)
                                       .count());
                             }),
      mFirmware(options.firmware),
      mDeviceId(options.deviceId),
      mSlots(kSlotCount),
      mSettings(MakeDefaultSettings()) {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    switch (options.initialSlots) {
      case Trx88SlotContents::kDefaults:
        mSlots[static_cast<size_t>(slot)] = MakeDefaultProject();
        break;
      case Trx88SlotContents::kPattern:
        // The slot's number is the seed, so slot 5 holds the pattern of seed 5.
        mSlots[static_cast<size_t>(slot)] = MakePatternProject(static_cast<uint32_t>(slot));
        break;
      case Trx88SlotContents::kZeros:
        mSlots[static_cast<size_t>(slot)].fill(0);
        break;
    }
  }
}

// Called with mMutex held while a message is logged, so a clock given in the options must not call
// the emulator's locking methods: the mutex is not recursive.
uint64_t LTrx88Emulator::Now() const { return mClock(); }

void LTrx88Emulator::SetFirmware(const FirmwareVersion &firmware) {
  std::lock_guard<std::mutex> lock(mMutex);
  mFirmware = firmware;
}

FirmwareVersion LTrx88Emulator::GetFirmware() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mFirmware;
}

void LTrx88Emulator::SetDeviceId(uint8_t deviceId) {
  std::lock_guard<std::mutex> lock(mMutex);
  mDeviceId = deviceId;
}

void LTrx88Emulator::SetKnobs(Trx88ReplyKind kind, const Trx88ReplyKnobs &knobs) {
  std::lock_guard<std::mutex> lock(mMutex);
  // Takes effect with the next reply that is built; replies already handed out keep the delay and
  // chunking they were given.
  mKnobs[static_cast<size_t>(kind)] = knobs;
}

void LTrx88Emulator::SetAllKnobs(const Trx88ReplyKnobs &knobs) {
  std::lock_guard<std::mutex> lock(mMutex);
  mKnobs.fill(knobs);
}

Trx88ReplyKnobs LTrx88Emulator::GetKnobs(Trx88ReplyKind kind) const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mKnobs[static_cast<size_t>(kind)];
}

ProjectBytes LTrx88Emulator::GetSlot(int slot) const {
  // Throws std::out_of_range before the lock is taken or the vector is indexed.
  CheckSlot(slot);
  std::lock_guard<std::mutex> lock(mMutex);
  return mSlots[static_cast<size_t>(slot)];
}

void LTrx88Emulator::SetSlot(int slot, const ProjectBytes &project) {
  CheckSlot(slot);
  std::lock_guard<std::mutex> lock(mMutex);
  mSlots[static_cast<size_t>(slot)] = project;
}

void LTrx88Emulator::FillSlotWithDefaults(int slot) { SetSlot(slot, MakeDefaultProject()); }

void LTrx88Emulator::FillSlotWithPattern(int slot, uint32_t seed) {
  // SetSlot does the check and the locking. Taking mMutex here as well would deadlock.
  SetSlot(slot, MakePatternProject(seed));
}

SettingsBytes LTrx88Emulator::GetSettings() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mSettings;
}

void LTrx88Emulator::SetSettings(const SettingsBytes &settings) {
  std::lock_guard<std::mutex> lock(mMutex);
  mSettings = settings;
}

std::vector<Trx88ReceivedMessage> LTrx88Emulator::GetReceived() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mReceived;
}

size_t LTrx88Emulator::GetReceivedCount() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mReceived.size();
}

void LTrx88Emulator::ClearReceived() {
  std::lock_guard<std::mutex> lock(mMutex);
  mReceived.clear();
}

bool LTrx88Emulator::WaitForReceived(size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mMutex);
  // Counts the entries now in the log, not those that arrive after the call, so a count reached
  // earlier returns true at once. Incomplete messages and single real-time bytes count too, and
  // ClearReceived starts again from zero.
  return mLogChanged.wait_for(lock, timeout, [&] { return mReceived.size() >= count; });
}

// ---- input -----------------------------------------------------------------------------------

LTrx88Emulator::FeedResult LTrx88Emulator::Feed(std::span<const uint8_t> bytes) {
  FeedResult result;
  {
    // One lock covers the whole span, so the entries of one call stand together in the log. Parser
    // state outlives the call, so a message may be split over several calls.
    std::lock_guard<std::mutex> lock(mMutex);
    for (uint8_t byte : bytes) {
      FeedByte(byte, result);
    }
  }
  if (!result.messages.empty()) {
    mLogChanged.notify_all();
  }
  return result;
}

LTrx88Emulator::FeedResult LTrx88Emulator::ResetInput() {
  FeedResult result;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    // In the kDiscarding state there is nothing to log: the overlong message was logged when it
    // was cut off.
    if (mState == InputState::kSysEx || mState == InputState::kShort) {
      Log({Now(), std::move(mPending), Trx88MessageType::kIncomplete, false, -1,
           "input was lost before the message ended"},
          result);
    }
    mPending.clear();
    mState = InputState::kIdle;
    // Without this, a data byte after the reset would be joined to a status from before it.
    mRunningStatus = 0;
  }
  if (!result.messages.empty()) {
    mLogChanged.notify_all();
  }
  return result;
}

// Needs mMutex held. The same entry goes to the caller's result and to the lasting log; Feed and
// ResetInput wake the waiting threads afterwards.
void LTrx88Emulator::Log(Trx88ReceivedMessage message, FeedResult &result) {
  result.messages.push_back(message);
  mReceived.push_back(std::move(message));
}

void LTrx88Emulator::FeedByte(uint8_t byte, FeedResult &result) {
  // Real-time bytes may come at any moment and disturb nothing.
  if (byte >= 0xF8) {
    // Neither mPending nor mState changes, so a clock byte in the middle of a dump gets its own
    // entry and the dump goes on.
    Log({Now(), {byte}, Trx88MessageType::kOther, false, -1, {}}, result);
    return;
  }
  auto cutOff = [&](const char *why) {
    Log({Now(), std::move(mPending), Trx88MessageType::kIncomplete, false, -1, why}, result);
    // A moved-from vector has no specified contents, so it is cleared before it is used again.
    // Setting the next state is left to the caller of cutOff.
    mPending.clear();
  };
  switch (mState) {
    case InputState::kSysEx:
      if (byte == kSysExEnd) {
        mPending.push_back(byte);
        mState = InputState::kIdle;
        std::vector<uint8_t> message;
        // The swap leaves mPending empty for the next message.
        message.swap(mPending);
        HandleSysEx(std::move(message), result);
      } else if (byte == kSysExStart) {
        cutOff("a new message began before 0xF7");
        // The new 0xF0 opens the next message and the state stays kSysEx, so only the unfinished
        // message is lost.
        mPending.push_back(byte);
      } else if (mPending.size() >= kMaxMessageSize) {
        cutOff("longer than the 65536 bytes the device takes");
        // The rest of the overlong message is dropped without entries until 0xF7 ends it or 0xF0
        // begins another.
        mState = InputState::kDiscarding;
      } else {
        // Status bytes stay in: the checks name them, rather than a cut-off message.
        mPending.push_back(byte);
      }
      return;
    case InputState::kDiscarding:
      if (byte == kSysExStart) {
        mState = InputState::kSysEx;
        // cutOff emptied mPending on the way into this state, so 0xF0 becomes its first byte.
        mPending.push_back(byte);
      } else if (byte == kSysExEnd) {
        mState = InputState::kIdle;
      }
      return;
    case InputState::kIdle:
    case InputState::kShort:
      break;
  }
  if (byte >= 0x80) {
    if (mState == InputState::kShort) {
      cutOff("a short message was cut off by a status byte");
    }
    mState = InputState::kIdle;
    if (byte == kSysExStart) {
      mRunningStatus = 0;
      mState = InputState::kSysEx;
      mPending.assign(1, byte);
      return;
    }
    if (byte == kSysExEnd) {
      mRunningStatus = 0;
      Log({Now(), {byte}, Trx88MessageType::kIncomplete, false, -1, "0xF7 without a message"},
          result);
      return;
    }
    // Only channel statuses can be reused by later data bytes; 0xF1 to 0xF6 cancel the running
    // status.
    mRunningStatus = byte < 0xF0 ? byte : 0;
    mPending.assign(1, byte);
    mShortNeeded = ShortMessageLength(byte);
  } else if (mState == InputState::kShort) {
    mPending.push_back(byte);
  } else if (mRunningStatus != 0) {
    // Running status: after 0x90 0x3C 0x40, the bytes 0x3E 0x40 alone are logged as 0x90 0x3E
    // 0x40. The status is put back in front, so the entry holds a whole message.
    mPending = {mRunningStatus, byte};
    mShortNeeded = ShortMessageLength(mRunningStatus);
  } else {
    Log({Now(),
         {byte},
         Trx88MessageType::kIncomplete,
         false,
         -1,
         "a data byte outside any message"},
        result);
    return;
  }
  // A message of one byte, such as 0xF6, is complete here at once. mRunningStatus is kept for the
  // data bytes that may follow.
  if (mPending.size() >= mShortNeeded) {
    Log({Now(), std::move(mPending), Trx88MessageType::kOther, false, -1, {}}, result);
    mPending.clear();
    mState = InputState::kIdle;
  } else {
    mState = InputState::kShort;
  }
}

void LTrx88Emulator::HandleSysEx(std::vector<uint8_t> message, FeedResult &result) {
  // The entry takes a copy, because message is still read after the entry has been moved into the
  // log.
  Trx88ReceivedMessage entry{Now(), message, Trx88MessageType::kOther, false, -1, {}};
  const size_t size = message.size();
  std::vector<Trx88Transmission> replies;

  // The size test comes first, so that the bytes up to index 4 exist. In the checks that follow
  // the first problem found is kept, and a later check runs only while there is none.
  if (size >= 5 && message[1] == 0x7E && message[3] == 0x06 && message[4] == 0x01) {
    entry.type = Trx88MessageType::kDeviceInquiry;
    entry.problem = DataBytesProblem(message);
    if (entry.problem.empty()) {
      entry.problem = SizeProblem(size, kInquirySize);
    }
    // An inquiry to another device is logged with this problem and gets no reply.
    if (entry.problem.empty() && message[2] != kAllDevices && message[2] != mDeviceId) {
      entry.problem = "addressed to device " + HexByte(message[2]);
    }
    if (entry.problem.empty()) {
      entry.accepted = true;
      Log(std::move(entry), result);
      Answer(Trx88ReplyKind::kInquiryReply, BuildInquiryReply(mDeviceId, mFirmware), result);
      return;
    }
    Log(std::move(entry), result);
    return;
  }

  // A message for another maker or model is logged as kOther with no problem, not accepted and not
  // answered.
  if (size < 5 || message[1] != kManufacturer || message[2] != 0x00 || message[3] != kModel) {
    Log(std::move(entry), result);
    return;
  }
  const CommandShape *shape = nullptr;
  for (const CommandShape &candidate : kCommands) {
    if (candidate.command == message[4]) {
      shape = &candidate;
    }
  }
  if (shape == nullptr) {
    entry.problem = "unknown command " + HexByte(message[4]);
    Log(std::move(entry), result);
    return;
  }
  entry.type = shape->type;
  const bool slotted = shape->type == Trx88MessageType::kProjectRequest ||
                       shape->type == Trx88MessageType::kProjectDump;
  // The slot is noted before the checks, so that the log can name it even for a refused message. A
  // size above 8 ensures that byte 7 is not the closing 0xF7, and the limit of 0x80 keeps a stray
  // status byte from passing as a slot; otherwise the slot stays -1.
  if (slotted && size > 8 && message[7] < 0x80) {
    entry.slot = message[7];
  }
  entry.problem = DataBytesProblem(message);
  if (entry.problem.empty()) {
    entry.problem = SizeProblem(size, shape->size);
  }
  // Bytes 5 and 6 are read only after the size has been found right, which is also what makes the
  // fixed offsets used below valid.
  if (entry.problem.empty() &&
      (message[5] != shape->lengthHigh || message[6] != shape->lengthLow)) {
    entry.problem = "the length field is " + HexByte(message[5]) + " " + HexByte(message[6]) +
                    ", not " + HexByte(shape->lengthHigh) + " " + HexByte(shape->lengthLow);
  }
  const std::span<const uint8_t> whole(message);
  if (entry.problem.empty() && shape->type == Trx88MessageType::kProjectDump) {
    entry.problem = CheckPacking(whole.subspan(kProjectDumpDataOffset, kPackedProjectSize));
  }
  if (!entry.problem.empty()) {
    Log(std::move(entry), result);
    return;
  }

  entry.accepted = true;
  // Copied out because entry is moved into the log before the switch.
  const int slot = entry.slot;
  const Trx88MessageType type = entry.type;
  Log(std::move(entry), result);
  switch (type) {
    case Trx88MessageType::kProjectRequest:
      // The reply is built from the slot as it is now. A dump that arrives later, even in the same
      // Feed, does not change it.
      Answer(Trx88ReplyKind::kProjectDump,
             BuildProjectDump(static_cast<uint8_t>(slot), mSlots[static_cast<size_t>(slot)]),
             result);
      break;
    case Trx88MessageType::kProjectDump: {
      PackedProject packed{};
      std::copy_n(message.begin() + kProjectDumpDataOffset, kPackedProjectSize, packed.begin());
      // A dump replaces the whole slot and gets no reply. Since refused messages returned earlier,
      // a bad dump leaves the slot as it was.
      mSlots[static_cast<size_t>(slot)] = UnpackProject(packed);
      break;
    }
    case Trx88MessageType::kSettingsRequest:
      Answer(Trx88ReplyKind::kSettingsDump, BuildSettingsDump(mSettings), result);
      break;
    case Trx88MessageType::kSettingsDump: {
      PackedSettings packed{};
      std::copy_n(message.begin() + kSettingsDumpDataOffset, kPackedSettingsSize, packed.begin());
      mSettings = UnpackSettings(packed);
      break;
    }
    default:
      break;
  }
}

// Needs mMutex held. Applies the knobs of this kind of reply and appends the outcome to result; a
// silent kind appends nothing.
void LTrx88Emulator::Answer(Trx88ReplyKind kind, std::vector<uint8_t> reply,
                            FeedResult &result) const {
  const Trx88ReplyKnobs &knobs = mKnobs[static_cast<size_t>(kind)];
  if (knobs.silent) {
    return;
  }
  switch (knobs.malformation) {
    case Trx88Malformation::kNone:
      break;
    case Trx88Malformation::kTooShort:
      // Removes the last byte before the closing 0xF7, so the reply is one byte short but still
      // properly framed.
      reply.erase(reply.end() - 2);
      break;
    case Trx88Malformation::kTooLong:
      // Inserted before the closing 0xF7, and 0x00 is a valid data byte, so only the length is
      // wrong.
      reply.insert(reply.end() - 1, 0x00);
      break;
    case Trx88Malformation::kWrongHeaderByte: {
      const size_t offset = knobs.wrongByteOffset < 0
                                ? kIdentifyingOffset[static_cast<size_t>(kind)]
                                : static_cast<size_t>(knobs.wrongByteOffset);
      if (offset < reply.size()) {
        // Flipping the lowest bit changes the byte but keeps a data byte below 0x80: 0x06 becomes
        // 0x07. An offset of 0 spoils the opening byte instead, 0xF0 to 0xF1, and one past the end
        // leaves the reply whole.
        reply[offset] ^= 0x01;
      }
      break;
    }
  }
  const Trx88Transmission transmission{kind, std::move(reply), knobs.delayMs, knobs.chunkSize,
                                       knobs.clockBetweenChunks};
  // The count is of extra copies: 0 gives one transmission and 2 gives three. A negative count is
  // treated as 0, so the reply still goes out once.
  for (int copy = 0; copy <= std::max(knobs.duplicates, 0); ++copy) {
    result.replies.push_back(transmission);
  }
}

}  // namespace ZR
