#pragma once
// The colour swatch of the colour picker: a combo view that paints its colour and opens the
// colour palette view (its child "view") as its drop-down. Its value is the colour number
// 0xAARRGGBB in user units 0 to 4294967295; the swatch and its palette always share one range
// and one value.
//
// User-interface thread only.
#include "ZRFramework/Controls/ComboView.h"
#include "ZRFramework/Notification/NotificationHandler.h"

namespace ZR {

class LColorPaletteView;

class LColorSelectionComboView : public LComboView {
 public:
  LColorSelectionComboView(const RCPtr<LControl> &parent, const String &name);

  // Its own handler table first, then the combo view's.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // The palette takes the value, and the swatch is painted again.
  void OnValueChanged() override;
  // The palette first, then the swatch, by the rule of LControl::SetRange.
  ZRRESULT SetRange(double minimum, double maximum, int32_t scale) override;
  // Closed: Down or Return opens the palette; open: Escape closes it. 0 then, else 1.
  ZRRESULT OnKeyDown(const RCPtr<LKeyParam> &key) override;
  // A key the palette's controls left: Escape closes the palette; no key goes further.
  ZRRESULT HandleKey(const RCPtr<LKeyParam> &key) override;
  // Paints the colour, opaque, over the client rectangle of the current look.
  void DrawCustomLayered(const RCPtr<LRenderer> &renderer) override;
  // Requires the child "view" to be a colour palette view ("Runtime Error ... Child Control Not
  // Found" otherwise) and listens to its value.
  ZRRESULT Initialize() override;
  ZRRESULT ReleaseInternalReferences() override;

  const RCPtr<LColorPaletteView> &GetPaletteView() const { return mPalette; }
  // The colour number the swatch holds.
  uint32_t GetColorNumber() const;

 protected:
  ~LColorSelectionComboView() override;

  NHRESULT OnViewValueChange(const NotificationDistributorRCPtr &sender,
                             const ConstNotificationRCPtr &notification);

 private:
  RCPtr<LNotificationHandler<LColorSelectionComboView>> mHandlerTable;
  RCPtr<LColorPaletteView> mPalette;
};

}  // namespace ZR
