/*
 * Carries MIDI between a JACK server and ordinary threads, with one ring of header-plus-bytes
 * records per port. Input goes from Process into the ring, then through WorkerLoop and DrainInput
 * to the port's handler; output goes from Send into the ring, and Process moves it to JACK's
 * buffer. The callbacks find ports through the atomic slot arrays without a lock, so removing a
 * port has a fixed order: empty its slot, wait until the callbacks have moved past it, then
 * unregister it on the server. OnConnect only closes a trusted input; EnforceConnections on the
 * client's thread decides whether it opens again.
 */
#include "ZRFramework/Platform/Jack/JackMidiClient.h"

#include <jack/midiport.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <span>

#include "ZRFramework/Platform/Jack/ThreadSanitizerAnnotations.h"
#include "ZRFramework/Platform/Midi/MidiBytes.h"
#include "ZRFramework/Platform/StandardError.h"
#include "ZRFramework/Threads/Clock.h"

namespace ZR {

// Stands before each event's bytes in a port's ring. Readers peek at it first and take the record
// only once ReadSpace covers the header plus size, so a half-visible record is left alone. Output
// records leave timeUs and flags at 0, since Process uses only their size.
struct LJackMidiClient::RecordHeader {
  uint64_t timeUs;
  uint32_t size;
  uint32_t flags;
};

namespace {

// A bit of RecordHeader::flags, set on the first record stored after input of that port was
// dropped; DrainInput hands it on as afterLoss.
constexpr uint32_t kRecordAfterLoss = 1;
// Bytes for each input port, headers included. A header takes 16 bytes, so a 3-byte event costs 19
// and roughly 6,900 of them fit before Process has to drop input.
constexpr size_t kInputRingSize = 128 * 1024;
// An output ring can be smaller because a full one makes Send wait instead of losing data. With
// events of 256 bytes a record takes 272, so about 120 fit.
constexpr size_t kOutputRingSize = 32 * 1024;
// An unregistering caller looks at the clock at least this often while it waits.
constexpr auto kLetGoTick = std::chrono::milliseconds(10);
// The client's thread looks at its state at least this often, whatever wakes it.
constexpr auto kWorkerTick = std::chrono::milliseconds(100);

// libjack reports a missing server with error messages; for us that is an ordinary "no ports",
// so they are kept quiet while a client is being opened on this thread.
thread_local bool tQuietJack = false;

// The quiet flag is thread-local, so an error that libjack reports on another thread during an
// Open is still printed.
void ReportJackError(const char *message) {
  if (!tQuietJack) {
    std::fprintf(stderr, "JACK: %s\n", message);
  }
}

void ReportJackInfo(const char *) {}

// libjack keeps one pair of reporters for the whole process, not one for each client, so a single
// installation serves every client opened later.
void InstallJackReporters() {
  static std::once_flag once;
  std::call_once(once, [] {
    jack_set_error_function(ReportJackError);
    jack_set_info_function(ReportJackInfo);
  });
}

}  // namespace

// The full name is copied here because it is needed later, when the handle may no longer name this
// port: EnforceConnections compares it with the current name and Unregister prints it.
LJackMidiClient::Port::Port(bool input, jack_port_t *port, size_t ringSize)
    : mInput(input), mPort(port), mFullName(jack_port_name(port)), mRing(ringSize) {}

// The order matters: the object exists before the callbacks are set, since they receive its
// address, and the callbacks are set before jack_activate, after which they may run at once.
std::shared_ptr<LJackMidiClient> LJackMidiClient::Open(const std::string &name, bool exactName,
                                                       std::string *error) {
  InstallJackReporters();
  jack_status_t status{};
  const int options = JackNoStartServer | (exactName ? JackUseExactName : 0);
  tQuietJack = true;
  jack_client_t *client =
      jack_client_open(name.c_str(), static_cast<jack_options_t>(options), &status);
  tQuietJack = false;
  if (client == nullptr) {
    if (error != nullptr) {
      // The status is a set of bits, so each cause is tested with a mask; a missing server is
      // checked first.
      if ((status & JackServerFailed) != 0) {
        *error = "no JACK server is running";
      } else if ((status & JackNameNotUnique) != 0) {
        *error = "the JACK client name \"" + name + "\" is taken";
      } else {
        *error = "the JACK client could not be opened (status " + std::to_string(status) + ")";
      }
    }
    return nullptr;
  }
  // From here the object owns the JACK client, so each early return below closes it through the
  // destructor.
  std::shared_ptr<LJackMidiClient> self(new LJackMidiClient(client));
  // libjack's threads get the object through libjack from here on.
  TsanHandOver(self.get());
  if (jack_set_process_callback(client, ProcessEntry, self.get()) != 0 ||
      jack_set_port_connect_callback(client, ConnectEntry, self.get()) != 0) {
    if (error != nullptr) {
      *error = "the JACK callbacks could not be set";
    }
    return nullptr;
  }
  jack_on_info_shutdown(client, ShutdownEntry, self.get());
  // The process callback can run before Open returns; it finds only empty slots then and does no
  // port work.
  if (jack_activate(client) != 0) {
    if (error != nullptr) {
      *error = "the JACK client could not be activated";
    }
    return nullptr;
  }
  return self;
}

LJackMidiClient::LJackMidiClient(jack_client_t *client)
    : mClient(client), mName(jack_get_client_name(client)) {
  // Started in the body, not in the initializer list, so that every member WorkerLoop uses is
  // already constructed, including mDrainBuffer, which is declared after mWorker.
  mWorker = std::thread([this] { WorkerLoop(); });
}

// The worker goes first because it makes JACK calls on mClient; deactivating then ends the
// callbacks, which use this object's members, before the client is closed. The last reference must
// not be dropped on the client's thread, which cannot join itself.
LJackMidiClient::~LJackMidiClient() {
  mStopping.store(true);
  mWorkerWake.release();
  mWorker.join();
  if (!mServerGone.load()) {
    jack_deactivate(mClient);
  }
  jack_client_close(mClient);
}

// The same microsecond clock that jack_frames_to_time uses for the event times, so a handler's
// timeUs can be compared with it.
uint64_t LJackMidiClient::Now() const { return jack_get_time(); }

// ---- callbacks (real time and notification) -----------------------------------------------

int LJackMidiClient::ProcessEntry(jack_nframes_t frames, void *self) {
  TsanSeeHandOver(self);
  return static_cast<LJackMidiClient *>(self)->Process(frames);
}

void LJackMidiClient::ConnectEntry(jack_port_id_t a, jack_port_id_t b, int connect, void *self) {
  TsanSeeHandOver(self);
  static_cast<LJackMidiClient *>(self)->OnConnect(a, b, connect);
}

void LJackMidiClient::ShutdownEntry(jack_status_t, const char *, void *self) {
  TsanSeeHandOver(self);
  auto *client = static_cast<LJackMidiClient *>(self);
  // Set before the wake, so the pass it starts already sees it. Waiters in Send and WaitForCycles
  // are not woken here; they notice within one kWorkerTick.
  client->mServerGone.store(true);
  client->WakeWorker();
}

void LJackMidiClient::WakeWorker() {
  // Only the first caller since the worker last cleared the flag releases the semaphore, so a
  // burst of callbacks does not pile up wakes.
  if (!mWorkerSignalled.exchange(true)) {
    mWorkerWake.release();
  }
}

// Real time: no locks, no allocation, no waiting.
int LJackMidiClient::Process(jack_nframes_t frames) {
  // Must come before any slot is read. Unregister empties the slot first and reads the counter
  // second, so either this pass finds the slot empty or Unregister sees an odd counter and waits.
  EnterCallback(mProcessPasses);
  const jack_nframes_t cycleStart = jack_last_frame_time(mClient);
  bool wroteInput = false;
  for (std::atomic<Port *> &slot : mInputSlots) {
    Port *port = slot.load();
    if (port == nullptr) {
      continue;
    }
    if (IProcessProbe *probe = mProcessProbe.load()) {
      probe->OnInputPortHeld(*port);
    }
    void *buffer = jack_port_get_buffer(port->mPort, frames);
    const uint32_t count = jack_midi_get_event_count(buffer);
    // A trusted input takes nothing while a second connection (or none) feeds it.
    const bool pass = port->mAccepting.load() &&
                      (port->mTrustedSource.empty() || jack_port_connected(port->mPort) == 1);
    for (uint32_t i = 0; i < count; ++i) {
      jack_midi_event_t event;
      if (jack_midi_event_get(&event, buffer, i) != 0) {
        continue;
      }
      if (!pass) {
        // Remembered until a later event is stored, so the receiver learns of the gap even if many
        // events are dropped in a row.
        port->mLostInRealTime = true;
        continue;
      }
      // event.time is a frame offset within this cycle. At 48,000 frames a second, an event at
      // offset 480 gets a time about 10 ms after the start of the cycle.
      const RecordHeader header{jack_frames_to_time(mClient, cycleStart + event.time),
                                static_cast<uint32_t>(event.size),
                                port->mLostInRealTime ? kRecordAfterLoss : 0};
      // The loss mark is cleared only once a record carrying it is in the ring. If A fits, B does
      // not, and C and D fit, then C alone arrives with kRecordAfterLoss.
      if (port->mRing.Write(&header, sizeof header, event.buffer, event.size)) {
        port->mLostInRealTime = false;
        wroteInput = true;
      } else {
        port->mLostInRealTime = true;
      }
    }
  }
  if (wroteInput) {
    WakeWorker();
  }
  for (std::atomic<Port *> &slot : mOutputSlots) {
    Port *port = slot.load();
    if (port == nullptr) {
      continue;
    }
    void *buffer = jack_port_get_buffer(port->mPort, frames);
    // JACK does not empty an output buffer between cycles, so this is done even when the ring
    // holds nothing; otherwise old events could go out again.
    jack_midi_clear_buffer(buffer);
    bool took = false;
    RecordHeader header{};
    // The header is only peeked at, so a record that finds no room in JACK's buffer stays whole in
    // the ring for the next cycle.
    while (port->mRing.Peek(&header, sizeof header) &&
           port->mRing.ReadSpace() >= sizeof header + header.size) {
      // Every event is placed at frame 0 of the cycle; the order of the ring keeps them in
      // sequence.
      jack_midi_data_t *data = jack_midi_event_reserve(buffer, 0, header.size);
      if (data == nullptr) {
        // While nothing has been taken, the buffer is still empty, so its largest possible event
        // is the true limit. With room for 4,000 bytes, a 5,000-byte record that comes first is
        // dropped, while a 3,000-byte one behind other events just waits a cycle.
        if (!took && header.size > jack_midi_max_event_size(buffer)) {
          // Larger than an empty buffer can ever take: drop it rather than block the port.
          port->mRing.Read(nullptr, sizeof header + header.size);
          took = true;
          continue;
        }
        break;
      }
      port->mRing.Read(nullptr, sizeof header);
      port->mRing.Read(data, header.size);
      took = true;
    }
    // The exchange gives one release for each announced wait, so the semaphore does not count up
    // while nobody is sending.
    if (took && port->mSenderWaiting.exchange(false)) {
      port->mProgress.release();
    }
  }
  LeaveCallback(mProcessPasses);
  // Counted after the output buffers are filled, so a cycle seen by WaitForCycles has finished its
  // port work.
  mCycles.fetch_add(1);
  if (mCycleWaiting.exchange(false)) {
    mCycleWake.release();
  }
  return 0;
}

void LJackMidiClient::OnConnect(jack_port_id_t a, jack_port_id_t b, int connect) {
  EnterCallback(mConnectPasses);
  jack_port_t *source = jack_port_by_id(mClient, a);
  jack_port_t *destination = jack_port_by_id(mClient, b);
  for (std::atomic<Port *> &slot : mInputSlots) {
    Port *port = slot.load();
    if (port == nullptr || port->mTrustedSource.empty() || port->mPort != destination) {
      continue;
    }
    // A stranger connecting, or the trusted port leaving, closes the input at once; the client's
    // thread opens it again once it has cut the stranger off.
    const jack_port_t *trusted = port->mTrustedPort.load();
    if (connect != 0 ? source != trusted : source == trusted) {
      port->mAccepting.store(false);
    }
  }
  LeaveCallback(mConnectPasses);
  // Set before the wake, so that the pass it starts finds the change.
  mConnectionsChanged.store(true);
  WakeWorker();
}

// ---- the client's thread ---------------------------------------------------------------------

void LJackMidiClient::WorkerLoop() {
  // Lets Unregister and SetConnectionHandler recognise a call made from inside a handler, where
  // the worker already holds the mutex they would otherwise take.
  mWorkerId.store(std::this_thread::get_id());
  while (!mStopping.load()) {
    (void)mWorkerWake.try_acquire_for(kWorkerTick);
    // Cleared before any state is read: a callback that adds work during this pass can signal
    // again and gets another pass, instead of waiting for the tick.
    mWorkerSignalled.store(false);
    if (mStopping.load()) {
      break;
    }
    // A copy, so that handlers run without mPortsMutex and may register or unregister ports
    // themselves; the shared pointers keep each port alive through the pass.
    std::vector<std::shared_ptr<Port>> inputs;
    {
      std::lock_guard<std::mutex> lock(mPortsMutex);
      inputs = mInputs;
    }
    // Taken before the work, so a connection change that arrives while the inputs are being
    // checked leads to another pass.
    const bool changed = mConnectionsChanged.exchange(false);
    if (!mServerGone.load()) {
      // The server may tell of a connection before its graph shows it, so a trusted input whose
      // connections are not settled yet is looked at again on every pass.
      for (const auto &input : inputs) {
        if (changed || IsUnsettled(*input)) {
          EnforceConnections(*input);
        }
      }
    }
    if (changed && !mServerGone.load()) {
      // Held from copying the handler until it returns; SetConnectionHandler takes the same mutex
      // to be sure the old handler is done. The call itself is made on a copy, without
      // mPortsMutex.
      std::lock_guard<std::mutex> call(mHandlerCallMutex);
      std::function<void()> connectionHandler;
      {
        std::lock_guard<std::mutex> lock(mPortsMutex);
        connectionHandler = mConnectionHandler;
      }
      if (connectionHandler) {
        connectionHandler();
      }
    }
    // Done even after the server is gone, so input already in the rings is still delivered.
    for (const auto &input : inputs) {
      DrainInput(*input);
    }
    UnregisterLetGoPorts();
  }
}

// The closed flag is checked before each record and the mutex is held across the handler calls.
// Unregister sets the flag and then takes the mutex, so no handler call follows its return. The
// handler's bytes lie in mDrainBuffer, which the next record overwrites, so it must copy what it
// keeps.
void LJackMidiClient::DrainInput(Port &port) {
  std::lock_guard<std::mutex> lock(port.mDeliveryMutex);
  RecordHeader header{};
  while (!port.mClosed.load() && port.mRing.Peek(&header, sizeof header) &&
         port.mRing.ReadSpace() >= sizeof header + header.size) {
    port.mRing.Read(nullptr, sizeof header);
    mDrainBuffer.resize(header.size);
    port.mRing.Read(mDrainBuffer.data(), header.size);
    if (port.mHandler) {
      port.mHandler(mDrainBuffer.data(), mDrainBuffer.size(), header.timeUs,
                    (header.flags & kRecordAfterLoss) != 0);
    }
  }
}

// ---- ports -----------------------------------------------------------------------------------

std::vector<JackPortEntry> LJackMidiClient::ListForeignMidiPorts(bool readable) {
  std::vector<JackPortEntry> entries;
  if (mServerGone.load()) {
    return entries;
  }
  const char **names = jack_get_ports(mClient, nullptr, JACK_DEFAULT_MIDI_TYPE,
                                      readable ? JackPortIsOutput : JackPortIsInput);
  if (names == nullptr) {
    return entries;
  }
  for (const char **name = names; *name != nullptr; ++name) {
    jack_port_t *port = jack_port_by_name(mClient, *name);
    // A port can vanish between the listing and this lookup, which then gives null.
    if (port == nullptr || jack_port_is_mine(mClient, port) != 0) {
      continue;
    }
    const std::string fullName = *name;
    const size_t shortLength = std::strlen(jack_port_short_name(port));
    if (fullName.size() < shortLength + 1) {
      continue;
    }
    // A full name is the client name, a colon and the short name. The cut goes by length, because
    // a client name may itself hold a colon: "synth:midi_out" has 14 characters and its short name
    // 8, which leaves 14 - 8 - 1 = 5, "synth".
    entries.push_back({fullName, fullName.substr(0, fullName.size() - shortLength - 1)});
  }
  jack_free(names);
  return entries;
}

bool LJackMidiClient::PortExists(const std::string &fullName) {
  return !mServerGone.load() && jack_port_by_name(mClient, fullName.c_str()) != nullptr;
}

// Called with mPortsMutex held, or two callers could pick the same slot. The store makes the port
// visible to the callbacks at once, so it must be fully set up by then. False when all kMaxPorts
// slots of that direction are taken.
bool LJackMidiClient::AddToSlots(Slots &slots, Port *port) {
  for (std::atomic<Port *> &slot : slots) {
    if (slot.load() == nullptr) {
      slot.store(port);
      return true;
    }
  }
  return false;
}

void LJackMidiClient::RemoveFromSlots(Slots &slots, Port *port) {
  for (std::atomic<Port *> &slot : slots) {
    if (slot.load() == port) {
      slot.store(nullptr);
    }
  }
}

LJackMidiClient::CallbackMark LJackMidiClient::MarkCallbacks() const {
  return {mProcessPasses.load(), mConnectPasses.load()};
}

// A mark of 6 is even, so no callback was running and nothing need be waited for. A mark of 7
// means one was inside: a counter still at 7 means wait, while 8 or more means that it has
// returned, even if a newer pass is running.
bool LJackMidiClient::HaveLetGo(const CallbackMark &mark) const {
  // A callback that starts after the port left its slot cannot find it; one that was running at
  // the mark has returned once its counter moved on.
  auto letGo = [](uint64_t marked, uint64_t now) { return marked % 2 == 0 || now != marked; };
  return letGo(mark.process, mProcessPasses.load()) && letGo(mark.connect, mConnectPasses.load());
}

void LJackMidiClient::LeaveCallback(std::atomic<uint64_t> &passes) {
  // Counted before the waiting flag is read, while WaitForCallbacks sets the flag before it reads
  // the counter. One side therefore sees the other, and no wake is lost.
  passes.fetch_add(1);
  if (mLetGoWaiting.exchange(false)) {
    mLetGoWake.release();
  }
  if (mHasRetired.load()) {
    WakeWorker();
  }
}

// Several callers may wait at once on the one flag and semaphore, so a wake can go to the wrong
// one. Each looks at its own mark again after every wake or tick of 10 ms, which also keeps the
// time limit when no callback returns at all.
bool LJackMidiClient::WaitForCallbacks(const CallbackMark &mark) {
  const uint32_t start = TimeGetTime();
  for (;;) {
    // Said before looking, so that a callback returning in between still wakes this wait.
    mLetGoWaiting.store(true);
    if (HaveLetGo(mark)) {
      return true;
    }
    if (TimeGetTime() - start >= kCallbackGraceMs) {
      return false;
    }
    (void)mLetGoWake.try_acquire_for(kLetGoTick);
  }
}

// The port must already be closed and out of reach of the callbacks. EnforceConnections checks
// mClosed under the same mutex, so it does not use the handle after this.
void LJackMidiClient::UnregisterFromServer(Port &port) {
  // Not while a connection check still looks at the port.
  std::lock_guard<std::mutex> lock(mEnforceMutex);
  if (!mServerGone.load()) {
    jack_port_unregister(mClient, port.mPort);
  }
}

void LJackMidiClient::UnregisterLetGoPorts() {
  if (!mHasRetired.load()) {
    return;
  }
  // Holds the ports alive once they leave mRetired, so that the server calls can be made after
  // mPortsMutex is released.
  std::vector<std::shared_ptr<Port>> letGo;
  {
    std::lock_guard<std::mutex> lock(mPortsMutex);
    std::erase_if(mRetired, [&](const auto &retired) {
      if (!HaveLetGo(retired.second)) {
        return false;
      }
      letGo.push_back(retired.first);
      return true;
    });
    mHasRetired.store(!mRetired.empty());
  }
  for (const auto &port : letGo) {
    UnregisterFromServer(*port);
  }
}

std::shared_ptr<LJackMidiClient::Port> LJackMidiClient::RegisterInput(
    const std::string &shortName, InputHandler handler, const std::string &trustedSource) {
  if (mServerGone.load()) {
    return nullptr;
  }
  jack_port_t *raw = jack_port_register(mClient, shortName.c_str(), JACK_DEFAULT_MIDI_TYPE,
                                        JackPortIsInput, 0);
  if (raw == nullptr) {
    return nullptr;
  }
  auto port = std::make_shared<Port>(true, raw, kInputRingSize);
  port->mHandler = std::move(handler);
  port->mTrustedSource = trustedSource;
  if (!trustedSource.empty()) {
    port->mTrustedPort.store(jack_port_by_name(mClient, trustedSource.c_str()));
  }
  // With a trusted source the port starts closed, as nothing is connected yet; EnforceConnections
  // opens it once that source is its sole connection.
  port->mAccepting.store(trustedSource.empty());
  std::lock_guard<std::mutex> lock(mPortsMutex);
  // The slot comes last, since Process may use the port from that moment on. On failure the raw
  // handle is given back by hand, because destroying a Port does not unregister it.
  if (!port->mRing.IsValid() || !AddToSlots(mInputSlots, port.get())) {
    jack_port_unregister(mClient, raw);
    return nullptr;
  }
  mInputs.push_back(port);
  return port;
}

std::shared_ptr<LJackMidiClient::Port> LJackMidiClient::RegisterOutput(
    const std::string &shortName) {
  if (mServerGone.load()) {
    return nullptr;
  }
  jack_port_t *raw = jack_port_register(mClient, shortName.c_str(), JACK_DEFAULT_MIDI_TYPE,
                                        JackPortIsOutput, 0);
  if (raw == nullptr) {
    return nullptr;
  }
  auto port = std::make_shared<Port>(false, raw, kOutputRingSize);
  // As for inputs, the port is complete before it enters its slot, and a failure gives the handle
  // back.
  std::lock_guard<std::mutex> lock(mPortsMutex);
  if (!port->mRing.IsValid() || !AddToSlots(mOutputSlots, port.get())) {
    jack_port_unregister(mClient, raw);
    return nullptr;
  }
  mOutputs.push_back(port);
  return port;
}

// A second call for the same port does nothing and may return before the first has finished. The
// closed flag goes up first, which stops DrainInput at its next record and makes a waiting Send
// give up with MMSYSERR_INVALHANDLE.
void LJackMidiClient::Unregister(const std::shared_ptr<Port> &port) {
  if (!port || port->mClosed.exchange(true)) {
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mPortsMutex);
    RemoveFromSlots(port->mInput ? mInputSlots : mOutputSlots, port.get());
    std::erase(port->mInput ? mInputs : mOutputs, port);
  }
  // Taken after the port has left its slot: only the callbacks running now may still hold it.
  const CallbackMark mark = MarkCallbacks();
  const bool letGo = WaitForCallbacks(mark);
  // On the client's thread the call may come from this port's own handler, with mDeliveryMutex
  // already held by DrainInput; locking it again would deadlock.
  if (port->mInput && mWorkerId.load() != std::this_thread::get_id()) {
    // Wait for a handler call in progress; the closed flag stops the drain after it.
    std::lock_guard<std::mutex> lock(port->mDeliveryMutex);
  }
  if (!letGo) {
    Platform::WriteStandardError("JACK: port " + port->mFullName +
                                 " is still held by a callback; it stays registered until the "
                                 "callback lets go of it\n");
    std::lock_guard<std::mutex> lock(mPortsMutex);
    // The shared pointer keeps the ring and the port in memory for the callback that still uses
    // them, even if the caller drops its own reference.
    mRetired.emplace_back(port, mark);
    mHasRetired.store(true);
    return;
  }
  UnregisterFromServer(*port);
}

MMRESULT LJackMidiClient::Send(Port &port, const uint8_t *bytes, size_t count, size_t maxEvent,
                               bool waitUntilSent, uint32_t timeoutMs) {
  if (port.mInput || bytes == nullptr || count == 0) {
    return MMSYSERR_INVALPARAM;
  }
  // One deadline covers the wait for the mutex, every chunk and the final wait. The ring is tried
  // before the clock is looked at, so a timeout of 0 still sends whatever fits at once.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::lock_guard<std::mutex> lock(port.mSendMutex);
  // The sender says it waits before it looks, so that the process callback, which wakes only a
  // waiting sender, cannot slip its progress in between.
  auto waitFor = [&](auto done) -> MMRESULT {
    for (;;) {
      port.mSenderWaiting.store(true);
      if (done()) {
        return MMSYSERR_NOERROR;
      }
      if (port.mClosed.load()) {
        return MMSYSERR_INVALHANDLE;
      }
      if (mServerGone.load()) {
        return MMSYSERR_NODRIVER;
      }
      const auto now = std::chrono::steady_clock::now();
      if (now >= deadline) {
        return MIDIERR_STILLPLAYING;
      }
      (void)port.mProgress.try_acquire_for(
          std::min<std::chrono::steady_clock::duration>(deadline - now, kWorkerTick));
    }
  };
  for (std::span<const uint8_t> chunk :
       SplitMidiChunks(std::span<const uint8_t>(bytes, count), maxEvent)) {
    const RecordHeader header{0, static_cast<uint32_t>(chunk.size()), 0};
    const MMRESULT result = waitFor([&] {
      return port.mRing.Write(&header, sizeof header, chunk.data(), chunk.size());
    });
    // Chunks written before a failure are not taken back and may still go out, so the caller can
    // be left with part of its message sent.
    if (result != MMSYSERR_NOERROR) {
      return result;
    }
  }
  if (!waitUntilSent) {
    return MMSYSERR_NOERROR;
  }
  // Process empties the ring, and mSendMutex keeps other senders from adding to it meanwhile, so
  // an empty ring means that this call's records have been taken.
  return waitFor([&] { return port.mRing.ReadSpace() == 0; });
}

// ---- connections -----------------------------------------------------------------------------

int LJackMidiClient::Connect(const std::string &source, const std::string &destination) {
  if (mServerGone.load()) {
    return -1;
  }
  const int result = jack_connect(mClient, source.c_str(), destination.c_str());
  // JACK answers EEXIST for a connection that is already there, which counts as success here.
  return result == EEXIST ? 0 : result;
}

int LJackMidiClient::Disconnect(const std::string &source, const std::string &destination) {
  if (mServerGone.load()) {
    return -1;
  }
  return jack_disconnect(mClient, source.c_str(), destination.c_str());
}

bool LJackMidiClient::IsConnectedTo(Port &port, const std::string &other) {
  return !mServerGone.load() && !port.mClosed.load() &&
         jack_port_connected_to(port.mPort, other.c_str()) != 0;
}

int LJackMidiClient::GetConnectionCount(Port &port) {
  if (mServerGone.load() || port.mClosed.load()) {
    return 0;
  }
  return jack_port_connected(port.mPort);
}

// While this holds, WorkerLoop repeats the check on each pass, at least every kWorkerTick, so a
// trusted port that has no connection yet is picked up without another notification.
bool LJackMidiClient::IsUnsettled(Port &port) {
  return port.mInput && !port.mTrustedSource.empty() && !port.mClosed.load() &&
         (!port.mAccepting.load() || jack_port_connected(port.mPort) != 1);
}

void LJackMidiClient::EnforceConnections(Port &port) {
  if (!port.mInput || port.mTrustedSource.empty()) {
    return;
  }
  std::lock_guard<std::mutex> lock(mEnforceMutex);
  if (port.mClosed.load() || mServerGone.load()) {
    return;
  }
  // A port the server no longer knows as ours (its handle may name another port by now) is
  // left alone: cutting that one's connections would hurt a stranger.
  const char *currentName = jack_port_name(port.mPort);
  if (jack_port_is_mine(mClient, port.mPort) == 0 || currentName == nullptr ||
      port.mFullName != currentName) {
    port.mAccepting.store(false);
    return;
  }
  bool trusted = false;
  bool stranger = false;
  const char **connections = jack_port_get_all_connections(mClient, port.mPort);
  if (connections != nullptr) {
    for (const char **name = connections; *name != nullptr; ++name) {
      if (port.mTrustedSource == *name) {
        trusted = true;
      } else if (jack_disconnect(mClient, *name, port.mFullName.c_str()) != 0) {
        stranger = true;
      }
    }
    jack_free(connections);
  }
  // Opens only if the trusted source was found and every other connection was cut. Trusted plus
  // one stranger that was cut gives true; if that cut fails, or there are no connections at all,
  // the input stays closed.
  port.mAccepting.store(trusted && !stranger);
}

bool LJackMidiClient::WaitForCycles(int count, uint32_t timeoutMs) {
  std::lock_guard<std::mutex> lock(mCycleWaitMutex);
  // With 41 cycles done and a count of 2 the target is 43. A callback already running counts as
  // the first when it ends. A negative count is treated as 0 and succeeds at once.
  const uint64_t target = mCycles.load() + static_cast<uint64_t>(std::max(count, 0));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Announced before the counter is read, so a cycle that ends in between still releases the
    // semaphore.
    mCycleWaiting.store(true);
    if (mCycles.load() >= target) {
      return true;
    }
    const auto now = std::chrono::steady_clock::now();
    if (mServerGone.load() || now >= deadline) {
      return false;
    }
    (void)mCycleWake.try_acquire_for(
        std::min<std::chrono::steady_clock::duration>(deadline - now, kWorkerTick));
  }
}

void LJackMidiClient::SetConnectionHandler(std::function<void()> handler) {
  std::unique_lock<std::mutex> call(mHandlerCallMutex, std::defer_lock);
  // On the client's thread the lock is skipped: the connection handler runs there with this mutex
  // held, and no other thread runs it.
  if (mWorkerId.load() != std::this_thread::get_id()) {
    call.lock();
  }
  std::lock_guard<std::mutex> lock(mPortsMutex);
  // The swap leaves the old handler in the parameter, so it is destroyed after both locks are
  // released and whatever it captured is not torn down under them.
  mConnectionHandler.swap(handler);
}

}  // namespace ZR
