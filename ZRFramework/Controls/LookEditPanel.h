#pragma once
// The descriptor editors' panel for one look of a control: its client area definition (a visual
// part filling the control, inset by four offsets), its non-client list of docked parts and its
// text descriptor (where, in which font and in which colour the label is drawn). The control
// editor holds two: one edits the base look of a look-list entry ("originalLook"), the other the
// overrides the entry lays over that base ("overrideLook"). The panel shows a look, rebuilds the
// edited parts from its children whenever one of them changes and tells its owner with
// "NID_VALUE_CHANGE" (at once, without a parameter); the owner then takes the result with
// GetLook or ApplyOverrides. A button asks the owner to copy the text descriptor to every other
// look ("NID_COPY_TEXT_DESCRIPTOR_REQ").
//
// Children by name: "panelClientAreaDefinition" holding "panelHeader" (with
// "buttonOverrideClientAreaDefinition"), "panelClientPosition" (with "panelEditPosition", which
// holds "numericUpDownClientOffsetLeft", "...Top", "...Right", "...Bottom") and "panelPart" (an
// LPartEditPanel whose "panelHeader" holds "labelPart"); "panelNonClientList" (an
// LNonClientListEditPanel); "panelTextDescriptor" holding "panelHeader" (with
// "buttonOverrideTextDescriptor", "buttonIsEnabled", "buttonCopyToAllOtherLooks") and
// "panelEditTextDescriptor" (with "colorSelectorPanelFontPartColorizor", "font" (an
// LFontSelectionPanel), "relativeAbsolutePanelTextLeft", "...Top", "...Right", "...Bottom", each
// holding "numericUpDownAbsSize" and "numericUpDownRelativeSize", and "numericUpDownHAlignment",
// "numericUpDownVAlignment"). A missing child, or one of another class, is reported once; what
// needs it is left undone. User-interface thread only.
#include "ZRFramework/ControlBase/DockedPart.h"
#include "ZRFramework/ControlBase/FontDescriptor.h"
#include "ZRFramework/ControlBase/LookDescriptor.h"
#include "ZRFramework/ControlBase/LookTextDescriptor.h"
#include "ZRFramework/ControlBase/NonClientList.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Notification/NotificationHandler.h"

namespace ZR {

class LButton;
class LColorizerColorSelectorPanel;
class LFontSelectionPanel;
class LNonClientListEditPanel;
class LNumericUpDown;
class LPartEditPanel;

// Sent to the look panel's clients when "buttonCopyToAllOtherLooks" is clicked.
inline constexpr const wchar_t kNidCopyTextDescriptorReq[] = L"NID_COPY_TEXT_DESCRIPTOR_REQ";

class LLookEditPanel : public LPanel {
 public:
  // The control's own looks stay reachable beside the look this panel edits.
  using LControl::GetLook;
  using LControl::SetLook;

  LLookEditPanel(const RCPtr<LControl> &parent, const String &name);

  // Its own handler table first, then the panel's.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Binds the children, labels the part panel ("LABEL_CLIENT_AREA_DEFINITION" of its own string
  // table), sets the up-downs' ranges and listens to the children. 0; the base's negative
  // result; E_FAIL when a runtime error is raised meanwhile.
  ZRRESULT Initialize() override;
  ZRRESULT ReleaseInternalReferences() override;

  // Shows a look (null: none) as a base look or as the overrides of a look-list entry, with the
  // font that the values a text font leaves open come from; sends nothing. 0.
  ZRRESULT SetLook(const ConstRCPtr<LLookDescriptor> &look, bool overrideLook,
                   const ConstRCPtr<LFontDescriptor> &referenceFont);
  // A new look-list entry over the registered look of the edited parts (none without a client
  // part); E_INVALIDARG, the argument untouched, for the overrides. 0.
  ZRRESULT GetLook(ConstRCPtr<LLookDescriptor> &out) const;
  // Gives the entry the edited overrides: the client part and the text while their switches are
  // on (else none), the non-client list. E_INVALIDARG for no entry or outside override mode. 0.
  ZRRESULT ApplyOverrides(const RCPtr<LLookDescriptor> &look) const;

  // The edited parts as they stand.
  const ConstRCPtr<LDockedPart> &GetClientPart() const { return mClientPart; }
  const ConstRCPtr<LNonClientList> &GetNonClientList() const { return mNonClientList; }
  const ConstRCPtr<LLookTextDescriptor> &GetTextDescriptor() const { return mTextDescriptor; }

 protected:
  ~LLookEditPanel() override;

  // A switch: the sections follow; then the edited parts are rebuilt. 1.
  NHRESULT OnToggleChange(const NotificationDistributorRCPtr &sender,
                          const ConstNotificationRCPtr &notification);
  // Any other child's edit: the edited parts are rebuilt and the owner told. 1.
  NHRESULT OnValueChange(const NotificationDistributorRCPtr &sender,
                         const ConstNotificationRCPtr &notification);
  // "buttonCopyToAllOtherLooks": the owner is asked to copy the text descriptor. 0.
  NHRESULT OnCopyToAllOtherLooks(const NotificationDistributorRCPtr &sender,
                                 const ConstNotificationRCPtr &notification);

 private:
  // The four up-downs of one edge of the text rectangle.
  struct STextEdge {
    RCPtr<LNumericUpDown> absolute;
    RCPtr<LNumericUpDown> relative;
  };

  void BindChildren();
  void SubscribeChildren();
  void ShowTextRectangle(const TextPlacement &placement);
  TextPlacement ReadTextRectangle() const;
  void Rebuild();

  RCPtr<LNotificationHandler<LLookEditPanel>> mHandlerTable;
  // The edited parts.
  ConstRCPtr<LDockedPart> mClientPart;
  ConstRCPtr<LNonClientList> mNonClientList;
  ConstRCPtr<LLookTextDescriptor> mTextDescriptor;
  bool mOverrideLook = false;
  // Set while SetLook fills the children: their changes are no user edits.
  bool mUpdating = false;

  RCPtr<LControl> mPanelClientAreaDefinition;
  RCPtr<LButton> mButtonOverrideClientAreaDefinition;
  RCPtr<LControl> mPanelClientPosition;
  RCPtr<LNumericUpDown> mUpDownClientOffsetLeft;
  RCPtr<LNumericUpDown> mUpDownClientOffsetTop;
  RCPtr<LNumericUpDown> mUpDownClientOffsetRight;
  RCPtr<LNumericUpDown> mUpDownClientOffsetBottom;
  RCPtr<LPartEditPanel> mPanelPart;
  RCPtr<LNonClientListEditPanel> mPanelNonClientList;
  RCPtr<LControl> mPanelTextDescriptor;
  RCPtr<LButton> mButtonOverrideTextDescriptor;
  RCPtr<LButton> mButtonIsEnabled;
  RCPtr<LButton> mButtonCopyToAllOtherLooks;
  RCPtr<LPanel> mPanelEditTextDescriptor;
  RCPtr<LColorizerColorSelectorPanel> mColorSelector;
  RCPtr<LFontSelectionPanel> mFontPanel;
  // Left, top, right, bottom.
  STextEdge mTextEdges[4];
  RCPtr<LNumericUpDown> mUpDownHAlignment;
  RCPtr<LNumericUpDown> mUpDownVAlignment;
};

}  // namespace ZR
