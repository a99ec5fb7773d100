#pragma once
// The colour picker of the editors: a "#" label, a text box with the colour's six hexadecimal
// digits and a colour swatch that opens the colour palette. Its value is the colour number
// 0xAARRGGBB in user units 0 to 4294967295 (parents set it with SetRealValue and read it back
// rounded to a whole number); every change reaches the swatch, the palette and the text, and
// then the parent through "NID_VALUE_CHANGE", also a change the parent made itself. The
// picker's text is its caption, which it also shows as the palette's header.
//
// User-interface thread only.
#include <cstdint>

#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Notification/NotificationHandler.h"

namespace ZR {

class LColorSelectionComboView;
class LLabel;
class LTextBox;

class LColorSelectionPanel : public LPanel {
 public:
  LColorSelectionPanel(const RCPtr<LControl> &parent, const String &name);

  // Its own handler table first, then the panel's.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // The palette's header, then the picker's own text.
  ZRRESULT SetText(const String &text) override;
  // The swatch and the text follow the new colour.
  void OnValueChanged() override;
  // The whole picker takes the pointer, its caption and the gaps between its parts too: a right
  // click there opens the picker's menu.
  bool IsTransparentAtPoint(const PointT<int32_t> &point) const override;
  // Finds the three children ("Runtime Error ... Child Control Not Found" naming the first one
  // missing), sets up the text box and copies the caption into the palette's header.
  ZRRESULT Initialize() override;
  ZRRESULT ReleaseInternalReferences() override;

  // The colour number the picker holds.
  uint32_t GetColorNumber() const;
  const RCPtr<LTextBox> &GetTextBox() const { return mTextBox; }
  const RCPtr<LColorSelectionComboView> &GetSwatch() const { return mSwatch; }

 protected:
  ~LColorSelectionPanel() override;

  NHRESULT OnComboValueChange(const NotificationDistributorRCPtr &sender,
                              const ConstNotificationRCPtr &notification);
  NHRESULT OnTextBoxValidation(const NotificationDistributorRCPtr &sender,
                               const ConstNotificationRCPtr &notification);
  // A right click on the "#" or the swatch opens the picker's menu; the text box keeps its own,
  // the text editing one.
  NHRESULT OnPartRightClick(const NotificationDistributorRCPtr &sender,
                            const ConstNotificationRCPtr &notification);

 private:
  // The palette's "headerLabel", when there is one.
  RCPtr<LControl> FindPaletteHeader() const;

  RCPtr<LNotificationHandler<LColorSelectionPanel>> mHandlerTable;
  RCPtr<LLabel> mPoundLabel;
  RCPtr<LTextBox> mTextBox;
  RCPtr<LColorSelectionComboView> mSwatch;
};

}  // namespace ZR
