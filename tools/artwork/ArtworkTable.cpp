// Reading and checking the artwork table.

// g++ 12 reports an access outside an array in std::map's own code where the JSON library
// instantiates it, which is a false alarm of its -Warray-bounds; only that header is exempted.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <map>
#pragma GCC diagnostic pop

#include "tools/artwork/ArtworkTable.h"

#include <cmath>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

namespace ZR::Tools {

namespace {

using Json = nlohmann::json;

// It never returns, so callers can go on below a failed check without an else. The place is built
// up as a path on the way down, such as images[0] (a.png).steps[2].fill.
[[noreturn]] void Fail(const std::string &where, const std::string &what) {
  throw ArtworkTableError(where + ": " + what);
}

// Every key of the object must be one of the allowed ones: a misspelt key would otherwise be
// dropped without a word and the image drawn wrong.
void CheckKeys(const Json &object, const std::set<std::string> &allowed, const std::string &where) {
  // This also assures the callers that they hold an object before they look up keys in it.
  if (!object.is_object()) Fail(where, "is not an object");
  for (const auto &[key, value] : object.items()) {
    if (allowed.count(key) == 0) Fail(where, "unknown key \"" + key + "\"");
  }
}

// Returns a reference into the given object, which must outlive it. A key whose value is null
// counts as present and is left to the type check of the caller.
const Json &Required(const Json &object, const char *key, const std::string &where) {
  const auto found = object.find(key);
  if (found == object.end()) Fail(where, std::string("lacks \"") + key + "\"");
  return *found;
}

double Number(const Json &value, const std::string &where) {
  // Nothing is converted: a number written as a string is refused.
  if (!value.is_number()) Fail(where, "is not a number");
  const double number = value.get<double>();
  // Bounds far beyond any image, so that no step can overflow what cairo computes with.
  if (!std::isfinite(number) || std::fabs(number) > 1e6) Fail(where, "is out of range");
  return number;
}

// Both bounds are allowed values. A number written with a fraction, such as 32.0, is refused even
// though its value is whole.
int32_t Whole(const Json &value, int32_t low, int32_t high, const std::string &where) {
  if (!value.is_number_integer()) Fail(where, "is not a whole number");
  const int64_t number = value.get<int64_t>();
  if (number < low || number > high) {
    Fail(where, "is not between " + std::to_string(low) + " and " + std::to_string(high));
  }
  return static_cast<int32_t>(number);
}

std::string Text(const Json &value, const std::string &where) {
  if (!value.is_string()) Fail(where, "is not a text");
  return value.get<std::string>();
}

ArtworkPoint Point(const Json &value, const std::string &where) {
  if (!value.is_array() || value.size() != 2) Fail(where, "is not a point [x, y]");
  return {Number(value[0], where + "[0]"), Number(value[1], where + "[1]")};
}

// The corner may lie at negative coordinates, but width and height must be above 0, so the drawing
// code never gets an empty or inverted box.
ArtworkBox Box(const Json &value, const std::string &where) {
  if (!value.is_array() || value.size() != 4) Fail(where, "is not a box [x, y, width, height]");
  const ArtworkBox box{Number(value[0], where + "[0]"), Number(value[1], where + "[1]"),
                       Number(value[2], where + "[2]"), Number(value[3], where + "[3]")};
  if (box.width <= 0 || box.height <= 0) Fail(where, "has no area");
  return box;
}

// Reads the palette first, then the images one by one, each seeing the palette and the entries
// already added. Errors leave as ArtworkTableError with the place in the table. A parser is good
// for one text, since Parse moves its table out.
class Parser {
 public:
  ArtworkTable Parse(std::string_view text) {
    Json root;
    try {
      root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception &error) {
      // Turns the JSON library's exception into the table's own error, keeping its message.
      Fail("the table", std::string("is not JSON: ") + error.what());
    }
    CheckKeys(root, {"palette", "images"}, "the table");
    const Json &palette = Required(root, "palette", "the table");
    if (!palette.is_object()) Fail("palette", "is not an object");
    for (const auto &[name, value] : palette.items()) {
      const std::string where = "palette \"" + name + "\"";
      // A name starting with # could never be used, because Colour takes such a text as a
      // written-out colour.
      if (name.empty() || name[0] == '#') Fail(where, "is not a colour name");
      const auto argb = ParseArtworkColour(Text(value, where));
      if (!argb) Fail(where, "is not a colour \"#RRGGBBAA\"");
      mTable.palette.emplace(name, *argb);
    }
    const Json &images = Required(root, "images", "the table");
    if (!images.is_array()) Fail("images", "is not a list");
    for (size_t i = 0; i < images.size(); ++i) {
      // The entry joins the table after all its steps are read, so while they are being read the
      // lookup finds earlier images and not the image itself.
      mTable.entries.push_back(Entry(images[i], "images[" + std::to_string(i) + "]"));
    }
    // The table is a member, which a plain return would copy.
    return std::move(mTable);
  }

 private:
  // Reads one image. The place is taken by value because the file name is added to it, so that
  // later messages name the image as well as its index.
  ArtworkEntry Entry(const Json &image, std::string where) {
    CheckKeys(image, {"file", "type", "size", "cell", "steps"}, where);
    ArtworkEntry entry;
    entry.file = Text(Required(image, "file", where), where + ".file");
    where += " (" + entry.file + ")";
    // Refuses an empty name, one with a slash and one starting with a dot, so "a/b.png" and ".."
    // both fail.
    if (entry.file.empty() || entry.file.find('/') != std::string::npos || entry.file[0] == '.') {
      Fail(where, "needs a plain file name");
    }
    // Names must be unique because copy steps, and the painter's store of drawn images, find an
    // image by its name.
    if (mTable.Find(entry.file) != nullptr) Fail(where, "is drawn twice");
    entry.type = Text(Required(image, "type", where), where + ".type");
    if (entry.type != "GDIPLUS" && entry.type != "ICON" && entry.type != "CURSOR") {
      Fail(where + ".type", "is none of \"GDIPLUS\", \"ICON\", \"CURSOR\"");
    }
    const Json &size = Required(image, "size", where);
    if (!size.is_array() || size.size() != 2) Fail(where + ".size", "is not [width, height]");
    entry.width = Whole(size[0], 1, kMaxArtworkSide, where + ".size[0]");
    entry.height = Whole(size[1], 1, kMaxArtworkSide, where + ".size[1]");
    // Without a cell size the whole image is one cell, so a repeat over cells then accepts cell 0
    // alone.
    entry.cellWidth = entry.width;
    entry.cellHeight = entry.height;
    if (const auto cell = image.find("cell"); cell != image.end()) {
      if (!cell->is_array() || cell->size() != 2) Fail(where + ".cell", "is not [width, height]");
      entry.cellWidth = Whole((*cell)[0], 1, entry.width, where + ".cell[0]");
      entry.cellHeight = Whole((*cell)[1], 1, entry.height, where + ".cell[1]");
      // The grid must consist of whole cells: a 96 by 32 image takes 32 by 32 cells, three in a
      // row, while a cell width of 36 is refused.
      if (entry.width % entry.cellWidth != 0 || entry.height % entry.cellHeight != 0) {
        Fail(where + ".cell", "does not divide the size");
      }
    }
    // Repeat steps need the size and cell size, so these must be filled in before the steps are
    // read. The pointer refers to a local object and is cleared before that object is returned.
    mEntry = &entry;
    entry.steps = Steps(Required(image, "steps", where), where + ".steps");
    mEntry = nullptr;
    return entry;
  }

  // Works hand in hand with Step, which calls back here for the steps inside a repeat. An empty
  // list is accepted.
  std::vector<ArtworkStep> Steps(const Json &steps, const std::string &where) {
    if (!steps.is_array()) Fail(where, "is not a list");
    std::vector<ArtworkStep> out;
    for (size_t i = 0; i < steps.size(); ++i) {
      out.push_back(Step(steps[i], where + "[" + std::to_string(i) + "]"));
    }
    return out;
  }

  uint32_t Colour(const Json &value, const std::string &where) {
    const std::string text = Text(value, where);
    // The first character decides: # means a written-out colour, anything else a palette name. An
    // empty text goes to the lookup and fails there, as the palette takes no empty names.
    if (!text.empty() && text[0] == '#') {
      const auto colour = ParseArtworkColour(text);
      if (!colour) Fail(where, "is not a colour \"#RRGGBBAA\"");
      return *colour;
    }
    const auto found = mTable.palette.find(text);
    if (found == mTable.palette.end()) Fail(where, "names no palette colour (\"" + text + "\")");
    return found->second;
  }

  std::optional<uint32_t> OptionalColour(const Json &step, const char *key, const std::string &where) {
    const auto found = step.find(key);
    // A missing colour stays distinct from a transparent one: the former skips the fill or stroke,
    // the latter is a valid colour.
    if (found == step.end()) return std::nullopt;
    return Colour(*found, where + "." + key);
  }

  // Reads the stroke keys shared by several shapes. Whether a stroke is required is left to the
  // caller, and without a width the step's default stays.
  void Stroke(const Json &step, ArtworkStep &out, const std::string &where) {
    out.stroke = OptionalColour(step, "stroke", where);
    if (const auto width = step.find("width"); width != step.end()) {
      out.width = Number(*width, where + ".width");
      if (out.width <= 0) Fail(where + ".width", "is not above 0");
    }
    if (const auto dash = step.find("dash"); dash != step.end()) {
      if (!dash->is_array() || dash->empty()) Fail(where + ".dash", "is not a list of lengths");
      for (size_t i = 0; i < dash->size(); ++i) {
        out.dash.push_back(Number((*dash)[i], where + ".dash[" + std::to_string(i) + "]"));
        // cairo puts the context into an error state for a negative length or for dashes that are
        // all zero, so each length must be above 0.
        if (out.dash.back() <= 0) Fail(where + ".dash", "has a length that is not above 0");
      }
    }
  }

  // Turns one JSON step into an ArtworkStep. Each branch first refuses keys its operation does not
  // know, then fills in the fields the painter uses for that operation.
  ArtworkStep Step(const Json &step, const std::string &where) {
    // The allowed keys depend on the operation, so that must be read before CheckKeys can run, and
    // the object check has to come earlier still.
    if (!step.is_object()) Fail(where, "is not an object");
    const std::string op = Text(Required(step, "op", where), where + ".op");
    ArtworkStep out;
    if (op == "rect" || op == "clear") {
      out.op = op == "rect" ? ArtworkOp::kRect : ArtworkOp::kClear;
      CheckKeys(step, op == "rect" ? std::set<std::string>{"op", "box", "fill"}
                                   : std::set<std::string>{"op", "box"},
                where);
      out.box = Box(Required(step, "box", where), where + ".box");
      out.hasBox = true;
      // Required here because the painter reads a rectangle's fill without testing for it.
      if (op == "rect") out.fill = Colour(Required(step, "fill", where), where + ".fill");
    } else if (op == "roundRect") {
      out.op = ArtworkOp::kRoundRect;
      CheckKeys(step, {"op", "box", "radius", "fill", "stroke", "width", "dash"}, where);
      out.box = Box(Required(step, "box", where), where + ".box");
      out.hasBox = true;
      if (const auto radius = step.find("radius"); radius != step.end()) {
        out.radius = Number(*radius, where + ".radius");
        // Zero is fine and gives square corners. An upper limit is not needed, since the drawing
        // reduces the radius to what the box can hold.
        if (out.radius < 0) Fail(where + ".radius", "is below 0");
      }
      out.fill = OptionalColour(step, "fill", where);
      Stroke(step, out, where);
      // A shape with neither would draw nothing.
      if (!out.fill && !out.stroke) Fail(where, "has neither fill nor stroke");
    } else if (op == "line") {
      out.op = ArtworkOp::kLine;
      CheckKeys(step, {"op", "from", "to", "stroke", "width", "dash"}, where);
      // A line has exactly two points, start then end, and the painter reads them by index.
      out.points = {Point(Required(step, "from", where), where + ".from"),
                    Point(Required(step, "to", where), where + ".to")};
      Stroke(step, out, where);
      if (!out.stroke) Fail(where, "lacks \"stroke\"");
    } else if (op == "polygon") {
      out.op = ArtworkOp::kPolygon;
      // Stroke could read a dash list, but it is not among the allowed keys, so a polygon with one
      // is refused here.
      CheckKeys(step, {"op", "points", "fill", "stroke", "width"}, where);
      const Json &points = Required(step, "points", where);
      if (!points.is_array() || points.size() < 3) Fail(where + ".points", "needs three points or more");
      for (size_t i = 0; i < points.size(); ++i) {
        out.points.push_back(Point(points[i], where + ".points[" + std::to_string(i) + "]"));
      }
      out.fill = OptionalColour(step, "fill", where);
      Stroke(step, out, where);
      if (!out.fill && !out.stroke) Fail(where, "has neither fill nor stroke");
    } else if (op == "text") {
      out.op = ArtworkOp::kText;
      CheckKeys(step, {"op", "text", "family", "size", "weight", "fill", "box", "align"}, where);
      out.text = Text(Required(step, "text", where), where + ".text");
      out.family = Text(Required(step, "family", where), where + ".family");
      if (out.family.empty()) Fail(where + ".family", "is empty");
      out.size = Number(Required(step, "size", where), where + ".size");
      if (out.size < 1 || out.size > 1000) Fail(where + ".size", "is not between 1 and 1000");
      out.fill = Colour(Required(step, "fill", where), where + ".fill");
      out.box = Box(Required(step, "box", where), where + ".box");
      out.hasBox = true;
      if (const auto weight = step.find("weight"); weight != step.end()) {
        // The two names are short forms of 400 and 700. Other weights are given as whole numbers
        // from 100 to 1000, and without the key the step's default stays.
        if (weight->is_string()) {
          const std::string name = weight->get<std::string>();
          if (name == "normal") {
            out.weight = 400;
          } else if (name == "bold") {
            out.weight = 700;
          } else {
            Fail(where + ".weight", "is neither \"normal\" nor \"bold\" nor a number");
          }
        } else {
          out.weight = Whole(*weight, 100, 1000, where + ".weight");
        }
      }
      if (const auto align = step.find("align"); align != step.end()) {
        const std::string name = Text(*align, where + ".align");
        if (name == "left") {
          out.align = ArtworkAlign::kLeft;
        } else if (name == "center") {
          out.align = ArtworkAlign::kCenter;
        } else if (name == "right") {
          out.align = ArtworkAlign::kRight;
        } else {
          Fail(where + ".align", "is none of \"left\", \"center\", \"right\"");
        }
      }
    } else if (op == "repeat") {
      out.op = ArtworkOp::kRepeat;
      CheckKeys(step, {"op", "cells", "offsets", "steps"}, where);
      const auto cells = step.find("cells");
      const auto offsets = step.find("offsets");
      // The two tests are equal when both keys are there or both are missing, and either case is
      // an error.
      if ((cells == step.end()) == (offsets == step.end())) {
        Fail(where, "needs either \"cells\" or \"offsets\"");
      }
      if (cells != step.end()) {
        if (!cells->is_array() || cells->empty()) Fail(where + ".cells", "is not a list of cells");
        // Cells are numbered row by row from the top left, starting at 0. A 96 by 64 image with 32
        // by 32 cells has 3 columns and 6 cells, so 5 is the highest number allowed.
        const int32_t columns = mEntry->width / mEntry->cellWidth;
        const int32_t count = columns * (mEntry->height / mEntry->cellHeight);
        for (size_t i = 0; i < cells->size(); ++i) {
          const int32_t cell =
              Whole((*cells)[i], 0, count - 1, where + ".cells[" + std::to_string(i) + "]");
          // Evaluated from left to right in whole numbers: with 3 columns of 32 by 32 cells, cell
          // 4 gives x = 4 % 3 * 32 = 32 and y = 4 / 3 * 32 = 32. Cells end up as plain offsets, so
          // the painter needs no notion of a grid.
          out.points.push_back({static_cast<double>(cell % columns * mEntry->cellWidth),
                                static_cast<double>(cell / columns * mEntry->cellHeight)});
        }
      } else {
        if (!offsets->is_array() || offsets->empty()) Fail(where + ".offsets", "is not a list of points");
        for (size_t i = 0; i < offsets->size(); ++i) {
          out.points.push_back(Point((*offsets)[i], where + ".offsets[" + std::to_string(i) + "]"));
        }
      }
      // The inner steps are checked once and stored once; the painter repeats them at each offset.
      // A cells list nested inside still counts in the grid of the same image.
      out.steps = Steps(Required(step, "steps", where), where + ".steps");
    } else if (op == "copy") {
      out.op = ArtworkOp::kCopy;
      CheckKeys(step, {"op", "from", "box"}, where);
      out.from = Text(Required(step, "from", where), where + ".from");
      // Allowing earlier images alone rules out copies in a circle and lets the painter work in a
      // single pass.
      if (mTable.Find(out.from) == nullptr) {
        Fail(where + ".from", "names no earlier image (\"" + out.from + "\")");
      }
      if (const auto box = step.find("box"); box != step.end()) {
        out.box = Box(*box, where + ".box");
        // Tells the painter to scale into the box; without it the copy keeps the size of its
        // source.
        out.hasBox = true;
      }
    } else {
      Fail(where + ".op", "is no step (\"" + op + "\")");
    }
    return out;
  }

  // Grows while the images are read, so lookups during parsing see what came before.
  ArtworkTable mTable;
  const ArtworkEntry *mEntry = nullptr;  // the entry whose steps are being read
};

// Takes either case and returns -1 for any other character, which no real digit can be.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// A linear search that returns null when no entry has the name. The pointer leads into the entries
// list and stops being valid when that list grows or goes away.
const ArtworkEntry *ArtworkTable::Find(std::string_view file) const {
  for (const ArtworkEntry &entry : entries) {
    if (entry.file == file) return &entry;
  }
  return nullptr;
}

// Throws for an unknown name instead of returning a default, so a caller cannot mistake a wrong
// name for a colour.
uint32_t ArtworkTable::Colour(const std::string &name) const {
  const auto found = palette.find(name);
  if (found == palette.end()) throw ArtworkTableError("no palette colour \"" + name + "\"");
  return found->second;
}

std::optional<uint32_t> ParseArtworkColour(std::string_view text) {
  // Alpha is not optional: "#112233" has seven characters and is refused.
  if (text.size() != 9 || text[0] != '#') return std::nullopt;
  uint32_t rgba = 0;
  for (size_t i = 1; i < text.size(); ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) return std::nullopt;
    rgba = rgba << 4 | static_cast<uint32_t>(digit);
  }
  // Moves alpha from the lowest byte to the highest: "#11223380" is read as 0x11223380, whose
  // upper three bytes shift down to 0x00112233 and whose alpha shifts up to 0x80000000, together
  // 0x80112233.
  return (rgba >> 8) | (rgba << 24);
}

// Each call makes a new parser, so nothing carries over from one text to the next.
ArtworkTable ParseArtworkTable(std::string_view text) { return Parser().Parse(text); }

}  // namespace ZR::Tools
