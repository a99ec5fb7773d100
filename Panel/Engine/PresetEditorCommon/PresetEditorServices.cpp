#include "Panel/Engine/PresetEditorCommon/PresetEditorServices.h"

namespace ZR {

IPresetEditorServices *GetPresetEditorServices() {
  return dynamic_cast<IPresetEditorServices *>(GetApplicationServices());
}

RCPtr<LPresetEditorAppEngine> GetAppEngine() {
  IPresetEditorServices *services = GetPresetEditorServices();
  return services == nullptr ? RCPtr<LPresetEditorAppEngine>() : services->GetAppEngine();
}

}  // namespace ZR
