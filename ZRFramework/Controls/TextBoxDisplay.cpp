// The text box's drawing side: the text area, character rectangles and hit testing, the caret
// with its blinking and colour, the choice of looks for the states and the selection, the cue
// text and the full-text tool tip. Characters are measured through the application's
// measurement renderer, from the start of the whole text; nothing is cached but the caret.
#include <algorithm>
#include <cmath>

#include "ZRFramework/ControlBase/ControlBaseServices.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/Renderer/RendererServices.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// Below this bound a float still holds half pixels exactly, so clamped coordinates keep their
// place on the pixel grid. Extreme sizes and scroll offsets are cut here before they reach the
// layout and the renderer.
constexpr double kFloatRange = 8388608.0;  // 2^23

float ClampToFloat(double value) {
  return static_cast<float>(std::clamp(value, -kFloatRange, kFloatRange));
}

// Regions are built from rounded edges, not from a rounded position plus a rounded size, so a
// right edge depends only on where it lies: 10.4 to 20.4 becomes 10 to 20.
int32_t RoundEdge(double value) { return static_cast<int32_t>(RoundHalfAway(value)); }

// Looks of the text box.
constexpr int32_t kLookNormal = 0;
constexpr int32_t kLookHot = 1;
constexpr int32_t kLookCueBase = 2;
constexpr int32_t kLookFocused = 3;
constexpr int32_t kLookFocusedHot = 4;
constexpr int32_t kLookDisabled = 6;
constexpr int32_t kLookCue = 9;
constexpr int32_t kLookSelection = 10;
constexpr int32_t kLookSelectionHot = 11;

}  // namespace

// Without a measurement renderer the result is an empty rectangle, so character positions then
// collapse onto the start of the line.
RectT<float> LTextBox::MeasureText(const String &text) const {
  const RCPtr<LMeasurementRenderer> renderer = GetMeasurementRenderer();
  if (renderer.IsNull()) return {};
  return renderer->MeasureText(text, ConstRCPtr<LFont>(GetFont().Get()));
}

// Look 0 is used whatever look is showing, so the caret, the hit test and the highlight do not
// shift when the state changes. A look without text gives the control's whole area.
RectT<float> LTextBox::GetTextArea() const {
  const RCPtr<LLook> &look = GetLookCount() > 0 ? GetLook(0) : NullRCPtr<LLook>;
  const float width = ClampToFloat(GetRect().width);
  const float height = ClampToFloat(GetRect().height);
  if (look.IsNull() || !look->HasText()) return {0.0f, 0.0f, width, height};
  return look->GetTextRect(width, height);
}

PointT<float> LTextBox::GetFirstLineOffset() const {
  const RCPtr<LLook> &look = GetLookCount() > 0 ? GetLook(0) : NullRCPtr<LLook>;
  if (look.IsNull() || look->GetLabel().IsNull()) return {0.0f, 0.0f};
  const RCPtr<LFontText> &label = look->GetLabel();
  if (label->GetLineCount() < 1) return {0.0f, 0.0f};
  const RectT<float> line = label->GetLineRect(0);
  return {line.x, line.y};
}

void LTextBox::UpdateCaretRect() {
  const RectT<float> area = GetTextArea();
  const PointT<float> first = GetFirstLineOffset();
  // The text before the caret is measured as one string, so spacing between neighbouring
  // characters counts as it does in a run of text. With the area at 4, the line at 0 and 30 pixels
  // before the caret, the bar's x is 33, one pixel left of the next character. Scrolling is left
  // out here and subtracted when the caret is drawn.
  const float before = caret > 0 ? MeasureText(GetText().Mid(0, static_cast<uint32_t>(caret))).width : 0.0f;
  const RCPtr<LFont> &font = GetFont();
  mCaretRect = {area.x + first.x + before - 1.0f, area.y + first.y, 1.0f,
                font.IsNull() ? 0.0f : static_cast<float>(font->GetHeight())};
}

RectT<float> LTextBox::GetCharRect(int32_t index) const {
  const String &text = GetText();
  if (index < 0 || index > text.GetLength()) return {};
  const RectT<float> area = GetTextArea();
  const PointT<float> first = GetFirstLineOffset();
  const float before = index > 0 ? MeasureText(text.Mid(0, static_cast<uint32_t>(index))).width : 0.0f;
  const RectT<float> character =
      MeasureText(index < text.GetLength() ? text.Mid(index, 1) : String());
  // The width is one less than measured, so the rectangle ends on the character's last pixel and
  // not on its neighbour's first.
  return {area.x + first.x + before, area.y + first.y, ClampToFloat(character.width - 1.0f),
          ClampToFloat(character.height)};
}

int32_t LTextBox::CharFromPoint(int32_t pointX, int32_t pointY) const {
  const RectT<float> area = GetTextArea();
  const PointT<double> &scroll = GetScrollOffset();
  // The point is held inside the text area before the scroll offset is added, so a drag beyond the
  // field picks from the visible edge and not from text far outside it.
  const double x = std::clamp<double>(pointX, area.x, area.x + area.width) + scroll.x;
  const double y = std::clamp<double>(pointY, area.y, area.y + area.height) + scroll.y;

  String line = GetText();
  const RCPtr<LLook> &look = GetLookCount() > 0 ? GetLook(0) : NullRCPtr<LLook>;
  if (!look.IsNull() && !look->GetLabel().IsNull()) {
    const RCPtr<LFontText> &label = look->GetLabel();
    const int32_t count = label->GetLineCount();
    const double firstBottom = area.y + label->GetLineRect(0).height;
    int32_t index = 0;
    const RCPtr<LFont> &font = GetFont();
    const double lineHeight = font.IsNull() ? 0.0 : font->GetHeight();
    if (y > firstBottom && lineHeight > 0.0) {
      index = static_cast<int32_t>(std::floor((y - firstBottom) / lineHeight)) + 1;
      index = std::clamp(index, 0, std::max(0, count - 1));
    }
    line = label->GetLine(index);
  }

  int32_t low = 0;
  int32_t high = line.GetLength() - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const RectT<float> rect = GetCharRect(middle);
    if (x > rect.x + rect.width) {
      low = middle + 1;
    } else if (rect.x > x) {
      high = middle - 1;
    } else {
      // The nearer side wins: for a character at 20 with width 9 the middle is 24.5, so x = 24
      // puts the caret before it and x = 25 after it.
      return x >= rect.x + 0.5 * rect.width ? middle + 1 : middle;
    }
  }
  return low < line.GetLength() ? 0 : line.GetLength();
}

void LTextBox::OnIdle() {
  LScrollView::OnIdle();
  IControlBaseServices *services = GetControlBaseServices();
  const double now = services == nullptr ? 0.0 : services->GetElapsedSeconds();
  if (now < mNextBlinkTime) return;
  mCaretVisible = !mCaretVisible;
  // The caret shows for 0.5 s and hides for 0.3 s. The next flip counts from now, so a late idle
  // call lengthens a phase and causes no burst of catch-up flips.
  mNextBlinkTime = now + (mCaretVisible ? 0.5 : 0.3);
  InvalidateAll();
}

void LTextBox::DrawCustomLayered(const RCPtr<LRenderer> &renderer) {
  if (!HasFocus() || !mCaretVisible) return;
  const PointT<double> &scroll = GetScrollOffset();
  const float scrollX = ClampToFloat(scroll.x);
  const float scrollY = ClampToFloat(scroll.y);
  const float x = mCaretRect.x - scrollX;
  const float top = mCaretRect.y - scrollY;
  const float bottom = mCaretRect.y + mCaretRect.height - scrollY;
  const uint32_t behind =
      GetColorAtPoint(GetActiveLookIndex(), {RoundEdge(x), RoundEdge(top)});
  // The caret takes the contrast colour of the pixel at its top: 0xFF3060A0 has the mean 101 and
  // gives white, 0xFFC0C0C0 has 192 and gives black.
  const uint32_t mean = (((behind >> 16) & 0xFF) + ((behind >> 8) & 0xFF) + (behind & 0xFF)) / 3;
  const ColorRGBA color(mean <= 128 ? 0xFFFFFFFFu : 0xFF000000u);
  renderer->DrawLine({x, top}, {x, bottom}, color, 1.0f);
}

ZRRESULT LTextBox::UpdateDisplay() {
  if (!IsEnabled(true)) {
    // Regions left by a selection or the cue text must go first, or the disabled look would share
    // the control with them.
    ResetLookRegions();
    SetLook(kLookDisabled, false);
    return S_OK;
  }
  const uint32_t conditions = GetConditions();
  const bool focused = (conditions & kConditionHasFocus) != 0;
  // A left drag counts as hot even when the pointer has left the field, so the look stays the same
  // while selecting.
  const bool hot = (conditions & (kConditionHover | kConditionLeftDragging)) != 0;
  const RectT<float> area = GetTextArea();

  if (!focused && GetText().IsEmpty() && !mCueText.IsEmpty()) {
    const RCPtr<LLook> &cue = GetLook(kLookCue);
    if (cue.IsNull() || cue->GetLabel().IsNull()) return S_OK;
    const RCPtr<LFontText> &label = cue->GetLabel();
    const float width = label->GetLineCount() > 0 ? label->GetLineRect(0).width : 0.0f;
    // The cue look gets only the width of its first line, over the full height of the text area;
    // the base look fills the complement.
    RectRegion region;
    region.AddRect(RoundEdge(area.x), RoundEdge(area.y), RoundEdge(area.x + width),
                   RoundEdge(area.y + area.height));
    SetLookRegion(kLookCue, region);
    SetLookRegionToComplement(kLookCueBase, kLookCue);
    SetLook(kLookCueBase, false);
    SetLookWeight(kLookCue, 1.0f, false);
    return S_OK;
  }

  const int32_t base = focused ? (hot ? kLookFocusedHot : kLookFocused) : (hot ? kLookHot : kLookNormal);
  if (focused && selectionLength > 0) {
    const int32_t first = selectionStart;
    // The last index is inclusive: start 3 and length 4 end at character 6.
    const int32_t last = first + selectionLength - 1;
    const int32_t length = GetText().GetLength();
    RectT<double> rect{0, 0, 0, 0};
    if (first >= 0 && first <= length && last >= 0 && last <= length) {
      const RectT<float> low = GetCharRect(std::min(first, last));
      if (first == last) {
        rect = {low.x, low.y, low.width, low.height};
      } else {
        const RectT<float> high = GetCharRect(std::max(first, last));
        // The highlight runs from the first character's left edge to the last one's right edge: 20
        // to 50 + 9 gives a width of 39.
        rect = {low.x, low.y, static_cast<double>(high.x) + high.width - low.x, low.height};
      }
    }
    // Character rectangles ignore scrolling while look regions are in control coordinates, so the
    // offset comes off before the clip to the text area.
    const PointT<double> &scroll = GetScrollOffset();
    rect.x -= scroll.x;
    rect.y -= scroll.y;
    const double left = std::max<double>(area.x, rect.x);
    const double top = std::max<double>(area.y, rect.y);
    const double right = std::min<double>(static_cast<double>(area.x) + area.width, rect.x + rect.width);
    const double bottom =
        std::min<double>(static_cast<double>(area.y) + area.height, rect.y + rect.height);
    RectRegion region;
    region.AddRect(RoundEdge(left), RoundEdge(top), RoundEdge(right), RoundEdge(bottom));
    const int32_t selection = hot ? kLookSelectionHot : kLookSelection;
    SetLookRegion(selection, region);
    SetLookRegionToComplement(base, selection);
    SetLook(base, false);
    SetLookWeight(static_cast<uint32_t>(selection), 1.0f, false);
    return S_OK;
  }
  ResetLookRegions();
  SetLook(base, false);
  return S_OK;
}

ZRRESULT LTextBox::RefreshCueText() {
  if (mCueText.IsEmpty()) return S_FALSE;
  const RCPtr<LLook> &cue = GetLook(kLookCue);
  if (cue.IsNull()) return S_FALSE;
  cue->SetText(mCueText);
  // The cue's region depends on the width of its laid-out label, so it is worked out again after
  // the text is set.
  UpdateDisplay();
  return S_OK;
}

LControl::String LTextBox::GetToolTipText() const {
  // The whole text serves as the tip only for a single-line field that cuts it off; otherwise the
  // base class decides.
  if (IsTextTruncated() && !multiLine) return GetText();
  return LScrollView::GetToolTipText();
}

}  // namespace ZR
