/*
 * Writes files below one root folder as a single save: Stage hands each file's bytes to its own
 * atomic writer, Commit puts them in place in staging order, and Abandon, which the destructor
 * also runs, drops what was not committed. A path is first checked as text by RelativePath and
 * then resolved on disk by the Platform functions. mStaged and mMadeFolders carry the save from
 * call to call. WriteSkinTreeFile and MakeSkinTreeFolder wrap one file or one folder in a whole
 * save and report a refusal as E_FAIL.
 */
#include "ZRFramework/ControlBase/SkinTreeFiles.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "ZRFramework/Platform/AtomicFile.h"
#include "ZRFramework/Platform/FileSystem.h"

namespace ZR {

namespace {

std::string JoinList(const std::vector<std::string> &paths) {
  std::string text;
  for (const std::string &path : paths) text += (text.empty() ? "" : ", ") + path;
  return text.empty() ? std::string("none") : text;
}

}  // namespace

std::string DescribeSkinTreeError(int error, const std::string &root) {
  if (error == Platform::kOutsideFolderError) {
    return "it leads to no place below the skin tree " + root +
           " (a symbolic link or \"..\" on its way leads out of it, or it is a symbolic link itself)";
  }
  return Platform::DescribeFileError(error);
}

// One file waiting for Commit. Errors name it by path, while the lists of replaced and not
// replaced files use relative.
struct LSkinTreeFiles::SStaged {
  std::string path;
  std::string relative;
  std::unique_ptr<Platform::LAtomicFileWriter> writer;
};

LSkinTreeFiles::LSkinTreeFiles(std::string root) : mRoot(std::move(root)) {}

LSkinTreeFiles::~LSkinTreeFiles() { Abandon(); }

std::string LSkinTreeFiles::RelativePath(const std::string &path, const char *verb) const {
  // The closing slash keeps sibling folders out: below the root "/a/skin", "/a/skin/x.json" gives
  // "x.json", but "/a/skins/x.json" is refused.
  const std::string prefix = !mRoot.empty() && mRoot.back() == '/' ? mRoot : mRoot + "/";
  // A path must be longer than the prefix, so the root itself is refused. Only text is compared
  // here; ".." and links are left to the resolution on disk.
  if (mRoot.empty() || path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) {
    throw std::runtime_error(std::string(verb) + " " + path + ": it is not below the skin tree " + mRoot);
  }
  return path.substr(prefix.size());
}

void LSkinTreeFiles::MakeFolder(const std::string &folder) {
  const std::string relative = RelativePath(folder, "cannot make");
  const Platform::SysResultT<std::string> made =
      Platform::ResolveInsideFolder(mRoot, relative, true, true, &mMadeFolders);
  if (!made) throw std::runtime_error("cannot make " + folder + ": " + DescribeSkinTreeError(made.error, mRoot));
}

void LSkinTreeFiles::Stage(const std::string &path, std::string_view bytes) {
  const std::string relative = RelativePath(path, "cannot write");
  const Platform::SysResultT<std::string> place =
      Platform::ResolveInsideFolder(mRoot, relative, true, false, &mMadeFolders);
  if (!place) throw std::runtime_error("cannot write " + path + ": " + DescribeSkinTreeError(place.error, mRoot));
  auto writer = std::make_unique<Platform::LAtomicFileWriter>(place.value);
  // The folders on the way are resolved by now, so the file name is the last step where a link
  // could redirect the write.
  writer->SetFollowLinks(false);
  // Each step runs only when the one before returned 0, so error keeps the first failure.
  int error = writer->Begin();
  if (error == 0) error = writer->Write(bytes);
  if (error == 0) error = writer->Prepare();
  if (error != 0) throw std::runtime_error("cannot write " + path + ": " + DescribeSkinTreeError(error, mRoot));
  // Only a fully prepared file gets here. When a file fails, those staged before it stay pending
  // until the caller commits or abandons them.
  mStaged.push_back(SStaged{path, relative, std::move(writer)});
}

std::string LSkinTreeFiles::FindFile(const std::string &path) const {
  try {
    const Platform::SysResultT<std::string> place = Platform::ResolveInsideFolder(mRoot, RelativePath(path, ""), false);
    return place ? place.value : std::string();
  } catch (const std::exception &) {
    // A path that is not below the root makes RelativePath throw; the caller sees the same empty
    // answer as for a missing folder.
    return std::string();
  }
}

std::string LSkinTreeFiles::FindFileToRead(const std::string &path, int &error) const {
  std::string relative;
  try {
    relative = RelativePath(path, "cannot read");
  } catch (const std::exception &) {
    error = Platform::kOutsideFolderError;
    return std::string();
  }
  const size_t slash = relative.rfind('/');
  const std::string name = slash == std::string::npos ? relative : relative.substr(slash + 1);
  // The final check compares real paths, so the root has to be resolved too: if mRoot is reached
  // through a link, its own text would not match.
  const Platform::SysResultT<std::string> resolvedRoot = Platform::ResolveRealPath(mRoot);
  if (!resolvedRoot) {
    error = resolvedRoot.error;
    return std::string();
  }
  const std::string &root = resolvedRoot.value;
  std::string folder = root;
  // "sub/a.json" is split into the folder "sub", resolved here, and the name "a.json"; a path
  // without a slash uses the real root as its folder.
  if (slash != std::string::npos) {
    const Platform::SysResultT<std::string> resolved =
        Platform::ResolveInsideFolder(mRoot, relative.substr(0, slash), false, true);
    if (!resolved) {
      error = resolved.error;
      return std::string();
    }
    folder = resolved.value;
  }
  // These names stand for a folder, not a file: "sub/.." would lead back to the root.
  if (name.empty() || name == "." || name == "..") {
    error = Platform::kOutsideFolderError;
    return std::string();
  }
  const Platform::SysResultT<std::string> place = Platform::ResolveRealPath(folder + "/" + name);
  if (!place) {
    // ENOENT: nothing there, or a link that leads nowhere, and a read finds nothing. Any other
    // failure refuses the read: where the path leads is not known, and the system may still
    // follow it out of the tree (a chain of links whose end is too long a path to resolve).
    error = place.error;
    return std::string();
  }
  const std::string &real = place.value;
  // A link may lead to the root itself, which is no file below it, so equality is refused
  // separately.
  if (real == root || !Platform::IsPathAtOrBelow(root, real)) {
    error = Platform::kOutsideFolderError;
    return std::string();
  }
  error = 0;
  return real;
}

ZRRESULT LSkinTreeFiles::Commit(std::string *errorText) {
  mReplaced.clear();
  std::vector<SStaged> staged;
  // Emptying mStaged at once leaves nothing for a later Abandon, the destructor's included, to
  // undo a second time.
  staged.swap(mStaged);
  for (size_t i = 0; i < staged.size(); ++i) {
    const int error = staged[i].writer->Commit();
    if (error == 0) {
      mReplaced.push_back(staged[i].relative);
      continue;
    }
    std::vector<std::string> notReplaced;
    // Starts at the file that failed. If B fails among A, B and C, A is listed as replaced, B and
    // C as not, and the result is kSkinTreeWrittenInPart.
    for (size_t j = i; j < staged.size(); ++j) {
      staged[j].writer->Abandon();
      notReplaced.push_back(staged[j].relative);
    }
    if (errorText != nullptr) {
      *errorText = "cannot write " + staged[i].path + ": " + DescribeSkinTreeError(error, mRoot);
      if (!mReplaced.empty()) {
        *errorText += "; replaced: " + JoinList(mReplaced) + "; not replaced: " + JoinList(notReplaced);
      }
    }
    RemoveMadeFolders();
    return mReplaced.empty() ? E_FAIL : kSkinTreeWrittenInPart;
  }
  // Forgetting the folders is what keeps them; otherwise the destructor would remove the empty
  // ones.
  mMadeFolders.clear();
  return S_OK;
}

void LSkinTreeFiles::Abandon() {
  // The writers go first, because RemoveMadeFolders takes away only empty folders, and a temporary
  // file left inside would hold its folder back.
  for (SStaged &staged : mStaged) staged.writer->Abandon();
  mStaged.clear();
  RemoveMadeFolders();
}

void LSkinTreeFiles::RemoveMadeFolders() {
  // A folder is made after its parent, so the last made goes first. One that is not empty
  // (a replaced file, or anything put there meanwhile) stays, and so do its parents.
  for (auto folder = mMadeFolders.rbegin(); folder != mMadeFolders.rend(); ++folder) {
    Platform::RemoveEmptyFolderInside(mRoot, *folder);
  }
  mMadeFolders.clear();
}

ZRRESULT WriteSkinTreeFile(const std::string &root, const std::string &path, std::string_view bytes,
                           std::string *errorText) {
  LSkinTreeFiles files(root);
  try {
    files.Stage(path, bytes);
  } catch (const std::exception &error) {
    if (errorText != nullptr) *errorText = error.what();
    // On return the destructor of files also clears the folders made for the file that could not
    // be staged.
    return E_FAIL;
  }
  return files.Commit(errorText);
}

ZRRESULT MakeSkinTreeFolder(const std::string &root, const std::string &folder, std::string *errorText) {
  try {
    LSkinTreeFiles files(root);
    files.MakeFolder(folder);
    // Nothing staged: the commit keeps the folders made.
    return files.Commit(errorText);
  } catch (const std::exception &error) {
    if (errorText != nullptr) *errorText = error.what();
    // By now files has been destroyed with the try block, so its destructor has already dealt with
    // folders made before the failure.
    return E_FAIL;
  }
}

}  // namespace ZR
