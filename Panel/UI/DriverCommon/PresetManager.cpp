#include "Panel/UI/DriverCommon/PresetManager.h"

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "Panel/Engine/PresetEditorCommon/PresetEditorServices.h"
#include "Panel/UI/DriverCommon/PresetNotificationNames.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"
#include "ZRFramework/Platform/AtomicFile.h"
#include "ZRFramework/Platform/FileSystem.h"
#include "ZRFramework/System/DebugOutput.h"
#include "ZRFramework/System/IniFileManager.h"
#include "ZRFramework/Utilities/Storage/UtfConversion.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

// The line numbers that the error texts raised in this file carry. They are part of the texts
// (what callers and logs compare), so they stay as they are wherever the raising code moves.
struct ErrorLines {
  static constexpr int kCreateRegistration = 32;
};

// Copies ranges unless they are the manager's own list already.
void KeepRanges(Array<ParamRange> &kept, const IArray<ParamRange> &ranges) {
  if (&kept == &ranges) return;
  kept.SetCount(0);
  kept.AppendItems(ranges);
}

int32_t ShowLoadMessage(const wchar_t *textId) {
  IPresetEditorServices *services = GetPresetEditorServices();
  if (services == nullptr) return 0;
  return services->ShowMessageBox(services->GetAppSettingString(textId),
                                  services->GetAppSettingString(L"SETTINGS_FILE_LOAD_CAPTION"),
                                  MB_ICONERROR);
}

}  // namespace

RCPtr<LPresetManager> LPresetManager::Create() {
  RCPtr<LPresetManager> manager(new LPresetManager());
  manager->mHandlerTable = RCPtr<LNotificationHandler<LPresetManager>>(
      new LNotificationHandler<LPresetManager>(manager.Get()));
  const ZRRESULT result = manager->mHandlerTable->AddHandler(
      &LPresetManager::OnLoadControlPanelSettings, GetApplicationNotificationCenter(),
      kNidGlobalLoadControlPanelSettings);
  if (Failed(result)) ZR_RAISE_FAILED_RESULT_AT_LINE(result, "ZR::LPresetManager::Create",
                                                     ErrorLines::kCreateRegistration);
  manager->mDispatchEnabled = true;
  return manager;
}

int32_t LPresetManager::LoadPresetFile(const String &path, const IArray<ParamRange> &ranges) {
  // The manager itself is held while clients run: one of them may let it go.
  const RCPtr<LPresetManager> self(this);
  KeepRanges(mLoadRanges, ranges);
  Distribute(LNotification::Create(kNidPresetFilePreLoad));
  const int32_t result = ReadIntoEngine(path);
  Distribute(LNotification::Create(
      kNidPresetFilePostLoad, ConstRCPtr<LRefCountedObject>(new LPresetFileLoadNotificationData(result))));
  return result;
}

int32_t LPresetManager::ReadIntoEngine(const String &path) {
  const RCPtr<LPresetEditorAppEngine> engine = GetAppEngine();
  if (engine.IsNull()) return E_FAIL;
  const std::string target = ToUtf8(path);
  // The box names no reason; the log says what the file holds wrong, as a failed save does.
  const auto refuse = [&target](int32_t result, const std::string &reason) {
    GetDebugOutput().GetStream() << "LoadPresetFile: " << target << " not loaded: " << reason
                                 << std::endl;
    return result;
  };
  if (path.IsEmpty()) return refuse(kPresetFileCorrupt, "no file named");
  const auto file = Platform::ReadWholeFile(target, kMaxPresetFileSize);
  if (!file.Ok()) {
    // A named pipe or a device is refused before it is read, and the log calls it what it is.
    return refuse(kPresetFileCorrupt, Platform::DescribeFileError(file.error));
  }

  Array<ParamValue> values;
  std::string reason;
  const int32_t result = ReadPresetFile(file.value, GetPresetFileDeviceIds(mDeviceIndex),
                                        mLoadRanges, values, &reason);
  if (result != kPresetFileLoaded) return refuse(result, reason);
  // A sound file with nothing in the ranges is not a file of the kind asked for: one cut right
  // after its header, or the other kind of file (settings opened as a project, or the reverse).
  // The program never writes such a file, so it is refused as a damaged one is; loading it
  // would change nothing and say nothing, and the user would take the old values for the file's.
  if (values.GetCount() == 0) {
    return refuse(kPresetFileCorrupt, "no value of the kind asked for in " +
                                          std::to_string(file.value.size()) + " bytes");
  }
  // The whole file is sound: only now does anything change.
  const ParamValue *entries = values.GetConstData();
  for (int32_t i = 0; i < values.GetCount(); ++i) {
    engine->SetParamValue(ParamDescriptor(entries[i].id), entries[i].value);
  }
  return kPresetFileLoaded;
}

int32_t LPresetManager::SavePresetFile(const String &path, const IArray<ParamRange> &ranges) {
  KeepRanges(mSaveRanges, ranges);
  const RCPtr<LPresetEditorAppEngine> engine = GetAppEngine();
  if (engine.IsNull() || path.IsEmpty()) return E_FAIL;

  Array<ParamValue> values;
  const ParamRange *range = mSaveRanges.GetConstData();
  for (int32_t i = 0; i < mSaveRanges.GetCount(); ++i, ++range) {
    if (range->count <= 0) continue;
    if (engine->GetParamValues(*range, values, values.GetCount()) < 0) return E_FAIL;
  }
  std::vector<uint8_t> bytes;
  if (!WritePresetFile(values, GetPresetFileDeviceIds(mDeviceIndex), bytes)) return E_FAIL;

  const std::string target = ToUtf8(path);
  const int error = Platform::WriteFileAtomically(target, bytes);
  if (error != 0) {
    GetDebugOutput().GetStream() << "SavePresetFile: " << target
                                 << " not written: " << std::strerror(error) << std::endl;
    return E_FAIL;
  }
  return 0;
}

NHRESULT LPresetManager::OnLoadControlPanelSettings(const NotificationDistributorRCPtr &,
                                                    const ConstNotificationRCPtr &notification) {
  const auto *path = dynamic_cast<const LStringableString *>(notification->GetPayload().Get());
  if (path != nullptr) {
    Array<ParamRange> ranges;
    ranges.AddItem(ParamRange{0, 630});
    LoadPresetFile(*path, ranges);
  }
  return 1;
}

void LPresetManager::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                         const ConstNotificationRCPtr &notification) {
  if (!mDispatchEnabled || mHandlerTable.IsNull()) return;
  mHandlerTable->Dispatch(sender, notification);
}

ZRRESULT LPresetManager::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                                NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return RemoveRegistration(distributor, id);
}

ZRRESULT LPresetManager::ReleaseInternalReferences() {
  UnregisterAll();
  UnregisterAllClients();
  return LRefCountedObject::ReleaseInternalReferences();
}

int32_t ShowPresetFileOlderMessage() {
  return ShowLoadMessage(L"SETTINGS_FILE_LOAD_OLDER_MESSAGE");
}
int32_t ShowPresetFileNewerMessage() {
  return ShowLoadMessage(L"SETTINGS_FILE_LOAD_NEWER_MESSAGE");
}
int32_t ShowPresetFileCorruptMessage() {
  return ShowLoadMessage(L"SETTINGS_FILE_LOAD_CORRUPT_MESSAGE");
}
int32_t ShowPresetFileWrongDeviceMessage() {
  return ShowLoadMessage(L"SETTINGS_FILE_LOAD_WRONG_DEVICE_MESSAGE");
}
int32_t ShowPresetFileTranslationFailureMessage() {
  return ShowLoadMessage(L"SETTINGS_FILE_TRANSLATION_FAILURE_MESSAGE");
}

int32_t StorePresetLastFolderPath(const LFileDialog &dialog) {
  IApplicationServices *services = GetApplicationServices();
  if (services == nullptr) return kIniFileUnknownHandle;
  IIniFileManager *store = services->GetIniFileManager();
  IniFileInfo *file = services->GetSettingsFile(1);
  if (store == nullptr || file == nullptr) return kIniFileUnknownHandle;
  return store->SetString(file, L"PresetLastFolderPath", dialog.GetFolderPath());
}

}  // namespace ZR
