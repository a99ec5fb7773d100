/*
 * Lays out and draws the skin of one control: docked non-client parts, a client part with an
 * optional overlay, and a text label. SetDescriptor takes the parts from a descriptor and SetSize
 * works out the client rectangle and the label's box; non-client parts are placed afresh from the
 * stored size and scale whenever they are drawn or queried. Until a size other than 0 x 0 has been
 * set for the current descriptor, mPlaced is false and non-client parts are neither drawn nor hit.
 * The drawing methods share WalkUpdateRegion, which repeats a draw under a clip for each visible
 * piece of the update region.
 */
#include "ZRFramework/ControlBase/Look.h"

#include <algorithm>
#include <cmath>

#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"

namespace ZR {

namespace {

// Pieces of the update region at most this wide or high are skipped.
constexpr double kSmallestPiece = 2.220446049250313e-16;

// Drops the fraction toward zero, so 10.5 gives 10 and -10.5 gives -10. Casting NaN or a value out
// of range is undefined, so these get fixed results. The upper bound is 2 to the 31st because a
// float cannot hold INT32_MAX exactly.
int32_t Truncate(float value) {
  if (std::isnan(value)) return INT32_MIN;
  if (value <= -2147483648.0f) return INT32_MIN;
  if (value >= 2147483648.0f) return INT32_MAX;
  return static_cast<int32_t>(value);
}

// value, 0 when negative, at most limit.
int32_t Limit(int32_t value, int32_t limit) {
  // The cap comes last, so a negative limit is itself the result.
  if (value < 0) value = 0;
  return value > limit ? limit : value;
}

// One axis of a docked part: its start and end for a look extent, from the docking on the axis's
// start and end edges.
void PlaceOnAxis(bool dockedStart, bool dockedEnd, int32_t offsetStart, int32_t offsetEnd,
                 int32_t size, int32_t extent, float scale, int32_t &start, int32_t &end) {
  // The offsets are scaled here, while size must arrive scaled. An end offset is added, so a
  // negative one moves inward: with extent 200, offset -10, scale 1.5 and size 30, end is 185 and
  // start 155. Docked on both edges, the part stretches between them and size is ignored.
  if (dockedEnd) {
    end = extent + Truncate(static_cast<float>(offsetEnd) * scale);
    start = dockedStart ? Truncate(static_cast<float>(offsetStart) * scale) : end - size;
  } else if (dockedStart) {
    start = Truncate(static_cast<float>(offsetStart) * scale);
    end = start + size;
  } else {
    // Undocked parts are centred and their offsets ignored: extent 200 and size 30 give 85 to 115.
    // A part larger than the look starts at a negative position and overhangs both ends.
    start = (extent - size) / 2;
    end = start + size;
  }
}

}  // namespace

RCPtr<LLook> LLook::Create(const ConstRCPtr<LLookDescriptor> &entry, bool wrap) {
  RCPtr<LLook> look(new LLook());
  look->SetDescriptor(entry, wrap);
  return look;
}

ZRRESULT LLook::SetDescriptor(const ConstRCPtr<LLookDescriptor> &entry, bool wrap) {
  // The overlay part and the clip region are not touched, so they stay in force under the new
  // descriptor.
  mDescriptor = entry;
  const ConstRCPtr<LLookTextDescriptor> text = entry.IsNull() ? nullptr : entry->GetText();
  if (text.IsNull()) {
    // Dropping the label drops its text and font with it. A later descriptor with text starts from
    // an empty label, so the caller has to set both again.
    mTextPart = nullptr;
    mLabel = nullptr;
  } else {
    const ConstRCPtr<LVisualPartDescriptor> &textPart = text->GetTextPart();
    mTextPart = textPart.IsNull() ? nullptr : textPart->GetVisualPart();
    // An existing label is reused, which carries its text and font over to the new descriptor.
    if (mLabel.IsNull()) mLabel = new LFontText(String(), nullptr);
    if (wrap != mLabel->IsWrapping()) mLabel->SetWrap(wrap);
    const TextPlacement &placement = text->GetPlacement();
    if (placement.x.alignment != mLabel->GetXAlignment() ||
        placement.y.alignment != mLabel->GetYAlignment()) {
      mLabel->SetAlignment(placement.x.alignment, placement.y.alignment);
    }
  }
  const ConstRCPtr<LDockedPart> client = entry.IsNull() ? nullptr : entry->GetClientPart();
  mClientPart = client.IsNull() || client->GetPart().IsNull() ? nullptr
                                                              : client->GetPart()->GetVisualPart();
  mNonClientList = entry.IsNull() ? nullptr : entry->GetNonClientList();
  // The placement belongs to the old descriptor. SetSize sets the flag again, unless the size is 0
  // x 0, where it returns early and the parts stay unplaced.
  mPlaced = false;
  const int32_t width = mWidth;
  const int32_t height = mHeight;
  // Zeroed so that SetSize does not see an unchanged size and return before laying out the new
  // parts.
  mWidth = 0;
  mHeight = 0;
  SetSize(width, height);
  return S_OK;
}

ZRRESULT LLook::SetSize(int32_t width, int32_t height) {
  // Only the size is compared. Callers that change something else the layout depends on must reset
  // mWidth and mHeight first, as SetDescriptor and SetScale do.
  if (width == mWidth && height == mHeight) return S_FALSE;
  mWidth = width;
  mHeight = height;
  const float scale = mScale;
  const auto scaled = [scale](int32_t value) {
    return Truncate(static_cast<float>(value) * scale);
  };

  // The client part's offsets are insets: left and top from the start, right and bottom (not
  // positive) from the end.
  const ConstRCPtr<LDockedPart> client =
      mDescriptor.IsNull() ? nullptr : mDescriptor->GetClientPart();
  const DockingInfo inset = client.IsNull() ? DockingInfo() : client->GetDocking();
  // Each inset is held within the space that is left, so for a look of no negative size the
  // rectangle stays inside it. Width 100, scale 2, left offset 10 and right offset -5 give left 20
  // and width -10 + 100 - 20 = 70. A left offset of 80 scales to 160, is cut to 100 and leaves a
  // width of 0.
  const int32_t left = Limit(scaled(inset.offsetLeft), width);
  const int32_t top = Limit(scaled(inset.offsetTop), height);
  mClientRect = {left, top, Limit(scaled(inset.offsetRight) + width - left, width - left),
                 Limit(scaled(inset.offsetBottom) + height - top, height - top)};

  // The non-client parts are placed where they are drawn or hit, at this size and scale.
  mNonClientList = mDescriptor.IsNull() ? nullptr : mDescriptor->GetNonClientList();
  mPlaced = true;
  // Kept apart from mScale, so non-client parts go on using the scale of the last layout until
  // SetSize runs again.
  mPlacedScale = scale;

  const ConstRCPtr<LLookTextDescriptor> text =
      mDescriptor.IsNull() ? nullptr : mDescriptor->GetText();
  if (!mLabel.IsNull() && !text.IsNull()) {
    const TextPlacement &placement = text->GetPlacement();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Fractions apply to the look's size as given, and only the absolute offsets are scaled. Width
    // 200, fractions 0 and 1, offsets 4 and -4 and scale 1.5 give edges at 6 and 194, a box 188
    // wide. GetTextRect repeats this sum and must be kept in step.
    const float boxLeft = w * placement.x.relativeStart +
                          static_cast<float>(placement.x.absoluteStart) * scale;
    const float boxRight =
        w * placement.x.relativeEnd + static_cast<float>(placement.x.absoluteEnd) * scale;
    const float boxTop = h * placement.y.relativeStart +
                         static_cast<float>(placement.y.absoluteStart) * scale;
    const float boxBottom =
        h * placement.y.relativeEnd + static_cast<float>(placement.y.absoluteEnd) * scale;
    // Taken from the unrounded edges, so the fraction cut off the origin below does not change the
    // box size.
    const SizeT<int32_t> box{RoundToInt32(boxRight - boxLeft), RoundToInt32(boxBottom - boxTop)};
    if (!(box == mLabel->GetBoxSize())) mLabel->SetBoxSize(box);
    mTextOrigin = {Truncate(boxLeft), Truncate(boxTop)};
  }
  // The result is S_FALSE whether or not the size changed, so it cannot be used to detect a
  // change.
  return S_FALSE;
}

ZRRESULT LLook::SetScale(float scale) {
  if (scale == mScale) return S_FALSE;
  mScale = scale;
  // At 0 x 0 there is nothing to lay out; the stored scale is picked up by the next SetSize.
  // Otherwise the size is zeroed to get past the equality test there.
  if (mWidth != 0 || mHeight != 0) {
    const int32_t width = mWidth;
    const int32_t height = mHeight;
    mWidth = 0;
    mHeight = 0;
    SetSize(width, height);
  }
  return S_OK;
}

ZRRESULT LLook::SetText(const String &text) {
  // Without a label the text is not kept for later. S_OK means the label already held this text;
  // S_FALSE means that it was replaced or that there is no label.
  if (mLabel.IsNull()) return S_FALSE;
  if (mLabel->GetText() == text) return S_OK;
  mLabel->SetText(text);
  return S_FALSE;
}

ZRRESULT LLook::SetFont(const ConstRCPtr<LFont> &font) {
  if (mLabel.IsNull()) return S_FALSE;
  // These raw pointers own nothing. The old font is kept alive by the label, so it must not be
  // read after SetFont below.
  const LFont *old = mLabel->GetFont().Get();
  const LFont *fresh = font.Get();
  bool changed = false;
  if (old == nullptr || fresh == nullptr) {
    // With a null on either side there are no properties to compare: two nulls count as unchanged,
    // one null as a change.
    changed = old != fresh;
  } else {
    changed = !(old->GetFaceName() == fresh->GetFaceName()) || old->GetSize() != fresh->GetSize() ||
              old->GetStyle() != fresh->GetStyle();
  }
  // Fonts are interned, so a font that is not changed by this test is the held object itself.
  if (!changed) return S_OK;
  mLabel->SetFont(font);
  return S_FALSE;
}

// Turns a part's docking into a rectangle in look coordinates from the current size and the scale
// of the last layout. Drawing, hit testing and GetNonClientRects all go through it, so they agree
// on where a part lies.
RectT<int32_t> LLook::PlaceNonClientPart(const LDockedPart &docked) const {
  const float scale = mPlacedScale;
  const auto scaled = [scale](int32_t value) {
    return Truncate(static_cast<float>(value) * scale);
  };
  const DockingInfo &docking = docked.GetDocking();
  const ConstRCPtr<LVisualPartDescriptor> &part = docked.GetPart();
  // A size in the docking overrides the part's own, and without either it is 0. Both are unscaled
  // and are scaled on the way into PlaceOnAxis.
  const int32_t partWidth = docking.hasWidth ? docking.width : (part.IsNull() ? 0 : part->GetWidth());
  const int32_t partHeight =
      docking.hasHeight ? docking.height : (part.IsNull() ? 0 : part->GetHeight());
  int32_t x0 = 0;
  int32_t x1 = 0;
  int32_t y0 = 0;
  int32_t y1 = 0;
  PlaceOnAxis((docking.dockedEdges & kDockLeft) != 0, (docking.dockedEdges & kDockRight) != 0,
              docking.offsetLeft, docking.offsetRight, scaled(partWidth), mWidth, scale, x0, x1);
  PlaceOnAxis((docking.dockedEdges & kDockTop) != 0, (docking.dockedEdges & kDockBottom) != 0,
              docking.offsetTop, docking.offsetBottom, scaled(partHeight), mHeight, scale, y0, y1);
  // A part docked on both edges gets a negative extent when its insets exceed the look;
  // WalkUpdateRegion then finds no piece to draw.
  return {x0, y0, x1 - x0, y1 - y0};
}

// Once the parts are placed, the list must not be null and index must be below its count. The
// callers here ensure both by looping up to a count that is 0 for a null list. Null is returned
// before placement and for an entry without a part.
RCPtr<LVisualPart> LLook::GetNonClientPart(uint32_t index) const {
  if (!mPlaced) return nullptr;
  const ConstRCPtr<LVisualPartDescriptor> &part =
      (*mNonClientList->GetParts().GetConstPtrAt(index))->GetPart();
  return part.IsNull() ? nullptr : part->GetVisualPart();
}

std::vector<RectT<int32_t>> LLook::GetNonClientRects() const {
  const int32_t count = mNonClientList.IsNull() ? 0 : mNonClientList->GetParts().GetCount();
  // One entry per list item, in list order and also for items without a part, so indexes match the
  // list. Before placement the entries stay default rectangles.
  std::vector<RectT<int32_t>> rects(static_cast<size_t>(count));
  if (!mPlaced) return rects;
  for (int32_t i = 0; i < count; ++i) {
    rects[static_cast<size_t>(i)] =
        PlaceNonClientPart(**mNonClientList->GetParts().GetConstPtrAt(static_cast<uint32_t>(i)));
  }
  return rects;
}

// Calls draw once for each piece of the update region that meets target. The callback is not told
// the piece: it draws its whole content each time and the clip cuts it, so a stretched picture
// lines up across pieces. target bounds the pieces, while clipArea is the area handed on with the
// clip request.
template <class Draw>
void LLook::WalkUpdateRegion(const RCPtr<LRenderer> &renderer, const RectRegion &update,
                             const RectT<double> &target, const RectT<double> &clipArea, Draw draw) {
  const double targetRight = target.x + target.width;
  const double targetBottom = target.y + target.height;
  for (const RectRegion::Node *node = update.GetFirst(); node != nullptr; node = node->next) {
    // Read anew for each node, as drawing the previous piece works on the same renderer.
    const RenderState &state = renderer->GetCurrentContext().GetState();
    const PointT<double> origin = state.origin;
    // The region is moved into the look's coordinates by taking off the origin. A node from 90 to
    // 150 with origin 20 covers 70 to 130, and a target from 80 to 110 reduces it to 80 to 110.
    const double left = std::max(ToClampedDouble(node->left) - origin.x, target.x);
    const double top = std::max(ToClampedDouble(node->top) - origin.y, target.y);
    const double right = std::min(ToClampedDouble(node->right) - origin.x, targetRight);
    const double bottom = std::min(ToClampedDouble(node->bottom) - origin.y, targetBottom);
    // Also drops nodes that miss the target, since their extent comes out negative.
    if (right - left <= kSmallestPiece || bottom - top <= kSmallestPiece) continue;
    const RectT<double> &clip = state.clipRect;
    if (!(left < clip.x + clip.width) || !(top < clip.y + clip.height) || !(clip.x < right) ||
        !(clip.y < bottom)) {
      continue;
    }
    const auto drawPiece = [&](double pieceLeft, double pieceTop, double pieceRight,
                               double pieceBottom) {
      ClipRequest request;
      request.flavor = 1;
      request.area = clipArea;
      request.clip = {pieceLeft, pieceTop, pieceRight - pieceLeft, pieceBottom - pieceTop};
      request.relative = true;
      // A named local, so that it lives until draw returns; an unnamed temporary would be gone
      // before the drawing starts.
      const CAutoClip clipped(renderer, request);
      draw();
    };
    // An empty clip region means no restriction, not that nothing may be drawn.
    if (mClipRegion.IsEmpty()) {
      drawPiece(left, top, right, bottom);
      continue;
    }
    // A look with a clip region draws only where the region and the piece meet.
    for (const RectRegion::Node *area = mClipRegion.GetFirst(); area != nullptr;
         area = area->next) {
      // The clip region is already in look coordinates, so no origin is taken off here.
      const double areaLeft = std::max(left, ToClampedDouble(area->left));
      const double areaTop = std::max(top, ToClampedDouble(area->top));
      const double areaRight = std::min(right, ToClampedDouble(area->right));
      const double areaBottom = std::min(bottom, ToClampedDouble(area->bottom));
      if (areaRight - areaLeft <= kSmallestPiece || areaBottom - areaTop <= kSmallestPiece) continue;
      drawPiece(areaLeft, areaTop, areaRight, areaBottom);
    }
  }
}

ZRRESULT LLook::DrawNonClientParts(const RCPtr<LRenderer> &renderer, const RectRegion &update) {
  ZRRESULT result = S_OK;
  const int32_t count = mNonClientList.IsNull() ? 0 : mNonClientList->GetParts().GetCount();
  // Parts are drawn in list order, so a later one covers an earlier one where they overlap.
  for (int32_t i = 0; mPlaced && i < count; ++i) {
    const RCPtr<LVisualPart> part = GetNonClientPart(static_cast<uint32_t>(i));
    if (part.IsNull()) continue;
    const RectT<double> target = RectT<double>::FromLong(
        PlaceNonClientPart(**mNonClientList->GetParts().GetConstPtrAt(static_cast<uint32_t>(i))));
    WalkUpdateRegion(renderer, update, target, target, [&]() {
      const SizeT<float> size{static_cast<float>(target.width), static_cast<float>(target.height)};
      // One failed piece makes the whole result S_FALSE, but the remaining pieces and parts are
      // still drawn. Draw receives only a size; the part's place comes from the clip request's
      // area.
      if (part->Draw(renderer, size) != S_OK) result = S_FALSE;
    });
  }
  return result;
}

ZRRESULT LLook::DrawClientPart(const RCPtr<LRenderer> &renderer, const RectRegion &update) {
  ZRRESULT result = S_OK;
  const RectT<double> target = RectT<double>::FromLong(mClientRect);
  const SizeT<float> size{static_cast<float>(target.width), static_cast<float>(target.height)};
  // Both conditions are needed: clearing the overlay leaves mReplaceClient set, and without the
  // null test the client part would then vanish.
  const bool drawClient = !mClientPart.IsNull() && !(mReplaceClient && !mOverlayPart.IsNull());
  if (drawClient) {
    WalkUpdateRegion(renderer, update, target, target, [&]() {
      if (mClientPart->Draw(renderer, size) != S_OK) result = S_FALSE;
    });
  }
  // Drawn second, so the overlay lies on top of the client part and fills the same rectangle.
  if (!mOverlayPart.IsNull()) {
    WalkUpdateRegion(renderer, update, target, target, [&]() {
      if (mOverlayPart->Draw(renderer, size) != S_OK) result = S_FALSE;
    });
  }
  return result;
}

ZRRESULT LLook::SetOverlayPart(const ConstRCPtr<LBitmap> &bitmap, ResizeType resize,
                               bool replaceClient) {
  // A null bitmap clears the overlay and ignores the other arguments. S_FALSE means there was none
  // to clear.
  if (bitmap.IsNull()) {
    if (mOverlayPart.IsNull()) return S_FALSE;
    mOverlayPart = nullptr;
    return S_OK;
  }
  RCPtr<LVisualPartDescriptor> descriptor;
  LVisualPartDescriptor::CreateFromBitmap(descriptor, bitmap, resize, 1.0f, ImageFileRef());
  // No layout is needed afterwards, since the overlay takes its place from mClientRect when drawn.
  mOverlayPart = descriptor.IsNull() ? nullptr : descriptor->GetVisualPart();
  mReplaceClient = replaceClient;
  return S_OK;
}

ZRRESULT LLook::DrawLabelText(const RCPtr<LRenderer> &renderer, const RectRegion &update,
                              const PointT<double> &textOffset) {
  if (mLabel.IsNull()) return S_FALSE;
  const SizeT<int32_t> box = mLabel->GetBoxSize();
  // Pieces are bounded by the label's box, but the area passed on is the whole look, because
  // DrawLabelLines applies mTextOrigin itself through a second clip.
  const RectT<double> target = RectT<double>::FromLong({mTextOrigin.x, mTextOrigin.y, box.width, box.height});
  const RectT<double> whole = RectT<double>::FromLong({0, 0, mWidth, mHeight});
  WalkUpdateRegion(renderer, update, target, whole,
                   [&]() { DrawLabelLines(renderer, textOffset); });
  return S_OK;
}

void LLook::DrawLabelLines(const RCPtr<LRenderer> &renderer, const PointT<double> &textOffset) {
  // Runs inside the walk, so the exceptions below are raised only when some piece of the label is
  // to be drawn.
  if (mTextPart.IsNull()) return;
  if (!mTextPart->GetBitmap().IsNull()) {
    ZR_RAISE_AT_LINE(Domain, "Bitmap fill for text foreground part not yet implemented.",
                     "ZR::LLook::DrawLabelText", 297);
  }
  const ConstRCPtr<LColorizer> &colorizer = mTextPart->GetColorizer();
  if (colorizer.IsNull()) return;
  if (colorizer->GetType() != LColorizer::kSolid) {
    ZR_RAISE_AT_LINE(Domain, "Gradient fill for text foreground part not yet implemented.",
                     "ZR::LLook::DrawLabelText", 306);
  }
  const SizeT<int32_t> box = mLabel->GetBoxSize();
  ClipRequest request;
  request.flavor = 1;
  // The text origin enters only here; the line positions below do not include it.
  request.area = RectT<double>::FromLong({mTextOrigin.x, mTextOrigin.y, box.width, box.height});
  request.clip = request.area;
  request.relative = true;
  // Lines are clipped to the label box; nothing marks a cut line.
  const CAutoClip clipped(renderer, request);
  const int32_t count = mLabel->GetLineCount();
  // The colorizer is solid at this point, so one sample stands for the whole text.
  const ColorRGBA color(mTextPart->GetColorAtPoint(PointT<int32_t>{0, 0}));
  const ConstRCPtr<LFont> &font = mLabel->GetFont();
  if (font.IsNull()) return;
  for (int32_t i = 0; i < count; ++i) {
    const RectT<float> line = mLabel->GetLineRect(i);
    // The offset is subtracted, so a positive one moves the text up and left: a line at y 32 with
    // an offset of 20 is drawn at 12.
    const PointT<int32_t> position{RoundToInt32(static_cast<double>(line.x) - textOffset.x),
                                   RoundToInt32(static_cast<double>(line.y) - textOffset.y)};
    renderer->DrawText(mLabel->GetLine(i), font, position, color);
  }
}

uint32_t LLook::GetColorAtPoint(const PointT<int32_t> &point) const {
  // The top byte is zero, which the tests below read as nothing hit yet.
  uint32_t color = 0x00FFFFFF;
  const int32_t count = mNonClientList.IsNull() ? 0 : mNonClientList->GetParts().GetCount();
  for (int32_t i = 0; mPlaced && i < count && (color >> 24) == 0; ++i) {
    const RCPtr<LVisualPart> part = GetNonClientPart(static_cast<uint32_t>(i));
    if (part.IsNull()) continue;
    const RectT<int32_t> rect =
        PlaceNonClientPart(**mNonClientList->GetParts().GetConstPtrAt(static_cast<uint32_t>(i)));
    // The point is made relative to the part and may lie outside it, even at negative coordinates;
    // the part decides what colour that gives.
    color = part->GetColorAtPoint(
        PointT<float>{static_cast<float>(point.x - rect.x), static_cast<float>(point.y - rect.y)},
        SizeT<float>{static_cast<float>(rect.width), static_cast<float>(rect.height)});
    if ((color >> 24) != 0) return color;
  }
  // The client part is asked only when no non-client part gave a colour with a nonzero top byte.
  // The overlay is not consulted.
  if (mClientPart.IsNull()) return color;
  return mClientPart->GetColorAtPoint(
      PointT<float>{static_cast<float>(point.x - mClientRect.x),
                    static_cast<float>(point.y - mClientRect.y)},
      SizeT<float>{static_cast<float>(mClientRect.width), static_cast<float>(mClientRect.height)});
}

// Gives the text box for a size the look need not have, so a caller can measure without calling
// SetSize. It uses mScale and stays in floats. With width 100, fractions 0 and 1, offsets 4 and -4
// and scale 2, x is 8 and the box is 84 wide.
RectT<float> LLook::GetTextRect(float width, float height) const {
  const ConstRCPtr<LLookTextDescriptor> text =
      mDescriptor.IsNull() ? nullptr : mDescriptor->GetText();
  if (text.IsNull()) return {};
  const TextPlacement &placement = text->GetPlacement();
  const float x = static_cast<float>(placement.x.absoluteStart) * mScale +
                  width * placement.x.relativeStart;
  const float y = static_cast<float>(placement.y.absoluteStart) * mScale +
                  height * placement.y.relativeStart;
  const float right =
      static_cast<float>(placement.x.absoluteEnd) * mScale + width * placement.x.relativeEnd;
  const float bottom =
      static_cast<float>(placement.y.absoluteEnd) * mScale + height * placement.y.relativeEnd;
  return {x, y, right - x, bottom - y};
}

// Tells how much the text box grows for each pixel the look grows. Fractions of 0.25 and 0.75 give
// 0.5, so 10 more pixels of look add 5 to the text. The part that does not grow is the size
// GetTextRect returns for 0 x 0.
SizeT<float> LLook::GetTextRelativeExtent() const {
  const ConstRCPtr<LLookTextDescriptor> text =
      mDescriptor.IsNull() ? nullptr : mDescriptor->GetText();
  if (text.IsNull()) return {};
  const TextPlacement &placement = text->GetPlacement();
  return {placement.x.relativeEnd - placement.x.relativeStart,
          placement.y.relativeEnd - placement.y.relativeStart};
}

}  // namespace ZR
