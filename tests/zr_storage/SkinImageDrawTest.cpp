// The images of a skin tree as its parts draw them, whichever reader read the tree: an image is
// decoded when a part is first drawn, which may be long after the load, and what it decodes is
// what the load counted for the file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "ZRFramework/ControlBase/SkinTreeBudget.h"
#include "ZRFramework/ControlBase/SkinTreeImages.h"
#include "ZRFramework/ControlBase/SkinTreeLimits.h"
#include "ZRFramework/ControlBase/VisualPart.h"
#include "ZRFramework/ControlBase/XMLSkinStorageBackend.h"
#include "ZRFramework/Renderer/Gdi/GDIRenderContextInfo.h"
#include "ZRFramework/Renderer/Gdi/GDIRenderer.h"
#include "ZRFramework/Utilities/Graphics/PngDecoder.h"
#include "tests/support/PngBytes.h"
#include "tests/support/RendererServicesDouble.h"

namespace ZR {
namespace {

using Testing::CTempSkinFolder;
using Testing::SampleDocument;
using Testing::WriteSampleFolder;

enum class ETreeReader { kJson, kXml };

const char *ReaderName(ETreeReader reader) { return reader == ETreeReader::kJson ? "JSON" : "XML"; }

// Pixel (x, y) of the test images tells where it is, opaque.
uint32_t PixelAt(uint32_t x, uint32_t y) { return 0xFF000000u | (y & 0xFFFF) << 8 | (x & 0xFF); }

// An image of the size whose pixels are PixelAt's, colour added.
std::string PngOfSize(uint32_t width, uint32_t height, uint32_t colour = 0) {
  Testing::SPngEncoding encoding;
  encoding.width = width;
  encoding.height = height;
  encoding.level = 1;
  std::vector<std::vector<uint8_t>> rows(height, std::vector<uint8_t>(size_t{4} * width));
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t argb = PixelAt(x, y) | colour;
      uint8_t *rgba = &rows[y][size_t{4} * x];
      for (const int shift : {16, 8, 0, 24}) *rgba++ = static_cast<uint8_t>(argb >> shift);
    }
  }
  std::string png;
  EXPECT_TRUE(Testing::WritePngWithLibpng(encoding, rows, &png));
  return png;
}

// A one-bit grey image of the size, all black.
std::string BlankPngOfSize(uint32_t width, uint32_t height) {
  Testing::SPngEncoding encoding;
  encoding.width = width;
  encoding.height = height;
  encoding.depth = 1;
  encoding.colorType = PNG_COLOR_TYPE_GRAY;
  std::string png;
  EXPECT_TRUE(Testing::WritePngWithLibpng(
      encoding, std::vector<std::vector<uint8_t>>(height, std::vector<uint8_t>((width + 7) / 8, 0)), &png));
  return png;
}

// The load of a tree whose part "Frame" cuts a rectangle of width x height at (x, y) out
// of Images/<file>, by the reader; what the load made lives as long as this.
class CCutTree {
 public:
  CCutTree(const CTempSkinFolder &folder, ETreeReader reader, const std::string &file, int32_t x, int32_t y,
           int32_t width, int32_t height) {
    if (reader == ETreeReader::kJson) {
      Json document = SampleDocument();
      // The sample's first part, which its looks use: the load keeps what its tree uses.
      document["parts"][0] = {{"name", "Frame"}, {"width", width}, {"height", height}, {"resize", "stretch"},
                              {"imageFile", file}, {"imageLocX", x}, {"imageLocY", y}};
      WriteSampleFolder(folder, document);
      ControlSkinMap controlSkins;
      mResult = JsonDescriptorReader::LoadApplicationDescriptor(mDescriptor, controlSkins, folder.Folder(),
                                                                L"Application.dsc", &mError);
      if (!mDescriptor.IsNull()) mBudget = mDescriptor->GetPixelBudget();
    } else {
      folder.Write("Skins.xml", "<Skins><Parts><Part Name='Frame' Width='" + std::to_string(width) + "' Height='" +
                                    std::to_string(height) + "' ResizeType='Stretch' ImageFile='" + file +
                                    "' ImageLocX='" + std::to_string(x) + "' ImageLocY='" + std::to_string(y) +
                                    "'/></Parts><Skin Name='Default'/></Skins>");
      mBackend = std::make_unique<XmlSkinStorageBackend>(L"Constructed");
      mBackend->SetFolder(folder.Folder());
      mBackend->StartLoad();
      mResult = mBackend->LoadSkins(FromUtf8(folder / "Skins.xml"));
      mError = mBackend->GetLastError();
      mBudget = mBackend->GetPixelBudget();
    }
    // The tree's windows are drawn from it.
    mServices.mPixelBudget = mBudget;
  }

  ZRRESULT Result() const { return mResult; }
  const std::string &Error() const { return mError; }
  // The part "Frame" as drawing makes it.
  RCPtr<LVisualPart> MakePart() const {
    RCPtr<LVisualPart> part;
    LVisualPart::Create(part, LVisualPartDescriptor::FindByName(L"Frame", false));
    return part;
  }

 private:
  ZRRESULT mResult = E_FAIL;
  std::string mError;
  RCPtr<LApplicationDescriptor> mDescriptor;
  std::unique_ptr<XmlSkinStorageBackend> mBackend;
  RCPtr<LPixelBudget> mBudget;
  Testing::CRendererServicesDouble mServices;
  CAutoApplicationServices mInstalled{&mServices};
};

// The pixels the part draws at its own size of width x height, as a window shows them.
std::vector<uint32_t> DrawnPixels(const RCPtr<LVisualPart> &part, int32_t width, int32_t height) {
  RegisterGDIRenderer();
  const RCPtr<LRenderer> renderer = LRenderer::Create(kRendererTypeGDI, {0, 0, width, height}, nullptr);
  RCPtr<LRenderContextInfo> context;
  EXPECT_EQ(renderer->InitRenderContextInfo({0, 0, width, height}, nullptr, false, context), S_OK);
  renderer->RenderStart(context);
  part->Draw(renderer, {static_cast<float>(width), static_cast<float>(height)});
  std::vector<uint32_t> pixels;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      pixels.push_back(static_cast<LGDIRenderContextInfo &>(*context).GetFrontSurface()->GetPixel(x, y));
    }
  }
  renderer->RenderFinish(context);
  return pixels;
}

// Sprite strips as long as a drawing surface allows load, and their far ends are drawn.
TEST(SkinImageDrawTest, AStripAsLongAsADrawingSurfaceLoadsAndItsFarEndIsDrawn) {
  const struct {
    const char *name;
    uint32_t width;
    uint32_t height;
  } strips[] = {
      {"a knob of 150 frames of 64 x 128", 64, 19200},
      {"a strip of 20,000 x 8", 20000, 8},
  };
  for (const auto &strip : strips) {
    const std::string png = PngOfSize(strip.width, strip.height);
    for (const ETreeReader reader : {ETreeReader::kJson, ETreeReader::kXml}) {
      SCOPED_TRACE(std::string(ReaderName(reader)) + ": " + strip.name);
      CTempSkinFolder folder;
      folder.Write("Images/strip.png", png);
      // The last 4 x 4 pixels of the strip.
      const int32_t x = static_cast<int32_t>(strip.width) - 4;
      const int32_t y = static_cast<int32_t>(strip.height) - 4;
      const CCutTree tree(folder, reader, "strip.png", x, y, 4, 4);
      ASSERT_EQ(tree.Result(), S_OK) << tree.Error();
      const RCPtr<LVisualPart> part = tree.MakePart();
      ASSERT_FALSE(part.IsNull());
      EXPECT_FALSE(part->IsImageMissing());
      const std::vector<uint32_t> pixels = DrawnPixels(part, 4, 4);
      for (int32_t row = 0; row < 4; ++row) {
        for (int32_t column = 0; column < 4; ++column) {
          EXPECT_EQ(pixels[static_cast<size_t>(row * 4 + column)], PixelAt(x + column, y + row))
              << "at " << column << "," << row;
        }
      }
    }
  }
}

// After the load, the file a part names is replaced (a new file renamed over it) or rewritten in
// place. An image of the size the load counted is drawn as it is now; one of another size is
// refused before a pixel of it is made, named once however often its part is made, and the part
// draws nothing. A file there was none of at the load (the XML skins leave such a part empty) is
// checked and counted when first drawn, as the load would have, and refused past its bound.
TEST(SkinImageDrawTest, AnImageFileChangedAfterTheLoadIsDrawnOnlyAtTheSizeTheLoadCounted) {
  enum class EChange { kReplaced, kRewrittenInPlace, kAppeared };
  const struct {
    const char *name;
    EChange change;
    uint32_t width;
    uint32_t height;
    const char *refusal;  // after "image not drawn: <path>: "; null: drawn
  } cases[] = {
      {"replaced by another size", EChange::kReplaced, 7, 9,
       "the image is 7 x 9 pixels where its skin tree was loaded with 4 x 3"},
      {"rewritten in place with another size", EChange::kRewrittenInPlace, 4, 4,
       "the image is 4 x 4 pixels where its skin tree was loaded with 4 x 3"},
      {"replaced by a larger image than the tree may hold", EChange::kReplaced, 16384, 4096,
       "the image is 16384 x 4096 pixels where its skin tree was loaded with 4 x 3"},
      {"replaced by the same size", EChange::kReplaced, 4, 3, nullptr},
      {"rewritten in place with the same size", EChange::kRewrittenInPlace, 4, 3, nullptr},
      {"there only after the load", EChange::kAppeared, 4, 3, nullptr},
      {"there only after the load, larger than the tree may hold", EChange::kAppeared, 16384, 4096,
       "its 16384 x 4096 pixels pass what the images of its skin tree may hold"},
  };
  for (const ETreeReader reader : {ETreeReader::kJson, ETreeReader::kXml}) {
    for (const auto &c : cases) {
      // The JSON reader refuses a tree whose image is missing.
      if (reader == ETreeReader::kJson && c.change == EChange::kAppeared) continue;
      SCOPED_TRACE(std::string(ReaderName(reader)) + ": " + c.name);
      // Under a skin root, an XML part whose image is not there has none; the XML skins of a
      // folder that is no skin root name the file all the same, and its part draws nothing.
      const bool appeared = c.change == EChange::kAppeared;
      CTempSkinFolder folder(!appeared);
      const std::string relative = appeared ? "image.png" : "Images/image.png";
      const std::string path = folder / relative;
      if (!appeared) folder.Write(relative, PngOfSize(4, 3));
      const CCutTree tree(folder, reader, "image.png", 0, 0, 2, 2);
      ASSERT_EQ(tree.Result(), S_OK) << tree.Error();

      // An image larger than a tree may hold is one bit a pixel: a few kilobytes of file.
      const bool large = uint64_t{c.width} * c.height > kMaxSkinTreeImagePixels / 16;
      const std::string now = large ? BlankPngOfSize(c.width, c.height) : PngOfSize(c.width, c.height, 0x00800000);
      if (c.change == EChange::kRewrittenInPlace) {
        const auto written = std::filesystem::last_write_time(path);
        folder.Write(relative, now);
        // Dated later, as a write a moment after the load would be.
        std::filesystem::last_write_time(path, written + std::chrono::seconds(1));
      } else {
        folder.Write("new.png", now);
        std::filesystem::rename(folder / "new.png", path);
      }

      const uint64_t decodes = GetPngDecodeCount();
      ::testing::internal::CaptureStderr();
      const RCPtr<LVisualPart> first = tree.MakePart();
      const RCPtr<LVisualPart> second = tree.MakePart();
      const std::string log = ::testing::internal::GetCapturedStderr();
      ASSERT_FALSE(first.IsNull());
      ASSERT_FALSE(second.IsNull());
      if (c.refusal == nullptr) {
        EXPECT_EQ(log, "");
        EXPECT_FALSE(first->IsImageMissing());
        EXPECT_EQ(GetPngDecodeCount(), decodes + 1);
        EXPECT_EQ(DrawnPixels(first, 2, 2)[3], PixelAt(1, 1) | 0x00800000) << "the image as it is now";
        continue;
      }
      EXPECT_EQ(log, "image not drawn: " + path + ": " + c.refusal + "\n");
      EXPECT_EQ(GetPngDecodeCount(), decodes) << "no pixel of the file is made";
      EXPECT_TRUE(first->IsImageMissing());
      EXPECT_TRUE(second->IsImageMissing());
      EXPECT_EQ(DrawnPixels(first, 2, 2), std::vector<uint32_t>(4, 0u));
    }
  }
}

// Within one load a file rewritten in place between two looks at it (or a new file that took a
// deleted one's inode) is another file: its pixels count anew, and the size recorded for drawing
// is the new one.
TEST(SkinImageDrawTest, AFileRewrittenInPlaceDuringTheLoadIsCountedAnew) {
  CTempSkinFolder folder;
  const std::string path = folder / "Images/image.png";
  folder.Write("Images/image.png", PngOfSize(4, 3));
  const auto written = std::filesystem::last_write_time(path);
  CSkinTreeBudget budget;
  ASSERT_FALSE(CheckSkinImageFile(budget, path, "Application.dsc").has_value());
  EXPECT_EQ(budget.GetImagePixels(), 12u);
  ASSERT_FALSE(CheckSkinImageFile(budget, path, "Application.dsc").has_value());
  EXPECT_EQ(budget.GetImagePixels(), 12u) << "one file, counted once";

  folder.Write("Images/image.png", PngOfSize(7, 9));
  std::filesystem::last_write_time(path, written + std::chrono::seconds(1));
  ASSERT_FALSE(CheckSkinImageFile(budget, path, "Application.dsc").has_value());
  EXPECT_EQ(budget.GetImagePixels(), 12u + 63u);
  EXPECT_EQ(CountedSkinImagePixels(budget, path), 63u);
  EXPECT_EQ(budget.GetPixelBudget()->GetCountedImageFiles().FindName(path), (SizeT<int32_t>{7, 9}));
}

}  // namespace
}  // namespace ZR
