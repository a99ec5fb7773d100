/*
 * Runs a splash window on its own thread, steered by a message queue. Start copies the image and
 * title into a shared state block, launches the thread and waits for its window. Later calls only
 * append messages under the block's mutex, and the thread takes them in order, moving the bar
 * between them while an animation runs. Stop queues the quit message behind whatever is still
 * waiting, then joins the thread or detaches it on timeout. Texts logged by the thread stay in the
 * block until Start or Stop flushes them.
 */
#include "ZRFramework/System/SplashThread.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <ostream>

#include "ZRFramework/System/DebugOutput.h"
#include "ZRFramework/Threads/Clock.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

struct SplashThread::SShared {
  struct SMessage {
    uint32_t message;
    uint32_t wParam;
    int32_t lParam;
  };

  // Set before the thread starts, then read by it alone.
  WindowMaker windowMaker;
  std::vector<uint32_t> pixels;
  int32_t width = 0;
  int32_t height = 0;
  std::string title;

  std::mutex mutex;
  std::condition_variable messageArrived;  // for the thread
  std::condition_variable stateChanged;    // for Start and Stop
  std::deque<SMessage> messages;           // guarded by mutex
  bool started = false;                    // guarded by mutex: the window shows
  bool finished = false;                   // guarded by mutex: the thread has done its work
  std::vector<std::string> debugTexts;     // guarded by mutex: for the user-interface thread

  // Takes the mutex itself, which is not recursive, so it must not be called with the lock held.
  void Log(const char *text) {
    std::lock_guard<std::mutex> lock(mutex);
    debugTexts.emplace_back(text);
  }
};

namespace {

using Shared = SplashThread::SShared;

// The thread: shows the window, then follows the messages and the animation's steps until told
// to quit.
void RunSplash(const std::shared_ptr<Shared> &shared) {
  // Must be the thread's last act on each way out: Stop takes the flag to mean that the window is
  // gone and a join will be short.
  auto finish = [&] {
    std::lock_guard<std::mutex> lock(shared->mutex);
    shared->finished = true;
    shared->stateChanged.notify_all();
  };
  // Without an image there is nothing to show; Start finds no window when its wait ends.
  if (shared->pixels.empty()) {
    finish();
    return;
  }
  std::unique_ptr<Platform::ISplashWindow> window =
      shared->windowMaker ? shared->windowMaker() : Platform::CreateX11SplashWindow();
  std::string error;
  if (window == nullptr ||
      !window->Create(shared->pixels, shared->width, shared->height, shared->title, error)) {
    shared->Log("Unable to create SplashWnd\n");
    // The window goes before the flag is set, so a Stop that sees finished never overlaps its
    // destruction.
    window.reset();
    finish();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(shared->mutex);
    shared->started = true;
    shared->stateChanged.notify_all();
  }

  IClock &clock = GetClock();
  int32_t position = 0;
  bool animating = false;
  int32_t step = 0;
  int64_t stepsLeft = 0;
  uint32_t nextStep = 0;
  // The clamped value is kept as the position, so later steps count on from what the bar was
  // given: 120 is stored as 100.
  auto setProgress = [&](int32_t value) {
    position = std::clamp(value, 0, 100);
    window->SetProgress(position);
  };

  for (;;) {
    Shared::SMessage message{};
    bool haveMessage = false;
    {
      std::unique_lock<std::mutex> lock(shared->mutex);
      for (;;) {
        // Messages are looked at before the step time, so a waiting message goes ahead of a step
        // that is already due.
        if (!shared->messages.empty()) {
          message = shared->messages.front();
          shared->messages.pop_front();
          haveMessage = true;
          break;
        }
        if (!animating) {
          clock.WaitFor(lock, shared->messageArrived, INFINITE,
                        [&] { return !shared->messages.empty(); });
          continue;
        }
        // The signed difference survives the wrap of the 32-bit clock: with nextStep at 100 and
        // the time at 4294967196, 200 ms are left.
        const auto left = static_cast<int32_t>(nextStep - clock.GetTime());
        if (left <= 0) break;
        clock.WaitFor(lock, shared->messageArrived, static_cast<uint32_t>(left),
                      [&] { return !shared->messages.empty(); });
      }
    }

    if (!haveMessage) {
      // One step of the animation.
      setProgress(position + step);
      if (--stepsLeft <= 0) {
        animating = false;
      } else {
        // Counted from the planned time and not from now, so one late step does not delay those
        // after it.
        nextStep += kSplashStepMs;
      }
      continue;
    }
    if (message.message == kSplashQuit) break;
    switch (message.message) {
      case kSplashSetProgress:
        animating = false;
        setProgress(static_cast<int32_t>(message.wParam));
        break;
      case kSplashAnimate: {
        const auto start = static_cast<int32_t>(message.wParam & 0xFFFF);
        const auto end = static_cast<int32_t>(message.wParam >> 16);
        // Four steps a second, one for each 250 ms; 64 bits keep a large number of seconds from
        // overflowing. From 20 to 80 in 3 seconds gives 12 steps of 5.
        const int64_t steps = int64_t{message.lParam} * 4;
        setProgress(start);
        if (steps <= 0) {
          // No time to animate in: the bar is at its end at once.
          animating = false;
          setProgress(end);
          break;
        }
        step = static_cast<int32_t>((end - start) / steps);
        stepsLeft = steps;
        animating = true;
        nextStep = clock.GetTime() + kSplashStepMs;
        break;
      }
      case kSplashSetBarColor:
        // A window that reports no bar yet is given position 0 first, then the colour.
        if (!window->HasProgressBar()) setProgress(0);
        window->SetBarColor(static_cast<uint32_t>(message.lParam));
        break;
      default:
        break;
    }
  }
  window->Destroy();
  window.reset();
  finish();
}

}  // namespace

SplashThread::SplashThread(WindowMaker windowMaker, DebugWriter debugWriter)
    : mWindowMaker(std::move(windowMaker)), mDebugWriter(std::move(debugWriter)) {
  if (!mDebugWriter) {
    mDebugWriter = [](std::string_view text) { GetDebugOutput().GetStream() << text << std::flush; };
  }
}

SplashThread::~SplashThread() { Stop(); }

void SplashThread::SetImage(const ConstRCPtr<LBitmap> &bitmap) {
  if (!mPixels.empty() || bitmap.IsNull()) return;
  const SizeT<int32_t> size = bitmap->GetSize();
  if (size.width <= 0 || size.height <= 0) return;
  // Filled row by row from the top, and moved into the member only when complete, since a
  // non-empty mPixels means that an image is set.
  std::vector<uint32_t> pixels;
  pixels.reserve(static_cast<size_t>(size.width) * static_cast<size_t>(size.height));
  for (int32_t y = 0; y < size.height; ++y) {
    for (int32_t x = 0; x < size.width; ++x) pixels.push_back(bitmap->GetPixel(x, y).ToARGB());
  }
  mPixels = std::move(pixels);
  mWidth = size.width;
  mHeight = size.height;
}

void SplashThread::Start() {
  // Stop leaves the thread object unjoinable whether it joins or detaches, so Start works again
  // afterwards.
  if (mThread.joinable()) return;
  auto shared = std::make_shared<SShared>();
  shared->windowMaker = mWindowMaker;
  shared->pixels = mPixels;
  shared->width = mWidth;
  shared->height = mHeight;
  shared->title = ToUtf8(StringT<wchar_t, char>(mTitle.c_str()));
  mShared = shared;
  mThread = std::thread([shared] { RunSplash(shared); });
  bool started = false;
  {
    std::unique_lock<std::mutex> lock(shared->mutex);
    started = GetClock().WaitFor(lock, shared->stateChanged, kSplashStartTimeoutMs,
                                 [&] { return shared->started; });
  }
  // The thread's own texts come out first, so a reason it logged precedes the general error below.
  Flush();
  if (!started) mDebugWriter("Error starting SplashThread\n");
}

void SplashThread::PostThreadMessage(uint32_t message, uint32_t wParam, int32_t lParam) {
  if (!mThread.joinable() || mShared == nullptr) return;
  std::lock_guard<std::mutex> lock(mShared->mutex);
  mShared->messages.push_back({message, wParam, lParam});
  mShared->messageArrived.notify_all();
}

void SplashThread::SetProgress(int32_t position) {
  PostThreadMessage(kSplashSetProgress, static_cast<uint32_t>(position), 0);
}

void SplashThread::AnimateProgress(int32_t start, int32_t end, int32_t seconds) {
  // Packs both positions into one word, 16 bits each: 10 and 60 become 60 * 65536 + 10 = 3932170,
  // which the thread splits again.
  const uint32_t wParam =
      (static_cast<uint32_t>(start) & 0xFFFF) | ((static_cast<uint32_t>(end) & 0xFFFF) << 16);
  PostThreadMessage(kSplashAnimate, wParam, seconds);
}

void SplashThread::Stop() {
  if (mThread.joinable()) {
    PostThreadMessage(kSplashQuit, 0, 0);
    const std::shared_ptr<SShared> shared = mShared;
    bool finished = false;
    {
      std::unique_lock<std::mutex> lock(shared->mutex);
      finished = GetClock().WaitFor(lock, shared->stateChanged, kSplashStopTimeoutMs,
                                    [&] { return shared->finished; });
    }
    Flush();
    if (finished) {
      mThread.join();
    } else {
      // Killing a thread could leave the display connection or a lock half-done; it keeps its
      // own reference to the state and ends whenever its window lets it.
      mDebugWriter("SplashThread did not end within 1000 ms; left to end on its own\n");
      mThread.detach();
    }
    // From here Flush has nothing to read; a detached thread keeps the block alive through its own
    // reference.
    mShared = nullptr;
  }
  mTitle.clear();
}

void SplashThread::Flush() {
  if (mShared == nullptr) return;
  std::vector<std::string> texts;
  {
    std::lock_guard<std::mutex> lock(mShared->mutex);
    // Swapping keeps the lock short: the writer runs outside it and cannot hold up the thread.
    texts.swap(mShared->debugTexts);
  }
  for (const std::string &text : texts) mDebugWriter(text);
}

}  // namespace ZR
