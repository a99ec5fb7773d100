#pragma once
// Whole-file writes that either replace the file completely or leave it as it was.
//
// The new content goes to a temporary file in the same folder; every write and the close are
// checked, the data is synced, and only then is the temporary file renamed over the target. An
// existing file keeps its permission bits; a link is followed (FollowLinks), so the file it
// names is replaced, or created when the link dangles, and the link stays; a chain of links that
// cannot be followed fails (ELOOP, or the errno of readlink). Any failure removes the temporary
// file, leaves the old file and every link untouched and returns the errno (never 0 on failure).
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ZR::Platform {

// Writes a file piece by piece, for writers that produce their text as they go:
//   LAtomicFileWriter writer(path);
//   int error = writer.Begin(); ... error = writer.Write(piece); ... error = writer.Commit();
// Pieces are gathered in a buffer and written in large blocks. After the first failure every
// later call returns that same error. A writer destroyed without a successful Commit removes its
// temporary file.
class LAtomicFileWriter {
 public:
  explicit LAtomicFileWriter(std::string path);
  ~LAtomicFileWriter();
  LAtomicFileWriter(const LAtomicFileWriter &) = delete;
  LAtomicFileWriter &operator=(const LAtomicFileWriter &) = delete;

  // Before Begin: the permission bits the new file gets, in place of those of the file it
  // replaces (or, for a new file, of 0666 less the umask).
  void SetPermissions(uint32_t mode) { mPermissions = mode; mHasPermissions = true; }

  // Before Begin: the path itself is the target, a link there is not followed (Commit's rename
  // replaces the link itself). For writers that resolved the path themselves.
  void SetFollowLinks(bool follow) { mFollowLinks = follow; }

  // Creates the temporary file beside the target. 0 or the errno.
  int Begin();
  // Appends bytes. 0 or the errno.
  int Write(const void *data, size_t size);
  int Write(std::string_view text) { return Write(text.data(), text.size()); }
  // Writes what is buffered, syncs, closes and renames into place. 0 or the errno; after a
  // failure the target is as it was before.
  int Commit();
  // Writes what is buffered, syncs and closes, without the rename: the temporary file holds the
  // whole content, and a later Commit only renames it into place. For writers that replace
  // several files together. 0 or the errno; after a failure the target is as it was before.
  int Prepare();
  // Gives up: removes the temporary file. The target is untouched.
  void Abandon();

  // The file that Commit replaces (the target of a link, when the path was one).
  const std::string &GetTargetPath() const { return mTargetPath; }

 private:
  int Fail(int error);
  int Flush();

  std::string mPath;
  std::string mTargetPath;
  std::string mTempPath;
  int mFd = -1;
  int mError = 0;
  int mWriteCalls = 0;
  // The 1-based count of the writers begun on this thread while the test fault lives.
  int mWriterNumber = 0;
  bool mCommitted = false;
  bool mPrepared = false;
  bool mFollowLinks = true;
  bool mHasPermissions = false;
  uint32_t mPermissions = 0;
  std::vector<uint8_t> mBuffer;
};

// Replaces the file at path with the bytes, atomically as above. 0 or the errno.
int WriteFileAtomically(const std::string &path, std::span<const uint8_t> bytes);
int WriteFileAtomically(const std::string &path, std::string_view text);

// Keeps the present content of a file that is about to be replaced beside it as
// "<path>.bad" (replacing an older ".bad" copy), written atomically with the file's mode. The
// settings store calls it before it overwrites a file that it could not read or parse, so a
// hand-edited file is not lost. What is not a regular file (a named pipe, a device, or a link
// to one) cannot be copied: the name itself is renamed to "<path>.bad". 0 when the copy was made
// or the name moved, or when there is no file to keep; else the errno, and then nothing was
// changed.
int KeepBadCopy(const std::string &path);

// Test seam: makes the atomic writes of the calling thread fail at one step, while an object of
// ScopedAtomicWriteFault lives. Tests run as root, where permissions never make a write fail.
struct AtomicWriteFault {
  enum class Step { None, CreateTemporary, Write, Sync, Close, Rename };
  Step step = Step::None;
  int writeCall = 1;            // with Step::Write: the 1-based write(2) call of a writer that fails
  int error = EIO;              // the errno the failing step reports
  size_t maxBytesPerWrite = 0;  // when not 0, every write(2) writes at most this many bytes
  int writer = 0;               // when not 0, only the n-th writer begun while the fault lives fails
};

class ScopedAtomicWriteFault {
 public:
  explicit ScopedAtomicWriteFault(const AtomicWriteFault &fault);
  ~ScopedAtomicWriteFault();
  ScopedAtomicWriteFault(const ScopedAtomicWriteFault &) = delete;
  ScopedAtomicWriteFault &operator=(const ScopedAtomicWriteFault &) = delete;

 private:
  const AtomicWriteFault *mPrevious;
  int mPreviousWriters;
  AtomicWriteFault mFault;
};

}  // namespace ZR::Platform
