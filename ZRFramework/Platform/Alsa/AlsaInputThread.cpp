/*
 * Runs the thread that moves sequencer events to the open input ports. Run waits in poll,
 * ReadEvents drains what has arrived, and HandleEvent finds the port's state, decodes the event to
 * bytes and feeds that port's parser, which delivers through the gate. Other threads reach it only
 * through the mutex-guarded port map and atomic flags.
 */
#include "ZRFramework/Platform/Alsa/AlsaInputThread.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "ZRFramework/Platform/StandardError.h"

namespace ZR {

uint64_t AlsaSteadyMilliseconds() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

std::unique_ptr<LAlsaInputThread> LAlsaInputThread::Start(IAlsaInputSource &source) {
  const int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd < 0) {
    return nullptr;
  }
  return std::unique_ptr<LAlsaInputThread>(new LAlsaInputThread(source, wakeFd));
}

LAlsaInputThread::LAlsaInputThread(IAlsaInputSource &source, int wakeFd)
    : mSource(source), mWakeFd(wakeFd), mThread([this] { Run(); }) {}

LAlsaInputThread::~LAlsaInputThread() {
  // The flag is set before the wake-up, so the woken loop sees it. The eventfd stays readable
  // until read, so a wake-up sent before poll begins is not lost. Closing waits for the join
  // because the thread still uses the descriptor.
  mStopping.store(true);
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(mWakeFd, &one, sizeof one);
  mThread.join();
  ::close(mWakeFd);
}

void LAlsaInputThread::AddInput(int localPort, std::shared_ptr<AlsaInputState> input) {
  std::lock_guard<std::mutex> lock(mInputsMutex);
  // Checked under the lock Fail holds, so an input is marked either here or by Fail's loop, never
  // missed between them.
  if (mFailed.load()) {
    input->failed.store(true);
  }
  mInputs[localPort] = std::move(input);
}

void LAlsaInputThread::RemoveInput(int localPort) {
  std::lock_guard<std::mutex> lock(mInputsMutex);
  // An event already in HandleEvent holds its own reference and may still be delivered after this
  // returns.
  mInputs.erase(localPort);
}

void LAlsaInputThread::Run() {
  std::vector<pollfd> descriptors = mSource.GetInputDescriptors();
  // Kept last, because the loop finds the wake-up descriptor with back().
  descriptors.push_back({mWakeFd, POLLIN, 0});
  LAlsaEventDecoder decoder;
  std::vector<uint8_t> bytes;
  while (!mStopping.load()) {
    if (mSource.Poll(descriptors) < 0) {
      const int error = errno;
      if (error == EINTR) {
        continue;
      }
      Fail(error);
      return;
    }
    if (descriptors.back().revents != 0) {
      uint64_t value = 0;
      // Reading resets the counter; otherwise every later poll would return at once.
      [[maybe_unused]] const ssize_t consumed = ::read(mWakeFd, &value, sizeof value);
    }
    ReadEvents(decoder, bytes);
  }
}

void LAlsaInputThread::Fail(int error) {
  Platform::WriteStandardError("ALSA MIDI input stopped: waiting for input failed: " +
                               std::string(std::strerror(error)) + "\n");
  {
    std::lock_guard<std::mutex> lock(mInputsMutex);
    for (auto &entry : mInputs) {
      entry.second->failed.store(true);
    }
    // Last: whoever sees the thread failed (HasFailed reads it without the lock) finds every
    // input it had marked failed already.
    mFailed.store(true);
  }
}

void LAlsaInputThread::ReadEvents(LAlsaEventDecoder &decoder, std::vector<uint8_t> &bytes) {
  for (;;) {
    snd_seq_event_t *event = nullptr;
    const int result = mSource.ReadEvent(event);
    if (result == -ENOSPC) {
      // The sequencer's input pool overflowed and events were lost: no message in progress
      // can be trusted any more.
      std::lock_guard<std::mutex> lock(mInputsMutex);
      for (auto &entry : mInputs) {
        entry.second->resynchronise.store(true);
      }
      // Events that survived the overflow may still be queued, so draining goes on. Each parser is
      // reset later, by HandleEvent, when its device's next event comes.
      continue;
    }
    if (result < 0 || event == nullptr) {
      return;
    }
    HandleEvent(*event, decoder, bytes);
  }
}

void LAlsaInputThread::HandleEvent(const snd_seq_event_t &event, LAlsaEventDecoder &decoder,
                                   std::vector<uint8_t> &bytes) {
  std::shared_ptr<AlsaInputState> input;
  {
    std::lock_guard<std::mutex> lock(mInputsMutex);
    const auto found = mInputs.find(event.dest.port);
    if (found == mInputs.end()) {
      return;
    }
    // The shared reference keeps the input alive once the lock is gone, so the receiver runs
    // without the mutex held and may add or remove inputs.
    input = found->second;
  }
  if (!IsFromConnectedDevice(event, input->device)) {
    return;
  }
  if (input->resynchronise.exchange(false)) {
    input->parser.Resynchronise();
  }
  if (!decoder.Decode(event, bytes)) {
    return;
  }
  // Time stamps count milliseconds from the input's start: 5250 with a start of 5000 gives 250.
  // The 32-bit value wraps after about 49.7 days.
  CGatedStreamSink sink(input->gate,
                        static_cast<uint32_t>(AlsaSteadyMilliseconds() - input->startMs.load()));
  input->parser.Feed(bytes.data(), bytes.size(), sink);
}

}  // namespace ZR
