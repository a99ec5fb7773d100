// How the editors open their windows and bind their children: the hook table they install, a
// layout the editors' skin lacks (nothing opens, one debug line and one message box name it),
// and a dialog whose layout lacks children or gives one of another class.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ZRFramework/Controls/AddEditAppSkinDlg.h"
#include "ZRFramework/Controls/RenameSkinDlg.h"
#include "tests/zr_editors/EditorsTestSupport.h"

namespace ZR::Testing {
namespace {

// Blank lines are dropped, so the size of the result counts printed messages: "a\n\nb\n" gives two
// entries, and empty output gives none.
std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

bool Contains(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

// The editors' skin with a change to the children of the control skin of a dialog class.
std::string EditorsSkinWith(const char *dialogClass,
                            const std::function<void(nlohmann::ordered_json &children)> &change) {
  // The file is read anew on each call, so a change never carries over to another caller. If no
  // control has the class, the text comes back with its content unchanged and no failure is raised
  // here.
  nlohmann::ordered_json skin = nlohmann::ordered_json::parse(ReadSourceFile(kEditorsSkinFile));
  for (nlohmann::ordered_json &control : skin["controls"]) {
    if (control["class"] == dialogClass) change(control["subControls"]);
  }
  return skin.dump(1, '\t');
}

// Erasing invalidates the iterator, so the loop returns at once and only the first child of that
// name goes. A missing name fails the test without stopping it, which shows that the skin no
// longer holds the child a test relies on.
void RemoveChild(nlohmann::ordered_json &children, const char *name) {
  for (auto it = children.begin(); it != children.end(); ++it) {
    if ((*it)["name"] == name) {
      children.erase(it);
      return;
    }
  }
  ADD_FAILURE() << "no child " << name;
}

TEST(DescriptorEditorHooksTest, InstallingReplacesTheTableWithTheEditorsCreators) {
  SEditorHooks other;
  // This hook answers true for every control, so a false answer after the install can only come
  // from a different hook.
  other.isAppEditor = [](const LControl &) { return true; };
  const CAutoEditorHooks previous(other);
  InstallDescriptorEditors();
  const SEditorHooks &installed = GetEditorHooks();
  const RCPtr<LControl> plain(new LControl(nullptr, L"plain"));
  ASSERT_TRUE(installed.isAppEditor);
  EXPECT_FALSE(installed.isAppEditor(*plain)) << "the table is replaced, not merged";
  for (const wchar_t *editorClass : {L"LAddEditAppSkinDlg", L"LRenameSkinDlg"}) {
    const auto found = installed.creators.find(editorClass);
    // The end check has to come first, because an iterator at the end must not be dereferenced for
    // its creator.
    EXPECT_TRUE(found != installed.creators.end() && found->second != nullptr)
        << Narrow(editorClass);
  }
}

using EditorWindowsTest = EditorsTest;

TEST_F(EditorWindowsTest, ALayoutTheEditorsSkinLacksOpensNothingAndIsReportedOnce) {
  const std::string program = ReadSourceFile(kProgramDescriptorFile);
  const std::string editors = ReadSourceFile(kEditorsSkinFile);
  const struct {
    const char *what;
    CEditorSkinTree::Texts tree;
    const wchar_t *layout;
    bool withoutPlacement;
  } cases[] = {
      {"a layout the skin lacks", {program, editors}, L"dialogNotThere", false},
      {"no editors' skin", {program, ""}, L"dialogRenameSkin", false},
      // The application refuses a descriptor it cannot place with the same error.
      {"a layout without placement", {program, editors}, L"dialogAddEditSkin", true},
  };
  for (const auto &c : cases) {
    // Each case gets a tree of its own, so a layout taken away below is gone only from that case's
    // descriptors.
    LoadSkinTree(c.tree);
    if (c.withoutPlacement) {
      const RCPtr<LAppSkin> skin = mTree->FindAppSkin(L"Framework.Skinning");
      ASSERT_FALSE(skin.IsNull());
      (*skin->GetDescriptors().GetConstPtrAt(skin->FindControlIndex(c.layout)))->SetLayout(nullptr);
    }
    // Both counts are taken again in each round because the services live through the whole test
    // and earlier rounds have already added message boxes.
    const size_t windows = mServices.mRootWindows.size();
    const size_t boxes = mServices.mApplication.GetMessageBoxes().size();
    // The capture spans the open call alone, so anything printed while the tree loads is not
    // counted as a report.
    testing::internal::CaptureStderr();
    const RCPtr<LRootWindow> window = OpenEditorWindow(c.layout, false, true, false, false);
    const std::vector<std::string> debug = Lines(testing::internal::GetCapturedStderr());
    EXPECT_TRUE(window.IsNull()) << c.what;
    EXPECT_EQ(mServices.mRootWindows.size(), windows) << c.what;
    // This must stop the test when it fails, since the next check indexes the first line.
    ASSERT_EQ(debug.size(), 1u) << c.what;
    EXPECT_TRUE(Contains(debug[0], Narrow(c.layout))) << debug[0];
    ASSERT_EQ(mServices.mApplication.GetMessageBoxes().size(), boxes + 1) << c.what;
    const auto &box = mServices.mApplication.GetMessageBoxes().back();
    EXPECT_TRUE(Contains(Narrow(box.text), Narrow(c.layout))) << Narrow(box.text);
    EXPECT_EQ(box.type, MB_OK | MB_ICONERROR);
    // The typed way of opening a dialog gives null for an absent layout too. It comes after the
    // box count is checked, so a box it adds cannot upset this round.
    EXPECT_TRUE(OpenEditorDialog<LRenameSkinDlg>(L"dialogNotThere").IsNull());
  }
}

TEST_F(EditorWindowsTest, ChildrenADialogLacksAreReportedAndWhatNeedsThemDoesNothing) {
  const std::string skin =
      EditorsSkinWith("Framework.Skinning.DialogRenameSkin", [](nlohmann::ordered_json &children) {
        RemoveChild(children, "buttonOK");
        // The child keeps its name but becomes a label, so a lookup by name still finds it and
        // only its class is wrong. Together with the removed button this covers both ways a
        // binding can fail.
        for (nlohmann::ordered_json &child : children) {
          if (child["name"] == "textBoxNewSkinName") {
            child["class"] = "Framework.Label";
            child["skin"] = "Skinning.Label";
          }
        }
      });
  // The helper changes one dialog class per call, so its result is parsed again to break the
  // second dialog in the same skin.
  nlohmann::ordered_json both = nlohmann::ordered_json::parse(skin);
  for (nlohmann::ordered_json &control : both["controls"]) {
    if (control["class"] == "Framework.Skinning.DialogAddEditSkin") {
      RemoveChild(control["subControls"], "textBoxSkinSuffixes");
    }
  }
  LoadSkinTree({ReadSourceFile(kProgramDescriptorFile), both.dump(1, '\t')});

  testing::internal::CaptureStderr();
  const RCPtr<LRenameSkinDlg> rename = OpenDialog<LRenameSkinDlg>(L"dialogRenameSkin");
  const std::vector<std::string> renameDebug = Lines(testing::internal::GetCapturedStderr());
  ASSERT_FALSE(rename.IsNull());
  // One line is expected for each child that could not be bound, and the indexes below also fix
  // their order: the text box, then the button.
  ASSERT_EQ(renameDebug.size(), 2u);
  EXPECT_TRUE(Contains(renameDebug[0], "LRenameSkinDlg") && Contains(renameDebug[0], "textBoxNewSkinName"))
      << renameDebug[0];
  EXPECT_TRUE(Contains(renameDebug[1], "LRenameSkinDlg") && Contains(renameDebug[1], "buttonOK"))
      << renameDebug[1];
  EXPECT_EQ(rename->Setup(L"Look", L"Blue", StringArrayT<wchar_t, char>()), S_OK);
  // Both start values differ from anything a successful call would plausibly leave, so the checks
  // show what a failing call writes: the choice goes from -1 to 0, while the name stays as it was.
  String name(L"unchanged");
  int32_t choice = -1;
  EXPECT_EQ(rename->GetNewName(name), E_FAIL);
  EXPECT_EQ(rename->GetRenameChoice(name, choice), E_FAIL);
  EXPECT_EQ(choice, 0);
  EXPECT_EQ(Narrow(name), "unchanged");

  testing::internal::CaptureStderr();
  // The variable is declared before the assignment because the step captures it by reference. The
  // step runs only inside RunModal at the end, when the pointer is already set.
  RCPtr<LAddEditAppSkinDlg> skinDialog;
  skinDialog = OpenDialog<LAddEditAppSkinDlg>(
      L"dialogAddEditSkin", [&] { ClickOn(*skinDialog->GetChild(L"buttonOK")); });
  const std::vector<std::string> skinDebug = Lines(testing::internal::GetCapturedStderr());
  ASSERT_FALSE(skinDialog.IsNull());
  ASSERT_EQ(skinDebug.size(), 1u);
  EXPECT_TRUE(Contains(skinDebug[0], "LAddEditAppSkinDlg") && Contains(skinDebug[0], "textBoxSkinSuffixes"))
      << skinDebug[0];
  AppSkinName entered;
  EXPECT_EQ(skinDialog->GetAppSkin(entered), E_FAIL);
  // RunModal runs the step, whose click on OK has to close the dialog. If it stayed open, the loop
  // would end after a few idle passes with kModalLoopNotEnded instead of IDOK.
  EXPECT_EQ(skinDialog->RunModal(), IDOK) << "without its boxes OK is not checked";
}

}  // namespace
}  // namespace ZR::Testing
