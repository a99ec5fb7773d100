/*
 * Keeps the user interface's module tree in step with the engine in both directions. Set-up finds
 * the device view, subscribes to the application centre and numbers the tree from the engine's
 * first parameter id, which later lookups by id depend on. From then on each change notice is
 * unpacked and its values go one at a time to the owning module. Two fields remember the parameter
 * in transit, and the upward write path compares against them to stop echoes.
 */
#include "Panel/UI/MainControl.h"

#include <new>

#include "DeviceControl/GeneratedCode/Engine/Src/EngineNotificationNames.h"
#include "DeviceControl/GeneratedCode/Engine/Src/RootModuleEngine.h"
#include "Panel/Engine/PresetEditorCommon/PresetEditorServices.h"
#include "Panel/UI/DeviceView.h"
#include "Panel/UI/PresetEditorCommon/DescriptorNameChecks.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/ObjectBase/Exceptions.h"

namespace {

// The line numbers that the error texts raised in this file carry. They are part of the texts
// (what callers and logs compare), so they stay as they are wherever the raising code moves.
struct MainControlErrorLines {
  static constexpr int kHandlerTable = 95;
  static constexpr int kDeviceView = 101;
  static constexpr int kRegister = 112;
};

constexpr const char kMainInitialize[] = "LMainControl::Initialize";

constexpr const wchar_t kDeviceViewName[] = L"viewDevice";
constexpr const wchar_t kStatusPanelName[] = L"viewStatus";
constexpr const wchar_t kDeviceSelectorPanelName[] = L"panelDeviceSelector";
// Ties the name to its class at compile time: renaming the child in the descriptor table stops the
// build here instead of raising in Initialize.
static_assert(DescriptorNameChecks::ListsChild(DescriptorNames::kMainControlChildren,
                                               kDeviceViewName, DescriptorNames::kDeviceViewClass));

// The device link's pseudo-parameters (connection notice, connected flag, a text): no editor
// shows them.
constexpr bool IsLinkPseudoParam(int32_t id) { return id == -4 || id == -2 || id == -8; }

// Does nothing while there is no engine. Initialize and GetInitialWindowRect both call it, so the
// request can reach the engine more than once.
void EnableDiscovery() {
  if (const ZR::RCPtr<ZR::LPresetEditorAppEngine> engine = ZR::GetAppEngine(); !engine.IsNull()) {
    engine->EnableRemoteDeviceDiscovery(true);
  }
}

}  // namespace

LMainControl::LMainControl(const ZR::RCPtr<ZR::LControl> &parent, const String &name)
    : ZR::LControl(parent, name), IRootModule(false) {}

LMainControl::~LMainControl() = default;

void LMainControl::ReceiveNotification(const ZR::NotificationDistributorRCPtr &sender,
                                       const ZR::ConstNotificationRCPtr &notification) {
  if (IsCreated() && ZR::DispatchAtLevel(mHandlerTable, sender, notification)) return;
  ZR::LControl::ReceiveNotification(sender, notification);
}

ZRRESULT LMainControl::UnregisterNotification(const ZR::NotificationDistributorRCPtr &distributor,
                                              ZR::NotificationID id) {
  // The table exists only once Initialize has got past the base set-up, hence the null test. The
  // base class is called as well, since it keeps registrations of its own.
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return ZR::LControl::UnregisterNotification(distributor, id);
}

ZRRESULT LMainControl::GetInitialWindowRect(ZR::RectT<int32_t> &) {
  EnableDiscovery();
  return 0;
}

ZRRESULT LMainControl::Initialize() {
  const ZRRESULT result = ZR::LControl::Initialize();
  if (result < 0) {
    EnableDiscovery();
    return result;
  }
  // With nothrow, a failed allocation gives null instead of std::bad_alloc, so it is reported as
  // E_OUTOFMEMORY with this method's name and line.
  mHandlerTable = new (std::nothrow) ZR::LNotificationHandler<LMainControl>(this);
  if (mHandlerTable.IsNull()) {
    ZR_RAISE_FAILED_RESULT_AT_LINE(E_OUTOFMEMORY, kMainInitialize,
                                   MainControlErrorLines::kHandlerTable);
  }
  // The cast gives null both for a missing child and for one of another class, so both raise the
  // same error.
  mDeviceView =
      ZR::RCPtr<LDeviceView>(dynamic_cast<LDeviceView *>(GetChild(kDeviceViewName).Get()));
  if (mDeviceView.IsNull()) {
    ZR_RAISE_AT_LINE(Runtime, "Null Pointer : LMainControl couldn't find viewDevice",
                     kMainInitialize, MainControlErrorLines::kDeviceView);
  }
  // Unlike the device view, this panel and the selector panel may be absent: their pointers then
  // stay null and set-up goes on.
  mStatusPanel =
      ZR::RCPtr<ZR::LPanel>(dynamic_cast<ZR::LPanel *>(GetChild(kStatusPanelName).Get()));
  mDeviceSelectorPanel =
      ZR::RCPtr<ZR::LPanel>(dynamic_cast<ZR::LPanel *>(GetChild(kDeviceSelectorPanelName).Get()));

  // A missing centre is turned into E_INVALIDARG so that the one check below covers it together
  // with a failed registration.
  const ZR::NotificationCenterRCPtr center = ZR::GetApplicationNotificationCenter();
  const ZRRESULT registered =
      center.IsNull() ? E_INVALIDARG
                      : mHandlerTable->AddHandler(&LMainControl::OnParamModuleStateChange,
                                                  ZR::NotificationDistributorRCPtr(center.Get()),
                                                  kNidParamModuleStateChange);
  if (registered < 0) {
    ZR_RAISE_FAILED_RESULT_AT_LINE(registered, kMainInitialize, MainControlErrorLines::kRegister);
  }

  const ZR::RCPtr<ZR::LPresetEditorAppEngine> engine = ZR::GetAppEngine();
  IRootModule::SetFirstParamID(nullptr, engine.IsNull() ? 0 : engine->GetFirstParamID(), 0);
  EnableDiscovery();
  return result;
}

// The test compares id and extra but not the value, so a different value for the parameter in
// transit also stops here with 1. A replacement has to go to the engine directly, as the pad
// editor does when it turns channel 0 into 1.
int32_t LMainControl::NotifyParamValueChanged(const ZR::ParamDescriptor &descriptor,
                                              const ZR::Variant &value, int32_t) {
  // An editor that shows the value being handed down may write it straight back; sending it to
  // the engine again would only echo it.
  if (descriptor.id == mDispatchingID && descriptor.extra.IsEqual(mDispatchingExtra)) return 1;
  const ZR::RCPtr<ZR::LPresetEditorAppEngine> engine = ZR::GetAppEngine();
  if (engine.IsNull()) return E_FAIL;
  return engine->SetParamValue(descriptor, value);
}

ZR::ConstRCPtr<IDevice> LMainControl::GetDevice() const {
  // Casting a null pointer to a base class gives null, so no separate test is needed before
  // set-up.
  return ZR::ConstRCPtr<IDevice>(static_cast<const IDevice *>(mDeviceView.Get()));
}

ZR::RCPtr<IDevice> LMainControl::GetDeviceModule() {
  return ZR::RCPtr<IDevice>(static_cast<IDevice *>(mDeviceView.Get()));
}

ZR::NHRESULT LMainControl::OnParamModuleStateChange(
    const ZR::NotificationDistributorRCPtr &, const ZR::ConstNotificationRCPtr &notification) {
  // Holds the control until the whole list is handed down, since a handler woken by one value
  // could drop the last other reference.
  const ZR::RCPtr<ZR::LControl> self(this);
  const ZR::LRefCountedObject *payload = notification->GetPayload().Get();
  if (const auto *pair = dynamic_cast<const ParamModuleStatePair *>(payload)) {
    DispatchParamValue(pair->first, pair->second);
  } else if (const auto *list = dynamic_cast<const ParamModuleStateList *>(payload)) {
    ZR::ParamValuesReader reader(*list);
    for (;;) {
      ZR::ParamDescriptor descriptor;
      ZR::Variant value;
      int32_t result = 0;
      if (!reader.Next(value, descriptor.id, descriptor.extra, result)) break;
      // An entry with a non-zero result is skipped without ending the list: results 0, 5, 0
      // dispatch the first and third values.
      if (result != 0) continue;
      DispatchParamValue(descriptor, value);
    }
  }
  return 1;
}

int32_t LMainControl::DispatchParamValue(const ZR::ParamDescriptor &descriptor,
                                         const ZR::Variant &value) {
  // Recorded before the module is called, because showing a value can wake an editor's handler,
  // which writes it back during the call.
  mDispatchingID = descriptor.id;
  mDispatchingExtra = descriptor.extra;
  if (!IsLinkPseudoParam(descriptor.id) && value.GetType() != ZR::VariantType::Empty) {
    const ParameterizedModuleRCPtr module = IRootModule::GetModuleForParamID(descriptor.id);
    // An id that no module owns is dropped quietly.
    if (!module.IsNull()) module->SetParamValueLocal(descriptor, value, true);
  }
  // Cleared once the module returns; otherwise the user's next edit of this same parameter would
  // be taken for an echo and never reach the engine.
  mDispatchingID = -1;
  mDispatchingExtra = ZR::Variant();
  return 0;
}

// The local reference ends on return, so the caller gets a plain pointer that is good only while
// the tree keeps its root.
LMainControl *FindMainControl(const ZR::LControl &control) {
  ZR::RCPtr<ZR::LControl> root;
  control.GetRootControl(root);
  return dynamic_cast<LMainControl *>(root.Get());
}
