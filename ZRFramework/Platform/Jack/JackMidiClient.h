#pragma once
// A JACK client with MIDI ports, as the JACK backend and the test peer use it. The real-time
// process callback only moves bytes between the port buffers and lock-free ring buffers; a
// thread of ours takes the input out of the rings and hands it to each input port's handler,
// and senders put their output into the rings and wait, bounded, for the callback to take it.
//
// JACK events carry no sender. An input port may therefore name the one port it trusts: every
// other connection to it is cut as soon as it appears, and its input is dropped while such a
// connection exists or while the trusted port is not connected.
//
// The server is never started for us: without a running server Open fails quietly.
#include <jack/jack.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ZRFramework/Platform/Jack/JackRingBuffer.h"
#include "ZRFramework/Platform/Midi/MidiResultCodes.h"

namespace ZR {

// A MIDI port of another client.
struct JackPortEntry {
  std::string fullName;
  std::string clientName;
};

class LJackMidiClient {
 public:
  // One JACK event's bytes, its time in JACK microseconds, and whether input of the port was lost
  // (dropped or overflowed) just before it. Runs on the client's thread, never in real time.
  using InputHandler =
      std::function<void(const uint8_t *bytes, size_t count, uint64_t timeUs, bool afterLoss)>;

  class Port;

  // Null when no server runs (error then says why). With exactName the client gets the name as
  // given or fails; otherwise JACK may append a number.
  static std::shared_ptr<LJackMidiClient> Open(const std::string &name, bool exactName,
                                               std::string *error);
  ~LJackMidiClient();
  LJackMidiClient(const LJackMidiClient &) = delete;
  LJackMidiClient &operator=(const LJackMidiClient &) = delete;

  const std::string &GetName() const { return mName; }
  // True once the server has shut down or dropped us; nothing works any more then.
  bool IsServerGone() const { return mServerGone.load(); }
  uint64_t Now() const;

  // MIDI ports of the other clients: readable ones (JACK outputs) or writable ones (JACK inputs),
  // in the server's order.
  std::vector<JackPortEntry> ListForeignMidiPorts(bool readable);
  bool PortExists(const std::string &fullName);

  // Null on failure. trustedSource: the full name of the only port allowed to feed this input;
  // empty to take input from any connection.
  std::shared_ptr<Port> RegisterInput(const std::string &shortName, InputHandler handler,
                                      const std::string &trustedSource = {});
  std::shared_ptr<Port> RegisterOutput(const std::string &shortName);
  // Takes the port out of the callbacks and off the server. An input's handler is not running
  // and never runs again when it returns (unless called from inside that handler). A callback
  // that still holds the port is waited for, without holding any lock the callbacks or other
  // callers need, for at most kCallbackGraceMs on the current clock; past that the port is
  // retired instead: it stays registered (so that the callback never touches an unregistered
  // port) until the client's thread sees the callback has let go, or until the client closes.
  void Unregister(const std::shared_ptr<Port> &port);
  static constexpr uint32_t kCallbackGraceMs = 2000;

  // Test seam: the process callback calls the probe with each input port it is about to read,
  // while it holds that port. Unset, it costs one load per cycle.
  class IProcessProbe {
   public:
    virtual void OnInputPortHeld(const Port &port) = 0;

   protected:
    ~IProcessProbe() = default;
  };
  void SetProcessProbe(IProcessProbe *probe) { mProcessProbe.store(probe); }

  // Puts bytes out in events of at most maxEvent bytes. waitUntilSent: returns only when the
  // process callback has handed every event to JACK. Waits at most timeoutMs
  // (MIDIERR_STILLPLAYING); MMSYSERR_NODRIVER once the server is gone.
  MMRESULT Send(Port &port, const uint8_t *bytes, size_t count, size_t maxEvent,
                bool waitUntilSent, uint32_t timeoutMs);

  // 0 on success (also when already connected).
  int Connect(const std::string &source, const std::string &destination);
  int Disconnect(const std::string &source, const std::string &destination);
  bool IsConnectedTo(Port &port, const std::string &other);
  int GetConnectionCount(Port &port);
  // For an input with a trusted source: cuts every other connection now and lets input pass
  // when the trusted port is connected and no other is.
  void EnforceConnections(Port &port);
  // Called on the client's thread after connections of any port changed (after enforcing).
  // When SetConnectionHandler returns, the previous handler is not running and never runs again
  // (unless it is called from inside that handler).
  void SetConnectionHandler(std::function<void()> handler);
  // Waits until the process callback has run count more times; false when the server is gone
  // or timeoutMs passed. A connection made before the wait carries data for certain only from
  // the second cycle after it on.
  bool WaitForCycles(int count, uint32_t timeoutMs);

 private:
  struct RecordHeader;
  static constexpr size_t kMaxPorts = 32;
  using Slots = std::array<std::atomic<Port *>, kMaxPorts>;

  explicit LJackMidiClient(jack_client_t *client);
  static int ProcessEntry(jack_nframes_t frames, void *self);
  static void ConnectEntry(jack_port_id_t a, jack_port_id_t b, int connect, void *self);
  static void ShutdownEntry(jack_status_t code, const char *reason, void *self);
  int Process(jack_nframes_t frames);
  void OnConnect(jack_port_id_t a, jack_port_id_t b, int connect);
  void WakeWorker();
  void WorkerLoop();
  void DrainInput(Port &port);
  // A trusted input that does not take input, or has other than one connection.
  bool IsUnsettled(Port &port);
  // Where the callbacks stood at one moment: each counter is odd while its callback runs.
  struct CallbackMark {
    uint64_t process = 0;
    uint64_t connect = 0;
  };
  bool AddToSlots(Slots &slots, Port *port);
  static void RemoveFromSlots(Slots &slots, Port *port);
  CallbackMark MarkCallbacks() const;
  // Whether every callback that was running at the mark has returned since.
  bool HaveLetGo(const CallbackMark &mark) const;
  // Waits, bounded by kCallbackGraceMs, until HaveLetGo(mark); false when the bound passed.
  bool WaitForCallbacks(const CallbackMark &mark);
  static void EnterCallback(std::atomic<uint64_t> &passes) { passes.fetch_add(1); }
  void LeaveCallback(std::atomic<uint64_t> &passes);
  void UnregisterFromServer(Port &port);
  // On the client's thread: unregisters the retired ports that no callback holds any more.
  void UnregisterLetGoPorts();

  jack_client_t *mClient;
  std::string mName;
  std::atomic<bool> mServerGone{false};

  // Read by the process and notification callbacks without locks; changed under mPortsMutex.
  Slots mInputSlots{};
  Slots mOutputSlots{};
  // Counted up when the process (connect) callback begins and again when it returns. libjack
  // calls each callback from one thread of its own, so neither ever overlaps itself.
  std::atomic<uint64_t> mProcessPasses{0};
  std::atomic<uint64_t> mConnectPasses{0};
  // An unregistering caller waits for a callback to return; the callback wakes it.
  std::atomic<bool> mLetGoWaiting{false};
  std::counting_semaphore<> mLetGoWake{0};
  std::atomic<bool> mHasRetired{false};  // mRetired is not empty
  std::atomic<IProcessProbe *> mProcessProbe{nullptr};

  std::mutex mPortsMutex;  // guards mInputs, mOutputs, mRetired, mConnectionHandler, slot writes
  std::vector<std::shared_ptr<Port>> mInputs;
  std::vector<std::shared_ptr<Port>> mOutputs;
  // Ports a callback still held when they were unregistered: still registered on the server,
  // each with the mark it waits past.
  std::vector<std::pair<std::shared_ptr<Port>, CallbackMark>> mRetired;
  std::function<void()> mConnectionHandler;

  std::mutex mEnforceMutex;  // one connection check at a time
  std::mutex mHandlerCallMutex;  // held while the connection handler runs

  // Process cycles completed so far; a waiter is woken when it says it waits.
  std::atomic<uint64_t> mCycles{0};
  std::atomic<bool> mCycleWaiting{false};
  std::counting_semaphore<> mCycleWake{0};
  std::mutex mCycleWaitMutex;  // one cycle waiter at a time

  std::counting_semaphore<> mWorkerWake{0};
  std::atomic<bool> mWorkerSignalled{false};
  std::atomic<bool> mConnectionsChanged{false};
  std::atomic<bool> mStopping{false};
  std::atomic<std::thread::id> mWorkerId{};
  std::thread mWorker;
  std::vector<uint8_t> mDrainBuffer;  // used by the worker only
};

class LJackMidiClient::Port {
 public:
  Port(bool input, jack_port_t *port, size_t ringSize);
  const std::string &GetFullName() const { return mFullName; }
  bool IsInput() const { return mInput; }

 private:
  friend class LJackMidiClient;

  const bool mInput;
  jack_port_t *const mPort;
  const std::string mFullName;
  LJackRingBuffer mRing;
  std::atomic<bool> mClosed{false};

  // Input ports.
  InputHandler mHandler;
  std::string mTrustedSource;
  std::atomic<jack_port_t *> mTrustedPort{nullptr};
  std::atomic<bool> mAccepting{false};
  bool mLostInRealTime = false;  // process callback only
  std::mutex mDeliveryMutex;     // held while the client's thread drains this port

  // Output ports.
  std::mutex mSendMutex;  // one sender at a time writes the ring
  std::counting_semaphore<> mProgress{0};
  std::atomic<bool> mSenderWaiting{false};
};

}  // namespace ZR
