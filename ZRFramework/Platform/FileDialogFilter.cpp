/*
 * Turns the filter and extension texts of the file dialogs into patterns and a bare extension, and
 * applies them to file names. Matching is left to MatchFileNamePattern, and the functions keep no
 * state.
 */
#include "ZRFramework/Platform/FileDialogFilter.h"

#include "ZRFramework/Platform/FileSystem.h"

namespace ZR::Platform {

namespace {

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') {
    text.remove_prefix(1);
  }
  while (!text.empty() && text.back() == ' ') {
    text.remove_suffix(1);
  }
  return text;
}

// Gives one part more than there are separators, empty ones included; the parts view the caller's
// text.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

std::vector<FileDialogFilter> ParseFileDialogFilters(std::string_view filterText) {
  std::vector<FileDialogFilter> filters;
  const std::vector<std::string_view> fields = Split(filterText, '|');
  // A last field without a partner is skipped: "A|*.a|" splits into "A", "*.a" and "", and the
  // loop stops at i = 2 because 3 < 3 fails.
  for (size_t i = 0; i + 1 < fields.size(); i += 2) {
    FileDialogFilter filter;
    filter.description = std::string(fields[i]);
    for (std::string_view pattern : Split(fields[i + 1], ';')) {
      pattern = TrimSpaces(pattern);
      if (!pattern.empty()) {
        filter.patterns.emplace_back(pattern);
      }
    }
    if (!filter.patterns.empty()) {
      filters.push_back(std::move(filter));
    }
  }
  return filters;
}

bool FileDialogFilterMatches(const FileDialogFilter &filter, std::string_view fileName) {
  for (const std::string &pattern : filter.patterns) {
    if (MatchFileNamePattern(fileName, pattern)) {
      return true;
    }
  }
  return false;
}

std::string ParseDefaultExtension(std::string_view text) {
  const size_t dot = text.rfind('.');
  const std::string_view extension = dot == std::string_view::npos ? text : text.substr(dot + 1);
  // A wildcard, separator or space means the text is no plain extension: "*.*" leaves "*" after
  // the dot and gives an empty result.
  if (extension.find_first_of("*?/;| ") != std::string_view::npos) {
    return {};
  }
  return std::string(extension);
}

// Dots in folder names do not count: "/a.b/song" has no extension, while ".song" and "song." both
// have one.
bool FileNameHasExtension(std::string_view path) {
  const size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return name.find('.') != std::string_view::npos;
}

std::string AppendDefaultExtension(std::string_view path, std::string_view extension) {
  std::string result(path);
  // An empty path or one ending in "/" has no file name to extend. "/a.b/song" with "TRX88"
  // becomes "/a.b/song.TRX88".
  if (!extension.empty() && !path.empty() && path.back() != '/' && !FileNameHasExtension(path)) {
    result += '.';
    result += extension;
  }
  return result;
}

}  // namespace ZR::Platform
