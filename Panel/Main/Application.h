#pragma once
// The editor's application object: the framework application and its base, plus what the editor
// itself adds: its settings version, its main control, the renderer it draws with, its own
// control classes, the application engine and the MIDI manager. The one object answers every
// service interface of the libraries below it, the descriptor editors' included.
#include "Panel/Engine/PresetEditorCommon/MidiManager.h"
#include "Panel/Engine/PresetEditorCommon/PresetEditorAppEngine.h"
#include "Panel/Engine/PresetEditorCommon/PresetEditorServices.h"
#include "Panel/UI/EditorUIServices.h"
#include "ZRFramework/Application/ApplicationBase.h"
#include "ZRFramework/Controls/DescriptorEditorServices.h"

class LApplication : public ZR::LApplicationBase<LApplication>,
                     public ZR::IPresetEditorServices,
                     public ZR::IEditorUIServices,
                     public ZR::IDescriptorEditorServices {
 public:
  LApplication(const ZR::RCPtr<ZR::LControlFactory> &factory,
               const ZR::RCPtr<ZR::LStringTable> &frameworkStrings, const String &commandLine);

  String GetSettingsVersion() override { return L"1_0_0"; }
  String GetMainControlName() override { return L"mainControl"; }
  ZR::RendererType GetRendererType() override { return ZR::kRendererTypeGDI; }
  bool CanExit() override { return true; }

  // The base's start-up, the key bindings of scope "GHK_WIN", the editor's control classes, the
  // engine and the MIDI manager (started). A negative result of the base or of the key
  // bindings ends it at once. Raises "Runtime Error : Null Pointer : Cannot Create Midi
  // Manager" when there is no MIDI manager.
  ZRRESULT RunApplicationStartup() override;
  // The MIDI manager stopped, its ports closed as at the exit request, and let go, with the MIDI
  // transport; then the base's.
  void StoreBeforeEnd() override;
  // The editor's classes (ApplicationClasses.h); a name registered already keeps its creator.
  void RegisterControlClasses(ZR::LControlFactory &factory);

  // ---- IPresetEditorServices ----
  // The skin's string table first, then the framework's built-in one.
  String GetAppSettingString(const String &id) override;
  ZR::RCPtr<ZR::LPresetEditorAppEngine> GetAppEngine() override { return mEngine; }
  ZR::RCPtr<ZR::LMidiManager> GetMidiManager() override { return mMidiManager; }

  // ---- IEditorUIServices and IDescriptorEditorServices ----
  String GetFolder(int32_t id) override { return LApplicationBase<LApplication>::GetFolder(id); }

  // ---- IDescriptorEditorServices: the framework application's own ----
  ZR::RCPtr<ZR::LRootWindow> CreateRootWindowForSkin(const String &controlName,
                                                     const ZR::ConstRCPtr<ZR::LAppSkin> &appSkin,
                                                     bool topLevel, bool systemMenu,
                                                     bool minimizeBox, bool maximizeBox) override {
    return LFrameworkApp::CreateRootWindowForSkin(controlName, appSkin, topLevel, systemMenu,
                                                  minimizeBox, maximizeBox);
  }
  int32_t GetCurrentSkinIndex() override {
    return LApplicationBase<LApplication>::GetCurrentSkinIndex();
  }
  ZRRESULT SetSkin(int32_t index) override { return LApplicationBase<LApplication>::SetSkin(index); }
  const StringArray &GetFrameworkClassNames() const override {
    return LFrameworkApp::GetFrameworkClassNames();
  }

 protected:
  // Stops and lets go of the MIDI manager, then the engine.
  ~LApplication() override;

 private:
  ZR::RCPtr<ZR::LPresetEditorAppEngine> mEngine;
  ZR::RCPtr<ZR::LMidiManager> mMidiManager;
};
