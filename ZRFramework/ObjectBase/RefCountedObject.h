#pragma once
// The reference-counted object base and the intrusive pointers that hold its objects.
//
// An object carries its own count. Pointers take a reference when they start to hold an object
// and drop it when they stop. An object can also count references that exist only for its own
// bookkeeping (a registry entry, a distributor that lists it as a client); when the last holder
// that is not such a reference lets go, the object is asked to drop those, so that cycles through
// its own members do not keep it alive.
//
// Objects are shared freely between pointers, except an object marked unshareable (a string's
// character buffer while it is written in place): a second pointer that would share it gets its
// own copy made by CreateCopy instead.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"

namespace ZR {

namespace detail {
// The line numbers that the error texts raised in this file carry. They are part of the texts
// (what callers and logs compare), so they stay as they are wherever the raising code moves.
struct RefCountedObjectErrorLines {
  static constexpr int kUndo = 170;
  static constexpr int kCreateCopy = 288;
  static constexpr int kUnshareNotACopy = 445;
};
}  // namespace detail

template <class C, class O>
class StringT;

template <class T, class P>
class RCPtr;

class LRefCountedObject;

// Something that can describe itself as a wide text.
class IStringable {
 public:
  virtual StringT<wchar_t, char> ToString() const = 0;
  virtual ~IStringable() = default;
};

class IUndoable : public IStringable {
 public:
  virtual void Undo() = 0;
};

class LRefCountedObject : public IUndoable {
 public:
  // Every constructor, the copy constructor too, starts with no holder, no internal reference
  // and shareable: a copy never inherits its source's counts or flag.
  LRefCountedObject() noexcept = default;
  LRefCountedObject(const LRefCountedObject &) noexcept : LRefCountedObject() {}
  // Assigning an object's value leaves its counts and flag alone: they belong to the holders.
  LRefCountedObject &operator=(const LRefCountedObject &) noexcept { return *this; }

  // "LRefCountedObject::ToString() not overridden. Returning TypeName: " and the type name of
  // the most derived class.
  StringT<wchar_t, char> ToString() const override;
  void Undo() override {
    ZR_RAISE_AT_LINE(Logic, "Undo() not implemented for RefCountedObject",
                     "ZR::LRefCountedObject::Undo", detail::RefCountedObjectErrorLines::kUndo);
  }

  // Adds one holder; returns the new count.
  virtual int32_t AddRef();
  // Drops one holder; returns the count after the drop, 0 when the object has been destroyed.
  // When the caller is the last holder that is not an internal reference, the object is first
  // asked to drop its internal references.
  virtual int32_t Release();
  // Cycle-breaking hook, called by Release only. An override drops the object's internal
  // references (lowering the internal count as it goes) and then returns this base's test:
  // S_OK when only the caller's reference is left, E_FAIL otherwise.
  virtual ZRRESULT ReleaseInternalReferences();
  // A new object equal to this one. Only objects that can be made unshareable need it.
  virtual RCPtr<LRefCountedObject, LRefCountedObject *> CreateCopy() const;
  ~LRefCountedObject() override = default;

  // Unshareable is allowed only while at most one holder references the object; shareable
  // again always succeeds.
  void SetUnshareable(bool unshareable);
  bool IsShareable() const { return mShareable; }
  int32_t GetRefCount() const { return mRefCount.load(); }
  int32_t GetInternalRefCount() const { return mInternalRefCount.load(); }
  // +1 right after creating a bookkeeping reference to this object, -n after dropping n.
  void AdjustInternalRefCount(int32_t delta) { mInternalRefCount.fetch_add(delta); }

 private:
  // Destroys the object when count, the count after a release, is 0; returns count.
  int32_t Drop(int32_t count);

  std::atomic<int32_t> mRefCount{0};          // every holder of the object
  std::atomic<int32_t> mInternalRefCount{0};  // how many of them are the object's own bookkeeping
  std::atomic<int32_t> mReleaseLatch{0};      // 1 while one Release runs the hook
  bool mShareable = true;  // written only by the object's one holder (SetUnshareable)
};

namespace detail {
// The reference-counted base of any pointee, wherever it lies in the pointee (usually virtual).
template <class T>
LRefCountedObject *CountedBase(const T *object) {
  return const_cast<LRefCountedObject *>(static_cast<const LRefCountedObject *>(object));
}
}  // namespace detail

// Read-only intrusive pointer. One machine pointer wide, no virtual operations, so arrays may
// keep a run of them as plain raw pointers.
template <class T, class P = T *>
class ConstRCPtr {
  static_assert(std::is_same_v<P, T *>, "the pointer member is always a plain T *");

 public:
  using ElementType = T;

  constexpr ConstRCPtr() noexcept = default;
  constexpr ConstRCPtr(std::nullptr_t) noexcept {}
  ConstRCPtr(const T *object) : mObject(const_cast<T *>(object)) { AddRef(); }
  ConstRCPtr(const ConstRCPtr &other) : mObject(other.mObject) { AddRef(); }
  // A pointer to a derived class holds the T part of the same object.
  template <class U>
    requires(std::is_convertible_v<U *, T *> && !std::is_same_v<U, T>)
  ConstRCPtr(const ConstRCPtr<U, U *> &other) : mObject(other.GetRaw()) {
    AddRef();
  }
  // Moving hands the one reference over; no count changes.
  ConstRCPtr(ConstRCPtr &&other) noexcept : mObject(std::exchange(other.mObject, nullptr)) {}
  template <class U>
    requires(std::is_convertible_v<U *, T *> && !std::is_same_v<U, T>)
  ConstRCPtr(ConstRCPtr<U, U *> &&other) noexcept
      : mObject(std::exchange(other.mObject, nullptr)) {}

  // Never lets an exception escape: a Release that throws here ends the program.
  ~ConstRCPtr() {
    if (mObject != nullptr) detail::CountedBase(mObject)->Release();
  }

  ConstRCPtr &operator=(const ConstRCPtr &other) {
    Store(other.mObject);
    return *this;
  }
  ConstRCPtr &operator=(ConstRCPtr &&other) noexcept {
    if (this != &other) {
      T *old = std::exchange(mObject, std::exchange(other.mObject, nullptr));
      if (old != nullptr) detail::CountedBase(old)->Release();
    }
    return *this;
  }
  ConstRCPtr &operator=(const T *object) {
    Store(const_cast<T *>(object));
    return *this;
  }
  ConstRCPtr &operator=(std::nullptr_t) {
    Reset();
    return *this;
  }

  void Reset() {
    T *old = std::exchange(mObject, nullptr);
    if (old != nullptr) detail::CountedBase(old)->Release();
  }

  const T *Get() const { return mObject; }
  const T *operator->() const { return mObject; }
  const T &operator*() const { return *mObject; }
  bool IsNull() const { return mObject == nullptr; }
  explicit operator bool() const { return mObject != nullptr; }

  // Identity, not value: two pointers are equal when they hold the same object.
  friend bool operator==(const ConstRCPtr &a, const ConstRCPtr &b) {
    return a.mObject == b.mObject;
  }
  friend bool operator==(const ConstRCPtr &a, const T *b) { return a.mObject == b; }
  friend bool operator==(const ConstRCPtr &a, std::nullptr_t) { return a.mObject == nullptr; }

  // Makes this pointer's object private to it: when another holder shares the object, this
  // pointer takes a copy made by CreateCopy instead.
  void Unshare();

  // The object without constness, for the pointer classes themselves and for containers that
  // store raw pointers.
  T *GetRaw() const { return mObject; }

 protected:
  // Takes this pointer's reference on its object; an unshareable object held elsewhere is
  // replaced by a private copy.
  void AddRef() {
    if (mObject == nullptr) return;
    LRefCountedObject *base = detail::CountedBase(mObject);
    base->AddRef();
    if (!base->IsShareable()) Unshare();
  }

  // Assignment order: the new object is referenced before the old one is released, so that
  // releasing the old one can never destroy the new one.
  void Store(T *object) {
    if (object == mObject) return;
    T *old = mObject;
    struct ReleaseOld {
      T *object;
      ~ReleaseOld() {
        if (object != nullptr) detail::CountedBase(object)->Release();
      }
    } releaseOld{old};
    mObject = object;
    AddRef();
  }

  T *mObject = nullptr;

  template <class, class>
  friend class ConstRCPtr;
};

// Read-write intrusive pointer; converts to the read-only one.
template <class T, class P = T *>
class RCPtr : public ConstRCPtr<T, P> {
  using Base = ConstRCPtr<T, P>;

 public:
  // A pointer that takes over a reference already counted for it: the count does not change.
  static RCPtr Adopt(T *object) {
    RCPtr pointer;
    pointer.mObject = object;
    return pointer;
  }

  constexpr RCPtr() noexcept = default;
  constexpr RCPtr(std::nullptr_t) noexcept {}
  RCPtr(T *object) : Base(object) {}
  RCPtr(const RCPtr &other) : Base(other) {}
  RCPtr(RCPtr &&other) noexcept : Base(std::move(other)) {}
  template <class U>
    requires(std::is_convertible_v<U *, T *> && !std::is_same_v<U, T>)
  RCPtr(const RCPtr<U, U *> &other) : Base(other.Get()) {}

  RCPtr &operator=(const RCPtr &other) {
    this->Store(other.mObject);
    return *this;
  }
  RCPtr &operator=(RCPtr &&other) noexcept {
    Base::operator=(std::move(other));
    return *this;
  }
  RCPtr &operator=(T *object) {
    this->Store(object);
    return *this;
  }
  RCPtr &operator=(std::nullptr_t) {
    this->Reset();
    return *this;
  }

  T *Get() const { return this->mObject; }
  T *operator->() const { return this->mObject; }
  T &operator*() const { return *this->mObject; }

  // A pointer to the source's object when that object is a T, else null.
  template <class U, class Q>
  static RCPtr Downcast(const ConstRCPtr<U, Q> &source) {
    return RCPtr(dynamic_cast<T *>(source.GetRaw()));
  }
};

template <class T, class P>
void ConstRCPtr<T, P>::Unshare() {
  if (mObject == nullptr || detail::CountedBase(mObject)->GetRefCount() <= 1) return;
  {
    RCPtr<LRefCountedObject, LRefCountedObject *> copy =
        detail::CountedBase(mObject)->CreateCopy();
    T *converted;
    if constexpr (std::is_same_v<T, LRefCountedObject>) {
      converted = copy.Get();
    } else {
      converted = dynamic_cast<T *>(copy.Get());
    }
    ConstRCPtr<T, P> private_copy(converted);
    *this = private_copy;
  }
  if (mObject == nullptr) {
    // The copy was not a T.
    const std::string function =
        "ZR::ConstRCPtr<" + TemplateArgText<T>() + "," + TemplateArgText<T *>() + ">::Unshare";
    ZR_RAISE_AT_LINE(Logic, TypeNameOf<T>(), function.c_str(),
                     detail::RefCountedObjectErrorLines::kUnshareNotACopy);
  }
}

inline RCPtr<LRefCountedObject, LRefCountedObject *> LRefCountedObject::CreateCopy() const {
  ZR_RAISE_AT_LINE(Logic, "CreateCopy() not implemented for RefCountedObject",
                   "ZR::LRefCountedObject::CreateCopy",
                   detail::RefCountedObjectErrorLines::kCreateCopy);
}

// The null pointer of each pointee type, for operations that hand out a pointer by reference
// and have nothing to hand out. Constant-initialised, so it exists before any code runs.
template <class T>
inline const RCPtr<T, T *> NullRCPtr{};

}  // namespace ZR
