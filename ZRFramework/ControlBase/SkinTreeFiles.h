#pragma once
// The files that the descriptor editors' export and the code generator write into a skin tree.
//
// Every file and every folder they write must lie below the tree's real root: each folder on the
// way is resolved with its links and checked (folders are made one level at a time, each checked
// before the next), and a file name that is a symbolic link is refused, not followed, wherever it
// leads. A refused path is named in the error and nothing is written there.
//
// A save of several files stages them first: each is written whole to a temporary file beside
// its place, and only when every one is staged are they renamed into place, in the order they
// were staged. A failure while staging replaces nothing. A rename can still fail after others
// succeeded (the disk changed under the save); then the error lists what was replaced and what
// was not. The folders a save made on the way are removed again when it fails, once empty
// (deepest first; those that were there before stay, empty or not). User-interface thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ZRFramework/ObjectBase/ResultCodes.h"

namespace ZR {

namespace Platform {
class LAtomicFileWriter;
}

// The result of a save that replaced some of its files but not all.
inline constexpr ZRRESULT kSkinTreeWrittenInPart = static_cast<ZRRESULT>(0x80040210u);

class LSkinTreeFiles {
 public:
  // The tree whose files are written: its root folder as the program names it.
  explicit LSkinTreeFiles(std::string root);
  // What was staged and not committed is removed, as Abandon does.
  ~LSkinTreeFiles();
  LSkinTreeFiles(const LSkinTreeFiles &) = delete;
  LSkinTreeFiles &operator=(const LSkinTreeFiles &) = delete;

  const std::string &GetRoot() const { return mRoot; }

  // Makes the folder (a path below the root) and every missing folder on its way; they belong
  // to the save, which keeps them when it commits. Throws std::runtime_error
  // "cannot make <folder>: <reason>".
  void MakeFolder(const std::string &folder);
  // Writes the bytes to a temporary file beside the path, its folders made; nothing is replaced
  // yet. Throws std::runtime_error "cannot write <path>: <reason>"; nothing of that file stays.
  void Stage(const std::string &path, std::string_view bytes);
  // The place of the file, for a look at what it holds before it is written: empty when the path
  // would be refused or a folder on its way is missing.
  std::string FindFile(const std::string &path) const;
  // The place of a file to read: its path with every link resolved, when that lies below the
  // tree's real root. Empty, with error set to ENOENT when nothing is there (a dangling link
  // included), to Platform::kOutsideFolderError when it leads out of the tree, and to the errno
  // of the resolution when the path cannot be resolved (ENAMETOOLONG, ELOOP, EACCES ...).
  std::string FindFileToRead(const std::string &path, int &error) const;
  // Renames every staged file into place. 0 when all were replaced (or none was staged), and the
  // folders made are kept; else E_FAIL when none was, kSkinTreeWrittenInPart when some were,
  // with the reason and both lists in errorText, and the folders made that are left empty are
  // removed.
  ZRRESULT Commit(std::string *errorText = nullptr);
  // Removes what was staged, and the folders made for it that are empty.
  void Abandon();
  // The paths replaced by the last Commit, as they were staged.
  const std::vector<std::string> &GetReplaced() const { return mReplaced; }

 private:
  struct SStaged;
  // The path below the root, "/"-separated; throws "<verb> <path>: <reason>" when it is not one.
  std::string RelativePath(const std::string &path, const char *verb) const;
  // The folders made since the last commit, deepest first, each only while it is empty.
  void RemoveMadeFolders();

  std::string mRoot;
  std::vector<SStaged> mStaged;
  // The real paths of the folders made since the last commit, in the order made.
  std::vector<std::string> mMadeFolders;
  std::vector<std::string> mReplaced;
};

// A refusal or an errno of the functions here as a reason for the user.
std::string DescribeSkinTreeError(int error, const std::string &root);

// One file written into the tree alone, as a save of one file. 0; E_FAIL with
// "cannot write <path>: <reason>" in errorText.
ZRRESULT WriteSkinTreeFile(const std::string &root, const std::string &path, std::string_view bytes,
                           std::string *errorText = nullptr);
// A folder of the tree made as MakeFolder does. 0; E_FAIL with "cannot make <folder>: <reason>".
ZRRESULT MakeSkinTreeFolder(const std::string &root, const std::string &folder,
                            std::string *errorText = nullptr);

}  // namespace ZR
