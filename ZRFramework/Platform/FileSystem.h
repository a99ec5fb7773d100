#pragma once
// Files and folders of the local file system. Paths are UTF-8 and "/"-separated; contents are
// bytes. Nothing here throws: every failure comes back as the errno of the call that failed.
#include <cerrno>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "ZRFramework/Platform/SysResult.h"

namespace ZR::Platform {

// Open flags. The bits are those of the framework's file class, so that it passes its own flags
// unchanged. Files are always binary, shareable, and created with read and write permission
// for everyone the process's umask allows.
inline constexpr uint32_t kFileOpenRead = 0x10000;
// Read and write; without it the file is opened read-only.
inline constexpr uint32_t kFileOpenWrite = 0x20000;
// Together with kFileOpenCreate: fail with EEXIST when the file exists already.
inline constexpr uint32_t kFileOpenExclusive = 0x40000;
inline constexpr uint32_t kFileOpenCreate = 0x80000;
// Not acted on by OpenFile: the owner of the descriptor removes the file (RemoveFile) after the
// last CloseFile.
inline constexpr uint32_t kFileOpenDeleteOnClose = 0x100000;

// Seek origins, as the file class numbers them.
inline constexpr int kSeekFromStart = 0;
inline constexpr int kSeekFromCurrent = 1;
inline constexpr int kSeekFromEnd = 2;

// What opening anything but a regular file or a folder (a named pipe, a device, a socket)
// gives: a number of this layer's own, above every errno the kernel gives (those lie below 4096),
// so that no failure of a call is taken for it.
inline constexpr int kNotARegularFileError = 4096;
// What an error of these functions is, for a message: "not a regular file" for
// kNotARegularFileError, else the system's text of the errno.
std::string DescribeFileError(int error);

// Opens a file and returns its descriptor (close-on-exec). Only regular files are opened: a
// folder is refused with EISDIR, anything else that is not a regular file with
// kNotARegularFileError, without waiting for a writer on a named pipe and before a byte is read.
SysResultT<int> OpenFile(const std::string &path, uint32_t flags);
// Closes a descriptor once; 0 or the errno of close.
int CloseFile(int fd);
// Moves the file position; returns the new position from the start of the file. EINVAL for an
// unknown origin.
SysResultT<int64_t> SeekFile(int fd, int64_t offset, int origin);
// Reads at most size bytes at the current position, fewer only at the end of the file.
SysResultT<size_t> ReadFile(int fd, void *buffer, size_t size);
// Writes all size bytes at the current position, or fails.
SysResultT<size_t> WriteFile(int fd, const void *data, size_t size);
// The length of the open file in bytes (fstat).
SysResultT<int64_t> GetFileLength(int fd);
// Sets the length of the open file; 0 or the errno of ftruncate.
int TruncateFile(int fd, int64_t size);
// Removes a file (not a folder); 0 or the errno of unlink.
int RemoveFile(const std::string &path);

struct SFileStatus;

// Reads a whole file. A file longer than maxSize is refused with EFBIG before anything is read
// into memory, so callers bound what they take in from outside. With status, the status of the
// file that was opened and read (the file a path names may change between a look at it and its
// reading).
SysResultT<std::vector<uint8_t>> ReadWholeFile(const std::string &path, size_t maxSize,
                                               SFileStatus *status = nullptr);

// What a file is known by whatever path reaches it (links, hard links, "." and ".." on the way):
// its device and inode. Two paths give one identity exactly when they reach one file.
struct SFileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  friend auto operator<=>(const SFileIdentity &, const SFileIdentity &) = default;
};
// What the system says of a file: who it is, whether it is a regular file, and its size and
// times of last change: of its contents, which a write changes (and a tool may set back), and of
// its status, which every write, rename or change of its times sets to the present and nothing
// sets back.
struct SFileStatus {
  SFileIdentity identity;
  bool regular = false;
  int64_t size = 0;
  int64_t changedNs = 0;
  int64_t statusChangedNs = 0;

  // The same version of the same file: nothing written to it, renamed or retimed in between.
  friend bool operator==(const SFileStatus &, const SFileStatus &) = default;
};
// A text that names one version of a file: its device and inode, which every path of the file
// shares, and its size and change times, which a write changes, so that a file rewritten in place,
// or a new file that took a deleted one's inode at once, is named anew.
std::string FileVersionKey(const SFileStatus &status);
// The status of what the path names, links followed (a named pipe is never waited on).
SysResultT<SFileStatus> GetFileStatus(const std::string &path);
// The status of an open file.
SysResultT<SFileStatus> GetFileStatus(int fd);

// The path names something that is not a folder (links followed).
bool FileExists(const std::string &path);
// The path names a folder (links followed).
bool DirectoryExists(const std::string &path);

// Creates one folder; 0 or the errno of mkdir (EEXIST when anything is there already).
int CreateFolder(const std::string &path, mode_t mode = 0777);
// Creates every missing folder of the path: the folder named by the text before each "/" after
// the first character (failures there are ignored), then the whole path. 0 when the path is a
// folder afterwards, else the error that stopped it (ENOTDIR when a file is in the way).
int CreateFolderPath(const std::string &path, mode_t mode = 0777);

// The names (not paths) of the entries of a folder that match the pattern and are not folders,
// sorted as Windows listed them: without regard to ASCII case, then byte for byte. A folder
// that cannot be opened gives the errno of opendir (ENOENT or ENOTDIR when it does not exist).
SysResultT<std::vector<std::string>> ListFilesInFolder(const std::string &folder,
                                                       std::string_view pattern);

// Matches a file name against a pattern as Windows does: "*" any run of characters, "?" exactly
// one character (a UTF-8 sequence counts as one), ASCII letters without regard to case. A
// pattern that ends in ".*" also matches names that match it without that ending, so "*.*"
// matches every name and "a.*" matches "a".
bool MatchFileNamePattern(std::string_view name, std::string_view pattern);

// The absolute path with links, "." and ".." resolved; the path itself when that fails.
std::string GetRealPath(const std::string &path);
// The same, or why it cannot be had: the errno of realpath, ENOENT when nothing is there (the
// end of a dangling link included), ENAMETOOLONG when the resolved path is longer than a path
// may be, although the system itself can still follow the links to it.
SysResultT<std::string> ResolveRealPath(const std::string &path);

// Whether the absolute path is the folder or lies below it, by name alone (both as realpath gives
// them: no link, "." or ".." left, no trailing "/").
bool IsPathAtOrBelow(const std::string &folder, const std::string &path);

// What a writer that must stay inside a folder is refused with: a place that resolves outside the
// folder, or a file name that is a symbolic link.
inline constexpr int kOutsideFolderError = EXDEV;
// Where such a writer puts the file at relative ("/"-separated names below the folder): the
// folder's real path, then each folder of relative resolved with its links and checked to lie
// below that real path (with makeFolders a missing one is made first, one level at a time, each
// checked before the next is made), then the last name, which must not be a link (it is not
// followed; it may be missing). With lastIsFolder the last name is a folder as the others.
// kOutsideFolderError as above, or for a name "." or ".."; ENOTDIR when a file stands where a
// folder belongs; ENOENT for a missing folder without makeFolders; else the errno of realpath,
// lstat or mkdir. madeFolders, when given, gets the real path of each folder made, in the order
// made (a parent before its folders), also when a later step fails.
SysResultT<std::string> ResolveInsideFolder(const std::string &folder, const std::string &relative,
                                            bool makeFolders, bool lastIsFolder = false,
                                            std::vector<std::string> *madeFolders = nullptr);
// Removes an empty folder below the folder, named by its real path as ResolveInsideFolder gives
// it: refused with kOutsideFolderError when the path does not lie below the folder's real path by
// name, or a folder on its way is a link now, and with ENOTDIR when it is no folder (a link
// included); else 0 or the errno of opening a folder on the way, of lstat or of rmdir (ENOTEMPTY
// when anything is in it). The folders on the way are opened one inside the other from the
// folder's real path, none through a link, and the folder is removed from the last one opened:
// a folder on the way that is replaced by a link afterwards leads the removal nowhere else.
int RemoveEmptyFolderInside(const std::string &folder, const std::string &path);

// Test seam: while an object lives, RemoveEmptyFolderInside calls the probe on the calling thread
// once it has opened the folders on the way and before it removes the folder, so that a test can
// change the tree in between.
class ScopedFolderRemovalProbe {
 public:
  explicit ScopedFolderRemovalProbe(std::function<void()> probe);
  ~ScopedFolderRemovalProbe();
  ScopedFolderRemovalProbe(const ScopedFolderRemovalProbe &) = delete;
  ScopedFolderRemovalProbe &operator=(const ScopedFolderRemovalProbe &) = delete;

 private:
  std::function<void()> mProbe;
  const std::function<void()> *mPrevious;
};

// A chain of links longer than this is taken for a loop.
inline constexpr int kMaxLinkHops = 40;
// The path that a chain of links at the path's last component ends at, also when that path does
// not exist (a dangling link names the file it would create); a relative link is taken from the
// folder of the link. A path that is not a link comes back unchanged. ELOOP for a chain longer
// than kMaxLinkHops, else the errno of readlink.
SysResultT<std::string> FollowLinks(const std::string &path);

}  // namespace ZR::Platform
