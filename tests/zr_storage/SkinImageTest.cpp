// The images of a skin folder's descriptor: one that is missing or is no PNG image ends the load
// with a reason that names the file, instead of a part that draws nothing; the load reads their
// headers only, and refuses a tree whose images hold more pixels than one load may decode.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "ZRFramework/ControlBase/JsonDescriptorReader.h"
#include "ZRFramework/ControlBase/SkinTreeLimits.h"
#include "ZRFramework/Utilities/Graphics/PngDecoder.h"

namespace ZR {
namespace {

using Testing::CTempSkinFolder;
using Testing::SampleDocument;
using Testing::SampleResource;
using Testing::WriteSampleFolder;

struct SImageCase {
  const char *name;
  const char *member;   // "imageFile" of the first part or "maskFile" of the third
  const char *file;     // the name the descriptor gives
  const char *content;  // null: the file is not there
  const char *expected; // what the error says; "$" stands for the file's path in the folder
};

TEST(SkinImageTest, AnImageThatIsMissingOrDoesNotDecodeEndsTheLoadNamingItsFile) {
  const std::string png = SampleResource(L"GDIPLUS", L"SAMPLE_PNG");
  const SImageCase cases[] = {
      {"missing image", "imageFile", "knob.png", nullptr, "(/parts/0) image file could not be found: knob.png"},
      {"missing mask", "maskFile", "edge.png", nullptr, "(/parts/2) mask file could not be found: edge.png"},
      {"text as image", "imageFile", "knob.png", "not an image", "(/parts/0) image file could not be decoded: $"},
      {"empty image", "imageFile", "knob.png", "", "(/parts/0) image file could not be decoded: $"},
      {"cut image", "imageFile", "knob.png", "cut", "(/parts/0) image file could not be decoded: $"},
      {"text as mask", "maskFile", "edge.png", "GIF89a", "(/parts/2) mask file could not be decoded: $"},
  };
  for (const SImageCase &c : cases) {
    SCOPED_TRACE(c.name);
    CTempSkinFolder folder;
    Json document = SampleDocument();
    document["parts"][std::string(c.member) == "imageFile" ? 0 : 2][c.member] = c.file;
    WriteSampleFolder(folder, document);
    if (c.content != nullptr) {
      // "cut": the sample image without its second half.
      const std::string content = std::string(c.content) == "cut" ? png.substr(0, png.size() / 2) : c.content;
      folder.Write(std::string("Images/") + c.file, content);
    }
    std::string expected = c.expected;
    const size_t at = expected.find('$');
    if (at != std::string::npos) expected.replace(at, 1, folder / (std::string("Images/") + c.file));

    RCPtr<LApplicationDescriptor> descriptor;
    ControlSkinMap controlSkins;
    std::string error;
    EXPECT_EQ(JsonDescriptorReader::LoadApplicationDescriptor(descriptor, controlSkins, folder.Folder(),
                                                              L"Application.dsc", &error),
              E_FAIL);
    EXPECT_NE(error.find(expected), std::string::npos) << error;
    EXPECT_TRUE(descriptor.IsNull());
  }
}

// ---- The pixel bound ----

void AppendBlankPngBytes(png_structp png, png_bytep data, png_size_t size) {
  static_cast<std::string *>(png_get_io_ptr(png))->append(reinterpret_cast<const char *>(data), size);
}

void FlushNoBlankPng(png_structp) {}

// A one-bit grey image of the size, all black: a few kilobytes of file for millions of pixels.
// libpng reports errors by jumping back to the set-up point, so nothing between it and the calls
// needs a destructor.
bool WriteBlankPng(uint32_t width, uint32_t height, const png_byte *row, std::string *out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, &AppendBlankPngBytes, &FlushNoBlankPng);
  png_set_IHDR(png, info, width, height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (uint32_t y = 0; y < height; ++y) png_write_row(png, row);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

std::string BlankPng(uint32_t side) {
  const std::vector<png_byte> row((side + 7) / 8, 0);
  std::string out;
  EXPECT_TRUE(WriteBlankPng(side, side, row.data(), &out));
  return out;
}

// Adds a part to the document that cuts from the image file.
void AddImagePart(Json &document, const std::string &file) {
  Json part = {{"width", 2}, {"height", 2}, {"resize", "stretch"}, {"imageFile", file},
               {"imageLocX", 0}, {"imageLocY", 0}};
  part["name"] = "Big" + std::to_string(document["parts"].size());
  document["parts"].push_back(part);
}

struct SPixelCase {
  const char *name;
  // The files the added parts name, in order; "first:" the file of the first part of the sample,
  // "mask:" the mask of its third, both read before the added parts.
  std::vector<const char *> parts;
  const char *refused;              // the file the refusal names; null: the tree loads
};

TEST(SkinImagePixelsTest, ATreeWhoseImagesHoldMorePixelsThanTheBoundIsRefusedBeforeAnyIsDecoded) {
  // 4096 x 4096: two files pass the bound, one file named by any number of parts does not.
  constexpr uint32_t kSide = 4096;
  static_assert(uint64_t{kSide} * kSide <= kMaxSkinTreeImagePixels);
  static_assert(2 * uint64_t{kSide} * kSide > kMaxSkinTreeImagePixels);
  const std::string big = BlankPng(kSide);
  const SPixelCase cases[] = {
      {"one file named by many parts", {"a.png", "a.png", "a.png", "a.png", "a.png", "a.png"}, nullptr},
      {"one file by two spellings", {"a.png", "./a.png"}, nullptr},
      {"two files past the bound", {"a.png", "a.png", "b.png"}, "b.png"},
      {"the mask of a part past the bound", {"first:a.png", "mask:b.png"}, "b.png"},
  };
  for (const SPixelCase &c : cases) {
    SCOPED_TRACE(c.name);
    CTempSkinFolder folder;
    Json document = SampleDocument();
    for (const char *named : c.parts) {
      const std::string name = named;
      if (name.rfind("first:", 0) == 0) {
        document["parts"][0]["imageFile"] = name.substr(6);
      } else if (name.rfind("mask:", 0) == 0) {
        // The sample's third part takes the file as its mask.
        document["parts"][2]["maskFile"] = name.substr(5);
        document["parts"][2]["maskLocX"] = 0;
        document["parts"][2]["maskLocY"] = 0;
      } else {
        AddImagePart(document, name);
      }
    }
    WriteSampleFolder(folder, document);
    folder.Write("Images/a.png", big);
    folder.Write("Images/b.png", big);

    const uint64_t decodesBefore = GetPngDecodeCount();
    RCPtr<LApplicationDescriptor> descriptor;
    ControlSkinMap controlSkins;
    std::string error;
    const ZRRESULT result = JsonDescriptorReader::LoadApplicationDescriptor(
        descriptor, controlSkins, folder.Folder(), L"Application.dsc", &error);
    EXPECT_EQ(GetPngDecodeCount(), decodesBefore);
    if (c.refused == nullptr) {
      EXPECT_EQ(result, S_OK) << error;
    } else {
      EXPECT_EQ(result, E_FAIL);
      EXPECT_NE(error.find("more than " + std::to_string(kMaxSkinTreeImagePixels) + " pixels with " +
                           folder / (std::string("Images/") + c.refused)),
                std::string::npos)
          << error;
    }
  }
}

}  // namespace
}  // namespace ZR
