#pragma once
// The application services the device protocol and the project files need on top of the
// platform's: the texts of the application's string table, the application engine and the MIDI
// manager. The application object implements them; tests install a double
// (tests/support/PresetEditorServicesDouble.h).
#include "Panel/Engine/PresetEditorCommon/PresetEditorAppEngine.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/System/ApplicationServices.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LMidiManager;

class IPresetEditorServices : public virtual IApplicationServices {
 public:
  // The text of id in the application's string table, in the current language with its
  // fallbacks; the empty string when the id is absent.
  virtual StringT<wchar_t, char> GetAppSettingString(const StringT<wchar_t, char> &id) = 0;
  // The engine the application created at start-up; null before that.
  virtual RCPtr<LPresetEditorAppEngine> GetAppEngine() = 0;
  // The MIDI manager the application created at start-up; null before that.
  virtual RCPtr<LMidiManager> GetMidiManager() = 0;
};

// The installed application services when they offer these services, else null.
IPresetEditorServices *GetPresetEditorServices();
// The application engine of the installed services; null when there is none.
RCPtr<LPresetEditorAppEngine> GetAppEngine();
// The MIDI manager of the installed services; null when there is none.
RCPtr<LMidiManager> GetMidiManager();

}  // namespace ZR
