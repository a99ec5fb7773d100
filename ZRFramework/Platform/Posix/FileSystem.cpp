// Files and folders through POSIX calls.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "ZRFramework/Platform/FileSystem.h"

namespace ZR::Platform {

namespace {

template <typename T>
SysResultT<T> FailWithErrno() {
  // Reads errno as it stands, so no other call, such as a close, may come between the failure and
  // this one.
  return SysResultT<T>::Failure(errno);
}

// Folds A to Z alone, whatever the locale; the bytes of a UTF-8 sequence pass through unchanged.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Windows listed names without regard to case; equal names in different case follow byte order,
// so that the order is total and the same on every run.
bool ListingOrder(const std::string &a, const std::string &b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const auto ca = static_cast<unsigned char>(FoldAscii(a[i]));
    const auto cb = static_cast<unsigned char>(FoldAscii(b[i]));
    if (ca != cb) {
      return ca < cb;
    }
  }
  // One name is the beginning of the other here, so the shorter goes first: "ab" before "abc".
  if (a.size() != b.size()) {
    return a.size() < b.size();
  }
  // Reached when the names differ in case at most: "A.txt" goes before "a.txt", as 0x41 is less
  // than 0x61.
  return a < b;
}

// EISDIR for a folder, kNotARegularFileError for anything else that is not a regular file.
int NotARegularFile(const struct stat &info) {
  if (S_ISDIR(info.st_mode)) {
    return EISDIR;
  }
  return S_ISREG(info.st_mode) ? 0 : kNotARegularFileError;
}

SFileStatus StatusOf(const struct stat &info) {
  SFileStatus status;
  // Device and inode together name a file whatever path led to it; an inode number alone repeats
  // across file systems.
  status.identity = SFileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
  status.regular = S_ISREG(info.st_mode);
  status.size = static_cast<int64_t>(info.st_size);
  // Whole nanoseconds: 2 seconds and 5 nanoseconds give 2000000005. The cast comes first so that
  // the product is computed in 64 bits.
  status.changedNs = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  status.statusChangedNs = static_cast<int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
  return status;
}

// Closing the DIR also closes the descriptor that fdopendir took over.
struct DirCloser {
  void operator()(DIR *dir) const { closedir(dir); }
};

// A folder's descriptor, closed when it goes.
class LOpenFolder {
 public:
  // Takes ownership of the descriptor. The negative result of a failed open may be passed as it is
  // and makes an empty object.
  explicit LOpenFolder(int fd) : mFd(fd) {}
  ~LOpenFolder() { Reset(); }
  LOpenFolder(const LOpenFolder &) = delete;
  LOpenFolder &operator=(const LOpenFolder &) = delete;
  // The folder held so far is closed before the new one is taken, and the source is emptied so
  // that its destructor does not close the same descriptor again.
  LOpenFolder &operator=(LOpenFolder &&other) noexcept {
    Reset();
    mFd = other.mFd;
    other.mFd = -1;
    return *this;
  }
  explicit operator bool() const { return mFd >= 0; }
  int Get() const { return mFd; }

 private:
  void Reset() {
    if (mFd >= 0) close(mFd);
    mFd = -1;
  }
  int mFd;
};

// The probe of ScopedFolderRemovalProbe on this thread, if any.
thread_local const std::function<void()> *tRemovalProbe = nullptr;

}  // namespace

SysResultT<int> OpenFile(const std::string &path, uint32_t flags) {
  // Only regular files are opened. A named pipe would block open(2) until another process
  // writes to it, and reads from it or from a device never end where a file would; a name
  // that is one is looked at before it is opened, and the open itself does not wait, so that
  // one swapped in between is refused as well.
  struct stat info {};
  // A failing stat is no error yet: the file may be about to be created, and for other causes the
  // open below reports its own error.
  if (stat(path.c_str(), &info) == 0) {
    if (const int error = NotARegularFile(info); error != 0) {
      return SysResultT<int>::Failure(error);
    }
  }
  int openFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  // Writing opens for reading too. Nothing here truncates, so an existing file keeps its content
  // until the caller changes it.
  openFlags |= (flags & kFileOpenWrite) ? O_RDWR : O_RDONLY;
  if (flags & kFileOpenCreate) {
    openFlags |= O_CREAT;
    // Exclusive counts just together with create; then a name that already exists fails with
    // EEXIST.
    if (flags & kFileOpenExclusive) {
      openFlags |= O_EXCL;
    }
  }
  int fd = -1;
  do {
    fd = open(path.c_str(), openFlags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    return FailWithErrno<int>();
  }
  // Checks what was really opened, since the name may have come to mean something else after the
  // stat above.
  int error = fstat(fd, &info) == 0 ? NotARegularFile(info) : errno;
  // Reads and writes of the file may wait as usual.
  if (error == 0 && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    error = errno;
  }
  if (error != 0) {
    // The error is already saved in a local, so whatever close does to errno does not matter.
    close(fd);
    return SysResultT<int>::Failure(error);
  }
  return SysResultT<int>::Success(fd);
}

std::string DescribeFileError(int error) {
  // kNotARegularFileError is this program's own code, so strerror has no text for it.
  return error == kNotARegularFileError ? std::string("not a regular file") : std::string(std::strerror(error));
}

int CloseFile(int fd) {
  // Never retried: after EINTR the descriptor is already released on Linux.
  return close(fd) == 0 ? 0 : errno;
}

SysResultT<int64_t> SeekFile(int fd, int64_t offset, int origin) {
  int whence = SEEK_SET;
  switch (origin) {
    case kSeekFromStart:
      whence = SEEK_SET;
      break;
    case kSeekFromCurrent:
      whence = SEEK_CUR;
      break;
    case kSeekFromEnd:
      whence = SEEK_END;
      break;
    default:
      return SysResultT<int64_t>::Failure(EINVAL);
  }
  // A position past the end is allowed and does not lengthen the file; one before the start fails
  // with EINVAL.
  const off_t position = lseek(fd, static_cast<off_t>(offset), whence);
  if (position < 0) {
    return FailWithErrno<int64_t>();
  }
  return SysResultT<int64_t>::Success(static_cast<int64_t>(position));
}

// Repeats read until the buffer is full or the file ends, so a count below size means the end was
// reached. With size 10, reads of 6 and then 4 bytes give 10. After an error the bytes already
// read are not reported, though the file position has moved past them.
SysResultT<size_t> ReadFile(int fd, void *buffer, size_t size) {
  auto *bytes = static_cast<unsigned char *>(buffer);
  size_t done = 0;
  while (done < size) {
    const ssize_t got = read(fd, bytes + done, size - done);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return FailWithErrno<size_t>();
    }
    if (got == 0) {
      break;
    }
    done += static_cast<size_t>(got);
  }
  return SysResultT<size_t>::Success(done);
}

// Success means that all bytes were written, as short writes are continued from where they
// stopped. On failure some of the data may already be in the file.
SysResultT<size_t> WriteFile(int fd, const void *data, size_t size) {
  const auto *bytes = static_cast<const unsigned char *>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t put = write(fd, bytes + done, size - done);
    if (put < 0) {
      if (errno == EINTR) {
        continue;
      }
      return FailWithErrno<size_t>();
    }
    // No progress and no errno: treated as an error, or the loop could spin forever.
    if (put == 0) {
      return SysResultT<size_t>::Failure(EIO);
    }
    done += static_cast<size_t>(put);
  }
  return SysResultT<size_t>::Success(done);
}

SysResultT<int64_t> GetFileLength(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    return FailWithErrno<int64_t>();
  }
  return SysResultT<int64_t>::Success(static_cast<int64_t>(info.st_size));
}

// Also lengthens: a size beyond the end adds zero bytes. The file position stays where it was.
int TruncateFile(int fd, int64_t size) {
  if (size < 0) {
    return EINVAL;
  }
  int result = 0;
  do {
    result = ftruncate(fd, static_cast<off_t>(size));
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

// Removes the name itself: a symbolic link goes and its target stays.
int RemoveFile(const std::string &path) { return unlink(path.c_str()) == 0 ? 0 : errno; }

SysResultT<std::vector<uint8_t>> ReadWholeFile(const std::string &path, size_t maxSize, SFileStatus *status) {
  using Result = SysResultT<std::vector<uint8_t>>;
  const SysResultT<int> opened = OpenFile(path, kFileOpenRead);
  if (!opened) {
    return Result::Failure(opened.error);
  }
  const int fd = opened.value;
  // Status and content come from the same descriptor, so they belong to one file even if the path
  // is replaced meanwhile.
  const SysResultT<SFileStatus> read = GetFileStatus(fd);
  if (!read) {
    CloseFile(fd);
    return Result::Failure(read.error);
  }
  // Checked before the buffer is allocated. The limit is inclusive: with maxSize 100, a file of
  // 100 bytes is read and one of 101 gives EFBIG.
  if (read.value.size < 0 || static_cast<uint64_t>(read.value.size) > maxSize) {
    CloseFile(fd);
    return Result::Failure(EFBIG);
  }
  // Filled in before the read, so it may be set even when the read then fails.
  if (status != nullptr) *status = read.value;
  // The size is fixed here; bytes appended to the file from now on are not read.
  std::vector<uint8_t> bytes(static_cast<size_t>(read.value.size));
  const SysResultT<size_t> got = ReadFile(fd, bytes.data(), bytes.size());
  CloseFile(fd);
  if (!got) {
    return Result::Failure(got.error);
  }
  // A file that shrank while it was read gives what was there.
  bytes.resize(got.value);
  return Result::Success(std::move(bytes));
}

// Two equal keys mean the file looks unchanged. A replacement by rename shows in the inode, and a
// rewrite whose modification time was set back still shows in the status change time. Device 1,
// inode 2, size 30 and times 4 and 5 give "1:2:30:4:5".
std::string FileVersionKey(const SFileStatus &status) {
  return std::to_string(status.identity.device) + ":" + std::to_string(status.identity.inode) + ":" +
         std::to_string(status.size) + ":" + std::to_string(status.changedNs) + ":" +
         std::to_string(status.statusChangedNs);
}

// Follows links, so the status is that of the target and a dangling link gives ENOENT.
SysResultT<SFileStatus> GetFileStatus(const std::string &path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    return FailWithErrno<SFileStatus>();
  }
  return SysResultT<SFileStatus>::Success(StatusOf(info));
}

SysResultT<SFileStatus> GetFileStatus(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    return FailWithErrno<SFileStatus>();
  }
  return SysResultT<SFileStatus>::Success(StatusOf(info));
}

// True for anything but a folder, so also for a pipe or device that OpenFile refuses. A dangling
// link, or a path that may not be searched, gives false.
bool FileExists(const std::string &path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const std::string &path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int CreateFolder(const std::string &path, mode_t mode) {
  return mkdir(path.c_str(), mode) == 0 ? 0 : errno;
}

int CreateFolderPath(const std::string &path, mode_t mode) {
  if (path.empty()) {
    return ENOENT;
  }
  // The search starts at 1 to pass over the slash of the root: "/a/b/c" makes "/a" and "/a/b" here
  // and the whole path after the loop.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    // The result is ignored on purpose: a parent usually exists already, and a real failure shows
    // in the last mkdir.
    mkdir(path.substr(0, slash).c_str(), mode);
  }
  int error = 0;
  if (mkdir(path.c_str(), mode) != 0) {
    error = errno;
  }
  // Judged by the outcome, so a folder that was there before, or that another process made just
  // now, is a success.
  if (DirectoryExists(path)) {
    return 0;
  }
  // The name is taken by something other than a folder.
  if (error == 0 || error == EEXIST) {
    return ENOTDIR;
  }
  return error;
}

SysResultT<std::vector<std::string>> ListFilesInFolder(const std::string &folder,
                                                       std::string_view pattern) {
  using Result = SysResultT<std::vector<std::string>>;
  const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) {
    return Result::Failure(errno);
  }
  // On success the DIR owns dirFd; on failure it still belongs to this function, which closes it
  // below.
  std::unique_ptr<DIR, DirCloser> dir(fdopendir(dirFd));
  if (!dir) {
    const int error = errno;
    close(dirFd);
    return Result::Failure(error);
  }
  std::vector<std::string> names;
  for (;;) {
    // readdir returns null both at the end and on an error, and leaves errno alone at the end. It
    // is cleared on every pass because the calls further down may set it.
    errno = 0;
    const dirent *entry = readdir(dir.get());
    if (entry == nullptr) {
      if (errno != 0) {
        return Result::Failure(errno);
      }
      break;
    }
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") {
      continue;
    }
    if (!MatchFileNamePattern(name, pattern)) {
      continue;
    }
    // The entry type spares a stat for most names; some file systems give DT_UNKNOWN, which is
    // looked up below.
    bool isFolder = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      // A link to a folder is a folder too.
      struct stat info {};
      // Flags of 0 follow the link. A dangling link fails here and is listed as a file.
      isFolder = fstatat(dirfd(dir.get()), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    }
    if (!isFolder) {
      names.emplace_back(name);
    }
  }
  std::sort(names.begin(), names.end(), ListingOrder);
  return Result::Success(std::move(names));
}

// Falls back to the path as given, so a caller that must know whether it was resolved needs
// ResolveRealPath.
std::string GetRealPath(const std::string &path) {
  SysResultT<std::string> resolved = ResolveRealPath(path);
  return resolved ? std::move(resolved.value) : path;
}

SysResultT<std::string> ResolveRealPath(const std::string &path) {
  // Given a null buffer, realpath allocates the result with malloc, hence the deleter. Every part
  // of the path must exist.
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
  if (!resolved) {
    return FailWithErrno<std::string>();
  }
  return SysResultT<std::string>::Success(std::string(resolved.get()));
}

// Compares text alone, so both paths should be resolved first. The slash after the folder keeps
// "/a/bc" from counting as below "/a/b"; for the root every absolute path matches.
bool IsPathAtOrBelow(const std::string &folder, const std::string &path) {
  return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                            (folder == "/" || path[folder.size()] == '/'));
}

// Walks the relative path name by name, resolving each folder before going on, so current is
// always a real path at or below root. Links between places inside the folder are allowed, while
// one that leads out ends the walk with kOutsideFolderError.
SysResultT<std::string> ResolveInsideFolder(const std::string &folder, const std::string &relative,
                                            bool makeFolders, bool lastIsFolder,
                                            std::vector<std::string> *madeFolders) {
  using Result = SysResultT<std::string>;
  std::unique_ptr<char, decltype(&std::free)> resolvedRoot(realpath(folder.c_str(), nullptr), &std::free);
  if (!resolvedRoot) {
    return FailWithErrno<std::string>();
  }
  const std::string root(resolvedRoot.get());
  std::vector<std::string> names;
  // Empty pieces are dropped, so leading, doubled and trailing slashes do not matter: "/a//b/"
  // gives "a" and "b".
  for (size_t start = 0; start <= relative.size();) {
    size_t slash = relative.find('/', start);
    if (slash == std::string::npos) {
      slash = relative.size();
    }
    if (slash > start) {
      names.push_back(relative.substr(start, slash - start));
    }
    start = slash + 1;
  }
  if (names.empty()) {
    return Result::Failure(ENOENT);
  }
  std::string current = root;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string &name = names[i];
    // Refused even where the result would stay inside, as in "a/../b".
    if (name == "." || name == "..") {
      return Result::Failure(kOutsideFolderError);
    }
    std::string candidate = (current == "/" ? current : current + "/") + name;
    const bool last = i + 1 == names.size();
    struct stat info {};
    // lstat shows a link itself, even a dangling one, rather than what it leads to.
    const bool exists = lstat(candidate.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) {
      return FailWithErrno<std::string>();
    }
    if (last && !lastIsFolder) {
      // The file itself: a link there is refused, not followed, wherever it leads.
      if (exists && S_ISLNK(info.st_mode)) {
        return Result::Failure(kOutsideFolderError);
      }
      // Success does not mean the file exists; the caller may be about to create it.
      return Result::Success(std::move(candidate));
    }
    if (!exists) {
      if (!makeFolders) {
        return Result::Failure(ENOENT);
      }
      // Made inside the resolved parent, so no link is followed to make it.
      if (mkdir(candidate.c_str(), 0777) == 0) {
        // Parents are listed before their children, so undoing them has to go backwards. Folders
        // made before a later failure stay on disk and in the list.
        if (madeFolders != nullptr) {
          madeFolders->push_back(candidate);
        }
      } else if (errno != EEXIST) {
        return FailWithErrno<std::string>();
      }
    }
    // Also reached after EEXIST, when someone else made the name in between: whatever is there now
    // is resolved and checked like a folder that existed before.
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(candidate.c_str(), nullptr), &std::free);
    if (!resolved) {
      // A dangling link, say: it leads to no place below the folder.
      return errno == ENOENT ? Result::Failure(kOutsideFolderError) : FailWithErrno<std::string>();
    }
    // With root "/r" and "/r/a" a link to "/r/b", the walk goes on from "/r/b"; were it a link to
    // "/etc", the next check would refuse it.
    current = resolved.get();
    if (!IsPathAtOrBelow(root, current)) {
      return Result::Failure(kOutsideFolderError);
    }
    if (!DirectoryExists(current)) {
      return Result::Failure(ENOTDIR);
    }
  }
  return Result::Success(std::move(current));
}

// Takes a full path spelled with the resolved folder, as ResolveInsideFolder gives it. A folder
// that still has entries is not removed: unlinkat fails for it.
int RemoveEmptyFolderInside(const std::string &folder, const std::string &path) {
  const SysResultT<std::string> root = ResolveRealPath(folder);
  if (!root) {
    return root.error;
  }
  // The closing slash keeps "/r/ab" from passing as inside "/r/a", and the size check refuses the
  // folder itself.
  const std::string prefix = root.value == "/" ? root.value : root.value + "/";
  if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) {
    return kOutsideFolderError;
  }
  std::vector<std::string> names;
  // Stricter than the split in ResolveInsideFolder: an empty name is an error. With prefix "/r/",
  // "/r/a/b" gives "a" and "b", while "/r/a/" leaves an empty last piece and is refused.
  for (size_t start = prefix.size(); start <= path.size();) {
    const size_t slash = std::min(path.find('/', start), path.size());
    const std::string name = path.substr(start, slash - start);
    if (name.empty() || name == "." || name == "..") {
      return kOutsideFolderError;
    }
    names.push_back(name);
    start = slash + 1;
  }
  // Checked by what is opened rather than by name: each folder on the way is opened inside the
  // one before it, and the removal names the folder inside the last. A name checked first and
  // used later could be a link by then, and the removal would follow it out of the tree.
  constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  LOpenFolder parent(open(root.value.c_str(), kFolderFlags));
  if (!parent) {
    return errno;
  }
  // Stops before the last name, which is removed and not opened: for "a/b" just "a" is opened.
  // With a single name the root stays the parent.
  for (size_t i = 0; i + 1 < names.size(); ++i) {
    LOpenFolder next(openat(parent.Get(), names[i].c_str(), kFolderFlags));
    if (!next) {
      const int error = errno;
      // A link there, where O_NOFOLLOW refuses to open one.
      struct stat info {};
      // A plain file in the way gives ENOTDIR as well, so the entry is looked at to tell it from a
      // link.
      if ((error == ELOOP || error == ENOTDIR) &&
          fstatat(parent.Get(), names[i].c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)) {
        return kOutsideFolderError;
      }
      return error;
    }
    // The old parent is closed only now, since the openat above needed it.
    parent = std::move(next);
  }
  // Runs between the walk and the removal, the moment at which a change to the tree by someone
  // else would matter.
  if (tRemovalProbe != nullptr) {
    (*tRemovalProbe)();
  }
  const std::string &name = names.back();
  struct stat info {};
  // Does not follow a link, so a link to a folder ends in ENOTDIR below and its target is left
  // alone.
  if (fstatat(parent.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno;
  }
  if (!S_ISDIR(info.st_mode)) {
    return ENOTDIR;
  }
  // A link put there since is not followed: unlinkat refuses it with ENOTDIR.
  return unlinkat(parent.Get(), name.c_str(), AT_REMOVEDIR) == 0 ? 0 : errno;
}

ScopedFolderRemovalProbe::ScopedFolderRemovalProbe(std::function<void()> probe)
    : mProbe(std::move(probe)), mPrevious(tRemovalProbe) {
  // The thread keeps a pointer into this object, so scopes must end on the thread that made them
  // and in reverse order; each then restores the probe before it.
  tRemovalProbe = &mProbe;
}

ScopedFolderRemovalProbe::~ScopedFolderRemovalProbe() { tRemovalProbe = mPrevious; }

// Follows links at the last name of the path only; links among its folders stay as written, unlike
// with realpath. The end of the chain need not exist, which lets a caller create the file a link
// names.
SysResultT<std::string> FollowLinks(const std::string &path) {
  using Result = SysResultT<std::string>;
  std::string current = path;
  for (int hop = 0;; ++hop) {
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0) {
      // Nothing there (the end of a dangling chain): that is the path the chain names.
      return errno == ENOENT ? Result::Success(std::move(current)) : FailWithErrno<std::string>();
    }
    if (!S_ISLNK(info.st_mode)) {
      return Result::Success(std::move(current));
    }
    // Ends loops such as a to b to a. If kMaxLinkHops were 2, two links would be followed and a
    // third would give ELOOP.
    if (hop == kMaxLinkHops) {
      return Result::Failure(ELOOP);
    }
    std::string target(PATH_MAX, '\0');
    const ssize_t length = readlink(current.c_str(), target.data(), target.size());
    if (length < 0) {
      return FailWithErrno<std::string>();
    }
    if (length == 0) {
      return Result::Failure(ENOENT);
    }
    // readlink cuts a long target without saying so, so a completely filled buffer may hold just a
    // part of it.
    if (static_cast<size_t>(length) >= target.size()) {
      return Result::Failure(ENAMETOOLONG);
    }
    target.resize(static_cast<size_t>(length));
    // A relative target counts from the link's own folder: "/a/link" to "../b" becomes "/a/../b".
    // If the link's path has no slash, the target stays relative to the working directory.
    if (target.front() != '/') {
      const size_t slash = current.rfind('/');
      if (slash != std::string::npos) {
        target = current.substr(0, slash + 1) + target;
      }
    }
    current = std::move(target);
  }
}

}  // namespace ZR::Platform
