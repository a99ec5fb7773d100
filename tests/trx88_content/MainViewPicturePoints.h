#pragma once
// The points of the main view's picture whose colours the descriptor and the artwork decide,
// chosen on the laid-out main control, each with the colour it must show: the colours of the
// looks of every control under the point laid over each other in drawing order, the looks read
// through the skin model (a gradient from its colorizer over the look's whole client area), and
// the pixels of the pads and fader buttons taken from the artwork drawn from its table. Points
// keep clear of texts, which the colours of the looks do not describe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Panel/Engine/PresetEditorCommon/PresetEditorServices.h"
#include "Panel/UI/PadGroups.h"
#include "ZRFramework/Controls/MainMenu.h"
#include "ZRFramework/Controls/ComboMenu.h"
#include "tests/trx88_content/HeadlessSupport.h"

namespace ZR::Testing {

struct SPicturePoint {
  std::string what;
  std::string control;  // the path of the control the point is chosen on
  PointT<int32_t> at;   // window pixel
  uint32_t expected;    // 0xAARRGGBB
};

// The pixel (straight 0xAARRGGBB) of the artwork image of that file name; nothing when the table
// has no such image or the pixel lies outside it.
using ArtworkPixelFunction =
    std::function<std::optional<uint32_t>(const std::string &file, int32_t x, int32_t y)>;

// Gradients and layers of little alpha are rounded differently by the painter.
inline constexpr uint32_t kPictureTolerance = 2;

// The control's rectangle in window coordinates.
inline RectT<int32_t> WindowRectOf(const LControl &control) {
  const PointT<double> origin = control.GetRootPosition();
  return {static_cast<int32_t>(origin.x), static_cast<int32_t>(origin.y),
          static_cast<int32_t>(control.GetRect().width), static_cast<int32_t>(control.GetRect().height)};
}

inline bool Contains(const RectT<int32_t> &rect, PointT<int32_t> point) {
  return point.x >= rect.x && point.y >= rect.y && point.x < rect.x + rect.width &&
         point.y < rect.y + rect.height;
}

// The colour at a window point of the tree below `control`: its look, then its shown children in
// drawing order, each only inside its own rectangle. `replaced` gives colours the test takes
// from elsewhere for some controls; `underlays` colours that a parent paints under some
// controls, inside a window rectangle (the pad grid's fill of each pad).
struct SUnderlay {
  RectT<int32_t> rect;
  uint32_t colour;
};
inline uint32_t TreeColourAt(const LControl &control, PointT<int32_t> point, uint32_t below,
                             const std::map<const LControl *, uint32_t> &replaced,
                             const std::map<const LControl *, SUnderlay> &underlays = {}) {
  if (!control.IsShown(false)) return below;
  const RectT<int32_t> rect = WindowRectOf(control);
  if (!Contains(rect, point)) return below;
  if (const auto under = underlays.find(&control);
      under != underlays.end() && Contains(under->second.rect, point)) {
    below = CompositeOver(under->second.colour, below);
  }
  const auto own = replaced.find(&control);
  const uint32_t layer = own != replaced.end()
                             ? own->second
                             : LookColourAt(control, {point.x - rect.x, point.y - rect.y});
  uint32_t colour = CompositeOver(layer, below);
  for (int32_t i = 0; i < control.GetChildCount(); ++i) {
    const RCPtr<LControl> &child =
        control.GetChildList().GetConstAt(static_cast<uint32_t>(i), kOrderDrawing);
    if (!child.IsNull()) colour = TreeColourAt(*child, point, colour, replaced, underlays);
  }
  return colour;
}

// An x of the control (its own coordinates) 3 pixels in from its left or right edge that no
// line of its current label covers; -1 when both are covered.
inline int32_t OffTextX(const LControl &control) {
  const RCPtr<LLook> &look = control.GetLook(control.GetActiveLookIndex());
  const int32_t width = static_cast<int32_t>(control.GetRect().width);
  std::vector<std::pair<float, float>> inked;
  if (!look.IsNull() && look->HasText()) {
    const RCPtr<LFontText> &label = look->GetLabel();
    const PointT<int32_t> origin = look->GetTextOrigin();
    for (int32_t i = 0; i < label->GetLineCount(); ++i) {
      const RectT<float> line = label->GetLineRect(i);
      if (line.width <= 0) continue;
      // A line's rectangle lies in the label box, which sits at the text origin: the ink is
      // kept clear of in both places.
      inked.push_back({line.x, line.x + line.width});
      inked.push_back({origin.x + line.x, origin.x + line.x + line.width});
    }
  }
  for (int32_t x : {3, width - 4}) {
    bool free = true;
    for (const auto &[from, to] : inked) free = free && (x < from - 3 || x > to + 3);
    if (free) return x;
  }
  return -1;
}

// The cell of an artwork sprite that a control's current look shows: look i is cell i.
inline std::optional<uint32_t> SpritePixel(const ArtworkPixelFunction &artwork, const std::string &file,
                                           const LControl &control, PointT<int32_t> local) {
  const int32_t look = std::max(0, control.GetActiveLookIndex());
  const int32_t width = static_cast<int32_t>(control.GetRect().width);
  return artwork(file, look * width + local.x, local.y);
}

// Chooses the points on the laid-out main control (at 96 DPI) and the colour each must show.
// A control that is not there or a point that cannot be kept clear of text is a test failure
// and no point.
inline std::vector<SPicturePoint> ChooseMainViewPoints(const RCPtr<LControl> &root,
                                                       const ArtworkPixelFunction &artwork) {
  std::vector<SPicturePoint> points;
  if (root.IsNull()) return points;
  std::map<const LControl *, uint32_t> replaced;
  std::map<const LControl *, SUnderlay> underlays;
  const auto add = [&](const std::string &what, const LControl &control, PointT<int32_t> local) {
    const RectT<int32_t> rect = WindowRectOf(control);
    const PointT<int32_t> at{rect.x + local.x, rect.y + local.y};
    points.push_back(
        {what, ControlPath(control), at, TreeColourAt(*root, at, 0, replaced, underlays)});
  };

  const RCPtr<LControl> view = FindByPath(root, "viewDevice");
  const RCPtr<LControl> menuBar = FindByPath(root, "mainMenu");
  const RCPtr<LControl> editors = FindByPath(root, "viewDevice/parameterEditView");
  if (view.IsNull() || menuBar.IsNull() || editors.IsNull()) return points;

  // The background in the margin left of the editors, high and low.
  const int32_t marginX = static_cast<int32_t>(editors->GetRect().x) - 8;
  const int32_t high = static_cast<int32_t>(menuBar->GetRect().height) + 40;
  const int32_t low = static_cast<int32_t>(view->GetRect().height) - 20;
  add("the background high in the margin", *view, {marginX, high});
  add("the background low in the margin", *view, {marginX, low});

  // The menu bar right of its menus, and the closed "File" title clear of its text.
  add("the menu bar", *menuBar,
      {static_cast<int32_t>(menuBar->GetRect().width) - 6,
       static_cast<int32_t>(menuBar->GetRect().height) / 2});
  auto *bar = dynamic_cast<LMainMenu *>(menuBar.Get());
  const RCPtr<LComboMenu> file = bar == nullptr ? nullptr : bar->GetComboMenuAt(0);
  if (file.IsNull() || Narrow(file->GetText()) != "File") {
    ADD_FAILURE() << "the menu bar's first menu is not \"File\"";
  } else {
    const int32_t x = OffTextX(*file);
    if (x < 0) ADD_FAILURE() << "the \"File\" title is covered by its text";
    else add("the closed \"File\" title", *file, {x, static_cast<int32_t>(file->GetRect().height) / 2});
  }

  // A pad's frame and its centre, and a fader button's frame, drawn from the artwork.
  const RCPtr<LControl> pad = FindByPath(root, "viewDevice/customPadsPanel/pad1");
  const RCPtr<LControl> fader = FindByPath(root, "viewDevice/customFadersPanel/fader1Button");
  const auto addArtwork = [&](const std::string &what, const LControl &control,
                              const std::string &image, PointT<int32_t> local) {
    const std::optional<uint32_t> pixel = SpritePixel(artwork, image, control, local);
    if (!pixel.has_value()) {
      ADD_FAILURE() << "the artwork has no pixel " << local.x << ", " << local.y << " of " << image;
      return;
    }
    replaced[&control] = *pixel;
    add(what, control, local);
    replaced.erase(&control);
  };
  if (!pad.IsNull()) {
    const int32_t w = static_cast<int32_t>(pad->GetRect().width);
    const int32_t h = static_cast<int32_t>(pad->GetRect().height);
    // The grid fills the pad, one pixel in from its edges, with its off colour (black when the
    // engine cannot give it).
    Variant offColour;
    if (const RCPtr<LPresetEditorAppEngine> engine = GetAppEngine(); !engine.IsNull()) {
      engine->GetParamValue(ParamDescriptor(PadParamId(0, kPadParamOffColor)), offColour);
    }
    const RectT<int32_t> padRect = WindowRectOf(*pad);
    underlays[pad.Get()] = {{padRect.x + 1, padRect.y + 1, w - 2, h - 2}, VariantToColor(offColour)};
    addArtwork("the frame of pad 1", *pad, "pad_button_states.png", {w / 2, 0});
    addArtwork("the centre of pad 1", *pad, "pad_button_states.png", {w / 2, h / 2});
  }
  if (!fader.IsNull()) {
    addArtwork("the frame of fader 1", *fader, "fader_button_states.png",
               {static_cast<int32_t>(fader->GetRect().width) / 2, 0});
  }

  // The caption band of a preset label, the pad editor's title and a combo box's top border.
  const RCPtr<LControl> preset = FindByPath(root, "viewDevice/padPresetsPanel/chromaticKeyboardLabel");
  if (!preset.IsNull()) {
    const int32_t x = OffTextX(*preset);
    if (x < 0) ADD_FAILURE() << "the preset label's caption covers its band";
    else add("the caption band of the chromatic preset", *preset, {x, 19});
  }
  const RCPtr<LControl> title = FindByPath(root, "viewDevice/parameterEditView/padPanel/padNameLabel");
  if (!title.IsNull()) {
    const int32_t x = OffTextX(*title);
    if (x < 0) ADD_FAILURE() << "the pad editor's title is covered by its text";
    else add("the pad editor's title", *title, {x, static_cast<int32_t>(title->GetRect().height) / 2});
  }
  // The octave box, not the note box: the editor gives the note box the focus when it shows,
  // and whether a focused look shows depends on whether the window is active.
  const RCPtr<LControl> combo =
      FindByPath(root, "viewDevice/parameterEditView/padPanel/octaveComboBox");
  if (!combo.IsNull()) {
    add("the top border of the pad editor's octave box", *combo,
        {static_cast<int32_t>(combo->GetRect().width) / 2, 0});
  }
  return points;
}

}  // namespace ZR::Testing
