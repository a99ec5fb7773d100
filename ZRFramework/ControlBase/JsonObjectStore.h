#pragma once
// The member store of the descriptor documents' JSON objects: the members in insertion order (so
// that a written document keeps the key order of the format), held in one vector of (key, value)
// pairs and looked up by scanning (descriptor objects have a handful of members). An object with
// many members (which a document may hold, whatever the format asks) is looked up through an
// index of its keys instead, so that reading one does not take time growing with the square of
// its members: every member added while parsing asks whether its key is there already. The
// index is ordered rather than hashed, since the document picks the keys: keys picked to share
// one value of the standard library's hash, whose seed is fixed, would make each lookup walk
// every key before it.
//
// It differs from the JSON library's own insertion-ordered store in one thing: the key of a pair
// is not const. A pair with a const key cannot be moved, so each time a vector of them grew it
// copied every member with its whole subtree; parsing a descriptor spent most of its time so.
// These pairs move. Keys are never changed in place: nothing hands out a pair to write to but
// the vector's own iterators, which the JSON library uses only to read keys.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace ZR {

template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
struct JsonObjectStore
    : std::vector<std::pair<Key, T>,
                  typename std::allocator_traits<Allocator>::template rebind_alloc<std::pair<Key, T>>> {
  using key_type = Key;
  using mapped_type = T;
  using Container =
      std::vector<std::pair<Key, T>,
                  typename std::allocator_traits<Allocator>::template rebind_alloc<std::pair<Key, T>>>;
  using iterator = typename Container::iterator;
  using const_iterator = typename Container::const_iterator;
  using size_type = typename Container::size_type;
  using value_type = typename Container::value_type;
  // Transparent, so that the JSON library looks members up by a key text without making a key.
  using key_compare = std::equal_to<>;

  template <class KeyType>
  static constexpr bool kUsableKey =
      nlohmann::detail::is_usable_as_key_type<key_compare, key_type, KeyType>::value;

  JsonObjectStore() noexcept(noexcept(Container())) : Container{} {}
  template <class It>
  JsonObjectStore(It first, It last) : Container{first, last} {}
  JsonObjectStore(std::initializer_list<value_type> init) : Container{init} {}
  // A copy has the members; its index is made again when it is needed.
  JsonObjectStore(const JsonObjectStore &other) : Container(other) {}
  JsonObjectStore(JsonObjectStore &&other) noexcept
      : Container(std::move(other)), mIndex(std::move(other.mIndex)) {}
  JsonObjectStore &operator=(const JsonObjectStore &other) {
    Container::operator=(other);
    mIndex.reset();
    return *this;
  }
  JsonObjectStore &operator=(JsonObjectStore &&other) noexcept {
    Container::operator=(std::move(other));
    mIndex = std::move(other.mIndex);
    return *this;
  }

  std::pair<iterator, bool> emplace(const key_type &key, T &&value) {
    const iterator found = find(key);
    if (found != this->end()) return {found, false};
    ReserveFirst();
    Container::emplace_back(key, std::forward<T>(value));
    return Added();
  }
  template <class KeyType, std::enable_if_t<kUsableKey<KeyType>, int> = 0>
  std::pair<iterator, bool> emplace(KeyType &&key, T &&value) {
    const iterator found = find(key);
    if (found != this->end()) return {found, false};
    ReserveFirst();
    Container::emplace_back(std::forward<KeyType>(key), std::forward<T>(value));
    return Added();
  }

  T &operator[](const key_type &key) { return emplace(key, T{}).first->second; }
  template <class KeyType, std::enable_if_t<kUsableKey<KeyType>, int> = 0>
  T &operator[](KeyType &&key) {
    return emplace(std::forward<KeyType>(key), T{}).first->second;
  }
  const T &operator[](const key_type &key) const { return at(key); }
  template <class KeyType, std::enable_if_t<kUsableKey<KeyType>, int> = 0>
  const T &operator[](KeyType &&key) const {
    return at(std::forward<KeyType>(key));
  }

  T &at(const key_type &key) { return Found(find(key))->second; }
  template <class KeyType, std::enable_if_t<kUsableKey<KeyType>, int> = 0>
  T &at(KeyType &&key) {
    return Found(find(key))->second;
  }
  const T &at(const key_type &key) const { return Found(find(key))->second; }
  template <class KeyType, std::enable_if_t<kUsableKey<KeyType>, int> = 0>
  const T &at(KeyType &&key) const {
    return Found(find(key))->second;
  }

  size_type erase(const key_type &key) { return EraseKey(key); }
  template <class KeyType, std::enable_if_t<kUsableKey<KeyType>, int> = 0>
  size_type erase(KeyType &&key) {
    return EraseKey(key);
  }
  iterator erase(iterator position) {
    mIndex.reset();
    return Container::erase(position);
  }
  iterator erase(iterator first, iterator last) {
    mIndex.reset();
    return Container::erase(first, last);
  }
  void clear() noexcept {
    mIndex.reset();
    Container::clear();
  }

  size_type count(const key_type &key) const { return find(key) != this->end() ? 1 : 0; }
  template <class KeyType, std::enable_if_t<kUsableKey<KeyType>, int> = 0>
  size_type count(KeyType &&key) const {
    return find(key) != this->end() ? 1 : 0;
  }

  iterator find(const key_type &key) { return FindKey(*this, key); }
  template <class KeyType, std::enable_if_t<kUsableKey<KeyType>, int> = 0>
  iterator find(KeyType &&key) {
    return FindKey(*this, key);
  }
  const_iterator find(const key_type &key) const { return FindKey(*this, key); }
  template <class KeyType, std::enable_if_t<kUsableKey<KeyType>, int> = 0>
  const_iterator find(KeyType &&key) const {
    return FindKey(*this, key);
  }

  std::pair<iterator, bool> insert(value_type &&value) {
    return emplace(value.first, std::move(value.second));
  }
  std::pair<iterator, bool> insert(const value_type &value) {
    const iterator found = find(value.first);
    if (found != this->end()) return {found, false};
    Container::push_back(value);
    return Added();
  }
  template <class InputIt>
  using RequireInputIterator = std::enable_if_t<std::is_convertible_v<
      typename std::iterator_traits<InputIt>::iterator_category, std::input_iterator_tag>>;
  template <class InputIt, class = RequireInputIterator<InputIt>>
  void insert(InputIt first, InputIt last) {
    for (; first != last; ++first) insert(*first);
  }

 private:
  // Room for two members at the first one: hardly any object has one, and growing from one
  // would allocate (and move the members) once more for every other object, to end at the same
  // capacity.
  void ReserveFirst() {
    if (this->capacity() == 0) this->reserve(2);
  }

  // From this many members on, keys are looked up through the index.
  static constexpr size_type kIndexedFrom = 16;
  using Index = std::map<Key, size_type>;

  // The member just appended, which the index learns of when there is one.
  std::pair<iterator, bool> Added() {
    const iterator added = std::prev(this->end());
    if (mIndex != nullptr && mIndex->size() + 1 == this->size()) {
      mIndex->emplace(added->first, this->size() - 1);
    } else {
      mIndex.reset();
    }
    return {added, true};
  }

  // The index of every member's key (made again when missing or not in step with the members,
  // after a change that drops it). Null when keys repeat, which only a store made from a list
  // of members can hold: then the scan finds the first, as it always has.
  const Index *GetIndex() const {
    if (mIndex == nullptr || mIndex->size() != this->size()) {
      auto index = std::make_unique<Index>();
      for (size_type i = 0; i < this->size(); ++i) index->emplace(Container::operator[](i).first, i);
      if (index->size() != this->size()) return nullptr;
      mIndex = std::move(index);
    }
    return mIndex.get();
  }

  template <class Self, class KeyType>
  static auto FindKey(Self &self, const KeyType &key) {
    if (self.size() >= kIndexedFrom) {
      if (const Index *index = self.GetIndex()) {
        const auto found = index->find(Key(key));
        return found == index->end() ? self.end()
                                     : self.begin() + static_cast<std::ptrdiff_t>(found->second);
      }
    }
    auto it = self.begin();
    for (; it != self.end(); ++it) {
      if (key_compare()(it->first, key)) break;
    }
    return it;
  }

  template <class KeyType>
  size_type EraseKey(const KeyType &key) {
    const iterator found = find(key);
    if (found == this->end()) return 0;
    erase(found);
    return 1;
  }

  template <class It>
  It Found(It it) const {
    if (it == this->end()) throw std::out_of_range("key not found");
    return it;
  }

  // Only while the store has kIndexedFrom members or more (small ones are scanned).
  mutable std::unique_ptr<Index> mIndex;
};

}  // namespace ZR
