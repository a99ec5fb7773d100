#pragma once
// The program's artwork drawn from its table (tools/artwork/Artwork.json) by the build's own
// drawing code, once per test program: the pixels the pictures of the screens must show where
// an image is drawn unscaled.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/artwork/ArtworkDrawing.h"
#include "tools/artwork/ArtworkTable.h"

namespace ZR::Testing {

// Every image of the table by file name; empty, with a test failure, when the table cannot be
// read or drawn.
inline const std::map<std::string, Tools::ArtworkImage> &DrawnArtwork() {
  static const std::map<std::string, Tools::ArtworkImage> images = [] {
    std::map<std::string, Tools::ArtworkImage> drawn;
    std::ifstream file(ZR_CONTENT_ARTWORK_TABLE, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    try {
      for (Tools::ArtworkImage &image : Tools::DrawArtwork(Tools::ParseArtworkTable(text.str()))) {
        drawn.emplace(image.file, std::move(image));
      }
    } catch (const Tools::ArtworkTableError &error) {
      ADD_FAILURE() << "the artwork table cannot be drawn: " << error.what();
    }
    return drawn;
  }();
  return images;
}

// The pixel (straight 0xAARRGGBB) of the drawn image; nothing outside it or for an image the
// table lacks.
inline std::optional<uint32_t> DrawnArtworkPixel(const std::string &file, int32_t x, int32_t y) {
  const auto found = DrawnArtwork().find(file);
  if (found == DrawnArtwork().end()) return std::nullopt;
  const Tools::ArtworkImage &image = found->second;
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return std::nullopt;
  return image.Pixel(x, y);
}

}  // namespace ZR::Testing
