// The descriptor editors end to end on a fresh skin tree of the program's descriptor: the
// application's request opens the application editor, a new name is typed, Go To opens the
// editor of "getPresetDialog", its Child menu the editor of its "headerLabel", which hides the
// label and exports from its File menu. A new factory over the tree then reads the new name and
// the hidden label and everything else as it was; the code made from the descriptor is there;
// nothing is written outside the tree.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ZRFramework/Application/AppFolders.h"
#include "ZRFramework/Application/EditorHooks.h"
#include "ZRFramework/ControlBase/SkinComponentSource.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/TabControl.h"
#include "tests/support/ModelDump.h"
#include "tests/support/TempFolder.h"
#include "tests/zr_editors/AppEditorTestSupport.h"

namespace ZR::Testing {
namespace {

// The descriptor a new factory reads from the skin root, as the given edits leave it.
std::string DumpOfTreeDescriptor(const std::function<void(LApplicationDescriptor &)> &edit = {}) {
  ControlFactoryRCPtr factory;
  LControlFactory::Create(factory, L"Tests");
  const CAutoSkinComponentSource source(factory.Get());
  EXPECT_EQ(factory->LoadApplicationDescriptor(L"::", kStringTableEnglish), S_OK);
  RCPtr<LApplicationDescriptor> descriptor;
  factory->GetApplicationDescriptor(descriptor);
  if (descriptor.IsNull()) return std::string();
  if (edit) edit(*descriptor);
  return CModelDump::Of(descriptor);
}

// The top-level control of that name in the first skin; null when there is none.
RCPtr<LControlDescriptor> TopLevelControl(const LApplicationDescriptor &application, const wchar_t *name) {
  const LAppSkin::Descriptors &tops = (*application.GetAppSkins().GetConstPtrAt(0))->GetDescriptors();
  for (int32_t i = 0; i < tops.GetCount(); ++i) {
    const RCPtr<LControlDescriptor> &top = *tops.GetConstPtrAt(static_cast<uint32_t>(i));
    if (top->GetControlName() == String(name)) return top;
  }
  return nullptr;
}

// The lines where two dumps differ, each with both texts. The dumps are thousands of lines
// long: a plain comparison of the two texts would diff them line against line.
std::vector<std::string> DifferingLines(const std::string &expected, const std::string &actual) {
  std::istringstream left(expected);
  std::istringstream right(actual);
  std::vector<std::string> differing;
  std::string want;
  std::string got;
  for (int line = 1;; ++line) {
    const bool more = static_cast<bool>(std::getline(left, want));
    const bool moreRead = static_cast<bool>(std::getline(right, got));
    if (!more && !moreRead) break;
    if (more != moreRead) {
      differing.push_back("line " + std::to_string(line) + ": one dump ends, the other goes on");
      break;
    }
    if (want != got) differing.push_back("line " + std::to_string(line) + ": " + got + " WANTED " + want);
  }
  return differing;
}

std::string FileText(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Keeps the process's working folder in another folder for a scope.
class CAutoWorkingFolder {
 public:
  explicit CAutoWorkingFolder(const std::string &folder) : mPrevious(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~CAutoWorkingFolder() { std::filesystem::current_path(mPrevious); }
  CAutoWorkingFolder(const CAutoWorkingFolder &) = delete;
  CAutoWorkingFolder &operator=(const CAutoWorkingFolder &) = delete;

 private:
  std::filesystem::path mPrevious;
};

class AppEditorEndToEndTest : public AppEditorTest {
 protected:
  void SetUp() override {
    AppEditorTest::SetUp();
    // A tree set up as a developer sets one up: the skeleton templates beside the editors' skin.
    std::filesystem::create_directories(mTree->Folder() / "SharedComponents");
    std::filesystem::copy(std::string(ZR_TEST_SOURCE_DIR) + "/SkinTree/SharedComponents/SkeletonTemplates",
                          mTree->Folder() / "SharedComponents/SkeletonTemplates");
  }

  // The control editor of the window made last.
  RCPtr<LControlEditDlg> NewestControlEditor() const {
    const std::vector<RCPtr<IRootWindow>> windows = mServices.mRootWindows;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
      const auto *window = dynamic_cast<const LRootWindow *>(it->Get());
      if (window == nullptr) continue;
      if (auto *editor = dynamic_cast<LControlEditDlg *>(window->GetRootControl().Get())) return RCPtr<LControlEditDlg>(editor);
    }
    return nullptr;
  }
};

TEST_F(AppEditorEndToEndTest, ANameAndAHiddenLabelExportedAreReadBackWithEverythingElseAsItWas) {
  // What the tree should hold afterwards: its descriptor with the two edits made on the model.
  const std::string expected = DumpOfTreeDescriptor([](LApplicationDescriptor &application) {
    application.SetName(String(L"TRX88 Test"));
    const RCPtr<LControlDescriptor> dialog = TopLevelControl(application, L"getPresetDialog");
    ASSERT_FALSE(dialog.IsNull());
    const ControlDescriptorList &children = dialog->GetSkin()->GetSubControls();
    const int32_t index = dialog->GetSkin()->FindSubControl(String(L"headerLabel"));
    ASSERT_GE(index, 0);
    const RCPtr<LControlDescriptor> &label = *children.GetConstPtrAt(static_cast<uint32_t>(index));
    RCPtr<LLayoutDescriptor> layout;
    label->GetLayout()->CopyToNew(layout);
    layout->visible = false;
    label->SetLayout(layout);
  });
  Platform::Testing::TempFolder outside;
  mServices.mFolders[kAppFolderDocuments] = FromUtf8(outside.Path()).GetData();
  const CAutoWorkingFolder working(outside.Path());

  GetEditorHooks().openAppEditor();
  const RCPtr<LAppEditDlg> editor = LAppEditDlg::GetOpenEditor();
  ASSERT_FALSE(editor.IsNull());
  EXPECT_EQ(CaptionOf(*editor), "Edit Application: TRX88 Project Editor");
  EnterInto(*NameBox(*editor), L"TRX88 Test");
  EXPECT_EQ(CaptionOf(*editor), "Edit Application: TRX88 Test(*)");

  // Go To "getPresetDialog".
  const RCPtr<LMenuDescriptor> gotoMenu = MenuOf(*editor, 1);
  ASSERT_FALSE(gotoMenu.IsNull());
  const std::vector<std::string> items = ItemTexts(*gotoMenu);
  const auto dialogItem = std::find(items.begin(), items.end(), "getPresetDialog");
  ASSERT_NE(dialogItem, items.end());
  ChooseMenuItem(*editor, gotoMenu, static_cast<int32_t>(dialogItem - items.begin()));
  ASSERT_EQ(LControlEditDlg::GetOpenEditorCount(), 1);
  const RCPtr<LControlEditDlg> dialogEditor = NewestControlEditor();
  ASSERT_FALSE(dialogEditor.IsNull());

  // Its child "headerLabel", from the Child item's submenu of its Go To menu.
  const RCPtr<LMenuDescriptor> controlGoto = MenuOf(*dialogEditor, 1);
  ASSERT_FALSE(controlGoto.IsNull());
  const RCPtr<LMenuDescriptor> children(controlGoto->GetItem(1).Get());
  ASSERT_FALSE(children.IsNull());
  const std::vector<std::string> childItems = ItemTexts(*children);
  const auto labelItem = std::find(childItems.begin(), childItems.end(), "headerLabel");
  ASSERT_NE(labelItem, childItems.end());
  ChooseMenuItem(*dialogEditor, children, static_cast<int32_t>(labelItem - childItems.begin()));
  ASSERT_EQ(LControlEditDlg::GetOpenEditorCount(), 2);
  const RCPtr<LControlEditDlg> labelEditor = NewestControlEditor();
  ASSERT_FALSE(labelEditor.IsNull());
  EXPECT_NE(labelEditor.Get(), dialogEditor.Get());

  // "buttonIsVisible" off, on the layout page.
  const RCPtr<LTabControl> tabs = ChildAs<LTabControl>(*labelEditor, L"tabControl");
  ASSERT_FALSE(tabs.IsNull());
  ClickOn(*tabs->GetChild(L"buttonHolder")->GetChild(L"layout"));
  labelEditor->GetRootWindowSlot()->ProcessLayoutQueue(INT32_MAX);
  const RCPtr<LControl> page = tabs->GetPage(L"layout");
  ASSERT_FALSE(page.IsNull());
  const RCPtr<LButton> visible = Part<LButton>(*page, {L"appearance", L"buttonIsVisible"});
  ASSERT_FALSE(visible.IsNull());
  ASSERT_TRUE(visible->IsOn());
  ClickOn(*visible);
  EXPECT_FALSE(visible->IsOn());

  // Export from its File menu: the application editor's mark goes with the control editors'.
  ChooseMenuItem(*labelEditor, MenuOf(*labelEditor, 0), 0);
  DeliverBroadcasts();
  EXPECT_TRUE(Boxes().empty()) << Narrow(Boxes().empty() ? String() : Boxes().back().text);
  EXPECT_EQ(CaptionOf(*editor), "Edit Application: TRX88 Test");

  // A new factory over the tree reads the new name and the hidden label, all else as it was
  // (a differing line of the two texts names what differs).
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(DifferingLines(expected, DumpOfTreeDescriptor()), std::vector<std::string>());

  // The code made from it, in the tree: the program's classes listed, registered and given
  // skeletons; nothing outside the tree.
  EXPECT_NE(FileText(mTree->Folder() / "AppSkins/Application.classes").find("\"VXEL.GetPresetDialog\""),
            std::string::npos);
  EXPECT_NE(FileText(mTree->Folder() / "GeneratedCode/ControlClassRegistrations.h").find("VXEL.GetPresetDialog"),
            std::string::npos);
  EXPECT_NE(FileText(mTree->Folder() / "GeneratedCode/AppControls_pch.h").find("VXEL_GetPresetDialog.h"),
            std::string::npos);
  for (const char *file : {"AppSkins/SkeletonSources/VXEL_GetPresetDialog.h",
                           "AppSkins/SkeletonSources/VXEL_GetPresetDialog.cpp"}) {
    EXPECT_TRUE(mTree->Folder().Exists(file)) << file;
  }
  EXPECT_TRUE(outside.Names().empty());
}

}  // namespace
}  // namespace ZR::Testing
