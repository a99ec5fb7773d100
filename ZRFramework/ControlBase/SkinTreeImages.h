#pragma once
// The image and mask files a load of a skin tree names, checked as the JSON and the XML readers
// meet them: what a tree's images cost is bounded at load, whichever reader reads the tree.
#include <cstdint>
#include <optional>
#include <string>

#include "ZRFramework/ControlBase/SkinTreeBudget.h"

namespace ZR {

// Checks the image file at path that the document names, once in a load for each file: a file
// is known by its device and inode, however many names, links and hard links reach it, as the
// bitmap cache knows it when it is drawn, and by its size and change time, so that a file
// rewritten in place or one that took a deleted file's inode is another file, checked and counted
// anew. The file is opened as a regular file only (a named pipe, a device or a link to one is
// refused at once, never waited on), its header and chunks pass InspectPngFile, and its pixels
// count against the load's bound (CSkinTreeBudget::CountImagePixels, which raises
// CSkinTreeRefusedError past it). The size counted is recorded under path in the tree's pixel
// budget (CCountedImageFiles): the tree's parts draw the file only at that size. Nothing when the
// file passes; else why not, "could not be read: <path>: <reason>" or "could not be decoded:
// <path>: <reason>", for the caller to name the kind of file and where it is named.
std::optional<std::string> CheckSkinImageFile(CSkinTreeBudget &budget, const std::string &path,
                                              const std::string &documentName);

// The pixels CheckSkinImageFile counted for the file it checked under path; 0 for a name it did
// not check.
uint64_t CountedSkinImagePixels(const CSkinTreeBudget &budget, const std::string &path);

}  // namespace ZR
