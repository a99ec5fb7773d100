#pragma once
// A registry held in memory, for tests: keys are created with their values, and the backend
// counts the opens and closes that key objects make.
//
// Like the registry, it finds key paths and value names without regard to the case of ASCII
// letters, keeps a key's name as it was created, lists sub keys in the order of their names
// (letter case folded) and refuses names of more than 255 characters. A path's empty components
// (doubled or outer "\") are skipped, so no key has the empty name. The two views are separate
// trees.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ZRFramework/System/RegistryBackend.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class CMemoryRegistryBackend final : public IRegistryBackend {
 public:
  CMemoryRegistryBackend();
  ~CMemoryRegistryBackend() override;

  // ---- Setting up ----

  // Creates the key at path (and every key above it); false for a root index outside 0..3 or a
  // path with an over-long component.
  bool CreateKey(int32_t rootIndex, const std::wstring &path, bool view64 = false);
  // Creates the key as CreateKey does and stores the value's raw bytes under name.
  bool SetValue(int32_t rootIndex, const std::wstring &path, const std::wstring &name,
                uint32_t type, const std::vector<uint8_t> &bytes, bool view64 = false);
  // A string value: the wide characters of text with a terminating zero.
  bool SetStringValue(int32_t rootIndex, const std::wstring &path, const std::wstring &name,
                      const std::wstring &text, bool view64 = false);
  // A 32-bit number, little-endian.
  bool SetDWordValue(int32_t rootIndex, const std::wstring &path, const std::wstring &name,
                     uint32_t number, bool view64 = false);

  // ---- Watching ----

  // The number of OpenKey calls that opened a key, and of keys open now.
  uint32_t GetOpenCount() const;
  uint32_t GetOpenKeyCount() const;
  // While set, ReadValue fails after QueryValueInfo succeeded, as a value removed between the two
  // calls would.
  void SetReadFault(bool fail);

  // ---- IRegistryBackend ----

  RegistryKeyHandle OpenKey(int32_t rootIndex, const StringT<wchar_t, char> &path,
                            bool view64) override;
  void CloseKey(RegistryKeyHandle key) override;
  bool QueryValueInfo(RegistryKeyHandle key, const StringT<wchar_t, char> &name, uint32_t &type,
                      uint32_t &size) override;
  bool ReadValue(RegistryKeyHandle key, const StringT<wchar_t, char> &name, void *data,
                 uint32_t &size) override;
  bool QuerySubKeyCount(RegistryKeyHandle key, uint32_t &count) override;
  bool EnumSubKey(RegistryKeyHandle key, uint32_t index, StringT<wchar_t, char> &name) override;

 private:
  struct Node;

  // The key at path below the root (created when create is set); null when missing or refused.
  Node *FindKey(int32_t rootIndex, bool view64, const std::wstring &path, bool create);
  Node *FindOpenKey(RegistryKeyHandle key);

  mutable std::mutex mMutex;  // guards everything below
  std::unique_ptr<Node> mRoots[2][4];
  std::map<RegistryKeyHandle, Node *> mOpenKeys;
  RegistryKeyHandle mNextHandle = 1;
  uint32_t mOpenCount = 0;
  bool mReadFault = false;
};

}  // namespace ZR
