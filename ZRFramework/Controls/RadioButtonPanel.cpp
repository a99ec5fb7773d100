/*
 * Turns the LButton children into one radio group and tells listeners which button came on.
 * Initialize has to run first: it collects the buttons in tab order, subscribes to their value
 * changes and checks the first one while mInitializing is set. After that a value change arrives
 * through ReceiveNotification at OnButtonValueChange, which takes the index from GetSelectedIndex
 * and distributes it in a holder. A button's position in mButtons is its index throughout.
 */
#include "ZRFramework/Controls/RadioButtonPanel.h"

#include <optional>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/ObjectBase/Holder.h"

namespace ZR {

LRadioButtonPanel::LRadioButtonPanel(const RCPtr<LControl> &parent, const String &name)
    : LPanel(parent, name) {}

LRadioButtonPanel::~LRadioButtonPanel() = default;

ZRRESULT LRadioButtonPanel::ReleaseInternalReferences() {
  // With these gone GetButtonCount answers 0 and GetSelectedIndex answers kNoSelection; the null
  // test in UnregisterNotification covers calls that come after this.
  mButtons.clear();
  mRadioHandlers = nullptr;
  return LPanel::ReleaseInternalReferences();
}

void LRadioButtonPanel::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                            const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mRadioHandlers, sender, notification)) return;
  LPanel::ReceiveNotification(sender, notification);
}

ZRRESULT LRadioButtonPanel::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                                   NotificationID id) {
  if (!mRadioHandlers.IsNull()) mRadioHandlers->RemoveHandler(distributor, id);
  return LPanel::UnregisterNotification(distributor, id);
}

ZRRESULT LRadioButtonPanel::Initialize() {
  const ZRRESULT result = LPanel::Initialize();
  mRadioHandlers = new LNotificationHandler<LRadioButtonPanel>(this);
  if (mRadioHandlers.IsNull()) return result;
  mButtons.clear();
  for (int32_t i = 0; i < GetChildCount(); ++i) {
    const RCPtr<LControl> &child = GetChildAt(static_cast<uint32_t>(i), kOrderTab);
    RCPtr<LButton> button(dynamic_cast<LButton *>(child.Get()));
    // Other kinds of children take no index: with a label and two buttons in tab order, the
    // buttons get 0 and 1.
    if (button.IsNull()) continue;
    button->SetIsRadio(true);
    button->SetAutoValueSet(true);
    mButtons.push_back(button);
    mRadioHandlers->AddHandler(&LRadioButtonPanel::OnButtonValueChange,
                               NotificationDistributorRCPtr(button.Get()), kNidValueChange);
  }
  // Checking the first button can raise its value change, and OnButtonValueChange sends no report
  // while this flag is set.
  mInitializing = true;
  if (!mButtons.empty()) mButtons.front()->SetChecked(true);
  mInitializing = false;
  return S_OK;
}

RCPtr<LButton> LRadioButtonPanel::GetButtonAt(int32_t index) const {
  // The negative test has to come before the cast, which would turn -1 into a huge index.
  if (index < 0 || index >= GetButtonCount()) return nullptr;
  return mButtons[static_cast<size_t>(index)];
}

uint32_t LRadioButtonPanel::GetSelectedIndex() const {
  for (size_t i = 0; i < mButtons.size(); ++i) {
    if (mButtons[i]->GetValue() >= 0.5) return static_cast<uint32_t>(i);
  }
  return kNoSelection;
}

NHRESULT LRadioButtonPanel::OnButtonValueChange(const NotificationDistributorRCPtr &sender,
                                                const ConstNotificationRCPtr &) {
  if (mInitializing) return NH_FORWARD_TO_BASE;
  const LButton *button = dynamic_cast<const LButton *>(sender.Get());
  // Buttons going off report too; only the one that came on counts.
  if (button == nullptr || button->GetValue() < 0.5) return NH_FORWARD_TO_BASE;
  // Keeps the panel alive through Distribute, in case a listener lets go of the last other
  // reference.
  const RCPtr<LControl> self(this);
  // The radio buttons beside it went off before it reported, so this is its own index.
  const RCPtr<LHolder<uint32_t>> holder = LHolder<uint32_t>::Create();
  *holder->GetValuePtr() = GetSelectedIndex();
  Distribute(LNotification::Create(kNidSelectionChange,
                                   ConstRCPtr<LRefCountedObject>(holder.Get())));
  return NH_FORWARD_TO_BASE;
}

}  // namespace ZR
