// Bitmaps: loading once per name from the resources and from files, cut-outs, pixel reads and
// writes in and out of range, writable copies, filled and gradient bitmaps, and tinting by
// colorizers, checked against colours worked out here from the colorizer's rules.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EmbeddedResources/RegisterRenderBitmapTestResources.h"
#include "ZRFramework/ControlBase/Colorizer.h"
#include "ZRFramework/Platform/EmbeddedResources.h"
#include "ZRFramework/Platform/FileSystem.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"
#include "ZRFramework/Utilities/Graphics/PngDecoder.h"
#include "tests/support/PngBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/zr_render/CairoTestSupport.h"

namespace ZR {
namespace {

using String = StringT<wchar_t, char>;
using Platform::Testing::TempFolder;

using Testing::Hex;
using Testing::MakeBitmap;

// Names here go without the "::" that LoadCached takes. A resource that isn't found fails the
// running test but still gives an empty string, so the caller goes on. The bytes are copied by
// range, so zero bytes inside a PNG don't end the text.
std::string ResourceText(const char *name) {
  const auto found = Platform::FindEmbeddedResource("GDIPLUS", name);
  EXPECT_TRUE(found.has_value()) << name;
  return found ? std::string(found->begin(), found->end()) : std::string();
}

// The test image "::knob.png": 40 x 20, red 6 x, green 12 y, blue 255 - x, opaque.
uint32_t KnobPixel(int32_t x, int32_t y) {
  // Over 40 x 20 pixels the channels reach at most 6 x 39 = 234, 12 x 19 = 228 and 255, so none
  // spills into its neighbour's bits. Pixel 3,2 is red 18, green 24, blue 252: 0xFF1218FC.
  return 0xFF000000u | uint32_t(6 * x) << 16 | uint32_t(12 * y) << 8 | uint32_t(255 - x);
}

// The coordinates are the bitmap's own, so on a cut-out 0,0 is its corner and not the root's. The
// result is packed as 0xAARRGGBB, ready to compare with KnobPixel and the literals.
uint32_t PixelOf(const ConstRCPtr<LBitmap> &bitmap, int32_t x, int32_t y) {
  return bitmap->GetPixel(x, y).ToARGB();
}

// Gives the text of whatever std::exception the action raises. An action that raises nothing gives
// a text that matches no expected message, so the comparison in the test fails and shows why.
std::string TextOf(const std::function<void()> &action) {
  try {
    action();
  } catch (const std::exception &e) {
    return e.what();
  }
  return "nothing raised";
}

// A solid colorizer needs the colour alone. For gradients the start and end are fractions of the
// size being filled, not pixels: endX 1 means the full width.
RCPtr<LColorizer> MakeColorizer(const ColorRGBA &color, int32_t type = LColorizer::kSolid,
                                const ColorRGBA &end = ColorRGBA(), float startX = 0,
                                float startY = 0, float endX = 0, float endY = 0) {
  RCPtr<LColorizer> colorizer;
  LColorizer::Create(colorizer, color, type, end, startX, startY, endX, endY);
  return colorizer;
}

class BitmapTest : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so registering has to bear being repeated. The "::"
  // names and ResourceText find the test images only after it.
  void SetUp() override { RegisterRenderBitmapTestResources(); }
};

// ---- Loading once per name ----

TEST_F(BitmapTest, AResourceNameInAnyCaseGivesTheOneSharedBitmap) {
  // Held to the end of the test, so the lookups below meet a live entry and must find it whatever
  // the case of the name they use.
  const ConstRCPtr<LBitmap> first = LBitmap::LoadCached(L"::knob.png");
  ASSERT_FALSE(first.IsNull());
  EXPECT_EQ(LBitmap::LoadCached(L"::KNOB.PNG"), first);
  EXPECT_EQ(LBitmap::LoadCached(L"::Knob.Png"), first);
  EXPECT_EQ(first->GetSize(), (SizeT<int32_t>{40, 20}));
  EXPECT_EQ(first->GetRect(), (RectT<int32_t>{0, 0, 40, 20}));
  // A loaded bitmap is itself a root. Only cut-outs have a source.
  EXPECT_TRUE(first->GetSource().IsNull());
  // Asking again in another spelling must not rename the shared bitmap.
  EXPECT_TRUE(first->GetName() == String(L"::knob.png"));
  EXPECT_TRUE(first->ToString() == String(L"::knob.png"));
  EXPECT_EQ(Hex(PixelOf(first, 3, 2)), Hex(KnobPixel(3, 2)));
}

// A missing image is tried again whenever it is asked for. One that is there and cannot be
// decoded is named once in the debug output and not decoded again, however often its parts are
// made, until its file is written anew.
TEST_F(BitmapTest, AnImageThatCannotBeDecodedIsNamedOnceAndReadAgainOnlyWhenWrittenAnew) {
  // A name with nothing behind it gives a null pointer, not an exception.
  EXPECT_TRUE(LBitmap::LoadCached(L"::missing.png").IsNull());
  EXPECT_TRUE(LBitmap::LoadCached(L"").IsNull());

  TempFolder folder;
  const std::string path = folder / "later.png";
  ::testing::internal::CaptureStderr();
  // The file does not exist yet. This lookup must leave nothing behind that would keep the file
  // written below from being read.
  EXPECT_TRUE(LBitmap::LoadCached(path.c_str()).IsNull());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "nothing there is no failure";
  Platform::Testing::WriteText(path, "not an image");
  // Taken after the lookups that found nothing, so only the two images that fail to decode are
  // counted.
  const uint64_t decodes = GetPngDecodeCount();
  ::testing::internal::CaptureStderr();
  // Three rounds ask six times for two broken images, yet the output holds one line for each and
  // the decode count rises by two. The failures are therefore remembered, not just kept quiet.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(LBitmap::LoadCached(path.c_str()).IsNull());
    EXPECT_TRUE(LBitmap::LoadCached(L"::truncated.png").IsNull());
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "image not drawn: " + path + ": not a PNG image: too short\n"
            "image not drawn: ::truncated.png: the image is cut short\n");
  EXPECT_EQ(GetPngDecodeCount(), decodes + 2);
  // The same path now holds a valid 4 x 3 image. The remembered failure must belong to the file's
  // old contents and not to its path, or this load would stay null.
  Platform::Testing::WriteText(path, ResourceText("rgba8.png"));
  const ConstRCPtr<LBitmap> loaded = LBitmap::LoadCached(path.c_str());
  ASSERT_FALSE(loaded.IsNull());
  EXPECT_EQ(loaded->GetSize(), (SizeT<int32_t>{4, 3}));
}

// Every path that reaches a file, through links, hard links, "." and "..", gives its one bitmap,
// decoded once; another file whose name differs only in case is another image.
TEST_F(BitmapTest, AFileIsKnownByItsDeviceAndInodeWithItsCaseKept) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "sub");
  // The two files have different sizes, 4 x 3 and 40 x 20, so a size tells which one a load
  // reached. The test needs a file system that keeps case apart; on another the second write would
  // replace the first file.
  Platform::Testing::WriteText(folder / "img.png", ResourceText("rgba8.png"));
  Platform::Testing::WriteText(folder / "IMG.png", ResourceText("knob.png"));
  std::filesystem::create_symlink(folder / "img.png", folder / "link.png");
  // A hard link has no path that leads back to the first name. Resolving links and dots would not
  // match it; only the shared device and inode do.
  std::filesystem::create_hard_link(folder / "img.png", folder / "hard.png");
  std::filesystem::create_hard_link(folder / "img.png", folder / "sub/hard.png");

  const uint64_t decodes = GetPngDecodeCount();
  const ConstRCPtr<LBitmap> image = LBitmap::LoadCached((folder / "img.png").c_str());
  ASSERT_FALSE(image.IsNull());
  for (const std::string &other : {folder / "sub/../img.png", folder / "./sub/.././link.png", folder / "hard.png",
                                   folder / "sub/hard.png"}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(LBitmap::LoadCached(other.c_str()), image);
  }
  // Five paths were loaded and one decode was made. This is checked before the second file is
  // loaded, which adds a decode of its own.
  EXPECT_EQ(GetPngDecodeCount(), decodes + 1);
  // Another file whose name differs only in case is another image.
  const ConstRCPtr<LBitmap> upper = LBitmap::LoadCached((folder / "IMG.png").c_str());
  ASSERT_FALSE(upper.IsNull());
  EXPECT_FALSE(upper == image);
  EXPECT_EQ(upper->GetSize(), (SizeT<int32_t>{40, 20}));
  EXPECT_EQ(image->GetSize(), (SizeT<int32_t>{4, 3}));
}

// The cache's own reference does not keep an image alive. The entry lives as long as someone
// outside holds the bitmap or a cut-out of it, and the decode count shows when it was dropped.
TEST_F(BitmapTest, ALoadedImageIsSharedWhileHeldAndForgottenWhenReleased) {
  TempFolder folder;
  const std::string path = folder / "shared.png";
  Platform::Testing::WriteText(path, ResourceText("rgba8.png"));
  const uint64_t decodes = GetPngDecodeCount();
  ConstRCPtr<LBitmap> held = LBitmap::LoadCached(path.c_str());
  ASSERT_FALSE(held.IsNull());
  EXPECT_EQ(held->GetRefCount(), 2);  // this holder and the cache's internal reference
  // The internal count is the part of the two references above that belongs to the cache.
  EXPECT_EQ(held->GetInternalRefCount(), 1);
  EXPECT_EQ(LBitmap::LoadCached(path.c_str()), held);

  // A cut-out keeps its root, and with it the cache entry, alive.
  ConstRCPtr<LBitmap> cut = held->CreateSubBitmap(1, 1, 2, 2);
  // The cut-out is now the only outside holder. The next lookup must give the root it refers to
  // without decoding again, so the count stays at one.
  held.Reset();
  EXPECT_EQ(LBitmap::LoadCached(path.c_str()), cut->GetSource());
  EXPECT_EQ(GetPngDecodeCount(), decodes + 1);
  // With the last outside holder gone the entry goes too, and the load below has to decode the
  // file a second time.
  cut.Reset();

  EXPECT_FALSE(LBitmap::LoadCached(path.c_str()).IsNull());
  EXPECT_EQ(GetPngDecodeCount(), decodes + 2);
}

// A stored image of the size whose pixels are all the colour (0xAARRGGBB): its file's length
// depends on the size alone.
std::string StoredPng(uint32_t width, uint32_t height, uint32_t argb) {
  Testing::SPngEncoding encoding;
  encoding.width = width;
  encoding.height = height;
  // Level 0 stores the pixel data without compressing it. At any other level the length could
  // change with the colour, and the cases that need equal lengths would not hold.
  encoding.level = 0;
  std::vector<uint8_t> row;
  for (uint32_t x = 0; x < width; ++x) {
    // The shifts pick red, green, blue and then alpha, the order of bytes in an RGBA row:
    // 0xFF102030 becomes 10 20 30 FF.
    for (const int shift : {16, 8, 0, 24}) row.push_back(static_cast<uint8_t>(argb >> shift));
  }
  std::string png;
  // The one row is repeated for the whole height. EXPECT is used because ASSERT returns without a
  // value and can't stand in a function that gives a string.
  EXPECT_TRUE(Testing::WritePngWithLibpng(encoding, std::vector<std::vector<uint8_t>>(height, row), &png));
  return png;
}

// A file written anew is another image: a load after the write decodes what the file holds now,
// and whoever held the image before keeps it. The file is rewritten in place here, which keeps its
// inode as a new file that takes a deleted file's inode does.
TEST_F(BitmapTest, AFileWrittenAnewIsAnotherImageWhoseHoldersBeforeKeepTheirs) {
  // Each case takes away one more sign of the change: first size and length differ, then only the
  // times, and in the last only the status time, since length and modification time are equal.
  const struct {
    const char *name;
    std::string before;
    std::string after;
    bool sameLength;
    // The contents' time set back to the old file's, as a copy that keeps times leaves it.
    bool timeSetBack;
  } cases[] = {
      {"another size", StoredPng(4, 3, 0xFF102030), StoredPng(7, 9, 0xFF405060), false, false},
      {"the same size and length, written later", StoredPng(4, 3, 0xFF102030), StoredPng(4, 3, 0xFF405060), true,
       false},
      {"the same size, length and time", StoredPng(4, 3, 0xFF102030), StoredPng(4, 3, 0xFF405060), true, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Checks the case itself: if the encoder gave lengths other than the table claims, the case
    // would no longer test what its name says.
    ASSERT_EQ(c.before.size() == c.after.size(), c.sameLength);
    TempFolder folder;
    const std::string path = folder / "rewritten.png";
    Platform::Testing::WriteText(path, c.before);
    // Read before the load and the rewrite, so that the old time can be put back or moved on from
    // below.
    const auto written = std::filesystem::last_write_time(path);
    const ConstRCPtr<LBitmap> held = LBitmap::LoadCached(path.c_str());
    ASSERT_FALSE(held.IsNull());
    // The state the cached bitmap was loaded from. The later checks of status time, modification
    // time and identity compare with it.
    const Platform::SysResultT<Platform::SFileStatus> first = Platform::GetFileStatus(path);

    Platform::Testing::WriteText(path, c.after);
    if (c.timeSetBack) {
      // Setting a time changes the status's, which nothing sets back; within the clock's tick it
      // may still read as the write before, so it is set until the clock has moved on.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      // The time is set at least once, then again until the status time differs from the first.
      // The deadline turns a clock that never moves into a failure instead of an endless loop, and
      // a steady clock keeps it free of changes to the wall clock.
      do {
        std::filesystem::last_write_time(path, written);
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the status time never moved";
      } while (Platform::GetFileStatus(path).value.statusChangedNs == first.value.statusChangedNs);
      // With the modification time equal again, only the status time is left to show that the
      // contents are new.
      ASSERT_EQ(Platform::GetFileStatus(path).value.changedNs, first.value.changedNs);
    } else {
      // A write within the clock's last tick may leave the time as it was: the write is dated
      // later, as a write a moment after would be.
      std::filesystem::last_write_time(path, written + std::chrono::seconds(1));
    }
    // The same device and inode as before, so the identity alone can't tell the new image from the
    // old one.
    ASSERT_EQ(Platform::GetFileStatus(path).value.identity, first.value.identity) << "rewritten in place";

    const uint64_t decodes = GetPngDecodeCount();
    const ConstRCPtr<LBitmap> now = LBitmap::LoadCached(path.c_str());
    ASSERT_FALSE(now.IsNull());
    // The old bitmap is still held here, so its entry was live when the file was loaded again. A
    // lookup that trusted identity alone would have returned it.
    EXPECT_FALSE(now == held);
    EXPECT_EQ(GetPngDecodeCount(), decodes + 1);
    // The expected size is read from the bytes just written, so a new case in the table needs no
    // size of its own.
    const auto [width, height] = *InspectPng(Testing::BytesOf(c.after), c.after.size());
    EXPECT_EQ(now->GetSize(), (SizeT<int32_t>{width, height}));
    EXPECT_EQ(Hex(PixelOf(now, 0, 0)), Hex(0xFF405060));
    EXPECT_EQ(held->GetSize(), (SizeT<int32_t>{4, 3}));
    EXPECT_EQ(Hex(PixelOf(held, 0, 0)), Hex(0xFF102030));
    // The new bitmap has taken the old one's place in the cache, though the old one is still held.
    EXPECT_EQ(LBitmap::LoadCached(path.c_str()), now);
  }
}

TEST_F(BitmapTest, AnUncachedLoadUnderACachedKeyLeavesTheCachedBitmapAlone) {
  const ConstRCPtr<LBitmap> cached = LBitmap::LoadCached(L"::knob.png");
  // The key differs from the cached one only in case, so both bitmaps go by the same key. The
  // uncached load must still make a bitmap of its own.
  ConstRCPtr<LBitmap> loose = LBitmap::LoadFromResource(L"::knob.png", L"::KNOB.PNG");
  ASSERT_FALSE(loose.IsNull());
  EXPECT_FALSE(loose == cached);
  EXPECT_EQ(loose->GetSize(), (SizeT<int32_t>{40, 20}));
  // Releasing the loose bitmap must not remove the entry of the cached one that shares its key.
  // The lookup below would then give a different bitmap.
  loose.Reset();
  EXPECT_EQ(LBitmap::LoadCached(L"::KNOB.png"), cached);
  EXPECT_EQ(cached->GetInternalRefCount(), 1);
}

// ---- Cut-outs and pixels ----

TEST_F(BitmapTest, CutOutsReferToTheRootWithTheirOffsetsAdded) {
  const ConstRCPtr<LBitmap> root = LBitmap::LoadCached(L"::knob.png");
  ASSERT_FALSE(root.IsNull());
  // A width of 0 asks for the whole image: the height of 5 is ignored and the rectangle is 40 x
  // 20. The result is still a cut-out with a source, not the root itself.
  const ConstRCPtr<LBitmap> whole = root->CreateSubBitmap(0, 0, 0, 5);
  EXPECT_EQ(whole->GetRect(), (RectT<int32_t>{0, 0, 40, 20}));
  EXPECT_EQ(whole->GetSource(), root);

  const ConstRCPtr<LBitmap> cut = root->CreateSubBitmap(10, 4, 20, 8);
  // The offsets add up, 10 + 5 = 15 and 4 + 2 = 6, and the source is the root rather than the
  // cut-out between. Cut-outs of cut-outs therefore never form a chain.
  const ConstRCPtr<LBitmap> inner = cut->CreateSubBitmap(5, 2, 4, 4);
  EXPECT_EQ(inner->GetRect(), (RectT<int32_t>{15, 6, 4, 4}));
  EXPECT_EQ(inner->GetSource(), root);
  EXPECT_EQ(inner->GetImage(), root->GetImage());
  EXPECT_TRUE(inner->GetSourceName() == String(L"::knob.png"));
  // A cut-out has no name of its own; the root's is reached through GetSourceName.
  EXPECT_TRUE(inner->GetName().IsEmpty());
  EXPECT_EQ(Hex(PixelOf(inner, 0, 0)), Hex(KnobPixel(15, 6)));
  EXPECT_EQ(Hex(PixelOf(inner, 3, 3)), Hex(KnobPixel(18, 9)));
}

TEST_F(BitmapTest, PixelsOutsideTheImageReadAsTransparentBlack) {
  const ConstRCPtr<LBitmap> root = LBitmap::LoadCached(L"::knob.png");
  ASSERT_FALSE(root.IsNull());
  const ConstRCPtr<LBitmap> cut = root->CreateSubBitmap(10, 4, 20, 8);
  // The limits are the root's and not the cut-out's. With the offset 10,4 added, 29,15 is the
  // root's last pixel 39,19, while x = 30 and y = 16 are the first column and row past it.
  // INT32_MAX plus 10 does not fit in 32 bits, so that case also shows that no wrapped coordinate
  // lands in the image.
  const struct {
    int32_t x;
    int32_t y;
    uint32_t argb;
  } cases[] = {
      {0, 0, KnobPixel(10, 4)},
      {29, 15, KnobPixel(39, 19)},  // outside the cut-out, inside the image
      {-10, -4, KnobPixel(0, 0)},
      {30, 0, 0},
      {-11, 0, 0},
      {0, 16, 0},
      {0, -5, 0},
      {INT32_MAX, 0, 0},
      {INT32_MIN, INT32_MIN, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    const ColorRGBA pixel = cut->GetPixel(c.x, c.y);
    EXPECT_EQ(Hex(pixel.ToARGB()), Hex(c.argb));
    // Packing to bytes could turn a very small channel into 0, so the channels themselves are
    // compared as well.
    if (c.argb == 0) {
      EXPECT_EQ(pixel, ColorRGBA());
    }
  }
  // A channel reads as its byte / 255.
  EXPECT_EQ(cut->GetPixel(0, 0), ColorRGBA(60 / 255.0f, 48 / 255.0f, 245 / 255.0f, 1.0f));
}

TEST_F(BitmapTest, AWritableCopyHoldsTheCutOutsPixelsAsANewImage) {
  const ConstRCPtr<LBitmap> root = LBitmap::LoadCached(L"::knob.png");
  ASSERT_FALSE(root.IsNull());
  // The cut-out is a temporary that ends with this statement. The copy has to stand without it and
  // keeps no tie to the root.
  const ConstRCPtr<LBitmap> copy = root->CreateSubBitmap(10, 4, 5, 3)->GetWriteable();
  EXPECT_EQ(copy->GetRect(), (RectT<int32_t>{0, 0, 5, 3}));
  EXPECT_TRUE(copy->GetSource().IsNull());
  EXPECT_TRUE(copy->GetSourceName().IsEmpty());
  EXPECT_FALSE(copy->GetPixelData().IsNull());
  EXPECT_FALSE(copy->GetImage() == root->GetImage());
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 5; ++x)
      EXPECT_EQ(Hex(PixelOf(copy, x, y)), Hex(KnobPixel(10 + x, 4 + y)));
  }
  // Column 5 is outside the copy and reads as 0. In a cut-out it would show the root's opaque
  // pixel 15,4.
  EXPECT_EQ(PixelOf(copy, 5, 0), 0u);
}

TEST_F(BitmapTest, PixelDataViewsTheRootImageAndNothingOutsideIt) {
  const ConstRCPtr<LBitmap> root = LBitmap::LoadCached(L"::knob.png");
  ASSERT_FALSE(root.IsNull());
  // On a cut-out too, the data covers the whole root image.
  for (const ConstRCPtr<LBitmap> &bitmap : {root, root->CreateSubBitmap(10, 4, 5, 3)}) {
    const ConstRCPtr<LBitmapData> data = bitmap->GetBitmapData();
    ASSERT_TRUE(data->IsLocked());
    // For the root and for the cut-out alike the view is locked on the root, so offsets have to be
    // added by whoever reads a cut-out through it.
    EXPECT_EQ(data->GetLockedBitmap(), root);
    EXPECT_EQ(data->GetLockMode(), LBitmapData::kLockRead);
    EXPECT_EQ(data->GetWidth(), 40);
    EXPECT_EQ(data->GetHeight(), 20);
    // 40 pixels of 4 bytes each, with no padding at the end of a row.
    EXPECT_EQ(data->GetRowStride(), 160);
    EXPECT_EQ(Hex(ReadPixel<int32_t>(*data.Get(), 39, 19)), Hex(KnobPixel(39, 19)));
    EXPECT_EQ(data->GetPixelAddress(40, 0), nullptr);
    EXPECT_EQ(data->GetPixelAddress(0, -1), nullptr);
  }
  // A view of a cut-out that reaches past the image fails and gives no addresses.
  const LBitmapData beyond(root->CreateSubBitmap(30, 0, 20, 5), LBitmapData::kLockRead, nullptr);
  EXPECT_FALSE(beyond.IsLocked());
  EXPECT_EQ(beyond.GetWidth(), 0);
  EXPECT_EQ(beyond.GetPixelAddress(0, 0), nullptr);
  // This cut-out just fits, 30 + 10 = 40 and 15 + 5 = 20. A view made directly counts from the
  // cut-out's corner, so 9,4 is the root's 39,19.
  const LBitmapData inside(root->CreateSubBitmap(30, 15, 10, 5), LBitmapData::kLockRead, nullptr);
  ASSERT_TRUE(inside.IsLocked());
  EXPECT_EQ(Hex(ReadPixel<int32_t>(inside, 9, 4)), Hex(KnobPixel(39, 19)));
  EXPECT_EQ(inside.GetPixelAddress(10, 0), nullptr);
}

TEST_F(BitmapTest, AWriterShowsEveryPixelSetEvenAfterTheBitmapWasTaken) {
  BitmapInMemoryWriter writer({3, 2});
  const ConstRCPtr<LBitmap> bitmap = writer.GetBitmap();
  EXPECT_EQ(bitmap->GetSize(), (SizeT<int32_t>{3, 2}));
  // A new writer's pixels start as transparent black.
  EXPECT_EQ(PixelOf(bitmap, 1, 1), 0u);
  EXPECT_EQ(writer.SetPixel(1, 1, 0x80FF0000), S_OK);
  // The bitmap was taken before the pixel was set, so it must share the writer's memory and not
  // hold a copy of it.
  EXPECT_EQ(Hex(PixelOf(bitmap, 1, 1)), Hex(0x80FF0000));
  EXPECT_EQ(Hex(PixelOf(writer.GetBitmap(), 1, 1)), Hex(0x80FF0000));
}

TEST_F(BitmapTest, AWriterIgnoresPixelsOutsideItsImage) {
  BitmapInMemoryWriter writer({3, 2});
  // Each side is crossed on its own. In rows of three pixels without padding, 3,0 would fall on
  // the first pixel of the second row, so a check of the memory offset alone would let it through.
  const struct {
    int32_t x;
    int32_t y;
  } outside[] = {{-1, 0}, {3, 0}, {0, 2}, {2, -1}, {4, 1}, {INT32_MAX, INT32_MAX}, {INT32_MIN, 0}};
  for (const auto &c : outside) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(writer.SetPixel(c.x, c.y, 0xFFFFFFFF), E_INVALIDARG);
  }
  const ConstRCPtr<LBitmap> bitmap = writer.GetBitmap();
  const ConstRCPtr<LBitmapData> data = bitmap->GetPixelData();
  ASSERT_FALSE(data.IsNull());
  // Nothing was written anywhere in the memory, row padding included.
  const ConstRCPtr<LPixelBuffer<int32_t>> buffer = data->GetPixelBuffer();
  // The refused colour has no zero byte, so a stray write would show anywhere. ASSERT stops at the
  // first such byte and names its index instead of reporting one failure for each.
  for (uint32_t i = 0; i < buffer->GetByteSize(); ++i) ASSERT_EQ(buffer->GetData()[i], 0) << i;
}

// ---- Made bitmaps and failures ----

TEST_F(BitmapTest, AFilledBitmapHasTheColourInEveryPixel) {
  const ColorRGBA color(0.5f, 0.25f, 1.0f, 0.5f);
  const ConstRCPtr<LBitmap> filled = LBitmap::CreateFilledBitmap({3, 2}, color);
  EXPECT_EQ(filled->GetSize(), (SizeT<int32_t>{3, 2}));
  EXPECT_TRUE(filled->GetColorizer().IsNull());
  EXPECT_TRUE(filled->ToString().IsEmpty());
  for (int32_t y = 0; y < 2; ++y) {
    // Both sides go through ToARGB, so the test does not depend on how 0.5 x 255 = 127.5 is
    // rounded.
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(Hex(PixelOf(filled, x, y)), Hex(color.ToARGB()));
  }
}

// The row bytes worked out: 4 x 2^30 is 2^32, which wraps to 0 in 32 bits; 4 x 2^29 is 2^31, one
// more than a signed 32-bit number holds; 4 x 2^28 is 1 GiB, which fits, but 17 such rows make 17
// GiB.
TEST_F(BitmapTest, ASizeWhoseRowsOrBlockCannotBeHeldIsRefusedBeforeAnyPixelIsWritten) {
  // Rows of 4 x width bytes that 32 bits cannot hold, or a block past 4 GiB: made at all, such
  // a buffer would be made short and written past its end.
  const SizeT<int32_t> sizes[] = {
      {1073741820, 268435455},
      {1 << 30, 1},
      {1 << 29, 1},
      {1 << 28, 17},
  };
  // A gradient is used so that the colorized fill is tried with more than a plain colour. The size
  // must be refused there too.
  const ConstRCPtr<LColorizer> gradient = MakeColorizer(
      ColorRGBA(1, 0, 0, 1), LColorizer::kLinearGradient, ColorRGBA(0, 0, 1, 1), 0, 0, 1, 1);
  for (const SizeT<int32_t> &size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    EXPECT_THROW(LBitmap::CreateFilledBitmap(size, ColorRGBA(1, 1, 1, 1)), std::bad_alloc);
    EXPECT_THROW(LBitmap::CreateColorizedBitmap(gradient, 1, size), std::bad_alloc);
    EXPECT_THROW(BitmapInMemoryWriter writer(size), std::bad_alloc);
    EXPECT_THROW(LBitmapData::CreateWithBuffer(size.width, size.height, 0), std::bad_alloc);
  }
  // The widest surface a renderer draws is made whole.
  const ConstRCPtr<LBitmap> widest = LBitmap::CreateFilledBitmap({kLargestSurfaceSide, 1}, ColorRGBA(1, 1, 1, 1));
  // The last pixel of the row is read, which shows that the fill reached the end of the widest
  // row.
  EXPECT_EQ(Hex(PixelOf(widest, kLargestSurfaceSide - 1, 0)), Hex(0xFFFFFFFFu));
}

TEST_F(BitmapTest, RefusedRequestsRaiseTheirErrors) {
  const ConstRCPtr<LBitmap> image = LBitmap::CreateFilledBitmap({4, 4}, ColorRGBA(1, 1, 1, 1));
  const ConstRCPtr<LColorizer> solid = MakeColorizer(ColorRGBA(1, 0, 0, 1));
  const ConstRCPtr<LColorizer> radial = MakeColorizer(
      ColorRGBA(1, 0, 0, 1), LColorizer::kRadialGradient, ColorRGBA(0, 0, 1, 1), 0, 0, 1, 1);
  const ConstRCPtr<LColorizer> none;
  const ConstRCPtr<LBitmap> noBitmap;
  // The expected text holds the source path and the line that raises the error, so moving those
  // lines in Bitmap.cpp means changing the numbers in the table below.
  const auto text = [](const char *kind, const char *function, int line) {
    return std::string(kind) + " Error : " + function +
           " : ZRFramework/Utilities/Graphics/Bitmap.cpp : Line " + std::to_string(line);
  };
  // The calls are wrapped in functions so that they run inside TextOf, where the error is caught.
  // They refer to the locals above, which outlive the loop.
  const struct {
    const char *name;
    std::function<void()> action;
    std::string expected;
  } cases[] = {
      {"filled bitmap without area",
       [] {
         LBitmap::CreateFilledBitmap({0, 1}, ColorRGBA());
       },
       text("Runtime", "ZR::LBitmap::CreateFilledBitmap", 489)},
      {"colorized bitmap without area",
       [&] {
         LBitmap::CreateColorizedBitmap(solid, 1, {1, -1});
       },
       text("Runtime", "ZR::LBitmap::CreateColorizedBitmap", 456)},
      {"colorized bitmap without colorizer",
       [&] {
         // The missing colorizer and the size without area are refused by the same check, hence
         // the same line in both messages.
         LBitmap::CreateColorizedBitmap(none, 1, {1, 1});
       },
       text("Runtime", "ZR::LBitmap::CreateColorizedBitmap", 456)},
      {"radial colorizer",
       [&] {
         // The request passes the checks of CreateColorizedBitmap and is refused further in, by
         // the gradient fill. The message names that function and the same line as the direct call
         // in the next case.
         LBitmap::CreateColorizedBitmap(radial, 1, {4, 4});
       },
       text("Domain", "ZR::LBitmap::CreateGradientFilledBitmap", 533)},
      {"radial gradient",
       [] {
         LBitmap::CreateGradientFilledBitmap({4, 4}, ColorRGBA(), ColorRGBA(), {0, 0}, {4, 4},
                                             true);
       },
       text("Domain", "ZR::LBitmap::CreateGradientFilledBitmap", 533)},
      {"image without colorizer",
       [&] {
         LBitmap::ApplyColorizer(none, 1, {4, 4}, image, noBitmap);
       },
       text("Runtime", "ZR::LBitmap::ApplyColorizer", 557)},
      {"mask without colorizer",
       [&] {
         LBitmap::ApplyColorizer(none, 1, {4, 4}, noBitmap, image);
       },
       text("Runtime", "ZR::LBitmap::ApplyColorizer", 557)},
      {"image and mask",
       [&] {
         // A colorizer is given, so the check of the two cases before passes. An image and a mask
         // together are refused later, with a domain error.
         LBitmap::ApplyColorizer(solid, 1, {4, 4}, image, image);
       },
       text("Domain", "ZR::LBitmap::ApplyColorizer", 628)},
      {"writable copy of a cut-out past the image",
       [&] { image->CreateSubBitmap(2, 2, 4, 4)->GetWriteable(); },
       text("Runtime", "ZR::LBitmap::GetWriteable", 409)},
      {"tinting a cut-out past the image",
       [&] {
         // Tinting works on a writable copy, so a cut-out that starts left of the image fails with
         // GetWriteable's error and not with one from ApplyColorizer.
         LBitmap::ApplyColorizer(solid, 1, {4, 4}, image->CreateSubBitmap(-1, 0, 2, 2), noBitmap);
       },
       text("Runtime", "ZR::LBitmap::GetWriteable", 409)},
      {"pixel data given a buffer",
       [&] {
         // A buffer can't be handed in together with a read lock on a bitmap: the constructor
         // refuses the pair.
         const ConstRCPtr<LPixelBuffer<int32_t>> buffer(new LPixelBuffer<int32_t>(1, 1, 0));
         LBitmapData data(image, LBitmapData::kLockRead, buffer);
       },
       text("Domain", "ZR::LBitmapData::LBitmapData", 673)},
      {"writer without area",
       [] {
         BitmapInMemoryWriter writer({5, 0});
       },
       text("Runtime", "ZR::BitmapInMemoryWriter::BitmapInMemoryWriter", 190)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TextOf(c.action), c.expected);
  }
}

// ---- Colours worked out from the colorizer's rules ----

struct Rgba {
  // Kept as doubles so that nothing is rounded between the steps of a blend; only the bytes read
  // from the bitmap under test are rounded.
  double r, g, b, a;  // bytes, 0 to 255
};

// Splits 0xAARRGGBB: 0x400080FF gives red 0, green 128, blue 255, alpha 64.
Rgba FromArgb(uint32_t argb) {
  return {double((argb >> 16) & 0xFF), double((argb >> 8) & 0xFF), double(argb & 0xFF),
          double(argb >> 24)};
}
// The amount scales the alpha alone and leaves the colour channels: alpha 0.75 at amount 0.8 gives
// 0.6 x 255 = 153.
Rgba FromColor(const ColorRGBA &c, double amount = 1) {
  return {c.red * 255.0, c.green * 255.0, c.blue * 255.0, c.alpha * amount * 255.0};
}

// Source over target, straight alpha.
Rgba Over(const Rgba &s, const Rgba &t) {
  // Half-transparent over half-transparent gives 0.5 + 0.5 x 0.5 = 0.75, not 1.
  const double sa = s.a / 255, ta = t.a / 255, oa = sa + ta * (1 - sa);
  // With nothing visible on either side the division below would be by zero.
  if (oa == 0) return {0, 0, 0, 0};
  // Each colour counts by how much of it shows, and dividing by the joint alpha turns the sum back
  // into a straight colour.
  const auto mix = [&](double sc, double tc) { return (sc * sa + tc * ta * (1 - sa)) / oa; };
  return {mix(s.r, t.r), mix(s.g, t.g), mix(s.b, t.b), oa * 255};
}

// The colour of a repeating linear gradient between two points at a pixel's centre.
Rgba GradientAt(const Rgba &first, const Rgba &second, double fromX, double fromY, double toX,
                double toY, int32_t x, int32_t y) {
  const double dx = toX - fromX, dy = toY - fromY;
  // How far along the line the pixel's centre lies, as a fraction of its length. From 0 to 10
  // across, x = 3 gives 3.5 / 10 = 0.35. The two points must differ, or the divisor is 0.
  double t = ((x + 0.5 - fromX) * dx + (y + 0.5 - fromY) * dy) / (dx * dx + dy * dy);
  // Keeps the fraction from 0 up to 1 so that the gradient repeats both ways: 1.5 becomes 0.5 and
  // -0.25 becomes 0.75.
  t -= std::floor(t);
  // Alpha is mixed like the colours and apart from them, so the colours are not weighted by it.
  const auto mix = [&](double a, double b) { return a + (b - a) * t; };
  return {mix(first.r, second.r), mix(first.g, second.g), mix(first.b, second.b),
          mix(first.a, second.a)};
}

// Each channel is checked for itself, alpha included, and a failure does not stop the others, so
// one report shows how the whole pixel is off.
void ExpectPixelNear(const ConstRCPtr<LBitmap> &bitmap, int32_t x, int32_t y, const Rgba &expected,
                     double tolerance) {
  const Rgba actual = FromArgb(PixelOf(bitmap, x, y));
  const std::string where = "pixel " + std::to_string(x) + "," + std::to_string(y);
  EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
  EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
  EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
  EXPECT_NEAR(actual.a, expected.a, tolerance) << where;
}

TEST_F(BitmapTest, ASolidTintMovesEachColourChannelTowardsTheColourAndKeepsAlpha) {
  // Besides opaque pixels there is one of alpha 0x40 and one of alpha 0 that still has a colour.
  // The tint must change the colour of both as it does an opaque pixel's.
  const std::vector<uint32_t> pixels = {0xFFFF0000, 0x400080FF, 0x000AC81E, 0xFF7F7F7F};
  const ConstRCPtr<LBitmap> image = MakeBitmap(2, 2, pixels);
  const ColorRGBA red(1, 0, 0, 1);
  const struct {
    const char *name;
    ColorRGBA color;
    int32_t type;
    float amount;
  } cases[] = {
      {"black at half strength", ColorRGBA(0, 0, 0, 1), LColorizer::kSolid, 0.5f},
      {"no strength", ColorRGBA(0, 0, 1, 1), LColorizer::kSolid, 0.0f},
      {"half-transparent white", ColorRGBA(1, 1, 1, 0.5f), LColorizer::kSolid, 1.0f},
      {"full red", red, LColorizer::kSolid, 1.0f},
      {"a gradient of one colour", ColorRGBA(0.2f, 0.4f, 0.6f, 1), LColorizer::kLinearGradient,
       0.75f},
      {"beyond full strength, held at the byte range", ColorRGBA(1, 1, 1, 1), LColorizer::kSolid,
       2.0f},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The colour is passed as both ends, so the gradient case has one colour throughout and must
    // follow the rule for solid colours.
    const ConstRCPtr<LColorizer> colorizer = MakeColorizer(c.color, c.type, c.color, 0, 0, 0, 1);
    const ConstRCPtr<LBitmap> tinted =
        LBitmap::ApplyColorizer(colorizer, c.amount, {9, 9}, image, nullptr);
    // The image decides the size; the 9 x 9 asked for is ignored.
    EXPECT_EQ(tinted->GetSize(), (SizeT<int32_t>{2, 2}));
    EXPECT_EQ(tinted->GetColorizer(), colorizer);
    EXPECT_TRUE(tinted->ToString() == colorizer->GetName());
    // The colour's alpha weakens the tint as the amount does: white of alpha 0.5 at full amount
    // gives 0.5, and a channel of 127 becomes 63.5 + 127.5 = 191.
    const double m = c.amount * c.color.alpha;
    const auto tint = [&](double channel, float target) {
      // At amount 2 a white tint takes a channel of 127 to -127 + 510 = 383, which is held at 255.
      return std::clamp(channel * (1 - m) + 255 * m * target, 0.0, 255.0);
    };
    for (int32_t i = 0; i < 4; ++i) {
      const Rgba before = FromArgb(pixels[static_cast<size_t>(i)]);
      const Rgba expected = {tint(before.r, c.color.red), tint(before.g, c.color.green),
                             tint(before.b, c.color.blue), before.a};
      ExpectPixelNear(tinted, i % 2, i / 2, expected, 1.0);
      // Alpha is compared without tolerance, since a solid tint must not change it at all.
      EXPECT_EQ(PixelOf(tinted, i % 2, i / 2) >> 24, pixels[static_cast<size_t>(i)] >> 24);
    }
  }
  // The image itself is left as it was.
  EXPECT_EQ(Hex(PixelOf(image, 0, 0)), Hex(pixels[0]));
}

TEST_F(BitmapTest, TintingPinsExactValues) {
  const ConstRCPtr<LBitmap> image = MakeBitmap(2, 1, {0xFFFF0000, 0x12345678});
  const ConstRCPtr<LBitmap> halfBlack =
      LBitmap::ApplyColorizer(MakeColorizer(ColorRGBA(0, 0, 0, 1)), 0.5f, {}, image, nullptr);
  // 255 x 0.5 is 127.5 and must come out as 0x80. The tolerance of the test before would let 0x7F
  // pass as well.
  EXPECT_EQ(Hex(PixelOf(halfBlack, 0, 0)), Hex(0xFF800000));
  const ConstRCPtr<LBitmap> unchanged =
      LBitmap::ApplyColorizer(MakeColorizer(ColorRGBA(0, 1, 0, 1)), 0.0f, {}, image, nullptr);
  EXPECT_EQ(Hex(PixelOf(unchanged, 0, 0)), Hex(0xFFFF0000));
  // A pixel of low alpha must come through bit for bit. Going by way of colours multiplied by
  // alpha would lose their lower bits.
  EXPECT_EQ(Hex(PixelOf(unchanged, 1, 0)), Hex(0x12345678));
}

TEST_F(BitmapTest, AMaskIsTintedInACopyAndNoImageGivesTheColorizersFill) {
  const ConstRCPtr<LBitmap> mask = MakeBitmap(2, 1, {0xFF000000, 0x80FFFFFF});
  const ConstRCPtr<LColorizer> blue = MakeColorizer(ColorRGBA(0, 0, 1, 1));
  const ConstRCPtr<LBitmap> tinted = LBitmap::ApplyColorizer(blue, 1.0f, {7, 7}, nullptr, mask);
  // The size comes from the mask and not from the 7 x 7 asked for. At full strength its black and
  // white pixels both turn blue, and only their alpha is kept.
  EXPECT_EQ(tinted->GetSize(), (SizeT<int32_t>{2, 1}));
  EXPECT_EQ(Hex(PixelOf(tinted, 0, 0)), Hex(0xFF0000FF));
  EXPECT_EQ(Hex(PixelOf(tinted, 1, 0)), Hex(0x800000FF));
  EXPECT_EQ(Hex(PixelOf(mask, 1, 0)), Hex(0x80FFFFFF));

  // With neither image nor mask the size asked for does count, and the strength goes into the
  // alpha: 0.5 x 255 rounds to 0x80.
  const ConstRCPtr<LBitmap> fill = LBitmap::ApplyColorizer(blue, 0.5f, {3, 2}, nullptr, nullptr);
  EXPECT_EQ(fill->GetSize(), (SizeT<int32_t>{3, 2}));
  EXPECT_EQ(fill->GetColorizer(), blue);
  EXPECT_EQ(Hex(PixelOf(fill, 2, 1)), Hex(0x800000FF));
}

TEST_F(BitmapTest, AGradientFillFollowsTheColorizersPointsAndRepeats) {
  const ColorRGBA red(1, 0, 0, 1), blue(0, 0, 1, 1), halfGreen(0, 1, 0, 0.5f);
  // The points are fractions of the fill's size. "To half the width" ends at 5 of 10 pixels, so x
  // = 7 lies at 7.5 / 5 = 1.5 and takes the colour at 0.5 of the second run.
  const struct {
    const char *name;
    ColorRGBA first, second;
    float sx, sy, ex, ey;
    float amount;
    int32_t width, height;
  } cases[] = {
      {"across the width", red, blue, 0, 0, 1, 0, 1, 10, 2},
      {"down the height", red, blue, 0, 0, 0, 1, 1, 3, 8},
      {"to half the width, then again", red, blue, 0, 0, 0.5f, 0, 1, 10, 1},
      {"corner to corner", red, blue, 0, 0, 1, 1, 1, 4, 4},
      {"backwards", red, blue, 1, 0, 0, 0, 1, 6, 1},
      {"from truncated points, repeating before the start", red, blue, 0.5f, 0, 1, 0, 1, 3, 1},
      {"at half strength over the fill", red, blue, 0, 0, 1, 0, 0.5f, 8, 1},
      {"a transparent colour over the fill", halfGreen, blue, 0, 0, 0, 1, 1, 2, 6},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const ConstRCPtr<LColorizer> colorizer =
        MakeColorizer(c.first, LColorizer::kLinearGradient, c.second, c.sx, c.sy, c.ex, c.ey);
    const ConstRCPtr<LBitmap> bitmap =
        LBitmap::CreateColorizedBitmap(colorizer, c.amount, {c.width, c.height});
    EXPECT_EQ(bitmap->GetColorizer(), colorizer);
    // Points are whole pixels of the fill: the fractions times the size, truncated.
    const double fromX = std::trunc(c.width * c.sx), fromY = std::trunc(c.height * c.sy);
    // In the case of truncated points, a width of 3 starts at 1.5 cut to 1 and ends at 3. Pixel 0
    // then lies at (0.5 - 1) / 2 = -0.25, which repeats as 0.75.
    const double toX = std::trunc(c.width * c.ex), toY = std::trunc(c.height * c.ey);
    const Rgba first = FromColor(c.first, c.amount), second = FromColor(c.second, c.amount);
    for (int32_t y = 0; y < c.height; ++y) {
      for (int32_t x = 0; x < c.width; ++x) {
        // The fill is laid down in the first colour and the gradient goes over it, so translucent
        // colours add up: at half strength each pixel has alpha 0.75, about 191, and not 128.
        const Rgba expected = Over(GradientAt(first, second, fromX, fromY, toX, toY, x, y), first);
        ExpectPixelNear(bitmap, x, y, expected, 1.0);
      }
    }
  }
}

TEST_F(BitmapTest, AGradientWithoutLengthOrWithOneColourIsAPlainFill) {
  const ColorRGBA halfRed(1, 0, 0, 0.5f);
  // On a one-pixel-wide fill both points truncate to 0: nothing is laid over the fill.
  const ConstRCPtr<LBitmap> pointlike = LBitmap::CreateColorizedBitmap(
      MakeColorizer(halfRed, LColorizer::kLinearGradient, ColorRGBA(0, 0, 1, 1), 0.2f, 0, 0.9f, 0),
      1.0f, {1, 3});
  // One colour at both ends is filled once: 0.5 x 0.5 x 255 = 63.75 gives 0x40. A gradient laid
  // over that fill would raise the alpha to 0.4375, about 112.
  const ConstRCPtr<LBitmap> oneColour = LBitmap::CreateColorizedBitmap(
      MakeColorizer(halfRed, LColorizer::kLinearGradient, halfRed, 0, 0, 1, 1), 0.5f, {3, 3});
  for (int32_t y = 0; y < 3; ++y) {
    EXPECT_EQ(Hex(PixelOf(pointlike, 0, y)), Hex(0x80FF0000));
    EXPECT_EQ(Hex(PixelOf(oneColour, 2, y)), Hex(0x40FF0000));
  }
}

TEST_F(BitmapTest, AGradientTintLaysTheColorizersFillOverTheImage) {
  // Opaque, translucent and fully transparent pixels. Over the transparent one the result is the
  // colorizer's fill alone.
  const std::vector<uint32_t> pixels = {0xFFFFFFFF, 0x80FFFFFF, 0x00000000, 0xFF204060,
                                        0xFF000000, 0x40102030, 0xFFFFFFFF, 0xC0808080};
  const ConstRCPtr<LBitmap> image = MakeBitmap(4, 2, pixels);
  const ColorRGBA first(1, 0, 0, 0.75f), second(0, 0, 1, 1);
  const ConstRCPtr<LColorizer> colorizer =
      MakeColorizer(first, LColorizer::kLinearGradient, second, 0, 0, 1, 0);
  const float amount = 0.8f;
  const ConstRCPtr<LBitmap> tinted = LBitmap::ApplyColorizer(colorizer, amount, {}, image, nullptr);
  EXPECT_EQ(tinted->GetColorizer(), colorizer);
  // The amount makes the alphas 0.75 x 0.8 = 0.6 and 1 x 0.8 = 0.8, so the image shows through at
  // both ends.
  const Rgba a = FromColor(first, amount), b = FromColor(second, amount);
  for (int32_t y = 0; y < 2; ++y) {
    for (int32_t x = 0; x < 4; ++x) {
      // The gradient runs from 0 to 4, the image's own width, since the call asks for no size.
      const Rgba fill = Over(GradientAt(a, b, 0, 0, 4, 0, x, y), a);
      // Unlike a solid tint, a gradient tint is a layer over the image: it also colours
      // transparent pixels and raises their alpha.
      const Rgba expected = Over(fill, FromArgb(pixels[static_cast<size_t>(y * 4 + x)]));
      // The tolerance is wider than the plain fill's 1.0 because there is one more blend, over the
      // image, in which rounding can add up.
      ExpectPixelNear(tinted, x, y, expected, 2.0);
    }
  }
}

}  // namespace
}  // namespace ZR
