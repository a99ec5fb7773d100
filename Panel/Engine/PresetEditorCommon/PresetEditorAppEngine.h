#pragma once
// The engine the editor runs on: the parameter model's engine adapted to an editor that works on
// its values without a device link. It reports itself connected from the end of Initialize on,
// and writes values in every connection state, so that loading a project file, receiving a
// project over MIDI and editing in the panels all change the model whether or not a device
// link exists. The application creates one at start-up and keeps it for the whole run; the
// MIDI manager and the project-file manager read and write project values through it.
#include <cstdint>

#include "DeviceControl/GeneratedCode/Engine/Src/RootModuleEngine.h"

namespace ZR {

class LPresetEditorAppEngine : public LRootModuleEngine {
 public:
  // A new engine, not yet initialised (the application passes 0 to Initialize).
  static RCPtr<LPresetEditorAppEngine> Create();

  // The base initialisation, then the connection state becomes connected (3), without a
  // notice: nothing is shared yet.
  int32_t Initialize(int32_t firstParamID) override;
  void OnReleasing() override;
  bool QueryReady() override;
  // Writes through the root module whatever the connection state; when the root refuses, the
  // engine looks at its connection once. The root's result.
  int32_t SetParamValue(const ParamDescriptor &descriptor, const Variant &value) override;
  // No device of the link is ever selected here.
  bool IsSelectedDeviceAvailable() override;
  int32_t NotifyAllParamValues() override;
  // The root module, offline as the caller asks (the base initialisation asks for offline).
  RCPtr<LRefCountedObject> CreateRootModule(bool offline) override;

 protected:
  LPresetEditorAppEngine() = default;
  ~LPresetEditorAppEngine() override = default;
};

using PresetEditorAppEngineRCPtr = RCPtr<LPresetEditorAppEngine>;

}  // namespace ZR
