#pragma once
// The splash screen: an image with a progress bar, shown while the program starts, on a thread
// of its own that the start-up code drives with thread messages. (This program never opens it:
// the host names no splash image.)
//
// The thread and this object share their state through a reference each: a thread that does
// not end in time after Stop is left to finish on its own, and this object can go meanwhile
// without freeing anything under it. The thread's own complaints are written to the debug
// output by the user-interface thread (in Start and Stop), which alone writes there.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Platform/SplashWindow.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"

namespace ZR {

// Thread messages of the splash thread.
inline constexpr uint32_t kSplashSetProgress = 1026;   // wParam: the position 0 to 100
inline constexpr uint32_t kSplashAnimate = 1028;       // wParam: start | end << 16; lParam: seconds
inline constexpr uint32_t kSplashSetBarColor = 1033;   // lParam: the colour as 0x00BBGGRR
inline constexpr uint32_t kSplashQuit = 0x12;          // ends the thread
// The animation's step period.
inline constexpr uint32_t kSplashStepMs = 250;
// How long Start waits for the window, and Stop for the thread's end.
inline constexpr uint32_t kSplashStartTimeoutMs = 5000;
inline constexpr uint32_t kSplashStopTimeoutMs = 1000;

class SplashThread {
 public:
  using WindowMaker = std::function<std::unique_ptr<Platform::ISplashWindow>()>;
  using DebugWriter = std::function<void(std::string_view)>;

  // An X11 splash window and the process's debug output, unless the caller gives others.
  explicit SplashThread(WindowMaker windowMaker = {}, DebugWriter debugWriter = {});
  // Stops a running thread.
  ~SplashThread();
  SplashThread(const SplashThread &) = delete;
  SplashThread &operator=(const SplashThread &) = delete;

  // Takes the bitmap's pixels when no image is set yet; a later call changes nothing.
  void SetImage(const ConstRCPtr<LBitmap> &bitmap);
  // Starts the thread and waits up to 5000 ms (on the program's clock) until its window shows;
  // "Error starting SplashThread\n" when it did not. Nothing when a thread runs already.
  void Start();
  // Stops a running animation and sets the bar to the position.
  void SetProgress(int32_t position);
  // Sets the bar to start, then moves it to end over the seconds: every 250 ms a step of
  // (end - start) / (seconds x 4), seconds x 4 times. With seconds of 0 or less the bar goes to
  // end at once.
  void AnimateProgress(int32_t start, int32_t end, int32_t seconds);
  // Posts a thread message (kSplash...); nothing without a running thread.
  void PostThreadMessage(uint32_t message, uint32_t wParam, int32_t lParam);
  // Ends the thread: waits up to 1000 ms for it, and leaves a thread that has not ended by
  // then to finish on its own (logged, never killed).
  void Stop();

  bool IsRunning() const { return mThread.joinable(); }

  struct SShared;

 private:
  void Flush();

  WindowMaker mWindowMaker;
  DebugWriter mDebugWriter;
  std::vector<uint32_t> mPixels;  // straight ARGB of the image; empty while none is set
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  std::wstring mTitle;  // the window's title, empty by default
  std::shared_ptr<SShared> mShared;  // the running thread's state
  std::thread mThread;
};

}  // namespace ZR
