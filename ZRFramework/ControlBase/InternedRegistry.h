#pragma once
// Interning of immutable descriptors: equal descriptors of one kind are one and the same object.
// Every creation goes through the kind's registry, a process-wide sequence sorted by the kind's
// order, which hands out the registered instance with the asked values when there is one and
// registers a new one otherwise. Equal descriptors then compare by reference, and every one has
// a canonical text key (ToString), which is also the name of an unnamed ("anonymous") one: "*"
// followed by the key. Anonymous names are part of the stored descriptor files.
//
// A kind T derives virtually from LRefCountedObject and provides:
//   const StringT<wchar_t, char> &GetName() const;
//   void SetInternedName(const StringT<wchar_t, char> &name);  // may be private, with
//                                                    // friend class InternedRegistryT<T>
//   bool IsValueEqual(const T *other) const;  // all value fields equal, names ignored; null: false
//   bool IsLess(const T *other) const;        // value fields in a fixed order, the name last;
//                                             // null: false
//   static bool IsSameName(const StringT<wchar_t, char> &a, const StringT<wchar_t, char> &b);
//   StringT<wchar_t, char> ToString() const;  // the canonical key, from the values only
// and may provide
//   static bool IsSameNameInOrder(const StringT<wchar_t, char> &a, const StringT<wchar_t, char> &b);
// when its registry order treats names otherwise than its lookups by name do (visual parts and
// non-client lists are found by their exact name but sort equal names without regard to case),
// and
//   static int CompareNames(const StringT<wchar_t, char> &a, const StringT<wchar_t, char> &b);
//     // below, at or above 0 as a sorts before, with or after b; 0 exactly when IsSameName
// when IsSameName is not equality of code units, for the registry's index by name;
// and overrides ReleaseInternalReferences with
//   return InternedRegistryT<T>::RemoveFromRegistry(*this);
// so that an instance leaves its registry when its last holder outside the registry lets go.
//
// Registries have no lock: the user-interface thread alone creates and releases descriptors.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/BlockListT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// Whether a descriptor name marks an anonymous instance.
inline bool IsAnonymousDescriptorName(const StringT<wchar_t, char> &name) {
  return name.GetLength() > 0 && name.GetData()[0] == L'*';
}

// The process-wide array of every live object of a kind that an interning registry and a
// creation-order list (CreationOrderList.h) both are. The array's references are internal ones,
// so an object leaves it when its last holder outside the array lets go, and is destroyed.
// Self is the registry or list class, made on first use and destroyed at process exit with
// what it holds; it makes this class a friend, so that its own constructor can stay private.
template <class T, class Self>
class InternalRefArrayT {
 public:
  static Self &GetInstance() {
    static Self instance;
    return instance;
  }

  int32_t GetCount() const { return mItems.GetCount(); }
  // The object at an index; the null reference outside.
  const RCPtr<T> &GetAt(int32_t index) const {
    if (index < 0 || index >= GetCount()) return NullRCPtr<T>;
    return mItems.GetAt(index);
  }

  InternalRefArrayT(const InternalRefArrayT &) = delete;
  InternalRefArrayT &operator=(const InternalRefArrayT &) = delete;

 protected:
  struct KeyOfObject {
    const void *operator()(const RCPtr<T> &object) const { return object.Get(); }
  };
  using Items = BlockListT<RCPtr<T>, KeyOfObject>;

  InternalRefArrayT() { sAlive = true; }
  // The array's references are no longer internal ones once it goes: each object is told
  // before its reference is dropped, so that nothing asks the departing array to let go.
  ~InternalRefArrayT() {
    sAlive = false;
    mItems.TakeAll([](RCPtr<T> taken) { taken->AdjustInternalRefCount(-1); });
  }

  // What a kind's ReleaseInternalReferences does: takes the object out of the array, and
  // reports S_OK when only the caller's reference is left, E_FAIL otherwise. Safe after the
  // array has gone at process exit.
  static ZRRESULT RemoveInstance(T &instance) {
    {
      const RCPtr<T> hold(&instance);
      if (sAlive) GetInstance().Remove(instance);
    }
    return instance.GetInternalRefCount() == 0 && instance.GetRefCount() == 1 ? S_OK : E_FAIL;
  }

  void Insert(int32_t position, const RCPtr<T> &instance) {
    mItems.Insert(position, instance);
    instance->AdjustInternalRefCount(1);
  }

  void Remove(T &instance) {
    RCPtr<T> taken;
    if (!mItems.Remove(static_cast<const T *>(&instance), taken)) return;
    instance.AdjustInternalRefCount(-1);
  }

  // While false, the array does not exist (before first use, after process exit began).
  static inline constinit bool sAlive = false;
  Items mItems;
};

template <class T>
class InternedRegistryT : public InternalRefArrayT<T, InternedRegistryT<T>> {
  using Base = InternalRefArrayT<T, InternedRegistryT<T>>;
  friend Base;

 public:
  using String = StringT<wchar_t, char>;
  using Base::GetAt;
  using Base::GetCount;
  using Base::GetInstance;

  // The insertion position of key: the first position whose instance is neither value-equal
  // with the same name nor less than key (the upper bound). 0 for a null key.
  int32_t FindInRegistry(const T *key) const {
    const int32_t count = GetCount();
    if (key == nullptr || count == 0) return 0;
    if (!NotAfter(At(0), key)) return 0;
    if (count == 1) return 1;
    if (NotAfter(At(count - 1), key)) return count;
    if (count == 2) return 1;
    int32_t low = 1;
    int32_t high = count - 1;
    while (low != high) {
      const int32_t middle = (low + high) / 2;
      if (NotAfter(At(middle), key)) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return low;
  }

  // Anonymous creation. fresh is a new instance with an empty name and the asked values. Returns
  // the registered instance with those values next to where fresh would go (a named one too), or
  // registers fresh under "*" and its key. A null fresh gives the null reference.
  RCPtr<T> Create(const RCPtr<T> &fresh) {
    if (fresh.IsNull()) return NullRCPtr<T>;
    const int32_t count = GetCount();
    const int32_t position = FindInRegistry(fresh.Get());
    if (position >= 1 && At(position - 1)->IsValueEqual(fresh.Get())) return GetAt(position - 1);
    if (position < count && At(position)->IsValueEqual(fresh.Get())) return GetAt(position);
    fresh->SetInternedName(String(L"*") + fresh->ToString());
    Insert(position, fresh);
    return fresh;
  }

  // Named creation. fresh is a new instance that carries the name and the asked values. An empty
  // name or one beginning with "*" is refused; so is a name already bound to other values. An
  // anonymous instance with the same values next to where fresh would go takes the name in
  // place (its holders see the name); otherwise fresh is registered.
  RCPtr<T> CreateNamed(const RCPtr<T> &fresh) {
    if (fresh.IsNull()) return NullRCPtr<T>;
    const String &name = fresh->GetName();
    if (name.IsEmpty() || IsAnonymousDescriptorName(name)) return NullRCPtr<T>;
    const RCPtr<T> &existing = FindByName(name);
    if (!existing.IsNull()) {
      return existing->IsValueEqual(fresh.Get()) ? existing : NullRCPtr<T>;
    }
    const int32_t count = GetCount();
    const int32_t position = FindInRegistry(fresh.Get());
    for (const int32_t candidate : {position - 1, position}) {
      if (candidate < 0 || candidate >= count) continue;
      T *instance = At(candidate);
      if (IsAnonymousDescriptorName(instance->GetName()) && instance->IsValueEqual(fresh.Get())) {
        // Same values, and the name sorts exactly here: the registry stays sorted.
        SetName(*instance, name);
        return GetAt(candidate);
      }
    }
    Insert(position, fresh);
    return fresh;
  }

  // The first instance in registry order with the name (compared as the kind compares names);
  // the null reference when there is none. Named creation asks it for every name a skin tree
  // defines, so it looks the name up in an index rather than scanning the registry.
  const RCPtr<T> &FindByName(const String &name) {
    if (!mNamesIndexed) IndexNames();
    const auto found = mByName.find(name);
    if (found == mByName.end()) return NullRCPtr<T>;
    Namesakes &namesakes = found->second;
    if (namesakes.first == nullptr) namesakes.first = FirstInOrder(namesakes.members);
    return *this->mItems.Find(namesakes.first);
  }

  // Gives the first instance named oldName the new name, unchecked (the caller has tested the
  // name); E_FAIL when there is none. The instance keeps its place: the kinds that are renamed
  // sort by their values before their names.
  ZRRESULT Rename(const String &oldName, const String &newName) {
    const RCPtr<T> found = FindByName(oldName);
    if (found.IsNull()) return E_FAIL;
    SetName(*found, newName);
    return S_OK;
  }

  // What a kind's ReleaseInternalReferences does: takes the instance out of its registry, and
  // reports S_OK when only the caller's reference is left, E_FAIL otherwise. Safe after the
  // registry has gone at process exit.
  static ZRRESULT RemoveFromRegistry(T &instance) { return Base::RemoveInstance(instance); }

 private:
  // The registered instances that share a name.
  struct Namesakes {
    std::vector<T *> members;  // in no particular order; each one's tag is its index here
    T *first = nullptr;        // the first of them in registry order; null when not known
  };
  // The index by name is ordered, not hashed: the names come from skin files, which may pick
  // names that a hash of fixed seed puts into one bucket, and then every registration and
  // lookup would walk every name before it. Ordered, each one compares a name with about log2
  // of the names whatever they are. Names are ordered as the kind compares them: by code units,
  // unless the kind compares them otherwise and says how to order them.
  struct NameLess {
    bool operator()(const String &a, const String &b) const {
      if constexpr (requires { T::CompareNames(a, b); }) {
        return T::CompareNames(a, b) < 0;
      } else {
        return a < b;
      }
    }
  };

  InternedRegistryT() = default;
  ~InternedRegistryT() = default;

  T *At(int32_t index) const { return GetAt(index).Get(); }

  // le(x, key): x sorts at or before key.
  static bool NotAfter(const T *instance, const T *key) {
    return (instance->IsValueEqual(key) && IsSameNameInOrder(instance->GetName(), key->GetName())) ||
           instance->IsLess(key);
  }

  static bool IsSameNameInOrder(const String &a, const String &b) {
    if constexpr (requires { T::IsSameNameInOrder(a, b); }) {
      return T::IsSameNameInOrder(a, b);
    } else {
      return T::IsSameName(a, b);
    }
  }

  void Insert(int32_t position, const RCPtr<T> &instance) {
    Base::Insert(position, instance);
    if (mNamesIndexed) AddName(*instance);
  }

  void Remove(T &instance) {
    if (mNamesIndexed && this->mItems.Find(&instance) != nullptr) DropName(instance);
    Base::Remove(instance);
  }

  // Renames a registered instance in place.
  void SetName(T &instance, const String &name) {
    if (mNamesIndexed) DropName(instance);
    instance.SetInternedName(name);
    if (mNamesIndexed) AddName(instance);
  }

  // The index by name is made at the first lookup by name, which most kinds never have, and
  // kept from then on.
  void IndexNames() {
    mNamesIndexed = true;
    this->mItems.ForEach([this](const RCPtr<T> &instance) {
      Namesakes &namesakes = mByName[instance->GetName()];
      this->mItems.TagOf(instance.Get()) = static_cast<int32_t>(namesakes.members.size());
      namesakes.members.push_back(instance.Get());
      if (namesakes.first == nullptr) namesakes.first = instance.Get();
    });
  }

  void AddName(T &instance) {
    Namesakes &namesakes = mByName[instance.GetName()];
    this->mItems.TagOf(&instance) = static_cast<int32_t>(namesakes.members.size());
    namesakes.members.push_back(&instance);
    if (namesakes.members.size() == 1) {
      namesakes.first = &instance;
    } else if (namesakes.first != nullptr &&
               this->mItems.IndexOf(&instance) < this->mItems.IndexOf(namesakes.first)) {
      namesakes.first = &instance;
    }
  }

  void DropName(T &instance) {
    const auto found = mByName.find(instance.GetName());
    if (found == mByName.end()) return;
    Namesakes &namesakes = found->second;
    const auto slot = static_cast<size_t>(this->mItems.TagOf(&instance));
    T *moved = namesakes.members.back();
    namesakes.members[slot] = moved;
    this->mItems.TagOf(moved) = static_cast<int32_t>(slot);
    namesakes.members.pop_back();
    if (namesakes.members.empty()) {
      mByName.erase(found);
    } else if (namesakes.first == &instance) {
      namesakes.first = nullptr;
    }
  }

  T *FirstInOrder(const std::vector<T *> &members) const {
    T *first = members.front();
    int32_t firstIndex = this->mItems.IndexOf(first);
    for (T *member : members) {
      const int32_t index = this->mItems.IndexOf(member);
      if (index < firstIndex) {
        first = member;
        firstIndex = index;
      }
    }
    return first;
  }

  bool mNamesIndexed = false;
  std::map<String, Namesakes, NameLess> mByName;
};

}  // namespace ZR
