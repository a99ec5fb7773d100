#pragma once
// A stand-in for the controller on a JACK server: one client named "TRX88" (unless told
// otherwise) with one MIDI input and one MIDI output port. Every whole message that arrives (a
// short message, or a System Exclusive message joined up to its 0xF7) goes to the message
// handler, which answers through Send. The default handler echoes System Exclusive back whole.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ZRFramework/Platform/Jack/JackMidiClient.h"
#include "ZRFramework/Platform/Midi/MidiStreamParser.h"
#include "ZRFramework/Platform/Midi/SysExAssembler.h"

namespace ZR {

struct Trx88PeerOptions {
  std::string name = "TRX88";
  // Sent once a partner is connected to both ports; empty: nothing.
  std::vector<uint8_t> startupMessage;
};

// Reads the command line; false with error set on a bad one (help included).
bool ParseTrx88PeerOptions(int argc, const char *const *argv, Trx88PeerOptions &options,
                           std::string &error);
// "F0 7E 7F 06 01 F7" or "F07E7F0601F7": whole hex bytes, blanks between them optional.
bool ParseHexBytes(const std::string &text, std::vector<uint8_t> &bytes, size_t limit);

class LTrx88Peer {
 public:
  static constexpr const char *kInputPortName = "midi_in";
  static constexpr const char *kOutputPortName = "midi_out";

  // Called on the peer's JACK thread, one message at a time.
  using MessageHandler =
      std::function<void(LTrx88Peer &peer, const std::vector<uint8_t> &message)>;

  // Null (error set) when no server runs or the name is taken.
  static std::unique_ptr<LTrx88Peer> Open(const std::string &name, std::string *error);
  ~LTrx88Peer();

  const std::string &GetName() const { return mClient->GetName(); }
  bool IsServerGone() const { return mClient->IsServerGone(); }

  void SetMessageHandler(MessageHandler handler);
  // Sends a whole message (System Exclusive in events of at most 256 bytes) and waits until it
  // has gone out.
  MMRESULT Send(const std::vector<uint8_t> &message);
  // Sends the message as soon as something is connected to both ports (at once if it is).
  void SendWhenConnected(std::vector<uint8_t> message);

  // The default handler.
  static void EchoSysEx(LTrx88Peer &peer, const std::vector<uint8_t> &message);

 private:
  explicit LTrx88Peer(std::shared_ptr<LJackMidiClient> client);
  void OnInput(const uint8_t *bytes, size_t count, bool afterLoss);
  void Dispatch(const std::vector<uint8_t> &message);
  void SendPendingWhenConnected();

  std::shared_ptr<LJackMidiClient> mClient;
  std::shared_ptr<LJackMidiClient::Port> mInput;
  std::shared_ptr<LJackMidiClient::Port> mOutput;

  // Used on the client's thread only.
  LMidiStreamParser mParser;
  LSysExAssembler mAssembler;

  std::mutex mMutex;  // guards mHandler, mStartupMessage
  MessageHandler mHandler = EchoSysEx;
  std::vector<uint8_t> mStartupMessage;
};

}  // namespace ZR
