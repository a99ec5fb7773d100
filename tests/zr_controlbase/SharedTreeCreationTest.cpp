// Controls made from descriptor trees whose skins share their sub-controls: a control is made for
// each path through the tree, and a chain of skins each holding two children of the next has
// twice as many paths at each level. A creation (or the re-application of a descriptor) that
// would take the controls under one top-level control past the bound is refused before any of
// its controls is made, also when it comes after the top-level control's own creation.
#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/SkinTreeLimits.h"
#include "tests/support/ControlTestSupport.h"

namespace ZR::Testing {
namespace {

// The error's text, up to the source file and line it names.
bool IsTooManyControlsError(const std::runtime_error &error) {
  return std::string(error.what()).starts_with(
      "Runtime Error : the descriptor of Test.Control \"n\" makes more than " +
      std::to_string(kMaxControlsFromOneDescriptor) + " controls : ZR::LControl::Create : ");
}

// The error naming the descriptor "name" of a creation that alone stays within the bound.
bool IsPastTheTopLevelBoundError(const std::runtime_error &error, const std::string &name) {
  return std::string(error.what())
      .starts_with("Runtime Error : the descriptor of Test.Control \"" + name +
                   "\" makes more than " + std::to_string(kMaxControlsFromOneDescriptor) +
                   " controls with those under its top-level control : ZR::LControl::Create : ");
}

// Four pages "p0" to "p3" made only when asked for, each a chain of eight levels of three (3,280
// controls): three of them and the controls above them fit under one top-level control, four do
// not.
std::vector<RCPtr<LControlDescriptor>> FourPages() {
  const RCPtr<LControlDescriptor> chain = SharedChain(8, 3);
  return {MadeOnDemand(chain, L"p0"), MadeOnDemand(chain, L"p1"), MadeOnDemand(chain, L"p2"),
          MadeOnDemand(chain, L"p3")};
}

// A control that makes the children of its skin made only on demand while it is made itself,
// as a tab control makes its pages.
class LEagerControl : public LTestControl {
 public:
  using LTestControl::LTestControl;
  ZRRESULT Initialize() override {
    const ZRRESULT result = LTestControl::Initialize();
    const ControlDescriptorList &subControls = GetDescriptor()->GetSkin()->GetSubControls();
    for (int32_t i = 0; i < subControls.GetCount(); ++i) {
      const RCPtr<LControlDescriptor> &sub = *subControls.GetConstPtrAt(static_cast<uint32_t>(i));
      if (IsDeferredCreate(sub)) GetOrCreateChild(sub->GetControlName());
    }
    return result;
  }
};

// A control that keeps the children a descriptor applied again no longer names, as a slider
// keeps its thumb.
class LKeepingControl : public LTestControl {
 public:
  using LTestControl::LTestControl;
  ZRRESULT AddChild(const RCPtr<LControl> &child,
                    const RCPtr<LControlDescriptor> &descriptor) override {
    if (!child.IsNull() && descriptor.IsNull()) return child->SetParent(RCPtr<LControl>(this));
    return LTestControl::AddChild(child, descriptor);
  }
};

// The sub-control entries and names that creations read on this thread: to weigh descriptors, to
// make children, and to find sub-controls by name.
uint64_t EntriesRead() {
  return LControlDescriptor::GetEntriesWeighed() + LControl::GetCreationEntriesRead() +
         LSkinDescriptor::GetNameComparisons();
}

// A chain of `levels` levels of three (as SharedChain) whose deepest skin also lists `onDemand`
// children "d0", "d1", ... made only when asked for.
RCPtr<LControlDescriptor> ChainWithChildrenOnDemand(size_t levels, size_t onDemand) {
  DescriptorSpec deepest{L"n"};
  const RCPtr<LControlDescriptor> leaf = MakeDescriptor({L"leaf"});
  for (size_t i = 0; i < onDemand; ++i) {
    deepest.children.push_back(MadeOnDemand(leaf, (L"d" + std::to_wstring(i)).c_str()));
  }
  RCPtr<LControlDescriptor> below = MakeDescriptor(deepest);
  for (size_t level = 1; level < levels; ++level) {
    DescriptorSpec spec{L"n"};
    for (const wchar_t *name : {L"c0", L"c1", L"c2"}) {
      spec.children.push_back(below->CreateSubControlDescriptor(name));
    }
    below = MakeDescriptor(spec);
  }
  return below;
}

class SharedTreeCreationTest : public ControlBaseTest {
 protected:
  // The text of the error that refuses the creation of the descriptor's control (empty when it
  // was made); a refused creation leaves no control behind.
  std::string RefusalOf(const RCPtr<LControlDescriptor> &descriptor) {
    const int live = LTestControl::Live();
    std::string refusal;
    try {
      CreateControl(descriptor);
    } catch (const std::runtime_error &error) {
      refusal = error.what();
    }
    EXPECT_EQ(LTestControl::Live(), live);
    return refusal;
  }
};

// Each control below used to go through all the entries below its descriptor to count what it
// makes, asking each whether it is made on demand, and through its own entries again to make
// them: a chain whose deepest skin lists D children on demand read D entries for each of the
// deepest controls, twice. What a descriptor makes is learnt once for it, and a child on demand
// is found by its name through an index of the skin's names.
TEST_F(SharedTreeCreationTest, ChildrenMadeOnDemandAreReadOnceNotForEachControl) {
  constexpr size_t kOnDemand = 500;
  // Six levels: 364 controls, 243 of them of the deepest skin.
  const auto created = [](size_t onDemand, uint64_t &read) {
    const RCPtr<LControlDescriptor> descriptor = ChainWithChildrenOnDemand(6, onDemand);
    const uint64_t before = EntriesRead();
    const RCPtr<LTestControl> control = CreateControl(descriptor);
    read = EntriesRead() - before;
    return control;
  };
  uint64_t withNone = 0;
  uint64_t withMany = 0;
  created(0, withNone);
  const RCPtr<LTestControl> control = created(kOnDemand, withMany);
  // Each of the three descriptors whose skins share the deepest list reads it once.
  EXPECT_LE(withMany - withNone, 3 * kOnDemand) << withMany << " entries read, " << withNone
                                                 << " without the children on demand";

  // A deepest control asks for two of them: the first asked makes the index of the names, and
  // then each compares about log2 of the names.
  RCPtr<LControl> deepest = control;
  while (deepest->GetChildCount() > 0) deepest = deepest->GetChild(L"c2");
  ASSERT_FALSE(deepest->GetOrCreateChild(L"d400").IsNull());
  const uint64_t before = EntriesRead();
  ASSERT_FALSE(deepest->GetOrCreateChild(L"d7").IsNull());
  EXPECT_LE(EntriesRead() - before, 64u);
  EXPECT_EQ(ChildNames(*deepest), (std::vector<std::string>{"d400", "d7"}));
}

// What a creation makes is learnt once, and learnt again after an edit of any descriptor of the
// tree, also of one below that others share.
TEST_F(SharedTreeCreationTest, WhatADescriptorMakesFollowsTheEditsOfItsTree) {
  const RCPtr<LControlDescriptor> leaf = MakeDescriptor({L"leaf"});
  DescriptorSpec middle{L"m"};
  middle.children = {leaf->CreateSubControlDescriptor(L"a"), MadeOnDemand(leaf, L"later"),
                     MadeOnDemand(leaf, L"b")};
  const RCPtr<LControlDescriptor> shared = MakeDescriptor(middle);
  DescriptorSpec top{L"top"};
  top.children = {shared->CreateSubControlDescriptor(L"x"), shared->CreateSubControlDescriptor(L"y")};
  const RCPtr<LControlDescriptor> descriptor = MakeDescriptor(top);
  EXPECT_EQ(LControl::CreationScope::CountControls(*descriptor), 5u);

  // The child on demand, made at once when its create parameter goes (the two copies share it).
  const ControlDescriptorList &middles = descriptor->GetSkin()->GetSubControls();
  const RCPtr<LControlDescriptor> &x = *middles.GetConstPtrAt(0);
  const RCPtr<LControlDescriptor> &later = *x->GetSkin()->GetSubControls().GetConstPtrAt(1);
  String value;
  int32_t type = 0;
  ASSERT_EQ(later->GetCreateParams()->RemoveParam(L"DEFER_CREATE", value, type), S_OK);
  EXPECT_EQ(LControl::CreationScope::CountControls(*descriptor), 7u);
  EXPECT_EQ(ChildNames(*CreateControl(descriptor)->GetChild(L"y")),
            (std::vector<std::string>{"a", "later"}));

  // An entry added below one of the copies, which then has a list of its own.
  x->AddSubControl(leaf->CreateSubControlDescriptor(L"added"));
  EXPECT_EQ(LControl::CreationScope::CountControls(*descriptor), 8u);

  // A sub-control renamed is found by its new name only, once a control has asked for it by
  // its old one.
  const RCPtr<LControl> control = CreateControl(descriptor);
  const RCPtr<LControl> y = control->GetChild(L"y");
  EXPECT_TRUE(y->GetOrCreateChild(L"renamed").IsNull());
  const RCPtr<LControlDescriptor> &b = *y->GetDescriptor()->GetSkin()->GetSubControls().GetConstPtrAt(2);
  ASSERT_EQ(b->SetName(L"renamed"), S_OK);
  EXPECT_TRUE(y->GetOrCreateChild(L"b").IsNull());
  EXPECT_EQ(ChildNames(*y), (std::vector<std::string>{"a", "later"}));
  EXPECT_FALSE(y->GetOrCreateChild(L"renamed").IsNull());
  EXPECT_EQ(ChildNames(*y), (std::vector<std::string>{"a", "later", "renamed"}));
}

TEST_F(SharedTreeCreationTest, TheControlsOfADescriptorAreCountedOncePerPath) {
  DescriptorSpec deferred{L"later"};
  deferred.createParams = {{L"DEFER_CREATE", L"true"}};
  deferred.children = {SharedChain(40, 2)};
  DescriptorSpec withDeferred{L"top"};
  withDeferred.children = {MakeDescriptor({L"now"}), MakeDescriptor(deferred)};
  const struct {
    const char *name;
    RCPtr<LControlDescriptor> descriptor;
    size_t controls;
  } cases[] = {
      {"alone", MakeDescriptor({L"single"}), 1},
      {"three levels of two", SharedChain(3, 2), 7},
      {"eight levels of three", SharedChain(8, 3), (6561 - 1) / 2},
      {"a deferred child and what it holds left out", MakeDescriptor(withDeferred), 2},
      {"forty levels of two", SharedChain(40, 2), kMaxControlsFromOneDescriptor + 1},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(LControl::CreationScope::CountControls(*c.descriptor), c.controls) << c.name;
  }
}

TEST_F(SharedTreeCreationTest, ADescriptorWithMorePathsThanTheBoundMakesNoControl) {
  const RCPtr<LTestControl> parent = CreateControl(MakeDescriptor({L"parent"}));
  const int live = LTestControl::Live();
  RCPtr<LControl> control;
  try {
    LControl::Create<LTestControl>(control, RCPtr<LControl>(parent.Get()), SharedChain(40, 2),
                                   nullptr);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error &error) {
    EXPECT_TRUE(IsTooManyControlsError(error)) << error.what();
  }
  EXPECT_TRUE(control.IsNull());
  EXPECT_EQ(LTestControl::Live(), live);
  EXPECT_EQ(parent->GetChildCount(), 0);
}

TEST_F(SharedTreeCreationTest, AsManyControlsAsTheBoundAreMadeAndOneMoreIsRefused) {
  // A top holding copies of a chain of ten levels of two (1,023 controls each) and leaves.
  const RCPtr<LControlDescriptor> chain = SharedChain(10, 2);
  const RCPtr<LControlDescriptor> leaf = MakeDescriptor({L"leaf"});
  const auto tree = [&](size_t controls) {
    const size_t chains = (controls - 1) / 1023;
    const size_t leaves = controls - 1 - chains * 1023;
    DescriptorSpec spec{L"n"};
    for (size_t child = 0; child < chains + leaves; ++child) {
      const std::wstring name = L"c" + std::to_wstring(child);
      spec.children.push_back((child < chains ? chain : leaf)->CreateSubControlDescriptor(name.c_str()));
    }
    return MakeDescriptor(spec);
  };
  const int live = LTestControl::Live();
  EXPECT_THROW(CreateControl(tree(kMaxControlsFromOneDescriptor + 1)), std::runtime_error);
  EXPECT_EQ(LTestControl::Live(), live);
  const RCPtr<LTestControl> made = CreateControl(tree(kMaxControlsFromOneDescriptor));
  EXPECT_EQ(static_cast<size_t>(LTestControl::Live() - live), kMaxControlsFromOneDescriptor);
}

TEST_F(SharedTreeCreationTest, ADeferredChildPastTheBoundIsRefusedWhenItsTurnComes) {
  DescriptorSpec deferred{L"later"};
  deferred.createParams = {{L"DEFER_CREATE", L"true"}};
  deferred.children = {SharedChain(40, 2)};
  DescriptorSpec top{L"top"};
  top.children = {MakeDescriptor({L"now"}), MakeDescriptor(deferred)};
  const RCPtr<LTestControl> control = CreateControl(MakeDescriptor(top));
  EXPECT_EQ(ChildNames(*control), (std::vector<std::string>{"now"}));
  const int live = LTestControl::Live();
  EXPECT_THROW(control->GetOrCreateChild(L"later"), std::runtime_error);
  EXPECT_EQ(LTestControl::Live(), live);
  EXPECT_EQ(ChildNames(*control), (std::vector<std::string>{"now"}));
}

TEST_F(SharedTreeCreationTest, ReapplyingADescriptorPastTheBoundChangesNothing) {
  DescriptorSpec before{L"n"};
  before.children = {MakeDescriptor({L"kept"})};
  const RCPtr<LTestControl> control = CreateControl(MakeDescriptor(before));
  const RCPtr<LControlDescriptor> applied = control->GetDescriptor();
  const int live = LTestControl::Live();
  try {
    control->ApplyDescriptor(SharedChain(40, 2));
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error &error) {
    EXPECT_TRUE(IsTooManyControlsError(error)) << error.what();
  }
  EXPECT_EQ(control->GetDescriptor(), applied);
  EXPECT_EQ(ChildNames(*control), (std::vector<std::string>{"kept"}));
  EXPECT_EQ(LTestControl::Live(), live);
}

TEST_F(SharedTreeCreationTest, ChildrenMadeOnDemandShareTheBoundOfTheirTopLevelControl) {
  // The pages asked for in order, from the top-level control or from a child made with it; the
  // fourth is refused and makes no control.
  const struct {
    const char *name;
    bool belowAChild;
  } cases[] = {{"pages of the top-level control", false}, {"pages of a child", true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    DescriptorSpec holder{L"holder"};
    holder.children = FourPages();
    DescriptorSpec top{L"top"};
    top.children = c.belowAChild ? std::vector{MakeDescriptor(holder)} : FourPages();
    const RCPtr<LTestControl> control = CreateControl(MakeDescriptor(top));
    const RCPtr<LControl> asked = c.belowAChild ? control->GetChild(L"holder") : control;
    for (const wchar_t *page : {L"p0", L"p1", L"p2"}) {
      EXPECT_FALSE(asked->GetOrCreateChild(page).IsNull());
    }
    const int live = LTestControl::Live();
    try {
      asked->GetOrCreateChild(L"p3");
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error &error) {
      EXPECT_TRUE(IsPastTheTopLevelBoundError(error, "p3")) << error.what();
    }
    EXPECT_EQ(LTestControl::Live(), live);
    EXPECT_EQ(ChildNames(*asked), (std::vector<std::string>{"p0", "p1", "p2"}));
  }
}

TEST_F(SharedTreeCreationTest, ChildrenMadeOnDemandDuringTheCreationShareItsBound) {
  DescriptorSpec top{L"top"};
  top.children = FourPages();
  const int live = LTestControl::Live();
  try {
    CreateControl<LEagerControl>(MakeDescriptor(top));
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error &error) {
    EXPECT_TRUE(IsPastTheTopLevelBoundError(error, "p3")) << error.what();
  }
  EXPECT_EQ(LTestControl::Live(), live);
}

TEST_F(SharedTreeCreationTest, ControlsThatLeftATopLevelControlNoLongerCount) {
  DescriptorSpec top{L"top"};
  top.children = FourPages();
  const RCPtr<LTestControl> control = CreateControl(MakeDescriptor(top));
  for (const wchar_t *page : {L"p0", L"p1", L"p2"}) control->GetOrCreateChild(page);
  control->GetChild(L"p0")->Close();
  EXPECT_FALSE(control->GetOrCreateChild(L"p3").IsNull());
  EXPECT_THROW(control->GetOrCreateChild(L"p0"), std::runtime_error);
  EXPECT_EQ(ChildNames(*control), (std::vector<std::string>{"p1", "p2", "p3"}));
}

TEST_F(SharedTreeCreationTest, ADescriptorAppliedAgainIsCountedWithTheRestOfItsTopLevelControl) {
  // Three chains of eight levels of three, "a" to "c": 9,841 controls with the top.
  const RCPtr<LControlDescriptor> chain = SharedChain(8, 3);
  DescriptorSpec top{L"top"};
  for (const wchar_t *name : {L"a", L"b", L"c"}) {
    top.children.push_back(chain->CreateSubControlDescriptor(name));
  }
  const RCPtr<LControlDescriptor> full = MakeDescriptor(top);
  const RCPtr<LTestControl> control = CreateControl(full);
  const int live = LTestControl::Live();
  // The children it had go: applied again and again, it stays within the bound.
  for (int again = 0; again < 2; ++again) control->ApplyDescriptor(full);
  EXPECT_EQ(LTestControl::Live(), live);

  // A child given a descriptor of twice its controls is refused and keeps what it had.
  const RCPtr<LControl> child = control->GetChild(L"c");
  const RCPtr<LControlDescriptor> childBefore = child->GetDescriptor();
  DescriptorSpec doubled{L"c"};
  doubled.children = {chain->CreateSubControlDescriptor(L"x"),
                      chain->CreateSubControlDescriptor(L"y")};
  try {
    child->ApplyDescriptor(MakeDescriptor(doubled));
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error &error) {
    EXPECT_TRUE(IsPastTheTopLevelBoundError(error, "c")) << error.what();
  }
  EXPECT_EQ(child->GetDescriptor(), childBefore);
  EXPECT_EQ(LTestControl::Live(), live);

  // Applied again, the top makes the child it names that is made only on demand at once.
  top.children.push_back(MadeOnDemand(chain, L"d"));
  try {
    control->ApplyDescriptor(MakeDescriptor(top));
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error &error) {
    EXPECT_TRUE(IsPastTheTopLevelBoundError(error, "d")) << error.what();
  }
  EXPECT_EQ(LTestControl::Live(), live);
}

TEST_F(SharedTreeCreationTest, ARefusalHalfWayThroughAReapplicationLosesNoChildAndKeepsTheLayout) {
  // The top holds three chains of eight levels of three and a child that fills it; applied
  // again with a child made on demand first, which the bound refuses, the children not taken
  // back yet go where the children the descriptor no longer names go, and the top still lays
  // its children out as its size changes.
  const RCPtr<LControlDescriptor> chain = SharedChain(8, 3);
  DescriptorSpec fill{L"fill"};
  fill.layout = FixedLayout(0, 0, 0, 0);
  fill.layout->sizeX = {kSizeClient, L"", 1.0f, 0.0};
  fill.layout->sizeY = {kSizeClient, L"", 1.0f, 0.0};
  DescriptorSpec top{L"top"};
  for (const wchar_t *name : {L"a", L"b", L"c"}) {
    top.children.push_back(chain->CreateSubControlDescriptor(name));
  }
  top.children.push_back(MakeDescriptor(fill));
  const RCPtr<LKeepingControl> control = CreateControl<LKeepingControl>(MakeDescriptor(top));
  ASSERT_EQ(ChildNames(*control), (std::vector<std::string>{"a", "b", "c", "fill"}));

  top.children.insert(top.children.begin(), MadeOnDemand(chain, L"d"));
  try {
    control->ApplyDescriptor(MakeDescriptor(top));
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error &error) {
    EXPECT_TRUE(IsPastTheTopLevelBoundError(error, "d")) << error.what();
  }
  EXPECT_EQ(ChildNames(*control), (std::vector<std::string>{"a", "b", "c", "fill"}));

  EXPECT_EQ(control->SetBounds({0, 0}, {240, 120}), S_OK);
  const RectT<double> &filled = control->GetChild(L"fill")->GetRect();
  EXPECT_EQ(filled.width, 240);
  EXPECT_EQ(filled.height, 120);
}

// A sub-control whose name a child holds already is not made: it was made with all the controls
// below it and refused by the child list, for each sub-control of the name that a control asked
// for, made at once or applied again.
TEST_F(SharedTreeCreationTest, ASubControlWhoseNameAChildHoldsIsNotMade) {
  // A single control first, then chains of six levels of three (364 controls each).
  const RCPtr<LControlDescriptor> chain = SharedChain(6, 3);
  const RCPtr<LControlDescriptor> leaf = MakeDescriptor({L"leaf"});
  const struct {
    const char *name;
    bool onDemand;
    bool appliedAgain;
  } cases[] = {
      {"pages of one name asked for", true, false},
      {"children of one name made at once", false, false},
      {"children of one name made by a descriptor applied again", false, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const auto named = [&](const RCPtr<LControlDescriptor> &descriptor) {
      return c.onDemand ? MadeOnDemand(descriptor, L"page")
                        : descriptor->CreateSubControlDescriptor(L"page");
    };
    DescriptorSpec top{L"top"};
    top.children = {named(leaf)};
    for (int page = 1; page < 8; ++page) top.children.push_back(named(chain));
    const RCPtr<LControlDescriptor> descriptor = MakeDescriptor(top);
    const int made = LTestControl::Made();
    const RCPtr<LTestControl> control = CreateControl(c.appliedAgain ? MakeDescriptor({L"top"}) : descriptor);
    if (c.appliedAgain) {
      ASSERT_EQ(control->ApplyDescriptor(descriptor), S_OK);
    }
    if (c.onDemand) {
      ASSERT_FALSE(control->GetOrCreateChild(L"page").IsNull());
    }
    EXPECT_EQ(LTestControl::Made() - made, 2);
    EXPECT_EQ(control->GetChild(L"page")->GetChildCount(), 0);
  }
}

// A control that its parent's list refused (a sibling has its name) counts against the
// top-level control until its creation ends, with the children made on demand while it is made:
// they escaped the bound, each such tree bounded on its own.
TEST_F(SharedTreeCreationTest, AControlRefusedByItsParentCountsAgainstTheTopLevelControl) {
  DescriptorSpec top{L"top"};
  top.children = {MakeDescriptor({L"x"}), SharedChain(8, 3)->CreateSubControlDescriptor(L"big")};
  const RCPtr<LTestControl> control = CreateControl(MakeDescriptor(top));
  // Named as a child of the top is: three pages of 3,280 controls fit under it alone.
  DescriptorSpec refused{L"x"};
  const std::vector<RCPtr<LControlDescriptor>> pages = FourPages();
  refused.children = {pages[0], pages[1], pages[2]};
  const int live = LTestControl::Live();
  RCPtr<LControl> made;
  try {
    LControl::Create<LEagerControl>(made, RCPtr<LControl>(control.Get()), MakeDescriptor(refused),
                                    nullptr);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error &error) {
    EXPECT_TRUE(IsPastTheTopLevelBoundError(error, "p2")) << error.what();
  }
  // The refused control was handed out before its children were made; let go, it leaves nothing.
  made = nullptr;
  EXPECT_EQ(LTestControl::Live(), live);
  EXPECT_EQ(ChildNames(*control), (std::vector<std::string>{"x", "big"}));
}

// A control weighs 1 and the entries its descriptor gives it to hold: the bound of the weight
// under one top-level control refuses a tree of few controls that each list many children made
// on demand, as the bound of controls refuses one of many controls.
TEST_F(SharedTreeCreationTest, TheWeightOfTheControlsUnderATopLevelControlIsBounded) {
  // Six levels of three: 364 controls, 243 of the deepest skin; each of those weighs 2 and one
  // for each child made on demand, the others 5.
  const auto weight = [](size_t onDemand) { return 121 * 5 + 243 * (2 + onDemand); };
  const auto isTooHeavy = [](const std::runtime_error &error, const std::string &name,
                             bool withOthers) {
    return std::string(error.what())
        .starts_with("Runtime Error : the descriptor of Test.Control \"" + name +
                     "\" makes controls weighing more than " +
                     std::to_string(kMaxCreationWeight) +
                     (withOthers ? " with those under its top-level control" : "") +
                     " : ZR::LControl::Create : ");
  };
  // The fewest children on demand that take the tree past the bound.
  size_t heavy = 0;
  while (weight(heavy) <= kMaxCreationWeight) ++heavy;
  const RCPtr<LTestControl> light = CreateControl(ChainWithChildrenOnDemand(6, heavy - 1));
  EXPECT_EQ(light->GetBranchWeight(), weight(heavy - 1));
  const int live = LTestControl::Live();
  try {
    CreateControl(ChainWithChildrenOnDemand(6, heavy));
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error &error) {
    EXPECT_TRUE(isTooHeavy(error, "n", false)) << error.what();
  }
  EXPECT_EQ(LTestControl::Live(), live);

  // Two pages of more than half the bound's weight each: the second is refused, and made once
  // the first has left.
  DescriptorSpec top{L"top"};
  const RCPtr<LControlDescriptor> page = ChainWithChildrenOnDemand(6, heavy / 2 + 1);
  top.children = {MadeOnDemand(page, L"p0"), MadeOnDemand(page, L"p1")};
  const RCPtr<LTestControl> control = CreateControl(MakeDescriptor(top));
  ASSERT_FALSE(control->GetOrCreateChild(L"p0").IsNull());
  try {
    control->GetOrCreateChild(L"p1");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error &error) {
    EXPECT_TRUE(isTooHeavy(error, "p1", true)) << error.what();
  }
  EXPECT_EQ(LTestControl::Live(), live + 1 + 364);
  control->GetChild(L"p0")->Close();
  EXPECT_FALSE(control->GetOrCreateChild(L"p1").IsNull());
}

// What the labels of a window may lay out is in its weight: two for each character of a
// control's string-table texts, the longest text of each entry in whatever language. A window of
// ten labels of a text of 10,000 characters is refused as one of many controls is; one of nine is
// made.
TEST_F(SharedTreeCreationTest, TheCharactersOfTheTextsUnderATopLevelControlAreInItsWeight) {
  constexpr size_t kCharacters = 10000;
  DescriptorSpec labelSpec{L"label"};
  labelSpec.strings = {{L"LABEL", std::wstring(kCharacters, L'x')}};
  const RCPtr<LControlDescriptor> label = MakeDescriptor(labelSpec);
  NamedMap entry;
  ASSERT_TRUE(label->GetStringTable()->GetEntry(L"LABEL", entry));
  entry.translations[7] = L"kurz";
  label->GetStringTable()->SetEntry(L"LABEL", entry);
  const auto window = [&](size_t labels) {
    DescriptorSpec top{L"top"};
    for (size_t i = 0; i < labels; ++i) {
      top.children.push_back(label->CreateSubControlDescriptor((L"l" + std::to_wstring(i)).c_str()));
    }
    return MakeDescriptor(top);
  };
  // The top weighs 1, its look and one for each child; a label 1, its look, its entry and its
  // characters.
  const auto weight = [](size_t labels) { return 2 + labels + labels * (3 + 2 * kCharacters); };
  ASSERT_LE(weight(9), kMaxCreationWeight);
  ASSERT_GT(weight(10), kMaxCreationWeight);
  const RCPtr<LTestControl> nine = CreateControl(window(9));
  EXPECT_EQ(nine->GetBranchWeight(), weight(9));
  const std::string refusal = RefusalOf(window(10));
  EXPECT_TRUE(refusal.starts_with("Runtime Error : the descriptor of Test.Control \"top\" makes controls weighing "
                                  "more than " + std::to_string(kMaxCreationWeight) + " : "))
      << refusal;
}

// A window asks for no more fonts than a load may name, however its controls inherit and scale
// their sizes: a factor on the size of a parent that has a factor of its own asks for a font its
// descriptors do not name. Panels of the factors 1.01, 1.02, ..., each holding panels of the
// same factors, ask for at least n + n (n + 1) / 2 sizes with n factors named; 8 stay within the
// bound, 14 pass it.
TEST_F(SharedTreeCreationTest, TheFontsTheControlsOfAWindowAskForAreBounded) {
  const auto window = [](size_t factors) {
    const auto scaled = [](const wchar_t *name, size_t factor) {
      DescriptorSpec spec{name};
      spec.font = LFontDescriptor::Create();
      spec.font->SetSize(1.0f + static_cast<float>(factor + 1) / 100.0f);
      spec.font->SetSizeRelative(true);
      return spec;
    };
    std::vector<RCPtr<LControlDescriptor>> inner;
    for (size_t i = 0; i < factors; ++i) inner.push_back(MakeDescriptor(scaled(L"inner", i)));
    DescriptorSpec top{L"top"};
    top.font = LFontDescriptor::Create();
    top.font->SetSize(9.0f);
    for (size_t i = 0; i < factors; ++i) {
      DescriptorSpec outer = scaled(L"outer", i);
      for (size_t j = 0; j < factors; ++j) {
        outer.children.push_back(inner[j]->CreateSubControlDescriptor((L"i" + std::to_wstring(j)).c_str()));
      }
      top.children.push_back(MakeDescriptor(outer)->CreateSubControlDescriptor((L"o" + std::to_wstring(i)).c_str()));
    }
    return MakeDescriptor(top);
  };
  const RCPtr<LTestControl> made = CreateControl(window(8));
  EXPECT_EQ(made->GetChildCount(), 8);
  const std::string refusal = RefusalOf(window(14));
  EXPECT_TRUE(refusal.starts_with("Runtime Error : the descriptor of Test.Control \"top\" makes controls asking for "
                                  "more than " + std::to_string(kMaxSkinTreeFonts) + " fonts : "))
      << refusal;
}

}  // namespace
}  // namespace ZR::Testing
