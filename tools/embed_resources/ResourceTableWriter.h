#pragma once
// The writer of a generated embedded-resource table (a C++ source holding the bytes and a
// registration function, and its header), shared by the build-time tools that make such tables:
// tools/embed_resources (files under a folder) and tools/artwork (drawn images). The lookup side
// is ZRFramework/Platform/EmbeddedResources.h.
#include <string>
#include <vector>

namespace ZR::Tools {

struct ResourceTableEntry {
  std::string type;    // upper case ("GDIPLUS")
  std::string name;    // as MakeEmbeddedResourceName makes it ("PAD_ON_PNG")
  std::string origin;  // where the bytes came from, for comments and error messages
  std::vector<unsigned char> bytes;
};

// True for a C identifier (the registration function's name must be one).
bool IsIdentifier(const std::string &text);

// Writes the table of the entries to sourcePath and the declaration of the registration function
// to headerPath. The entries are sorted by type, then name, as the lookup needs; two entries of
// one type and name are an error. generator names the tool in the files' first comment. Files
// whose text would not change are left alone, so that an unchanged table rebuilds nothing. On
// failure returns false with the reason in error.
bool WriteResourceTable(std::vector<ResourceTableEntry> entries, const std::string &sourcePath,
                        const std::string &headerPath, const std::string &function,
                        const std::string &generator, std::string &error);

// Writes text to path through a temporary file in the same folder, unless the file already
// holds exactly that text. False when the file cannot be written.
bool WriteFileIfChanged(const std::string &path, const std::string &text);

}  // namespace ZR::Tools
