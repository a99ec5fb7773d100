#pragma once
// The 8 x 8 pad grid: one radio button per pad ("pad1" to "pad64", bottom row first), each
// filled with its pad's off or on colour read from the application engine whenever it draws.
// Checking a pad shows the pad editor for it through the device view of the root main control;
// the arrow keys move the keyboard focus across the grid. The grid keeps no parameter values.
//
// User-interface thread only.
#include <cstdint>

#include "Panel/UI/PadGroups.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Notification/NotificationHandler.h"
#include "ZRFramework/Utilities/Storage/RCPtrArray.h"

namespace ZR {

class LCustomPadsPanel : public LPanel {
 public:
  LCustomPadsPanel(const RCPtr<LControl> &parent, const String &name);

  // Its own handler table first, then the panel's.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;

  // Group presets dragged from the presets panel: the target pad is the one a little above the
  // pointer (inside the dragged footprint), wherever the pointer is over the grid, the gaps
  // between the pads and the grid's border included. A drop is taken where the kind's anchor
  // fits the grid, its shape meets no pad of a group and neither the pointer nor the anchor pad
  // lies on a group button.
  bool AcceptsDrop(const RCPtr<LControl> &dragged) override;
  // While a group preset is dragged the whole grid takes the pointer, its gaps and border too,
  // so that it stays the drop target there; otherwise only its pads do.
  bool IsTransparentAtPoint(const PointT<int32_t> &point) const override;
  // Entering and every move after it place the anchor the preview shows.
  void OnDragEnter(const RCPtr<LControl> &dragged) override;
  void OnDragOver(const RCPtr<LControl> &dragged, const PointT<double> &rootPoint) override;
  void OnDragLeave(const RCPtr<LControl> &dragged) override;
  // Writes the group of the dragged kind at the anchor. 0.
  ZRRESULT OnDrop(const RCPtr<LControl> &dragged) override;
  // The four arrow keys move the focus; no key goes on to the base handling. 0.
  ZRRESULT HandleKey(const RCPtr<LKeyParam> &key) override;
  // Fills each pad button's rectangle, inset by one pixel at the panel's scale, with the pad's
  // off or on colour; the buttons' own looks draw over it. While a preset is over the grid, a
  // white outline shows where its group would land.
  void DrawCustomLayered(const RCPtr<LRenderer> &renderer) override;
  // Finds the pad buttons ("Child Control Not Found" for a child that is no button), makes them
  // radio buttons that toggle by themselves and listens to them and to the engine's changes.
  ZRRESULT Initialize() override;

  // Unchecks every checked pad button and group button.
  virtual void ClearSelection();
  // Checks pad button index: 0, or the number of pad buttons when index is out of range.
  virtual ZRRESULT SelectButton(uint8_t index);
  // Off colours (true) or on colours (false); redraws the grid.
  virtual void SetShowOffColors(bool showOff);
  // Write a new group through the engine: the group byte on the anchor and fresh values on
  // every pad of its shape. A drum group is anchored at the pad and copies the anchor's sound
  // and colours, its notes counting up from the anchor's; a keyboard is anchored at the first
  // pad of the pad's row, on channel 0, poly, every route, green when on, purple ends and blue
  // keys when off, playing C2 upward (chromatic, or the major scale). 0; E_INVALIDARG, writing
  // nothing, where the shape would leave the grid.
  virtual ZRRESULT DropDrumGroup(uint8_t pad);
  virtual ZRRESULT DropChromaticKeyboardGroup(uint8_t pad);
  virtual ZRRESULT DropScaledKeyboardGroup(uint8_t pad);
  // Replaces every group button by new ones made from the 64 group bytes: one per byte whose
  // kind is set, anchored at the first pad that carries it where its shape fits the grid
  // (FindGroupAnchorOfByte), laid over the group's pads, which it disables. Each new button is
  // checked, so the device view ends on the editor of the group with the highest anchor. 0.
  virtual ZRRESULT RebuildPadGroups();
  // Enables every pad and takes every group button out of the panel. 0.
  virtual ZRRESULT RemoveGroupButtons();

  // Gives up the references the group buttons' menus hold on the panel.
  ZRRESULT ReleaseInternalReferences() override;

  // The anchor pad button of a group of the kind dropped on the control: none unless the
  // control is a pad button where the kind's shape fits.
  RCPtr<LButton> GetDropAnchor(const RCPtr<LControl> &control, PadPresetType kind) const;
  // The pads' right clicks come as notifications (OnRightClick below); the control's own
  // right-click entry stays as it is.
  using LPanel::OnRightClick;

  // The keyboard cursor: a (column, row) cell of the grid, row 0 at the bottom.
  ZRRESULT SetCurrentCell(uint32_t column, uint32_t row);
  ZRRESULT GetCurrentCell(uint32_t &column, uint32_t &row) const;

  bool GetShowOffColors() const { return mShowOffColors; }
  const RCPtrArray<LButton> &GetPadButtons() const { return mPadButtons; }
  const RCPtrArray<LButton> &GetGroupButtons() const { return mGroupButtons; }
  const RCPtr<LButton> &GetDragAnchor() const { return mDragAnchor; }

 protected:
  ~LCustomPadsPanel() override;

  NHRESULT OnPadValueChanged(const NotificationDistributorRCPtr &sender,
                             const ConstNotificationRCPtr &notification);
  NHRESULT OnRightClick(const NotificationDistributorRCPtr &sender,
                        const ConstNotificationRCPtr &notification);
  NHRESULT OnPadFocusChange(const NotificationDistributorRCPtr &sender,
                            const ConstNotificationRCPtr &notification);
  NHRESULT OnParamModuleStateChange(const NotificationDistributorRCPtr &sender,
                                    const ConstNotificationRCPtr &notification);
  // The application center's "NID_IDLE", after its queue: the rebuild the pass's changes asked
  // for, once.
  NHRESULT OnApplicationIdle(const NotificationDistributorRCPtr &sender,
                             const ConstNotificationRCPtr &notification);
  // A group button became checked: its group's editor.
  NHRESULT OnGroupButtonClicked(const NotificationDistributorRCPtr &sender,
                                const ConstNotificationRCPtr &notification);
  // "Remove Pad Group" of a group button's menu: clears the group's byte on every pad that
  // carries it and resets the group's pads.
  NHRESULT OnRemovePadGroup(const NotificationDistributorRCPtr &sender,
                            const ConstNotificationRCPtr &notification);

 private:
  // What tells the three kinds of group buttons apart.
  struct SGroupKind {
    PadPresetType kind;
    const wchar_t *descriptorName;
    const wchar_t *namePrefix;
    const wchar_t *commandFormat;
    const wchar_t *commandPrefix;
    int32_t editor;
  };
  static const SGroupKind *GroupKindFor(PadPresetType kind);
  static PadPresetType DraggedKind(const RCPtr<LControl> &dragged);
  static void MakeShape(PadPresetType kind, unsigned char anchor, PadList &shape);

  // The window's pointer in the panel's coordinates.
  PointT<int32_t> PointerInPanel() const;
  RCPtr<LControl> GetControlAtDragPoint() const;
  // The pad number of one of the grid's pad buttons, else -1.
  int32_t PadNumberOf(const LControl *control) const;
  bool IsGroupButton(const LControl *control) const;
  void PlaceDragAnchor(const RCPtr<LControl> &dragged);
  ZRRESULT DropKeyboardGroup(PadPresetType kind, uint8_t pad);
  void DrawDropPreview(LRenderer &renderer) const;
  void MakeGroupButton(const LControlFactory &factory, const RCPtr<LControlDescriptor> &descriptor,
                       const SGroupKind &groupKind, uint8_t groupByte, unsigned char anchor,
                       const PadList &shape);

  RCPtr<LButton> GetButtonAtCell(uint32_t column, uint32_t row) const;
  RCPtr<LButton> FindGroupButtonForPad(uint32_t pad) const;
  // The cursor's cell, else the focused grid button's, else (0, 0).
  void CurrentCell(uint32_t &column, uint32_t &row) const;
  // The neighbour of the current cell in the arrow key's direction, wrapping round.
  void StepCell(uint32_t virtualKey, uint32_t &column, uint32_t &row) const;

  RCPtr<LNotificationHandler<LCustomPadsPanel>> mHandlerTable;
  RCPtrArray<LButton> mPadButtons;
  RCPtrArray<LButton> mGroupButtons;
  // A group byte changed since the last rebuild.
  bool mRebuildPending = false;
  bool mShowOffColors = true;
  PadPresetType mDragKind = kPadPresetNone;
  RCPtr<LButton> mDragAnchor;
  // [row][column]: 1 at the cursor's cell; all 0 until the cursor first moves.
  uint8_t mCursor[kPadsPerRow][kPadsPerRow] = {};
};

}  // namespace ZR
