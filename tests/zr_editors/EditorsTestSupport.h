#pragma once
// What the descriptor editors' tests share: a fixture over the editors' services double with the
// editors installed for each test, which opens root windows from the small descriptors in
// fixtures/<name>/Application.dsc or from a skin tree (the program's descriptor and the editors'
// skin); the editors' skin wrapped as an application document; and the descriptor lint over a
// fixture or over that document.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/Controls/DescriptorEditorSupport.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/System/KeyCode.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "tests/support/DescriptorEditorServicesDouble.h"
#include "tests/support/DescriptorEditorsTestSupport.h"
#include "tests/support/DescriptorFixtureTest.h"
#include "tools/descriptor_lint/CreationCheck.h"
#include "tools/descriptor_lint/DescriptorLint.h"

namespace ZR::Testing {

constexpr uint32_t kEditorsKeyBack = 0x08;
constexpr uint32_t kEditorsKeyReturn = 0x0D;

// The folder of a fixture descriptor.
inline std::string EditorsFixtureFolder(const std::string &name) {
  return std::string(ZR_EDITORS_FIXTURES) + "/" + name;
}

// The top-level layouts the editors' skin holds so far.
inline const std::vector<std::string> &EditorLayoutNames() {
  static const std::vector<std::string> names = {
      "dialogRenameSkin",          "dialogAddEditSkin",
      "dialogAddEditStringTableEntry", "dialogAddEditCreateParam",
      "dialogAddEditChildControl", "dialogEditLookList",
      "dialogControlEditor",       "dialogAppSkinEditor",
  };
  return names;
}

// The editors' skin document as the descriptor reader reads an application document: its
// shared components at the top and its own members as the skin "Framework.Skinning".
inline std::string EditorsSkinAsApplicationDocument() {
  const nlohmann::ordered_json skin = nlohmann::ordered_json::parse(ReadSourceFile(kEditorsSkinFile));
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  document["version"] = 2;
  document["name"] = "Editors";
  document["locales"] = nlohmann::ordered_json::array({9});
  nlohmann::ordered_json members = nlohmann::ordered_json::object();
  members["name"] = "Framework.Skinning";
  for (const auto &[key, value] : skin.items()) {
    if (key == "version") continue;
    if (key == "colorizers" || key == "parts" || key == "nonClientLists" || key == "looks" ||
        key == "controls") {
      document[key] = value;
    } else {
      members[key] = value;
    }
  }
  document["skins"] = nlohmann::ordered_json::array({members});
  return document.dump(1, '\t');
}

// The lint's findings for a document, its creation check with the framework's classes (the
// editors installed meanwhile) included.
inline std::vector<DescriptorLint::Finding> LintEditorsDocument(
    const std::string &text, const DescriptorLint::Expectations &expectations) {
  std::vector<DescriptorLint::Finding> findings = DescriptorLint::Lint(text, expectations);
  const CAutoDescriptorEditors editors;
  const std::vector<DescriptorLint::Finding> created =
      DescriptorLint::CheckCreation(text, &RegisterFrameworkClasses);
  findings.insert(findings.end(), created.begin(), created.end());
  return findings;
}

class EditorsTest : public TDescriptorFixtureTest<CDescriptorEditorServicesDouble> {
 protected:
  // Loads fixtures/<name> as the application descriptor (English) with the framework's classes.
  void LoadFixture(const std::string &name) {
    LoadFixtureDescriptor(EditorsFixtureFolder(name), &RegisterFrameworkClasses);
  }
  // Makes a skin tree of the descriptor and the editors' skin (paths below the checkout; an
  // empty path for the editors' skin leaves it out), or of the documents' texts, and hands its
  // factory to the services.
  void LoadSkinTree(const std::string &descriptor = kProgramDescriptorFile,
                    const std::string &editorsSkin = kEditorsSkinFile) {
    DropSkinTree();
    UseSkinTree(std::make_unique<CEditorSkinTree>(descriptor, editorsSkin));
  }
  void LoadSkinTree(const CEditorSkinTree::Texts &texts) {
    DropSkinTree();
    UseSkinTree(std::make_unique<CEditorSkinTree>(texts));
  }
  // A tree replaced goes first: each tree's source guard puts back the one it found.
  void DropSkinTree() {
    mServices.mControlFactory = nullptr;
    mFactory = nullptr;
    mTree.reset();
  }
  void UseSkinTree(std::unique_ptr<CEditorSkinTree> tree) {
    mTree = std::move(tree);
    mFactory = mTree->Factory();
    mServices.mControlFactory = mFactory;
  }

  // A root window of the client size whose root control is made from the named top-level
  // descriptor of the current skin and laid out; null, with a test failure, when it cannot be
  // made.
  RCPtr<LControl> OpenRoot(const wchar_t *name, SizeT<int32_t> clientSize = {600, 400}) {
    return OpenFixtureRoot(name, clientSize, 96);
  }

  // A dialog of the editors' skin opened as the editors open it, its modal loop set to run the
  // test's step and then idle passes of every window (a few: a dialog left open ends the run
  // with CFakeWindowServices::kModalLoopNotEnded); null, with a test failure, when none opened.
  template <class T>
  RCPtr<T> OpenDialog(const wchar_t *layout, std::function<void()> step = nullptr) {
    const RCPtr<T> dialog = OpenEditorDialog<T>(layout);
    EXPECT_FALSE(dialog.IsNull()) << Narrow(layout);
    if (dialog.IsNull()) return dialog;
    CFakeWindowServices &native = NativeOf(*dialog);
    native.mModalStep = std::move(step);
    native.mIdlePass = [this] { IdleAll(); };
    native.mModalPassLimit = 3;
    return dialog;
  }
  // The handler asks next: with fill, its entry dialog is filled in, meanwhile runs and OK is
  // clicked; without, its question is answered Yes once meanwhile has run while it was open.
  void AnswerAfter(const std::function<void(LControl &dialog)> &fill, const std::function<void()> &meanwhile) {
    if (fill) {
      ScriptDialogs({[fill, meanwhile](LControl &dialog) {
        fill(dialog);
        meanwhile();
        ClickOn(*dialog.GetChild(L"buttonOK"));
      }});
    } else {
      mServices.mApplication.QueueMessageBoxAnswer(IDYES);
      mServices.mApplication.QueueWhileMessageBoxOpen(meanwhile);
    }
  }
  // What the user does in the dialogs the editors open from now on, one step per dialog in the
  // order they open: a step gets the dialog's root control once its modal loop runs, and idle
  // passes follow (a few: a dialog left open ends its loop with kModalLoopNotEnded). A dialog
  // beyond the steps runs no modal loop (-1, as when the application quits).
  void ScriptDialogs(std::vector<std::function<void(LControl &dialog)>> steps) {
    mDialogSteps = std::move(steps);
    mServices.mOnWindowForSkin = [this](LRootWindow &window) {
      if (mDialogSteps.empty()) return;
      const RCPtr<LControl> dialog = window.GetRootControl();
      CFakeWindowServices &native = *dynamic_cast<CFakeWindowServices *>(window.GetWindowServices());
      const std::function<void(LControl &)> step = mDialogSteps.front();
      mDialogSteps.erase(mDialogSteps.begin());
      native.mModalStep = [step, dialog] {
        if (!dialog.IsNull()) step(*dialog);
      };
      native.mIdlePass = [this] { IdleAll(); };
      native.mModalPassLimit = 3;
    };
  }
  // The fake native window of the control's root window.
  static CFakeWindowServices &NativeOf(LControl &control) {
    return *dynamic_cast<CFakeWindowServices *>(control.GetRootWindowSlot()->GetWindowServices());
  }

  // What a user does in the control's own window: a click at its centre, and typing that
  // replaces a text box's text.
  static void ClickOn(LControl &control) {
    LRootWindow &window = *control.GetRootWindowSlot();
    CFakeWindowServices &native = NativeOf(control);
    const PointT<int32_t> point = CentreOf(control);
    native.mCursor = point;
    window.OnMouseMove(point, 0, 0);
    native.mButtons = kButtonLeft;
    window.OnMouseButton(kMouseActionPress, kButtonLeft, 0, point, 0);
    native.mButtons = 0;
    window.OnMouseButton(kMouseActionRelease, kButtonLeft, 0, point, 0);
  }
  static void TypeInto(LTextBox &box, const std::wstring &text) {
    LRootWindow &window = *box.GetRootWindowSlot();
    if (!box.HasFocus()) box.SetFocus(true);
    window.DispatchKey(KeyCode::FromVirtualKey('A', kModifierCtrl));
    window.DispatchKey(KeyCode::FromVirtualKey(kEditorsKeyBack, 0));
    for (const wchar_t character : text) {
      window.DispatchKey(KeyCode::FromCharacter(static_cast<uint16_t>(character), 0));
    }
  }
  // Typing that replaces the text, then Enter, which enters (validates) it.
  static void EnterInto(LTextBox &box, const std::wstring &text) {
    TypeInto(box, text);
    box.GetRootWindowSlot()->DispatchKey(KeyCode::FromVirtualKey(kEditorsKeyReturn, 0));
  }
  // The named child of a control as T; null when there is none or it is of another class.
  template <class T>
  static RCPtr<T> ChildAs(const LControl &parent, const wchar_t *name) {
    return RCPtr<T>(dynamic_cast<T *>(parent.GetChild(name).Get()));
  }

  void TearDown() override {
    TDescriptorFixtureTest<CDescriptorEditorServicesDouble>::TearDown();
    mFactory = nullptr;
    mTree.reset();
  }

  CAutoDescriptorEditors mEditors;
  std::unique_ptr<CEditorSkinTree> mTree;
  std::vector<std::function<void(LControl &)>> mDialogSteps;
};

}  // namespace ZR::Testing
