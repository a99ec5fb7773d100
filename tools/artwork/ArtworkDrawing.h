#pragma once
// Drawing the artwork table's images with cairo (and Pango for text), and their PNG form.
//
// The drawing is reproducible: the same table gives the same pixels and the same PNG bytes on
// every run of one machine. Shapes are drawn without smoothing, so edges fall on whole pixels as
// the skins expect and the pixels a test computes from the table are the ones drawn; text has
// greyscale antialiasing without hinting at 96 dots per inch, as the program's renderer draws
// text. The PNG files carry no time stamp or other text.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/artwork/ArtworkTable.h"

namespace ZR::Tools {

struct ArtworkImage {
  std::string file;
  std::string type;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;  // straight 0xAARRGGBB, row by row

  uint32_t Pixel(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Every image of the table, in the table's order. ArtworkTableError when a step cannot be drawn
// (a text whose font family is not installed).
std::vector<ArtworkImage> DrawArtwork(const ArtworkTable &table);

// The image as an 8-bit RGBA PNG.
std::vector<unsigned char> EncodeArtworkPng(const ArtworkImage &image);

}  // namespace ZR::Tools
