/*
 * Keeps eight key trees, one for each of four roots in two views, and serves the registry
 * interface from them. The set-up calls and OpenKey walk a tree by path through FindKey. OpenKey
 * then files the node it found under a new handle, and the queries go from that handle back to the
 * node through FindOpenKey. One mutex covers the trees, the handles and the counters; FindKey and
 * FindOpenKey do not lock, so their callers must hold it. Nodes are never removed while the
 * backend lives, which keeps the plain pointers in the handle map valid.
 */
#include "tests/support/MemoryRegistryBackend.h"

#include <cstring>
#include <iterator>

namespace ZR {

namespace {

// Counted in wchar_t units and applied to one component of a key path, not to the whole path or to
// value names.
constexpr size_t kMaxKeyNameLength = 255;

// Lower-cases A to Z and leaves other characters alone, whatever the locale. Map keys must go
// through here both when stored and when looked up, or a name would be missed.
std::wstring Folded(const std::wstring &text) {
  std::wstring folded(text);
  for (wchar_t &c : folded) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  return folded;
}

std::wstring ToStd(const StringT<wchar_t, char> &text) {
  return std::wstring(text.GetData(), static_cast<size_t>(text.GetLength()));
}

// The components of a path; empty components (doubled or outer separators) are skipped, and
// false is returned when one is longer than a key name can be.
bool SplitPath(const std::wstring &path, std::vector<std::wstring> &components) {
  size_t start = 0;
  // The bound includes path.size(), where the search finds nothing and the loop ends. For "\A\\B"
  // (5 characters) start goes 0, 1, 3, 4, 6 and gives "A" and "B".
  while (start <= path.size()) {
    size_t end = path.find(L'\\', start);
    if (end == std::wstring::npos) end = path.size();
    if (end > start) {
      // Components already collected stay in the vector on failure, so a caller must not use them.
      if (end - start > kMaxKeyNameLength) return false;
      components.push_back(path.substr(start, end - start));
    }
    start = end + 1;
  }
  return true;
}

}  // namespace

// One key with the values and sub keys it owns. The roots are nodes too, with an empty name.
struct CMemoryRegistryBackend::Node {
  struct Value {
    uint32_t type;
    std::vector<uint8_t> bytes;
  };
  std::wstring name;                                    // as created
  std::map<std::wstring, Value> values;                 // by folded name
  // The map's sorting by folded name is what gives EnumSubKey its order.
  std::map<std::wstring, std::unique_ptr<Node>> keys;   // by folded name
};

// Fills all the roots up front, so that FindKey can use a root without a null check.
CMemoryRegistryBackend::CMemoryRegistryBackend() {
  for (auto &view : mRoots) {
    for (auto &root : view) root = std::make_unique<Node>();
  }
}

// Defined here because destroying the unique_ptr members needs the complete Node type, which the
// header only declares.
CMemoryRegistryBackend::~CMemoryRegistryBackend() = default;

// Call with mMutex held. An empty path yields the root itself.
CMemoryRegistryBackend::Node *CMemoryRegistryBackend::FindKey(int32_t rootIndex, bool view64,
                                                              const std::wstring &path,
                                                              bool create) {
  if (rootIndex < 0 || rootIndex > 3) return nullptr;
  std::vector<std::wstring> components;
  // The whole path is split before the walk starts, so a refused path creates no keys at all.
  if (!SplitPath(path, components)) return nullptr;
  Node *node = mRoots[view64 ? 1 : 0][rootIndex].get();
  for (const std::wstring &component : components) {
    const std::wstring folded = Folded(component);
    auto found = node->keys.find(folded);
    if (found == node->keys.end()) {
      if (!create) return nullptr;
      auto child = std::make_unique<Node>();
      // The spelling of the first creation stays: after "Soft", creating "SOFT\X" adds X below the
      // key still named "Soft".
      child->name = component;
      found = node->keys.emplace(folded, std::move(child)).first;
    }
    node = found->second.get();
  }
  return node;
}

// Call with mMutex held; null for a handle that is not open now.
CMemoryRegistryBackend::Node *CMemoryRegistryBackend::FindOpenKey(RegistryKeyHandle key) {
  const auto found = mOpenKeys.find(key);
  return found != mOpenKeys.end() ? found->second : nullptr;
}

bool CMemoryRegistryBackend::CreateKey(int32_t rootIndex, const std::wstring &path, bool view64) {
  std::lock_guard<std::mutex> lock(mMutex);
  return FindKey(rootIndex, view64, path, true) != nullptr;
}

bool CMemoryRegistryBackend::SetValue(int32_t rootIndex, const std::wstring &path,
                                      const std::wstring &name, uint32_t type,
                                      const std::vector<uint8_t> &bytes, bool view64) {
  std::lock_guard<std::mutex> lock(mMutex);
  Node *node = FindKey(rootIndex, view64, path, true);
  if (node == nullptr) return false;
  // Replaces type and bytes together when the value exists, also under another letter case.
  node->values[Folded(name)] = Node::Value{type, bytes};
  return true;
}

bool CMemoryRegistryBackend::SetStringValue(int32_t rootIndex, const std::wstring &path,
                                            const std::wstring &name, const std::wstring &text,
                                            bool view64) {
  // The extra zero-filled character is the terminator, and it counts in the stored size: with a
  // 4-byte wchar_t, "ab" takes 12 bytes. No lock is taken here, since SetValue locks the
  // non-recursive mutex itself.
  std::vector<uint8_t> bytes((text.size() + 1) * sizeof(wchar_t), 0);
  std::memcpy(bytes.data(), text.data(), text.size() * sizeof(wchar_t));
  return SetValue(rootIndex, path, name, kRegistryString, bytes, view64);
}

bool CMemoryRegistryBackend::SetDWordValue(int32_t rootIndex, const std::wstring &path,
                                           const std::wstring &name, uint32_t number,
                                           bool view64) {
  // Shifting fixes the byte order whatever the host's: 0x12345678 is stored as 78 56 34 12.
  const std::vector<uint8_t> bytes{static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8),
                                   static_cast<uint8_t>(number >> 16),
                                   static_cast<uint8_t>(number >> 24)};
  return SetValue(rootIndex, path, name, kRegistryDWord, bytes, view64);
}

uint32_t CMemoryRegistryBackend::GetOpenCount() const {
  std::lock_guard<std::mutex> lock(mMutex);
  // A running total that CloseKey does not lower.
  return mOpenCount;
}

uint32_t CMemoryRegistryBackend::GetOpenKeyCount() const {
  std::lock_guard<std::mutex> lock(mMutex);
  // Counts handles, not distinct keys: a key opened twice counts as two until one handle is
  // closed.
  return static_cast<uint32_t>(mOpenKeys.size());
}

void CMemoryRegistryBackend::SetReadFault(bool fail) {
  std::lock_guard<std::mutex> lock(mMutex);
  mReadFault = fail;
}

RegistryKeyHandle CMemoryRegistryBackend::OpenKey(int32_t rootIndex,
                                                  const StringT<wchar_t, char> &path,
                                                  bool view64) {
  std::lock_guard<std::mutex> lock(mMutex);
  Node *node = FindKey(rootIndex, view64, ToStd(path), false);
  if (node == nullptr) return kClosedRegistryKey;
  // Each successful open takes a new number, so a closed handle does not come to mean another key.
  const RegistryKeyHandle handle = mNextHandle++;
  mOpenKeys.emplace(handle, node);
  ++mOpenCount;
  return handle;
}

void CMemoryRegistryBackend::CloseKey(RegistryKeyHandle key) {
  std::lock_guard<std::mutex> lock(mMutex);
  // Ends the handle only; the key and its values stay. An unknown handle is ignored.
  mOpenKeys.erase(key);
}

bool CMemoryRegistryBackend::QueryValueInfo(RegistryKeyHandle key,
                                            const StringT<wchar_t, char> &name, uint32_t &type,
                                            uint32_t &size) {
  std::lock_guard<std::mutex> lock(mMutex);
  const Node *node = FindOpenKey(key);
  if (node == nullptr) return false;
  const auto found = node->values.find(Folded(ToStd(name)));
  // On failure type and size keep the caller's values.
  if (found == node->values.end()) return false;
  type = found->second.type;
  size = static_cast<uint32_t>(found->second.bytes.size());
  return true;
}

bool CMemoryRegistryBackend::ReadValue(RegistryKeyHandle key, const StringT<wchar_t, char> &name,
                                       void *data, uint32_t &size) {
  std::lock_guard<std::mutex> lock(mMutex);
  const Node *node = FindOpenKey(key);
  if (node == nullptr || mReadFault) return false;
  const auto found = node->values.find(Folded(ToStd(name)));
  if (found == node->values.end()) return false;
  const std::vector<uint8_t> &bytes = found->second.bytes;
  // On entry size is the room in data, on success the bytes copied. A 12-byte value with size 8
  // fails and changes neither.
  if (bytes.size() > size) return false;
  // An empty vector may have a null data pointer, which memcpy must not be given.
  if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
  size = static_cast<uint32_t>(bytes.size());
  return true;
}

bool CMemoryRegistryBackend::QuerySubKeyCount(RegistryKeyHandle key, uint32_t &count) {
  std::lock_guard<std::mutex> lock(mMutex);
  const Node *node = FindOpenKey(key);
  if (node == nullptr) return false;
  count = static_cast<uint32_t>(node->keys.size());
  return true;
}

bool CMemoryRegistryBackend::EnumSubKey(RegistryKeyHandle key, uint32_t index,
                                        StringT<wchar_t, char> &name) {
  std::lock_guard<std::mutex> lock(mMutex);
  const Node *node = FindOpenKey(key);
  // The index is checked first because advancing an iterator past the end is undefined.
  if (node == nullptr || index >= node->keys.size()) return false;
  auto entry = node->keys.begin();
  std::advance(entry, index);
  const std::wstring &text = entry->second->name;
  name = StringT<wchar_t, char>(text.c_str());
  return true;
}

}  // namespace ZR
