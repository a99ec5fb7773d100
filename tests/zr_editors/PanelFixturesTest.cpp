// The fixtures of the panels pass the descriptor lint, and every control in them can be created
// with the framework's classes and the editors installed; the editors lend the panels' classes;
// a layout that lacks a panel's child, or gives one of another class, is reported once per
// panel, and what needs the child does nothing.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/Colorizer.h"
#include "ZRFramework/Controls/ColorizerColorSelectorPanel.h"
#include "ZRFramework/Controls/ColorizerEditPanel.h"
#include "ZRFramework/Controls/LookEditPanel.h"
#include "ZRFramework/Controls/NonClientListEditPanel.h"
#include "ZRFramework/Controls/PartEditPanel.h"
#include "tests/zr_editors/PanelsTestSupport.h"

namespace ZR::Testing {
namespace {

using PanelFixturesTest = PanelsTest;

// Each finding is added as a non-fatal failure, so one run lists the findings of all the fixtures
// with rule and place.
TEST_F(PanelFixturesTest, EveryFixturePassesTheDescriptorLint) {
  for (const char *name : PanelFixtureNames()) {
    const std::string text = ReadFixtureDescriptor(EditorsFixtureFolder(name), name);
    for (const DescriptorLint::Finding &finding : LintEditorsDocument(text, {})) {
      ADD_FAILURE() << name << ": " << finding.rule << " " << finding.pointer << ": "
                    << finding.message;
    }
  }
}

TEST_F(PanelFixturesTest, TheEditorsLendThePanelsThatEditALook) {
  // Starting from empty hooks means that a creator found below was put there by
  // InstallDescriptorEditors and not by an earlier setup.
  const CAutoEditorHooks previous{SEditorHooks()};
  InstallDescriptorEditors();
  for (const wchar_t *panelClass :
       {L"LColorizerColorSelectorPanel", L"LColorizerEditPanel", L"LPartEditPanel",
        L"LNonClientListEditPanel", L"LLookEditPanel"}) {
    const auto found = GetEditorHooks().creators.find(panelClass);
    // The end check comes first, as the iterator may only be dereferenced when the class was
    // found. An entry with an empty creator fails as well.
    EXPECT_TRUE(found != GetEditorHooks().creators.end() && found->second != nullptr)
        << Narrow(panelClass);
  }
}

// Returns the lines that contain the given text, in their order and without line ends. A last line
// without a line end counts too; empty text gives an empty result.
std::vector<std::string> DebugLines(const std::string &text, const std::string &containing) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.find(containing) != std::string::npos) lines.push_back(line);
  }
  return lines;
}

// Each case takes a fixture, removes or reclasses one child in a control skin, and opens the
// changed layout from a temporary skin folder. The output of loading and opening has to name the
// child once per panel, and afterwards the panel is used through the calls that would need it.
TEST_F(PanelFixturesTest, ALackingChildIsReportedOncePerPanelAndWhatNeedsItDoesNothing) {
  const struct {
    const char *fixture;
    const char *skin;  // the control skin whose child changes
    const char *child;
    bool reclassed;  // given another class rather than left out
    const char *panelClass;
    // The report is expected per panel, not per class: the look panel's fixture has two panels
    // with the changed skin and so gives two lines.
    size_t panels;  // panels of the class in the fixture
    std::function<void(const RCPtr<LControl> &form)> use;
  } cases[] = {
      // The second selector's skin: the first one's red up-down takes a decimal.
      {"colorSelector", "Skinning.ColorSelector", "comboBoxColor", false,
       "LColorizerColorSelectorPanel", 1,
       [](const RCPtr<LControl> &form) {
         const auto panel = At<LColorizerColorSelectorPanel>(form, {L"secondColorSelector"});
         panel->SetColor(ColorRGBA(0xFF102030));
         ColorRGBA color;
         panel->GetColor(color);
         // The colour set comes back whole although the selector has no combo box to show it in.
         EXPECT_EQ(color.ToARGB(), 0xFF102030u);
       }},
      {"colorizerPanel", "Skinning.ColorizerEditor", "panelAlphaMod", false, "LColorizerEditPanel",
       1,
       [](const RCPtr<LControl> &form) {
         const auto panel = At<LColorizerEditPanel>(form, {L"colorizer"});
         RCPtr<LColorizer> red;
         LColorizer::Create(red, ColorRGBA(0xFFFF0000), LColorizer::kSolid, ColorRGBA(), 0, 0, 0,
                            0);
         panel->SetColorizer(ConstRCPtr<LColorizer>(red.Get()), 0, 0.5f);
         ConstRCPtr<LColorizer> shown;
         float alphaModulation = -1.0f;
         panel->GetColorizer(shown, alphaModulation);
         // The same colorizer object has to come back, so the missing child must not make the
         // panel build a new one.
         EXPECT_EQ(shown.Get(), red.Get());
       }},
      {"partPanel", "Skinning.ResizeType", "comboBoxResizeType", true, "LPartEditPanel", 1,
       [](const RCPtr<LControl> &form) {
         const auto panel = At<LPartEditPanel>(form, {L"part"});
         panel->SetPart(nullptr);
         ConstRCPtr<LVisualPartDescriptor> part;
         panel->GetPart(part);
         // A fatal assertion in this lambda only leaves the lambda; the loop goes on with the next
         // case.
         ASSERT_FALSE(part.IsNull());
         EXPECT_EQ(part->GetResize(), kResizeStretch) << "no resize type counts as stretch";
       }},
      {"nonClientListPanel", "Skinning.DockedParts", "labelNumberDockedParts", false,
       "LNonClientListEditPanel", 1,
       [](const RCPtr<LControl> &form) {
         const auto panel = At<LNonClientListEditPanel>(form, {L"nonClientList"});
         // The list is explicitly none, so adding a docked part has nothing to copy and has to
         // leave the empty list in place.
         panel->SetNonClientList(EmptyNonClientList(), true, true);
         panel->AddDockedPart();
         ConstRCPtr<LNonClientList> list;
         panel->GetNonClientList(list);
         EXPECT_EQ(list.Get(), EmptyNonClientList().Get());
       }},
      {"lookPanel", "Skinning.TextEditor", "font", false, "LLookEditPanel", 2,
       [](const RCPtr<LControl> &form) {
         const auto panel = At<LLookEditPanel>(form, {L"originalLook"});
         panel->SetLook(nullptr, false, nullptr);
         ConstRCPtr<LLookDescriptor> look;
         EXPECT_EQ(panel->GetLook(look), S_OK);
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.fixture);
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(
        ReadFixtureDescriptor(EditorsFixtureFolder(c.fixture), c.fixture));
    bool changed = false;
    // The controls are taken by reference, so the change is made in the document that is written
    // out below.
    for (nlohmann::ordered_json &control : document["controls"]) {
      if (control["skin"] != c.skin) continue;
      nlohmann::ordered_json &children = control["subControls"];
      for (auto it = children.begin(); it != children.end(); ++it) {
        if ((*it)["name"] != c.child) continue;
        if (c.reclassed) {
          (*it)["class"] = "Framework.Label";
          (*it)["skin"] = "Skinning.Label";
        } else {
          // Erasing invalidates the iterator, so the loop has to be left right after, as the break
          // below does.
          children.erase(it);
        }
        changed = true;
        break;
      }
    }
    // Stops when the fixture has no such skin or child, before an unaltered layout is loaded and
    // fails with a misleading count.
    ASSERT_TRUE(changed);
    CTempSkinFolder folder(false);
    folder.Write("Application.dsc", document.dump(1, '\t'));
    // The windows of the previous case are closed before another descriptor is loaded, so no
    // control of the old layout remains open in them.
    CloseWindows();
    // The capture spans both loading the descriptor and opening the form, and it ends before the
    // assertions, whose own output would otherwise be swallowed.
    testing::internal::CaptureStderr();
    LoadFixtureDescriptor(folder.Path(), &RegisterFrameworkClasses);
    const RCPtr<LControl> form = OpenRoot(L"form", {1200, 1900});
    const std::string debug = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(form.IsNull());
    const std::vector<std::string> lines = DebugLines(debug, c.panelClass);
    EXPECT_EQ(lines.size(), c.panels) << debug;
    for (const std::string &line : lines) {
      EXPECT_NE(line.find(c.child), std::string::npos) << line;
      // The wording has to tell the two causes apart: "not of the class" appears exactly when the
      // child exists with another class, and not when it is left out.
      EXPECT_EQ(line.find("not of the class") != std::string::npos, c.reclassed) << line;
    }
    // The panel is used after the capture has ended, so output from these calls does not enter the
    // count above.
    c.use(form);
  }
}

}  // namespace
}  // namespace ZR::Testing
