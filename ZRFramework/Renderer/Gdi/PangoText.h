#pragma once
// Text as Pango takes it.
#include <pango/pango.h>

#include <string>

#include "ZRFramework/Renderer/Gdi/GDIFontCache.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// The UTF-8 form of a wide text. Values that are no Unicode scalar value (surrogates, values
// above U+10FFFF) become U+FFFD, so Pango always gets valid text.
std::string ToPangoText(const StringT<wchar_t, char> &text);

// A layout of the text in the entry's font, without width limit (it breaks only at line
// feeds). Measuring and drawing both use layouts made here, from one context, so they agree.
// The caller unrefs it.
PangoLayout *CreateTextLayout(PangoContext *context, const LGDIFontCacheEntry &font,
                              const StringT<wchar_t, char> &text);

}  // namespace ZR
