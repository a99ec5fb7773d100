#include "Panel/UI/ColorPaletteView.h"

#include <algorithm>
#include <bit>
#include <mutex>
#include <vector>

#include "Panel/UI/ColorNumberText.h"
#include "Panel/UI/DescriptorNames.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/Label.h"
#include "ZRFramework/Controls/Slider.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Utilities/Graphics/ColorRGBA.h"

namespace ZR {

namespace {

constexpr const char *kPaletteInitialize = "ZR::LColorPaletteView::Initialize";
constexpr const char *kPaletteChildNotFound = "Null Pointer : Child Control Not Found";
constexpr const wchar_t *kPaletteHexDigits = L"0123456789ABCDEFabcdef";
constexpr double kPaletteLargestColor = 4294967295.0;
constexpr double kPaletteOpaqueBlack = 4278190080.0;  // 0xFF000000

// The named child as the class, or a raised "Child Control Not Found" at the line.
template <class T>
RCPtr<T> RequirePaletteChild(const LControl &view, const wchar_t *name, int line) {
  RCPtr<T> child(dynamic_cast<T *>(view.GetChild(name).Get()));
  if (child.IsNull()) ZR_RAISE_AT_LINE(Runtime, kPaletteChildNotFound, kPaletteInitialize, line);
  return child;
}

// How many of the latest hues keep their square: the open drop-down and the few that were open
// before it. Each square is 360 x 360 pixels, about half a megabyte.
constexpr size_t kSharedPaletteHues = 4;

struct SharedPaletteImage {
  uint32_t hueBits = 0;
  ConstRCPtr<LBitmap> bitmap;
};

// The latest squares, the newest first, and the lock that guards them. Never destroyed: a view
// released during the program's exit may still ask for a square.
struct SharedPaletteImages {
  std::mutex lock;
  std::vector<SharedPaletteImage> images;
};

SharedPaletteImages &PaletteImages() {
  static auto *images = new SharedPaletteImages();
  return *images;
}

LTextValidationParams *PaletteValidationParams(const ConstNotificationRCPtr &notification) {
  if (notification.IsNull()) return nullptr;
  return dynamic_cast<LTextValidationParams *>(
      const_cast<LRefCountedObject *>(notification->GetPayload().Get()));
}

}  // namespace

LColorPaletteView::LColorPaletteView(const RCPtr<LControl> &parent, const String &name)
    : LScrollView(parent, name) {}

LColorPaletteView::~LColorPaletteView() = default;

void LColorPaletteView::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                            const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LScrollView::ReceiveNotification(sender, notification);
}

ZRRESULT LColorPaletteView::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                                   NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LScrollView::UnregisterNotification(distributor, id);
}

ZRRESULT LColorPaletteView::ReleaseInternalReferences() {
  mValueLabel.Reset();
  mValueTextBox.Reset();
  mMarker.Reset();
  mSquare.Reset();
  mHueSlider.Reset();
  mPaletteBitmap.Reset();
  mHueStripBitmap.Reset();
  mHandlerTable.Reset();
  return LScrollView::ReleaseInternalReferences();
}

ZRRESULT LColorPaletteView::Initialize() {
  const ZRRESULT result = LScrollView::Initialize();
  if (result < 0) return result;
  mHandlerTable = new LNotificationHandler<LColorPaletteView>(this);
  // The children in the order of the names' table; the line of each is part of the error text
  // callers see.
  const auto &names = DescriptorNames::kColorPaletteViewChildren;
  mValueLabel = RequirePaletteChild<LLabel>(*this, names[0].name, 37);
  mValueTextBox = RequirePaletteChild<LTextBox>(*this, names[1].name, 38);
  mMarker = RequirePaletteChild<LButton>(*this, names[2].name, 40);
  mSquare = RequirePaletteChild<LLabel>(*this, names[3].name, 42);
  mHueSlider = RequirePaletteChild<LSlider>(*this, names[4].name, 43);

  // Presses and drags on the marker belong to the square under it.
  mMarker->SetIndicatorOnly(true);
  mHueSlider->SetRange(0, 1, 0);

  const NotificationDistributorRCPtr textBox(mValueTextBox.Get());
  mHandlerTable->AddHandler(&LColorPaletteView::OnTextBoxValidated, textBox, kNidTextBoxValidated);
  mHandlerTable->AddHandler(&LColorPaletteView::OnTextBoxValidating, textBox,
                            kNidTextBoxValidating);
  mHandlerTable->AddHandler(&LColorPaletteView::OnHueSliderValueChange,
                            NotificationDistributorRCPtr(mHueSlider.Get()), kNidValueChange);
  const NotificationDistributorRCPtr square(mSquare.Get());
  mHandlerTable->AddHandler(&LColorPaletteView::OnPaletteMouse, square, kNidMouseDown);
  mHandlerTable->AddHandler(&LColorPaletteView::OnPaletteMouse, square, kNidMouseMove);

  mValueTextBox->characterFilter = kPaletteHexDigits;
  mValueTextBox->filterAccepts = true;
  mValueTextBox->SetMaxLength(6);

  SetRange(0, kPaletteLargestColor, 0);
  SetRealValue(kPaletteOpaqueBlack);
  return S_OK;
}

ZRRESULT LColorPaletteView::RegisterWithRoot() {
  // The looks get their images again, whatever they showed before.
  mPaletteBitmap.Reset();
  mHueStripBitmap.Reset();
  if (!mSquare.IsNull() && !mHueSlider.IsNull()) UpdatePaletteBitmap();
  return LScrollView::RegisterWithRoot();
}

bool LColorPaletteView::SetVisible(bool visible) {
  // The images are up to date before the view invalidates its area to be painted.
  if (visible && !mSquare.IsNull() && !mHueSlider.IsNull()) ApplyPaletteBitmap();
  return LScrollView::SetVisible(visible);
}

ZRRESULT LColorPaletteView::HandleKey(const RCPtr<LKeyParam> &key) {
  if (key.IsNull()) return E_INVALIDARG;
  const RCPtr<LControl> self(this);
  if (LScrollView::HandleKey(key) == S_OK) return S_OK;
  return LControl::OnKeyEvent(key);
}

// ==== Images ====

ConstRCPtr<LBitmap> LColorPaletteView::RenderPaletteBitmap(float hue) {
  BitmapInMemoryWriter writer({kImageSize, kImageSize});
  const float size = static_cast<float>(kImageSize);
  ColorRGBA color;
  for (int32_t i = 0; i < kImageSize; ++i) {
    const float value = 1.0f - static_cast<float>(i) / size;
    for (int32_t j = 0; j < kImageSize; ++j) {
      color.FromHSV(hue, static_cast<float>(j) / size, value);
      writer.SetPixel(j, i, color.ToARGB());
    }
  }
  return writer.GetBitmap();
}

ConstRCPtr<LBitmap> LColorPaletteView::RenderHueStripBitmap() {
  BitmapInMemoryWriter writer({kImageSize, kImageSize});
  ColorRGBA color;
  for (int32_t i = 0; i < kImageSize; ++i) {
    color.FromHSV(1.0f - static_cast<float>(i) / static_cast<float>(kImageSize), 1.0f, 1.0f);
    const uint32_t argb = color.ToARGB();
    for (int32_t j = 0; j < kImageSize; ++j) writer.SetPixel(j, i, argb);
  }
  return writer.GetBitmap();
}

ConstRCPtr<LBitmap> LColorPaletteView::GetSharedPaletteBitmap(float hue) {
  SharedPaletteImages &shared = PaletteImages();
  const uint32_t hueBits = std::bit_cast<uint32_t>(hue);
  const std::lock_guard<std::mutex> guard(shared.lock);
  std::vector<SharedPaletteImage> &images = shared.images;
  const auto found = std::find_if(images.begin(), images.end(), [hueBits](const auto &image) {
    return image.hueBits == hueBits;
  });
  if (found != images.end()) {
    // The latest hue moves to the front.
    std::rotate(images.begin(), found, found + 1);
    return images.front().bitmap;
  }
  if (images.size() == kSharedPaletteHues) images.pop_back();
  images.insert(images.begin(), SharedPaletteImage{hueBits, RenderPaletteBitmap(hue)});
  return images.front().bitmap;
}

const ConstRCPtr<LBitmap> &LColorPaletteView::GetSharedHueStripBitmap() {
  // Never destroyed, like the squares.
  static const auto *strip = new ConstRCPtr<LBitmap>(RenderHueStripBitmap());
  return *strip;
}

void LColorPaletteView::UpdatePaletteBitmap() {
  // A hidden view's images are drawn by nobody: SetVisible brings them up to date. Most views
  // (those of the drop-downs and of the editors not open) are never shown at all.
  const RCPtr<LLayoutDescriptor> &layout = GetLayout();
  if (!layout.IsNull() && !layout->visible) return;
  ApplyPaletteBitmap();
}

void LColorPaletteView::ApplyPaletteBitmap() {
  if (mHueStripBitmap.IsNull()) {
    mHueStripBitmap = GetSharedHueStripBitmap();
    mHueSlider->UpdateAllLookParts(mHueStripBitmap, kResizeStretch, true);
  }
  const auto hue = static_cast<float>(mHueSlider->NormalizedToRange(mHueSlider->GetValue()));
  if (!mPaletteBitmap.IsNull() &&
      std::bit_cast<uint32_t>(hue) == std::bit_cast<uint32_t>(mPaletteHue)) {
    return;
  }
  mPaletteBitmap = GetSharedPaletteBitmap(hue);
  mPaletteHue = hue;
  mSquare->UpdateAllLookParts(mPaletteBitmap, kResizeStretch, true);
}

// ==== The chosen point ====

double LColorPaletteView::MarkerOffset(int32_t axis) const {
  AnchoredPosition position;
  SizePlacement size;
  if (mMarker.IsNull() || Failed(mMarker->GetPositionPlacement(axis, position, size))) return 0;
  return position.placement.absoluteOffset;
}

void LColorPaletteView::MoveMarker(double x, double y) {
  for (int32_t axis = 0; axis < 2; ++axis) {
    AnchoredPosition position;
    SizePlacement size;
    if (Failed(mMarker->GetPositionPlacement(axis, position, size))) continue;
    const double offset = axis == 0 ? x : y;
    if (position.placement.absoluteOffset == offset) continue;
    position.placement.absoluteOffset = offset;
    mMarker->SetPositionPlacement(axis, position, size);
  }
}

uint32_t LColorPaletteView::GetSelectedColor() {
  if (mHueSlider.IsNull() || mSquare.IsNull()) return 0xFF000000u;
  const double width = mSquare->GetRect().width;
  const double height = mSquare->GetRect().height;
  // A square not laid out yet has no points: its origin stands for all of them.
  const double saturation = width > 0 ? MarkerOffset(0) / width : 0.0;
  const double brightness = height > 0 ? 1.0 - MarkerOffset(1) / height : 1.0;
  ColorRGBA color;
  color.FromHSV(static_cast<float>(mHueSlider->GetValue()), static_cast<float>(saturation),
                static_cast<float>(brightness));
  return color.ToARGB();
}

void LColorPaletteView::SelectColorUnderMarker() {
  const bool wasPicking = mPicking;
  mPicking = true;
  SetValue(RangeToNormalized(GetSelectedColor()));
  mPicking = wasPicking;
}

// ==== Value ====

void LColorPaletteView::OnValueChanged() {
  if (mValueTextBox.IsNull()) return;
  const RCPtr<LControl> self(this);
  const bool wasUpdating = mUpdatingFromValue;
  mUpdatingFromValue = true;
  const uint32_t color = ColorNumberFromUserValue(NormalizedToRange(GetValue()));
  mValueTextBox->SetText(ColorNumberToDigits(color));
  // While the user holds the left button on the square, or picked the colour there or on the
  // hue slider, the marker and the hue stay where the user put them: the colour read back from
  // its bytes would move them by its rounding.
  if ((mSquare->GetConditions() & kConditionLeftDragging) == 0 && !mPicking) {
    float hue = 0;
    float saturation = 0;
    float brightness = 0;
    ColorRGBA(color).ToHSV(hue, saturation, brightness);
    const double width = mSquare->GetRect().width;
    const double height = mSquare->GetRect().height;
    MoveMarker(saturation * width, height - brightness * height);
    mHueSlider->SetValue(hue);
  }
  mUpdatingFromValue = wasUpdating;
}

// ==== Handlers ====

NHRESULT LColorPaletteView::OnTextBoxValidating(const NotificationDistributorRCPtr &,
                                                const ConstNotificationRCPtr &notification) {
  if (LTextValidationParams *params = PaletteValidationParams(notification)) {
    params->text = params->text.ToUpper();
    params->accept = true;
  }
  return 0;
}

NHRESULT LColorPaletteView::OnTextBoxValidated(const NotificationDistributorRCPtr &,
                                               const ConstNotificationRCPtr &) {
  if (mUpdatingFromValue) return 0;
  const RCPtr<LControl> self(this);
  SetValue(RangeToNormalized(ColorNumberFromDigits(mValueTextBox->GetText())));
  return 0;
}

NHRESULT LColorPaletteView::OnHueSliderValueChange(const NotificationDistributorRCPtr &,
                                                   const ConstNotificationRCPtr &) {
  const RCPtr<LControl> self(this);
  UpdatePaletteBitmap();
  // The colour keeps its saturation and brightness and takes the new hue.
  if (!mUpdatingFromValue) SelectColorUnderMarker();
  return 1;
}

NHRESULT LColorPaletteView::OnPaletteMouse(const NotificationDistributorRCPtr &,
                                           const ConstNotificationRCPtr &notification) {
  if (notification.IsNull()) return 1;
  const auto *point =
      dynamic_cast<const LPointWithModifiersParam *>(notification->GetPayload().Get());
  if (point == nullptr) return 1;
  const RCPtr<LControl> self(this);
  if (notification->GetName() == String(kNidMouseMove)) {
    // Only a left-button drag that began on the square, and only inside it: a drag that leaves
    // the square stops the marker at its last point inside.
    if ((mSquare->GetConditions() & kConditionLeftDragging) == 0) return 1;
    const RectT<double> &rect = mSquare->GetRect();
    if (point->GetX() < 0 || point->GetY() < 0 || point->GetX() >= rect.width ||
        point->GetY() >= rect.height) {
      return 1;
    }
  }
  MoveMarker(point->GetX(), point->GetY());
  SelectColorUnderMarker();
  return 1;
}

}  // namespace ZR
