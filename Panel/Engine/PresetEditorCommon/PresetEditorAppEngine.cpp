/*
 * Adapts the base engine by thin overrides that keep the parameter model writable without a
 * device. Initialize has to run before values are written: it sets up the base, then puts the
 * connected state over whatever the base left. Writes go directly to the root module.
 */
#include "Panel/Engine/PresetEditorCommon/PresetEditorAppEngine.h"

namespace ZR {

RCPtr<LPresetEditorAppEngine> LPresetEditorAppEngine::Create() {
  return RCPtr<LPresetEditorAppEngine>(new LPresetEditorAppEngine());
}

int32_t LPresetEditorAppEngine::Initialize(int32_t firstParamID) {
  const int32_t result = LRootModuleEngine::Initialize(firstParamID);
  SetDeviceConnectionState(kDeviceConnected);
  return result;
}

void LPresetEditorAppEngine::OnReleasing() {}

bool LPresetEditorAppEngine::QueryReady() { return true; }

int32_t LPresetEditorAppEngine::SetParamValue(const ParamDescriptor &descriptor,
                                              const Variant &value) {
  const RCPtr<LRootModule> root = GetModelRoot();
  // Before Initialize there is no model to write into.
  if (root.IsNull()) return E_FAIL;
  const int32_t result = root->SetParamValueByID(descriptor, value);
  // Only a negative result counts as a refusal; the caller gets the root's own result even after
  // the connection was looked at again.
  if (result < 0) UpdateDeviceConnectionState();
  return result;
}

bool LPresetEditorAppEngine::IsSelectedDeviceAvailable() { return false; }

int32_t LPresetEditorAppEngine::NotifyAllParamValues() {
  return LRootModuleEngine::NotifyAllParamValues();
}

RCPtr<LRefCountedObject> LPresetEditorAppEngine::CreateRootModule(bool offline) {
  return RCPtr<LRefCountedObject>(LRootModule::Create(offline));
}

}  // namespace ZR
