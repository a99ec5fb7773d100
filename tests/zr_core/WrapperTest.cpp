/*
 * These tests check the small reference-counted objects that carry strings, plain values,
 * arbitrary classes and pairs through interfaces that take a counted base class. Ownership is made
 * visible from outside: CountedObject and Payload add one to an int in the test when they are
 * destroyed, and GetRefCount shows how many owners remain. A typical test makes an object, hands a
 * second reference to another owner, resets the pointers one at a time and checks after which
 * reset the counter moves. The text checks go through ToString, which strings, wrappers and pairs
 * each answer from a different source.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ZRFramework/ObjectBase/Holder.h"
#include "ZRFramework/ObjectBase/Pair.h"
#include "ZRFramework/ObjectBase/TaggableObject.h"
#include "ZRFramework/ObjectBase/TaggableStringArray.h"
#include "ZRFramework/ObjectBase/Wrapper.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "tests/support/StringText.h"

namespace ZR {
namespace {

using WString = StringT<wchar_t, char>;

using Testing::W;

// Counts its destructions.
class CountedObject : public virtual LRefCountedObject {
 public:
  // The int must outlive the object. The tests declare it before the pointers, and since locals
  // are destroyed in reverse order the pointers go first.
  explicit CountedObject(int *destroyed, const wchar_t *text = L"")
      : mDestroyed(destroyed), mText(text) {}
  ~CountedObject() override { ++*mDestroyed; }
  WString ToString() const override { return mText; }

 private:
  int *mDestroyed;
  WString mText;
};

// ---- Stringable objects ----

TEST(WrapperStringableTest, TextIsTheStringItself) {
  // The last text has a character beyond Latin-1 (U+20AC), so a detour through single bytes would
  // show as a difference.
  for (const wchar_t *text : {L"", L"abc", L"\u00e4\u20ac"}) {
    SCOPED_TRACE(testing::Message() << text);
    const WString source(text);
    const RCPtr<LStringableString> object = LStringableString::Create(source);
    EXPECT_EQ(W(object->ToString()), std::wstring(text));
    // The object is the string, sharing the source's characters.
    EXPECT_EQ(object->GetData(), source.GetData());
    EXPECT_TRUE(object->GetTag().IsNull());
  }
}

TEST(WrapperStringableTest, TaggableFormIsTheSameKindOfObject) {
  const ConstRCPtr<LTaggableObject> item = LStringableString::CreateTaggable(WString(L"row"));
  // A count of 1 means the returned pointer is the only owner; creation leaves no extra reference
  // behind.
  EXPECT_EQ(item->GetRefCount(), 1);
  EXPECT_EQ(W(item->ToString()), L"row");
  // The pointer form of the cast gives null on a wrong type instead of throwing, so the ASSERT
  // below can stop the test before the dereference.
  const auto *text = dynamic_cast<const LStringableString *>(item.Get());
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE((*text == WString(L"row")));
}

TEST(TaggableConstWrapperTest, ShowsTheWrappedObjectsText) {
  // A wrapper around null is allowed and shows empty text.
  EXPECT_EQ(W(LTaggableConstWrapper::Create(nullptr)->ToString()), L"");

  int destroyed = 0;
  ConstRCPtr<LRefCountedObject> object(new CountedObject(&destroyed, L"wrapped"));
  ConstRCPtr<LTaggableConstWrapper> wrapper = LTaggableConstWrapper::Create(object);
  EXPECT_EQ(W(wrapper->ToString()), L"wrapped");
  // One reference is the test's and one the wrapper's. Resetting the first leaves 1, so the object
  // lives on until the wrapper goes.
  EXPECT_EQ(object->GetRefCount(), 2);
  object.Reset();
  EXPECT_EQ(destroyed, 0);
  wrapper.Reset();
  EXPECT_EQ(destroyed, 1);
}

TEST(TaggableObjectTest, DestroyingTheObjectReleasesItsTag) {
  int destroyed = 0;
  RCPtr<LStringableString> object = LStringableString::Create(WString(L"x"));
  // The temporary pointer ends with this statement; from then on the tag is what keeps the
  // CountedObject alive.
  object->SetTag(ConstRCPtr<LRefCountedObject>(new CountedObject(&destroyed)));
  EXPECT_FALSE(object->GetTag().IsNull());
  object.Reset();
  EXPECT_EQ(destroyed, 1);

  // A tag that someone else still holds survives.
  ConstRCPtr<LRefCountedObject> tag(new CountedObject(&destroyed));
  object = LStringableString::Create(WString(L"y"));
  object->SetTag(tag);
  object.Reset();
  // The counter still stands at 1 from the first half of the test; 2 would mean that this tag had
  // been destroyed too.
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(tag->GetRefCount(), 1);
}

TEST(TaggableStringArrayTest, WrapsEachStringInOrder) {
  StringArrayT<wchar_t, char> empty;
  // An empty source gives an array with no items, not a null pointer.
  const RCPtr<LRCPtrArray<LTaggableObject, 1, 0>> none = MakeTaggableStringArray(empty);
  ASSERT_FALSE(none.IsNull());
  EXPECT_EQ(none->GetCount(), 0);

  StringArrayT<wchar_t, char> strings(std::vector<WString>{L"one", L"two", L"three"});
  const RCPtr<LRCPtrArray<LTaggableObject, 1, 0>> array = MakeTaggableStringArray(strings);
  ASSERT_EQ(array->GetCount(), 3);
  std::vector<std::wstring> texts;
  for (int32_t i = 0; i < array->GetCount(); ++i) {
    // The item is bound by reference because a copied RCPtr would be a second owner and the count
    // checked next would be 2.
    const RCPtr<LTaggableObject> &item = *array->GetConstItemPtr(i);
    EXPECT_EQ(item->GetRefCount(), 1);
    EXPECT_NE(dynamic_cast<const LStringableString *>(item.Get()), nullptr);
    texts.push_back(W(item->ToString()));
  }
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"one", L"two", L"three"}));
  // Both arrays are still alive here, so different addresses prove that each call makes an array
  // of its own.
  EXPECT_NE(none.Get(), array.Get());
}

// ---- Holders ----

enum class Kind { kNone, kDrum, kKeyboard };

TEST(HolderTest, ValueStartsAtZeroAndKeepsWhatTheCreatorWrites) {
  // The temporary holder lives until the end of the full expression, so its value pointer is still
  // valid when it is read.
  EXPECT_EQ(*LHolder<unsigned int>::Create()->GetValuePtr(), 0u);
  EXPECT_FALSE(*LHolder<bool>::Create()->GetValuePtr());
  EXPECT_EQ(*LHolder<Kind>::Create()->GetValuePtr(), Kind::kNone);

  const RCPtr<LHolder<int>> holder = LHolder<int>::Create();
  *holder->GetValuePtr() = 17;
  // The receiver shares the holder instead of copying the value, so it reads the 17 written before
  // the hand-over.
  const ConstRCPtr<LHolder<int>> received(holder);
  EXPECT_EQ(*received->GetValuePtr(), 17);
}

// ---- Wrappers ----

// A plain class that knows when it goes.
class Payload {
 public:
  Payload(int value, int *destroyed) : mValue(value), mDestroyed(destroyed) {}
  virtual ~Payload() { ++*mDestroyed; }
  virtual int GetValue() const { return mValue; }

 private:
  int mValue;
  int *mDestroyed;
};

using WrappedPayload = LWrapper<Payload, LRefCountedObject>;

TEST(WrapperTest, WrappedValueLivesAsLongAsItsReferences) {
  int destroyed = 0;
  // Payload has no reference count of its own; the wrapper adds it and passes both constructor
  // arguments on to Payload.
  RCPtr<WrappedPayload> wrapper(new WrappedPayload(5, &destroyed));
  EXPECT_EQ(wrapper->GetValue(), 5);
  ConstRCPtr<LRefCountedObject> payload(wrapper);
  wrapper.Reset();
  EXPECT_EQ(destroyed, 0);
  // The base pointer is now the only owner. The pointer made by Downcast ends with this statement,
  // so the reset below still drops the last reference.
  EXPECT_EQ(RCPtr<WrappedPayload>::Downcast(payload)->GetValue(), 5);
  payload.Reset();
  EXPECT_EQ(destroyed, 1);

  RCPtr<LWrapper<StringArrayT<wchar_t, char>, LRefCountedObject>> names(
      new LWrapper<StringArrayT<wchar_t, char>, LRefCountedObject>());
  names->AddItem(WString(L"/tmp/a.TRX88"));
  EXPECT_EQ(names->Find(WString(L"/tmp/a.TRX88"), true, 0), 0);
}

// ---- Pairs ----

WString IndexToString(const int &index) { return WString(std::to_wstring(index).c_str()); }

TEST(PairTest, TextComesFromTheKey) {
  using IndexPair = LPair<int, bool, &IndexToString, LTaggableObject>;
  // The function that makes the text is a template argument and receives only the key: -12 gives
  // "-12", whatever the second value is.
  RCPtr<IndexPair> pair(new IndexPair(-12, true));
  EXPECT_EQ(W(pair->ToString()), L"-12");
  EXPECT_TRUE(pair->second);

  using TextPair = LPair<WString, WString, &ToString<WString>, LTaggableObject>;
  RCPtr<TextPair> texts(new TextPair(WString(L"key"), WString(L"value")));
  EXPECT_EQ(W(texts->ToString()), L"key");
  EXPECT_EQ(W(texts->second), L"value");

  // Pairs are taggable like every list entry.
  int destroyed = 0;
  texts->SetTag(ConstRCPtr<LRefCountedObject>(new CountedObject(&destroyed)));
  texts.Reset();
  EXPECT_EQ(destroyed, 1);
}

TEST(PairTest, DefaultPairIsValueInitialised) {
  // Built-in members that were merely default-initialised would hold indeterminate values, so the
  // zeros show that both are set.
  const Pair<unsigned int, unsigned char> numbers;
  EXPECT_EQ(numbers.first, 0u);
  EXPECT_EQ(numbers.second, 0u);
  const Pair<WString, WString> texts;
  EXPECT_TRUE(texts.first.IsEmpty());
  EXPECT_TRUE(texts.second.IsEmpty());
}

}  // namespace
}  // namespace ZR
