#pragma once
// A panel that turns its button children into one group of radio buttons and reports which of
// them is on. The buttons are the panel's children in tab order that are LButtons; the first
// is turned on at creation without a report. The mutual exclusion is the buttons' own radio
// behaviour; the panel only translates a button coming on into "NID_SELECTION_CHANGE" with the
// button's index in the group.
//
// User-interface thread only.
#include <cstdint>
#include <vector>

#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/Panel.h"

namespace ZR {

class LRadioButtonPanel : public LPanel {
 public:
  // A button of the group came on: LHolder<unsigned int> with its index, or kNoSelection when
  // no button is on.
  static constexpr const wchar_t kNidSelectionChange[] = L"NID_SELECTION_CHANGE";
  static constexpr uint32_t kNoSelection = 4294967295u;

  LRadioButtonPanel(const RCPtr<LControl> &parent, const String &name);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Makes the buttons radio buttons that set themselves when clicked, subscribes to their value
  // changes and turns the first one on; 0.
  ZRRESULT Initialize() override;
  ZRRESULT ReleaseInternalReferences() override;

  // The group in order; its index is what "NID_SELECTION_CHANGE" reports.
  int32_t GetButtonCount() const { return static_cast<int32_t>(mButtons.size()); }
  RCPtr<LButton> GetButtonAt(int32_t index) const;
  // The index of the first button that is on; kNoSelection when none is.
  uint32_t GetSelectedIndex() const;

 protected:
  ~LRadioButtonPanel() override;

  // "NID_VALUE_CHANGE" from a button of the group. Answers 0 so that the panel's and the
  // control's levels see it too.
  NHRESULT OnButtonValueChange(const NotificationDistributorRCPtr &sender,
                               const ConstNotificationRCPtr &notification);

 private:
  RCPtr<LNotificationHandler<LRadioButtonPanel>> mRadioHandlers;
  std::vector<RCPtr<LButton>> mButtons;
  bool mInitializing = false;
};

}  // namespace ZR
