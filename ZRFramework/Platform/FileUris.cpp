#include "ZRFramework/Platform/FileUris.h"

#include <cstdint>

namespace ZR::Platform {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// The decoded path of one file URI; empty when the URI names no local file.
std::string PathOfFileUri(std::string_view uri) {
  if (!StartsWithNoCase(uri, "file://")) return {};
  std::string_view rest = uri.substr(7);
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return {};
  const std::string_view host = rest.substr(0, slash);
  if (!host.empty() && !StartsWithNoCase(host, "localhost")) return {};
  if (host.size() > 9) return {};
  // Query and fragment are not part of a file name.
  std::string_view encoded = rest.substr(slash);
  encoded = encoded.substr(0, encoded.find_first_of("?#"));
  std::string path;
  path.reserve(encoded.size());
  for (size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] != '%') {
      path += encoded[i];
      continue;
    }
    if (i + 2 >= encoded.size()) return {};
    const int high = HexValue(encoded[i + 1]);
    const int low = HexValue(encoded[i + 2]);
    if (high < 0 || low < 0) return {};
    const char byte = static_cast<char>(high * 16 + low);
    if (byte == '\0') return {};
    path += byte;
    i += 2;
  }
  return path;
}

}  // namespace

std::vector<std::string> PathsFromUriList(std::string_view uriList) {
  std::vector<std::string> paths;
  size_t start = 0;
  while (start < uriList.size()) {
    size_t end = uriList.find('\n', start);
    if (end == std::string_view::npos) end = uriList.size();
    std::string_view line = uriList.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A drag source may end the list with a NUL.
    while (!line.empty() && line.back() == '\0') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    // A path ends at its first NUL wherever it is handed on, so a line holding one would name
    // another file than the one it spells out; it is skipped like an escaped "%00".
    if (line.find('\0') != std::string_view::npos) continue;
    std::string path = PathOfFileUri(line);
    if (!path.empty()) paths.push_back(std::move(path));
  }
  return paths;
}

std::string FileUriFromPath(std::string_view path) {
  if (path.empty() || path.front() != '/') return {};
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (const char c : path) {
    const auto byte = static_cast<uint8_t>(c);
    const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                            c == '~' || c == '/';
    if (unreserved) {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xF];
    }
  }
  return uri;
}

}  // namespace ZR::Platform
