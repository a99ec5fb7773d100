#pragma once
// The application base: the desktop's services for the application object (version texts,
// folders, settings files and the profile, cursors, the system font, the clock, key and pointer
// state, message boxes), the main window and other root windows made from descriptors, the main
// loop with its idle pass, and the exit request, which decides whether and how the process ends.
// The application (Panel/Main) derives from LApplicationBase<LApplication>.
//
// User-interface thread only, except WakeIdle.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ZRFramework/Application/FrameworkApp.h"
#include "ZRFramework/Application/SettingsFiles.h"
#include "ZRFramework/Platform/MainLoop.h"
#include "ZRFramework/Platform/SingleInstance.h"
#include "ZRFramework/System/IniFileManager.h"
#include "ZRFramework/System/OSWindow.h"

namespace ZR {

// The main window's class name: also the section of its stored placement and the base name of
// the single-instance lock and socket ("...Prevent-<display>").
inline constexpr const wchar_t *kMainWindowClassName = L"TavikTRX88EditorMainWindowClass";

class LApplicationBaseCommon : public LFrameworkApp {
 public:
  using LFrameworkApp::CreateRootWindow;

  // ---- The exit request ----

  // "NID_APP_EXIT_REQ": an open application descriptor editor and the application's exit check
  // may refuse it; otherwise the framework's handling (secondary windows close), then the main
  // window closes (its placement is stored) and the main loop is asked to end. Anything else
  // goes to the framework.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  // Whether the application may end now.
  virtual bool CanExit() { return true; }

  // ---- Version texts (the program's version block) ----
  virtual String GetCompanyName();
  String GetProductName() override;
  virtual String GetProductVersion();
  virtual String GetApplicationName() { return GetProductName(); }

  // ---- Folders and settings ----

  // The program's folders by id (AppFolders.h); ids outside 0 to 7 raise "Out of Range".
  virtual String GetFolder(int32_t id);
  IIniFileManager *GetIniFileManager() override { return mSettingsStore.Get(); }
  // "AppSettings.ini" (0) or "UserSettings.ini" (1), opened on first use; null for another kind
  // or when the file's folder cannot be had.
  IniFileInfo *GetSettingsFile(int32_t kind) override;
  bool WriteProfileBinary(const String &section, const String &entry,
                          const std::vector<uint8_t> &bytes) override;
  std::optional<std::vector<uint8_t>> ReadProfileBinary(const String &section, const String &entry);

  // ---- Desktop services ----

  virtual CursorHandle GetCursor(const String &name);
  CursorHandle GetAppCursor(const String &name) override { return GetCursor(name); }
  virtual int32_t GetUserLocaleID() { return mUserLocaleID; }
  void SetUserLocaleID(int32_t language) { mUserLocaleID = language; }
  ZRRESULT GetSystemFont(String &face, float &points, uint32_t &style) override;
  RectT<int32_t> GetVirtualScreenRect() override;
  // The primary monitor's work area.
  virtual RectT<int32_t> GetWorkArea();
  // Seconds since construction, accumulated across the 32-bit wrap of the millisecond clock.
  double GetElapsedSeconds() override;
  uint32_t GetMilliseconds() { return TimeGetTime(); }
  // Year, month, day of week (0 Sunday), day, hour, minute, second, milliseconds. Returns 0.
  ZRRESULT GetLocalTime(int32_t fields[8]);
  void GetKeyState(uint32_t virtualKey, bool &down, bool &toggled) override;
  // 0, or E_FAIL where the pointer cannot be moved.
  virtual ZRRESULT SetCursorPos(int32_t x, int32_t y);
  // The box is owned by the native window of FindOwnerRootWindow once the main window exists;
  // before that it has no owner.
  int32_t ShowMessageBox(const String &text, const String &caption, uint32_t type) override;
  int32_t OnPowerBroadcast(uint32_t event, intptr_t data) override;
  StringT<wchar_t, char> GetMainWindowClassName() override { return kMainWindowClassName; }

  // ---- Windows ----

  // Makes the main window from the main control's descriptor (title the company name, not
  // resizable when the descriptor says so, placed where it was stored), its renderer and root
  // window 0. 0 or the renderer's result; E_FAIL when no native window could be made. Raises
  // "Runtime Error : Null Pointer : Invalid Control Name" without such a descriptor.
  virtual ZRRESULT CreateMainWindow(RendererType rendererType);
  const RCPtr<OSWindow> &GetMainWindow() const { return mMainWindow; }
  virtual String GetMainControlName() = 0;
  // Owned by FindOwnerRootWindow unless top-level; an owned window is a dialog with a caption,
  // a close box and the boxes asked for.
  RCPtr<LRootWindow> CreateRootWindow(const RCPtr<LControlDescriptor> &descriptor, bool topLevel,
                                      bool systemMenu, bool minimizeBox, bool maximizeBox) override;
  // The root window that owns a window or box opened now: the active one; else, while modal
  // dialogs of the program run, the innermost of them (no window is active yet right after a
  // file chooser closed, and the windows behind the dialog take no input); else root window 0.
  RCPtr<LRootWindow> FindOwnerRootWindow();
  // The named control of the current skin without a root window.
  RCPtr<LControl> &CreateControl(RCPtr<LControl> &out, const String &controlName);

  // ---- The loop ----

  // Serves the main loop until the exit request ends it. An exception raised in the idle pass
  // (a notification handler's, say) ends it too and is raised from here.
  void RunMessageLoop() override;
  // Arms the idle pass, and wakes a modal loop that waits inside one of its passes (whose source
  // cannot run again before that pass ends) as a posted notification does. Any thread.
  void WakeIdle() override;
  // Ends the main loop.
  virtual void PostQuitMessage();

  // ---- Start-up and shut-down ----

  // The framework's start-up, then the exit request and the request to open the application
  // descriptor editor taken in charge (both posted on the "application" centre, so they are
  // handled in the next idle pass), and Alt+F4 bound to the exit request unless the skin's hot
  // keys bind that key already. 0, or E_FAIL when the framework's
  // start-up failed.
  ZRRESULT RunApplicationStartup() override;

  // Takes over the listener of later starts' command lines once the main window exists, with
  // what it received before: those go to the main window now, later ones as they come. The
  // listener stops when the main window closes. False (nothing taken) without a main window.
  bool AdoptHandOverListener(std::unique_ptr<Platform::LSingleInstanceListener> &listener,
                             std::vector<Platform::SHandOver> &received);
  // One handed-over command line: the main window to the front with the dialogs that run (the
  // program's modal loops, then the toolkit's message boxes and file choosers; the innermost gets
  // the focus), or else with the active window; a whole text to the main window unless a modal
  // dialog is open; and a line in the debug output saying whether the text was passed on, or was
  // cut on the way or dropped (neither is passed on: a cut command line may name another file
  // than the one meant). Whether it was passed on.
  bool ReceiveHandOver(const Platform::SHandOver &handOver);

  // Asks for the end as File > Exit does ("NID_APP_EXIT_REQ" posted, the idle pass woken):
  // the way the session's end signals end the program.
  void RequestExit();
  // The process is about to end at once: stores what the end of the run would store (every open
  // settings file), stops listening, and lets go of nothing else. It touches no window, so it
  // serves also once the display has gone (the main window's placement is then not stored).
  virtual void StoreBeforeEnd();

  // Closes the main window (storing its placement) and stops listening.
  void CloseMainWindow();

 protected:
  LApplicationBaseCommon(const RCPtr<LControlFactory> &factory,
                         const RCPtr<LStringTable> &frameworkStrings, const String &commandLine);
  // Writes and closes every open settings file.
  ~LApplicationBaseCommon() override;

  // Puts the main window where it was stored, or inside the work area.
  void RestoreMainWindowPlacement(bool resizable);

 private:
  CSettingsFiles &Settings();

  RCPtr<OSWindow> mMainWindow;
  uint32_t mLastTime = 0;
  double mElapsedSeconds = 0.0;
  RCPtr<LIniFileManager> mSettingsStore;
  std::unique_ptr<CSettingsFiles> mSettingsFiles;
  int32_t mUserLocaleID = 9;
  Platform::LIdlePass mIdlePass;
  std::unique_ptr<Platform::LSingleInstanceListener> mListener;
};

// The application base as the application names it: LApplication derives from
// LApplicationBase<LApplication>.
template <class TApplication>
class LApplicationBase : public LApplicationBaseCommon {
 protected:
  using LApplicationBaseCommon::LApplicationBaseCommon;
};

}  // namespace ZR
