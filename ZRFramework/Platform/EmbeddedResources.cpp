// The registry of generated resource tables.
#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "ZRFramework/Platform/EmbeddedResources.h"

namespace ZR::Platform {

namespace {

// Changes only the bytes a to z, whatever the locale, so the bytes of UTF-8 sequences pass through
// unchanged.
std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char &c : out) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return out;
}

struct Registry {
  std::mutex lock;
  std::vector<std::span<const EmbeddedResource>> tables;  // guarded by lock
};

// Built on the first call, so a table can be registered even during static initialisation.
Registry &GetRegistry() {
  static Registry registry;
  return registry;
}

// Orders by type and looks at the name only when the types are equal: ("ICON", "Z") comes before
// ("ZRJSON", "A"). This must stay the order the tables are sorted in, or the binary search misses
// entries.
bool KeyLess(const EmbeddedResource &entry, const std::pair<std::string_view, std::string_view> &key) {
  const std::string_view type(entry.type);
  if (type != key.first) {
    return type < key.first;
  }
  return std::string_view(entry.name) < key.second;
}

}  // namespace

std::string MakeEmbeddedResourceName(std::string_view text) {
  std::string name = UpperAscii(text);
  std::replace(name.begin(), name.end(), '.', '_');
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

void RegisterEmbeddedResources(std::span<const EmbeddedResource> table) {
  Registry &registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  for (const auto &known : registry.tables) {
    // A table is recognised by its address and length; its contents are not compared.
    if (known.data() == table.data() && known.size() == table.size()) {
      return;
    }
  }
  registry.tables.push_back(table);
}

std::optional<std::span<const uint8_t>> FindEmbeddedResource(std::string_view type,
                                                             std::string_view name) {
  const std::string wantedType = UpperAscii(type);
  const std::string wantedName = MakeEmbeddedResourceName(name);
  // The key only views the two strings above, which must outlive the search.
  const std::pair<std::string_view, std::string_view> key(wantedType, wantedName);
  Registry &registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  for (const auto &table : registry.tables) {
    const auto found = std::lower_bound(table.begin(), table.end(), key, KeyLess);
    // lower_bound gives the first entry not below the key, which may be a different resource or
    // the end, so both parts are checked for equality.
    if (found != table.end() && wantedType == found->type && wantedName == found->name) {
      return std::span<const uint8_t>(found->data, found->size);
    }
  }
  return std::nullopt;
}

}  // namespace ZR::Platform
