#include "tests/support/trx88_peer/Trx88Peer.h"

#include <cstring>

#include "ZRFramework/Platform/Midi/MidiBytes.h"

namespace ZR {

namespace {

constexpr uint32_t kSendTimeoutMs = 10000;
constexpr size_t kMaxStartupMessage = 64 * 1024;

constexpr const char *kUsage =
    "usage: trx88_peer [--name NAME] [--send HEXBYTES]\n"
    "  --name NAME      JACK client name (default TRX88)\n"
    "  --send HEXBYTES  message sent once both ports are connected, e.g. \"F0 7E 7F 06 01 F7\"\n";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// Collects the bytes of whole messages from the parser.
class MessageCollector : public LMidiStreamParser::ISink {
 public:
  explicit MessageCollector(LSysExAssembler &assembler) : mAssembler(assembler) {}
  void OnShortMessage(uint32_t message) override {
    messages.push_back(UnpackMidiShortMessage(message));
  }
  void OnSysExData(const uint8_t *bytes, size_t count) override {
    if (mAssembler.Append(bytes, count, MidiSysExFraming::kStream)) {
      messages.push_back(mAssembler.TakeMessage());
    }
  }
  std::vector<std::vector<uint8_t>> messages;

 private:
  LSysExAssembler &mAssembler;
};

}  // namespace

bool ParseHexBytes(const std::string &text, std::vector<uint8_t> &bytes, size_t limit) {
  bytes.clear();
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == ',') {
      ++i;
      continue;
    }
    if (i + 1 >= text.size()) {
      return false;
    }
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0 || bytes.size() >= limit) {
      return false;
    }
    bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    i += 2;
  }
  return !bytes.empty();
}

bool ParseTrx88PeerOptions(int argc, const char *const *argv, Trx88PeerOptions &options,
                           std::string &error) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool hasValue = i + 1 < argc;
    if (argument == "--name" && hasValue) {
      options.name = argv[++i];
      if (options.name.empty()) {
        error = "the name must not be empty\n";
        return false;
      }
    } else if (argument == "--send" && hasValue) {
      if (!ParseHexBytes(argv[++i], options.startupMessage, kMaxStartupMessage) ||
          !IsMidiStatus(options.startupMessage.front())) {
        error = "--send needs hex bytes starting with a status byte, at most 64 KiB\n";
        return false;
      }
    } else {
      error = argument == "--help" ? "" : "unknown or incomplete option: " + argument + "\n";
      error += kUsage;
      return false;
    }
  }
  return true;
}

std::unique_ptr<LTrx88Peer> LTrx88Peer::Open(const std::string &name, std::string *error) {
  std::shared_ptr<LJackMidiClient> client = LJackMidiClient::Open(name, true, error);
  if (!client) {
    return nullptr;
  }
  std::unique_ptr<LTrx88Peer> peer(new LTrx88Peer(client));
  LTrx88Peer *self = peer.get();
  peer->mOutput = client->RegisterOutput(kOutputPortName);
  peer->mInput = client->RegisterInput(
      kInputPortName, [self](const uint8_t *bytes, size_t count, uint64_t, bool afterLoss) {
        self->OnInput(bytes, count, afterLoss);
      });
  if (!peer->mInput || !peer->mOutput) {
    if (error != nullptr) {
      *error = "the peer's ports could not be registered";
    }
    return nullptr;
  }
  client->SetConnectionHandler([self] { self->SendPendingWhenConnected(); });
  return peer;
}

LTrx88Peer::LTrx88Peer(std::shared_ptr<LJackMidiClient> client) : mClient(std::move(client)) {}

LTrx88Peer::~LTrx88Peer() {
  mClient->SetConnectionHandler({});
  mClient->Unregister(mInput);
  mClient->Unregister(mOutput);
  // Ends the client's thread before the members it may still use go away.
  mClient.reset();
}

void LTrx88Peer::SetMessageHandler(MessageHandler handler) {
  std::lock_guard<std::mutex> lock(mMutex);
  mHandler = std::move(handler);
}

MMRESULT LTrx88Peer::Send(const std::vector<uint8_t> &message) {
  if (message.empty() || !mOutput) {
    return MMSYSERR_INVALPARAM;
  }
  return mClient->Send(*mOutput, message.data(), message.size(), kMidiSysExBufferSize, true,
                       kSendTimeoutMs);
}

void LTrx88Peer::SendWhenConnected(std::vector<uint8_t> message) {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mStartupMessage = std::move(message);
  }
  SendPendingWhenConnected();
}

void LTrx88Peer::SendPendingWhenConnected() {
  std::vector<uint8_t> message;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mStartupMessage.empty() || mClient->GetConnectionCount(*mInput) == 0 ||
        mClient->GetConnectionCount(*mOutput) == 0) {
      return;
    }
    message.swap(mStartupMessage);
  }
  // The partner's connections carry data for certain from the second cycle on.
  mClient->WaitForCycles(2, 1000);
  Send(message);
}

void LTrx88Peer::OnInput(const uint8_t *bytes, size_t count, bool afterLoss) {
  if (afterLoss) {
    mParser.Resynchronise();
    mAssembler.Reset();
  }
  MessageCollector collector(mAssembler);
  mParser.Feed(bytes, count, collector);
  for (const std::vector<uint8_t> &message : collector.messages) {
    Dispatch(message);
  }
}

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

void LTrx88Peer::EchoSysEx(LTrx88Peer &peer, const std::vector<uint8_t> &message) {
  if (!message.empty() && message.front() == kMidiSysExStart) {
    peer.Send(message);
  }
}

}  // namespace ZR
