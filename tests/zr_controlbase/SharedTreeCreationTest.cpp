// Controls made from descriptor trees whose skins share their sub-controls: a control is made for
// each path through the tree, and a chain of skins each holding two children of the next has
// twice as many paths at each level. A creation (or the re-application of a descriptor) that
// would make more controls than the bound is refused before any control is made.
#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/SkinTreeLimits.h"
#include "tests/support/ControlTestSupport.h"

namespace ZR::Testing {
namespace {

// A descriptor of `levels` levels: each one's skin holds `children` sub-controls "c0", "c1", ...
// that are copies of the descriptor of the level below, sharing its skin's list.
RCPtr<LControlDescriptor> SharedChain(size_t levels, size_t children) {
  RCPtr<LControlDescriptor> below;
  for (size_t level = 0; level < levels; ++level) {
    DescriptorSpec spec{L"n"};
    spec.layout = FixedLayout(0, 0, 10, 10);
    for (size_t child = 0; !below.IsNull() && child < children; ++child) {
      const std::wstring name = L"c" + std::to_wstring(child);
      spec.children.push_back(below->CreateSubControlDescriptor(name.c_str()));
    }
    below = MakeDescriptor(spec);
  }
  return below;
}

// The error's text, up to the source file and line it names.
bool IsTooManyControlsError(const std::runtime_error &error) {
  return std::string(error.what()).starts_with(
      "Runtime Error : the descriptor of Test.Control \"n\" makes more than " +
      std::to_string(kMaxControlsFromOneDescriptor) + " controls : ZR::LControl::Create : ");
}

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

}  // namespace
}  // namespace ZR::Testing
