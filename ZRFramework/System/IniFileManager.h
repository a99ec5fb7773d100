#pragma once
// The settings store: the application's settings files, kept open as property-list trees, with
// integers, strings and string arrays read and written by key path.
//
// A file is opened with a settings version ("1_0_0"); every key a caller passes is looked up
// inside the dict named after that version, which sits in the file's root dict beside the string
// "Application" (the product name, put there when the file was created). Keys are paths:
// "a.b" is the key b inside the dict a, "List[2]" the third item of the array List.
//
// Results: 0 success; -3 the handle is not an open file; -1 the key or its node is missing or of
// the wrong kind, or a write failed. Nothing is raised to the caller. User-interface thread only.
#include <cstdint>
#include <memory>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class CIniFileManagerProxy;
// One open settings file. Callers hold a pointer to it as the file's handle and never look
// inside; the store finds a handle by identity among its open files before it uses it.
struct IniFileInfo;

inline constexpr int32_t kIniFileUnknownHandle = -3;
inline constexpr int32_t kIniFileKeyError = -1;

class IIniFileManager {
 public:
  using String = StringT<wchar_t, char>;

  // Does nothing; 0.
  virtual int32_t Reserved(int32_t unused) = 0;
  // From the last opened file to the first: writes it when modified (the result is not used),
  // frees its tree and forgets it. 0.
  virtual int32_t CloseAllFiles() = 0;
  // 1 with the existing handle when a file with exactly this path is open; otherwise loads the
  // file, or starts a fresh tree holding "Application" = applicationName when it cannot be read
  // or parsed or its root is not a dict, and returns 0 with the new handle; -1 (handle null)
  // when neither gives a tree. A file that existed but was not taken (a named pipe or a device
  // included) is kept as "<path>.bad" before the fresh tree first replaces it.
  virtual int32_t OpenFile(const String &path, const String &settingsVersion,
                           const String &applicationName, IniFileInfo *&handle) = 0;
  // Writes the file when it is modified: 0 (also when nothing was to be written), -1 when the
  // write failed (the file on disk is unchanged and the file stays modified), -3.
  virtual int32_t SaveFile(IniFileInfo *handle) = 0;
  // Whether the key names a node; false for an unknown handle.
  virtual bool KeyExists(IniFileInfo *handle, const String &key) = 0;
  // -3 for an unknown handle; otherwise writes as SaveFile does when asked, then forgets the
  // file and frees its tree. The write's result, else 0.
  virtual int32_t CloseFile(IniFileInfo *handle, bool write) = 0;
  // The default when the key is missing; a bool 0 or 1, an integer its value, a real its value
  // truncated toward zero (saturated, NaN 0), anything else 0. 0 or -3.
  virtual int32_t GetInt(IniFileInfo *handle, const String &key, int32_t defaultValue,
                         int32_t &value) = 0;
  // Finds or creates the node and makes it an integer with the value. 0, -1 or -3.
  virtual int32_t SetInt(IniFileInfo *handle, const String &key, int32_t value) = 0;
  // The default when the key is missing; the text of a string or data node; the empty string
  // for any other node. 0 or -3.
  virtual int32_t GetString(IniFileInfo *handle, const String &key, const String &defaultValue,
                            String &value) = 0;
  // Finds or creates the node and makes it a string with the value. 0, -1 or -3.
  virtual int32_t SetString(IniFileInfo *handle, const String &key, const String &value) = 0;
  // The number of children of a dict or array, 0 for other nodes; -1 when the key is missing.
  virtual int32_t GetChildCount(IniFileInfo *handle, const String &key, int32_t &count) = 0;
  // The key of the child at index of a dict or array (empty when it has none); -1 when the node
  // is missing or no container, the index is outside, or the slot is empty.
  virtual int32_t GetChildKey(IniFileInfo *handle, const String &key, int32_t index,
                              String &childKey) = 0;
  // The number of items of an array; -1 when the key is missing or not an array.
  virtual int32_t GetArraySize(IniFileInfo *handle, const String &key, int32_t &count) = 0;
  // Finds or creates the node and makes it an array of exactly count items (another kind of
  // node loses its value; extra items go from the end); every empty slot gets an empty string.
  virtual int32_t SetArraySize(IniFileInfo *handle, const String &key, int32_t count) = 0;
  // The text of the item at index of an array (empty for items that are not strings or data);
  // -1 when the node is not an array, the index is outside, or the slot is empty.
  virtual int32_t GetArrayString(IniFileInfo *handle, const String &key, int32_t index,
                                 String &value) = 0;
  // Finds or creates the node and makes it an array, grown to index + 1 items when shorter, and
  // makes the item at index a string with the value.
  virtual int32_t SetArrayString(IniFileInfo *handle, const String &key, int32_t index,
                                 const String &value) = 0;
  // Removes the item at index of an array; -1 when the node is not an array or the index is
  // outside.
  virtual int32_t RemoveArrayItem(IniFileInfo *handle, const String &key, int32_t index) = 0;

 protected:
  // Never deleted through this interface.
  ~IIniFileManager() = default;
};

// The store that the application holds: a reference-counted object that hands every operation,
// unchanged, to the proxy it owns. Open files are not written when it is destroyed: the owner
// closes them first (CloseAllFiles).
class LIniFileManager : public virtual LRefCountedObject, public IIniFileManager {
 public:
  LIniFileManager();
  ~LIniFileManager() override;

  int32_t Reserved(int32_t unused) override;
  int32_t CloseAllFiles() override;
  int32_t OpenFile(const String &path, const String &settingsVersion,
                   const String &applicationName, IniFileInfo *&handle) override;
  int32_t SaveFile(IniFileInfo *handle) override;
  bool KeyExists(IniFileInfo *handle, const String &key) override;
  int32_t CloseFile(IniFileInfo *handle, bool write) override;
  int32_t GetInt(IniFileInfo *handle, const String &key, int32_t defaultValue,
                 int32_t &value) override;
  int32_t SetInt(IniFileInfo *handle, const String &key, int32_t value) override;
  int32_t GetString(IniFileInfo *handle, const String &key, const String &defaultValue,
                    String &value) override;
  int32_t SetString(IniFileInfo *handle, const String &key, const String &value) override;
  int32_t GetChildCount(IniFileInfo *handle, const String &key, int32_t &count) override;
  int32_t GetChildKey(IniFileInfo *handle, const String &key, int32_t index,
                      String &childKey) override;
  int32_t GetArraySize(IniFileInfo *handle, const String &key, int32_t &count) override;
  int32_t SetArraySize(IniFileInfo *handle, const String &key, int32_t count) override;
  int32_t GetArrayString(IniFileInfo *handle, const String &key, int32_t index,
                         String &value) override;
  int32_t SetArrayString(IniFileInfo *handle, const String &key, int32_t index,
                         const String &value) override;
  int32_t RemoveArrayItem(IniFileInfo *handle, const String &key, int32_t index) override;

 private:
  std::unique_ptr<CIniFileManagerProxy> mProxy;
};

}  // namespace ZR
