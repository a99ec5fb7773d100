// Whole-file atomic writes: temporary file, checked writes, fsync, rename.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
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
constexpr int kTempNameAttempts = 64;

thread_local const AtomicWriteFault *tFault = nullptr;

bool FaultAt(AtomicWriteFault::Step step) { return tFault != nullptr && tFault->step == step; }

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

// A name that no other writer uses at the same moment: O_EXCL settles any collision.
std::string TempName(const std::string &target) {
  static std::atomic<unsigned> counter{0};
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  char suffix[64];
  std::snprintf(suffix, sizeof(suffix), ".%ld.%u.%lx.tmp", static_cast<long>(getpid()),
                counter.fetch_add(1, std::memory_order_relaxed),
                static_cast<unsigned long>(now.tv_nsec));
  const std::string folder = FolderOf(target);
  std::string name = NameOf(target).substr(0, kTempBaseLength);
  return (folder == "/" ? folder : folder + "/") + "." + name + suffix;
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
    : mPrevious(tFault), mFault(fault) {
  tFault = &mFault;
}

ScopedAtomicWriteFault::~ScopedAtomicWriteFault() { tFault = mPrevious; }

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
  mTargetPath = mPath;
  struct stat info {};
  if (lstat(mPath.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    // Replace the file the link names, so the link itself survives.
    const std::string resolved = GetRealPath(mPath);
    if (resolved != mPath) {
      mTargetPath = resolved;
    }
  }
  bool keepMode = false;
  mode_t mode = 0;
  if (stat(mTargetPath.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      return Fail(EISDIR);
    }
    keepMode = true;
    mode = info.st_mode & 07777;
  } else if (errno != ENOENT) {
    return Fail(errno);
  }
  if (mHasPermissions) {
    keepMode = true;
    mode = static_cast<mode_t>(mPermissions & 07777);
  }
  if (FaultAt(AtomicWriteFault::Step::CreateTemporary)) {
    return Fail(tFault->error);
  }
  for (int attempt = 0; attempt < kTempNameAttempts && mFd < 0; ++attempt) {
    const std::string candidate = TempName(mTargetPath);
    mFd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (mFd >= 0) {
      mTempPath = candidate;
    } else if (errno != EEXIST && errno != EINTR) {
      return Fail(errno);
    }
  }
  if (mFd < 0) {
    return Fail(EEXIST);
  }
  if (keepMode && fchmod(mFd, mode) != 0) {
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
      if (tFault->step == AtomicWriteFault::Step::Write && tFault->writeCall == mWriteCalls) {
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

int LAtomicFileWriter::Commit() {
  if (mError != 0) {
    return mError;
  }
  if (mCommitted) {
    return 0;
  }
  if (mFd < 0) {
    return Fail(EBADF);
  }
  if (const int error = Flush(); error != 0) {
    return error;
  }
  if (FaultAt(AtomicWriteFault::Step::Sync)) {
    return Fail(tFault->error);
  }
  if (fsync(mFd) != 0) {
    return Fail(errno);
  }
  const int fd = mFd;
  mFd = -1;
  const bool closeFault = FaultAt(AtomicWriteFault::Step::Close);
  if (close(fd) != 0 || closeFault) {
    return Fail(closeFault ? tFault->error : errno);
  }
  if (FaultAt(AtomicWriteFault::Step::Rename)) {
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
