// Skin descriptors: copies with their look lists, sub-control lists shared until a change, the
// sub-control lookups, look overrides carried between lists, and the skin names of a class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/ControlBase/ApplicationDescriptor.h"
#include "ZRFramework/ControlBase/ControlDescriptor.h"
#include "ZRFramework/ControlBase/SkinDescriptor.h"
#include "tests/zr_skin/SkinTestSupport.h"

namespace ZR::Testing {
namespace {

// Builds small skins in memory and checks what a copy shares with its source and what it owns. The
// helpers make look lists and sub-control descriptors, which the tests put into a skin through
// SetLookList or SetSubControls; sub-controls are then edited through a control descriptor that
// holds the skin. Sharing is checked by comparing pointers, separation by changing one side and
// counting entries on the other. Skins are also found through static lookups by class and name, so
// the tests use different class names to keep out of each other's results.
ConstRCPtr<LLookDescriptorBase> BaseLook(uint32_t color) {
  DockingInfo client;
  client.dockedEdges = 15;
  return LLookDescriptorBase::Create(LDockedPart::Create(FillPart(Solid(color), 2, 2), client),
                                     nullptr, nullptr);
}

// A colour of 0 stands for a hole: {0xFF000011, 0, 0xFF000012} gives three entries with a null one
// in the middle. The tests use such holes to see that positions are kept.
RCPtr<LookList> Looks(const std::vector<uint32_t> &colors) {
  RCPtr<LookList> looks(new LookList());
  for (const uint32_t color : colors) {
    looks->AddItem(color == 0 ? RCPtr<LLookDescriptor>() : RCPtr<LLookDescriptor>(new LLookDescriptor(BaseLook(color))));
  }
  return looks;
}

// Each descriptor gets a layout object of its own, so a test may later set tabStop or zOrder on
// one without touching the others.
RCPtr<LControlDescriptor> Sub(const wchar_t *ownerClass, const wchar_t *ownerSkin, const wchar_t *name,
                              int32_t layoutOrder = 0) {
  RCPtr<LControlDescriptor> sub(new LControlDescriptor(L"Framework.Button", name, ownerClass, ownerSkin));
  RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
  layout->layoutOrder = layoutOrder;
  sub->SetLayout(layout);
  return sub;
}

// A descriptor without slot that takes the skin as it is.
RCPtr<LControlDescriptor> HolderOf(const RCPtr<LSkinDescriptor> &skin) {
  RCPtr<LControlDescriptor> holder(new LControlDescriptor(skin->GetClassName(), L"", L"", L""));
  // With no owner, the holder keeps the very skin it is given: a sub-control added or removed
  // through the holder shows up in skin->GetSubControls().
  holder->CopyFrom(skin);
  return holder;
}

// The pointers hold no reference. They serve to compare identity and may be read only while some
// skin still keeps the entries alive.
std::vector<LControlDescriptor *> Entries(const LSkinDescriptor &skin) {
  std::vector<LControlDescriptor *> entries;
  for (int32_t i = 0; i < skin.GetSubControls().GetCount(); ++i) {
    entries.push_back(skin.GetSubControls().GetConstPtrAt(i)->Get());
  }
  return entries;
}

TEST(SkinDescriptorTest, CopyHasItsOwnLooksOnTheSameBases) {
  const RCPtr<LSkinDescriptor> skin = LSkinDescriptor::Create(L"Std", L"Copy.Panel", L"", L"", L"");
  skin->SetLookList(Looks({0xFF000011, 0, 0xFF000012}));
  // The text override on the first look is what tells the two kinds of copy apart below.
  skin->GetLookList()->GetConstPtrAt(0)->Get()->SetTextOverride(EmptyTextDescriptor());
  for (const bool shallow : {false, true}) {
    SCOPED_TRACE(shallow ? "shallow" : "with overrides");
    // An empty name keeps the source's name, here Std; the last line of the test passes Large and
    // gets that instead.
    const RCPtr<LSkinDescriptor> copy = skin->CreateCopy(L"", shallow);
    EXPECT_EQ(W(copy->GetSkinName()), L"Std");
    EXPECT_EQ(copy->GetSkinIdentifier(), skin->GetSkinIdentifier());
    ASSERT_EQ(copy->GetLookList()->GetCount(), 3);
    const LLookDescriptor *original = skin->GetLookList()->GetConstPtrAt(0)->Get();
    const LLookDescriptor *copied = copy->GetLookList()->GetConstPtrAt(0)->Get();
    // The copy has a look object of its own, but both looks point to one base.
    EXPECT_NE(copied, original);
    EXPECT_EQ(copied->GetBase(), original->GetBase());
    // The shallow copy drops the override and the other one keeps it, so IsNull must equal the
    // flag.
    EXPECT_EQ(copied->GetTextOverride().IsNull(), shallow);
    EXPECT_TRUE(copy->GetLookList()->GetConstPtrAt(1)->IsNull());
    // Unlike the looks, the sub-control list is the same object in both skins until one of them
    // changes it.
    EXPECT_EQ(copy->GetSubControlList(), skin->GetSubControlList());
  }
  EXPECT_EQ(W(skin->CreateCopy(L"Large", false)->GetSkinName()), L"Large");
}

TEST(SkinDescriptorTest, LooksAreNotCopiedWhileTheXmlReaderHoldsALook) {
  const RCPtr<LSkinDescriptor> skin = LSkinDescriptor::Create(L"Std", L"Pending.Panel", L"", L"", L"");
  skin->SetLookList(Looks({0xFF000021}));
  // While this shared slot holds a look, CreateCopy leaves the look entries of the copy null
  // instead of copying them.
  XmlPendingLook() = *skin->GetLookList()->GetConstPtrAt(0);
  const RCPtr<LSkinDescriptor> copy = skin->CreateCopy(L"", false);
  // The slot outlives the test, so it is emptied before the check; a look left in it would make
  // later copies in this process lose their looks.
  XmlPendingLook() = nullptr;
  EXPECT_TRUE(copy->GetLookList()->GetConstPtrAt(0)->IsNull());
}

TEST(SkinDescriptorTest, ChangesThroughOneCopyLeaveTheOtherListAlone) {
  const RCPtr<LSkinDescriptor> skin = LSkinDescriptor::Create(L"Std", L"Cow.Panel", L"", L"", L"");
  RCPtrArray<LControlDescriptor, 1, 0> subs;
  subs.AddItem(Sub(L"Cow.Panel", L"Std", L"a", 1));
  subs.AddItem(Sub(L"Cow.Panel", L"Std", L"b", 2));
  skin->SetSubControls(subs);
  const RCPtr<LSkinDescriptor> copy = skin->CreateCopy(L"", false);
  const RCPtr<LControlDescriptor> original = HolderOf(skin);
  const RCPtr<LControlDescriptor> copied = HolderOf(copy);
  // Taken before any change, so the later comparisons show whether the skin still holds the same
  // objects and not just equal ones.
  const std::vector<LControlDescriptor *> before = Entries(*skin);

  // Two entries exist, so the new one lands at index 2. The copy gets a list of its own at this
  // point, and the source keeps its two.
  EXPECT_EQ(copied->AddSubControl(Sub(L"Other", L"Skin", L"c", 3)), 2);
  EXPECT_EQ(Entries(*skin), before);
  EXPECT_EQ(copy->GetSubControls().GetCount(), 3);

  // Now the source side changes: entry a goes and b, which is before[1], is left alone, while the
  // copy still has its three.
  EXPECT_EQ(original->RemoveSubControl(0), 1);
  EXPECT_EQ(copy->GetSubControls().GetCount(), 3);
  EXPECT_EQ(Entries(*skin), std::vector<LControlDescriptor *>{before[1]});

  // A copy made after the split shares the source's current list again, which gives the next steps
  // a shared list to start from.
  const RCPtr<LSkinDescriptor> third = skin->CreateCopy(L"", false);
  ASSERT_EQ(third->GetSubControlList(), skin->GetSubControlList());
  // The call adds the descriptor as well as giving its position: z with order 9 goes behind b with
  // order 2, at index 1. The skin then has two entries and the third skin, which shared the list,
  // still has one.
  EXPECT_EQ(original->FindSubControlByOrder(Sub(L"Cow.Panel", L"Std", L"z", 9)), 1);
  EXPECT_EQ(third->GetSubControls().GetCount(), 1);
  // Replacing the whole list of one skin must not empty the list it shared with the other.
  third->SetSubControls(RCPtrArray<LControlDescriptor, 1, 0>());
  EXPECT_EQ(skin->GetSubControls().GetCount(), 2);
  // Index 5 lies beyond the two entries, and the removal throws instead of ignoring it.
  EXPECT_THROW(original->RemoveSubControl(5), std::out_of_range);
}

TEST(SkinDescriptorTest, TakingASkinOfAnotherOwnerCopiesItsSubControls) {
  const RCPtr<LSkinDescriptor> source = LSkinDescriptor::Create(L"Std", L"Reown.Panel", L"", L"", L"");
  RCPtrArray<LControlDescriptor, 1, 0> subs;
  subs.AddItem(Sub(L"Reown.Panel", L"Std", L"knob", 1));
  subs.AddItem(Sub(L"Reown.Panel", L"Std", L"label", 2));
  source->SetSubControls(subs);
  const std::vector<LControlDescriptor *> before = Entries(*source);
  const RCPtr<LSkinDescriptor> other = LSkinDescriptor::Create(L"Other", L"Reown.Panel", L"", L"", L"");

  // This descriptor has a name and an owner, unlike the ones from HolderOf, so it cannot simply
  // keep the skin it is given.
  const RCPtr<LControlDescriptor> panel(
      new LControlDescriptor(L"Reown.Panel", L"panel1", L"Reown.Window", L"Main"));
  // Another skin goes in first, so that taking the source replaces a skin that is already there.
  panel->CopyFrom(other);
  panel->CopyFrom(source);
  EXPECT_EQ(Entries(*source), before) << "the source's sub-controls stay whole";
  const LSkinDescriptor &taken = *panel->GetSkin();
  // The panel ends up with a skin object of its own, which carries the panel's identifier as its
  // control identifier.
  EXPECT_FALSE(panel->GetSkin() == source);
  EXPECT_EQ(taken.GetControlIdentifier(), panel->GetIdentifier());
  ASSERT_EQ(taken.GetSubControls().GetCount(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    const LControlDescriptor *copy = taken.GetSubControls().GetConstPtrAt(i)->Get();
    // The sub-controls are new objects in the same order with the same names, and their
    // identifiers still name Reown.Panel:Std as the owner skin.
    EXPECT_NE(copy, before[static_cast<size_t>(i)]);
    EXPECT_EQ(W(copy->GetControlName()), W(before[static_cast<size_t>(i)]->GetControlName()));
    EXPECT_EQ(W(copy->GetIdentifier()->GetOwnerSkin()->ToString()), L"Reown.Panel:Std");
  }
}

TEST(SkinDescriptorTest, LookOverridesAreTakenOverForEveryEntry) {
  const RCPtr<LSkinDescriptor> skin = LSkinDescriptor::Create(L"Std", L"Overrides.Panel", L"", L"", L"");
  // Four entries with a hole at index 2 meet a list of three, so the test covers a match, a hole
  // and an entry past the end.
  skin->SetLookList(Looks({0xFF000031, 0xFF000032, 0, 0xFF000034}));
  const RCPtr<LookList> other = Looks({0xFF000041, 0xFF000042, 0xFF000043});
  const ConstRCPtr<LDockedPart> client = LDockedPart::Create(FillPart(Solid(0xFF000050), 2, 2), {});
  for (int32_t i = 0; i < 3; ++i) {
    LLookDescriptor &entry = *other->GetConstPtrAt(i)->Get();
    entry.SetClientPartOverride(client);
    entry.SetNonClientListOverride(EmptyNonClientList());
  }
  LLookDescriptor &beyond = *skin->GetLookList()->GetConstPtrAt(3)->Get();
  // Set beforehand so that the check below can show it being cleared, not merely absent.
  beyond.SetTextOverride(EmptyTextDescriptor());

  EXPECT_EQ(skin->CopyLookOverrides(other), S_OK);
  // The overrides are handed over as the same objects, not as copies.
  for (const int32_t i : {0, 1}) {
    const LLookDescriptor &entry = **skin->GetLookList()->GetConstPtrAt(i);
    EXPECT_EQ(entry.GetClientPartOverride(), client) << i;
    EXPECT_EQ(entry.GetNonClientListOverride(), EmptyNonClientList()) << i;
  }
  // The other list has a look at index 2, but a hole in the skin is not filled with it.
  EXPECT_TRUE(skin->GetLookList()->GetConstPtrAt(2)->IsNull());
  EXPECT_TRUE(beyond.GetTextOverride().IsNull()) << "past the other list: no overrides";
  EXPECT_EQ(skin->CopyLookOverrides(nullptr), E_INVALIDARG);
}

TEST(SkinDescriptorTest, SubControlLookups) {
  const RCPtr<LSkinDescriptor> skin = LSkinDescriptor::Create(L"Std", L"Lookups.Panel", L"", L"", L"");
  const RCPtr<LSkinDescriptor> empty = LSkinDescriptor::Create(L"Empty", L"Lookups.Panel", L"", L"", L"");
  // Starting at -1 shows that an empty skin really writes 0 to all three values.
  int32_t layoutOrder = -1;
  int32_t tabStop = -1;
  int32_t zOrder = -1;
  EXPECT_EQ(empty->GetMaxOrders(layoutOrder, tabStop, zOrder), S_OK);
  EXPECT_EQ(std::vector<int32_t>({layoutOrder, tabStop, zOrder}), std::vector<int32_t>({0, 0, 0}));

  RCPtrArray<LControlDescriptor, 1, 0> subs;
  // The largest layout order is 4. The tab stops -1, -3 and -2 give 0, because that maximum never
  // falls below 0, whereas the z orders -5, -2 and -7 give -2, their true maximum.
  for (const auto &[name, order, tab, z] :
       {std::tuple{L"a", 4, -1, -5}, std::tuple{L"b", 2, -3, -2}, std::tuple{L"a", 1, -2, -7}}) {
    RCPtr<LControlDescriptor> sub = Sub(L"Lookups.Panel", L"Std", name, order);
    sub->GetLayout()->tabStop = tab;
    sub->GetLayout()->zOrder = z;
    subs.AddItem(sub);
  }
  skin->SetSubControls(subs);
  EXPECT_EQ(skin->FindSubControl(L"a"), 2) << "the last of two";
  // Names are compared with case, so A is not found and the result is -1.
  EXPECT_EQ(skin->FindSubControl(L"A"), -1);
  skin->GetMaxOrders(layoutOrder, tabStop, zOrder);
  EXPECT_EQ(std::vector<int32_t>({layoutOrder, tabStop, zOrder}), std::vector<int32_t>({4, 0, -2}));
  EXPECT_EQ(skin->SetControlIdentifier(nullptr), E_INVALIDARG);
}

// Every copy of a skin (a window made from it, an editor's working copy) shares its sub-control
// list, and the index of the list's names is made once for the list: a lookup through each of
// many copies costs the comparisons of a lookup, not of a new index each. A change through one
// copy gives it a list and an index of its own, and leaves the others' as they were.
TEST(SkinDescriptorTest, CopiesOfASkinShareTheIndexOfTheirSubControlNames) {
  constexpr int32_t kNames = 1000;
  constexpr int32_t kCopies = 100;
  const RCPtr<LSkinDescriptor> skin = LSkinDescriptor::Create(L"Std", L"Index.Panel", L"", L"", L"");
  RCPtrArray<LControlDescriptor, 1, 0> subs;
  // The name n500 sits at index 500, so a lookup result can be checked by its number.
  for (int32_t i = 0; i < kNames; ++i) subs.AddItem(Sub(L"Index.Panel", L"Std", (L"n" + std::to_wstring(i)).c_str()));
  skin->SetSubControls(subs);
  std::vector<RCPtr<LSkinDescriptor>> copies;
  for (int32_t i = 0; i < kCopies; ++i) copies.push_back(skin->CreateCopy(LSkinDescriptor::String(), true));

  // The comparison counter is static and keeps growing, so only differences between two readings
  // mean something.
  const uint64_t start = LSkinDescriptor::GetNameComparisons();
  // The first lookup also builds the index, which is why it costs more than 1000 comparisons.
  const std::vector<int32_t> *first = skin->FindSubControlsNamed(L"n500");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*first, std::vector<int32_t>{500});
  const uint64_t built = LSkinDescriptor::GetNameComparisons() - start;
  EXPECT_GT(built, static_cast<uint64_t>(kNames));
  for (const RCPtr<LSkinDescriptor> &copy : copies) {
    const uint64_t before = LSkinDescriptor::GetNameComparisons();
    // The same vector address proves that the copy uses the index already built.
    EXPECT_EQ(copy->FindSubControlsNamed(L"n500"), first);
    // At most 22 comparisons are allowed. A binary search over 1000 names needs about 10 steps, as
    // 2^10 is 1024, while building a new index would take over 1000.
    EXPECT_LE(LSkinDescriptor::GetNameComparisons() - before, 2u * 11u);
  }

  // The list is detached before it is emptied, so only the first copy loses its entries; a name
  // that is not there gives a null pointer, not an empty vector.
  copies[0]->MakeSubControlsPrivate(true).RemoveAll();
  EXPECT_EQ(copies[0]->FindSubControlsNamed(L"n500"), nullptr);
  const std::vector<int32_t> *again = copies[1]->FindSubControlsNamed(L"n7");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(*again, std::vector<int32_t>{7});
}

TEST(SkinDescriptorTest, SkinNamesOfAClassAreSortedOnce) {
  std::vector<RCPtr<LSkinDescriptor>> skins;
  // The name B occurs twice and must be listed once. The vector keeps the skins referenced while
  // they are looked up.
  for (const wchar_t *name : {L"B", L"A", L"B"}) {
    skins.push_back(LSkinDescriptor::Create(name, L"Names.Panel", L"", L"", L""));
  }
  // This class name differs only in case and counts as another class, so C does not appear among
  // the names.
  skins.push_back(LSkinDescriptor::Create(L"C", L"names.panel", L"", L"", L""));
  StringArrayT<wchar_t, char> names;
  // The old entry must be gone afterwards: the array is refilled, not added to.
  names.AddItem(L"stale");
  EXPECT_EQ(LSkinDescriptor::CollectSkinNames(L"Names.Panel", names), 2);
  EXPECT_EQ(W(*names.GetConstPtrAt(0)), L"A");
  EXPECT_EQ(W(*names.GetConstPtrAt(1)), L"B");
  // Two skins carry the name B, and the lookup gives the one made first.
  EXPECT_EQ(LSkinDescriptor::FindByIdentifier(LSkinIdentifier::Create(L"Names.Panel", L"B")), skins[0]);
}

// Two hyphens set off the first suffix and an underscore each further one; without suffixes no
// separator is written.
TEST(AppSkinNameTest, TextJoinsTheSuffixes) {
  AppSkinName name{L"Main", {}};
  EXPECT_EQ(W(name.ToString()), L"Main");
  name.suffixes.AddItem(L"Dark");
  name.suffixes.AddItem(L"Large");
  EXPECT_EQ(W(name.ToString()), L"Main--Dark_Large");
}

}  // namespace
}  // namespace ZR::Testing
