#pragma once
// The simplest drop-down control: its drop-down part is a child scroll view named "view" that
// edits a value (the application's colour drop-down derives from it). The combo view mirrors the
// view's value and shows it, formatted with its number of decimals, as its own text. The view
// opens at its designed offset from the combo view, pushed back inside the root control where it
// would cross one of its edges.
//
// A combo view without a view still shows its value text; it just has nothing to open.
//
// Looks: 0 closed, 1 closed focused, 2 closed hover, 3 closed hover focused, 4 open focused,
// 5 open hover focused, 6 disabled. User-interface thread only.
#include <cstdint>

#include "ZRFramework/Controls/DropDownControl.h"

namespace ZR {

class LScrollView;

inline constexpr int32_t kComboLookClosed = 0;
inline constexpr int32_t kComboLookClosedFocused = 1;
inline constexpr int32_t kComboLookClosedHover = 2;
inline constexpr int32_t kComboLookClosedHoverFocused = 3;
inline constexpr int32_t kComboLookOpenFocused = 4;
inline constexpr int32_t kComboLookOpenHoverFocused = 5;
inline constexpr int32_t kComboLookDisabled = 6;
inline constexpr int32_t kComboLookCount = 7;

// The combo look for a control's current conditions and whether its part is open.
int32_t ChooseComboLook(const LControl &control, bool open);
// The name of a combo look; null for an index that is none.
const wchar_t *GetComboLookName(uint32_t index);

class LComboView : public LDropDownControl {
 public:
  LComboView(const RCPtr<LControl> &parent, const String &name);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // The view takes the value first, then the combo view.
  double SetValue(double value) override;
  // The view follows, and the text shows the value in user units.
  void OnValueChanged() override;
  // Opens on a left press (the base's rule), then chooses the look.
  void OnConditionsChanged(const RCPtr<LConditionsParam> &param) override;
  String GetLookName(uint32_t index) const override;
  // Finds the view, hides it and listens to its value.
  ZRRESULT Initialize() override;
  bool IsDropDownShown() const override;
  ZRRESULT SetDropDownShown(bool show) override;

  // Opening sends "NID_DROPDOWN_OPENING", places the view inside the root control and gives it
  // the focus. E_FAIL without a view.
  ZRRESULT ShowDropDown(bool show);
  const RCPtr<LScrollView> &GetView() const { return view; }
  int32_t GetNumDecimals() const { return decimals; }

 protected:
  ~LComboView() override;

  NHRESULT OnViewValueChange(const NotificationDistributorRCPtr &sender,
                             const ConstNotificationRCPtr &notification);

 private:
  // Moves the view on one axis so that it lies inside the root control.
  void PlaceViewInRoot(const LControl &root, int32_t axis);

  RCPtr<LNotificationHandler<LComboView>> mHandlerTable;
  RCPtr<LScrollView> view;
  int32_t decimals = 0;
};

}  // namespace ZR
