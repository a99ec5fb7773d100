// Interning across every registry of the skin model: one object per value, named creation over an
// anonymous twin, leaving the registry with the last outside holder, and the identifiers' keys.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/ControlIdentifier.h"
#include "ZRFramework/ControlBase/DockedPart.h"
#include "ZRFramework/ControlBase/LookDescriptor.h"
#include "ZRFramework/ControlBase/NonClientList.h"
#include "ZRFramework/ControlBase/SkinDescriptor.h"
#include "ZRFramework/ControlBase/SkinIdentifier.h"
#include "ZRFramework/ControlBase/SkinUtils.h"
#include "ZRFramework/ControlBase/VisualPart.h"
#include "tests/zr_skin/SkinTestSupport.h"

namespace ZR::Testing {
namespace {

using Object = RCPtr<LRefCountedObject>;

// The operations every registry offers, for values numbered by an integer.
struct RegistryCase {
  // Names the case in the skip message and, with blanks and hyphens replaced, in the test's name,
  // so no two kinds may become the same text.
  const char *kind;
  // The registry is one per process and may already hold entries, so the tests compare this with a
  // count they took themselves and never with a fixed number.
  std::function<int32_t()> count;
  // Whether no entry sorts before the one in front of it.
  std::function<bool()> isSorted;
  // Equal numbers must give equal values and different numbers different ones. The caller has to
  // keep the result, since an entry leaves the registry with its last outside holder.
  std::function<Object(int)> create;
  // Null for the kinds that have no names of their own.
  std::function<Object(const wchar_t *, int)> createNamed;
  // Null together with createNamed, so a test checks that one before it calls this.
  std::function<std::wstring(const Object &)> nameOf;
};

// Compares neighbours only, which is enough for an ordered whole. Entries that tie pass, and with
// none or one the loop doesn't run.
template <class T>
bool IsRegistrySorted() {
  const auto &registry = InternedRegistryT<T>::GetInstance();
  for (int32_t i = 1; i < registry.GetCount(); ++i) {
    if (registry.GetAt(i)->IsLess(registry.GetAt(i - 1).Get())) return false;
  }
  return true;
}

template <class T>
std::wstring NameOf(const Object &object) {
  // The cast to a reference throws std::bad_cast for an object of another kind. The object must
  // not be null, as it is dereferenced first.
  return W(dynamic_cast<const T &>(*object).GetName());
}

// Both the colour and the width follow the value: 3 gives colour 0xFF000003 and a 13 x 10 part. A
// value must stay within the low 24 bits, or it would run into the alpha byte.
RCPtr<LVisualPartDescriptor> PartFor(int value) {
  return FillPart(Solid(0xFF000000u | static_cast<uint32_t>(value)), 10 + value, 10);
}

// Every value docks the same part, so only the left offset tells two docked parts apart.
ConstRCPtr<LDockedPart> DockedFor(int value) {
  DockingInfo docking;
  docking.dockedEdges = kDockLeft;
  docking.offsetLeft = value;
  return LDockedPart::Create(PartFor(1), docking);
}

LNonClientList::DockedParts ListPartsFor(int value) {
  LNonClientList::DockedParts parts;
  parts.AddItem(DockedFor(value));
  return parts;
}

// The table holds nothing but functions without captures, so building it registers no object;
// entries appear only when a test calls create or createNamed.
std::vector<RegistryCase> AllRegistries() {
  return {
      {"visual parts", [] { return LVisualPartDescriptor::Registry::GetInstance().GetCount(); },
       IsRegistrySorted<LVisualPartDescriptor>, [](int v) -> Object { return PartFor(v); },
       [](const wchar_t *name, int v) -> Object {
         // The result comes back through this pointer and the return value is dropped, so a
         // refusal shows as a part that is still null. Colour and size have to match PartFor for
         // the same value, or the named part would be no twin of the anonymous one.
         RCPtr<LVisualPartDescriptor> part;
         LVisualPartDescriptor::CreateNamedFromColorizer(
             part, name, Solid(0xFF000000u | static_cast<uint32_t>(v)), {10 + v, 10},
             kResizeStretch, 1.0f, ImageFileRef());
         return part;
       },
       NameOf<LVisualPartDescriptor>},
      {"docked parts", [] { return LDockedPart::Registry::GetInstance().GetCount(); },
       IsRegistrySorted<LDockedPart>,
       [](int v) -> Object { return RCPtr<LDockedPart>::Downcast(DockedFor(v)); }, nullptr,
       nullptr},
      {"non-client lists", [] { return LNonClientList::Registry::GetInstance().GetCount(); },
       IsRegistrySorted<LNonClientList>,
       [](int v) -> Object {
         return RCPtr<LNonClientList>::Downcast(LNonClientList::Create(ListPartsFor(v)));
       },
       [](const wchar_t *name, int v) -> Object {
         return RCPtr<LNonClientList>::Downcast(LNonClientList::CreateNamed(name, ListPartsFor(v)));
       },
       NameOf<LNonClientList>},
      {"looks", [] { return LLookDescriptorBase::Registry::GetInstance().GetCount(); },
       IsRegistrySorted<LLookDescriptorBase>,
       [](int v) -> Object { return LLookDescriptorBase::Create(DockedFor(v), nullptr, nullptr); },
       [](const wchar_t *name, int v) -> Object {
         // As in the anonymous creation above, only the docked part carries the value; the other
         // two arguments stay null in both, so equal numbers describe equal looks.
         return LLookDescriptorBase::CreateNamed(name, DockedFor(v), nullptr, nullptr);
       },
       NameOf<LLookDescriptorBase>},
      {"skin identifiers", [] { return LSkinIdentifier::Registry::GetInstance().GetCount(); },
       IsRegistrySorted<LSkinIdentifier>,
       [](int v) -> Object {
         // The value goes into the skin name: 1 gives the text "Registry.Class:Skin1".
         return RCPtr<LSkinIdentifier>::Downcast(
             LSkinIdentifier::Create(L"Registry.Class", (L"Skin" + std::to_wstring(v)).c_str()));
       },
       nullptr, nullptr},
      {"control identifiers",
       [] { return LControlIdentifier::Registry::GetInstance().GetCount(); },
       IsRegistrySorted<LControlIdentifier>,
       [](int v) -> Object {
         // Class and skin are fixed and the control name carries the value: 1 gives
         // "Registry.Class:Skin:control1".
         return RCPtr<LControlIdentifier>::Downcast(LControlIdentifier::Create(
             L"Registry.Class", L"Skin", (L"control" + std::to_wstring(v)).c_str()));
       },
       nullptr, nullptr},
  };
}

class RegistryTest : public testing::TestWithParam<RegistryCase> {};

TEST_P(RegistryTest, EqualValuesGiveOneObject) {
  const RegistryCase &registry = GetParam();
  const int32_t before = registry.count();
  const Object first = registry.create(1);
  const Object again = registry.create(1);
  const Object other = registry.create(2);
  // Checked first because two refused creations would both be null and would pass the comparison
  // below.
  ASSERT_FALSE(first.IsNull());
  EXPECT_EQ(first, again);
  EXPECT_FALSE(first == other);
  // Three creations, but the first two share one entry. All three pointers are still held here, so
  // neither entry can have left.
  EXPECT_EQ(registry.count(), before + 2);
  EXPECT_TRUE(registry.isSorted());
}

TEST_P(RegistryTest, NamedCreationAdoptsAnAnonymousTwinOrIsRefused) {
  const RegistryCase &registry = GetParam();
  if (!registry.createNamed) GTEST_SKIP() << registry.kind << " have no names of their own";
  // Has to stay held: if it were released, its entry would go and the named creation would find no
  // twin to adopt.
  const Object anonymous = registry.create(3);
  // Taken after the anonymous creation, so naming the twin must leave it unchanged.
  const int32_t count = registry.count();
  EXPECT_EQ(registry.nameOf(anonymous)[0], L'*');
  const Object named = registry.createNamed(L"Twin", 3);
  EXPECT_EQ(named, anonymous);
  // Read through the older pointer, which shows that the registered object itself took the name.
  EXPECT_EQ(registry.nameOf(anonymous), L"Twin");
  EXPECT_EQ(registry.count(), count);
  // A name stays bound to its values; empty and anonymous-looking names are never given.
  EXPECT_TRUE(registry.createNamed(L"Twin", 4).IsNull());
  EXPECT_TRUE(registry.createNamed(L"*Twin", 3).IsNull());
  EXPECT_TRUE(registry.createNamed(L"", 3).IsNull());
  // The refused creations must leave no entry behind, even though the first of them asked for
  // values not registered yet.
  EXPECT_EQ(registry.count(), count);
  // Anonymous creation of the same values now finds the named object.
  EXPECT_EQ(registry.create(3), named);
  // The object changed its name while it was registered, so the order is checked again.
  EXPECT_TRUE(registry.isSorted());
}

TEST_P(RegistryTest, ReleasingTheLastOutsideReferenceRemovesTheEntry) {
  const RegistryCase &registry = GetParam();
  const int32_t before = registry.count();
  std::vector<Object> held;
  // Seven different values, created out of numeric order so that entries don't simply arrive in a
  // rising sequence.
  for (const int value : {14, 11, 17, 12, 16, 13, 15}) held.push_back(registry.create(value));
  ASSERT_EQ(registry.count(), before + 7);
  // Index 3 holds the object for 12, which now has two holders.
  Object second = held[3];
  held[3].Reset();
  EXPECT_EQ(registry.count(), before + 7) << "another holder is left";
  // Now 12 loses its last holder, and 14 and 13 (indexes 0 and 5) follow. Of the seven entries,
  // those for 11, 17, 16 and 15 are left.
  second.Reset();
  held[0].Reset();
  held[5].Reset();
  EXPECT_EQ(registry.count(), before + 4);
  EXPECT_TRUE(registry.isSorted());

  // A later creation builds a new object: one that had taken a name comes back anonymous.
  Object again = registry.create(12);
  if (registry.createNamed) {
    // The pointer returned here is a temporary that is gone after this statement, so the reset
    // below releases the last reference and the name goes with the object.
    ASSERT_EQ(registry.createNamed(L"Taken", 12), again);
    again.Reset();
    again = registry.create(12);
    EXPECT_EQ(registry.nameOf(again)[0], L'*');
  }
  // The four entries left above and the new one for 12, whether or not it was named and made again
  // in between.
  EXPECT_EQ(registry.count(), before + 5);
  held.clear();
}

INSTANTIATE_TEST_SUITE_P(EveryRegistry, RegistryTest, testing::ValuesIn(AllRegistries()),
                         [](const testing::TestParamInfo<RegistryCase> &info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "non-client lists" becomes "non_client_lists".
                           std::string name = info.param.kind;
                           for (char &c : name) {
                             if (c == ' ' || c == '-') c = '_';
                           }
                           return name;
                         });

TEST(VisualPartCacheTest, CachedPartAndItsDescriptorGoTogether) {
  const int32_t before = LVisualPartDescriptor::Registry::GetInstance().GetCount();
  RCPtr<LVisualPartDescriptor> descriptor = BitmapPart(CoordinateBitmap(4, 4));
  // The part holds its descriptor, and the descriptor hands out the same part while someone holds
  // it. If the descriptor kept the part alive by itself, the two would hold each other and the
  // count at the end could not fall back.
  RCPtr<LVisualPart> part = descriptor->GetVisualPart();
  ASSERT_FALSE(part.IsNull());
  EXPECT_EQ(descriptor->GetVisualPart(), part) << "made once and kept while held";
  EXPECT_EQ(part->GetDescriptor(), descriptor);
  // The part keeps its descriptor registered after the descriptor's own holder has gone.
  descriptor.Reset();
  EXPECT_EQ(LVisualPartDescriptor::Registry::GetInstance().GetCount(), before + 1);
  // Its last holder lets go: the cache lets go of it, and both are gone (the leak checker of the
  // sanitizer build sees anything left over).
  part.Reset();
  EXPECT_EQ(LVisualPartDescriptor::Registry::GetInstance().GetCount(), before);
}

// ---- Identifiers ----

TEST(SkinIdentifierTest, TextFormDecidesIdentity) {
  const ConstRCPtr<LSkinIdentifier> skin = LSkinIdentifier::Create(L"A", L"S");
  EXPECT_EQ(LSkinIdentifier::Create(L"A", L"S"), skin);
  EXPECT_EQ(W(skin->ToString()), L"A:S");
  // An application skin has no class, however it was asked for.
  const ConstRCPtr<LSkinIdentifier> app = LSkinIdentifier::Create(L"-App-", L"Main");
  EXPECT_EQ(LSkinIdentifier::Create(L"", L"Main"), app);
  EXPECT_EQ(W(app->ToString()), L"-App-:Main");
  EXPECT_TRUE(app->GetOwnerName().IsEmpty());
  // Names with ":" can meet.
  EXPECT_EQ(LSkinIdentifier::Create(L"A:B", L"C"), LSkinIdentifier::Create(L"A", L"B:C"));
  // Null is a valid argument and equals no identifier.
  EXPECT_FALSE(skin->IsEqual(nullptr));
  EXPECT_TRUE(skin->IsEqual(LSkinIdentifier::Create(L"A", L"S").Get()));
}

TEST(SkinIdentifierTest, OrderIsByCodeUnits) {
  // "B" is 0x42 and "a" is 0x61, so the upper-case name comes first; an order that ignored case
  // would put "a" first.
  const ConstRCPtr<LSkinIdentifier> lower = LSkinIdentifier::Create(L"a", L"x");
  const ConstRCPtr<LSkinIdentifier> upper = LSkinIdentifier::Create(L"B", L"x");
  EXPECT_TRUE(upper->IsLess(lower.Get()));
  // Both identifiers are still held and therefore registered, so their places in the registry must
  // follow the same order as IsLess.
  EXPECT_LT(LSkinIdentifier::Registry::GetInstance().FindInRegistry(upper.Get()),
            LSkinIdentifier::Registry::GetInstance().FindInRegistry(lower.Get()));
}

TEST(ControlIdentifierTest, KeysJoinSkinAndControlName) {
  const ConstRCPtr<LControlIdentifier> fader = LControlIdentifier::Create(
      L"VXEL.CustomFadersPanel", L"VXEL.CustomFadersPanel.StandardDPI", L"fader1Button");
  EXPECT_EQ(W(fader->ToString()),
            L"VXEL.CustomFadersPanel:VXEL.CustomFadersPanel.StandardDPI:fader1Button");
  EXPECT_EQ(LControlIdentifier::Create(L"VXEL.CustomFadersPanel",
                                       L"VXEL.CustomFadersPanel.StandardDPI", L"fader1Button"),
            fader);
  // Differs only in the case of the first letter of the control name, which is enough for another
  // identifier.
  EXPECT_FALSE(LControlIdentifier::Create(L"VXEL.CustomFadersPanel",
                                          L"VXEL.CustomFadersPanel.StandardDPI", L"Fader1Button") ==
               fader);

  const ConstRCPtr<LControlIdentifier> top =
      LControlIdentifier::Create(L"", L"VXEL_StandardDPI", L"mainControl");
  EXPECT_EQ(W(top->ToString()), L"-App-:VXEL_StandardDPI:mainControl");
  EXPECT_EQ(LControlIdentifier::Create(L"-App-", L"VXEL_StandardDPI", L"mainControl"), top);
  // The "-App-" in the text stands for having no class, so the class name itself reads as empty.
  EXPECT_TRUE(top->GetOwnerClassName().IsEmpty());
  // An empty class is accepted and means the application, but an empty control name is refused
  // with null.
  EXPECT_TRUE(LControlIdentifier::Create(L"Class", L"Skin", L"").IsNull());
}

TEST(SkinUtilsLookupTest, SkinDescriptorCopyIsPrivate) {
  EXPECT_TRUE(SkinUtils::GetSkinDescriptorCopy(L"Lookup.Class", L"None").IsNull());
  // Create takes the skin name before the class name, while GetSkinDescriptorCopy takes the class
  // first.
  const RCPtr<LSkinDescriptor> registered =
      LSkinDescriptor::Create(L"Lookup.Skin", L"Lookup.Class", L"", L"", L"");
  const RCPtr<LSkinDescriptor> copy = SkinUtils::GetSkinDescriptorCopy(L"Lookup.Class", L"Lookup.Skin");
  ASSERT_FALSE(copy.IsNull());
  EXPECT_FALSE(copy == registered);
  // Identifiers are interned, so the copy, though an object of its own, answers with the very same
  // identifier.
  EXPECT_EQ(copy->GetSkinIdentifier(), registered->GetSkinIdentifier());

  // Created second but expected first in the list below: the names come back in text order, not in
  // order of creation.
  const RCPtr<LSkinDescriptor> other =
      LSkinDescriptor::Create(L"Another", L"Lookup.Class", L"", L"", L"");
  StringArrayT<wchar_t, char> names;
  EXPECT_EQ(SkinUtils::GetSkinNames(L"Lookup.Class", names), 2);
  EXPECT_EQ(W(*names.GetConstPtrAt(0)), L"Another");
  EXPECT_EQ(W(*names.GetConstPtrAt(1)), L"Lookup.Skin");
}

}  // namespace
}  // namespace ZR::Testing
