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

class SharedTreeCreationTest : public ControlBaseTest {};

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

}  // namespace
}  // namespace ZR::Testing
