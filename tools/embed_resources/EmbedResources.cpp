// Build-time generator of the embedded-resource table.
//
//   embed_resources <out.cpp> <out.h> <function> <resource folder> <list file>
//
// The list file names the files to embed, one path relative to the resource folder per line.
// The first folder of each path is the resource's type (upper-cased); the file name, upper-cased
// with "." and " " turned into "_", is its name, so "GDIPLUS/pad on.png" becomes GDIPLUS /
// PAD_ON_PNG. A file that sits directly in the resource folder has no type and two files with
// the same type and name are errors. The outputs depend only on the listed files' paths and
// bytes, and are rewritten only when their text changes, so builds stay incremental.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ZRFramework/Platform/EmbeddedResources.h"
#include "tools/embed_resources/ResourceTableWriter.h"

namespace {

std::string UpperAscii(std::string text) {
  for (char &c : text) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return text;
}

bool ReadFile(const std::string &path, std::vector<unsigned char> &bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 6) {
    std::cerr << "usage: embed_resources <out.cpp> <out.h> <function> <resource folder> <list file>\n";
    return 2;
  }
  const std::string sourcePath = argv[1];
  const std::string headerPath = argv[2];
  const std::string function = argv[3];
  const std::string folder = argv[4];
  const std::string listPath = argv[5];
  if (!ZR::Tools::IsIdentifier(function)) {
    std::cerr << "embed_resources: \"" << function << "\" is not a function name\n";
    return 1;
  }
  std::ifstream list(listPath, std::ios::binary);
  if (!list) {
    std::cerr << "embed_resources: cannot read the list " << listPath << "\n";
    return 1;
  }
  std::vector<ZR::Tools::ResourceTableEntry> resources;
  std::string line;
  while (std::getline(list, line)) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (line.empty()) {
      continue;
    }
    const size_t firstSlash = line.find('/');
    const size_t lastSlash = line.rfind('/');
    if (firstSlash == std::string::npos || firstSlash == 0 || lastSlash + 1 == line.size()) {
      std::cerr << "embed_resources: " << folder << "/" << line
                << " is not inside a type folder (such as GDIPLUS/ or ZRJSON/)\n";
      return 1;
    }
    ZR::Tools::ResourceTableEntry resource;
    resource.type = UpperAscii(line.substr(0, firstSlash));
    resource.name = ZR::Platform::MakeEmbeddedResourceName(line.substr(lastSlash + 1));
    resource.origin = line;
    if (!ReadFile(folder + "/" + line, resource.bytes)) {
      std::cerr << "embed_resources: cannot read " << folder << "/" << line << "\n";
      return 1;
    }
    resources.push_back(std::move(resource));
  }
  std::string error;
  if (!ZR::Tools::WriteResourceTable(std::move(resources), sourcePath, headerPath, function,
                                     "tools/embed_resources from a resource folder", error)) {
    std::cerr << "embed_resources: " << error << "\n";
    return 1;
  }
  return 0;
}
