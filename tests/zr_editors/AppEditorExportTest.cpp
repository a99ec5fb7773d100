// The application editor's export over a skin tree of the program's descriptor, where it can go
// wrong: a write that fails part way (every file or none), links in the tree that lead out of
// it, hand-edited class-list entries the code cannot name, and a failure seen from a control
// editor.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/SkinCodeGenerator.h"
#include "ZRFramework/ControlBase/SkinTreeFiles.h"
#include "ZRFramework/Controls/TabControl.h"
#include "ZRFramework/Platform/AtomicFile.h"
#include "tests/support/TempFolder.h"
#include "tests/zr_editors/AppEditorTestSupport.h"

namespace ZR::Testing {
namespace {

namespace fs = std::filesystem;

class AppEditorExportTest : public AppEditorTest {
 protected:
  void SetUp() override {
    AppEditorTest::SetUp();
    // The skeleton templates the program's tree has, so that a whole export succeeds.
    for (const char *name : {"HeaderTemplate.h", "SourceTemplate.cpp"}) {
      const std::string path = std::string("SkinTree/SharedComponents/SkeletonTemplates/") + name;
      mTree->Folder().Write(path.substr(std::string("SkinTree/").size()), ReadSourceFile(path));
    }
  }

  // The file node (inode) of every regular file below the tree, by path relative to it: a file
  // the export replaced has a new one, whatever it holds.
  std::map<std::string, ino_t> Nodes() const {
    std::map<std::string, ino_t> nodes;
    const std::string root = mTree->Folder().Path();
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file() || entry.is_symlink()) continue;
      struct stat info {};
      if (stat(entry.path().c_str(), &info) == 0) nodes[fs::relative(entry.path(), root).string()] = info.st_ino;
    }
    return nodes;
  }
  static std::vector<std::string> Changed(const std::map<std::string, ino_t> &before,
                                          const std::map<std::string, ino_t> &after) {
    std::vector<std::string> changed;
    for (const auto &[path, node] : after) {
      const auto found = before.find(path);
      if (found == before.end() || found->second != node) changed.push_back(path);
    }
    return changed;
  }
  // Every folder below the tree, by path relative to it (links not followed).
  std::set<std::string> Folders() const {
    std::set<std::string> folders;
    const std::string root = mTree->Folder().Path();
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
      if (entry.is_directory() && !entry.is_symlink()) folders.insert(fs::relative(entry.path(), root).string());
    }
    return folders;
  }
  std::string LastBoxText() const { return Boxes().empty() ? std::string() : Narrow(Boxes().back().text); }
  static std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

TEST_F(AppEditorExportTest, AFailureAfterTheFirstFileReplacesNoneAndARenameThatFailsNamesWhatWasReplaced) {
  // A first export writes every file, so that the second has files to replace.
  const RCPtr<LAppEditDlg> editor = OpenEditor();
  ASSERT_EQ(editor->ExportEdits(), S_OK);
  const struct {
    const char *what;
    Platform::AtomicWriteFault::Step step;
    ZRRESULT result;
    size_t replaced;
    const char *text;
  } cases[] = {
      {"the second file cannot be written", Platform::AtomicWriteFault::Step::Write, E_FAIL, 0,
       "Nothing was exported: the changes are not saved."},
      {"the second file cannot be synced", Platform::AtomicWriteFault::Step::Sync, E_FAIL, 0,
       "Nothing was exported: the changes are not saved."},
      {"the second file cannot be renamed", Platform::AtomicWriteFault::Step::Rename, kSkinTreeWrittenInPart, 1,
       "only in part"},
  };
  int32_t number = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const std::wstring name = L"Export " + std::to_wstring(++number);
    EnterInto(*NameBox(*editor), name);
    const std::map<std::string, ino_t> before = Nodes();
    const size_t boxes = Boxes().size();
    ZRRESULT result = S_OK;
    {
      Platform::AtomicWriteFault fault;
      fault.step = c.step;
      fault.writer = 2;
      const Platform::ScopedAtomicWriteFault scoped(fault);
      result = editor->ExportEdits();
    }
    EXPECT_EQ(result, c.result);
    const std::vector<std::string> changed = Changed(before, Nodes());
    ASSERT_EQ(changed.size(), c.replaced) << ::testing::PrintToString(changed);
    ASSERT_EQ(Boxes().size(), boxes + 1);
    EXPECT_EQ(Narrow(Boxes().back().caption), "Export Failed");
    const std::string text = LastBoxText();
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
    EXPECT_EQ(CaptionOf(*editor), "Edit Application: " + Narrow(String(name.c_str())) + "(*)") << "still unsaved";
    if (c.replaced > 0) {
      // The one replaced file is listed as replaced, every other staged file as not.
      const size_t replacedAt = text.find("replaced: " + changed[0]);
      const size_t notReplacedAt = text.find("not replaced: ");
      EXPECT_NE(replacedAt, std::string::npos) << text;
      EXPECT_NE(notReplacedAt, std::string::npos) << text;
      EXPECT_LT(replacedAt, notReplacedAt) << text;
      EXPECT_NE(text.find("AppSkins/Application.dsc", notReplacedAt), std::string::npos) << text;
    }
  }
  // Without a fault the next export writes every file again and saves the changes.
  ASSERT_EQ(editor->ExportEdits(), S_OK);
  EXPECT_EQ(CaptionOf(*editor), "Edit Application: Export 3");
  EXPECT_NE(mTree->Folder().Read("AppSkins/Application.dsc").find("Export 3"), std::string::npos);
}

TEST_F(AppEditorExportTest, AFailedExportLeavesNoFolderItMade) {
  // A control whose skin is kept in a file of its own, as a new class's is: the first export
  // makes its class's folder for that file, and the generated-code folder for the string-table
  // header it stages last.
  const RCPtr<LAppSkin> skin = mTree->FindAppSkin(L"Default");
  ASSERT_FALSE(skin.IsNull());
  const RCPtr<LControlDescriptor> &control = *skin->GetDescriptors().GetConstPtrAt(1);
  control->GetSkin()->SetStoredExternally(true);
  const std::string classFolder = "AppSkins/" + Narrow(control->GetClassName());
  const RCPtr<LAppEditDlg> editor = OpenEditor();
  const std::set<std::string> before = Folders();
  ASSERT_EQ(before.count(classFolder) + before.count("GeneratedCode"), 0u);
  const struct {
    const char *what;
    Platform::AtomicWriteFault::Step step;
    int writer;
  } cases[] = {
      {"the last file cannot be written", Platform::AtomicWriteFault::Step::Write, 4},
      {"the first file cannot be renamed", Platform::AtomicWriteFault::Step::Rename, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Platform::AtomicWriteFault fault;
    fault.step = c.step;
    fault.writer = c.writer;
    ZRRESULT result = S_OK;
    {
      const Platform::ScopedAtomicWriteFault scoped(fault);
      result = editor->ExportEdits();
    }
    EXPECT_EQ(result, E_FAIL);
    EXPECT_EQ(Folders(), before);
  }
  // The same export without a fault makes them and writes there.
  ASSERT_EQ(editor->ExportEdits(), S_OK);
  const std::set<std::string> after = Folders();
  EXPECT_EQ(after.count(classFolder), 1u) << ::testing::PrintToString(after);
  EXPECT_EQ(after.count("GeneratedCode"), 1u) << ::testing::PrintToString(after);
}

TEST_F(AppEditorExportTest, LinksThatLeadOutOfTheTreeAreRefusedAndNothingIsWrittenThere) {
  const std::string root = mTree->Folder().Path();
  const RCPtr<LAppEditDlg> editor = OpenEditor();
  ASSERT_EQ(editor->ExportEdits(), S_OK);
  const struct {
    const char *what;
    const char *link;      // below the tree
    bool folder;           // the link names a folder (else a file)
    bool descriptorFails;  // else the descriptor is written and the generated code fails
    const char *named;     // the refused path the message names, below the tree
  } cases[] = {
      {"a linked generated-code folder", "GeneratedCode", true, true, "GeneratedCode"},
      {"a linked descriptor file", "AppSkins/Application.dsc", false, true, "AppSkins/Application.dsc"},
      {"a linked skeleton folder", "AppSkins/SkeletonSources", true, false, "AppSkins/SkeletonSources"},
      {"a linked class list", "AppSkins/Application.classes", false, false, "AppSkins/Application.classes"},
  };
  int32_t number = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const Platform::Testing::TempFolder outside;
    const std::string target = outside.Path() + "/target";
    const std::string linkPath = root + "/" + c.link;
    // What the tree held there moves out, and a link to it takes its place.
    fs::rename(linkPath, target);
    fs::create_symlink(target, linkPath);
    const std::string outsideBefore = c.folder ? std::string() : ReadFile(target);
    std::map<std::string, ino_t> outsideNodes;
    if (c.folder) {
      for (const auto &entry : fs::recursive_directory_iterator(target)) {
        struct stat info {};
        stat(entry.path().c_str(), &info);
        outsideNodes[entry.path().string()] = info.st_ino;
      }
    }
    const std::wstring name = L"Linked " + std::to_wstring(++number);
    EnterInto(*NameBox(*editor), name);
    const size_t boxes = Boxes().size();
    const ZRRESULT result = editor->ExportEdits();
    EXPECT_EQ(result < 0, c.descriptorFails) << result;
    // Every case is checked and the tree put back for the next, whatever failed here.
    EXPECT_EQ(Boxes().size(), boxes + 1);
    const std::string text = Boxes().size() > boxes ? LastBoxText() : std::string();
    EXPECT_NE(text.find(root + "/" + c.named), std::string::npos) << text;
    EXPECT_NE(text.find("symbolic link"), std::string::npos) << text;
    // Nothing outside the tree was written: the file as it was, the folder with the same files.
    if (c.folder) {
      std::map<std::string, ino_t> after;
      for (const auto &entry : fs::recursive_directory_iterator(target)) {
        struct stat info {};
        stat(entry.path().c_str(), &info);
        after[entry.path().string()] = info.st_ino;
      }
      EXPECT_EQ(after, outsideNodes);
    } else {
      EXPECT_EQ(ReadFile(target), outsideBefore);
    }
    EXPECT_TRUE(fs::is_symlink(linkPath)) << "the link is left as it was";
    // The tree as it was, for the next case.
    fs::remove(linkPath);
    fs::rename(target, linkPath);
  }
  // A link that stays inside the tree is followed as any folder.
  fs::rename(root + "/AppSkins/SkeletonSources", root + "/SharedComponents/Skeletons");
  fs::create_symlink("../SharedComponents/Skeletons", root + "/AppSkins/SkeletonSources");
  EnterInto(*NameBox(*editor), L"Linked inside");
  const size_t boxes = Boxes().size();
  EXPECT_EQ(editor->ExportEdits(), S_OK);
  EXPECT_EQ(Boxes().size(), boxes) << LastBoxText();
}

TEST_F(AppEditorExportTest, ClassListEntriesTheCodeCannotNameGenerateNothingAndAreReportedOnce) {
  const RCPtr<LAppEditDlg> editor = OpenEditor();
  ASSERT_EQ(editor->ExportEdits(), S_OK);
  SkinUtils::ControlClassList list;
  ASSERT_EQ(SkinUtils::ReadApplicationClasses(list), S_OK);
  ASSERT_GE(list.GetCount(), 3);
  // Hand edits: a code class with code in it, a base class that is no name, and one that is
  // qualified with the framework's namespace (which is fine).
  SkinUtils::ControlClassInfo &first = *list.GetPtrAt(0);
  SkinUtils::ControlClassInfo &second = *list.GetPtrAt(1);
  SkinUtils::ControlClassInfo &third = *list.GetPtrAt(2);
  first.codeClass = "LX>); system(\"rm -rf /\"); LControl::Create<LX";
  second.baseClass = "LPanel, public Evil";
  third.codeClass = "ZR::LQualified";
  mTree->Folder().Write("AppSkins/Application.classes", SkinUtils::MakeApplicationClassesText(list));

  const size_t boxes = Boxes().size();
  ASSERT_EQ(editor->ExportEdits(), S_OK) << "the descriptor is written";
  ASSERT_EQ(Boxes().size(), boxes + 1);
  EXPECT_EQ(Narrow(Boxes().back().caption), "Export");
  const std::string text = LastBoxText();
  for (const std::string &name : {first.name, second.name}) {
    const size_t at = text.find("\"" + name + "\"");
    EXPECT_NE(at, std::string::npos) << name << ": " << text;
    EXPECT_EQ(text.find("\"" + name + "\"", at + 1), std::string::npos) << "named once: " << text;
  }
  EXPECT_EQ(text.find(third.name), std::string::npos) << text;
  const std::string registrations = mTree->Folder().Read("GeneratedCode/ControlClassRegistrations.h");
  EXPECT_EQ(registrations.find("system("), std::string::npos) << registrations;
  EXPECT_EQ(registrations.find("\"" + first.name + "\""), std::string::npos) << registrations;
  EXPECT_EQ(registrations.find("\"" + second.name + "\""), std::string::npos) << registrations;
  EXPECT_NE(registrations.find("LControl::Create<ZR::LQualified>"), std::string::npos) << registrations;
  for (const auto &entry : fs::recursive_directory_iterator(mTree->Folder().Path())) {
    // The class list keeps the hand edits for its editor; nothing made from it holds them.
    if (!entry.is_regular_file() || entry.path().filename() == "Application.classes") continue;
    const std::string content = ReadFile(entry.path().string());
    EXPECT_EQ(content.find("public Evil"), std::string::npos) << entry.path();
    EXPECT_EQ(content.find("system("), std::string::npos) << entry.path();
  }
}

TEST_F(AppEditorExportTest, AFailedExportFromAControlEditorIsShownOnce) {
  const RCPtr<LAppEditDlg> editor = OpenEditor();
  const RCPtr<LControlEditDlg> control = editor->OpenControlEditor(L"getPresetDialog", false);
  ASSERT_FALSE(control.IsNull());
  EnterInto(*NameBox(*editor), L"Control export");
  // An edit in the control editor: its visibility switch.
  const RCPtr<LTabControl> tabs = ChildAs<LTabControl>(*control, L"tabControl");
  ASSERT_FALSE(tabs.IsNull());
  ClickOn(*tabs->GetChild(L"buttonHolder")->GetChild(L"layout"));
  control->GetRootWindowSlot()->ProcessLayoutQueue(INT32_MAX);
  const RCPtr<LControl> page = tabs->GetPage(L"layout");
  ASSERT_FALSE(page.IsNull());
  ClickOn(*page->GetChild(L"appearance")->GetChild(L"buttonIsVisible"));
  ASSERT_TRUE(control->HasUnsavedEdits());
  const size_t boxes = Boxes().size();
  mServices.mApplication.QueueMessageBoxAnswer(IDYES);
  bool closed = true;
  {
    Platform::AtomicWriteFault fault;
    fault.step = Platform::AtomicWriteFault::Step::Write;
    const Platform::ScopedAtomicWriteFault scoped(fault);
    closed = control->EndDialog(0);
    IdleAll();
  }
  EXPECT_FALSE(closed) << "the edits stay open";
  std::vector<std::string> captions;
  for (size_t i = boxes; i < Boxes().size(); ++i) captions.push_back(Narrow(Boxes()[i].caption));
  EXPECT_EQ(captions, (std::vector<std::string>{"Save Changes ", "Export Failed"}));
  EXPECT_NE(LastBoxText().find("Input/output error"), std::string::npos) << LastBoxText();
  control->ResetBaseline();
}

}  // namespace
}  // namespace ZR::Testing
