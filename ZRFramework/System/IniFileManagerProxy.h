#pragma once
// The settings store's implementation over its list of open files (see IniFileManager.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ZRFramework/System/IniFileManager.h"
#include "ZRFramework/System/XNode.h"

namespace ZR {

struct IniFileInfo {
  std::string path;    // UTF-8, as given to OpenFile
  std::string prefix;  // the settings version with "." turned into "_", then "."
  XNodePtr root;
  bool modified = false;
  // The file on disk could not be read or parsed, or its root was not a dict: it is kept as
  // "<path>.bad" before the first write replaces it.
  bool keepBadCopy = false;
};

class CIniFileManagerProxy : public IIniFileManager {
 public:
  explicit CIniFileManagerProxy(LIniFileManager *owner) : mOwner(owner) {}
  // Open files are freed without being written.
  virtual ~CIniFileManagerProxy();
  CIniFileManagerProxy(const CIniFileManagerProxy &) = delete;
  CIniFileManagerProxy &operator=(const CIniFileManagerProxy &) = delete;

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

  LIniFileManager *GetOwner() const { return mOwner; }

 private:
  // The open file behind the handle, searched from the last opened to the first; null when the
  // handle is not one of them.
  IniFileInfo *Find(const IniFileInfo *handle) const;
  // The node of the key inside the file's version dict, or null.
  static XNode *Lookup(IniFileInfo &file, const String &key, uint32_t options);
  // Writes the tree; 0, or -1 with the file left modified.
  static int32_t Write(IniFileInfo &file);
  // Makes node an array of exactly count items with an empty string in every empty slot.
  static void SizeArray(XNode &node, int32_t count);

  LIniFileManager *mOwner;                         // the store that owns this proxy
  std::vector<std::unique_ptr<IniFileInfo>> mFiles;  // in the order they were opened
};

}  // namespace ZR
