#include "ZRFramework/System/ShellOpen.h"

#include <string>

#include "ZRFramework/Platform/FileUris.h"
#include "ZRFramework/Platform/UriLauncher.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

bool HasSchemeNoCase(const std::string &text, const char *scheme) {
  size_t i = 0;
  for (; scheme[i] != '\0'; ++i) {
    if (i >= text.size()) return false;
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != scheme[i]) return false;
  }
  return i < text.size() && text[i] == ':';
}

}  // namespace

ZRRESULT ShellOpen(const StringT<wchar_t, char> &path) {
  const std::string text = ToUtf8(path);
  for (const char c : text) {
    // A line break or another control character has no place in a path or an address, and
    // could split what the receiving application reads.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return E_FAIL;
  }
  std::string uri;
  if (!text.empty() && text.front() == '/') {
    uri = Platform::FileUriFromPath(text);
  } else if (HasSchemeNoCase(text, "http") || HasSchemeNoCase(text, "https") ||
             HasSchemeNoCase(text, "mailto")) {
    uri = text;
  } else {
    return E_FAIL;
  }
  return Platform::GetUriLauncher().Launch(uri) ? S_OK : E_FAIL;
}

}  // namespace ZR
