// The framework's file over the platform layer's descriptor calls.
//
// The raise sites keep the line numbers that the error texts have always carried, so that a
// report from a user names the same place whatever this file looks like today.
#include "ZRFramework/Utilities/Storage/ZRFile.h"

#include <algorithm>
#include <limits>
#include <string>

#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Platform/FileSystem.h"
#include "ZRFramework/Utilities/Storage/UtfConversion.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

// The line numbers that the error texts raised in this file carry. They are part of the texts
// (what callers and logs compare), so they stay as they are wherever the raising code moves.
struct ZRFileErrorLines {
  static constexpr int kGetLength = 145;
  static constexpr int kTruncReadOnly = 175;
  static constexpr int kTruncFailed = 300;
  static constexpr int kOpenInvalidPath = 337;
  static constexpr int kReadSeek = 491;
  static constexpr int kRead = 519;
  static constexpr int kWriteReadOnly = 598;
  static constexpr int kWriteSeek = 607;
  static constexpr int kWrite = 646;
};

// Read and Write return their count as int32_t, so one transfer is capped at 2147483647 bytes. A
// size of 3000000000 is cut to that, and the caller has to go by the returned count.
constexpr uint32_t kMaxTransfer = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());

}  // namespace

File::File() = default;

File::File(const String &folderOrPath, const String &fileName, uint32_t flags) {
  // Inside a constructor this runs File::Open, not an override in a derived class. The result is
  // dropped, so callers learn of a refused open through IsOpen.
  Open(folderOrPath, fileName, flags);
}

File::File(const File &other)
    : mDescriptor(other.mDescriptor), mName(other.mName), mPath(other.mPath), mFlags(other.mFlags) {}

File &File::operator=(const File &other) {
  // Without this test, assigning a sole holder to itself would close its own file.
  if (this != &other) {
    // Must come before the members are replaced, because Close uses the old path and flags to
    // decide on removing the file.
    Close();
    mDescriptor = other.mDescriptor;
    mName = other.mName;
    mPath = other.mPath;
    mFlags = other.mFlags;
  }
  return *this;
}

File::~File() {
  Close();
  // Gives up this object's share when Close did nothing because copies still hold the descriptor.
  mDescriptor.Reset();
}

int32_t File::Open(const String &folderOrPath, const String &fileName, uint32_t flags) {
  if (IsOpen()) return 1;
  String path;
  // The separator is added whatever the folder is, so an empty folder with the name a.txt opens
  // /a.txt.
  if (!fileName.IsEmpty()) {
    path = folderOrPath + String(L"/") + fileName;
  } else {
    if (folderOrPath.IsEmpty()) {
      ZR_RAISE_AT_LINE(Runtime, "invalid pathname", "ZR::File::Open", ZRFileErrorLines::kOpenInvalidPath);
    }
    path = folderOrPath;
  }
  const Platform::SysResultT<int> opened = Platform::OpenFile(ToUtf8(path), flags);
  // The members are set only after the system call succeeded, so a refused open leaves them as
  // they were.
  if (!opened) return E_FAIL;
  RCPtr<LHolder<int>> holder = LHolder<int>::Create();
  *holder->GetValuePtr() = opened.value;
  mDescriptor = holder;
  mName = fileName;
  mPath = path;
  mFlags = flags;
  return 0;
}

int32_t File::Close() {
  // While copies exist this object keeps its share: IsOpen stays true and a later Open returns 1.
  if (!IsOpen() || mDescriptor->GetRefCount() != 1) return 0;
  Platform::CloseFile(Descriptor());
  // The flags and path are those of the object that closes last; copies carry both along. They
  // outlive the close, so GetPath still answers afterwards.
  if (mFlags & kDeleteOnClose) Platform::RemoveFile(ToUtf8(mPath));
  mDescriptor.Reset();
  return 0;
}

int32_t File::Read(void *buffer, uint32_t size, int64_t offset) {
  if (!IsOpen()) return -1;
  // An offset of -1 means the current position, which copies share along with the descriptor.
  if (offset != -1 && !Platform::SeekFile(Descriptor(), offset, Platform::kSeekFromStart)) {
    ZR_RAISE_AT_LINE(Runtime, "lseek", "ZR::File::Read", ZRFileErrorLines::kReadSeek);
  }
  const Platform::SysResultT<size_t> got =
      Platform::ReadFile(Descriptor(), buffer, std::min(size, kMaxTransfer));
  if (!got) ZR_RAISE_AT_LINE(Runtime, "read", "ZR::File::Read", ZRFileErrorLines::kRead);
  return static_cast<int32_t>(got.value);
}

int32_t File::Write(const void *data, uint32_t size, int64_t offset) {
  if (!IsOpen()) return -1;
  // Tested after IsOpen, so writing to a closed file returns -1 even without the write flag.
  if ((mFlags & kWrite) == 0) {
    ZR_RAISE_AT_LINE(Runtime, "file is read only", "ZR::File::Write", ZRFileErrorLines::kWriteReadOnly);
  }
  if (offset != -1 && !Platform::SeekFile(Descriptor(), offset, Platform::kSeekFromStart)) {
    ZR_RAISE_AT_LINE(Runtime, "lseek", "ZR::File::Write", ZRFileErrorLines::kWriteSeek);
  }
  const Platform::SysResultT<size_t> put =
      Platform::WriteFile(Descriptor(), data, std::min(size, kMaxTransfer));
  if (!put) ZR_RAISE_AT_LINE(Runtime, "write", "ZR::File::Write", ZRFileErrorLines::kWrite);
  return static_cast<int32_t>(put.value);
}

int64_t File::Seek(int64_t offset, int32_t origin) {
  if (!IsOpen()) return -1;
  const Platform::SysResultT<int64_t> position = Platform::SeekFile(Descriptor(), offset, origin);
  // A failed seek becomes -1 here, whereas Read and Write raise when their own seek fails.
  return position ? position.value : -1;
}

int64_t File::GetLength() {
  // Callers cannot tell a closed file from an empty one by this result.
  if (!IsOpen()) return 0;
  const Platform::SysResultT<int64_t> length = Platform::GetFileLength(Descriptor());
  if (!length) ZR_RAISE_AT_LINE(Runtime, "fstat", "ZR::File::GetLength", ZRFileErrorLines::kGetLength);
  return length.value;
}

int32_t File::Trunc(int64_t size) {
  // The flag is tested before IsOpen, the other way round from Write. A default-made File has only
  // the read flag, so Trunc on it raises instead of returning E_FAIL.
  if ((mFlags & kWrite) == 0) {
    ZR_RAISE_AT_LINE(Runtime, "file is read only", "ZR::File::Trunc", ZRFileErrorLines::kTruncReadOnly);
  }
  if (!IsOpen()) return E_FAIL;
  if (Platform::TruncateFile(Descriptor(), size) != 0) {
    ZR_RAISE_AT_LINE(Runtime, "ftruncate", "ZR::File::Trunc", ZRFileErrorLines::kTruncFailed);
  }
  return 0;
}

}  // namespace ZR
