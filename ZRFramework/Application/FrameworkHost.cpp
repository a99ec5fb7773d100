#include "ZRFramework/Application/FrameworkHost.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "ZRFramework/Application/AppFolders.h"
#include "ZRFramework/Application/Version.h"
#include "ZRFramework/ControlBase/SkinComponentSource.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Platform/Desktop.h"
#include "ZRFramework/Platform/EmbeddedResources.h"
#include "ZRFramework/Platform/FileSystem.h"
#include "ZRFramework/Platform/GtkStartup.h"
#include "ZRFramework/Platform/MessageBoxBackend.h"
#include "ZRFramework/Platform/WindowBackend.h"
#include "ZRFramework/Renderer/Gdi/GDIRenderer.h"
#include "ZRFramework/System/DebugOutput.h"
#include "ZRFramework/System/OSWindow.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

constexpr const char *kProgramName = "trx88-editor";
// The lock "<class name>Prevent-<display>.lock" and the socket "<class name>Prevent-<display>.sock"
// beside it, <display> the key of the display the editor shows on
// (Platform::GetSingleInstanceDisplayKey).
constexpr const char *kSingleInstanceBaseName = "TavikTRX88EditorMainWindowClassPrevent";
constexpr std::string_view kDebugSwitch = "-DEBUG_CONSOLE";
constexpr std::string_view kDebugUdpSwitch = "-DEBUG_CONSOLE:";
// Hand-overs kept for a main window that does not exist yet; more are dropped. Starts that
// quick in a row come from a script or a stuck key, not from a user.
constexpr size_t kMaxKeptHandOvers = 16;

std::string QuoteArgument(std::string_view argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string_view::npos) {
    return std::string(argument);
  }
  // Backslashes count only before a double quote (doubled there) and before the closing quote.
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  quoted += '"';
  return quoted;
}

// atoi's reading: blanks, a sign, then digits as far as they go; out of range clamps.
int32_t LeadingInteger(std::string_view text) {
  const std::string copy(text);
  errno = 0;
  const long value = std::strtol(copy.c_str(), nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace

std::string JoinCommandLine(int argc, const char *const *argv) {
  std::string line;
  for (int i = 0; i < argc; ++i) {
    if (i > 0) line += ' ';
    line += QuoteArgument(argv[i] != nullptr ? argv[i] : "");
  }
  return line;
}

SDebugSwitches ParseDebugSwitches(std::string_view commandLineUtf8) {
  std::string text(commandLineUtf8);
  for (char &c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  SDebugSwitches switches;
  if (text.find(kDebugSwitch) == std::string::npos) return switches;
  const size_t udp = text.find(kDebugUdpSwitch);
  if (udp == std::string::npos) {
    switches.openConsole = true;
    return switches;
  }
  const size_t p = udp + kDebugUdpSwitch.size();
  size_t end = text.find(' ', p);
  if (end == std::string::npos) end = text.size();
  size_t colon = text.find(':', p);
  if (colon == std::string::npos) colon = end;
  // A port needs two characters at least; anything shorter sets nothing at all.
  if (colon <= p + 1) return switches;
  switches.port = LeadingInteger(std::string_view(text).substr(p, colon - p));
  if (colon + 1 < end) switches.host = text.substr(colon + 1, end - colon - 1);
  return switches;
}

bool IsKeepRunningWithoutWindowResult(ZRRESULT result) {
  switch (static_cast<uint32_t>(result)) {
    case 0x8000A000:
    case 0x8000A001:
    case 0x8000A002:
    case 0x8000A003:
    case 0x8000A010:
    case 0x8000A020:
      return true;
    default:
      return false;
  }
}

LFrameworkHost::LFrameworkHost() = default;

LFrameworkHost::~LFrameworkHost() {
  ReleaseApplication();
  HideSplashScreen();
}

bool LFrameworkHost::InitWindowing(int argc, const char *const *argv) {
  mCommandLine = FromUtf8(JoinCommandLine(argc, argv));
  Platform::SetProgramName(kProgramName);
  if (!Platform::StartGtk()) {
    std::fprintf(stderr,
                 "%s: cannot open the display. The editor needs a graphical desktop "
                 "(is DISPLAY or WAYLAND_DISPLAY set?).\n",
                 kProgramName);
    mStartFailed = true;
    return false;
  }
  return true;
}

bool LFrameworkHost::InitApplication() {
  try {
    RegisterGDIRenderer();
    ShowSplashScreen();
    const String product = Version().GetProductName();
    LControlFactory::Create(mControlFactory, product);
    SetSkinComponentSource(mControlFactory.Get());
    const ZRRESULT loaded = mControlFactory->LoadApplicationDescriptor(GetFolder(1), mUserLanguage);
    if (loaded < 0) {
      ZR_RAISE_FAILED_RESULT(loaded, "ZR::MFCFrameworkApp<class LApplication>::InitApplication");
    }
    mControlFactory->GetFrameworkStrings(mFrameworkStrings);

    // A later start hands over only to the editor on its own display: the user looks there.
    const std::string baseName = std::string(kSingleInstanceBaseName) + "-" +
                                 Platform::GetSingleInstanceDisplayKey(Platform::GetDisplayName());
    std::string whyNot;
    const Platform::StartRole role = Platform::DecideStartRole(
        GetSingleInstanceFolder(), baseName, ToUtf8(mCommandLine), mLock, &whyNot);
    mFirstInstance = role == Platform::StartRole::First;
    if (role == Platform::StartRole::NotHandedOver) {
      std::fprintf(stderr, "%s: %s; no second editor is started.\n", kProgramName,
                   whyNot.c_str());
      return false;
    }
    if (mFirstInstance) {
      // Listening from the moment the lock is held: a later start never finds the lock taken
      // and nobody to hand its command line to for long.
      mListener = std::make_unique<Platform::LSingleInstanceListener>();
      if (!mListener->Start(mLock, [this](const Platform::SHandOver &handOver) {
            KeepHandOver(handOver);
          })) {
        GetDebugOutput().GetStream() << "second start: cannot listen for later starts"
                                     << std::endl;
        mListener.reset();
      }
    }
    // A start that handed its command line over ends here: the running editor shows itself.
    return role != Platform::StartRole::HandedOver;
  } catch (const std::exception &error) {
    GetDebugOutput().GetStream() << "start-up: " << error.what() << std::endl;
  } catch (...) {
    GetDebugOutput().GetStream() << "start-up: unknown exception" << std::endl;
  }
  mStartFailed = true;
  HideSplashScreen();
  ShowStartupErrorBox();
  return false;
}

bool LFrameworkHost::InitInstance() {
  const SDebugSwitches switches = ParseDebugSwitches(ToUtf8(mCommandLine));
  if (switches.openConsole) OpenDebugConsole();
  if (switches.port) {
    LDebugOutput &output = GetDebugOutput();
    const std::string host = switches.host.empty() ? output.GetUdpHost() : switches.host;
    output.SetUdpTarget(host, *switches.port);
  }
  return true;
}

int32_t LFrameworkHost::Run() {
  mApplication = CreateApplication(mControlFactory, mFrameworkStrings, mCommandLine);
  mEndSignals = std::make_unique<Platform::LEndSignalWatch>(
      [this](int signalNumber) { OnEndSignal(signalNumber); });
  Platform::SetDisplayLostHandler([this] {
    if (!mApplication.IsNull()) mApplication->StoreBeforeEnd();
  });
  mApplication->SetUserLocaleID(static_cast<int32_t>(mUserLanguage));
  mApplication->ProcessCommandLine(mCommandLine);
  const ZRRESULT started = mApplication->RunApplicationStartup();
  if (started < 0) {
    if (!IsKeepRunningWithoutWindowResult(started)) {
      ZR_RAISE_FAILED_RESULT(started, "ZR::MFCFrameworkApp<class LApplication>::Run");
    }
    HideSplashScreen();
    mApplication->RunMessageLoop();
  } else {
    mApplication->ProcessCommandLineAfterStartup(mCommandLine);
    const ZRRESULT window = mApplication->CreateMainWindow(mApplication->GetRendererType());
    if (window < 0) ZR_RAISE_FAILED_RESULT(window, "ZR::MFCFrameworkApp<class LApplication>::Run");
    const RCPtr<LRootWindow> main = mApplication->GetRootWindowAt(0);
    const ZRRESULT control =
        main.IsNull() ? E_FAIL : main->CreateRootControl(mApplication->GetMainControlName());
    if (control < 0) ZR_RAISE_FAILED_RESULT(control, "ZR::MFCFrameworkApp<class LApplication>::Run");
    const RCPtr<OSWindow> &native = mApplication->GetMainWindow();
    native->Show(Platform::SW_SHOW);
    native->GetBackend().ProcessUpdates();
    HideSplashScreen();
    mApplication->AdoptHandOverListener(mListener, mKeptHandOvers);
    mApplication->Execute();
    if (mEndWithoutReleasing) {
      // The main window has stored its placement and the exit request has closed the MIDI
      // ports; what else outlives the process is stored now.
      mApplication->StoreBeforeEnd();
      Platform::EndProcessNow();
    }
  }
  mApplication->RunApplicationShutdown();
  ReleaseApplication();
  HideSplashScreen();
  return 1;
}

void LFrameworkHost::AbortRun(const std::exception *error) {
  mStartFailed = true;
  GetDebugOutput().GetStream() << "start-up: " << (error != nullptr ? error->what() : "unknown exception")
                               << std::endl;
  HideSplashScreen();
  ShowStartupErrorBox();
  if (!mApplication.IsNull()) mApplication->RunApplicationShutdown();
  ReleaseApplication();
}

void LFrameworkHost::KeepHandOver(const Platform::SHandOver &handOver) {
  if (mKeptHandOvers.size() < kMaxKeptHandOvers) {
    mKeptHandOvers.push_back(handOver);
    return;
  }
  GetDebugOutput().GetStream() << "second start: received " << handOver.payload.size()
                               << " bytes, dropped: too many before the main window exists"
                               << std::endl;
}

void LFrameworkHost::StopListening() {
  mListener.reset();
  for (const Platform::SHandOver &handOver : mKeptHandOvers) {
    GetDebugOutput().GetStream() << "second start: received " << handOver.payload.size()
                                 << " bytes, dropped: the editor ended without a main window"
                                 << std::endl;
  }
  mKeptHandOvers.clear();
}

void LFrameworkHost::OnEndSignal(int signalNumber) {
  GetDebugOutput().GetStream() << "ending on " << Platform::LEndSignalWatch::GetSignalName(signalNumber)
                               << std::endl;
  if (mApplication.IsNull()) return;
  // A file chooser or a message box holds the loop in which the request would be served.
  Platform::DismissToolkitDialogs();
  mApplication->RequestExit();
  // A dialog of our own runs its modal loop, which serves the request once it sees activity.
  OSWindow::NoteActivity();
}

void LFrameworkHost::ReleaseApplication() {
  StopListening();
  if (mApplication.IsNull()) return;
  mApplication->CloseMainWindow();
  OSWindow::ReleaseDeletedWindows();
  // The object is going: a display lost from here on has nothing of it left to store.
  Platform::SetDisplayLostHandler(nullptr);
  // The last reference: the object writes every open settings file as it goes.
  mApplication = nullptr;
  Platform::ReleaseCursors();
}

void LFrameworkHost::Shutdown() {
  ReleaseApplication();
  mEndSignals.reset();
  if (GetSkinComponentSource() == mControlFactory.Get()) SetSkinComponentSource(nullptr);
  mControlFactory = nullptr;
  mFrameworkStrings = nullptr;
}

void LFrameworkHost::ShowStartupErrorBox() {
  String text;
  String caption;
  LFrameworkApp::GetStartupErrorTexts(mFrameworkStrings.Get(), text, caption);
  Platform::SMessageBoxRequest request;
  request.text = ToUtf8(text);
  request.caption = ToUtf8(caption);
  request.style = MB_ICONERROR;
  std::fprintf(stderr, "%s: %s\n", kProgramName, request.text.c_str());
  Platform::GetMessageBoxBackend().RunMessageBox(request);
}

// ---- Splash hooks ----

LFrameworkHost::String LFrameworkHost::GetSplashImagePath() {
  if (mSplashImageName.IsEmpty()) return String();
  const String folder = GetFolder(1);
  if (!folder.StartsWith(L"::")) {
    const String path = folder + L"/" + mSplashImageName;
    return Platform::FileExists(ToUtf8(path)) ? path : String();
  }
  if (!Platform::FindEmbeddedResource("GDIPLUS", ToUtf8(mSplashImageName))) return String();
  return String(L"::") + mSplashImageName;
}

std::unique_ptr<SplashThread> LFrameworkHost::CreateSplashThread() {
  return std::make_unique<SplashThread>();
}

void LFrameworkHost::ShowSplashScreen() {
  const String path = GetSplashImagePath();
  if (path.IsEmpty()) return;
  const ConstRCPtr<LBitmap> image = LBitmap::LoadCached(path);
  if (mSplash) return;
  mSplash = CreateSplashThread();
  mSplash->SetImage(image);
  mSplash->Start();
  mSplash->AnimateProgress(0, 100, 8);
}

void LFrameworkHost::HideSplashScreen() {
  if (!mSplash) return;
  mSplash->SetProgress(100);
  mSplash->Stop();
  mSplash.reset();
}

// ---- Forwarded services ----

LFrameworkHost::String LFrameworkHost::GetFolder(int32_t id) {
  return GetHostFolder(id, GetCompanyName(), GetProductName());
}

LFrameworkHost::String LFrameworkHost::GetProductName() { return Version().GetProductName(); }

LFrameworkHost::String LFrameworkHost::GetCompanyName() {
  return Version().GetStringFileInfo(L"CompanyName");
}

std::string LFrameworkHost::GetSingleInstanceFolder() {
  return Platform::GetSingleInstanceFolder(kProgramName);
}

}  // namespace ZR
