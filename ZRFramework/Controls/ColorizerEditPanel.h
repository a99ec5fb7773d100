#pragma once
// The descriptor editors' panel for one optional colorizer and the alpha modulation that goes
// with it: whether there is a colorizer ("buttonEnabled"), its fill type (rows solid, linear
// gradient, radial gradient of "comboBoxFillType"), its colour, and for a gradient its end
// colour and its start and end points. Colorizers are interned and never change: the owner shows
// one with SetColorizer, is told of every edit with "NID_VALUE_CHANGE" (at once, without a
// parameter) and asks GetColorizer for the registered colorizer of the values shown.
//
// The sections open and close with an animation of their height, so that the panel shows only
// what the current state needs: the colour and fill type while there is a colorizer, the
// gradient while the fill type is a gradient. The alpha modulation stays visible.
//
// Children by name: "panelEditColorizer" holding "panelFillType" (with "comboBoxFillType"),
// "colorSelector", "gradientEditPanel" (with "colorSelectorPanelGradientEndColor",
// "xyValuesPanelGradientStart" and "xyValuesPanelGradientEnd", each holding "numericUpDownX"
// and "numericUpDownY") and "panelAlphaMod" (with "numericUpDownAlphaMod"); "panelHeader"
// holding "buttonEnabled". A missing child, or one of another class, is reported once; what
// needs it is left undone. User-interface thread only.
#include "ZRFramework/ControlBase/Colorizer.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Notification/NotificationHandler.h"

namespace ZR {

class LButton;
class LColorizerColorSelectorPanel;
class LComboBox;
class LNumericUpDown;

class LColorizerEditPanel : public LPanel {
 public:
  LColorizerEditPanel(const RCPtr<LControl> &parent, const String &name);

  // Its own handler table first, then the panel's.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Binds the children, sets up the up-downs (alpha modulation 0 to 1 in steps of 0.005; the
  // gradient points -9999 to 9999, from (0, 0) to (0, 1)), listens to the children and closes
  // the sections. 0; the base's negative result; E_FAIL when a runtime error is raised
  // meanwhile.
  ZRRESULT Initialize() override;
  ZRRESULT ReleaseInternalReferences() override;

  // Shows the colorizer (null: none; a colorizer of an unknown type switches the colorizer on
  // and leaves the rest) and the alpha modulation, and sends nothing. The second argument is
  // not used. 0.
  ZRRESULT SetColorizer(const ConstRCPtr<LColorizer> &colorizer, int32_t unused,
                        float alphaModulation);
  // The registered anonymous colorizer of the values shown, null while the colorizer is off;
  // with a colorizer, also the alpha modulation (left as it was without one). No fill type
  // chosen counts as solid. 0.
  ZRRESULT GetColorizer(ConstRCPtr<LColorizer> &out, float &alphaModulation) const;
  // Whether the user may switch the colorizer off; one that is not optional is switched on. 0.
  ZRRESULT SetColorizerOptional(bool optional);
  // Closes everything but the alpha modulation, or opens the header and what the state needs. 0.
  ZRRESULT SetCollapsed(bool collapsed);
  // Opens or closes the sections for a colorizer switched on or off and the fill type chosen.
  void UpdateSubPanels(bool enabled);
  // The switch "buttonEnabled"; null when the layout has none.
  const RCPtr<LButton> &GetEnabledSwitch() const { return mButtonEnabled; }

 protected:
  ~LColorizerEditPanel() override;

  // The switch or the fill type: the sections follow, then the owner is told. 1.
  NHRESULT OnEnableOrFillTypeChange(const NotificationDistributorRCPtr &sender,
                                    const ConstNotificationRCPtr &notification);
  // A colour, a gradient point or the alpha modulation: the owner is told. 1.
  NHRESULT OnChildValueChange(const NotificationDistributorRCPtr &sender,
                              const ConstNotificationRCPtr &notification);

 private:
  void BindChildren();
  bool IsEnabledSwitchOn() const;
  // The fill type chosen; no row counts as solid.
  int32_t FillType() const;
  void TellOwner();

  RCPtr<LNotificationHandler<LColorizerEditPanel>> mHandlerTable;
  RCPtr<LColorizerColorSelectorPanel> mColorSelector;
  RCPtr<LColorizerColorSelectorPanel> mEndColorSelector;
  RCPtr<LPanel> mPanelAlphaMod;
  RCPtr<LNumericUpDown> mUpDownAlphaMod;
  RCPtr<LNumericUpDown> mUpDownStartX;
  RCPtr<LNumericUpDown> mUpDownStartY;
  RCPtr<LNumericUpDown> mUpDownEndX;
  RCPtr<LNumericUpDown> mUpDownEndY;
  RCPtr<LComboBox> mComboBoxFillType;
  RCPtr<LButton> mButtonEnabled;
  RCPtr<LPanel> mPanelEditColorizer;
  RCPtr<LPanel> mGradientEditPanel;
  RCPtr<LPanel> mPanelHeader;
  RCPtr<LPanel> mPanelFillType;
  // Set while SetColorizer writes into the children: their notifications are no user edits.
  bool mUpdating = false;
};

}  // namespace ZR
