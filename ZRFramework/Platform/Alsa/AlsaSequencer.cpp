/*
 * Runs one non-blocking sequencer handle for two sides. The input thread polls and reads through
 * GetInputDescriptors, Poll and ReadEvent without a lock, while port changes, subscription checks
 * and sends take mControlMutex. Open creates the client before it starts the thread, and the
 * destructor ends them in reverse. Sends go through Output, which pushes out one event at a time
 * and waits for room until a deadline.
 */
#include "ZRFramework/Platform/Alsa/AlsaSequencer.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "ZRFramework/Platform/Alsa/AlsaMidiBackend.h"
#include "ZRFramework/Platform/Midi/MidiPortNaming.h"

namespace ZR {

namespace {

// Bound of a short message's send; long messages bring their own.
constexpr uint32_t kShortSendTimeoutMs = 10000;

}  // namespace

std::shared_ptr<LAlsaSequencer> LAlsaSequencer::Open() {
  // Asking the library to open a missing device makes it print an error; a missing sequencer is
  // normal here (containers, build machines), so look first.
  if (!CanOpenAlsaSequencer()) {
    return nullptr;
  }
  snd_seq_t *sequencer = nullptr;
  // Non-blocking mode makes a full output side return -EAGAIN instead of stalling, which is what
  // lets Output keep its own deadline.
  if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) {
    return nullptr;
  }
  snd_seq_set_client_name(sequencer, kOwnMidiClientName);
  // From here the shared pointer owns the handle, so the null return below, when no thread could
  // be started, still closes it through the destructor.
  std::shared_ptr<LAlsaSequencer> opened(new LAlsaSequencer(sequencer));
  opened->mInputThread = LAlsaInputThread::Start(*opened);
  if (!opened->mInputThread) {
    return nullptr;
  }
  return opened;
}

LAlsaSequencer::LAlsaSequencer(snd_seq_t *sequencer)
    : mSequencer(sequencer), mClient(snd_seq_client_id(sequencer)) {}

LAlsaSequencer::~LAlsaSequencer() {
  mInputThread.reset();
  snd_seq_close(mSequencer);
}

std::vector<pollfd> LAlsaSequencer::GetInputDescriptors() {
  const int count = snd_seq_poll_descriptors_count(mSequencer, POLLIN);
  // A negative error count becomes 0 here; cast directly to size_t it would ask for an enormous
  // vector.
  std::vector<pollfd> descriptors(static_cast<size_t>(std::max(count, 0)));
  const int filled =
      count > 0 ? snd_seq_poll_descriptors(mSequencer, descriptors.data(),
                                           static_cast<unsigned>(count), POLLIN)
                : 0;
  descriptors.resize(static_cast<size_t>(std::max(filled, 0)));
  return descriptors;
}

int LAlsaSequencer::Poll(std::span<pollfd> descriptors) {
  // The timeout of -1 means no limit, so only a ready descriptor, an error or a signal ends the
  // wait.
  return ::poll(descriptors.data(), descriptors.size(), -1);
}

int LAlsaSequencer::ReadEvent(snd_seq_event_t *&event) {
  // The event lies in the library's own input buffer, so it must be used or copied before the next
  // read.
  return snd_seq_event_input(mSequencer, &event);
}

std::vector<MidiPortInfo> LAlsaSequencer::ListPorts(MidiPortDirection direction) {
  std::vector<AlsaPortEntry> entries;
  snd_seq_client_info_t *client = nullptr;
  snd_seq_port_info_t *port = nullptr;
  snd_seq_client_info_alloca(&client);
  snd_seq_port_info_alloca(&port);
  // The query looks for the next higher number, so starting at -1 makes client 0 the first
  // candidate.
  snd_seq_client_info_set_client(client, -1);
  while (snd_seq_query_next_client(mSequencer, client) >= 0) {
    const int clientId = snd_seq_client_info_get_client(client);
    const char *name = snd_seq_client_info_get_name(client);
    snd_seq_port_info_set_client(port, clientId);
    // Set back for each client; otherwise the search would go on from the previous client's last
    // port and skip lower numbers.
    snd_seq_port_info_set_port(port, -1);
    while (snd_seq_query_next_port(mSequencer, port) >= 0) {
      entries.push_back({clientId, name != nullptr ? name : "", snd_seq_port_info_get_port(port),
                         snd_seq_port_info_get_capability(port)});
    }
  }
  return ListAlsaMidiPorts(entries, mClient, direction);
}

bool LAlsaSequencer::IsListed(const MidiPortInfo &port, MidiPortDirection direction) {
  // The listing is taken afresh, so a port that has gone since the caller saw it gives false.
  const std::vector<MidiPortInfo> ports = ListPorts(direction);
  return std::find(ports.begin(), ports.end(), port) != ports.end();
}

int LAlsaSequencer::CreateLocalPort(const std::string &name, unsigned capability) {
  std::lock_guard<std::mutex> lock(mControlMutex);
  return snd_seq_create_simple_port(
      mSequencer, name.c_str(), capability,
      SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
}

void LAlsaSequencer::DeleteLocalPort(int port) {
  std::lock_guard<std::mutex> lock(mControlMutex);
  snd_seq_delete_simple_port(mSequencer, port);
}

int LAlsaSequencer::ConnectFrom(int localPort, const snd_seq_addr_t &device) {
  std::lock_guard<std::mutex> lock(mControlMutex);
  return snd_seq_connect_from(mSequencer, localPort, device.client, device.port);
}

int LAlsaSequencer::ConnectTo(int localPort, const snd_seq_addr_t &device) {
  std::lock_guard<std::mutex> lock(mControlMutex);
  return snd_seq_connect_to(mSequencer, localPort, device.client, device.port);
}

void LAlsaSequencer::DisconnectFrom(int localPort, const snd_seq_addr_t &device) {
  std::lock_guard<std::mutex> lock(mControlMutex);
  snd_seq_disconnect_from(mSequencer, localPort, device.client, device.port);
}

void LAlsaSequencer::DisconnectTo(int localPort, const snd_seq_addr_t &device) {
  std::lock_guard<std::mutex> lock(mControlMutex);
  snd_seq_disconnect_to(mSequencer, localPort, device.client, device.port);
}

bool LAlsaSequencer::IsSubscribed(const snd_seq_addr_t &sender,
                                  const snd_seq_addr_t &destination) {
  snd_seq_port_subscribe_t *subscription = nullptr;
  snd_seq_port_subscribe_alloca(&subscription);
  snd_seq_port_subscribe_set_sender(subscription, &sender);
  snd_seq_port_subscribe_set_dest(subscription, &destination);
  std::lock_guard<std::mutex> lock(mControlMutex);
  // Any error counts as not subscribed, including the one for a device that has disappeared.
  return snd_seq_get_port_subscription(mSequencer, subscription) == 0;
}

void LAlsaSequencer::AddInput(int localPort, std::shared_ptr<AlsaInputState> input) {
  mInputThread->AddInput(localPort, std::move(input));
}

void LAlsaSequencer::RemoveInput(int localPort) { mInputThread->RemoveInput(localPort); }

// Waits until the sequencer takes output again; false means the deadline passed or polling failed.
// Output calls it with mControlMutex held, so other sends and port changes wait as well.
bool LAlsaSequencer::WaitWritable(std::chrono::steady_clock::time_point deadline) {
  const int count = snd_seq_poll_descriptors_count(mSequencer, POLLOUT);
  std::vector<pollfd> descriptors(static_cast<size_t>(std::max(count, 1)));
  const int filled = snd_seq_poll_descriptors(mSequencer, descriptors.data(),
                                              static_cast<unsigned>(descriptors.size()), POLLOUT);
  if (filled <= 0) {
    return false;
  }
  for (;;) {
    // The cast cuts off fractions: with 0.7 ms left the count is 0 and the wait ends as expired.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return false;
    }
    // Each poll lasts at most 1000 ms, which also keeps the value within int. After a timeout or
    // an interrupting signal the loop works out the remaining time again, so 2500 ms is waited as
    // about 1000, 1000 and 500.
    const int ready = ::poll(descriptors.data(), static_cast<nfds_t>(filled),
                             static_cast<int>(std::min<int64_t>(left.count(), 1000)));
    if (ready > 0) {
      return true;
    }
    if (ready < 0 && errno != EINTR) {
      return false;
    }
  }
}

MMRESULT LAlsaSequencer::Output(int localPort, std::span<snd_seq_event_t> events,
                                uint32_t timeoutMs) {
  // Taken before the lock and shared by all events: with a timeout of 1000 ms, four events and the
  // wait for the mutex have 1000 ms together. With 0, a send still succeeds if it never has to
  // wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::lock_guard<std::mutex> lock(mControlMutex);
  for (snd_seq_event_t &event : events) {
    snd_seq_ev_set_source(&event, localPort);
    // The event is addressed to the port's subscribers, so it reaches the device only while the
    // subscription stands. Direct delivery bypasses the sequencer's queues.
    snd_seq_ev_set_subs(&event);
    snd_seq_ev_set_direct(&event);
    for (;;) {
      const int result = snd_seq_event_output(mSequencer, &event);
      if (result >= 0) {
        break;
      }
      // Only -EAGAIN is worth waiting for; any other error ends the send at once. Events drained
      // earlier in the loop have already gone out, so a failure can leave a long message partly
      // sent.
      if (result != -EAGAIN || !WaitWritable(deadline)) {
        snd_seq_drop_output(mSequencer);
        return result == -EAGAIN ? MIDIERR_STILLPLAYING : MMSYSERR_ERROR;
      }
    }
    for (;;) {
      // Zero means the buffer is empty, a positive result is the number of bytes still in it, and
      // both a positive result and -EAGAIN call for another wait.
      const int result = snd_seq_drain_output(mSequencer);
      if (result == 0) {
        break;
      }
      if ((result > 0 || result == -EAGAIN) && WaitWritable(deadline)) {
        continue;
      }
      // Whatever is still buffered would otherwise go out with the next message.
      snd_seq_drop_output(mSequencer);
      return result > 0 || result == -EAGAIN ? MIDIERR_STILLPLAYING : MMSYSERR_ERROR;
    }
  }
  return MMSYSERR_NOERROR;
}

MMRESULT LAlsaSequencer::OutputShort(int localPort, const uint8_t *bytes, size_t count) {
  snd_seq_event_t event;
  {
    // The lock covers only the shared encoder and must end before Output, which takes the same
    // non-recursive mutex. The encoded event is a local, so another send may use the encoder in
    // between.
    std::lock_guard<std::mutex> lock(mControlMutex);
    if (!mEncoder.Encode(bytes, count, event)) {
      return MMSYSERR_INVALPARAM;
    }
  }
  return Output(localPort, std::span<snd_seq_event_t>(&event, 1), kShortSendTimeoutMs);
}

}  // namespace ZR
