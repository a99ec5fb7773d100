#pragma once
// A double of the editor's application services for tests. The platform part answers as the
// application services double does (reach it through mApplication to queue message-box answers,
// read the recorded boxes or set the settings store); the string table is a map the test fills
// (an id it lacks reads as the empty string); the engine and the MIDI manager are whatever the
// test sets.
#include <map>

#include "Panel/Engine/PresetEditorCommon/MidiManager.h"
#include "Panel/Engine/PresetEditorCommon/PresetEditorServices.h"
#include "tests/support/ApplicationServicesDouble.h"

namespace ZR::Testing {

class CPresetEditorServicesDouble : public TApplicationServicesDoubleBase<IPresetEditorServices> {
 public:
  StringT<wchar_t, char> GetAppSettingString(const StringT<wchar_t, char> &id) override {
    const auto found = mStrings.find(std::wstring(id.GetData()));
    return found == mStrings.end() ? StringT<wchar_t, char>()
                                   : StringT<wchar_t, char>(found->second.c_str());
  }
  RCPtr<LPresetEditorAppEngine> GetAppEngine() override { return mEngine; }
  RCPtr<LMidiManager> GetMidiManager() override { return mMidiManager; }

  std::map<std::wstring, std::wstring> mStrings;
  RCPtr<LPresetEditorAppEngine> mEngine;
  RCPtr<LMidiManager> mMidiManager;
};

}  // namespace ZR::Testing
