#pragma once
// The ALSA backend's sequencer client, shared by the backend and its open ports: it lists the
// other clients' ports, makes and removes local ports and their subscriptions, sends events,
// and runs the input thread over its input side.
#include <alsa/asoundlib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "ZRFramework/Platform/Alsa/AlsaInputThread.h"
#include "ZRFramework/Platform/Alsa/AlsaSequencerHelpers.h"
#include "ZRFramework/Platform/Midi/MidiBackend.h"

namespace ZR {

class LAlsaSequencer final : private IAlsaInputSource {
 public:
  // Null when the sequencer cannot be opened.
  static std::shared_ptr<LAlsaSequencer> Open();
  ~LAlsaSequencer();
  LAlsaSequencer(const LAlsaSequencer &) = delete;
  LAlsaSequencer &operator=(const LAlsaSequencer &) = delete;

  std::vector<MidiPortInfo> ListPorts(MidiPortDirection direction);
  bool IsListed(const MidiPortInfo &port, MidiPortDirection direction);

  int ClientId() const { return mClient; }
  // A local port of ours with the capabilities; negative on failure.
  int CreateLocalPort(const std::string &name, unsigned capability);
  void DeleteLocalPort(int port);
  int ConnectFrom(int localPort, const snd_seq_addr_t &device);
  int ConnectTo(int localPort, const snd_seq_addr_t &device);
  void DisconnectFrom(int localPort, const snd_seq_addr_t &device);
  void DisconnectTo(int localPort, const snd_seq_addr_t &device);
  bool IsSubscribed(const snd_seq_addr_t &sender, const snd_seq_addr_t &destination);

  void AddInput(int localPort, std::shared_ptr<AlsaInputState> input);
  void RemoveInput(int localPort);
  // Whether the input thread has stopped for good: ports opened on this sequencer would get no
  // input, so the backend opens a fresh one.
  bool HasInputFailed() const { return mInputThread->HasFailed(); }

  // Sends the events from the local port to its subscribers, draining after each one.
  MMRESULT Output(int localPort, std::span<snd_seq_event_t> events, uint32_t timeoutMs);
  MMRESULT OutputShort(int localPort, const uint8_t *bytes, size_t count);

 private:
  explicit LAlsaSequencer(snd_seq_t *sequencer);
  bool WaitWritable(std::chrono::steady_clock::time_point deadline);

  // The input side, for the input thread.
  std::vector<pollfd> GetInputDescriptors() override;
  int Poll(std::span<pollfd> descriptors) override;
  int ReadEvent(snd_seq_event_t *&event) override;

  snd_seq_t *mSequencer;
  int mClient;

  // Guards port creation and deletion, subscriptions, the output buffer and mEncoder. The input
  // thread never takes it: it uses only the sequencer's input side.
  std::mutex mControlMutex;
  LAlsaEventEncoder mEncoder;

  // Set by Open once the object is complete; ended by the destructor before the sequencer is
  // closed.
  std::unique_ptr<LAlsaInputThread> mInputThread;
};

}  // namespace ZR
