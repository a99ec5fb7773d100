// The control editor's font page on the small sample descriptor: an apply that changes nothing
// leaves the edited control's font as it was stored, values the page cannot show included, and
// what the user changes on the page is stored over them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/FontSelectionPanel.h"
#include "ZRFramework/Controls/NumericUpDown.h"
#include "ZRFramework/Controls/ToolTip.h"
#include "tests/zr_editors/ControlEditorTestSupport.h"

namespace ZR::Testing {
namespace {

constexpr const char *kFontSampleDescriptor = "tests/support/SampleDescriptor/ZRJSON/Application.dsc";
constexpr const char *kFontSampleImage = "tests/support/SampleDescriptor/GDIPLUS/sample.png";

// The sample's top-level control, and a child of it.
const std::vector<const wchar_t *> kSampleTopLevel = {L"mainControl"};
const std::vector<const wchar_t *> kSampleNested = {L"mainControl", L"title"};

RCPtr<LFontDescriptor> MakeFont(const std::function<void(LFontDescriptor &)> &set) {
  RCPtr<LFontDescriptor> font = LFontDescriptor::Create();
  set(*font);
  return font;
}

// Every value of a font and the flag, for messages that show which one changed.
std::string DescribeFont(const RCPtr<LFontDescriptor> &font, bool inherits) {
  if (font.IsNull()) return "(no font)";
  return Narrow(font->ToString()) + (inherits ? " from parent" : " from application");
}

std::string DescribeFontOf(const LControlDescriptor &descriptor) {
  return DescribeFont(descriptor.GetFontDescriptor(), descriptor.GetFontInheritsFromParent());
}

// The control editor's fixture over a skin tree of the sample descriptor instead of the
// program's: its controls are only edited, never made, so no class of its own is registered but
// its tool tip's, which the editor's controls make under the pointer.
class ControlEditorFontTest : public ControlEditorTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    UseSkinTree(std::make_unique<CEditorSkinTree>(
        CEditorSkinTree::Texts{ReadSourceFile(kFontSampleDescriptor), ReadSourceFile(kEditorsSkinFile)},
        std::vector<std::string>{kFontSampleImage}));
    // The pointer resting on a control that has a tool tip makes the tree's tool tip.
    ASSERT_EQ(mFactory->RegisterControlClass(L"Sample.ToolTip", &LControl::Create<LToolTip>), S_OK);
  }

  // The registered descriptor of the control named from the top-level one down, given a copy of
  // the font and the flag; then its editor, opened with the path through its ancestors.
  RCPtr<LControlEditDlg> OpenWithFont(const std::vector<const wchar_t *> &names,
                                      const RCPtr<LFontDescriptor> &font, bool inherits,
                                      RCPtr<LControlDescriptor> &registered) {
    EditorPath path = MakeEditorPath({L"Default"});
    registered = nullptr;
    const RCPtr<LAppSkin> skin = ProgramSkin();
    for (size_t i = 0; i < names.size(); ++i) {
      if (i > 0) path.AddItem(StringT<wchar_t, char>(names[i - 1]));
      const int32_t index = i == 0 ? skin->FindControlIndex(names[i]) : registered->GetSkin()->FindSubControl(names[i]);
      if (index < 0) {
        ADD_FAILURE() << "no control " << Narrow(names[i]);
        return nullptr;
      }
      registered = i == 0 ? *skin->GetDescriptors().GetConstPtrAt(static_cast<uint32_t>(index))
                          : *registered->GetSkin()->GetSubControls().GetConstPtrAt(static_cast<uint32_t>(index));
    }
    RCPtr<LFontDescriptor> stored;
    font->CreateCopy(stored);
    registered->SetFont(stored);
    registered->SetFontInheritsFromParent(inherits);
    return LControlEditDlg::OpenForDescriptor(registered, path);
  }

  static RCPtr<LFontSelectionPanel> FontPage(LControl &editor) {
    const RCPtr<LControl> page = ShowPage(editor, L"layout");
    return page.IsNull() ? RCPtr<LFontSelectionPanel>() : ChildAs<LFontSelectionPanel>(*page, L"font");
  }
  static RCPtr<LNumericUpDown> SizeBox(const LFontSelectionPanel &font) {
    return ChildAs<LNumericUpDown>(font, L"numericUpDownFontSize");
  }
  static RCPtr<LButton> FromParentSwitch(const LFontSelectionPanel &font) {
    const RCPtr<LControl> &holder = font.GetChild(L"inheritsFromPanel");
    return holder.IsNull() ? RCPtr<LButton>() : ChildAs<LButton>(*holder, L"buttonFromParent");
  }
};

// Each stored font opened on the top-level control and on a child of it, then applied as it is
// shown: the working copy and the registered descriptor (what an export writes) keep every value,
// and the editor counts no unsaved edit. A top-level control has no parent to inherit from, and
// its page says so whatever the stored flag.
TEST_F(ControlEditorFontTest, AnApplyThatChangesNothingKeepsTheStoredFont) {
  struct Case {
    const char *name;
    RCPtr<LFontDescriptor> font;
    bool inherits;
  };
  const Case cases[] = {
      {"nothing set, from the parent", MakeFont([](LFontDescriptor &) {}), true},
      {"nothing set, from the application", MakeFont([](LFontDescriptor &) {}), false},
      {"every value set",
       MakeFont([](LFontDescriptor &f) {
         f.SetFaceName(L"DejaVu Sans");
         f.SetStyle(3);
         f.SetSize(11.5f);
         f.SetXOverflow(LFontDescriptor::kOverflowWrap);
         f.SetYOverflow(LFontDescriptor::kOverflowExpand);
       }),
       true},
      {"clipped both ways", MakeFont([](LFontDescriptor &f) {
         f.SetXOverflow(LFontDescriptor::kOverflowClip);
         f.SetYOverflow(LFontDescriptor::kOverflowClip);
       }), false},
      {"a face not installed", MakeFont([](LFontDescriptor &f) { f.SetFaceName(L"No Such Face"); }), true},
      {"a relative size", MakeFont([](LFontDescriptor &f) { f.SetSize(1.5f); f.SetSizeRelative(true); }), true},
      // The size box holds -10 to 96 and shows two decimals; the vertical list has no wrap.
      {"a size above the box's range", MakeFont([](LFontDescriptor &f) { f.SetSize(100.0f); }), true},
      {"a size finer than the box shows",
       MakeFont([](LFontDescriptor &f) { f.SetSize(0.125f); f.SetSizeRelative(true); }), true},
      {"a size below 0", MakeFont([](LFontDescriptor &f) { f.SetSize(-2.0f); }), true},
      {"relative without a size", MakeFont([](LFontDescriptor &f) { f.SetSizeRelative(true); }), true},
      {"wrapped vertically",
       MakeFont([](LFontDescriptor &f) { f.SetYOverflow(LFontDescriptor::kOverflowWrap); }), true},
      // Read from an XML skin; the page has no place for it.
      {"a text decoration", MakeFont([](LFontDescriptor &f) { f.SetTextDecoration(L"underline"); }), true},
  };
  for (const Case &c : cases) {
    for (const auto *control : {&kSampleTopLevel, &kSampleNested}) {
      const bool topLevel = control == &kSampleTopLevel;
      SCOPED_TRACE(std::string(c.name) + (topLevel ? ", top-level" : ", nested"));
      RCPtr<LControlDescriptor> registered;
      const RCPtr<LControlEditDlg> editor = OpenWithFont(*control, c.font, c.inherits, registered);
      ASSERT_FALSE(editor.IsNull());
      const RCPtr<LFontSelectionPanel> page = FontPage(*editor);
      ASSERT_FALSE(page.IsNull());
      const RCPtr<LButton> fromParent = FromParentSwitch(*page);
      ASSERT_FALSE(fromParent.IsNull());
      EXPECT_EQ(fromParent->GetValue() >= 0.5, !topLevel && c.inherits);

      editor->RequestUpdate(false);
      const std::string stored = DescribeFont(c.font, c.inherits);
      EXPECT_EQ(DescribeFontOf(*editor->GetWorkingDescriptor()), stored);
      EXPECT_EQ(DescribeFontOf(*registered), stored);
      EXPECT_FALSE(editor->HasUnsavedEdits());
      EXPECT_EQ(Narrow(editor->GetCaption()).rfind("(*", 0), std::string::npos) << Narrow(editor->GetCaption());
      EXPECT_EQ(fromParent->GetValue() >= 0.5, !topLevel && c.inherits);
      EXPECT_TRUE(LControlEditDlg::CloseAll());
      IdleAll();
    }
  }
}

// What the user changes on the page replaces the stored value, also one the page could not show;
// the values the user did not touch stay as stored.
TEST_F(ControlEditorFontTest, AChangeOnTheFontPageIsStoredAndTheUntouchedValuesStay) {
  struct Case {
    const char *name;
    const std::vector<const wchar_t *> *control;
    RCPtr<LFontDescriptor> font;
    bool inherits;
    std::function<void(LFontSelectionPanel &)> change;
    std::string expected;
  };
  const auto setSwitch = [](LFontSelectionPanel &page, const wchar_t *name, bool on) {
    const RCPtr<LButton> found = ChildAs<LButton>(page, name);
    ASSERT_FALSE(found.IsNull()) << Narrow(name);
    found->SetChecked(on);
  };
  const Case cases[] = {
      {"inheriting switched on for a top-level control", &kSampleTopLevel,
       MakeFont([](LFontDescriptor &) {}), false,
       [](LFontSelectionPanel &page) { FromParentSwitch(page)->SetChecked(true); },
       ":-1:0:0::-1:-1 from parent"},
      {"the face let go on a top-level control that inherits", &kSampleTopLevel,
       MakeFont([](LFontDescriptor &f) { f.SetFaceName(L"DejaVu Sans"); f.SetStyle(1); }), true,
       [&](LFontSelectionPanel &page) { setSwitch(page, L"buttonOverrideFontName", false); },
       ":1:0:0::-1:-1 from parent"},
      {"a size above the box's range set to 20", &kSampleNested,
       MakeFont([](LFontDescriptor &f) { f.SetSize(100.0f); }), true,
       [](LFontSelectionPanel &page) { SizeBox(page)->SetRealValue(20.0); },
       ":-1:20:0::-1:-1 from parent"},
      {"a fine relative size set to 0.5", &kSampleNested,
       MakeFont([](LFontDescriptor &f) { f.SetSize(0.125f); f.SetSizeRelative(true); f.SetStyle(2); }), true,
       [](LFontSelectionPanel &page) { SizeBox(page)->SetRealValue(0.5); },
       ":2:0.5:1::-1:-1 from parent"},
      {"a vertical wrap set to clip", &kSampleNested,
       MakeFont([](LFontDescriptor &f) { f.SetYOverflow(LFontDescriptor::kOverflowWrap); f.SetSize(100.0f); }), false,
       [](LFontSelectionPanel &page) { ChildAs<LComboBox>(page, L"comboBoxYTextOverflow")->SetSelectedIndex(0); },
       ":-1:100:0::-1:0 from application"},
      {"a vertical wrap let go", &kSampleNested,
       MakeFont([](LFontDescriptor &f) { f.SetYOverflow(LFontDescriptor::kOverflowWrap); }), true,
       [&](LFontSelectionPanel &page) { setSwitch(page, L"buttonOverrideYTextOverflow", false); },
       ":-1:0:0::-1:-1 from parent"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RCPtr<LControlDescriptor> registered;
    const RCPtr<LControlEditDlg> editor = OpenWithFont(*c.control, c.font, c.inherits, registered);
    ASSERT_FALSE(editor.IsNull());
    const RCPtr<LFontSelectionPanel> page = FontPage(*editor);
    ASSERT_FALSE(page.IsNull());
    ASSERT_FALSE(SizeBox(*page).IsNull() || FromParentSwitch(*page).IsNull());
    c.change(*page);
    EXPECT_EQ(DescribeFontOf(*editor->GetWorkingDescriptor()), c.expected);
    EXPECT_EQ(DescribeFontOf(*registered), c.expected);
    EXPECT_TRUE(editor->HasUnsavedEdits());
    // Taken as saved, so that closing asks nothing.
    editor->ResetBaseline();
    EXPECT_TRUE(LControlEditDlg::CloseAll());
    IdleAll();
  }
}

// The user turns a nested control's inheritance off as a user does: a click on "from
// application", the choice beside "from parent", which the page does not listen to itself. The
// edited control and the registered descriptor take the flag at once and keep it through an
// apply; the font's values stay as stored, also those the page cannot show (a size past its box,
// a vertical wrap), which the flag's change must not bring along.
TEST_F(ControlEditorFontTest, FromApplicationClickedOnANestedControlTurnsItsInheritanceOff) {
  const RCPtr<LFontDescriptor> stored = MakeFont([](LFontDescriptor &f) {
    f.SetFaceName(L"DejaVu Sans");
    f.SetSize(100.0f);
    f.SetYOverflow(LFontDescriptor::kOverflowWrap);
  });
  RCPtr<LControlDescriptor> registered;
  const RCPtr<LControlEditDlg> editor = OpenWithFont(kSampleNested, stored, true, registered);
  ASSERT_FALSE(editor.IsNull());
  const RCPtr<LFontSelectionPanel> page = FontPage(*editor);
  ASSERT_FALSE(page.IsNull());
  const RCPtr<LButton> fromParent = FromParentSwitch(*page);
  ASSERT_FALSE(fromParent.IsNull());
  const RCPtr<LButton> fromApplication =
      ChildAs<LButton>(*page->GetChild(L"inheritsFromPanel"), L"buttonFromApp");
  ASSERT_FALSE(fromApplication.IsNull());
  ASSERT_TRUE(fromParent->IsOn());

  ClickOn(*fromApplication);
  EXPECT_TRUE(fromApplication->IsOn());
  EXPECT_FALSE(fromParent->IsOn());
  const std::string expected = DescribeFont(stored, false);
  EXPECT_EQ(DescribeFontOf(*editor->GetWorkingDescriptor()), expected);
  EXPECT_EQ(DescribeFontOf(*registered), expected);
  EXPECT_TRUE(editor->HasUnsavedEdits());

  editor->RequestUpdate(false);
  EXPECT_EQ(DescribeFontOf(*editor->GetWorkingDescriptor()), expected);
  EXPECT_EQ(DescribeFontOf(*registered), expected);
  EXPECT_FALSE(fromParent->IsOn());
  // Taken as saved, so that closing asks nothing.
  editor->ResetBaseline();
  EXPECT_TRUE(LControlEditDlg::CloseAll());
  IdleAll();
}

}  // namespace
}  // namespace ZR::Testing
