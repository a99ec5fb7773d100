#pragma once
// The host of the application object: takes the process from main through GTK's start, the
// control factory with the application descriptor, the single-instance check and the debug
// switches to the application object, its start-up, the main window and the run step, and back
// down through the shut-down. main calls its steps in order (Panel/Main/main.cpp):
//
//   InitWindowing -> InitApplication -> InitInstance -> Run (or ExitInstance) -> Shutdown
//
// and the process exits with the host's exit code: 1 after a start that failed, so that a
// launcher or a script learns of it, 0 otherwise. The host also owns the splash hooks (this
// program names no splash image) and the folders the application object forwards to it.
// Main thread only; it becomes the user-interface thread.
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZRFramework/Application/ApplicationBase.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/StringTable.h"
#include "ZRFramework/Platform/EndRequests.h"
#include "ZRFramework/Platform/SingleInstance.h"
#include "ZRFramework/System/SplashThread.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// The arguments as one command line, each quoted as Windows quotes them when it holds a blank,
// a tab or a double quote, or is empty.
std::string JoinCommandLine(int argc, const char *const *argv);

// What the command line's debug switches ask for: "-DEBUG_CONSOLE" opens the console;
// "-DEBUG_CONSOLE:<port>:<host>" (the port of two characters or more) sends the debug output to
// that port and, when one is given, that host. The switches are matched without regard to case,
// and the host is taken in upper case.
struct SDebugSwitches {
  bool openConsole = false;
  std::optional<int32_t> port;
  std::string host;
};
SDebugSwitches ParseDebugSwitches(std::string_view commandLineUtf8);

// Start-up results by which an application asks to keep running without a main window.
bool IsKeepRunningWithoutWindowResult(ZRRESULT result);

class LFrameworkHost {
 public:
  using String = StringT<wchar_t, char>;

  LFrameworkHost();
  virtual ~LFrameworkHost();
  LFrameworkHost(const LFrameworkHost &) = delete;
  LFrameworkHost &operator=(const LFrameworkHost &) = delete;

  // Takes the command line, names the program and starts GTK. False, with the reason on
  // standard error, when there is no display.
  bool InitWindowing(int argc, const char *const *argv);
  // The user's language, which selects the descriptor's texts; the splash image name is empty.
  void SetUserLanguage(uint32_t language) { mUserLanguage = language; }
  // The descriptor loaded, the framework strings kept, the single-instance decision made; the
  // first instance listens for later starts from here on and keeps what they hand over until
  // its main window exists. False ends the process: a later start that handed its command line
  // over, one that could not hand it over in time (with the reason on standard error: a second
  // editor is never started beside a running one), or a start-up error (after its error box).
  virtual bool InitApplication();
  // The debug switches. True.
  virtual bool InitInstance();
  // The application object made and started, the main window shown, the run step run, the
  // object shut down and let go. From the object's making on, the session's end signals and the
  // display's loss end it as its exit does. Returns 1. Raises on a failed start-up step.
  virtual int32_t Run();
  // Whether the process ends as soon as the run step is over and the application has stored
  // what outlives it (StoreBeforeEnd), instead of letting go of its windows, controls, engine
  // and factory one object at a time: the end of the process gives all of that back at once,
  // while walking it touches every page of the program's memory (slow after the toolkit forked
  // a helper, which leaves each page to be copied on its first write). The leak checker's builds
  // let go of everything, so that it sees what the program leaks.
  void SetEndWithoutReleasing(bool end) { mEndWithoutReleasing = end; }
  virtual int32_t ExitInstance() { return 1; }
  // Lets go of the control factory and the framework string table; on every path out.
  virtual void Shutdown();
  // After an exception out of Run: the start-up error box, then the application shut down and
  // let go as after a normal run.
  void AbortRun(const std::exception *error);
  // The process's exit code for what the steps came to: 1 after a start that failed (no
  // display; a start-up error or a failed start-up step of Run, after the error box), else 0:
  // after a run, and after a later start that handed its command line over or found the running
  // editor not taking it (a second editor is not wanted then).
  int GetExitCode() const { return mStartFailed ? 1 : 0; }

  // ---- Splash hooks ----
  virtual String GetSplashImagePath();
  virtual void ShowSplashScreen();
  virtual void HideSplashScreen();
  bool IsSplashShowing() const { return mSplash != nullptr; }

  // ---- What the application object forwards ----
  virtual String GetFolder(int32_t id);
  String GetProductName();
  String GetCompanyName();

  bool IsFirstInstance() const { return mFirstInstance; }
  const RCPtr<LControlFactory> &GetControlFactory() const { return mControlFactory; }
  const RCPtr<LStringTable> &GetFrameworkStrings() const { return mFrameworkStrings; }
  const RCPtr<LApplicationBaseCommon> &GetApplication() const { return mApplication; }
  const String &GetCommandLine() const { return mCommandLine; }
  void SetSplashImageName(const String &name) { mSplashImageName = name; }

 protected:
  virtual RCPtr<LApplicationBaseCommon> CreateApplication(const RCPtr<LControlFactory> &factory,
                                                          const RCPtr<LStringTable> &strings,
                                                          const String &commandLine) = 0;
  // The splash window's thread; tests give it another window.
  virtual std::unique_ptr<SplashThread> CreateSplashThread();
  // The folder of the lock and the socket; empty: run without either.
  virtual std::string GetSingleInstanceFolder();
  // The start-up error box, without owner.
  void ShowStartupErrorBox();

 private:
  void ReleaseApplication();
  // What a later start hands over before the main window exists is kept for it.
  void KeepHandOver(const Platform::SHandOver &handOver);
  void StopListening();
  // A signal of the session's end: the exit request, as File > Exit makes it.
  void OnEndSignal(int signalNumber);

  RCPtr<LControlFactory> mControlFactory;
  RCPtr<LStringTable> mFrameworkStrings;
  std::unique_ptr<SplashThread> mSplash;
  bool mFirstInstance = false;
  bool mStartFailed = false;
  uint32_t mUserLanguage = 9;
  bool mEndWithoutReleasing = false;
  String mSplashImageName;
  String mCommandLine;
  Platform::LSingleInstanceLock mLock;
  // The first instance's listener until the main window takes it over, and what it kept.
  std::unique_ptr<Platform::LSingleInstanceListener> mListener;
  std::vector<Platform::SHandOver> mKeptHandOvers;
  RCPtr<LApplicationBaseCommon> mApplication;
  // From the application object's making until the host's shut-down: a signal that arrives
  // while the object is let go (its settings being written) waits rather than ends the process.
  std::unique_ptr<Platform::LEndSignalWatch> mEndSignals;
};

// The host of one application class.
template <class TApplication>
class MFCFrameworkApp : public LFrameworkHost {
 protected:
  RCPtr<LApplicationBaseCommon> CreateApplication(const RCPtr<LControlFactory> &factory,
                                                  const RCPtr<LStringTable> &strings,
                                                  const String &commandLine) override {
    return RCPtr<LApplicationBaseCommon>(new TApplication(factory, strings, commandLine));
  }
};

}  // namespace ZR
