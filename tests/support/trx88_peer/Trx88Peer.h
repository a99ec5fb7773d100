#pragma once
// A stand-in for the controller on a JACK server: one client named "TRX88" (unless told
// otherwise) with one MIDI input and one MIDI output port. Every whole message that arrives (a
// short message, or a System Exclusive message joined up to its 0xF7) goes to the message
// handler, which answers through Send. The default handler echoes System Exclusive back whole.
// A raw input handler, when set, gets the input bytes as they arrive instead (the controller
// emulator joins and checks messages itself). The ports can be taken off the server and put
// back, as a cable is pulled and plugged in again.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ZRFramework/Platform/Jack/JackMidiClient.h"
#include "ZRFramework/Platform/Midi/MidiStreamParser.h"
#include "ZRFramework/Platform/Midi/SysExAssembler.h"
#include "tests/support/trx88_emulator/Trx88Wire.h"

namespace ZR {

struct Trx88PeerOptions {
  std::string name = "TRX88";
  // Sent once a partner is connected to both ports; empty: nothing.
  std::vector<uint8_t> startupMessage;
  // The controller emulator (--emulate or any of its options) instead of the echo.
  bool emulate = false;
  Trx88Wire::FirmwareVersion firmware;
  uint8_t deviceId = 0x00;
  // Texts of EmulatorControlText.h, applied in order; each checked while parsing.
  std::vector<std::string> slotTexts;
  std::vector<std::string> knobTexts;
  std::string settingsText;
  // Ports taken off the server before READY.
  bool startUnplugged = false;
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
  using MessageHandler = std::function<void(LTrx88Peer &peer, const std::vector<uint8_t> &message)>;
  // Called on the peer's JACK thread with the bytes of each input event as they came; afterLoss
  // tells that input was lost just before them.
  using RawInputHandler = std::function<void(const uint8_t *bytes, size_t count, bool afterLoss)>;

  // Null (error set) when no server runs or the name is taken.
  static std::unique_ptr<LTrx88Peer> Open(const std::string &name, std::string *error);
  ~LTrx88Peer();

  const std::string &GetName() const { return mClient->GetName(); }
  bool IsServerGone() const { return mClient->IsServerGone(); }

  void SetMessageHandler(MessageHandler handler);
  // Set: the message handler gets nothing any more. Set it before anything is connected.
  void SetRawInputHandler(RawInputHandler handler);
  // Sends a whole message (System Exclusive in events of at most 256 bytes) and waits until it
  // has gone out.
  MMRESULT Send(const std::vector<uint8_t> &message);
  // Sends each piece as events of its own (at most 256 bytes each), in order, and waits until
  // the last has gone out.
  MMRESULT SendPieces(const std::vector<std::vector<uint8_t>> &pieces);

  // Takes both ports off the server (connections go with them) or registers them again.
  void Unplug();
  bool Plug(std::string *error);
  bool IsPlugged();
  // Sends the message as soon as something is connected to both ports (at once if it is).
  void SendWhenConnected(std::vector<uint8_t> message);

  // The default handler.
  static void EchoSysEx(LTrx88Peer &peer, const std::vector<uint8_t> &message);

 private:
  explicit LTrx88Peer(std::shared_ptr<LJackMidiClient> client);
  void OnInput(const uint8_t *bytes, size_t count, bool afterLoss);
  // The ports as they are now (null while unplugged).
  std::shared_ptr<LJackMidiClient::Port> GetInput();
  std::shared_ptr<LJackMidiClient::Port> GetOutput();
  void Dispatch(const std::vector<uint8_t> &message);
  void SendPendingWhenConnected();

  std::shared_ptr<LJackMidiClient> mClient;
  std::mutex mPortsMutex;  // guards mInput, mOutput
  std::shared_ptr<LJackMidiClient::Port> mInput;
  std::shared_ptr<LJackMidiClient::Port> mOutput;

  // Used on the client's thread only.
  LMidiStreamParser mParser;
  LSysExAssembler mAssembler;

  std::mutex mMutex;  // guards mHandler, mRawHandler, mStartupMessage
  MessageHandler mHandler = EchoSysEx;
  RawInputHandler mRawHandler;
  std::vector<uint8_t> mStartupMessage;
};

}  // namespace ZR
