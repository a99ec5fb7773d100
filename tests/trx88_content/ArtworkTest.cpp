// The program's artwork as the build embeds it: every image of the table at its size and in its
// cells, decoded with the program's own PNG decoder; the rules the screens rely on (pads and
// faders clickable but see-through, the chromatic group open over its non-member pads, icons,
// cursor hot spots); and the drawing from a table text: what each step covers, palette changes,
// bad tables, reproducible bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZRFramework/Platform/EmbeddedResources.h"
#include "ZRFramework/Utilities/Graphics/PixelBuffer.h"
#include "ZRFramework/Utilities/Graphics/PngDecoder.h"
#include "tools/artwork/ArtworkDrawing.h"
#include "tools/artwork/ArtworkTable.h"

namespace ZR::Tools {
namespace {

std::string ArtworkHex(uint32_t argb) {
  char text[16];
  std::snprintf(text, sizeof(text), "%08X", argb);
  return text;
}

std::string ArtworkTableText() {
  std::ifstream in(ZR_ARTWORK_TABLE_PATH, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot read " << ZR_ARTWORK_TABLE_PATH;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const ArtworkTable &RealArtworkTable() {
  static const ArtworkTable table = ParseArtworkTable(ArtworkTableText());
  return table;
}

// The embedded image of that type and file name, decoded; null (with a failure) when missing.
RCPtr<LPixelBuffer<int32_t>> EmbeddedArtwork(const std::string &type, const std::string &file) {
  const auto bytes = Platform::FindEmbeddedResource(type, file);
  if (!bytes) {
    ADD_FAILURE() << type << " " << file << " is not embedded";
    return nullptr;
  }
  std::string error;
  RCPtr<LPixelBuffer<int32_t>> pixels = DecodePng(bytes->data(), bytes->size(), &error);
  EXPECT_NE(pixels.Get(), nullptr) << file << ": " << error;
  return pixels;
}

uint32_t ArtworkAlpha(uint32_t argb) { return argb >> 24; }

// Pads of the grid: 46 pixels wide, columns at round(c * 377 / 7) from the first, rows 54 apart.
constexpr int32_t kArtworkPad = 46;
int32_t ArtworkPadColumn(int32_t column) { return static_cast<int32_t>(std::lround(column * 377.0 / 7)); }

struct ArtworkRect {
  int32_t x, y, width, height;
};

// Every alpha of the rectangle of cell `cell` (cells in one row of width cellWidth).
std::vector<uint32_t> ArtworkAlphas(const IPixelBuffer<int32_t> &pixels, int32_t cellX,
                                    const ArtworkRect &rect) {
  std::vector<uint32_t> alphas;
  for (int32_t y = rect.y; y < rect.y + rect.height; ++y) {
    for (int32_t x = rect.x; x < rect.x + rect.width; ++x) {
      alphas.push_back(ArtworkAlpha(ReadPixel(pixels, cellX + x, y)));
    }
  }
  return alphas;
}

struct ArtworkExpected {
  const char *file;
  const char *type;
  int32_t width, height;
  int32_t cellWidth, cellHeight;
};

// The images the descriptor names, as the screens cut them.
const ArtworkExpected kArtworkImages[] = {
    {"pad_button_states.png", "GDIPLUS", 644, 46, 46, 46},
    {"center_pad_marks.png", "GDIPLUS", 644, 184, 46, 46},
    {"fader_button_states.png", "GDIPLUS", 644, 95, 46, 95},
    {"group_drum.png", "GDIPLUS", 624, 208, 208, 208},
    {"group_scale.png", "GDIPLUS", 1269, 47, 423, 47},
    {"group_chromatic.png", "GDIPLUS", 1275, 100, 425, 100},
    {"preset_thumb_chromatic.png", "GDIPLUS", 203, 48, 203, 48},
    {"preset_thumb_scale.png", "GDIPLUS", 203, 22, 203, 22},
    {"preset_thumb_drum.png", "GDIPLUS", 120, 120, 120, 120},
    {"chromatic_dragdrop_3x.png", "GDIPLUS", 1269, 300, 1269, 300},
    {"scale_drag_drop_3x.png", "GDIPLUS", 1269, 138, 1269, 138},
    {"drum_dragdrop_3x.png", "GDIPLUS", 624, 624, 624, 624},
    {"combo_arrow.png", "GDIPLUS", 9, 5, 9, 5},
    {"scroll_arrows.png", "GDIPLUS", 56, 14, 14, 14},
    {"scroll_thumb.png", "GDIPLUS", 28, 14, 14, 14},
    {"updown_arrows.png", "GDIPLUS", 36, 12, 18, 12},
    {"menu_check.png", "GDIPLUS", 16, 16, 16, 16},
    {"hue_thumb.png", "GDIPLUS", 20, 7, 20, 7},
    {"palette_marker.png", "GDIPLUS", 11, 11, 11, 11},
    {"about_company_logo.png", "GDIPLUS", 380, 90, 380, 90},
    {"about_product_logo.png", "GDIPLUS", 380, 60, 380, 60},
    {"app_icon_16.png", "ICON", 16, 16, 16, 16},
    {"app_icon_32.png", "ICON", 32, 32, 32, 32},
    {"app_icon_48.png", "ICON", 48, 48, 48, 48},
    {"app_icon_256.png", "ICON", 256, 256, 256, 256},
    {"cursor_drop_move.png", "CURSOR", 32, 32, 32, 32},
    {"cursor_drop_copy.png", "CURSOR", 32, 32, 32, 32},
};

TEST(ArtworkTest, EveryImageIsEmbeddedAtItsSizeInItsCellsAsTheTableDrawsIt) {
  const ArtworkTable &table = RealArtworkTable();
  ASSERT_EQ(table.entries.size(), std::size(kArtworkImages)) << "an image the screens do not name";
  const std::vector<ArtworkImage> drawn = DrawArtwork(table);
  for (const ArtworkExpected &expected : kArtworkImages) {
    SCOPED_TRACE(expected.file);
    const ArtworkEntry *entry = table.Find(expected.file);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->type, expected.type);
    EXPECT_EQ(entry->width, expected.width);
    EXPECT_EQ(entry->height, expected.height);
    EXPECT_EQ(entry->cellWidth, expected.cellWidth);
    EXPECT_EQ(entry->cellHeight, expected.cellHeight);
    const RCPtr<LPixelBuffer<int32_t>> pixels = EmbeddedArtwork(expected.type, expected.file);
    if (pixels.Get() == nullptr) continue;
    ASSERT_EQ(pixels->GetWidth(), expected.width);
    ASSERT_EQ(pixels->GetHeight(), expected.height);
    // The build embedded this table's drawing, pixel for pixel.
    const ArtworkImage &image = drawn[static_cast<size_t>(entry - table.entries.data())];
    int32_t differing = 0;
    for (int32_t y = 0; y < expected.height; ++y) {
      for (int32_t x = 0; x < expected.width; ++x) {
        if (ReadPixel(*pixels, x, y) != image.Pixel(x, y)) ++differing;
      }
    }
    EXPECT_EQ(differing, 0);
  }
}

// A skin folder's images are checked at load by their headers alone and decoded when first drawn:
// the check passes every image of the program's artwork (which the test above decodes) and
// gives the size it decodes to.
TEST(ArtworkTest, TheHeaderCheckPassesEveryImageAtTheSizeItDecodesTo) {
  for (const ArtworkExpected &expected : kArtworkImages) {
    SCOPED_TRACE(expected.file);
    const auto bytes = Platform::FindEmbeddedResource(expected.type, expected.file);
    ASSERT_TRUE(bytes.has_value());
    std::string error;
    const std::optional<SPngLayout> layout = InspectPng(bytes->data(), bytes->size(), &error);
    ASSERT_TRUE(layout.has_value()) << error;
    EXPECT_EQ(layout->width, expected.width);
    EXPECT_EQ(layout->height, expected.height);
  }
}

// A press anywhere on a pad or fader reaches it, and in the middle the pad's own colour, painted
// under the look, shows through: every pixel has alpha, the centres exactly 0x01.
TEST(ArtworkTest, PadAndFaderCellsTakePressesEverywhereAndShowThePadAtTheirCentres) {
  for (const char *file : {"pad_button_states.png", "center_pad_marks.png", "fader_button_states.png"}) {
    SCOPED_TRACE(file);
    const ArtworkEntry *entry = RealArtworkTable().Find(file);
    ASSERT_NE(entry, nullptr);
    const RCPtr<LPixelBuffer<int32_t>> pixels = EmbeddedArtwork(entry->type, file);
    ASSERT_NE(pixels.Get(), nullptr);
    for (int32_t cellY = 0; cellY < entry->height; cellY += entry->cellHeight) {
      for (int32_t cellX = 0; cellX < entry->width; cellX += entry->cellWidth) {
        const uint32_t centre =
            ReadPixel(*pixels, cellX + entry->cellWidth / 2, cellY + entry->cellHeight / 2);
        EXPECT_EQ(ArtworkAlpha(centre), 0x01u) << "cell at " << cellX << ", " << cellY;
        const std::vector<uint32_t> alphas =
            ArtworkAlphas(*pixels, cellX, {0, cellY, entry->cellWidth, entry->cellHeight});
        EXPECT_EQ(std::count(alphas.begin(), alphas.end(), 0u), 0)
            << "see-through pixels in the cell at " << cellX << ", " << cellY;
      }
    }
  }
}

// A group button lies over its pads; the pads' colours show through it everywhere and it takes
// every press on them, except the chromatic group's three pads of the upper row that are no
// members (columns 0, 3, 7): presses there must reach the pads.
TEST(ArtworkTest, GroupImagesTakePressesOverMemberPadsOnly) {
  struct Case {
    const char *file;
    std::vector<ArtworkRect> members;
    std::vector<ArtworkRect> others;
  };
  std::vector<Case> cases(3);
  cases[0].file = "group_drum.png";
  cases[1].file = "group_scale.png";
  cases[2].file = "group_chromatic.png";
  for (int32_t column = 0; column < 8; ++column) {
    const int32_t x = ArtworkPadColumn(column);
    if (column < 4) {
      for (int32_t row = 0; row < 4; ++row) cases[0].members.push_back({x, row * 54, kArtworkPad, kArtworkPad});
    }
    cases[1].members.push_back({x, 1, kArtworkPad, kArtworkPad});
    cases[2].members.push_back({x, 54, kArtworkPad, kArtworkPad});
    const bool member = column != 0 && column != 3 && column != 7;
    (member ? cases[2].members : cases[2].others).push_back({x, 0, kArtworkPad, kArtworkPad});
  }
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    const ArtworkEntry *entry = RealArtworkTable().Find(c.file);
    ASSERT_NE(entry, nullptr);
    const RCPtr<LPixelBuffer<int32_t>> pixels = EmbeddedArtwork(entry->type, c.file);
    ASSERT_NE(pixels.Get(), nullptr);
    ASSERT_EQ(entry->width / entry->cellWidth, 3) << "off, hover, on";
    for (int32_t cellX = 0; cellX < entry->width; cellX += entry->cellWidth) {
      for (const ArtworkRect &pad : c.members) {
        const std::vector<uint32_t> alphas = ArtworkAlphas(*pixels, cellX, pad);
        EXPECT_EQ(std::count(alphas.begin(), alphas.end(), 0u), 0)
            << "member pad at " << pad.x << ", " << pad.y << " in the cell at " << cellX;
      }
      for (const ArtworkRect &pad : c.others) {
        const std::vector<uint32_t> alphas = ArtworkAlphas(*pixels, cellX, pad);
        EXPECT_EQ(std::count(alphas.begin(), alphas.end(), 0u), static_cast<long>(alphas.size()))
            << "non-member pad at " << pad.x << ", " << pad.y << " in the cell at " << cellX;
      }
    }
  }
}

// The states of a sprite are told apart by the palette colours of their frames, in the cell
// order the controls use (0 off, 1 off hover, 7 on, 8 on hover; groups 0 off, 1 hover, 2 on).
TEST(ArtworkTest, SpriteCellsCarryTheirStatesFrameColours) {
  const struct {
    const char *file;
    int32_t cell;
    int32_t x, y;
    const char *colour;
  } cases[] = {
      {"pad_button_states.png", 0, 0, 0, "darkFrame"},
      {"pad_button_states.png", 1, 0, 0, "hoverFrame"},
      {"pad_button_states.png", 7, 1, 1, "white"},
      {"pad_button_states.png", 8, 2, 2, "hoverFrame"},
      {"fader_button_states.png", 0, 45, 94, "darkFrame"},
      {"fader_button_states.png", 7, 44, 93, "white"},
      {"center_pad_marks.png", 14 * 3 + 1, 45, 0, "hoverFrame"},
      {"group_drum.png", 0, 1, 100, "groupFrame"},
      {"group_drum.png", 1, 1, 100, "groupHoverFrame"},
      {"group_drum.png", 2, 1, 100, "groupOnFrame"},
      {"group_chromatic.png", 2, 200, 99, "groupOnFrame"},
  };
  const ArtworkTable &table = RealArtworkTable();
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.file) + " cell " + std::to_string(c.cell));
    const ArtworkEntry *entry = table.Find(c.file);
    ASSERT_NE(entry, nullptr);
    const RCPtr<LPixelBuffer<int32_t>> pixels = EmbeddedArtwork(entry->type, c.file);
    ASSERT_NE(pixels.Get(), nullptr);
    const int32_t columns = entry->width / entry->cellWidth;
    const int32_t x = c.cell % columns * entry->cellWidth + c.x;
    const int32_t y = c.cell / columns * entry->cellHeight + c.y;
    EXPECT_EQ(ArtworkHex(ReadPixel(*pixels, x, y)), ArtworkHex(table.Colour(c.colour)));
  }
}

TEST(ArtworkTest, IconsComeInFourSizesAndCursorsAreOpaqueAtTheirHotSpot) {
  for (const int32_t size : {16, 32, 48, 256}) {
    const std::string file = "app_icon_" + std::to_string(size) + ".png";
    const RCPtr<LPixelBuffer<int32_t>> pixels = EmbeddedArtwork("ICON", file);
    ASSERT_NE(pixels.Get(), nullptr);
    EXPECT_EQ(pixels->GetWidth(), size) << file;
    EXPECT_EQ(pixels->GetHeight(), size) << file;
    EXPECT_EQ(ArtworkAlpha(ReadPixel(*pixels, size / 2, size / 2)), 0xFFu) << file;
  }
  std::vector<uint32_t> lastPixels;
  for (const char *file : {"cursor_drop_move.png", "cursor_drop_copy.png"}) {
    const RCPtr<LPixelBuffer<int32_t>> pixels = EmbeddedArtwork("CURSOR", file);
    ASSERT_NE(pixels.Get(), nullptr);
    ASSERT_EQ(pixels->GetWidth(), 32) << file;
    ASSERT_EQ(pixels->GetHeight(), 32) << file;
    // The host puts the hot spot at 0, 0: the arrow's tip must be there.
    EXPECT_EQ(ArtworkAlpha(ReadPixel(*pixels, 0, 0)), 0xFFu) << file;
    std::vector<uint32_t> all;
    for (int32_t y = 0; y < 32; ++y) {
      for (int32_t x = 0; x < 32; ++x) all.push_back(ReadPixel(*pixels, x, y));
    }
    EXPECT_NE(all, lastPixels) << "move and copy look alike";
    lastPixels = all;
  }
}

// A skin is a change of the table: a palette colour changed in a copy of the table shows in the
// images drawn with it, also in those copied from them.
TEST(ArtworkTest, AChangedPaletteColourShowsInTheImagesDrawnWithIt) {
  std::string text = ArtworkTableText();
  const std::string key = "\"darkFrame\": \"";
  const size_t at = text.find(key);
  ASSERT_NE(at, std::string::npos);
  text.replace(at + key.size(), 9, "#123456FF");
  const ArtworkTable table = ParseArtworkTable(text);
  EXPECT_EQ(ArtworkHex(table.Colour("darkFrame")), "FF123456");
  const std::vector<ArtworkImage> images = DrawArtwork(table);
  for (const char *file : {"pad_button_states.png", "center_pad_marks.png"}) {
    const ArtworkEntry *entry = table.Find(file);
    ASSERT_NE(entry, nullptr);
    const ArtworkImage &image = images[static_cast<size_t>(entry - table.entries.data())];
    EXPECT_EQ(ArtworkHex(image.Pixel(0, 0)), "FF123456") << file;
    EXPECT_EQ(ArtworkHex(image.Pixel(45, 45)), "FF123456") << file;
  }
}

TEST(ArtworkTest, DrawingTheTableTwiceGivesTheSameBytesWithoutTimeStamps) {
  const std::vector<ArtworkImage> first = DrawArtwork(RealArtworkTable());
  const std::vector<ArtworkImage> second = DrawArtwork(RealArtworkTable());
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE(first[i].file);
    const std::vector<unsigned char> bytes = EncodeArtworkPng(first[i]);
    EXPECT_EQ(bytes, EncodeArtworkPng(second[i]));
    // Only the image's own chunks: no time, text or other record of where and when.
    std::vector<std::string> chunks;
    for (size_t at = 8; at + 8 <= bytes.size();) {
      const size_t length = size_t{bytes[at]} << 24 | size_t{bytes[at + 1]} << 16 |
                            size_t{bytes[at + 2]} << 8 | bytes[at + 3];
      const std::string kind(bytes.begin() + static_cast<long>(at) + 4,
                             bytes.begin() + static_cast<long>(at) + 8);
      if (chunks.empty() || chunks.back() != kind) chunks.push_back(kind);
      at += 12 + length;
    }
    EXPECT_EQ(chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  }
}

// A table with one image "a.png" of the given size (and cell) drawn by the steps, in the ink
// "#FF0000FF".
std::string ArtworkOneImage(const std::string &steps, const std::string &size = "[6, 4]",
                            const std::string &more = "") {
  return R"({"palette": {"ink": "#FF0000FF"}, "images": [{"file": "a.png", "type": "GDIPLUS", "size": )" +
         size + more + R"(, "steps": [)" + steps + "]}]}";
}

// Which pixels a drawing inks: '#' the ink, '.' transparent, '?' anything else.
std::vector<std::string> ArtworkMask(const ArtworkImage &image) {
  std::vector<std::string> rows;
  for (int32_t y = 0; y < image.height; ++y) {
    std::string row;
    for (int32_t x = 0; x < image.width; ++x) {
      const uint32_t pixel = image.Pixel(x, y);
      row += pixel == 0xFFFF0000u ? '#' : pixel == 0 ? '.' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

// Coordinates name pixels exactly: boxes cover what they say, strokes lie inside their box,
// lines cover their end pixels, polygons take the pixels whose centres they hold, repeats and
// copies move whole drawings.
TEST(ArtworkTest, StepsCoverExactlyThePixelsTheyName) {
  const struct {
    const char *name;
    std::string table;
    std::vector<std::string> mask;
  } cases[] = {
      {"rect", ArtworkOneImage(R"({"op": "rect", "box": [1, 1, 3, 2], "fill": "ink"})"),
       {"......", ".###..", ".###..", "......"}},
      {"frame inside its box",
       ArtworkOneImage(R"({"op": "roundRect", "box": [0, 0, 6, 4], "stroke": "ink"})"),
       {"######", "#....#", "#....#", "######"}},
      {"two-pixel frame",
       ArtworkOneImage(R"({"op": "roundRect", "box": [0, 0, 6, 5], "stroke": "ink", "width": 2})",
                       "[6, 5]"),
       {"######", "######", "##..##", "######", "######"}},
      {"line",
       ArtworkOneImage(R"({"op": "line", "from": [1, 1], "to": [4, 1], "stroke": "ink"})"),
       {"......", ".####.", "......", "......"}},
      {"clear",
       ArtworkOneImage(R"({"op": "rect", "box": [0, 0, 6, 4], "fill": "ink"},
                          {"op": "clear", "box": [2, 1, 2, 2]})"),
       {"######", "##..##", "##..##", "######"}},
      {"repeat over cells",
       ArtworkOneImage(R"({"op": "repeat", "cells": [1, 5], "steps": [
                            {"op": "rect", "box": [0, 0, 1, 1], "fill": "ink"}]})",
                       "[6, 4]", R"(, "cell": [2, 2])"),
       {"..#...", "......", "....#.", "......"}},
      {"repeat at offsets",
       ArtworkOneImage(R"({"op": "repeat", "offsets": [[0, 0], [3, 2]], "steps": [
                            {"op": "rect", "box": [0, 0, 2, 1], "fill": "ink"}]})"),
       {"##....", "......", "...##.", "......"}},
      {"polygon",
       ArtworkOneImage(R"({"op": "polygon", "points": [[0, 0], [9, 0], [4.5, 5]], "fill": "ink"})",
                       "[9, 5]"),
       {"#########", ".#######.", "..#####..", "...###...", "....#...."}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ArtworkImage> images = DrawArtwork(ParseArtworkTable(c.table));
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(ArtworkMask(images[0]), c.mask);
  }
  // A copy at its own size keeps every pixel, moved to its box.
  const std::string copied =
      R"({"palette": {"ink": "#FF0000FF"}, "images": [
           {"file": "a.png", "type": "GDIPLUS", "size": [3, 2], "steps": [
             {"op": "rect", "box": [0, 0, 1, 2], "fill": "ink"},
             {"op": "rect", "box": [2, 0, 1, 1], "fill": "#FF000080"}]},
           {"file": "b.png", "type": "GDIPLUS", "size": [5, 3], "steps": [
             {"op": "copy", "from": "a.png", "box": [1, 1, 3, 2]}]}]})";
  const std::vector<ArtworkImage> images = DrawArtwork(ParseArtworkTable(copied));
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(ArtworkMask(images[1]), (std::vector<std::string>{".....", ".#.?.", ".#..."}));
  EXPECT_EQ(ArtworkHex(images[1].Pixel(3, 1)), "80FF0000") << "alpha kept, colour not darkened";
}

TEST(ArtworkTest, TextIsAlignedInItsBoxAndStaysInside) {
  std::vector<int32_t> firstColumns;
  for (const char *align : {"left", "center", "right"}) {
    SCOPED_TRACE(align);
    const std::string table = ArtworkOneImage(
        std::string(R"({"op": "text", "text": "Wy", "family": "Liberation Sans", "size": 14,
                        "weight": "bold", "fill": "ink", "box": [10, 2, 60, 16], "align": ")") +
            align + R"("})",
        "[80, 20]");
    const std::vector<ArtworkImage> images = DrawArtwork(ParseArtworkTable(table));
    ASSERT_EQ(images.size(), 1u);
    int32_t first = 80;
    int32_t inked = 0;
    for (int32_t y = 0; y < 20; ++y) {
      for (int32_t x = 0; x < 80; ++x) {
        if (ArtworkAlpha(images[0].Pixel(x, y)) == 0) continue;
        ++inked;
        first = std::min(first, x);
        EXPECT_TRUE(x >= 10 && x < 70 && y >= 2 && y < 18) << "ink outside the box at " << x << ", " << y;
      }
    }
    EXPECT_GT(inked, 20);
    firstColumns.push_back(first);
  }
  EXPECT_LT(firstColumns[0], firstColumns[1]);
  EXPECT_LT(firstColumns[1], firstColumns[2]);
}

// A table that cannot be drawn as meant is refused, naming the place and the fault, instead of
// drawing something else.
TEST(ArtworkTest, BadTablesAreRefusedNamingThePlace) {
  const std::string rect = R"({"op": "rect", "box": [0, 0, 2, 2], "fill": "ink"})";
  const struct {
    std::string table;
    const char *message;
  } cases[] = {
      {"{", "the table: is not JSON"},
      {ArtworkOneImage(R"({"op": "rect", "box": [0, 0, 2, 2], "fill": "paper"})"),
       "images[0] (a.png).steps[0].fill: names no palette colour (\"paper\")"},
      {ArtworkOneImage(R"({"op": "rect", "box": [0, 0, 2, 2], "fill": "#FF00"})"),
       "images[0] (a.png).steps[0].fill: is not a colour"},
      {ArtworkOneImage(R"({"op": "rect", "box": [0, 0, 2, 2], "fill": "ink", "strok": "ink"})"),
       "images[0] (a.png).steps[0]: unknown key \"strok\""},
      {ArtworkOneImage(R"({"op": "circle"})"), "images[0] (a.png).steps[0].op: is no step"},
      {ArtworkOneImage(R"({"op": "rect", "box": [0, 0, 0, 2], "fill": "ink"})"),
       "images[0] (a.png).steps[0].box: has no area"},
      {ArtworkOneImage(R"({"op": "roundRect", "box": [0, 0, 2, 2]})"),
       "images[0] (a.png).steps[0]: has neither fill nor stroke"},
      {ArtworkOneImage(R"({"op": "copy", "from": "a.png"})"),
       "images[0] (a.png).steps[0].from: names no earlier image"},
      {ArtworkOneImage(rect, "[6, 4]", R"(, "cell": [4, 4])"),
       "images[0] (a.png).cell: does not divide the size"},
      {ArtworkOneImage(R"({"op": "repeat", "cells": [6], "steps": [)" + rect + "]}", "[6, 4]",
                       R"(, "cell": [2, 2])"),
       "images[0] (a.png).steps[0].cells[0]: is not between 0 and 5"},
      {ArtworkOneImage(rect, "[0, 4]"), "images[0] (a.png).size[0]: is not between 1 and 4096"},
      {R"({"palette": {}, "images": [{"file": "a.png", "type": "PNG", "size": [1, 1], "steps": []}]})",
       "images[0] (a.png).type: is none of"},
      {R"({"palette": {}, "images": [{"file": "a.png", "type": "ICON", "size": [1, 1], "steps": []},
                                     {"file": "a.png", "type": "ICON", "size": [1, 1], "steps": []}]})",
       "images[1] (a.png): is drawn twice"},
      {R"({"palette": {"ink": "red"}, "images": []})", "palette \"ink\": is not a colour"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.message);
    try {
      ParseArtworkTable(c.table);
      ADD_FAILURE() << "accepted";
    } catch (const ArtworkTableError &error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
  // A font that is not installed would be replaced by another without a word.
  const ArtworkTable table = ParseArtworkTable(ArtworkOneImage(
      R"({"op": "text", "text": "x", "family": "No Such Family Anywhere", "size": 10,
          "fill": "ink", "box": [0, 0, 6, 4]})"));
  try {
    DrawArtwork(table);
    ADD_FAILURE() << "drawn with a stand-in font";
  } catch (const ArtworkTableError &error) {
    EXPECT_NE(std::string(error.what()).find("\"No Such Family Anywhere\" is not installed"),
              std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace ZR::Tools
