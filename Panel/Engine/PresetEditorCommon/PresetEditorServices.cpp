/*
 * Finds the editor's services through the installed application services and passes on null when
 * they are not there.
 */
#include "Panel/Engine/PresetEditorCommon/PresetEditorServices.h"

#include "Panel/Engine/PresetEditorCommon/MidiManager.h"

namespace ZR {

IPresetEditorServices *GetPresetEditorServices() {
  // The services interface derives virtually from its base, so static_cast could not make this
  // step down.
  return dynamic_cast<IPresetEditorServices *>(GetApplicationServices());
}

RCPtr<LPresetEditorAppEngine> GetAppEngine() {
  IPresetEditorServices *services = GetPresetEditorServices();
  return services == nullptr ? RCPtr<LPresetEditorAppEngine>() : services->GetAppEngine();
}

RCPtr<LMidiManager> GetMidiManager() {
  IPresetEditorServices *services = GetPresetEditorServices();
  return services == nullptr ? RCPtr<LMidiManager>() : services->GetMidiManager();
}

}  // namespace ZR
