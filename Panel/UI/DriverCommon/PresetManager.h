#pragma once
// The project-file manager: saves the engine's values of given parameter ranges as a project
// ("*.TRX88", ids 0 to 591) or global-settings file ("*.TRX88GlobalSettings", ids 592 to 629),
// and loads such a file back into the engine. The format is PresetFileFormat.h's.
//
// A save replaces the file only as a whole: the new content is written beside it and renamed
// into place, so a failed save leaves the old file exactly as it was. A load checks the whole
// file before it writes a single value: a damaged file, and one with no value for the ranges
// asked for, changes nothing.
//
// Clients register with the manager itself for "NID_PRESETFILE_PRE_LOAD" (no payload), sent
// before every load, and "NID_PRESETFILE_POST_LOAD" (an LPresetFileLoadNotificationData with the
// load result), sent after it whatever the result; both are delivered at once on the loading
// thread. The manager in turn handles "NID_GLOBAL_LOAD_CONTROL_PANEL_SETTINGS" from the
// "application" centre. The engine and the message boxes come from the application services
// (PresetEditorServices.h). User-interface thread only.
#include <cstdint>

#include "DeviceControl/GeneratedCode/Engine/Inc/ParamValues.h"
#include "Panel/UI/DriverCommon/PresetFileFormat.h"
#include "ZRFramework/Notification/NotificationClient.h"
#include "ZRFramework/Notification/NotificationDistributor.h"
#include "ZRFramework/Notification/NotificationHandler.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/System/FileDialog.h"
#include "ZRFramework/Utilities/Storage/Array.h"
#include "ZRFramework/Utilities/Storage/IArray.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// The payload of "NID_PRESETFILE_POST_LOAD": the load's result.
class LPresetFileLoadNotificationData : public virtual LRefCountedObject {
 public:
  explicit LPresetFileLoadNotificationData(int32_t result) : mResult(result) {}
  int32_t GetResult() const { return mResult; }

 private:
  const int32_t mResult;
};

class LPresetManager : public LNotificationClient, public LNotificationDistributor {
 public:
  using String = StringT<wchar_t, char>;

  // A new manager, registered with the "application" centre for
  // "NID_GLOBAL_LOAD_CONTROL_PANEL_SETTINGS". A refused registration raises the failed-result
  // error.
  static RCPtr<LPresetManager> Create();

  // Sends "NID_PRESETFILE_PRE_LOAD", reads the file and, when the whole of it is sound, writes
  // the values of the records whose ids lie in the ranges into the engine (a value the engine
  // refuses is passed over), then sends "NID_PRESETFILE_POST_LOAD" with the result and returns
  // it: 0 loaded; -1 older format; -2 newer format; -3 the file cannot be read, is damaged or
  // holds no value in the ranges; -4 made for another device; E_FAIL without an application
  // engine. Only 0 changes values.
  int32_t LoadPresetFile(const String &path, const IArray<ParamRange> &ranges);
  // Writes the engine's values of the ranges, range by range in the order given, as a new file
  // that replaces path whole. 0 written; E_FAIL when anything fails (no engine, an empty path,
  // a value too large for a record, any step of the write), and then the file at path, if
  // any, is left exactly as it was.
  int32_t SavePresetFile(const String &path, const IArray<ParamRange> &ranges);

  // "NID_GLOBAL_LOAD_CONTROL_PANEL_SETTINGS" with a wide-string payload (LStringableString):
  // loads that path with the single range {0, 630}. 1.
  NHRESULT OnLoadControlPanelSettings(const NotificationDistributorRCPtr &sender,
                                      const ConstNotificationRCPtr &notification);

  // Dispatches through the handler table once Create has finished; ignores everything before.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  // Removes the handler entry, then the registration.
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Unregisters from every distributor and asks its own clients to unregister, then the base
  // test.
  ZRRESULT ReleaseInternalReferences() override;

  // The ranges of the last save and of the last load.
  const Array<ParamRange> &GetSaveRanges() const { return mSaveRanges; }
  const Array<ParamRange> &GetLoadRanges() const { return mLoadRanges; }

 protected:
  LPresetManager() = default;
  ~LPresetManager() override = default;

 private:
  int32_t ReadIntoEngine(const String &path);

  RCPtr<LNotificationHandler<LPresetManager>> mHandlerTable;
  // Picks the device id pair a file must carry; this program knows device 0 only.
  int32_t mDeviceIndex = 0;
  bool mDispatchEnabled = false;  // set at the end of Create
  Array<ParamRange> mSaveRanges;
  Array<ParamRange> mLoadRanges;
};

using PresetManagerRCPtr = RCPtr<LPresetManager>;

// The load-error message boxes, one per load result (-1, -2, -3, -4 and -5, the last of which
// no load produces): the application's message box with the error icon, the caption of
// "SETTINGS_FILE_LOAD_CAPTION" and the text of "SETTINGS_FILE_LOAD_OLDER_MESSAGE",
// "SETTINGS_FILE_LOAD_NEWER_MESSAGE", "SETTINGS_FILE_LOAD_CORRUPT_MESSAGE",
// "SETTINGS_FILE_LOAD_WRONG_DEVICE_MESSAGE" or "SETTINGS_FILE_TRANSLATION_FAILURE_MESSAGE" from
// the application's string table. The box's answer; 0 without application services.
int32_t ShowPresetFileOlderMessage();
int32_t ShowPresetFileNewerMessage();
int32_t ShowPresetFileCorruptMessage();
int32_t ShowPresetFileWrongDeviceMessage();
int32_t ShowPresetFileTranslationFailureMessage();

// Stores the dialog's current folder as the string "PresetLastFolderPath" of the user settings
// file ("UserSettings.ini", settings file kind 1). The settings store's result (0 stored);
// -3 when the application has no settings store or file. Callers store it only after a save
// that succeeded: the next file dialog must not open in a folder that could not be written.
int32_t StorePresetLastFolderPath(const LFileDialog &dialog);

}  // namespace ZR
