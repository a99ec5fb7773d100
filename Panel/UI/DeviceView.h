#pragma once
// The editor's main view ("viewDevice" of the main control): the pad grid, the fader strip, the
// two buttons that choose the pad colours the grid shows and the parameter edit view, in which
// one editor at a time is visible. It answers the main menu (projects to and from files and the
// controller, global settings, about, exit), keeps the user interface's copies of the pad,
// fader and settings modules, routes the values they are given to the editor bound to them, and
// switches editors for the grid and the strip.
//
// User-interface thread only.
#include <cstdint>

#include "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface.h"
#include "Panel/UI/DriverCommon/PresetManager.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ScrollView.h"
#include "ZRFramework/Notification/NotificationHandler.h"
#include "ZRFramework/System/FileDialog.h"
#include "ZRFramework/Utilities/Storage/RCPtrArray.h"

namespace ZR {
class LPadEditPanel;
class LFaderEditPanel;
class LDrumGroupEditPanel;
class LScaledKeyboardEditPanel;
class LChromaticKeyboardEditPanel;
class LGlobalSettingsDialog;
}  // namespace ZR

// What the view tells about itself to a status line; nothing so far.
class LStatusView : public virtual ZR::LRefCountedObject {};

// The editor kinds of ShowEditor.
enum EEditorKind : int32_t {
  kEditorFader = 0,
  kEditorPad = 1,
  kEditorDrumGroup = 2,
  kEditorChromaticKeyboard = 3,
  kEditorScaledKeyboard = 4,
};

class LDeviceView : public ZR::LScrollView, public IDevice {
 public:
  LDeviceView(const ZR::RCPtr<ZR::LControl> &parent, const String &name);

  // ---- As a control ----
  void ReceiveNotification(const ZR::NotificationDistributorRCPtr &sender,
                           const ZR::ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const ZR::NotificationDistributorRCPtr &distributor,
                                  ZR::NotificationID id) override;
  // The menu commands on the root window's distributor and the "application" centre, then the
  // pad editor for pad 0.
  ZRRESULT RegisterWithRoot() override;
  // Raises "Runtime Error : Null Pointer : Child Control Not Found" for a missing colour button
  // and, when there is a "parameterEditView", for any of its five editors missing.
  ZRRESULT Initialize() override;

  virtual ZR::RCPtr<LStatusView> GetStatusView();
  virtual String GetFileExtension();
  virtual String GetFileFilter();
  virtual String GetDefaultFileName();
  // The open dialog, then the load of ids 0 to 591 with its box for a load error; the next
  // dialog starts in the file's folder once it loaded. The dialog's result when it was
  // cancelled or failed, else the load's.
  virtual int32_t LoadProjectFromFile();
  // The save dialog, then the save of ids 0 to 591; once the save succeeded the next dialog
  // starts in the file's folder and that folder is stored, and a failed save shows its box
  // instead. The dialog's result when it was cancelled or failed, else the save's.
  virtual int32_t SaveProjectToFile();
  virtual int32_t ShowSaveDialog(String &path);
  virtual int32_t ShowOpenDialog(String &path);

  // ---- As the device module ----
  // Hands a value to the editor that shows its id: the pad or fader editor in its bound range,
  // the open settings dialog for 592 and above. The editor's result, else 0 (dropped). A value
  // of a pad of the shown group makes its group editor read the group again once the idle pass
  // has delivered every change it holds.
  int32_t SetParamValue(const ZR::ParamDescriptor &descriptor, const ZR::Variant &value,
                        bool fromDevice) override;
  ZR::RCPtr<ICustomPad> GetCustomPadModule(int32_t index) override;
  ZR::RCPtr<ICustomFader> GetCustomFaderModule(int32_t index) override;
  ZR::RCPtr<IGlobalSettings> GetGlobalSettingsModule() override;

  // Shows the editor of a kind (EEditorKind) for a fader, a pad or the group anchored at a pad:
  // 0, or E_FAIL for another kind or without a parameter edit view (then every editor is
  // hidden).
  int32_t ShowEditor(int32_t kind, int32_t index);
  // Writes the pad's defaults into the engine: 0, or E_INVALIDARG for a pad of 64 or more.
  int32_t ResetPadToDefaults(uint32_t pad);

  // ---- Handlers ----
  ZR::NHRESULT OnMenuFileExit(const ZR::NotificationDistributorRCPtr &sender,
                              const ZR::ConstNotificationRCPtr &notification);
  ZR::NHRESULT OnMenuAbout(const ZR::NotificationDistributorRCPtr &sender,
                           const ZR::ConstNotificationRCPtr &notification);
  ZR::NHRESULT OnMenuOpenUserGuide(const ZR::NotificationDistributorRCPtr &sender,
                                   const ZR::ConstNotificationRCPtr &notification);
  ZR::NHRESULT OnMenuGlobalSettings(const ZR::NotificationDistributorRCPtr &sender,
                                    const ZR::ConstNotificationRCPtr &notification);
  ZR::NHRESULT OnAppExitRequest(const ZR::NotificationDistributorRCPtr &sender,
                                const ZR::ConstNotificationRCPtr &notification);
  ZR::NHRESULT OnShowPadColorsClicked(const ZR::NotificationDistributorRCPtr &sender,
                                      const ZR::ConstNotificationRCPtr &notification);
  // The application centre's "NID_IDLE", after its queue: the shown group editor reads its group
  // again when a value of its pads changed, or gives way to the pad editor of its anchor when
  // the group is gone.
  ZR::NHRESULT OnApplicationIdle(const ZR::NotificationDistributorRCPtr &sender,
                                 const ZR::ConstNotificationRCPtr &notification);

  // The editors found at set-up (null without a parameter edit view).
  const ZR::RCPtr<ZR::LPadEditPanel> &GetPadEditor() const { return mPadEditor; }
  const ZR::RCPtr<ZR::LFaderEditPanel> &GetFaderEditor() const { return mFaderEditor; }
  const ZR::RCPtr<ZR::LDrumGroupEditPanel> &GetDrumGroupEditor() const { return mDrumGroupEditor; }
  const ZR::RCPtr<ZR::LScaledKeyboardEditPanel> &GetScaledKeyboardEditor() const {
    return mScaledKeyboardEditor;
  }
  const ZR::RCPtr<ZR::LChromaticKeyboardEditPanel> &GetChromaticKeyboardEditor() const {
    return mChromaticKeyboardEditor;
  }

 protected:
  ~LDeviceView() override;

 private:
  ZR::RCPtr<ZR::LNotificationHandler<LDeviceView>> mHandlerTable;
  ZR::RCPtr<LStatusView> mStatusView;
  ZR::RCPtr<ZR::LPresetManager> mPresetManager;
  ZR::RCPtr<ZR::LFileDialog> mFileDialog;
  ZR::RCPtr<ZR::LButton> mShowOffColorsButton;
  ZR::RCPtr<ZR::LButton> mShowOnColorsButton;
  ZR::RCPtrArray<ICustomPad, 1, 0> mPadModules;
  ZR::RCPtrArray<ICustomFader, 1, 0> mFaderModules;
  ZR::RCPtr<IGlobalSettings> mGlobalSettingsModule;
  ZR::RCPtr<ZR::LDrumGroupEditPanel> mDrumGroupEditor;
  ZR::RCPtr<ZR::LChromaticKeyboardEditPanel> mChromaticKeyboardEditor;
  ZR::RCPtr<ZR::LScaledKeyboardEditPanel> mScaledKeyboardEditor;
  ZR::RCPtr<ZR::LPadEditPanel> mPadEditor;
  ZR::RCPtr<ZR::LFaderEditPanel> mFaderEditor;
  // Set only while the global settings dialog runs.
  ZR::RCPtr<ZR::LGlobalSettingsDialog> mGlobalSettingsDialog;
  // The group editor shown (an EEditorKind; -1 while a pad or fader editor is) and the anchor
  // it was shown for.
  int32_t mShownGroupKind = -1;
  uint32_t mShownGroupAnchor = 0;
  // A value of the shown group's pads changed since its editor last read them.
  bool mGroupRereadPending = false;
};
