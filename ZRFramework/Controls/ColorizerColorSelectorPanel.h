#pragma once
// The colour picker of the descriptor editors. One colour is shown three ways at once: as a
// choice among 141 named colours (a combo box whose rows show a swatch and the name), as eight
// hexadecimal digits AARRGGBB, and as red, green, blue and alpha from 0 to 255. Whatever the user
// changes, the panel works the colour out again, brings the other views into line and tells its
// owner with "NID_VALUE_CHANGE" (at once, without a parameter); the owner then reads GetColor.
// SetColor shows a colour and sends nothing.
//
// The colour itself is not stored: it is what the four up-downs show.
//
// The swatches of the named colours are made once and shared by every colour selector: the first
// one to start fills the shared list, and the list is emptied when the last one goes (the next
// one makes it again).
//
// Children by name: "comboBoxColor" (an LCheckedComboBox), "hexPanel" holding "textBox" (an
// LTextBox), "rgbPanel" holding "numericUpDownR", "numericUpDownG", "numericUpDownB" and
// "numericUpDownA" (LNumericUpDowns). A missing child, or one of another class, is reported once;
// what needs it is left undone. User-interface thread only.
#include <cstdint>
#include <span>

#include "ZRFramework/Controls/ListBox.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Notification/NotificationHandler.h"
#include "ZRFramework/Utilities/Graphics/ColorRGBA.h"

namespace ZR {

class LCheckedComboBox;
class LNumericUpDown;
class LTextBox;

class LColorizerColorSelectorPanel : public LPanel {
 public:
  // A named colour: its name and its 0xAARRGGBB value.
  struct SNamedColor {
    const wchar_t *name;
    uint32_t argb;
  };
  // The 141 named colours in the order of the combo box's rows: the web colours in alphabetical
  // order, with "Transparent" (white with alpha 0) in its alphabetical place.
  static std::span<const SNamedColor> GetNamedColors();

  // The shared list of the named colours' swatches (each row a wrapper of a swatch bitmap, the
  // bitmap filled from the named colorizer); empty while no colour selector exists.
  using SwatchList = LListBox::DataArray;
  static const RCPtr<SwatchList> &GetNamedColorSwatches();

  LColorizerColorSelectorPanel(const RCPtr<LControl> &parent, const String &name);

  // Its own handler table first, then the panel's.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Binds the children, shows the swatches in the combo box (filling the shared list when it is
  // empty), lets the text box take eight upper-case hexadecimal digits, gives the up-downs the
  // range 0 to 255 with alpha at 255, listens to the children and shows the up-downs' colour.
  // 0; the base's negative result; E_FAIL when a runtime error is raised meanwhile.
  ZRRESULT Initialize() override;
  ZRRESULT ReleaseInternalReferences() override;

  // The colour the up-downs show: each value truncated toward zero, its low 8 bits taken. 0.
  ZRRESULT GetColor(ColorRGBA &out) const;
  // Shows the colour in every child and sends nothing: the up-downs (each channel times 255),
  // the digits, and the first named colour of exactly these values selected, or no row, an
  // empty name and a swatch of the colour in the closed combo box.
  void SetColor(const ColorRGBA &color);

 protected:
  ~LColorizerColorSelectorPanel() override;

  // Any child's change: the colour from that child, shown everywhere, then "NID_VALUE_CHANGE".
  // Changes the panel makes itself are ignored. 1.
  NHRESULT OnChildChanged(const NotificationDistributorRCPtr &sender,
                          const ConstNotificationRCPtr &notification);

 private:
  void BindChildren();
  // Makes the shared swatches when the list is empty; the swatch size is that of the combo
  // box's row check boxes.
  void FillSwatches();
  // The size of the closed combo box (its current look's), rounded; 0 when it has none yet.
  SizeT<int32_t> ClosedComboSize() const;
  // The swatch shown in the closed combo box.
  void ShowSwatch(const ConstRCPtr<LBitmap> &swatch);

  RCPtr<LNotificationHandler<LColorizerColorSelectorPanel>> mHandlerTable;
  RCPtr<LCheckedComboBox> mComboBoxColor;
  RCPtr<LTextBox> mHexTextBox;
  RCPtr<LControl> mHexPanel;
  RCPtr<LControl> mRgbPanel;
  RCPtr<LNumericUpDown> mUpDownRed;
  RCPtr<LNumericUpDown> mUpDownGreen;
  RCPtr<LNumericUpDown> mUpDownBlue;
  RCPtr<LNumericUpDown> mUpDownAlpha;
  // This panel's hold on the shared swatches, so that the list knows how many panels use it.
  RCPtr<SwatchList> mSwatches;
  // Set while the panel writes into its own children: their notifications are no user edits.
  bool mUpdating = false;
};

}  // namespace ZR
