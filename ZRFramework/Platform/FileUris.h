#pragma once
// Local file names as URIs and back: the text/uri-list of a file drag, and the file URI that
// opens a document with the desktop's default application. Plain code; no library involved.
#include <string>
#include <string_view>
#include <vector>

namespace ZR::Platform {

// The local paths of a text/uri-list (RFC 2483: one URI a line, lines ended by CR LF or LF,
// "#" lines are comments), in the list's order and whole, however long. Only "file" URIs of
// this computer (no host or "localhost") count; others, empty paths, malformed escapes and lines
// that hold a NUL byte, raw or escaped, are skipped (NULs that end the list are not part of it).
std::vector<std::string> PathsFromUriList(std::string_view uriList);

// The "file://" URI of an absolute path, each byte outside the unreserved characters and "/"
// percent-encoded. Empty for a path that is not absolute.
std::string FileUriFromPath(std::string_view path);

}  // namespace ZR::Platform
