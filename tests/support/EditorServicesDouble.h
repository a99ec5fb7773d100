#pragma once
// The standard controls' services double that also answers the editor's services: a text comes
// from mTextOverrides, else (while mDescriptorTexts holds) from the loaded descriptor's current
// string table, else from the framework's built-in one, as the application looks it up; the
// engine and the MIDI manager are whatever the test sets.
#include <map>
#include <string>

#include "Panel/Engine/PresetEditorCommon/MidiManager.h"
#include "Panel/Engine/PresetEditorCommon/PresetEditorServices.h"
#include "tests/support/ControlsServicesDouble.h"

namespace ZR::Testing {

class CEditorServicesDouble : public CControlsServicesDouble, public IPresetEditorServices {
 public:
  StringT<wchar_t, char> GetAppSettingString(const StringT<wchar_t, char> &id) override {
    const auto found = mTextOverrides.find(std::wstring(id.GetData()));
    if (found != mTextOverrides.end()) return StringT<wchar_t, char>(found->second.c_str());
    StringT<wchar_t, char> text;
    if (!mDescriptorTexts || mControlFactory.IsNull()) return text;
    RCPtr<LStringTable> table;
    mControlFactory->GetCurrentStringTable(table);
    if (!table.IsNull() && table->GetString(id, text)) return text;
    mControlFactory->GetFrameworkStrings(table);
    if (!table.IsNull() && table->GetString(id, text)) return text;
    return StringT<wchar_t, char>();
  }
  RCPtr<LPresetEditorAppEngine> GetAppEngine() override { return mEngine; }
  RCPtr<LMidiManager> GetMidiManager() override { return mMidiManager; }

  std::map<std::wstring, std::wstring> mTextOverrides;
  // Off, a text missing from mTextOverrides reads as the empty string even with a descriptor.
  bool mDescriptorTexts = true;
  RCPtr<LPresetEditorAppEngine> mEngine;
  RCPtr<LMidiManager> mMidiManager;
};

}  // namespace ZR::Testing
