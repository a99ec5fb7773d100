#pragma once
// Reference-counted objects that show a text: a taggable wide string whose text is itself (the
// item data of list controls, clipboard text), and a taggable wrapper of a const object that
// shows that object's text.
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/TaggableObject.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// A copy of the string.
inline StringT<wchar_t, char> StringToString(const StringT<wchar_t, char> &text) { return text; }

// The object is the value S itself; its text is ToStringFn applied to it.
template <class S, StringT<wchar_t, char> (*ToStringFn)(const S &), class Base>
class LWrapperStringable : public S, public Base {
 public:
  // A new object holding a copy of value (a string shares its buffer), with no tag.
  static RCPtr<LWrapperStringable> Create(const S &value) {
    return RCPtr<LWrapperStringable>(new LWrapperStringable(value));
  }
  // The same object, through its taggable base, as list controls take their item data.
  static ConstRCPtr<Base> CreateTaggable(const S &value) {
    return ConstRCPtr<Base>(new LWrapperStringable(value));
  }

  StringT<wchar_t, char> ToString() const override { return ToStringFn(*this); }

 protected:
  explicit LWrapperStringable(const S &value) : S(value) {}
};

// The taggable wide string of list rows and the clipboard.
using LStringableString =
    LWrapperStringable<StringT<wchar_t, char>, &StringToString, LTaggableObject>;

// Shows the text of an object it holds and never changes.
class LTaggableConstWrapper : public LTaggableObject {
 public:
  // A new wrapper holding a further reference to object (which may be null), with no tag.
  static ConstRCPtr<LTaggableConstWrapper> Create(const ConstRCPtr<LRefCountedObject> &object) {
    return ConstRCPtr<LTaggableConstWrapper>(new LTaggableConstWrapper(object));
  }

  // The wrapped object's text; empty when nothing is wrapped.
  StringT<wchar_t, char> ToString() const override {
    return mWrapped.IsNull() ? StringT<wchar_t, char>() : mWrapped->ToString();
  }
  // The wrapped object; null when nothing is wrapped.
  const ConstRCPtr<LRefCountedObject> &GetWrapped() const { return mWrapped; }

 private:
  explicit LTaggableConstWrapper(const ConstRCPtr<LRefCountedObject> &object) : mWrapped(object) {}

  const ConstRCPtr<LRefCountedObject> mWrapped;
};

}  // namespace ZR
