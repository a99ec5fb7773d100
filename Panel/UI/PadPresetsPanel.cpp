#include "Panel/UI/PadPresetsPanel.h"

#include "Panel/UI/DescriptorNames.h"
#include "ZRFramework/ControlBase/ControlBaseServices.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/ControlParams.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Controls/Dropper.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/ObjectBase/Holder.h"
#include "ZRFramework/Utilities/Graphics/PointT.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

constexpr const char *kPresetsInitialize = "ZR::LPadPresetsPanel::Initialize";
// The lines the missing-label errors carry; callers and logs compare the texts.
constexpr int kChromaticLabelLine = 37;
constexpr int kScaledLabelLine = 38;
constexpr int kDrumLabelLine = 39;

RCPtr<LLabel> RequiredLabel(const LPanel &panel, const wchar_t *name, int line) {
  RCPtr<LLabel> label(dynamic_cast<LLabel *>(panel.GetChild(name).Get()));
  if (label.IsNull()) {
    ZR_RAISE_AT_LINE(Runtime, "Null Pointer : Child Control Not Found", kPresetsInitialize, line);
  }
  return label;
}

// The skin's dropper of a preset kind; null for any other kind.
const wchar_t *DropperNameOf(PadPresetType kind) {
  switch (kind) {
    case kPadPresetChromaticKeyboard:
      return DescriptorNames::kChromaticKeyboardDropperName;
    case kPadPresetScaledKeyboard:
      return DescriptorNames::kScaledKeyboardDropperName;
    case kPadPresetDrum:
      return DescriptorNames::kDrumPadDropperName;
    default:
      return nullptr;
  }
}

}  // namespace

LPadPresetsPanel::LPadPresetsPanel(const RCPtr<LControl> &parent, const String &name)
    : LPanel(parent, name) {}

LPadPresetsPanel::~LPadPresetsPanel() = default;

void LPadPresetsPanel::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                           const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LPanel::ReceiveNotification(sender, notification);
}

ZRRESULT LPadPresetsPanel::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                                  NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LPanel::UnregisterNotification(distributor, id);
}

ZRRESULT LPadPresetsPanel::Initialize() {
  const ZRRESULT result = LPanel::Initialize();
  if (result < 0) return result;
  mHandlerTable = new LNotificationHandler<LPadPresetsPanel>(this);
  mChromaticKeyboardLabel =
      RequiredLabel(*this, L"chromaticKeyboardLabel", kChromaticLabelLine);
  mScaledKeyboardLabel = RequiredLabel(*this, L"scaledKeyboardLabel", kScaledLabelLine);
  mDrumPadLabel = RequiredLabel(*this, L"drumPadLabel", kDrumLabelLine);
  // A drag of a label starts a dropper of its kind; the panel's base sees the drag as well.
  const auto dragOf = [this](PadPresetType kind) {
    return [this, kind](const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &n) {
      OnLabelDrag(kind, n);
      return NH_FORWARD_TO_BASE;
    };
  };
  mHandlerTable->AddHandler(dragOf(kPadPresetChromaticKeyboard),
                            NotificationDistributorRCPtr(mChromaticKeyboardLabel.Get()),
                            kNidLeftDragConditionChange);
  mHandlerTable->AddHandler(dragOf(kPadPresetScaledKeyboard),
                            NotificationDistributorRCPtr(mScaledKeyboardLabel.Get()),
                            kNidLeftDragConditionChange);
  mHandlerTable->AddHandler(dragOf(kPadPresetDrum),
                            NotificationDistributorRCPtr(mDrumPadLabel.Get()),
                            kNidLeftDragConditionChange);
  return S_OK;
}

ZRRESULT LPadPresetsPanel::ReleaseInternalReferences() {
  mChromaticKeyboardLabel.Reset();
  mScaledKeyboardLabel.Reset();
  mDrumPadLabel.Reset();
  mHandlerTable.Reset();
  return LPanel::ReleaseInternalReferences();
}

void LPadPresetsPanel::OnLabelDrag(PadPresetType kind, const ConstNotificationRCPtr &notification) {
  if (notification.IsNull()) return;
  const RCPtr<LConditionsParam> conditions(const_cast<LConditionsParam *>(
      dynamic_cast<const LConditionsParam *>(notification->GetPayload().Get())));
  StartPresetDrag(kind, conditions);
}

void LPadPresetsPanel::StartPresetDrag(PadPresetType kind,
                                       const RCPtr<LConditionsParam> &conditions) {
  if (conditions.IsNull()) return;
  LRootWindow *rootWindow = FindRootWindow();
  const uint32_t held = rootWindow == nullptr ? 0 : rootWindow->GetMouseButtons();
  // Only the moment the left drag begins: the condition stays on for the whole drag, and a
  // drag with another button, or a left drag whose button is already up, starts nothing.
  if (!conditions->TurnedOn(kConditionLeftDragging) || (held & kButtonLeft) == 0) return;

  const wchar_t *dropperName = DropperNameOf(kind);
  if (dropperName == nullptr) return;
  IControlBaseServices *services = GetControlBaseServices();
  const RCPtr<LControlFactory> factory =
      services == nullptr ? RCPtr<LControlFactory>() : services->GetControlFactory();
  if (factory.IsNull()) return;
  const RCPtr<LControlDescriptor> descriptor = factory->GetDescriptor(dropperName, nullptr);
  if (descriptor.IsNull()) return;

  const RCPtr<LControl> self(this);
  RCPtr<LControl> created;
  factory->CreateControl(created, descriptor, self);
  const RCPtr<LDropper> dropper(dynamic_cast<LDropper *>(created.Get()));
  if (dropper.IsNull()) {
    // A control that carries no payload would be dragged for nothing: take it out again.
    if (!created.IsNull()) RemoveChild(created);
    return;
  }
  RCPtr<LHolder<PadPresetType>> payload = LHolder<PadPresetType>::Create();
  *payload->GetValuePtr() = kind;
  dropper->SetDragData(RCPtr<LRefCountedObject>(payload.Get()));

  // Held by its lower left corner, so that the point the grid tests lies inside the footprint.
  const double height = dropper->GetRect().height;
  dropper->SetVisible(true);
  dropper->OnDragStart(kButtonLeft, 0, RoundToInt32(height));
}

}  // namespace ZR
