#pragma once
// The services of the application object that the lower libraries call: message boxes, the active
// window, the settings store and the program's names. The application object implements this
// interface (and the derived interfaces that higher libraries declare for their own needs); tests
// install a double. Libraries below the application reach it only through GetApplicationServices.
// An interface deriving straight from this one does so virtually, so that the one application
// object that implements them all holds one base; the others are reached by dynamic_cast.
#include <cstdint>

#include "ZRFramework/Utilities/Storage/StringT.h"

// Message-box styles and answers keep the numbers that the program's callers key on.
inline constexpr uint32_t MB_OK = 0x0;
inline constexpr uint32_t MB_OKCANCEL = 0x1;
inline constexpr uint32_t MB_ABORTRETRYIGNORE = 0x2;
inline constexpr uint32_t MB_YESNOCANCEL = 0x3;
inline constexpr uint32_t MB_YESNO = 0x4;
inline constexpr uint32_t MB_RETRYCANCEL = 0x5;
inline constexpr uint32_t MB_CANCELTRYCONTINUE = 0x6;
inline constexpr uint32_t MB_TYPEMASK = 0xF;
inline constexpr uint32_t MB_ICONERROR = 0x10;
inline constexpr uint32_t MB_ICONQUESTION = 0x20;
inline constexpr uint32_t MB_ICONWARNING = 0x30;
inline constexpr uint32_t MB_ICONINFORMATION = 0x40;
inline constexpr uint32_t MB_ICONMASK = 0xF0;
inline constexpr int32_t IDOK = 1;
inline constexpr int32_t IDCANCEL = 2;
inline constexpr int32_t IDABORT = 3;
inline constexpr int32_t IDRETRY = 4;
inline constexpr int32_t IDIGNORE = 5;
inline constexpr int32_t IDYES = 6;
inline constexpr int32_t IDNO = 7;
inline constexpr int32_t IDTRYAGAIN = 10;
inline constexpr int32_t IDCONTINUE = 11;

namespace ZR {

class IIniFileManager;
struct IniFileInfo;

class IApplicationServices {
 public:
  virtual ~IApplicationServices() = default;

  // A modal message box owned by the active window; returns the answer (IDOK, IDYES, ...).
  virtual int32_t ShowMessageBox(const StringT<wchar_t, char> &text,
                                 const StringT<wchar_t, char> &caption, uint32_t type) = 0;
  // The native handle of the active top-level window (a GtkWindow here), or null when there is
  // none; dialogs are made transient for it.
  virtual void *GetActiveWindowHandle() = 0;
  // The settings store and the handle of a settings file, opened through it on first use:
  // kind 0 "AppSettings.ini" (all users), kind 1 "UserSettings.ini" (this user); null for
  // another kind or when the file cannot be opened (the next call tries again).
  virtual IIniFileManager *GetIniFileManager() = 0;
  virtual IniFileInfo *GetSettingsFile(int32_t kind) = 0;
  virtual StringT<wchar_t, char> GetProductName() = 0;
  virtual StringT<wchar_t, char> GetSettingsVersion() = 0;
};

// The process's application services, or null before the application object exists.
IApplicationServices *GetApplicationServices();
// Installs the services (the application object at start-up, a double in tests); returns the
// previous ones.
IApplicationServices *SetApplicationServices(IApplicationServices *services);

// Installs services for the life of a scope and puts the previous ones back.
class CAutoApplicationServices {
 public:
  explicit CAutoApplicationServices(IApplicationServices *services)
      : mPrevious(SetApplicationServices(services)) {}
  ~CAutoApplicationServices() { SetApplicationServices(mPrevious); }
  CAutoApplicationServices(const CAutoApplicationServices &) = delete;
  CAutoApplicationServices &operator=(const CAutoApplicationServices &) = delete;

 private:
  IApplicationServices *mPrevious;
};

}  // namespace ZR
