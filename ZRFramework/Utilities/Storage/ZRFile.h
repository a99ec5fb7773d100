#pragma once
// The framework's file: an open file descriptor with explicit open flags, positioned reads and
// writes, seeking, length and truncation. Failures of reads, writes, seeks, truncation and the
// length query raise runtime errors; a failing Open only returns E_FAIL.
//
// Copies share the descriptor; it is closed when the last object that holds it closes or is
// destroyed. Whole-file writers that must never leave a half-written file use the atomic-write
// helper instead (ZRFramework/Platform/AtomicFile.h).
#include <cstdint>

#include "ZRFramework/ObjectBase/Holder.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class File {
 public:
  using String = StringT<wchar_t, char>;

  // Open flags.
  static constexpr uint32_t kRead = 0x10000;  // the default of a file made without a path
  // Read and write; without it Write and Trunc are refused.
  static constexpr uint32_t kWrite = 0x20000;
  // Together with kCreate: fail when the file exists.
  static constexpr uint32_t kExclusive = 0x40000;
  static constexpr uint32_t kCreate = 0x80000;  // create the file when it does not exist
  static constexpr uint32_t kDeleteOnClose = 0x100000;

  // Seek origins.
  static constexpr int32_t kFromStart = 0;
  static constexpr int32_t kFromCurrent = 1;
  static constexpr int32_t kFromEnd = 2;

  // Closed, with the read flag.
  File();
  // Opens at once (see Open); a failed open leaves the object closed.
  File(const String &folderOrPath, const String &fileName, uint32_t flags);
  File(const File &other);
  File &operator=(const File &other);
  virtual ~File();

  // 1 when already open (nothing changes); 0 when opened; E_FAIL when the system refuses.
  // With a file name, the path is folderOrPath, "/" and the name, and the name is kept; without
  // one, folderOrPath is the whole path and must not be empty ("invalid pathname" is raised).
  virtual int32_t Open(const String &folderOrPath, const String &fileName, uint32_t flags);
  // When this object is the descriptor's only holder: closes it, removes the file when
  // kDeleteOnClose is set, and drops the descriptor. Otherwise nothing happens. Always 0.
  virtual int32_t Close();
  // Reads at most size bytes, first seeking to offset when it is not -1; the number read.
  virtual int32_t Read(void *buffer, uint32_t size, int64_t offset = -1);
  // Writes size bytes, first seeking to offset when it is not -1; refused without kWrite.
  virtual int32_t Write(const void *data, uint32_t size, int64_t offset = -1);
  // The new position from the start, or -1; never raises.
  virtual int64_t Seek(int64_t offset, int32_t origin);

  // The file size in bytes; 0 while closed.
  int64_t GetLength();
  // Sets the file length; refused without kWrite. 0.
  int32_t Trunc(int64_t size);

  bool IsOpen() const { return !mDescriptor.IsNull(); }
  const String &GetName() const { return mName; }
  const String &GetPath() const { return mPath; }
  uint32_t GetFlags() const { return mFlags; }

 private:
  int Descriptor() const { return *mDescriptor->GetValuePtr(); }

  RCPtr<LHolder<int>> mDescriptor;  // shared by copies; null while closed
  String mName;                     // the file name given to Open (empty for a whole path)
  String mPath;                     // the full path that was opened
  uint32_t mFlags = kRead;
};

}  // namespace ZR
