// Fuzz target of reading the main window's stored placement: the profile's text, its Base64,
// the 44-byte record and placing the window from it. Whatever is stored, a record is either
// ignored or gives back exactly its bytes when encoded again, and the window ends inside the
// screen whenever its size fits there.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ZRFramework/Application/MainWindowPlacement.h"
#include "ZRFramework/Application/SettingsFiles.h"
#include "ZRFramework/System/WindowPlacement.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckRecord(std::span<const uint8_t> bytes) {
  const std::optional<ZR::SWindowPlacement> placement = ZR::DecodeWindowPlacement(bytes);
  if (!placement) return;
  const std::vector<uint8_t> again = ZR::EncodeWindowPlacement(*placement);
  Check(std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()));
  Check(placement->normal.width > 0 && placement->normal.height > 0);

  const ZR::RectT<int32_t> screen{-1920, 0, 3840, 1200};
  const ZR::SMainWindowPlacement placed = ZR::PlaceMainWindow(
      placement, {0, 0, 1200, 760}, screen, {0, 30, 1920, 1050}, nullptr);
  const ZR::RectT<int32_t> &frame = placed.frame;
  Check(frame.width > 0 && frame.height > 0);
  Check(frame.width <= screen.width && frame.height <= screen.height);
  Check(frame.x >= screen.x && frame.y >= screen.y);
  Check(int64_t{frame.x} + frame.width <= int64_t{screen.x} + screen.width);
  Check(int64_t{frame.y} + frame.height <= int64_t{screen.y} + screen.height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The bytes as a record, and as the Base64 text the profile keeps.
  CheckRecord(std::span<const uint8_t>(data, size));
  const std::optional<std::vector<uint8_t>> decoded =
      ZR::DecodeBase64(std::string_view(reinterpret_cast<const char *>(data), size));
  if (decoded) CheckRecord(*decoded);
  return 0;
}
