#include "DeviceControl/GeneratedCode/Engine/Src/ParamCache.h"

#include <vector>

#include "ZRFramework/ObjectBase/VariantSerialization.h"

namespace ZR {

namespace {

constexpr int32_t kRefused = -1;
constexpr int32_t kFound = 0;
constexpr int32_t kNoEntry = 1;
constexpr int32_t kChanged = 0;
constexpr int32_t kUnchanged = 1;

struct Entry {
  int32_t id;
  Variant key;
  Variant value;
};

bool IsExternal(const Variant &value) {
  return value.GetType() == VariantType::ExternalBytes ||
         value.GetType() == VariantType::ExternalConstBytes;
}

// (id, key) pairs in list order: ids unsigned, then keys in the Variant order.
bool IsLessEntry(uint32_t idA, const Variant &keyA, uint32_t idB, const Variant &keyB) {
  if (idA != idB) return idA < idB;
  return keyA.IsLess(keyB);
}

// Reads a value list into entries: 0, kNoEntry when the value is no list at all (neither empty
// nor an array), kRefused when it is an array that is not a well-formed list: every element an
// array of exactly three members [value, id as Int32, key], and nothing but elements.
int32_t DecodeList(const Variant &list, std::vector<Entry> &entries) {
  entries.clear();
  if (list.GetType() == VariantType::Empty) return 0;
  if (list.GetType() != VariantType::Array) return kNoEntry;
  ValueRecordWalker walker(list);
  for (; walker.AtRecord(); walker.Next()) {
    Variant element;
    walker.Decode(element);
    if (element.GetType() != VariantType::Array || element.GetArrayCount() != 3) return kRefused;
    Entry entry;
    Variant id;
    Variant *const members[] = {&entry.value, &id, &entry.key};
    detail::DecodeArrayMembers(element, members, 3);
    if (id.GetType() != VariantType::Int32) return kRefused;
    entry.id = id.GetInt32();
    entries.push_back(std::move(entry));
  }
  // Bytes left over that form no record are damage, not an end.
  if (walker.GetOffset() != list.GetSize()) return kRefused;
  return 0;
}

void EncodeList(const std::vector<Entry> &entries, Variant &list) {
  if (entries.empty()) {
    list = ParamValues();
    return;
  }
  std::vector<ParamValue> records;
  records.reserve(entries.size());
  for (const Entry &entry : entries) {
    records.emplace_back(ParamDescriptor(entry.id, entry.key), entry.value);
  }
  ParamValues rebuilt;
  rebuilt.SetParamValues(records.data(), static_cast<uint32_t>(records.size()));
  list = rebuilt;
}

// The position of entry (id, key) in entries, or -1.
int32_t FindEntry(const std::vector<Entry> &entries, uint32_t id, const Variant &key) {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (static_cast<uint32_t>(entries[i].id) == id && entries[i].key.IsEqual(key)) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

// out gets the value of entry (id, key) of list: kFound; kNoEntry with out empty when there is
// none or list is no list; kRefused with out empty when list is a malformed list.
int32_t Find(const Variant &list, uint32_t id, const Variant &key, Variant &out) {
  out.DetachValue();
  std::vector<Entry> entries;
  const int32_t decoded = DecodeList(list, entries);
  if (decoded != 0) return decoded;
  const int32_t at = FindEntry(entries, id, key);
  if (at < 0) return kNoEntry;
  out = entries[static_cast<size_t>(at)].value;
  return kFound;
}

// Sets entry (id, key) of list to value, inserting it in order when it is new: kChanged,
// kUnchanged when it already held an equal value, kRefused when list is no well-formed list.
int32_t SetEntry(Variant &list, uint32_t id, const Variant &key, const Variant &value) {
  std::vector<Entry> entries;
  if (DecodeList(list, entries) != 0) return kRefused;
  const int32_t at = FindEntry(entries, id, key);
  if (at >= 0) {
    Entry &entry = entries[static_cast<size_t>(at)];
    if (entry.value.IsEqual(value)) return kUnchanged;
    entry.value = value;
  } else {
    size_t position = 0;
    while (
        position < entries.size() &&
        !IsLessEntry(id, key, static_cast<uint32_t>(entries[position].id), entries[position].key)) {
      ++position;
    }
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(position),
                   Entry{static_cast<int32_t>(id), key, value});
  }
  EncodeList(entries, list);
  return kChanged;
}

// Removes entry (id, key) of list: kChanged, kUnchanged when there is none (or list is no
// list), kRefused when list is a malformed list.
int32_t RemoveEntry(Variant &list, uint32_t id, const Variant &key) {
  std::vector<Entry> entries;
  const int32_t decoded = DecodeList(list, entries);
  if (decoded == kNoEntry) return kUnchanged;
  if (decoded != 0) return kRefused;
  const int32_t at = FindEntry(entries, id, key);
  if (at < 0) return kUnchanged;
  entries.erase(entries.begin() + at);
  EncodeList(entries, list);
  return kChanged;
}

// The steps of a key path: an array key gives one step per element, any other key one step.
// kRefused for an external-bytes key, an empty array, an empty or external step, or a path
// deeper than values may nest.
int32_t KeyPath(const Variant &key, std::vector<Variant> &steps) {
  steps.clear();
  if (IsExternal(key)) return kRefused;
  if (key.GetType() != VariantType::Array) {
    steps.push_back(key);
    return 0;
  }
  for (ValueRecordWalker walker(key); walker.AtRecord(); walker.Next()) {
    if (steps.size() == static_cast<size_t>(kMaxValueDepth)) return kRefused;
    Variant step;
    walker.Decode(step);
    if (step.GetType() == VariantType::Empty || IsExternal(step)) return kRefused;
    steps.push_back(std::move(step));
  }
  return steps.empty() ? kRefused : 0;
}

}  // namespace

RCPtr<LParamCache> LParamCache::Create(uint32_t count) { return new LParamCache(count); }

LParamCache::LParamCache(uint32_t count) : mCount(count), mCells(new Variant[count]) {}

int32_t LParamCache::GetParamValue(const ParamDescriptor &descriptor, Variant &out) const {
  const Variant key(descriptor.extra);  // out may be the descriptor's own extra
  out.DetachValue();
  const auto index = static_cast<uint32_t>(descriptor.id);
  if (index >= mCount) return kRefused;
  FastMutexLock lock(mLock);
  const Variant &cell = mCells[index];
  if (key.GetType() == VariantType::Empty) {
    out = cell;
    return kFound;
  }
  std::vector<Entry> entries;
  if (DecodeList(cell, entries) != 0) return kRefused;
  std::vector<Variant> steps;
  if (KeyPath(key, steps) != 0) return kRefused;
  Variant level(cell);
  for (size_t j = 0; j + 1 < steps.size(); ++j) {
    Variant next;
    Find(level, index, steps[j], next);  // a missing or unreadable level is empty
    level = next;
  }
  return Find(level, index, steps.back(), out);
}

int32_t LParamCache::SetParamValue(const ParamDescriptor &descriptor, const Variant &value,
                                   bool notify) {
  const auto index = static_cast<uint32_t>(descriptor.id);
  if (index >= mCount) return kRefused;
  FastMutexLock lock(mLock);
  Variant &cell = mCells[index];
  if (descriptor.extra.GetType() == VariantType::Empty) {
    if (value.IsEqual(cell)) return kUnchanged;
    cell = value;
    if (notify) OnValueStored(index, value);
    return kChanged;
  }

  // Every level is worked on as a copy, so that a refusal on the way changes nothing.
  std::vector<Variant> steps;
  if (KeyPath(descriptor.extra, steps) != 0) return kRefused;
  std::vector<Variant> levels(steps.size());
  levels[0] = cell;
  std::vector<Entry> entries;
  // A cell that holds a plain value (or damage) gives way to the list.
  if (DecodeList(levels[0], entries) != 0) levels[0].DetachValue();
  for (size_t j = 1; j < steps.size(); ++j) Find(levels[j - 1], index, steps[j - 1], levels[j]);

  const size_t last = steps.size() - 1;
  int32_t result = value.GetType() == VariantType::Empty
                       ? RemoveEntry(levels[last], index, steps[last])
                       : SetEntry(levels[last], index, steps[last], value);
  if (result == kUnchanged) return kUnchanged;
  if (result < 0) return kRefused;
  for (size_t j = last; j-- > 0;) {
    if (SetEntry(levels[j], index, steps[j], levels[j + 1]) < 0) return kRefused;
  }
  cell = levels[0];
  if (notify) OnValueStored(index, cell);
  return kChanged;
}

}  // namespace ZR
