// Searching descriptor trees whose control skins share their sub-controls, as the descriptor
// storage makes them: each sub-control's skin is a copy of its control skin, sharing that skin's
// list, so a chain of skins that each hold two children of the next has a number of paths that
// doubles with each level, and only twice as many descriptors as levels. The lookups answer as a
// walk along every path would, in the time of the lists.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/ApplicationDescriptor.h"
#include "tests/support/SkinComponentSourceDouble.h"

namespace ZR::Testing {
namespace {

using String = StringT<wchar_t, char>;

String ChainClass(size_t level) { return String(L"Chain.S") + String(std::to_wstring(level).c_str()); }

// A sub-control named `name` in the skin of ownerClass, of the control skin `skin`.
RCPtr<LControlDescriptor> SubControl(const String &ownerClass, const String &name,
                                     const RCPtr<LSkinDescriptor> &skin) {
  RCPtr<LControlDescriptor> descriptor(
      new LControlDescriptor(skin->GetClassName(), name, ownerClass, L"Default"));
  descriptor->CopyFrom(skin);
  return descriptor;
}

RCPtr<LSkinDescriptor> ControlSkin(const String &className,
                                   const std::vector<RCPtr<LControlDescriptor>> &children) {
  RCPtr<LSkinDescriptor> skin = LSkinDescriptor::Create(L"Default", className, L"", L"", L"");
  RCPtrArray<LControlDescriptor, 1, 0> list;
  for (const RCPtr<LControlDescriptor> &child : children) list.AddItem(child);
  skin->SetSubControls(list);
  return skin;
}

// The application skin "Main" whose top-level control "root" is of the skin.
RCPtr<LAppSkin> MainSkin(const RCPtr<LSkinDescriptor> &skin) {
  RCPtr<LControlDescriptor> root(new LControlDescriptor(skin->GetClassName(), L"root", L"", L"Main"));
  root->CopyFrom(skin);
  LAppSkin::Descriptors tops;
  tops.AddItem(root);
  return LAppSkin::Create({L"Main", {}}, nullptr, nullptr, tops);
}

// A descriptor that counts the descriptors of its kind destroyed.
class CountedDescriptor : public LControlDescriptor {
 public:
  using LControlDescriptor::LControlDescriptor;
  ~CountedDescriptor() override { ++Destroyed(); }
  static int &Destroyed() {
    static int destroyed = 0;
    return destroyed;
  }
};

// The control skins "Chain.S0" to "Chain.S(levels-1)": each holds the sub-controls "c0", "c1",
// ... of the next one; the last holds none. The application descriptor installed has the one
// application skin "Main" whose "root" is of "Chain.S0".
class SharedChainTest : public testing::Test {
 protected:
  void Build(size_t levels, size_t children) {
    mSkins.assign(levels, nullptr);
    mSkins[levels - 1] = ControlSkin(ChainClass(levels - 1), {});
    for (size_t level = levels - 1; level-- > 0;) {
      std::vector<RCPtr<LControlDescriptor>> subControls;
      for (size_t child = 0; child < children; ++child) {
        const String name = String(L"c") + String(std::to_wstring(child).c_str());
        subControls.push_back(SubControl(ChainClass(level), name, mSkins[level + 1]));
      }
      mSkins[level] = ControlSkin(ChainClass(level), subControls);
    }
    LApplicationDescriptor::AppSkins appSkins;
    appSkins.AddItem(MainSkin(mSkins[0]));
    mApplication = LApplicationDescriptor::Create(L"Chain", appSkins);
    mSource.mApplicationDescriptor = mApplication;
    mRoot = *(*appSkins.GetConstPtrAt(0))->GetDescriptors().GetConstPtrAt(0);
  }

  // The sub-control of that index in the list of the skin of that level.
  const RCPtr<LControlDescriptor> &Child(size_t level, int32_t index) const {
    return *mSkins[level]->GetSubControls().GetConstPtrAt(static_cast<uint32_t>(index));
  }

  CSkinComponentSourceDouble mSource;
  CAutoSkinComponentSource mInstalled{&mSource};
  std::vector<RCPtr<LSkinDescriptor>> mSkins;
  RCPtr<LApplicationDescriptor> mApplication;
  RCPtr<LControlDescriptor> mRoot;
};

TEST_F(SharedChainTest, ASearchTestsEachDescriptorOfTheTreesItIsGivenOnce) {
  // 20 levels: a walk along every path would test 2^20 descriptors.
  constexpr size_t kLevels = 20;
  Build(kLevels, 2);
  size_t tested = 0;
  LDescriptorTreeSearch search([&tested](const LControlDescriptor &) {
    ++tested;
    return false;
  });
  EXPECT_TRUE(search.FindIn(*mRoot).IsNull());
  // The root, and the two entries of each list.
  EXPECT_EQ(tested, 1 + 2 * (kLevels - 1));
  // Another tree of the same skins: only its top is new.
  const RCPtr<LControlDescriptor> other = SubControl(L"Elsewhere", L"other", mSkins[0]);
  EXPECT_TRUE(search.FindIn(*other).IsNull());
  EXPECT_EQ(tested, 2 + 2 * (kLevels - 1));
}

TEST_F(SharedChainTest, TheLookupsOfADeepChainFindWhatIsThereAndNothingElse) {
  // 40 levels: 2^40 paths.
  constexpr size_t kLevels = 40;
  Build(kLevels, 2);
  // The second sub-control of the last list that holds any.
  const RCPtr<LControlDescriptor> &deepest = Child(kLevels - 2, 1);
  deepest->SetStringTable(new LStringTable());
  const ConstRCPtr<LControlIdentifier> absent = LControlIdentifier::Create(ChainClass(5), L"Default", L"c9");

  EXPECT_EQ(&mApplication->FindControlDescriptor(deepest->GetIdentifier()), &deepest->GetStringTable());
  EXPECT_TRUE(mApplication->FindControlDescriptor(absent).IsNull());
  EXPECT_EQ(mRoot->FindByIdentifier(deepest->GetIdentifier()), deepest);
  EXPECT_TRUE(mRoot->FindByIdentifier(absent).IsNull());
  EXPECT_TRUE(mRoot->FindByClassAndSkin(ChainClass(kLevels - 1), L"Other").IsNull());

  // The owner is the first descriptor of the owner's skin along the paths: the first child of
  // the list above.
  EXPECT_EQ(deepest->CollectSkinNames(), Child(kLevels - 3, 0));
  EXPECT_EQ(LControlDescriptor::FindSubControl(deepest), deepest);
  const RCPtr<LControlDescriptor> stray(new LControlDescriptor(L"Stray", L"s", L"Chain.Absent", L"Default"));
  EXPECT_TRUE(stray->CollectSkinNames().IsNull());
  EXPECT_TRUE(LControlDescriptor::FindSubControl(stray).IsNull());
}

TEST(DescriptorTreeSearchTest, EachTreeGetsItsOwnFirstMatchInListOrder) {
  // The trees share the inner skin, whose list is ["x", "m"]; the search looks for "m". What it
  // finds in the inner list for the first tree is the answer for a later tree only when that
  // tree has no "m" before it.
  const RCPtr<LSkinDescriptor> leaf = ControlSkin(L"T.Leaf", {});
  const RCPtr<LSkinDescriptor> inner =
      ControlSkin(L"T.Inner", {SubControl(L"T.Inner", L"x", leaf), SubControl(L"T.Inner", L"m", leaf)});
  const RCPtr<LControlDescriptor> &innerMatch = *inner->GetSubControls().GetConstPtrAt(1);
  struct Tree {
    const char *name;
    std::vector<const wchar_t *> children;  // "i": of the inner skin; else a leaf of that name
    int32_t match;                          // the index of its own child found; -1: the inner "m"
    bool found;
  };
  const Tree trees[] = {
      {"ThroughTheInnerSkin", {L"i"}, -1, true},
      {"ItsOwnBeforeTheInnerSkin", {L"m", L"i"}, 0, true},
      {"TheInnerSkinsBeforeItsOwn", {L"x", L"i", L"m"}, -1, true},
      {"None", {L"x"}, -1, false},
  };
  LDescriptorTreeSearch search(
      [](const LControlDescriptor &descriptor) { return descriptor.GetControlName() == String(L"m"); });
  for (const Tree &tree : trees) {
    SCOPED_TRACE(tree.name);
    std::vector<RCPtr<LControlDescriptor>> children;
    for (const wchar_t *child : tree.children) {
      const String name(child);
      children.push_back(name == String(L"i") ? SubControl(L"T.Outer", L"i", inner)
                                              : SubControl(L"T.Outer", name, leaf));
    }
    const RCPtr<LControlDescriptor> top = SubControl(L"T.Top", L"top", ControlSkin(L"T.Outer", children));
    const RCPtr<LControlDescriptor> found = search.FindIn(*top);
    if (!tree.found) {
      EXPECT_TRUE(found.IsNull());
    } else if (tree.match < 0) {
      EXPECT_EQ(found, innerMatch);
    } else {
      EXPECT_EQ(found, children[static_cast<size_t>(tree.match)]);
    }
  }
}

TEST(DescriptorTreeSearchTest, ATreeSearchedLivesAsLongAsTheSearch) {
  // The search knows the tree's lists by their address: were the tree let go, a later tree could
  // have a list where one of its lists was, and get its answer.
  const int destroyedBefore = CountedDescriptor::Destroyed();
  {
    LDescriptorTreeSearch search([](const LControlDescriptor &) { return false; });
    {
      const RCPtr<LControlDescriptor> top(
          new CountedDescriptor(L"T.Outer", L"top", L"T.Top", L"Default"));
      const RCPtr<LSkinDescriptor> leaf = ControlSkin(L"T.Leaf", {});
      top->CopyFrom(ControlSkin(L"T.Outer", {SubControl(L"T.Outer", L"x", leaf)}));
      EXPECT_TRUE(search.FindIn(*top).IsNull());
    }
    EXPECT_EQ(CountedDescriptor::Destroyed(), destroyedBefore);
  }
  EXPECT_EQ(CountedDescriptor::Destroyed(), destroyedBefore + 1);
}

}  // namespace
}  // namespace ZR::Testing
