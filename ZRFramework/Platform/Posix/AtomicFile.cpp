// Whole-file atomic writes: temporary file, checked writes, fsync, rename.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ZRFramework/Platform/AtomicFile.h"
#include "ZRFramework/Platform/FileSystem.h"

namespace ZR::Platform {

namespace {

// Pieces smaller than this are gathered before they are written.
constexpr size_t kBufferSize = 64 * 1024;
// Room left in a file name for the temporary file's decoration (NAME_MAX is 255).
constexpr size_t kTempBaseLength = 200;

thread_local const AtomicWriteFault *tFault = nullptr;
// The writers begun on this thread since the innermost fault began.
thread_local int tWritersBegun = 0;

bool FaultAt(AtomicWriteFault::Step step, int writer) {
  return tFault != nullptr && tFault->step == step && (tFault->writer == 0 || tFault->writer == writer);
}

std::string FolderOf(const std::string &path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string &path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The template of the temporary file beside the target: hidden, named after it.
std::string TempTemplate(const std::string &target) {
  const std::string folder = FolderOf(target);
  const std::string name = NameOf(target).substr(0, kTempBaseLength);
  return (folder == "/" ? folder : folder + "/") + "." + name + ".XXXXXX";
}

// The process's file-creation mask, read without changing it (umask(2) can only swap it, which
// would race with other threads creating files). 077, the strictest, when it cannot be read.
mode_t CurrentUmask() {
  std::FILE *status = std::fopen("/proc/self/status", "re");
  if (status == nullptr) {
    return 077;
  }
  mode_t mask = 077;
  char line[256];
  while (std::fgets(line, sizeof line, status) != nullptr) {
    unsigned value = 0;
    if (std::sscanf(line, "Umask: %o", &value) == 1) {
      mask = static_cast<mode_t>(value & 0777);
      break;
    }
  }
  std::fclose(status);
  return mask;
}

void SyncFolder(const std::string &folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    // The rename has happened; a failure here cannot undo it, so it is not reported.
    fsync(fd);
    close(fd);
  }
}

}  // namespace

ScopedAtomicWriteFault::ScopedAtomicWriteFault(const AtomicWriteFault &fault)
    : mPrevious(tFault), mPreviousWriters(tWritersBegun), mFault(fault) {
  tFault = &mFault;
  tWritersBegun = 0;
}

ScopedAtomicWriteFault::~ScopedAtomicWriteFault() {
  tFault = mPrevious;
  tWritersBegun = mPreviousWriters;
}

LAtomicFileWriter::LAtomicFileWriter(std::string path) : mPath(std::move(path)) {}

LAtomicFileWriter::~LAtomicFileWriter() {
  if (!mCommitted) {
    Abandon();
  }
}

int LAtomicFileWriter::Fail(int error) {
  if (error == 0) {
    error = EIO;
  }
  mError = error;
  if (mFd >= 0) {
    close(mFd);
    mFd = -1;
  }
  if (!mTempPath.empty()) {
    unlink(mTempPath.c_str());
    mTempPath.clear();
  }
  mBuffer.clear();
  return error;
}

void LAtomicFileWriter::Abandon() {
  if (mError == 0 && !mCommitted) {
    Fail(ECANCELED);
  }
}

int LAtomicFileWriter::Begin() {
  if (mError != 0) {
    return mError;
  }
  if (mFd >= 0 || mCommitted || mPath.empty()) {
    return Fail(mPath.empty() ? ENOENT : EINVAL);
  }
  mWriterNumber = tFault != nullptr ? ++tWritersBegun : 0;
  if (mFollowLinks) {
    // Replace the file a link names (also one that does not exist yet), so the link itself
    // survives; a link that leads nowhere writable fails below and changes nothing.
    SysResultT<std::string> target = FollowLinks(mPath);
    if (!target) {
      return Fail(target.error);
    }
    mTargetPath = std::move(target.value);
  } else {
    mTargetPath = mPath;
  }
  struct stat info {};
  // A new file gets read and write permission less the umask, as open(2) would give it; a link
  // that is not followed gives no permission bits of its own.
  mode_t mode = 0;
  const int found = mFollowLinks ? stat(mTargetPath.c_str(), &info) : lstat(mTargetPath.c_str(), &info);
  if (found == 0 && !S_ISLNK(info.st_mode)) {
    if (S_ISDIR(info.st_mode)) {
      return Fail(EISDIR);
    }
    mode = info.st_mode & 07777;
  } else if (found != 0 && errno != ENOENT) {
    return Fail(errno);
  } else {
    mode = 0666 & ~CurrentUmask();
  }
  if (mHasPermissions) {
    mode = static_cast<mode_t>(mPermissions & 07777);
  }
  if (FaultAt(AtomicWriteFault::Step::CreateTemporary, mWriterNumber)) {
    return Fail(tFault->error);
  }
  std::string temp = TempTemplate(mTargetPath);
  mFd = mkostemp(temp.data(), O_CLOEXEC);
  if (mFd < 0) {
    return Fail(errno);
  }
  mTempPath = std::move(temp);
  // mkostemp creates the file for its owner only.
  if (fchmod(mFd, mode) != 0) {
    return Fail(errno);
  }
  mBuffer.reserve(kBufferSize);
  return 0;
}

int LAtomicFileWriter::Flush() {
  const uint8_t *bytes = mBuffer.data();
  size_t left = mBuffer.size();
  while (left > 0) {
    ++mWriteCalls;
    size_t chunk = left;
    if (tFault != nullptr) {
      if (FaultAt(AtomicWriteFault::Step::Write, mWriterNumber) && tFault->writeCall == mWriteCalls) {
        return Fail(tFault->error);
      }
      if (tFault->maxBytesPerWrite != 0) {
        chunk = std::min(chunk, tFault->maxBytesPerWrite);
      }
    }
    const ssize_t put = write(mFd, bytes, chunk);
    if (put < 0) {
      if (errno == EINTR) {
        continue;
      }
      return Fail(errno);
    }
    if (put == 0) {
      return Fail(EIO);
    }
    bytes += put;
    left -= static_cast<size_t>(put);
  }
  mBuffer.clear();
  return 0;
}

int LAtomicFileWriter::Write(const void *data, size_t size) {
  if (mError != 0) {
    return mError;
  }
  if (mFd < 0) {
    return Fail(EBADF);
  }
  const auto *bytes = static_cast<const uint8_t *>(data);
  while (size > 0) {
    const size_t take = std::min(size, kBufferSize - mBuffer.size());
    mBuffer.insert(mBuffer.end(), bytes, bytes + take);
    bytes += take;
    size -= take;
    if (mBuffer.size() >= kBufferSize) {
      if (const int error = Flush(); error != 0) {
        return error;
      }
    }
  }
  return 0;
}

int LAtomicFileWriter::Prepare() {
  if (mError != 0) {
    return mError;
  }
  if (mPrepared || mCommitted) {
    return 0;
  }
  if (mFd < 0) {
    return Fail(EBADF);
  }
  if (const int error = Flush(); error != 0) {
    return error;
  }
  if (FaultAt(AtomicWriteFault::Step::Sync, mWriterNumber)) {
    return Fail(tFault->error);
  }
  if (fsync(mFd) != 0) {
    return Fail(errno);
  }
  const int fd = mFd;
  mFd = -1;
  const bool closeFault = FaultAt(AtomicWriteFault::Step::Close, mWriterNumber);
  if (close(fd) != 0 || closeFault) {
    return Fail(closeFault ? tFault->error : errno);
  }
  mPrepared = true;
  return 0;
}

int LAtomicFileWriter::Commit() {
  if (mError != 0) {
    return mError;
  }
  if (mCommitted) {
    return 0;
  }
  if (const int error = Prepare(); error != 0) {
    return error;
  }
  if (FaultAt(AtomicWriteFault::Step::Rename, mWriterNumber)) {
    return Fail(tFault->error);
  }
  if (rename(mTempPath.c_str(), mTargetPath.c_str()) != 0) {
    return Fail(errno);
  }
  mTempPath.clear();
  mCommitted = true;
  SyncFolder(FolderOf(mTargetPath));
  return 0;
}

int WriteFileAtomically(const std::string &path, std::span<const uint8_t> bytes) {
  LAtomicFileWriter writer(path);
  if (const int error = writer.Begin(); error != 0) {
    return error;
  }
  if (const int error = writer.Write(bytes.data(), bytes.size()); error != 0) {
    return error;
  }
  return writer.Commit();
}

int WriteFileAtomically(const std::string &path, std::string_view text) {
  return WriteFileAtomically(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(text.data()), text.size()));
}

int KeepBadCopy(const std::string &path) {
  struct stat found {};
  if (stat(path.c_str(), &found) == 0 && !S_ISREG(found.st_mode) && !S_ISDIR(found.st_mode)) {
    // A named pipe or a device has no content that could be copied (reading a pipe would wait
    // for a writer): the name itself is moved aside, so that what was there is kept as it was
    // and the new file takes its place.
    return rename(path.c_str(), (path + ".bad").c_str()) == 0 ? 0 : errno;
  }
  const SysResultT<int> opened = OpenFile(path, kFileOpenRead);
  if (!opened) {
    return opened.error == ENOENT ? 0 : opened.error;
  }
  const int fd = opened.value;
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    const int error = errno;
    CloseFile(fd);
    return error;
  }
  LAtomicFileWriter writer(path + ".bad");
  writer.SetPermissions(info.st_mode & 07777);
  int error = writer.Begin();
  std::vector<uint8_t> chunk(kBufferSize);
  while (error == 0) {
    const SysResultT<size_t> got = ReadFile(fd, chunk.data(), chunk.size());
    if (!got) {
      error = got.error;
    } else if (got.value == 0) {
      break;
    } else {
      error = writer.Write(chunk.data(), got.value);
    }
  }
  CloseFile(fd);
  if (error != 0) {
    writer.Abandon();
    return error;
  }
  return writer.Commit();
}

}  // namespace ZR::Platform
