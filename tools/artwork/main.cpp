// Build-time generator of the program's artwork.
//
//   artwork <table.json> <image folder> <out.cpp> <out.h> <function>
//
// Draws every image of the table (tools/artwork/ArtworkTable.h), writes each as a PNG file into
// the image folder for viewing, and writes their bytes as an embedded-resource table of its own
// (the images' resource types and file names as resource names) with the registration function
// <function>. Files whose bytes would not change are left alone, so builds stay incremental.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ZRFramework/Platform/EmbeddedResources.h"
#include "tools/artwork/ArtworkDrawing.h"
#include "tools/artwork/ArtworkTable.h"
#include "tools/embed_resources/ResourceTableWriter.h"

int main(int argc, char **argv) {
  if (argc != 6) {
    std::cerr << "usage: artwork <table.json> <image folder> <out.cpp> <out.h> <function>\n";
    return 2;
  }
  const std::string tablePath = argv[1];
  const std::string folder = argv[2];
  const std::string sourcePath = argv[3];
  const std::string headerPath = argv[4];
  const std::string function = argv[5];
  if (!ZR::Tools::IsIdentifier(function)) {
    std::cerr << "artwork: \"" << function << "\" is not a function name\n";
    return 1;
  }
  std::ifstream in(tablePath, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    std::cerr << "artwork: cannot read " << tablePath << "\n";
    return 1;
  }
  std::vector<ZR::Tools::ResourceTableEntry> resources;
  try {
    const ZR::Tools::ArtworkTable table = ZR::Tools::ParseArtworkTable(text);
    for (const ZR::Tools::ArtworkImage &image : ZR::Tools::DrawArtwork(table)) {
      ZR::Tools::ResourceTableEntry resource;
      resource.type = image.type;
      resource.name = ZR::Platform::MakeEmbeddedResourceName(image.file);
      resource.origin = "tools/artwork/Artwork.json: " + image.file;
      resource.bytes = ZR::Tools::EncodeArtworkPng(image);
      const std::string path = folder + "/" + image.file;
      if (!ZR::Tools::WriteFileIfChanged(
              path, std::string(resource.bytes.begin(), resource.bytes.end()))) {
        std::cerr << "artwork: cannot write " << path << "\n";
        return 1;
      }
      resources.push_back(std::move(resource));
    }
  } catch (const ZR::Tools::ArtworkTableError &error) {
    std::cerr << "artwork: " << tablePath << ": " << error.what() << "\n";
    return 1;
  }
  std::string error;
  if (!ZR::Tools::WriteResourceTable(std::move(resources), sourcePath, headerPath, function,
                                     "tools/artwork from tools/artwork/Artwork.json", error)) {
    std::cerr << "artwork: " << error << "\n";
    return 1;
  }
  return 0;
}
