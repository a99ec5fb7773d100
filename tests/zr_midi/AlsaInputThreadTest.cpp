// The ALSA backend's input thread over a scripted input side: a wait interrupted by a signal is
// repeated and input goes on arriving; any other failure of the wait is logged and marks every
// input failed, so that its port reports the device gone instead of falling silent.
#include "ZRFramework/Platform/Alsa/AlsaInputThread.h"

#include <gtest/gtest.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "tests/support/MidiTestReceiver.h"
#include "tests/support/WaitLimits.h"

namespace ZR {
namespace {

using namespace std::chrono_literals;

constexpr int kLocalPort = 3;
constexpr snd_seq_addr_t kDevice{20, 0};

// The sequencer's input side as a test plays it: polls fail with the errnos given, one each, and
// then wait on a descriptor that Deliver makes readable.
class ScriptedInputSource final : public IAlsaInputSource {
 public:
  ScriptedInputSource() : mInputFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
  ~ScriptedInputSource() { ::close(mInputFd); }

  void FailNextPolls(std::initializer_list<int> errors) {
    std::lock_guard<std::mutex> lock(mMutex);
    mFailures.insert(mFailures.end(), errors);
  }
  void Deliver(const snd_seq_event_t &event) {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mEvents.push_back(event);
    }
    const uint64_t one = 1;
    ASSERT_EQ(::write(mInputFd, &one, sizeof one), static_cast<ssize_t>(sizeof one));
  }
  int GetPollCount() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mPolls;
  }

  std::vector<pollfd> GetInputDescriptors() override { return {{mInputFd, POLLIN, 0}}; }
  int Poll(std::span<pollfd> descriptors) override {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      ++mPolls;
      if (!mFailures.empty()) {
        errno = mFailures.front();
        mFailures.pop_front();
        return -1;
      }
    }
    return ::poll(descriptors.data(), descriptors.size(), -1);
  }
  int ReadEvent(snd_seq_event_t *&event) override {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mEvents.empty()) {
      uint64_t value = 0;
      [[maybe_unused]] const ssize_t consumed = ::read(mInputFd, &value, sizeof value);
      return -EAGAIN;
    }
    mCurrent = mEvents.front();
    mEvents.pop_front();
    event = &mCurrent;
    return static_cast<int>(mEvents.size());
  }

 private:
  const int mInputFd;
  std::mutex mMutex;  // guards everything below
  std::deque<int> mFailures;
  std::deque<snd_seq_event_t> mEvents;
  snd_seq_event_t mCurrent{};
  int mPolls = 0;
};

snd_seq_event_t NoteOnFromTheDevice(unsigned char note) {
  snd_seq_event_t event;
  snd_seq_ev_clear(&event);
  snd_seq_ev_set_noteon(&event, 0, note, 100);
  event.source = kDevice;
  event.dest.port = kLocalPort;
  return event;
}

// Bounded: the thread gives no signal when it stops.
template <class Condition>
bool Eventually(Condition condition) {
  const auto deadline = Testing::WaitDeadline();
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

class AlsaInputThreadTest : public ::testing::Test {
 protected:
  std::shared_ptr<AlsaInputState> AddStartedInput(LAlsaInputThread &thread,
                                                  MidiTestReceiver &receiver, int localPort) {
    auto input = std::make_shared<AlsaInputState>(receiver, kDevice);
    input->gate.SetStarted(true);
    thread.AddInput(localPort, input);
    return input;
  }

  ScriptedInputSource mSource;
  MidiTestReceiver mReceiver;
};

TEST_F(AlsaInputThreadTest, AnInterruptedWaitIsRepeatedAndInputGoesOn) {
  mSource.FailNextPolls({EINTR, EINTR});
  ::testing::internal::CaptureStderr();
  std::unique_ptr<LAlsaInputThread> thread = LAlsaInputThread::Start(mSource);
  ASSERT_NE(thread, nullptr);
  const std::shared_ptr<AlsaInputState> input = AddStartedInput(*thread, mReceiver, kLocalPort);

  mSource.Deliver(NoteOnFromTheDevice(60));
  ASSERT_TRUE(mReceiver.WaitForShorts(1, Testing::kWaitLimit))
      << "input stopped after an interrupted wait";
  EXPECT_EQ(mReceiver.Shorts().front().message, 0x643C90u);
  EXPECT_GE(mSource.GetPollCount(), 3);
  EXPECT_FALSE(thread->HasFailed());
  EXPECT_FALSE(input->failed.load());
  thread.reset();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(AlsaInputThreadTest, AFailedWaitIsLoggedAndMarksEveryInputFailed) {
  for (const int error : {EBADF, ENOMEM, EINVAL}) {
    SCOPED_TRACE(std::strerror(error));
    ScriptedInputSource source;
    MidiTestReceiver receiver;
    source.FailNextPolls({error});
    ::testing::internal::CaptureStderr();
    std::unique_ptr<LAlsaInputThread> thread = LAlsaInputThread::Start(source);
    ASSERT_NE(thread, nullptr);
    const std::shared_ptr<AlsaInputState> before = AddStartedInput(*thread, receiver, kLocalPort);
    const bool failed = Eventually([&] { return thread->HasFailed(); });
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(failed) << "the thread did not stop";
    EXPECT_NE(log.find("ALSA MIDI input stopped"), std::string::npos) << log;
    EXPECT_NE(log.find(std::strerror(error)), std::string::npos) << log;
    EXPECT_TRUE(before->failed.load());
    // An input added later hears nothing either, and says so.
    const std::shared_ptr<AlsaInputState> after =
        AddStartedInput(*thread, receiver, kLocalPort + 1);
    EXPECT_TRUE(after->failed.load());
    // The thread has left: it neither spins on the failed wait nor reads input any more.
    EXPECT_EQ(source.GetPollCount(), 1);
    source.Deliver(NoteOnFromTheDevice(61));
    thread.reset();
    EXPECT_TRUE(receiver.Shorts().empty());
  }
}

}  // namespace
}  // namespace ZR
