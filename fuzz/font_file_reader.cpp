// Fuzz target of the font-file reader: any bytes as a font file or collection. Nothing outside
// the bytes may be read (the sanitizers watch), and every name pair it gives has a family and a
// lower-case style.
#include <cstdint>
#include <cstdlib>

#include "ZRFramework/Renderer/FontRenderer/FontNameReader.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ZR::CFontFileMemory file(data, size);
  for (const ZR::FontNamePair &pair : ZR::ReadFontNames(file)) {
    Check(!pair.family.IsEmpty() && !pair.style.IsEmpty());
    for (int32_t index = 0; index < pair.style.GetLength(); ++index) {
      const wchar_t c = pair.style.GetData()[index];
      Check(!(c >= L'A' && c <= L'Z'));
    }
  }
  return 0;
}
