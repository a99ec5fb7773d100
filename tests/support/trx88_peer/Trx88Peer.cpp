/*
 * Turns command line text into checked options and runs the JACK client that stands in for the
 * controller. Input bytes come in on the client's thread at OnInput and go either untouched to the
 * raw handler or through the parser and the assembler to Dispatch, whose handler can answer
 * through Send. Ports and handlers sit behind two separate mutexes; they are copied out under the
 * lock and used after it is released, so that slow sends and handlers block nobody. A start-up
 * message waits until both ports have a connection, and is tried both when it is set and from the
 * client's connection handler.
 */
#include "tests/support/trx88_peer/Trx88Peer.h"

#include <cstring>
#include <optional>
#include <utility>

#include "ZRFramework/Platform/Midi/MidiBytes.h"
#include "tests/support/trx88_emulator/EmulatorControlText.h"
#include "tests/support/trx88_emulator/Trx88Wire.h"
#include "tests/support/WaitLimits.h"

namespace ZR {

namespace {

constexpr uint32_t kSendTimeoutMs = Testing::kWaitLimitMs;
// Inclusive: ParseHexBytes refuses only what is longer, so exactly 65536 bytes still pass.
constexpr size_t kMaxStartupMessage = 64 * 1024;

constexpr const char *kUsage =
    "usage: trx88_peer [--name NAME] [--send HEXBYTES] [--echo | EMULATOR OPTIONS]\n"
    "  --name NAME        JACK client name (default TRX88)\n"
    "  --send HEXBYTES    message sent once both ports are connected, e.g. \"F0 7E 7F 06 01 F7\"\n"
    "  --echo             send every System Exclusive message back whole (the default)\n"
    "Any of these makes the program the controller emulator:\n"
    "  --emulate          the emulator with factory contents, firmware 11.13, prompt replies\n"
    "  --firmware V       firmware version AB.CD (\"11.12\") or four bytes \"A,B,C,D\"\n"
    "  --device-id N      device id 0..127 (default 0)\n"
    "  --slot N:CONTENTS  N 0..127 or all; defaults, zeros, pattern, pattern=SEED, hex=HEX\n"
    "  --settings C       global settings: defaults, pattern, pattern=SEED, hex=HEX\n"
    "  --knobs KIND:ITEMS KIND all, inquiry, project or settings; ITEMS of default, silent,\n"
    "                     delay=MS, duplicates=N, malformed=none|short|long|header[@OFFSET],\n"
    "                     chunk=BYTES, clock (e.g. project:chunk=7,clock)\n"
    "  --unplugged        start with the ports off the server\n"
    "The emulator prints a RECEIVED line for every message it gets and reads commands on\n"
    "standard input: slot N, settings, fill N:CONTENTS, fill-settings C, knobs KIND:ITEMS,\n"
    "firmware V, plug, unplug.\n";

// Collects the bytes of whole messages from the parser.
class MessageCollector : public LMidiStreamParser::ISink {
 public:
  // The assembler is borrowed because a collector lives for one input event only, while a System
  // Exclusive message may be spread over several.
  explicit MessageCollector(LSysExAssembler &assembler) : mAssembler(assembler) {}
  void OnShortMessage(uint32_t message) override {
    messages.push_back(UnpackMidiShortMessage(message));
  }
  void OnSysExData(const uint8_t *bytes, size_t count) override {
    if (mAssembler.Append(bytes, count, MidiSysExFraming::kStream)) {
      messages.push_back(mAssembler.TakeMessage());
    }
  }
  // In order of completion: a short message reported between two parts of a System Exclusive
  // message comes before it, as the long one is added only when its last part is in.
  std::vector<std::vector<uint8_t>> messages;

 private:
  LSysExAssembler &mAssembler;
};

}  // namespace

// Commas count as blanks, so "F0,7E,F7" reads like "F0 7E F7". On failure bytes is left empty,
// whatever it held before.
bool ParseHexBytes(const std::string &text, std::vector<uint8_t> &bytes, size_t limit) {
  bytes.clear();
  std::string spaced = text;
  for (char &c : spaced) {
    if (c == ',') c = ' ';
  }
  std::optional<std::vector<uint8_t>> parsed = Trx88Wire::FromHex(spaced);
  if (!parsed || parsed->empty() || parsed->size() > limit) {
    return false;
  }
  bytes = std::move(*parsed);
  return true;
}

// Fills options while reading, so after a false return they may be partly set and must not be
// used. A repeated --name, --send or --settings replaces the earlier one, while --slot and --knobs
// add up.
bool ParseTrx88PeerOptions(int argc, const char *const *argv, Trx88PeerOptions &options,
                           std::string &error) {
  // The emulator options are tried on a scratch emulator, so that a bad one is refused here.
  LTrx88Emulator scratch;
  bool echo = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // An option that lacks its value fails its own branch below and ends in the last one as
    // incomplete. The next argument is taken as the value whatever it looks like: "--name --echo"
    // names the client "--echo".
    const bool hasValue = i + 1 < argc;
    // Unknown options count here too, but they return before the flag is used at the end of the
    // loop.
    const bool emulatorOption = argument != "--name" && argument != "--send" &&
                                argument != "--echo" && argument != "--help";
    if (argument == "--name" && hasValue) {
      options.name = argv[++i];
      if (options.name.empty()) {
        error = "the name must not be empty\n";
        return false;
      }
    } else if (argument == "--send" && hasValue) {
      // The order matters: front() needs a non-empty vector, which ParseHexBytes guarantees when
      // it returns true.
      if (!ParseHexBytes(argv[++i], options.startupMessage, kMaxStartupMessage) ||
          !IsMidiStatus(options.startupMessage.front())) {
        error = "--send needs hex bytes starting with a status byte, at most 64 KiB\n";
        return false;
      }
    } else if (argument == "--echo") {
      echo = true;
    } else if (argument == "--emulate") {
      // Nothing more to read.
    } else if (argument == "--unplugged") {
      options.startUnplugged = true;
    } else if (argument == "--firmware" && hasValue) {
      const std::optional<Trx88Wire::FirmwareVersion> firmware =
          Trx88Wire::FirmwareVersion::Parse(argv[++i]);
      if (!firmware) {
        error = "--firmware needs AB.CD (four decimal digits) or A,B,C,D (each 0..127)\n";
        return false;
      }
      options.firmware = *firmware;
    } else if (argument == "--device-id" && hasValue) {
      const std::string text = argv[++i];
      int value = -1;
      // Three digits at most keep std::stoi from throwing. "007" gives 7 and "999" is refused by
      // the range check; "-1" is no digit string, so value stays -1 and is refused as well.
      if (!text.empty() && text.size() <= 3 &&
          text.find_first_not_of("0123456789") == std::string::npos) {
        value = std::stoi(text);
      }
      if (value < 0 || value > 0x7F) {
        error = "--device-id needs a number 0..127\n";
        return false;
      }
      options.deviceId = static_cast<uint8_t>(value);
    } else if ((argument == "--slot" || argument == "--knobs" || argument == "--settings") &&
               hasValue) {
      const std::string text = argv[++i];
      // Only the text is kept, not the scratch result; the emulator that really runs applies it
      // again, slots first, then knobs, then settings, whatever their order on the command line.
      const bool applied = argument == "--slot"    ? ApplyTrx88SlotText(text, scratch, error)
                           : argument == "--knobs" ? ApplyTrx88KnobsText(text, scratch, error)
                                                   : ApplyTrx88SettingsText(text, scratch, error);
      if (!applied) {
        error = argument + ": " + error + "\n";
        return false;
      }
      if (argument == "--slot") {
        options.slotTexts.push_back(text);
      } else if (argument == "--knobs") {
        options.knobTexts.push_back(text);
      } else {
        options.settingsText = text;
      }
    } else {
      error = argument == "--help" ? "" : "unknown or incomplete option: " + argument + "\n";
      error += kUsage;
      return false;
    }
    options.emulate = options.emulate || emulatorOption;
  }
  // Checked after the loop, so that "--echo --device-id 5" and "--device-id 5 --echo" are refused
  // alike.
  if (echo && options.emulate) {
    error = "--echo does not go with the emulator's options\n";
    return false;
  }
  return true;
}

std::unique_ptr<LTrx88Peer> LTrx88Peer::Open(const std::string &name, std::string *error) {
  std::shared_ptr<LJackMidiClient> client = LJackMidiClient::Open(name, true, error);
  if (!client) {
    return nullptr;
  }
  std::unique_ptr<LTrx88Peer> peer(new LTrx88Peer(client));
  if (!peer->Plug(error)) {
    return nullptr;
  }
  // A plain pointer, as the handler does not own the peer; the destructor therefore removes the
  // handler before anything else.
  LTrx88Peer *self = peer.get();
  client->SetConnectionHandler([self] { self->SendPendingWhenConnected(); });
  return peer;
}

LTrx88Peer::LTrx88Peer(std::shared_ptr<LJackMidiClient> client) : mClient(std::move(client)) {}

LTrx88Peer::~LTrx88Peer() {
  mClient->SetConnectionHandler({});
  Unplug();
  // Ends the client's thread before the members it may still use go away.
  mClient.reset();
}

// Registers only the port that is missing. If one of the two fails, the other stays registered,
// and a later call tries just the failed one again.
bool LTrx88Peer::Plug(std::string *error) {
  std::lock_guard<std::mutex> lock(mPortsMutex);
  if (mInput && mOutput) {
    return true;
  }
  if (!mOutput) {
    mOutput = mClient->RegisterOutput(kOutputPortName);
  }
  if (!mInput) {
    mInput = mClient->RegisterInput(
        kInputPortName, [this](const uint8_t *bytes, size_t count, uint64_t, bool afterLoss) {
          OnInput(bytes, count, afterLoss);
        });
  }
  if (!mInput || !mOutput) {
    if (error != nullptr) {
      *error = "the peer's ports could not be registered";
    }
    return false;
  }
  return true;
}

void LTrx88Peer::Unplug() {
  std::shared_ptr<LJackMidiClient::Port> input;
  std::shared_ptr<LJackMidiClient::Port> output;
  {
    std::lock_guard<std::mutex> lock(mPortsMutex);
    input.swap(mInput);
    output.swap(mOutput);
  }
  // Outside the lock: unregistering waits for the input handler, which may want the ports.
  mClient->Unregister(input);
  mClient->Unregister(output);
  // The input handler can no longer be running here, so the parser and assembler may be touched
  // from this thread.
  if (input) {
    // A message half received went with the cable.
    mParser.Resynchronise();
    mAssembler.Reset();
  }
}

bool LTrx88Peer::IsPlugged() {
  std::lock_guard<std::mutex> lock(mPortsMutex);
  return mInput && mOutput;
}

// The caller gets a share in the port, which keeps the object alive even if Unplug drops the
// member meanwhile.
std::shared_ptr<LJackMidiClient::Port> LTrx88Peer::GetInput() {
  std::lock_guard<std::mutex> lock(mPortsMutex);
  return mInput;
}

std::shared_ptr<LJackMidiClient::Port> LTrx88Peer::GetOutput() {
  std::lock_guard<std::mutex> lock(mPortsMutex);
  return mOutput;
}

void LTrx88Peer::SetMessageHandler(MessageHandler handler) {
  std::lock_guard<std::mutex> lock(mMutex);
  mHandler = std::move(handler);
}

void LTrx88Peer::SetRawInputHandler(RawInputHandler handler) {
  std::lock_guard<std::mutex> lock(mMutex);
  mRawHandler = std::move(handler);
}

MMRESULT LTrx88Peer::Send(const std::vector<uint8_t> &message) {
  const std::shared_ptr<LJackMidiClient::Port> output = GetOutput();
  if (message.empty() || !output) {
    return MMSYSERR_INVALPARAM;
  }
  return mClient->Send(*output, message.data(), message.size(), kMidiSysExBufferSize, true,
                       kSendTimeoutMs);
}

// Stops at the first error, with the earlier pieces already handed over. The output is fetched
// once, so all pieces go to the same port even if the ports are changed in between. Only the final
// piece asks to wait: three pieces pass false, false, true.
MMRESULT LTrx88Peer::SendPieces(const std::vector<std::vector<uint8_t>> &pieces) {
  const std::shared_ptr<LJackMidiClient::Port> output = GetOutput();
  if (!output) {
    return MMSYSERR_INVALPARAM;
  }
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].empty()) {
      continue;
    }
    const MMRESULT result =
        mClient->Send(*output, pieces[i].data(), pieces[i].size(), kMidiSysExBufferSize,
                      i + 1 == pieces.size(), kSendTimeoutMs);
    if (result != MMSYSERR_NOERROR) {
      return result;
    }
  }
  return MMSYSERR_NOERROR;
}

void LTrx88Peer::SendWhenConnected(std::vector<uint8_t> message) {
  {
    // The lock must end before the call below, which takes the same non-recursive mutex. A message
    // still pending is replaced.
    std::lock_guard<std::mutex> lock(mMutex);
    mStartupMessage = std::move(message);
  }
  SendPendingWhenConnected();
}

void LTrx88Peer::SendPendingWhenConnected() {
  std::vector<uint8_t> message;
  // Fetched before mMutex is taken, so that this method never holds both mutexes at once.
  const std::shared_ptr<LJackMidiClient::Port> input = GetInput();
  const std::shared_ptr<LJackMidiClient::Port> output = GetOutput();
  {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mStartupMessage.empty() || !input || !output || mClient->GetConnectionCount(*input) == 0 ||
        mClient->GetConnectionCount(*output) == 0) {
      return;
    }
    // Emptying the member under the lock lets only one caller send the message when the connection
    // handler and SendWhenConnected get here together.
    message.swap(mStartupMessage);
  }
  // The partner's connections carry data for certain from the second cycle on.
  mClient->WaitForCycles(2, Testing::kWaitLimitMs);
  Send(message);
}

void LTrx88Peer::OnInput(const uint8_t *bytes, size_t count, bool afterLoss) {
  RawInputHandler raw;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    raw = mRawHandler;
  }
  // The parser and assembler see nothing of this input.
  if (raw) {
    raw(bytes, count, afterLoss);
    return;
  }
  // Without this, the start of a message cut off by the loss would be joined to the rest of a
  // later one.
  if (afterLoss) {
    mParser.Resynchronise();
    mAssembler.Reset();
  }
  MessageCollector collector(mAssembler);
  mParser.Feed(bytes, count, collector);
  // Handlers run only after the whole event has been parsed, so a handler that blocks in Send does
  // not interrupt the parser halfway.
  for (const std::vector<uint8_t> &message : collector.messages) {
    Dispatch(message);
  }
}

// The handler is copied for each message and called without the lock, so it may call
// SetMessageHandler itself; the new one then gets the next message, even one from the same input
// event. With an empty handler the message is dropped.
void LTrx88Peer::Dispatch(const std::vector<uint8_t> &message) {
  MessageHandler handler;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    handler = mHandler;
  }
  if (handler) {
    handler(*this, message);
  }
}

// Short messages get no answer: one starting with 0x90 is ignored, one starting with 0xF0 goes
// back unchanged.
void LTrx88Peer::EchoSysEx(LTrx88Peer &peer, const std::vector<uint8_t> &message) {
  if (!message.empty() && message.front() == kMidiSysExStart) {
    peer.Send(message);
  }
}

}  // namespace ZR
