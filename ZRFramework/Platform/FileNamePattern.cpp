// File-name patterns with the wildcards and case rules of the Windows folder listing.
#include <cstddef>
#include <string_view>
#include <vector>

#include "ZRFramework/Platform/FileSystem.h"

namespace ZR::Platform {

namespace {

constexpr char32_t kStar = 0x110000;      // beyond every code point: cannot come from a name
constexpr char32_t kQuestion = 0x110001;

char32_t FoldAscii(char32_t c) { return (c >= U'A' && c <= U'Z') ? c + (U'a' - U'A') : c; }

// Splits UTF-8 text into characters. A byte that does not start a well-formed sequence stands
// for itself (mapped above the code points), so "?" still takes exactly one unit for it.
std::vector<char32_t> Decode(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
      length = 1;
      c = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      c = lead & 0x07;
    }
    bool valid = length != 0 && i + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
      } else {
        c = (c << 6) | (next & 0x3F);
      }
    }
    if (valid && ((length == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) ||
                  (length == 4 && (c < 0x10000 || c > 0x10FFFF)))) {
      valid = false;
    }
    if (valid) {
      out.push_back(FoldAscii(c));
      i += length;
    } else {
      out.push_back(0x120000 + lead);
      i += 1;
    }
  }
  return out;
}

std::vector<char32_t> DecodePattern(std::string_view pattern) {
  std::vector<char32_t> out = Decode(pattern);
  for (char32_t &c : out) {
    if (c == U'*') {
      c = kStar;
    } else if (c == U'?') {
      c = kQuestion;
    }
  }
  return out;
}

// Classic wildcard match: on a mismatch, let the last "*" take one more character and retry.
bool Match(const std::vector<char32_t> &name, const std::vector<char32_t> &pattern) {
  size_t n = 0;
  size_t p = 0;
  size_t starPattern = std::string_view::npos;
  size_t starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == kQuestion || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == kStar) {
      starPattern = p++;
      starName = n;
    } else if (starPattern != std::string_view::npos) {
      p = starPattern + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == kStar) {
    ++p;
  }
  return p == pattern.size();
}

}  // namespace

bool MatchFileNamePattern(std::string_view name, std::string_view pattern) {
  const std::vector<char32_t> decodedName = Decode(name);
  std::vector<char32_t> decodedPattern = DecodePattern(pattern);
  if (Match(decodedName, decodedPattern)) {
    return true;
  }
  const size_t count = decodedPattern.size();
  if (count >= 2 && decodedPattern[count - 1] == kStar && decodedPattern[count - 2] == U'.') {
    decodedPattern.resize(count - 2);
    return Match(decodedName, decodedPattern);
  }
  return false;
}

}  // namespace ZR::Platform
