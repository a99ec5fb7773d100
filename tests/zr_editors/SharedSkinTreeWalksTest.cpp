// The descriptor editors' walks over a descriptor tree whose control skins share their
// sub-controls, as the descriptor storage makes them: a chain of skins that each hold two
// children of the next has a number of paths that doubles with each level. The code generator's
// search looks through each shared list once; the control editor's Go To Child menu, which has
// an item for each path, stops at the bound of the controls one creation makes.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/MenuDescriptor.h"
#include "ZRFramework/ControlBase/SkinCodeGenerator.h"
#include "ZRFramework/ControlBase/SkinTreeLimits.h"
#include "ZRFramework/Controls/ControlEditDlg.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {
namespace {

using String = StringT<wchar_t, char>;

String WalkChainClass(size_t level) {
  return String(L"Walk.S") + String(std::to_wstring(level).c_str());
}

// The descriptor "root" of the skin "Walk.S0"; each skin "Walk.Si" holds the sub-controls "c0"
// and "c1" of the next one, each a copy of it sharing its list, down to the last of the levels.
RCPtr<LControlDescriptor> WalkChain(size_t levels) {
  RCPtr<LSkinDescriptor> below;
  for (size_t level = levels; level-- > 0;) {
    RCPtr<LSkinDescriptor> skin =
        LSkinDescriptor::Create(L"Default", WalkChainClass(level), L"", L"", L"");
    RCPtrArray<LControlDescriptor, 1, 0> children;
    for (const wchar_t *name : {L"c0", L"c1"}) {
      if (below.IsNull()) break;
      RCPtr<LControlDescriptor> child(
          new LControlDescriptor(below->GetClassName(), name, skin->GetClassName(), L"Default"));
      child->CopyFrom(below);
      children.AddItem(child);
    }
    skin->SetSubControls(children);
    below = skin;
  }
  RCPtr<LControlDescriptor> root(
      new LControlDescriptor(below->GetClassName(), L"root", L"Walk.Top", L"Default"));
  root->CopyFrom(below);
  return root;
}

// The items of the menu and of every menu below it.
size_t CountItems(const LMenuDescriptor &menu) {
  size_t count = 0;
  for (int32_t i = 0; i < menu.GetItemCount(); ++i) count += 1 + CountItems(*menu.GetItem(i));
  return count;
}

TEST(SharedSkinTreeWalksTest, TheCodeGeneratorFindsEachDescriptorOfAClassOnce) {
  // 40 levels: 2^40 paths.
  constexpr size_t kLevels = 40;
  const RCPtr<LControlDescriptor> root = WalkChain(kLevels);
  const struct {
    String className;
    std::vector<std::string> found;
  } cases[] = {
      // The two sub-controls of the last list that holds any, met on every path.
      {WalkChainClass(kLevels - 1), {"c0", "c1"}},
      // Below a descriptor of the class nothing more is looked for.
      {WalkChainClass(1), {"c0", "c1"}},
      {WalkChainClass(0), {"root"}},
      {L"Walk.Absent", {}},
  };
  for (const auto &c : cases) {
    SkinUtils::DescriptorList found;
    SkinUtils::CollectDescriptorsOfClass(root, c.className, found);
    std::vector<std::string> names;
    for (int32_t i = 0; i < found.GetCount(); ++i) {
      names.push_back(ToUtf8((*found.GetConstPtrAt(static_cast<uint32_t>(i)))->GetControlName()));
    }
    EXPECT_EQ(names, c.found) << ToUtf8(c.className);
  }
}

TEST(SharedSkinTreeWalksTest, TheGoToChildMenuHasAnItemPerPathUpToTheBound) {
  // Three levels: "c0" and "c1", each holding its own "c0" and "c1".
  const RCPtr<LMenuDescriptor> small(new LMenuDescriptor());
  LControlEditDlg::AddChildMenuItems(small, WalkChain(3));
  EXPECT_EQ(CountItems(*small), 6u);
  ASSERT_EQ(small->GetItemCount(), 2);
  EXPECT_EQ(ToUtf8(small->GetItem(1)->GetText()), "c1");
  EXPECT_EQ(ToUtf8(small->GetItem(1)->GetItem(0)->GetText()), "c0");

  const RCPtr<LMenuDescriptor> deep(new LMenuDescriptor());
  LControlEditDlg::AddChildMenuItems(deep, WalkChain(40));
  EXPECT_EQ(CountItems(*deep), kMaxControlsFromOneDescriptor);
}

}  // namespace
}  // namespace ZR
