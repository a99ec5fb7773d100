#include "Panel/Main/Application.h"

#include "Panel/Main/ApplicationClasses.h"
#include "ZRFramework/ObjectBase/Exceptions.h"

LApplication::LApplication(const ZR::RCPtr<ZR::LControlFactory> &factory,
                           const ZR::RCPtr<ZR::LStringTable> &frameworkStrings,
                           const String &commandLine)
    : ZR::LApplicationBase<LApplication>(factory, frameworkStrings, commandLine) {}

LApplication::~LApplication() {
  // The worker must not run on into an application that is going away.
  if (!mMidiManager.IsNull()) mMidiManager->Stop();
  mMidiManager = nullptr;
  mEngine = nullptr;
}

void LApplication::StoreBeforeEnd() {
  if (!mMidiManager.IsNull()) {
    mMidiManager->Stop();
    mMidiManager->ClosePorts();
    // The last reference: the MIDI transport goes with it and leaves the MIDI server as a client
    // that ends does (a JACK server would otherwise wait for a client that no longer runs).
    mMidiManager = nullptr;
  }
  LApplicationBase<LApplication>::StoreBeforeEnd();
}

ZRRESULT LApplication::RunApplicationStartup() {
  const ZRRESULT base = LApplicationBase<LApplication>::RunApplicationStartup();
  if (base < 0) return base;
  ZRRESULT hotKeys = S_OK;
  if (const ZR::RCPtr<ZR::LGlobalHotKeyManager> manager = GetHotKeyManager(); !manager.IsNull()) {
    hotKeys = manager->GetHotKeyMap().LoadFromStringTable(GetSkinStringTable().Get(), L"GHK_WIN");
  }
  if (hotKeys < 0) return hotKeys;
  RegisterControlClasses(*GetControlFactory());

  mEngine = ZR::LPresetEditorAppEngine::Create();
  if (!mEngine.IsNull()) mEngine->Initialize(0);
  mMidiManager = nullptr;
  ZR::LMidiManager::Create(mMidiManager);
  if (mMidiManager.IsNull()) {
    ZR_RAISE(Runtime, "Null Pointer : Cannot Create Midi Manager", "LApplication::RunApplicationStartup");
  }
  mMidiManager->Start();
  return hotKeys;
}

void LApplication::RegisterControlClasses(ZR::LControlFactory &factory) {
  for (const SApplicationControlClass &entry : GetApplicationControlClasses()) {
    factory.RegisterControlClass(entry.className, ResolveApplicationCreator(entry));
  }
}

LApplication::String LApplication::GetAppSettingString(const String &id) {
  String text;
  if (!GetSkinStringTable().IsNull() && GetSkinStringTable()->GetString(id, text)) return text;
  if (!GetFrameworkStringTable().IsNull() && GetFrameworkStringTable()->GetString(id, text)) return text;
  return String();
}
