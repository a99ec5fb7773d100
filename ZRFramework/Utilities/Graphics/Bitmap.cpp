#include "ZRFramework/Utilities/Graphics/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ZRFramework/ControlBase/Colorizer.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Platform/FileSystem.h"
#include "ZRFramework/System/AssetLoader.h"
#include "ZRFramework/System/DebugOutput.h"
#include "ZRFramework/Utilities/Graphics/PixelBudget.h"
#include "ZRFramework/Utilities/Graphics/PngDecoder.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

// The line numbers that the error texts raised in this file carry. They are part of the texts
// (what callers and logs compare), so they stay as they are wherever the raising code moves.
struct BitmapErrorLines {
  static constexpr int kBitmapInMemoryWriterSize = 190;
  static constexpr int kGetWriteableUnlocked = 409;
  static constexpr int kCreateColorizedBitmap = 456;
  static constexpr int kCreateFilledBitmapSize = 489;
  static constexpr int kCreateGradientFilledBitmap = 533;
  static constexpr int kApplyColorizerMissing = 557;
  static constexpr int kApplyColorizerNoPixels = 582;
  static constexpr int kApplyColorizerMaskWithImage = 628;
  static constexpr int kBitmapDataFromBitmap = 673;
};

using String = StringT<wchar_t, char>;

// The loaded images by cache key. The map's references are the bitmaps' internal references,
// so the map never keeps a bitmap alive. Never destroyed: a bitmap released during the
// program's exit may still look itself up.
std::map<String, ConstRCPtr<LBitmap>> &NameCache() {
  static auto *cache = new std::map<String, ConstRCPtr<LBitmap>>();
  return *cache;
}

bool IsResourceName(const String &name) {
  return name.GetLength() >= 2 && name.GetData()[0] == L':' && name.GetData()[1] == L':';
}

// The images that could not be loaded, by cache key and what was asked of them (ImageDemandTag),
// with the status of the file each was read from (none for a resource): each was named once in
// the debug output and is not read again for the same demand until its file is written anew.
std::map<String, Platform::SFileStatus> &FailedImages() {
  static auto *failed = new std::map<String, Platform::SFileStatus>();
  return *failed;
}

// A file's key in the cache: the version of the file (Platform::FileVersionKey), which every
// path of it shares and a write changes: a file rewritten in place, or a new file that took a
// deleted one's inode at once, is another image, never given the pixels of the one before, also
// when a tool set its contents' time back to the old file's.
String FileKey(const Platform::SFileStatus &status) {
  return String(L"file:") + ZR::FromUtf8(Platform::FileVersionKey(status));
}

// What a load asks of an image: any image the decoder's bounds allow, or, for a part of a skin
// tree, the size the tree's load counted for its name (none when the load counted no file by it).
struct SImageDemand {
  bool counted = false;
  std::optional<SizeT<int32_t>> size;
};

// Tells the demands made of one file apart among its failures: an image refused for a tree whose
// load counted another size may still be what another caller asks for.
String ImageDemandTag(const SImageDemand &demand) {
  if (!demand.counted) return String();
  if (!demand.size) return String(L"@uncounted");
  return String::Format(L"@%dx%d", demand.size->width, demand.size->height);
}

// The bytes of the file at path, opened as a regular file only (a named pipe or a device is
// refused at once, never waited on), with the status of what was read: the file a path names
// may change between a look at it and its reading, and what is cached is keyed by what was read.
struct SFileBytes {
  Platform::SFileStatus status;
  std::vector<uint8_t> bytes;
};

std::optional<SFileBytes> ReadImageFile(const std::string &path, std::string &reason) {
  SFileBytes file;
  Platform::SysResultT<std::vector<uint8_t>> bytes = Platform::ReadWholeFile(path, kMaxAssetFileSize, &file.status);
  if (!bytes) {
    reason = Platform::DescribeFileError(bytes.error);
    return std::nullopt;
  }
  file.bytes = std::move(bytes.value);
  return file;
}

// The decoded image of a resource or a file (opened as a regular file only, never waited on);
// null with the reason when there is none, an empty one when no such resource exists.
RCPtr<LBitmap::Image> ReadImage(const String &name, std::string &reason) {
  if (IsResourceName(name)) {
    SAssetBytes bytes;
    if (LoadAssetInPlace(name, String(L"GDIPLUS"), bytes) < 0) return nullptr;
    return DecodePng(bytes.data, bytes.size, &reason, EPngOrigin::kBuiltIn);
  }
  const std::optional<SFileBytes> file = ReadImageFile(ToUtf8(name), reason);
  if (!file) return nullptr;
  return DecodePng(file->bytes.data(), file->bytes.size(), &reason);
}

// Why a part of a skin tree is not drawn from a file whose image the tree's load did not count:
// one met after the load that its tree has no room for, or one the load counted at another size.
std::string DescribeUncounted(const SImageDemand &demand, const SizeT<int32_t> &found) {
  if (!demand.size) {
    return "its " + std::to_string(found.width) + " x " + std::to_string(found.height) +
           " pixels pass what the images of its skin tree may hold";
  }
  return "the image is " + std::to_string(found.width) + " x " + std::to_string(found.height) +
         " pixels where its skin tree was loaded with " + std::to_string(demand.size->width) + " x " +
         std::to_string(demand.size->height);
}

// A float product truncated toward zero, saturated at the 32-bit range; NaN gives 0.
int32_t TruncateToInt32(float value) {
  if (!(value == value)) return 0;
  if (value <= -2147483648.0f) return INT32_MIN;
  if (value >= 2147483648.0f) return INT32_MAX;
  return static_cast<int32_t>(value);
}

uint32_t ChannelOf(uint32_t argb, int shift) { return (argb >> shift) & 0xFF; }

// One colour channel tinted towards target by m: (c / 255 x (1 - m) + target) x 255, rounded,
// in single precision as the tint has always been computed. Amounts outside 0 to 1 can push
// the value out of a byte; it is held at the nearest end.
uint32_t TintChannel(uint32_t c, float m, float target) {
  const float value = (static_cast<float>(c) / 255.0f * (1.0f - m) + target) * 255.0f + 0.5f;
  if (!(value > 0.0f)) return 0;
  if (value >= 255.0f) return 255;
  return static_cast<uint32_t>(value);
}

uint32_t RoundToByte(double value) {
  if (!(value > 0.0)) return 0;
  if (value >= 255.0) return 255;
  return static_cast<uint32_t>(value + 0.5);
}

// source drawn over target, both with straight alpha.
uint32_t CompositeOver(uint32_t source, uint32_t target) {
  const double sa = ChannelOf(source, 24) / 255.0;
  if (sa >= 1.0) return source;
  if (sa <= 0.0) return target;
  const double da = ChannelOf(target, 24) / 255.0;
  const double outAlpha = sa + da * (1.0 - sa);
  uint32_t result = RoundToByte(outAlpha * 255.0) << 24;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double value =
        (ChannelOf(source, shift) * sa + ChannelOf(target, shift) * da * (1.0 - sa)) / outAlpha;
    result |= RoundToByte(value) << shift;
  }
  return result;
}

void RequirePositiveSize(const SizeT<int32_t> &size, const char *function, int line) {
  if (size.width <= 0 || size.height <= 0) ZR_RAISE_AT_LINE(Runtime, nullptr, function, line);
}

}  // namespace

// ---- LBitmap: loading and the cache of loaded images ----

ConstRCPtr<LBitmap> LBitmap::LoadCached(const String &name) { return LoadShared(name, nullptr); }

ConstRCPtr<LBitmap> LBitmap::LoadCounted(const String &name, LPixelBudget &tree) {
  // The program's own images are built with it, not counted by a load.
  if (IsResourceName(name)) return LoadCached(name);
  return LoadShared(name, &tree);
}

ConstRCPtr<LBitmap> LBitmap::LoadShared(const String &name, LPixelBudget *tree) {
  SImageDemand demand;
  if (tree != nullptr) demand = {true, tree->GetCountedImageFiles().FindName(ToUtf8(name))};
  // A name the tree's load counted no file for (a part made after it): the file is counted now
  // as the load would have counted it, against the same bound, and on the tree's budget; the
  // name keeps its size from then on. False when there is no room.
  const auto countAfterLoad = [&](const SizeT<int32_t> &size) {
    const uint64_t pixels = static_cast<uint64_t>(std::max(size.width, 0)) * static_cast<uint64_t>(std::max(size.height, 0));
    if (!tree->TrySpend(pixels)) return false;
    if (!tree->GetCountedImageFiles().CountAfterLoad(ToUtf8(name), size)) {
      tree->GiveBack(pixels);
      return false;
    }
    return true;
  };
  auto &cache = NameCache();
  auto &failed = FailedImages();
  // One line for each file that cannot be drawn for a demand; its parts draw nothing.
  const auto refuse = [&failed, &name, &demand](const String &key, const Platform::SFileStatus &file,
                                                const std::string &reason) {
    GetDebugOutput().GetStream() << "image not drawn: " << ToUtf8(name) << ": " << reason << std::endl;
    failed[key + ImageDemandTag(demand)] = file;
    return ConstRCPtr<LBitmap>();
  };
  // A cached image serves a demand whose count it matches: one a tree's load counted at another
  // size (the file was replaced since, and read for a caller that asked for no count) is refused.
  const auto serve = [&](const String &key, const Platform::SFileStatus &file, const ConstRCPtr<LBitmap> &cached) {
    const SizeT<int32_t> size = cached->GetSize();
    if (!demand.counted || (demand.size && *demand.size == size)) return cached;
    const auto known = failed.find(key + ImageDemandTag(demand));
    if (known != failed.end() && known->second == file) return ConstRCPtr<LBitmap>();
    if (!demand.size && countAfterLoad(size)) return cached;
    return refuse(key, file, DescribeUncounted(demand, size));
  };
  const auto share = [&](const String &key, const RCPtr<Image> &image) {
    failed.erase(key + ImageDemandTag(demand));
    RCPtr<LBitmap> bitmap(new LBitmap());
    bitmap->mName = name;
    bitmap->mKey = key;
    bitmap->mWidth = image->GetWidth();
    bitmap->mHeight = image->GetHeight();
    bitmap->mImage = image;
    cache.emplace(key, ConstRCPtr<LBitmap>(bitmap));
    bitmap->AdjustInternalRefCount(1);
    return ConstRCPtr<LBitmap>(bitmap);
  };

  std::string reason;
  // Only the names of built-in resources ignore case; a file is known by what it is, whatever
  // its name.
  if (IsResourceName(name)) {
    const String key = name.ToUpper();
    const auto found = cache.find(key);
    if (found != cache.end()) return found->second;
    if (failed.count(key) != 0) return nullptr;
    const RCPtr<Image> image = ReadImage(name, reason);
    if (image.IsNull()) return reason.empty() ? nullptr : refuse(key, Platform::SFileStatus(), reason);
    return share(key, image);
  }

  // Nothing there is no failure: the name is tried again when asked for again.
  const Platform::SysResultT<Platform::SFileStatus> status = Platform::GetFileStatus(ToUtf8(name));
  if (!status) return nullptr;
  String key = FileKey(status.value);
  const auto found = cache.find(key);
  if (found != cache.end()) return serve(key, status.value, found->second);
  const auto known = failed.find(key + ImageDemandTag(demand));
  if (known != failed.end() && known->second == status.value) return nullptr;

  const std::optional<SFileBytes> file = ReadImageFile(ToUtf8(name), reason);
  if (!file) return refuse(key, status.value, reason);
  if (!(file->status == status.value)) {
    // Written anew since it was looked at: what was read is the file now.
    key = FileKey(file->status);
    const auto now = cache.find(key);
    if (now != cache.end()) return serve(key, file->status, now->second);
  }
  if (demand.counted) {
    // The header says what decoding would make: another size than the load counted, or one past
    // what the tree may hold for a file the load did not count, is refused before a pixel is made.
    const std::optional<SPngLayout> layout = InspectPng(file->bytes.data(), file->bytes.size(), &reason);
    if (!layout) return refuse(key, file->status, reason);
    const SizeT<int32_t> size{layout->width, layout->height};
    if (demand.size ? !(size == *demand.size) : !countAfterLoad(size)) {
      return refuse(key, file->status, DescribeUncounted(demand, size));
    }
  }
  const RCPtr<Image> image = DecodePng(file->bytes.data(), file->bytes.size(), &reason);
  if (image.IsNull()) return refuse(key, file->status, reason);
  return share(key, image);
}

ConstRCPtr<LBitmap> LBitmap::LoadFromResource(const String &name, const String &key) {
  RCPtr<LBitmap> bitmap(new LBitmap());
  bitmap->mName = name;
  bitmap->mKey = key;
  std::string reason;
  RCPtr<Image> image = ReadImage(name, reason);
  if (!image.IsNull()) {
    bitmap->mWidth = image->GetWidth();
    bitmap->mHeight = image->GetHeight();
    bitmap->mImage = image;
  }
  return bitmap;
}

ZRRESULT LBitmap::ReleaseInternalReferences() {
  if (!mName.IsEmpty()) {
    auto &cache = NameCache();
    const auto found = cache.find(mKey);
    // Only this bitmap's own entry: a bitmap loaded outside the cache under a cached key does
    // not own that entry.
    if (found != cache.end() && found->second.Get() == this) {
      mName = String();
      ConstRCPtr<LBitmap> entry = std::move(found->second);
      cache.erase(found);
      AdjustInternalRefCount(-1);
      entry.Reset();
    }
  }
  return GetInternalRefCount() == 0 && GetRefCount() == 1 ? S_OK : E_FAIL;
}

LBitmap::~LBitmap() = default;

// ---- LBitmap: cut-outs, names and pixels ----

ConstRCPtr<LBitmap> LBitmap::CreateSubBitmap(int32_t x, int32_t y, int32_t width,
                                             int32_t height) const {
  if (width <= 0 || height <= 0) {
    x = 0;
    y = 0;
    width = mWidth;
    height = mHeight;
  }
  RCPtr<LBitmap> cut(new LBitmap());
  cut->mX = RoundToInt32(static_cast<double>(mX) + x);
  cut->mY = RoundToInt32(static_cast<double>(mY) + y);
  cut->mWidth = width;
  cut->mHeight = height;
  cut->mSource = mSource.IsNull() ? ConstRCPtr<LBitmap>(this) : mSource;
  return cut;
}

ConstRCPtr<LBitmap::Image> LBitmap::GetImage() const {
  const LBitmap *bitmap = this;
  while (bitmap->mImage.IsNull() && !bitmap->mSource.IsNull()) bitmap = bitmap->mSource.Get();
  return bitmap->mImage;
}

LBitmap::String LBitmap::GetSourceName() const {
  const LBitmap *bitmap = this;
  while (!bitmap->mSource.IsNull()) bitmap = bitmap->mSource.Get();
  return bitmap->mName;
}

String LBitmap::ToString() const {
  String name = GetSourceName();
  if (name.IsEmpty() && !mColorizer.IsNull()) name = mColorizer->GetName();
  return name;
}

ColorRGBA LBitmap::GetPixel(int32_t x, int32_t y) const {
  const ConstRCPtr<Image> image = GetImage();
  if (image.IsNull()) return ColorRGBA();
  const int64_t imageX = int64_t{x} + mX;
  const int64_t imageY = int64_t{y} + mY;
  if (imageX < 0 || imageY < 0 || imageX >= image->GetWidth() || imageY >= image->GetHeight()) {
    return ColorRGBA();
  }
  const uint32_t argb =
      ReadPixel(*image.Get(), static_cast<int32_t>(imageX), static_cast<int32_t>(imageY));
  return ColorRGBA(static_cast<float>(ChannelOf(argb, 16)) / 255.0f,
                   static_cast<float>(ChannelOf(argb, 8)) / 255.0f,
                   static_cast<float>(ChannelOf(argb, 0)) / 255.0f,
                   static_cast<float>(ChannelOf(argb, 24)) / 255.0f);
}

ConstRCPtr<LBitmapData> LBitmap::GetBitmapData() const {
  if (!mSource.IsNull()) return mSource->GetBitmapData();
  return ConstRCPtr<LBitmapData>(
      new LBitmapData(ConstRCPtr<LBitmap>(this), LBitmapData::kLockRead, nullptr));
}

RCPtr<LBitmap> LBitmap::CreateOverPixelData(const ConstRCPtr<LBitmapData> &pixelData) {
  RCPtr<LBitmap> bitmap(new LBitmap());
  bitmap->mWidth = pixelData->GetWidth();
  bitmap->mHeight = pixelData->GetHeight();
  bitmap->mPixelData = pixelData;
  // The image is the data's own buffer: writing one writes the other.
  bitmap->mImage = pixelData->GetWritableBuffer();
  return bitmap;
}

ConstRCPtr<LBitmap> LBitmap::GetWriteable() const {
  const LBitmapData view(ConstRCPtr<LBitmap>(this), LBitmapData::kLockRead, nullptr);
  if (!view.IsLocked()) {
    ZR_RAISE_AT_LINE(Runtime, nullptr, "ZR::LBitmap::GetWriteable",
                     BitmapErrorLines::kGetWriteableUnlocked);
  }
  const ConstRCPtr<LBitmapData> data = LBitmapData::CreateWithBuffer(mWidth, mHeight, 0);
  LPixelBuffer<int32_t> *target = data->GetWritableBuffer();
  for (int32_t row = 0; row < mHeight; ++row) {
    std::memcpy(target->GetPixelAddress(0, row), view.GetPixelAddress(0, row),
                size_t{4} * static_cast<size_t>(mWidth));
  }
  return CreateOverPixelData(data);
}

// ---- LBitmap: made and recoloured bitmaps ----

ConstRCPtr<LBitmap> LBitmap::CreateFilledBitmap(const SizeT<int32_t> &size,
                                                const ColorRGBA &color) {
  RequirePositiveSize(size, "ZR::LBitmap::CreateFilledBitmap", BitmapErrorLines::kCreateFilledBitmapSize);
  const ConstRCPtr<LBitmapData> data = LBitmapData::CreateWithBuffer(size.width, size.height, 0);
  LPixelBuffer<int32_t> *pixels = data->GetWritableBuffer();
  const uint32_t argb = color.ToARGB();
  for (int32_t y = 0; y < size.height; ++y) {
    uint8_t *row = pixels->GetPixelAddress(0, y);
    for (int32_t x = 0; x < size.width; ++x) WriteArgb(row + 4 * x, argb);
  }
  return CreateOverPixelData(data);
}

ConstRCPtr<LBitmap> LBitmap::CreateGradientFilledBitmap(const SizeT<int32_t> &size,
                                                        const ColorRGBA &first,
                                                        const ColorRGBA &second,
                                                        const PointT<int32_t> &start,
                                                        const PointT<int32_t> &end, bool radial) {
  if (radial) {
    ZR_RAISE_AT_LINE(Domain, nullptr, "ZR::LBitmap::CreateGradientFilledBitmap",
                     BitmapErrorLines::kCreateGradientFilledBitmap);
  }
  RCPtr<LColorizer> solid;
  LColorizer::Create(solid, first, LColorizer::kSolid, ColorRGBA(), 0.0f, 0.0f, 0.0f, 0.0f);
  const ConstRCPtr<LBitmap> bitmap = CreateColorizedBitmap(solid, 1.0f, size);
  // A gradient without length cannot be laid: the fill stays as it is.
  if (start == end) return bitmap;

  LPixelBuffer<int32_t> *pixels = bitmap->mPixelData->GetWritableBuffer();
  const PointT<double> from{static_cast<double>(start.x), static_cast<double>(start.y)};
  const PointT<double> to{static_cast<double>(end.x), static_cast<double>(end.y)};
  for (int32_t y = 0; y < size.height; ++y) {
    uint8_t *row = pixels->GetPixelAddress(0, y);
    for (int32_t x = 0; x < size.width; ++x) {
      const PointT<double> centre{x + 0.5, y + 0.5};
      const uint32_t gradient =
          LColorizer::GetLinearGradientColor(first, second, from, to, centre).ToARGB();
      WriteArgb(row + 4 * x, CompositeOver(gradient, ReadArgb(row + 4 * x)));
    }
  }
  return bitmap;
}

ConstRCPtr<LBitmap> LBitmap::CreateColorizedBitmap(const ConstRCPtr<LColorizer> &colorizer,
                                                   float amount, const SizeT<int32_t> &size) {
  if (size.width <= 0 || size.height <= 0 || colorizer.IsNull()) {
    ZR_RAISE_AT_LINE(Runtime, nullptr, "ZR::LBitmap::CreateColorizedBitmap",
                     BitmapErrorLines::kCreateColorizedBitmap);
  }
  ColorRGBA first = colorizer->GetColor();
  first.alpha *= amount;
  ConstRCPtr<LBitmap> bitmap;
  if (colorizer->HasSingleColor()) {
    bitmap = CreateFilledBitmap(size, first);
  } else {
    ColorRGBA second = colorizer->GetEndColor();
    second.alpha *= amount;
    const float width = static_cast<float>(size.width);
    const float height = static_cast<float>(size.height);
    const PointT<int32_t> start{TruncateToInt32(width * colorizer->GetStart().x),
                                TruncateToInt32(height * colorizer->GetStart().y)};
    const PointT<int32_t> end{TruncateToInt32(width * colorizer->GetEnd().x),
                              TruncateToInt32(height * colorizer->GetEnd().y)};
    bitmap = CreateGradientFilledBitmap(size, first, second, start, end,
                                        colorizer->GetType() == LColorizer::kRadialGradient);
  }
  bitmap.GetRaw()->mColorizer = colorizer;
  return bitmap;
}

void LBitmap::Tint(const ConstRCPtr<LColorizer> &colorizer, float amount) {
  mColorizer = colorizer;
  if (mPixelData.IsNull()) {
    ZR_RAISE_AT_LINE(Runtime, nullptr, "ZR::LBitmap::ApplyColorizer",
                     BitmapErrorLines::kApplyColorizerNoPixels);
  }
  LPixelBuffer<int32_t> *pixels = mPixelData->GetWritableBuffer();
  if (colorizer->HasSingleColor()) {
    const ColorRGBA &color = colorizer->GetColor();
    const float m = amount * color.alpha;
    const float red = m * color.red;
    const float green = m * color.green;
    const float blue = m * color.blue;
    for (int32_t y = 0; y < mHeight; ++y) {
      uint8_t *row = pixels->GetPixelAddress(0, y);
      for (int32_t x = 0; x < mWidth; ++x) {
        const uint32_t argb = ReadArgb(row + 4 * x);
        WriteArgb(row + 4 * x, (argb & 0xFF000000u) |
                                   TintChannel(ChannelOf(argb, 16), m, red) << 16 |
                                   TintChannel(ChannelOf(argb, 8), m, green) << 8 |
                                   TintChannel(ChannelOf(argb, 0), m, blue));
      }
    }
    return;
  }
  const ConstRCPtr<LBitmap> fill = CreateColorizedBitmap(colorizer, amount, GetSize());
  const LPixelBuffer<int32_t> *source = fill->mPixelData->GetWritableBuffer();
  for (int32_t y = 0; y < mHeight; ++y) {
    uint8_t *row = pixels->GetPixelAddress(0, y);
    const uint8_t *over = source->GetPixelAddress(0, y);
    for (int32_t x = 0; x < mWidth; ++x) {
      WriteArgb(row + 4 * x, CompositeOver(ReadArgb(over + 4 * x), ReadArgb(row + 4 * x)));
    }
  }
}

ConstRCPtr<LBitmap> LBitmap::ApplyColorizer(const ConstRCPtr<LColorizer> &colorizer, float amount,
                                            const SizeT<int32_t> &size,
                                            const ConstRCPtr<LBitmap> &image,
                                            const ConstRCPtr<LBitmap> &mask) {
  ConstRCPtr<LBitmap> writable = image.IsNull() ? nullptr : image->GetWriteable();
  if (mask.IsNull()) {
    if (image.IsNull()) return CreateColorizedBitmap(colorizer, amount, size);
    if (colorizer.IsNull()) {
      ZR_RAISE_AT_LINE(Runtime, nullptr, "ZR::LBitmap::ApplyColorizer",
                       BitmapErrorLines::kApplyColorizerMissing);
    }
  } else {
    if (!image.IsNull()) {
      ZR_RAISE_AT_LINE(Domain, nullptr, "ZR::LBitmap::ApplyColorizer",
                       BitmapErrorLines::kApplyColorizerMaskWithImage);
    }
    writable = mask->GetWriteable();
    if (writable.IsNull() || colorizer.IsNull()) {
      ZR_RAISE_AT_LINE(Runtime, nullptr, "ZR::LBitmap::ApplyColorizer",
                       BitmapErrorLines::kApplyColorizerMissing);
    }
  }
  writable.GetRaw()->Tint(colorizer, amount);
  return writable;
}

// ---- LBitmapData ----

LBitmapData::LBitmapData(const ConstRCPtr<LBitmap> &bitmap, int32_t lockMode,
                         const ConstRCPtr<PixelBuffer> &pixelBuffer)
    : mLockedBitmap(bitmap), mLockMode(lockMode) {
  if (!pixelBuffer.IsNull()) {
    ZR_RAISE_AT_LINE(Domain, nullptr, "ZR::LBitmapData::LBitmapData",
                     BitmapErrorLines::kBitmapDataFromBitmap);
  }
  if (bitmap.IsNull()) return;
  // The view succeeds only for a non-empty rectangle that lies inside the image.
  const ConstRCPtr<PixelBuffer> image = bitmap->GetImage();
  const RectT<int32_t> rect = bitmap->GetRect();
  if (image.IsNull() || rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0 ||
      int64_t{rect.x} + rect.width > image->GetWidth() ||
      int64_t{rect.y} + rect.height > image->GetHeight()) {
    return;
  }
  mLockedImage = image;
  mLock.width = rect.width;
  mLock.height = rect.height;
  mLock.stride = image->GetRowStride();
  mLock.firstPixel = const_cast<uint8_t *>(image->GetPixelAddress(rect.x, rect.y));
}

ConstRCPtr<LBitmapData> LBitmapData::CreateWithBuffer(int32_t width, int32_t height,
                                                      int32_t stride) {
  return ConstRCPtr<LBitmapData>(
      new LBitmapData(RCPtr<PixelBuffer>(new PixelBuffer(width, height, stride))));
}

int32_t LBitmapData::GetWidth() const {
  return mPixelBuffer.IsNull() ? mLock.width : mPixelBuffer->GetWidth();
}
int32_t LBitmapData::GetHeight() const {
  return mPixelBuffer.IsNull() ? mLock.height : mPixelBuffer->GetHeight();
}
int32_t LBitmapData::GetRowStride() const {
  return mPixelBuffer.IsNull() ? mLock.stride : mPixelBuffer->GetRowStride();
}

uint8_t *LBitmapData::AddressOf(int32_t x, int32_t y) const {
  if (!mPixelBuffer.IsNull()) return mPixelBuffer->GetPixelAddress(x, y);
  if (mLock.firstPixel == nullptr || x < 0 || y < 0 || x >= mLock.width || y >= mLock.height) {
    return nullptr;
  }
  return mLock.firstPixel + int64_t{y} * mLock.stride + int64_t{4} * x;
}

const uint8_t *LBitmapData::GetPixelAddress(int32_t x, int32_t y) const { return AddressOf(x, y); }
uint8_t *LBitmapData::GetPixelAddress(int32_t x, int32_t y) { return AddressOf(x, y); }

// ---- BitmapInMemoryWriter ----

BitmapInMemoryWriter::BitmapInMemoryWriter(const SizeT<int32_t> &size) {
  if (size.width <= 0 || size.height <= 0) {
    ZR_RAISE_AT_LINE(Runtime, nullptr, "ZR::BitmapInMemoryWriter::BitmapInMemoryWriter",
                     BitmapErrorLines::kBitmapInMemoryWriterSize);
  }
  mPixelData = LBitmapData::CreateWithBuffer(size.width, size.height, 0);
}

ZRRESULT BitmapInMemoryWriter::SetPixel(int32_t x, int32_t y, uint32_t argb) {
  return WritePixel(*mPixelData->GetWritableBuffer(), x, y, argb) ? S_OK : E_INVALIDARG;
}

ConstRCPtr<LBitmap> BitmapInMemoryWriter::GetBitmap() const {
  return LBitmap::CreateOverPixelData(mPixelData);
}

}  // namespace ZR
