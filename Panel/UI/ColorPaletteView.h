#pragma once
// The drop-down of the colour swatch: a square of every saturation (left to right) and
// brightness (top to bottom) for one hue, a hue slider beside it, a marker on the chosen point
// and a text box with the colour's six hexadecimal digits. Its value is the colour number
// 0xAARRGGBB in user units 0 to 4294967295. Every pick, hue change or entry sets the value, and
// every change of the value moves the marker and the hue slider and rewrites the text.
//
// The marker's x and y position placements refer to the square with anchor 0.5: their absolute
// offsets are the chosen point inside the square, and the view reads and writes the point only
// through them. The square's and the slider's images are drawn here, 360 x 360 each, and
// stretched by their looks.
//
// The program holds a picker for every colour of every editor, most of them closed. The images
// are immutable and shared: the hue strip is drawn once, and the square of a hue comes from a
// small cache of the latest hues. A view whose own visibility is off (a closed drop-down) only
// remembers that its square is out of date and brings it up to date when it is shown.
//
// User-interface thread only. The slider, the text box and the view notify synchronously; two
// flags keep the value, the marker and the hue slider from feeding back into each other.
#include <cstdint>

#include "ZRFramework/Controls/ScrollView.h"
#include "ZRFramework/Notification/NotificationHandler.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"

namespace ZR {

class LButton;
class LLabel;
class LSlider;
class LTextBox;

class LColorPaletteView : public LScrollView {
 public:
  // The side of the palette and hue-strip images in pixels.
  static constexpr int32_t kImageSize = 360;

  LColorPaletteView(const RCPtr<LControl> &parent, const String &name);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Applies a new value: the text, and (unless the left button is held on the square) the
  // marker and the hue.
  void OnValueChanged() override;
  // When the view is visible, gives the slider the hue strip and the square its image for the
  // current hue (else showing the view does), then joins the root window.
  ZRRESULT RegisterWithRoot() override;
  // Showing the view first brings an out-of-date square up to date.
  bool SetVisible(bool visible) override;
  // A key the children left unhandled is also the view's own key event, so that it climbs to
  // the swatch (where Escape closes the drop-down).
  ZRRESULT HandleKey(const RCPtr<LKeyParam> &key) override;
  // Finds the five children ("Runtime Error ... Child Control Not Found" naming the first one
  // missing), sets them up and starts at opaque black.
  ZRRESULT Initialize() override;
  ZRRESULT ReleaseInternalReferences() override;

  // The opaque colour of the point under the marker at the hue slider's hue.
  virtual uint32_t GetSelectedColor();

  // The square's image for a hue from 0 to 1, drawn anew: pixel (j, i) is the hue at saturation
  // j / 360 and brightness 1 - i / 360.
  static ConstRCPtr<LBitmap> RenderPaletteBitmap(float hue);
  // The hue slider's image, drawn anew: row i is the full colour of hue 1 - i / 360.
  static ConstRCPtr<LBitmap> RenderHueStripBitmap();
  // The shared square of the hue: the one drawn for one of the latest hues asked for, else a
  // new one that joins them. The latest hues are kept under a lock, so that views in windows of
  // different threads may ask too.
  static ConstRCPtr<LBitmap> GetSharedPaletteBitmap(float hue);
  // The one hue strip of the program, drawn on first use.
  static const ConstRCPtr<LBitmap> &GetSharedHueStripBitmap();

  // The image the square shows: while the view is hidden it may still be that of an earlier hue
  // (null before the view was first visible).
  const ConstRCPtr<LBitmap> &GetPaletteBitmap() const { return mPaletteBitmap; }
  // The slider's strip (null before the view was first visible).
  const ConstRCPtr<LBitmap> &GetHueStripBitmap() const { return mHueStripBitmap; }

 protected:
  ~LColorPaletteView() override;

  NHRESULT OnTextBoxValidated(const NotificationDistributorRCPtr &sender,
                              const ConstNotificationRCPtr &notification);
  NHRESULT OnTextBoxValidating(const NotificationDistributorRCPtr &sender,
                               const ConstNotificationRCPtr &notification);
  NHRESULT OnHueSliderValueChange(const NotificationDistributorRCPtr &sender,
                                  const ConstNotificationRCPtr &notification);
  NHRESULT OnPaletteMouse(const NotificationDistributorRCPtr &sender,
                          const ConstNotificationRCPtr &notification);

 private:
  // Gives the slider its strip and the square the image of the hue slider's hue; while the
  // view's own visibility is off, leaves that to SetVisible.
  void UpdatePaletteBitmap();
  // Gives the slider its strip unless it has it, and the square the image of the hue slider's
  // hue unless it already shows it.
  void ApplyPaletteBitmap();
  // Puts the marker's centre at the point of the square.
  void MoveMarker(double x, double y);
  // The value becomes the colour under the marker, leaving the marker and the hue where the
  // user put them.
  void SelectColorUnderMarker();
  double MarkerOffset(int32_t axis) const;

  RCPtr<LNotificationHandler<LColorPaletteView>> mHandlerTable;
  RCPtr<LLabel> mValueLabel;
  RCPtr<LTextBox> mValueTextBox;
  RCPtr<LButton> mMarker;
  RCPtr<LLabel> mSquare;
  RCPtr<LSlider> mHueSlider;
  ConstRCPtr<LBitmap> mPaletteBitmap;
  ConstRCPtr<LBitmap> mHueStripBitmap;
  // The hue whose image the square shows, when mPaletteBitmap is set.
  float mPaletteHue = 0;
  // Set while a new value is applied to the children.
  bool mUpdatingFromValue = false;
  // Set while a pick or a hue change of the user sets the value.
  bool mPicking = false;
};

}  // namespace ZR
