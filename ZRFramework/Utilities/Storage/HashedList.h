#pragma once
// A hash table of 2^Bits buckets that maps a key, derived from each entry by GetKey, to the
// entry. Each key is held at most once in the whole list. A bucket is searched from its most
// recently added pair back, so a lookup costs one bucket's linear search.
//
// No lock: the owner uses a list on one thread.
#include <cstdint>
#include <type_traits>

#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/ObjectBase/Pair.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/TaggableObject.h"
#include "ZRFramework/Utilities/Storage/RCPtrArray.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

template <class Entry, class Key>
class IHashedList {
 public:
  virtual int32_t GetCount() const = 0;
  // Empties every bucket.
  virtual void RemoveAll() = 0;
  // True when a new key was added; false when the key was present and its entry replaced.
  virtual bool Add(const Entry &entry) = 0;
  // The stored entry of key, or defaultEntry.
  virtual Entry *Find(const Key &key, Entry *defaultEntry) = 0;
  // True when the key was present and its entry removed.
  virtual bool Remove(const Key &key) = 0;
  virtual ~IHashedList() = default;
};

// The bucket of an integer key: Bits bits of the key from bit Shift on, the shift extending the
// sign. GetBits<8,4,int> takes bits 4 to 11, GetBits<8,0,long> bits 0 to 7.
template <uint32_t Bits, uint32_t Shift, class K>
uint32_t GetBits(const K &key) {
  static_assert(std::is_integral_v<K>, "integer keys");
  return static_cast<uint32_t>(key >> Shift) & ((uint32_t{1} << Bits) - 1);
}

template <class Entry, class Key, Key (*GetKey)(const Entry &), uint32_t Bits,
          uint32_t (*GetBitsOf)(const Key &)>
class HashedList : public IHashedList<Entry, Key> {
  static_assert(Bits >= 1 && Bits <= 16, "a bucket array that fits inside the list");

 public:
  static constexpr uint32_t kBucketCount = uint32_t{1} << Bits;

  // The text of every pair of the list: the name of the key's type, the same for all keys.
  static StringT<wchar_t, char> KeyToString(const Key &) {
    return StringT<wchar_t, char>(TypeNameOf<Key>().c_str());
  }
  using PairType = LPair<Key, Entry, &KeyToString, LTaggableObject>;
  using Bucket = RCPtrArray<PairType, 1, 0>;

  HashedList() = default;
  HashedList(const HashedList &) = delete;
  HashedList &operator=(const HashedList &) = delete;
  ~HashedList() override = default;

  int32_t GetCount() const override { return mCount; }

  void RemoveAll() override {
    for (Bucket &bucket : mBuckets) bucket.SetCount(0);
    mCount = 0;
  }

  bool Add(const Entry &entry) override {
    const Key key = GetKey(entry);
    Bucket &bucket = BucketOf(key);
    const int32_t found = IndexIn(bucket, key);
    if (found >= 0) {
      // Reference-pointer entries take a reference on the new entry before releasing the old.
      bucket.GetData()[found]->second = entry;
      return false;
    }
    bucket.AddItem(RCPtr<PairType>(new PairType(key, entry)));
    ++mCount;
    return true;
  }

  Entry *Find(const Key &key, Entry *defaultEntry) override {
    Bucket &bucket = BucketOf(key);
    const int32_t found = IndexIn(bucket, key);
    return found >= 0 ? &bucket.GetData()[found]->second : defaultEntry;
  }

  bool Remove(const Key &key) override {
    Bucket &bucket = BucketOf(key);
    const int32_t found = IndexIn(bucket, key);
    if (found < 0) return false;
    bucket.RemoveItems(static_cast<uint32_t>(found), 1);
    --mCount;
    return true;
  }

 protected:
  // The stored pair of key, or null.
  PairType *FindPairOf(const Key &key) {
    Bucket &bucket = BucketOf(key);
    const int32_t found = IndexIn(bucket, key);
    return found >= 0 ? bucket.GetData()[found].Get() : nullptr;
  }

 private:
  Bucket &BucketOf(const Key &key) { return mBuckets[GetBitsOf(key) & (kBucketCount - 1)]; }

  // The index of key's pair in bucket, searched from the last pair back; -1 when absent.
  static int32_t IndexIn(Bucket &bucket, const Key &key) {
    const RCPtr<PairType> *pairs = bucket.GetData();
    for (int32_t i = bucket.GetCount() - 1; i >= 0; --i) {
      if (pairs[i]->first == key) return i;
    }
    return -1;
  }

  int32_t mCount = 0;  // entries over all buckets
  Bucket mBuckets[kBucketCount];
};

}  // namespace ZR
