#pragma once
// The framework's half of the one application object: the list of root windows (the first is
// the main window), the control factory, the framework and skin string tables, the global hot
// keys, the clipboard object, the application font and the names of the framework's control
// classes. It handles the exit request and the descriptor-editor request, runs the step around
// the message loop and the idle pass, switches skins and keeps the stored skin index.
//
// The application base (ApplicationBase.h) and the application derive from it; the most derived
// object implements every service interface of the libraries below, so that one object answers
// them all (GetApplicationServices and the interfaces' own getters find it).
//
// User-interface thread only, except where a member says otherwise.
#include <cstdint>
#include <vector>

#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/ControlBase/StringTable.h"
#include "ZRFramework/Controls/ControlsServices.h"
#include "ZRFramework/Controls/StatusBar.h"
#include "ZRFramework/Notification/NotificationClient.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Renderer/Font.h"
#include "ZRFramework/System/ClipBoard.h"
#include "ZRFramework/System/GlobalHotKeyManager.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LFrameworkApp;

// The one application object; null before it is made and after it is gone.
LFrameworkApp *GetFrameworkApp();

// The key in "UserSettings.ini" under which the chosen skin is kept.
inline constexpr const wchar_t *kCurrentSkinIndexKey = L"CurrentSkinIndex";
// The request that opens the application descriptor editor.
inline constexpr const wchar_t *kNidOpenAppEditorReq = L"NID_OPEN_APP_EDITOR_REQ";

class LFrameworkApp : public LNotificationClient, public IControlsServices {
 public:
  using String = StringT<wchar_t, char>;
  using StringArray = StringArrayT<wchar_t, char>;

  // ---- Notifications ----

  // "NID_APP_EXIT_REQ": sets the exiting flag and asks every root window but the main one to
  // close, the last first. "NID_OPEN_APP_EDITOR_REQ": opens the application descriptor editor
  // when one is installed (EditorHooks.h). Anything else is ignored.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;

  // ---- Command line hooks (each returns 0) ----
  virtual int32_t ProcessCommandLine(const String &commandLine);
  virtual int32_t ProcessCommandLineAfterStartup(const String &commandLine);
  int32_t ProcessSecondInstanceCommandLine(const String &commandLine) override;

  // ---- The run step ----

  // Redraws the main window, runs a first idle pass, the message loop, and a last idle pass
  // that delivers what is still queued. An exception out of the loop shows the start-up error
  // box and posts the exit request.
  virtual void Execute();
  virtual void OnExecuteStart() {}
  bool IsExiting() const { return mExiting; }
  // The message loop; returns once the exit request ended it.
  virtual void RunMessageLoop() = 0;

  // One idle pass: every notification centre's queue (the idle notification on a first pass),
  // then every root window's idle work from the last to the first. True while work remains.
  bool OnIdle(bool firstPass) override;

  // ---- Start-up and shut-down ----

  // Registers the framework's control classes, loads the global hot keys of scope "GHK", sets
  // up the clipboard's edit requests and applies the stored skin. 0, or E_FAIL when a step
  // raised (what was done stays done).
  virtual ZRRESULT RunApplicationStartup();
  // Lets go of the control factory, the global hot keys and the clipboard. Returns 0.
  virtual ZRRESULT RunApplicationShutdown();

  // ---- Skins ----

  // The factory's current skin index, or the one stored in "UserSettings.ini" when there is
  // that file; a negative stored value counts as 0.
  virtual int32_t GetCurrentSkinIndex();
  // Makes the skin current: the application font from the system font and the skin's font,
  // every root window but a descriptor editor's re-skinned (the main window first), and the
  // index stored. A negative index (no skin) keeps the system font and stores nothing. Raises
  // "Failed Result" when the system font cannot be had. Returns 0.
  virtual ZRRESULT SetSkin(int32_t index);
  const RCPtr<LFont> &GetApplicationFont() const { return mApplicationFont; }

  // ---- Root windows ----

  void AddRootWindow(const RCPtr<IRootWindow> &rootWindow) override;
  void RemoveRootWindow(IRootWindow *rootWindow) override;
  RCPtr<IRootWindow> CreateRootWindow(const RCPtr<LRenderer> &renderer,
                                      IWindowOSServices *services) override;
  // A root window of its own for a control descriptor (a dialog, say); the application base
  // makes it. Null when nothing was made.
  virtual RCPtr<LRootWindow> CreateRootWindow(const RCPtr<LControlDescriptor> &descriptor,
                                               bool topLevel, bool systemMenu,
                                               bool minimizeBox, bool maximizeBox) = 0;
  // The same for the descriptor of that name in the current skin, or in the named skin.
  RCPtr<LRootWindow> CreateRootWindowByName(const String &controlName, bool topLevel,
                                            bool systemMenu, bool minimizeBox,
                                            bool maximizeBox) override;
  RCPtr<LRootWindow> CreateRootWindowForSkin(const String &controlName, const String &skinName,
                                             bool topLevel, bool systemMenu, bool minimizeBox,
                                             bool maximizeBox);
  // The same for the descriptor of that name in the application skin; a null skin has none.
  RCPtr<LRootWindow> CreateRootWindowForSkin(const String &controlName,
                                             const ConstRCPtr<LAppSkin> &appSkin, bool topLevel,
                                             bool systemMenu, bool minimizeBox, bool maximizeBox);
  // The topmost root window whose native window is active; null when none is (the main window
  // is not a stand-in here).
  RCPtr<LRootWindow> FindActiveRootWindow();
  // The same, else the main window: what the libraries below mean by the active window.
  RCPtr<IRootWindow> GetActiveRootWindow() override;
  RCPtr<IRootWindow> GetMainRootWindow() override;
  std::vector<RCPtr<IRootWindow>> GetRootWindows() override { return mRootWindows; }
  int32_t GetRootWindowCount() const { return static_cast<int32_t>(mRootWindows.size()); }
  // The root window at an index as the control base's; null when it is not one.
  RCPtr<LRootWindow> GetRootWindowAt(int32_t index) const;
  void *GetActiveWindowHandle() override;

  // Asks an open application descriptor editor (in a root window other than the main one) to
  // close: its answer, or true when none is open.
  bool QueryCloseAppEditors();

  // ---- Pointer, status bar, measurement ----

  // With an active root window its pointer and buttons; without, the desktop's.
  PointT<int32_t> GetCursorPos() override;
  uint32_t GetMouseButtons() override;
  // No status bar registers with the application: both do nothing.
  // The application's status bar; none in this program (nothing assigns one), so status texts
  // go nowhere.
  RCPtr<LStatusBar> GetStatusBar() const { return mStatusBar; }
  // Shows the text in the status bar at once or in a later idle pass; nothing without the main
  // window or a status bar.
  void SetStatusText(const String &text, bool immediately) override;
  void ResetStatusText(bool immediately) override;
  // The renderer of the main window; null before there is one.
  RCPtr<LMeasurementRenderer> GetMeasurementRenderer() override;
  // The budget of the application descriptor the control factory holds.
  RCPtr<LPixelBudget> GetPixelBudget() override;
  void OnRootWindowMoved(IRootWindow *, const RectT<int32_t> &, const RectT<int32_t> &) override {}

  // ---- Members the libraries below reach ----

  RCPtr<LControlFactory> GetControlFactory() override { return mControlFactory; }
  RCPtr<LGlobalHotKeyManager> GetHotKeyManager() override { return mHotKeys; }
  RCPtr<LClipboard> GetClipboard() override { return mClipboard; }
  const RCPtr<LStringTable> &GetFrameworkStringTable() const { return mFrameworkStrings; }
  const RCPtr<LStringTable> &GetSkinStringTable() const { return mSkinStrings; }
  const String &GetCommandLine() const { return mCommandLine; }
  // The classes of the framework's reusable controls, as start-up recorded them (the code
  // generator leaves these out of what it includes).
  const StringArray &GetFrameworkClassNames() const { return mFrameworkClassNames; }

  // The texts of the start-up error box: the framework string table's, else built-in English.
  static void GetStartupErrorTexts(const LStringTable *frameworkStrings, String &text,
                                   String &caption);

 protected:
  // The factory, the framework string table and the command line (kept as given); makes the
  // global hot keys and the clipboard object and becomes the process's application object.
  LFrameworkApp(const RCPtr<LControlFactory> &factory, const RCPtr<LStringTable> &frameworkStrings,
                const String &commandLine);
  // Ends every notification centre, switches notification recycling off and stops
  // being the process's application object.
  ~LFrameworkApp() override;

  // Registers the framework's control classes and records their class names; raises on a
  // failed registration.
  void RegisterFrameworkControlClasses();

  bool mExiting = false;

 private:
  RCPtr<LControlFactory> mControlFactory;
  String mCommandLine;
  std::vector<RCPtr<IRootWindow>> mRootWindows;
  RCPtr<LStatusBar> mStatusBar;
  RCPtr<LStringTable> mFrameworkStrings;
  RCPtr<LStringTable> mSkinStrings;
  RCPtr<LFont> mApplicationFont;
  RCPtr<LGlobalHotKeyManager> mHotKeys;
  RCPtr<LClipboard> mClipboard;
  StringArray mFrameworkClassNames;
  IApplicationServices *mPreviousServices = nullptr;
};

}  // namespace ZR
