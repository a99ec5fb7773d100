/*
 * Turns wide text into UTF-8 and wraps it in a Pango layout. CreateTextLayout runs the text
 * through ToPangoText first, so Pango only sees the converted bytes.
 */
#include "ZRFramework/Renderer/Gdi/PangoText.h"

namespace ZR {

std::string ToPangoText(const StringT<wchar_t, char> &text) {
  std::string out;
  const int32_t length = text.GetLength();
  out.reserve(static_cast<size_t>(length));
  const wchar_t *characters = text.GetData();
  for (int32_t index = 0; index < length; ++index) {
    uint32_t c = static_cast<uint32_t>(characters[index]);
    // Surrogates are replaced one unit at a time, before the length is chosen, so no branch below
    // can emit an invalid sequence.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      // U+20AC takes this branch: 0x20AC >> 12 is 2, giving E2, and the two lower groups of six
      // bits give 82 and AC.
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

PangoLayout *CreateTextLayout(PangoContext *context, const LGDIFontCacheEntry &font,
                              const StringT<wchar_t, char> &text) {
  PangoLayout *layout = pango_layout_new(context);
  pango_layout_set_font_description(layout, font.description);
  if (font.attributes != nullptr) pango_layout_set_attributes(layout, font.attributes);
  const std::string utf8 = ToPangoText(text);
  // The length goes along in bytes, not characters, so the text needs no terminator.
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  return layout;
}

}  // namespace ZR
