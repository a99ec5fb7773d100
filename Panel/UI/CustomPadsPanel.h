#pragma once
// The 8 x 8 pad grid: one radio button per pad ("pad1" to "pad64", bottom row first), each
// filled with its pad's off or on colour read from the application engine whenever it draws.
// Checking a pad shows the pad editor for it through the device view of the root main control;
// the arrow keys move the keyboard focus across the grid. The grid keeps no parameter values.
//
// User-interface thread only.
#include <cstdint>

#include "Panel/UI/PadGroups.h"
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

  // Group presets are not dropped on the grid yet: nothing is accepted.
  bool AcceptsDrop(const RCPtr<LControl> &dragged) override;
  void OnDragEnter(const RCPtr<LControl> &dragged) override;
  void OnDragLeave(const RCPtr<LControl> &dragged) override;
  ZRRESULT OnDrop(const RCPtr<LControl> &dragged) override;
  // The four arrow keys move the focus; no key goes on to the base handling. 0.
  ZRRESULT HandleKey(const RCPtr<LKeyParam> &key) override;
  // Fills each pad button's rectangle, inset by one pixel at the panel's scale, with the pad's
  // off or on colour; the buttons' own looks draw over it.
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
  // The group-preset drops: not built yet, E_NOTIMPL.
  virtual ZRRESULT DropDrumGroup(uint8_t anchor);
  virtual ZRRESULT DropChromaticKeyboardGroup(uint8_t anchor);
  virtual ZRRESULT DropScaledKeyboardGroup(uint8_t anchor);
  // Group buttons are not built yet: the rebuild only redraws.
  virtual ZRRESULT RebuildPadGroups();
  virtual ZRRESULT RemoveGroupButtons();

  ZRRESULT ReleaseInternalReferences() override;
  // The pads' right clicks come as notifications (OnRightClick below); the control's own
  // right-click entry stays as it is.
  using LPanel::OnRightClick;

  // The keyboard cursor: a (column, row) cell of the grid, row 0 at the bottom.
  ZRRESULT SetCurrentCell(uint32_t column, uint32_t row);
  ZRRESULT GetCurrentCell(uint32_t &column, uint32_t &row) const;

  bool GetShowOffColors() const { return mShowOffColors; }
  const RCPtrArray<LButton> &GetPadButtons() const { return mPadButtons; }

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

 private:
  RCPtr<LButton> GetButtonAtCell(uint32_t column, uint32_t row) const;
  RCPtr<LButton> FindGroupButtonForPad(uint32_t pad) const;
  // The cursor's cell, else the focused grid button's, else (0, 0).
  void CurrentCell(uint32_t &column, uint32_t &row) const;
  // The neighbour of the current cell in the arrow key's direction, wrapping round.
  void StepCell(uint32_t virtualKey, uint32_t &column, uint32_t &row) const;
  // One changed parameter id: a pad's group byte rebuilds, any pad id redraws.
  void OnPadParamChanged(int32_t id);

  RCPtr<LNotificationHandler<LCustomPadsPanel>> mHandlerTable;
  RCPtrArray<LButton> mPadButtons;
  RCPtrArray<LButton> mGroupButtons;
  bool mShowOffColors = true;
  PadPresetType mDragKind = kPadPresetNone;
  RCPtr<LButton> mDragAnchor;
  // [row][column]: 1 at the cursor's cell; all 0 until the cursor first moves.
  uint8_t mCursor[kPadsPerRow][kPadsPerRow] = {};
};

}  // namespace ZR
