#pragma once
// The table the program's artwork is drawn from (tools/artwork/Artwork.json): a palette of named
// colours and, per image, its file name, resource type, size and the drawing steps that make it.
// A new skin is a change of this table; the build draws every image again.
//
// The table's text:
//
//   { "palette": { "<name>": "#RRGGBBAA", ... },
//     "images": [ { "file": "x.png", "type": "GDIPLUS" | "ICON" | "CURSOR",
//                   "size": [w, h], "cell": [cw, ch] (optional: a sprite of equal cells),
//                   "steps": [ step, ... ] }, ... ] }
//
// A colour is a palette name or a literal "#RRGGBBAA". Coordinates are pixels from the image's
// (or the repeated cell's) top-left corner; a box is [x, y, width, height]. Steps, in order:
//
//   {"op": "rect", "box": B, "fill": C}                   fills the box
//   {"op": "clear", "box": B}                             makes the box fully transparent
//   {"op": "roundRect", "box": B, "radius": r, "fill": C, "stroke": C, "width": w, "dash": [..]}
//        fill and/or stroke; the stroke lies inside the box, w pixels wide
//   {"op": "line", "from": [x, y], "to": [x, y], "stroke": C, "width": w, "dash": [..]}
//        the end points name pixels: a line of odd width runs through their centres
//   {"op": "polygon", "points": [[x, y], ...], "fill": C, "stroke": C, "width": w}
//        a pixel belongs to the fill when its centre lies inside; the stroke is centred on
//        the outline
//   {"op": "text", "text": T, "family": F, "size": px, "weight": "normal" | "bold" | n,
//        "fill": C, "box": B, "align": "left" | "center" | "right"}   one line, centred
//        vertically in the box
//   {"op": "repeat", "cells": [i, ...] | "offsets": [[x, y], ...], "steps": [..]}
//        the steps again at each offset; cell i of a sprite lies at column i mod (w / cw),
//        row i div (w / cw)
//   {"op": "copy", "from": "other.png", "box": B}         an earlier image scaled into the box
//                                                         (the whole image when no box)
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ZR::Tools {

// A table that cannot be drawn: the text names the place ("images[3] (pad.png) steps[2]")
// and the fault.
class ArtworkTableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ArtworkPoint {
  double x = 0;
  double y = 0;
};

struct ArtworkBox {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

enum class ArtworkOp { kRect, kClear, kRoundRect, kLine, kPolygon, kText, kRepeat, kCopy };
enum class ArtworkAlign { kLeft, kCenter, kRight };

// One drawing step; which fields count depends on op (see the table's text above). Colours are
// straight (not premultiplied) 0xAARRGGBB.
struct ArtworkStep {
  ArtworkOp op = ArtworkOp::kRect;
  ArtworkBox box;
  bool hasBox = false;
  double radius = 0;
  double width = 1;
  std::optional<uint32_t> fill;
  std::optional<uint32_t> stroke;
  std::vector<double> dash;
  std::vector<ArtworkPoint> points;  // line: from, to; polygon; repeat: the offsets
  std::string text;
  std::string family;
  double size = 0;
  int weight = 400;
  ArtworkAlign align = ArtworkAlign::kLeft;
  std::string from;  // copy: the file name of an earlier image
  std::vector<ArtworkStep> steps;  // repeat
};

struct ArtworkEntry {
  std::string file;
  std::string type;
  int32_t width = 0;
  int32_t height = 0;
  int32_t cellWidth = 0;  // the whole image when the entry names no cell
  int32_t cellHeight = 0;
  std::vector<ArtworkStep> steps;
};

struct ArtworkTable {
  std::map<std::string, uint32_t> palette;
  std::vector<ArtworkEntry> entries;  // in drawing order

  // The entry of that file name, or null.
  const ArtworkEntry *Find(std::string_view file) const;
  // The palette colour of that name; ArtworkTableError when there is none.
  uint32_t Colour(const std::string &name) const;
};

// The largest image side the table may ask for.
inline constexpr int32_t kMaxArtworkSide = 4096;

// Reads and checks the table's text: every colour, step and size valid, file names unique,
// copies only of earlier images. ArtworkTableError otherwise.
ArtworkTable ParseArtworkTable(std::string_view text);

// "#RRGGBBAA" as straight 0xAARRGGBB; nothing when the text is not of that form.
std::optional<uint32_t> ParseArtworkColour(std::string_view text);

}  // namespace ZR::Tools
