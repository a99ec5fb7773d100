// Every top-level control of the program's descriptor made headlessly, as the program makes its
// windows, at 96 and 144 DPI with the program's control classes: nothing raised while it is
// made, laid out and painted, nothing written to the debug output, every child that the
// editor's code and the framework's controls look up there under its name with its class, and
// no shown control without a look for its state.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Panel/UI/DescriptorNames.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/ComboMenu.h"
#include "ZRFramework/Controls/ComboView.h"
#include "ZRFramework/Controls/Dropper.h"
#include "ZRFramework/Controls/Label.h"
#include "ZRFramework/Controls/ListBox.h"
#include "ZRFramework/Controls/ListBoxItem.h"
#include "ZRFramework/Controls/MainMenu.h"
#include "ZRFramework/Controls/NumericUpDown.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Controls/PopupMenu.h"
#include "ZRFramework/Controls/ScrollView.h"
#include "ZRFramework/Controls/Scrollbar.h"
#include "ZRFramework/Controls/Slider.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/Controls/ToolTip.h"
#include "tests/trx88_content/SharedProgramTest.h"

namespace ZR::Testing {
namespace {

using DescriptorNames::SClassNames;
using DescriptorNames::SChildName;
using DescriptorNames::STopLevelName;

struct SHeadlessCase {
  STopLevelName topLevel;
  uint32_t dpi;
};

void PrintTo(const SHeadlessCase &c, std::ostream *out) {
  *out << Narrow(c.topLevel.name) << " at " << c.dpi << " DPI";
}

std::vector<SHeadlessCase> HeadlessCases() {
  std::vector<SHeadlessCase> cases;
  for (uint32_t dpi : {96u, 144u}) {
    for (const STopLevelName &topLevel : DescriptorNames::kTopLevelControls) {
      cases.push_back({topLevel, dpi});
    }
  }
  return cases;
}

template <class T>
bool IsA(const LControl &control) {
  return dynamic_cast<const T *>(&control) != nullptr;
}

// The framework's classes by their class names, for children that may be made as a class
// derived from the one the code expects.
struct SFrameworkType {
  const wchar_t *className;
  bool (*isA)(const LControl &);
};

constexpr SFrameworkType kFrameworkTypes[] = {
    {DescriptorNames::kButton, IsA<LButton>},
    {DescriptorNames::kLabel, IsA<LLabel>},
    {DescriptorNames::kComboBox, IsA<LComboBox>},
    {DescriptorNames::kTextBox, IsA<LTextBox>},
    {DescriptorNames::kSlider, IsA<LSlider>},
    {DescriptorNames::kNumericUpDown, IsA<LNumericUpDown>},
    {DescriptorNames::kListBox, IsA<LListBox>},
    {DescriptorNames::kListBoxItem, IsA<LListBoxItem>},
    {DescriptorNames::kScrollView, IsA<LScrollView>},
    {DescriptorNames::kScrollBar, IsA<LScrollbar>},
    {DescriptorNames::kScrollChannel, IsA<LPanel>},
    {DescriptorNames::kMainMenu, IsA<LMainMenu>},
    {DescriptorNames::kComboMenu, IsA<LComboMenu>},
    {DescriptorNames::kPopupMenu, IsA<LPopupMenu>},
    {DescriptorNames::kMenuItem, IsA<LMenuListBoxItem>},
    {DescriptorNames::kComboView, IsA<LComboView>},
    {DescriptorNames::kToolTip, IsA<LToolTip>},
    {DescriptorNames::kDropper, IsA<LDropper>},
};

std::wstring WideOf(const LControl::String &text) {
  return std::wstring(text.GetData(), static_cast<size_t>(text.GetLength()));
}

// Whether a live child is of the expected class: its descriptor names that class, or it is an
// object of a class derived from the framework class of that name.
bool IsMadeAs(const LControl &child, const wchar_t *expected) {
  if (expected == nullptr) return true;
  if (WideOf(child.GetDescriptor()->GetClassName()) == expected) return true;
  for (const SFrameworkType &type : kFrameworkTypes) {
    if (std::wstring(type.className) == expected) return type.isA(child);
  }
  return false;
}

// The sub-control descriptor of that name in the control's own descriptor; null when none. A
// template ("templateMenu", "templateItem") stays a descriptor: its copies are the live children.
RCPtr<LControlDescriptor> SubDescriptor(const LControl &control, const std::wstring &name) {
  const RCPtr<LControlDescriptor> &descriptor = control.GetDescriptor();
  const RCPtr<LSkinDescriptor> skin = descriptor.IsNull() ? nullptr : descriptor->GetSkin();
  if (skin.IsNull()) return nullptr;
  const ControlDescriptorList &subControls = skin->GetSubControls();
  for (int32_t i = 0; i < subControls.GetCount(); ++i) {
    const RCPtr<LControlDescriptor> &sub = *subControls.GetConstPtrAt(static_cast<uint32_t>(i));
    if (!sub.IsNull() && WideOf(sub->GetControlName()) == name) return sub;
  }
  return nullptr;
}

// Every lookup of the class tables in the tree below the control, as a list of what is wrong.
void CheckLookups(const LControl &control, std::vector<std::string> &problems) {
  const std::wstring className = WideOf(control.GetDescriptor()->GetClassName());
  const std::string path = ControlPath(control);
  const auto check = [&](const std::wstring &name, const wchar_t *expected) {
    const RCPtr<LControl> &child = control.GetChild(LControl::String(name.c_str()));
    const std::string shown = Narrow(LControl::String(name.c_str()));
    const std::string wanted = expected == nullptr ? "any class" : Narrow(expected);
    if (!child.IsNull()) {
      if (!IsMadeAs(*child, expected)) {
        problems.push_back(path + ": \"" + shown + "\" is " +
                           Narrow(child->GetDescriptor()->GetClassName()) + ", not " + wanted);
      }
      return;
    }
    const RCPtr<LControlDescriptor> sub = SubDescriptor(control, name);
    if (sub.IsNull()) {
      problems.push_back(path + ": no child \"" + shown + "\" (" + wanted + ")");
    } else if (expected != nullptr && WideOf(sub->GetClassName()) != expected) {
      problems.push_back(path + ": the template \"" + shown + "\" is " +
                         Narrow(sub->GetClassName()) + ", not " + wanted);
    }
  };
  for (const SClassNames &entry : DescriptorNames::kClassNames) {
    if (className != entry.className) continue;
    for (const SChildName &child : entry.children) check(child.name, child.className);
    int32_t expectedCount = static_cast<int32_t>(entry.children.size());
    if (entry.numbered.prefix != nullptr) {
      for (int32_t n = entry.numbered.first; n <= entry.numbered.last; ++n) {
        check(std::wstring(entry.numbered.prefix) + std::to_wstring(n) + entry.numbered.suffix,
              entry.numbered.className);
      }
      expectedCount += entry.numbered.last - entry.numbered.first + 1;
    }
    if (entry.exact && control.GetChildCount() != expectedCount) {
      problems.push_back(path + ": " + std::to_string(control.GetChildCount()) +
                         " children, not exactly " + std::to_string(expectedCount));
    }
  }
  for (int32_t i = 0; i < control.GetChildCount(); ++i) {
    const RCPtr<LControl> &child = control.GetChildList().GetConstAt(static_cast<uint32_t>(i),
                                                                      kOrderInsertion);
    if (!child.IsNull()) CheckLookups(*child, problems);
  }
}

// The problems as one line each, for a readable failure.
std::string Lines(const std::vector<std::string> &problems) {
  std::string text;
  for (const std::string &problem : problems) text += problem + "\n";
  return text;
}

class HeadlessCreationTest : public TSharedContentRootTest,
                             public testing::WithParamInterface<SHeadlessCase> {};

TEST_P(HeadlessCreationTest, MakesLaysOutAndPaintsTheControlWithEveryChildLookedUp) {
  const SHeadlessCase &c = GetParam();
  const std::string name = Narrow(c.topLevel.name);
  const RCPtr<LControl> root = OpenRoot(name, WindowSizeFor(name, c.dpi), c.dpi);
  ASSERT_FALSE(root.IsNull());
  EXPECT_EQ(Narrow(root->GetDescriptor()->GetClassName()), Narrow(c.topLevel.className));
  const RCPtr<LSkinDescriptor> &skin = root->GetDescriptor()->GetSkin();
  ASSERT_FALSE(skin.IsNull());
  EXPECT_EQ(Narrow(skin->GetSkinName()), Narrow(c.topLevel.skinName));

  std::vector<std::string> problems;
  CheckLookups(*root, problems);
  EXPECT_TRUE(problems.empty()) << Lines(problems);
  std::string withoutLook;
  FindControlsWithoutLook(*root, withoutLook);
  EXPECT_EQ(withoutLook, "");

  EXPECT_NO_THROW(PaintToPng(name + "_" + std::to_string(c.dpi)));
  EXPECT_EQ(DebugText(), "");
}

INSTANTIATE_TEST_SUITE_P(
    TopLevels, HeadlessCreationTest, testing::ValuesIn(HeadlessCases()),
    [](const testing::TestParamInfo<SHeadlessCase> &info) {
      return Narrow(info.param.topLevel.name) + "_" + std::to_string(info.param.dpi);
    });

}  // namespace
}  // namespace ZR::Testing
