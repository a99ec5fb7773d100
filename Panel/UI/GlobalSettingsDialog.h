#pragma once
// The global settings dialog ("VXEL.GlobalSettingsDialog"): edits the controller's global
// settings, ids 592 to 629, and moves them between the engine, the controller and
// global-settings files ("*.TRX88GlobalSettings").
//
// Every change made in a list or toggle is written into the engine at once; nothing is undone
// when the dialog closes. The dialog is also the global-settings module of the user interface's
// parameter tree while it is open: the device view hands it every value of id 592 or more
// through SetParamValueLocal, so it always shows the engine's values. Values shown are bounded
// by the rows of their list: a value a list has no row for (from a file or a dump) selects no
// row, shows no text, writes nothing back and stays stored in the engine.
//
// Get and Send check the controller's firmware (four tries 250 ms apart), then send the request
// or the dump. Get then waits for the answer as a project get does: up to four requests, each
// given LMidiManager::kReplyWaitMs for its dump and followed by a pause of 250 ms when none
// came, and then a box says that the controller did not answer. The answer comes as captured
// MIDI on the MIDI thread, where only the capture receiver runs (GlobalSettingsCapture.h); the
// dialog applies the received block in its next idle pass on the user-interface thread. Only a
// dump in the exact frame that arrives while Get waits for one is applied: a late answer, or one
// nobody asked for, changes nothing.
//
// User-interface thread only.
#include <cstdint>
#include <functional>

#include "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface.h"
#include "DeviceControl/GeneratedCode/Engine/Src/GlobalCVChannelSettings.h"
#include "DeviceControl/GeneratedCode/Engine/Src/GlobalCVSourceSettings.h"
#include "DeviceControl/GeneratedCode/Engine/Src/GlobalDrumNoteSettings.h"
#include "Panel/UI/DriverCommon/PresetManager.h"
#include "Panel/UI/GlobalSettingsBlock.h"
#include "Panel/UI/GlobalSettingsCapture.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/Dialog.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/System/FileDialog.h"
#include "ZRFramework/Utilities/Storage/RCPtrArray.h"

namespace ZR {

class LMidiManager;

class LGlobalSettingsDialog : public LDialog, public IGlobalSettings {
 public:
  // The firmware check before a transfer: this many inquiries, each failure followed by a
  // pause of kFirmwareRetryPauseMs (the last one too).
  static constexpr int32_t kFirmwareTries = 4;
  static constexpr uint32_t kFirmwareRetryPauseMs = 250;
  // Get's requests: this many, each given LMidiManager::kReplyWaitMs for its dump and followed
  // by a pause of kGetRetryPauseMs when none came (the last one too), as a project get waits.
  static constexpr int32_t kGetTries = 4;
  static constexpr uint32_t kGetRetryPauseMs = 250;

  LGlobalSettingsDialog(const RCPtr<LControl> &parent, const String &name);

  // ---- Control side ----

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Applies a block received since the last pass.
  void OnIdle() override;
  // Looks up the children (a missing required one raises "Runtime Error : Null Pointer : Child
  // Control Not Found" with its line), subscribes to them and to captured MIDI (a refused
  // registration raises "Failed Result" with its line), fills the drum lists, opens both
  // sections, makes the child modules and asks the engine to announce ids 592 to 629 again.
  ZRRESULT Initialize() override;
  // The dialog goes: it stops receiving dumps (after one being stored) and idle passes.
  void OnDialogClosed() override;
  ZRRESULT ReleaseInternalReferences() override;

  // Asks for a file and writes ids 592 to 629 into it; once the write succeeded the next file
  // dialog starts in its folder and that folder is stored. A failed write shows the save-error
  // box instead. The save's result; the file dialog's when it was cancelled.
  virtual int32_t SaveSettingsToFile();
  // The file dialogs; path is set when the result is 0 or more.
  virtual int32_t ShowSaveDialog(String &path);
  int32_t ShowOpenDialog(String &path);
  // Asks for a file and loads ids 592 to 629 from it; a refused file shows the load-error box
  // and changes nothing, and the next file dialog starts in the file's folder only once a file
  // loaded. The load's result; the file dialog's when it was cancelled.
  int32_t LoadSettingsFromFile();

  // ---- The exchange with the controller ----

  // The send block from the engine's values, each read as an unsigned byte.
  void BuildSettingsBlock(GlobalSettingsBlock &block);
  // Writes the values a block carries into the engine.
  void ApplySettingsBlock(const GlobalSettingsBlock &block);
  // "Send": the firmware check, then the dump. The send's result; -2 for a firmware too old;
  // E_FAIL when every inquiry failed. Every failure shows its box.
  int32_t SendSettingsToDevice();
  // "Get": the firmware check, then the requests and the wait for the answer, which the next
  // idle pass applies. A firmware too old, a request not sent and a controller that never
  // answered each show their box and change nothing. E_FAIL.
  int32_t GetSettingsFromDevice();
  const GlobalSettingsBlock &GetSendBlock() const { return mSendBlock; }
  const RCPtr<LGlobalSettingsCapture> &GetCapture() const { return mCapture; }

  // ---- Module side ----

  // Shows a value: 592, 593, 596 and 597 select the row of their list, 594 and 595 switch
  // their toggle; 598 to 629 go to the child module of the id, which passes them back through
  // SetParamValue. Other ids are ignored. 0.
  int32_t SetParamValueLocal(const ParamDescriptor &descriptor, const Variant &value,
                             bool fromDevice) override;
  // Shows a value of 598 to 629 in the row's list (and a drum note's tool tip). 0.
  int32_t SetParamValue(const ParamDescriptor &descriptor, const Variant &value,
                        bool fromDevice) override;
  RCPtr<IGlobalCVSourceSettings> GetCVSourceModule(int32_t index) override;
  RCPtr<IGlobalDrumNoteSettings> GetDrumNoteModule(int32_t index) override;
  RCPtr<IGlobalCVChannelSettings> GetCVChannelModule(int32_t index) override;

  // The controller's connection: Send and Get are enabled while it is present. 1.
  NHRESULT OnMidiConnectionStatusChanged(const NotificationDistributorRCPtr &sender,
                                         const ConstNotificationRCPtr &notification);

 protected:
  ~LGlobalSettingsDialog() override;

 private:
  using ComboBoxArray = RCPtrArray<LComboBox, 1, 0>;

  // 0 or more: the controller answered (usable tells about its firmware); negative when all
  // tries failed or there is no MIDI manager.
  int32_t CheckFirmware(const RCPtr<LMidiManager> &manager, bool &usable);
  // With the busy indicator showing: the firmware check, then the action. E_FAIL when every
  // inquiry failed or there is no MIDI manager, -2 for a firmware too old, else the action's
  // result.
  int32_t AfterFirmwareCheck(const RCPtr<LMidiManager> &manager,
                             const std::function<int32_t()> &action);
  // Writes a list's selected row to the parameter unless nothing is selected or the dialog is
  // showing values.
  void WriteSelectedRow(const RCPtr<LControl> &sender, int32_t id);
  void WriteValue(int32_t id, uint8_t value);
  // Selects the value's row, or no row and no text for a value the list has no row for.
  void ShowRow(const RCPtr<LComboBox> &list, const Variant &value);
  void ShowBox(const wchar_t *textId, const wchar_t *captionId);
  // The string-table ids of a message box.
  struct SBoxTexts {
    const wchar_t *text;
    const wchar_t *caption;
  };
  // The firmware check, then the message, with the busy indicator showing. A firmware too old
  // shows the tooOld box, any other failure the failed box. The send's result; -2 for a
  // firmware too old; E_FAIL when every inquiry failed or there is no MIDI manager.
  int32_t SendAfterFirmwareCheck(const MidiMessage &message, const SBoxTexts &tooOld,
                                 const SBoxTexts &failed);
  // Get's requests and waits: 0 once a dump is pending, -3 when none came after the last
  // request, a send's failure as it came (nothing more is sent), E_FAIL without a receiver.
  int32_t RequestSettings(LMidiManager &manager, const MidiMessage &request);
  void StopReceiving();

  RCPtr<LNotificationHandler<LGlobalSettingsDialog>> mHandlerTable;
  RCPtr<LButton> mButtonOK;
  RCPtr<LControl> mVelocityCurvePanel;
  RCPtr<LComboBox> mVelocityCurveList;
  RCPtr<LComboBox> mLedBrightnessList;
  RCPtr<LComboBox> mCurrentModeList;
  RCPtr<LComboBox> mSyncSourceList;
  RCPtr<LButton> mSendToMidiButton;
  RCPtr<LButton> mSendToUsbButton;
  RCPtr<LButton> mShowCVSettingsButton;
  RCPtr<LFileDialog> mFileDialog;
  GlobalSettingsBlock mSendBlock;
  GlobalSettingsBlock mReceiveBlock;
  RCPtr<LControl> mCVSourcesPanel;
  ComboBoxArray mCVSourceLists;
  ComboBoxArray mCVChannelLists;
  RCPtr<LControl> mDrumNotesPanel;
  RCPtr<LButton> mShowDrumSettingsButton;
  ComboBoxArray mDrumNoteLists;
  RCPtr<LPresetManager> mPresetManager;
  RCPtr<LControl> mButtonSend;
  RCPtr<LControl> mButtonGet;
  RCPtr<LControl> mButtonSave;
  RCPtr<LControl> mButtonLoad;

  RCPtrArray<LGlobalCVSourceSettings, 1, 0> mCVSourceModules;
  RCPtrArray<LGlobalDrumNoteSettings, 1, 0> mDrumNoteModules;
  RCPtrArray<LGlobalCVChannelSettings, 1, 0> mCVChannelModules;

  // Receives the dumps on the MIDI thread; the one object both threads reach.
  RCPtr<LGlobalSettingsCapture> mCapture;
  bool mReceiving = false;
  // Set while values are shown, so that the lists' and toggles' own notifications write nothing
  // back.
  bool mShowing = false;
};

}  // namespace ZR
