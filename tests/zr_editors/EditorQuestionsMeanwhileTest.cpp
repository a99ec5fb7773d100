// The editors' questions and entry dialogs while another editor edits: a message box or a dialog
// runs a modal loop in which the other windows go on, and an edit there reloads the control editor
// with a new working copy, or the application editor is shown another skin. A removal or an
// entry lands in the copy shown when the box closes; when what it was about is gone, nothing
// changes and a message box says so. (Run under the asan preset, a handler that kept the old copy
// is a use after free.)
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/CreateParamTable.h"
#include "ZRFramework/ControlBase/StringTable.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/MultiColumnListBox.h"
#include "ZRFramework/Controls/NumericUpDown.h"
#include "ZRFramework/Controls/TextBox.h"
#include "tests/zr_editors/AppEditorTestSupport.h"
#include "tests/zr_editors/ControlEditorMeanwhileSupport.h"
#include "tests/zr_editors/ControlEditorTestSupport.h"

namespace ZR::Testing {
namespace {

constexpr const wchar_t *kQuestionsClass = L"getPresetDialog";

// What a handler is about in a descriptor, as text: "-" when it is not there.
std::string ChildLeftNamed(const LControlDescriptor &descriptor, const wchar_t *name) {
  const RCPtr<LSkinDescriptor> &skin = descriptor.GetSkin();
  return skin.IsNull() || skin->FindSubControl(name) < 0 ? "-" : Narrow(StringT<wchar_t, char>(name));
}
std::string StringLeftFor(const LControlDescriptor &descriptor, const wchar_t *id) {
  NamedMap entry;
  const RCPtr<LStringTable> &table = descriptor.GetStringTable();
  if (table.IsNull() || !table->GetEntry(id, entry)) return "-";
  const auto english = entry.translations.find(kStringTableEnglish);
  return english == entry.translations.end() ? "" : Narrow(english->second);
}
std::string ParamLeftFor(const LControlDescriptor &descriptor, const wchar_t *id) {
  StringT<wchar_t, char> value;
  const RCPtr<LCreateParamTable> &params = descriptor.GetCreateParams();
  return params.IsNull() || !params->FindParam(id, value) ? "-" : Narrow(value);
}

// Every name and id a handler may change, as text.
std::string EverythingNamed(const LControlDescriptor &descriptor) {
  std::string all = Narrow(descriptor.GetClassName()) + " children:";
  if (const RCPtr<LSkinDescriptor> &skin = descriptor.GetSkin(); !skin.IsNull()) {
    for (int32_t i = 0; i < skin->GetSubControls().GetCount(); ++i) {
      const RCPtr<LControlDescriptor> &child = *skin->GetSubControls().GetConstPtrAt(static_cast<uint32_t>(i));
      if (!child.IsNull()) all += " " + Narrow(child->GetControlName());
    }
  }
  all += " strings:";
  if (const RCPtr<LStringTable> &table = descriptor.GetStringTable(); !table.IsNull()) {
    for (const auto &[id, entry] : table->GetEntries()) all += " " + Narrow(id);
  }
  all += " params:";
  if (const RCPtr<LCreateParamTable> &params = descriptor.GetCreateParams(); !params.IsNull()) {
    for (const auto &[id, entry] : params->GetEntries()) all += " " + Narrow(id) + "=" + Narrow(entry.value);
  }
  return all;
}

bool BoxSaysNothingChanged(const CApplicationServicesDouble::MessageBoxCall &box) {
  return Narrow(box.text).find("Nothing was changed.") != std::string::npos;
}

// A handler of the control editor that asks (a question, or a dialog) before it changes the
// working copy.
struct QuestionCase {
  const char *what;
  // Selects what the handler is about and presses its button.
  std::function<void(LControlEditDlg &)> select;
  const wchar_t *panel;
  const wchar_t *button;
  // The dialog's input, for a handler that runs a dialog rather than a question.
  std::function<void(LControl &dialog)> fill;
  // What the handler is about, in a descriptor.
  std::function<std::string(const LControlDescriptor &)> state;
  // Takes it from the registered descriptor (null: the handler adds, nothing can go).
  std::function<void(LControlDescriptor &registered)> takeAway;
  // The state once the handler's change landed.
  std::string landed;
};

class ControlEditorQuestionsMeanwhileTest : public ControlEditorMeanwhileTest {
 protected:
  // The class edited, with a string and a create parameter to edit and remove, in its editor.
  RCPtr<LControlEditDlg> OpenEditedClass() {
    const RCPtr<LControlDescriptor> registered = Registered({kQuestionsClass});
    if (registered.IsNull()) return nullptr;
    RCPtr<LStringTable> strings;
    NamedMap greeting;
    greeting.translations[kStringTableEnglish] = L"Hello";
    LStringTable::Create(strings, LStringTable::EntryMap{{L"GREETING", greeting}});
    registered->SetStringTable(strings);
    registered->SetCreateParams(LCreateParamTable::Create(
        LCreateParamTable::EntryMap{{L"ZOOM", LCreateParamTable::Entry{L"1.5", L"Real"}}}));
    return OpenEditorOf({kQuestionsClass});
  }
  // The handler's button pressed, as it reports a click.
  static void PressFor(LControlEditDlg &editor, const QuestionCase &c) {
    if (c.panel == nullptr) {
      ClickOn(*ShowPage(editor, L"class")->GetChild(c.button));
    } else {
      Press(editor, c.panel, c.button);
    }
  }
  static const std::vector<QuestionCase> &Cases();
};

const std::vector<QuestionCase> &ControlEditorQuestionsMeanwhileTest::Cases() {
  static const std::vector<QuestionCase> cases = {
      {"removing a child",
       [](LControlEditDlg &editor) {
         SelectRowOf(editor, L"panelViewChildren",
                                                          L"childViewMultiColumnListBox", 1, L"headerLabel");
       },
       L"panelViewChildren", L"buttonRemoveChild", nullptr,
       [](const LControlDescriptor &d) { return ChildLeftNamed(d, L"headerLabel"); },
       [](LControlDescriptor &registered) {
         registered.RemoveSubControl(registered.GetSkin()->FindSubControl(L"headerLabel"));
       },
       "-"},
      {"adding a string",
       nullptr, L"strings", L"buttonAddStringTableEntry",
       [](LControl &dialog) {
         EnterInto(*ChildAs<LComboBox>(dialog, L"comboTextBoxStringTableEntryID")->GetTextBox(),
                   L"FAREWELL");
         TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxStringTableEntryValue"),
                                     L"Bye");
       },
       [](const LControlDescriptor &d) { return StringLeftFor(d, L"FAREWELL"); }, nullptr, "Bye"},
      {"editing a string",
       [](LControlEditDlg &editor) {
         SelectRowOf(editor, L"strings", L"listBox2ColumnSortableStringTable",
                                                          0, L"GREETING");
       },
       L"strings", L"buttonEditStringTableEntry",
       [](LControl &dialog) {
         TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxStringTableEntryValue"),
                                     L"Howdy");
       },
       [](const LControlDescriptor &d) { return StringLeftFor(d, L"GREETING"); },
       [](LControlDescriptor &registered) {
         NamedMap removed;
         registered.GetStringTable()->RemoveEntry(L"GREETING", removed);
       },
       "Howdy"},
      {"removing a string",
       [](LControlEditDlg &editor) {
         SelectRowOf(editor, L"strings", L"listBox2ColumnSortableStringTable",
                                                          0, L"GREETING");
       },
       L"strings", L"buttonRemoveStringTableEntry", nullptr,
       [](const LControlDescriptor &d) { return StringLeftFor(d, L"GREETING"); },
       [](LControlDescriptor &registered) {
         NamedMap removed;
         registered.GetStringTable()->RemoveEntry(L"GREETING", removed);
       },
       "-"},
      {"adding a create parameter",
       nullptr, L"createParamsEditPanel", L"buttonAddCreateParam",
       [](LControl &dialog) {
         EnterInto(*ChildAs<LComboBox>(dialog, L"comboTextBoxParamID")->GetTextBox(), L"SCALE");
         ChildAs<LComboBox>(dialog, L"comboBoxCreateParamType")->SetSelectedIndex(2);
         ChildAs<LNumericUpDown>(dialog, L"numericUpDownParamValueReal")->SetRealValue(2);
       },
       [](const LControlDescriptor &d) { return ParamLeftFor(d, L"SCALE"); }, nullptr, "2.000000"},
      {"editing a create parameter",
       [](LControlEditDlg &editor) {
         SelectRowOf(editor, L"createParamsEditPanel",
                                                          L"listBox2ColumnSortableCreateParams", 0, L"ZOOM");
       },
       L"createParamsEditPanel", L"buttonEditCreateParam",
       [](LControl &dialog) {
         ChildAs<LNumericUpDown>(dialog, L"numericUpDownParamValueReal")->SetRealValue(2.5);
       },
       [](const LControlDescriptor &d) { return ParamLeftFor(d, L"ZOOM"); },
       [](LControlDescriptor &registered) {
         StringT<wchar_t, char> value;
         int32_t type = 0;
         registered.GetCreateParams()->RemoveParam(L"ZOOM", value, type);
       },
       "2.500000"},
      {"removing a create parameter",
       [](LControlEditDlg &editor) {
         SelectRowOf(editor, L"createParamsEditPanel",
                                                          L"listBox2ColumnSortableCreateParams", 0, L"ZOOM");
       },
       L"createParamsEditPanel", L"buttonRemoveCreateParam", nullptr,
       [](const LControlDescriptor &d) { return ParamLeftFor(d, L"ZOOM"); },
       [](LControlDescriptor &registered) {
         StringT<wchar_t, char> value;
         int32_t type = 0;
         registered.GetCreateParams()->RemoveParam(L"ZOOM", value, type);
       },
       "-"},
      {"renaming the class",
       nullptr, nullptr, L"renameClassButton",
       [](LControl &dialog) {
         TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxNewSkinName"),
                                     L"VXEL.RenamedDialog");
       },
       [](const LControlDescriptor &d) { return Narrow(d.GetClassName()); },
       // Renamed in another editor meanwhile.
       [](LControlDescriptor &registered) {
         LControlDescriptor::ReplaceSkinNameInDescriptors(registered.GetClassName(), L"VXEL.ElsewhereDialog",
                                                          ControlDescriptorExclusions());
       },
       "VXEL.RenamedDialog"},
  };
  return cases;
}

// The handler's own change and one of the other editor, made while it asks: the change lands in
// the working copy the editor shows when the question closes, and in the registered descriptor.
TEST_F(ControlEditorQuestionsMeanwhileTest, AChangeAskedForLandsInTheWorkingCopyShownWhenTheQuestionCloses) {
  for (const QuestionCase &c : Cases()) {
    SCOPED_TRACE(c.what);
    const RCPtr<LControlEditDlg> editor = OpenEditedClass();
    ASSERT_FALSE(editor.IsNull());
    if (c.select) c.select(*editor);
    const size_t boxes = mServices.mApplication.GetMessageBoxes().size();
    const auto meanwhile = [&] { EditElsewhere(*editor); };
    AnswerAfter(c.fill, meanwhile);
    PressFor(*editor, c);
    EXPECT_EQ(c.state(*editor->GetWorkingDescriptor()), c.landed);
    const RCPtr<LControlDescriptor> registered = Registered({kQuestionsClass});
    ASSERT_FALSE(registered.IsNull());
    EXPECT_EQ(c.state(*registered), c.landed);
    const auto &shown = mServices.mApplication.GetMessageBoxes();
    for (size_t i = boxes; i < shown.size(); ++i) EXPECT_FALSE(BoxSaysNothingChanged(shown[i])) << Narrow(shown[i].text);
    Finish(editor);
  }
}

// What the handler asks about goes from the registered descriptor while it asks, and the other
// editor's edit reloads this one without it: nothing changes, and the user is told.
TEST_F(ControlEditorQuestionsMeanwhileTest, AChangeToWhatWentMeanwhileIsNotMadeAndTheUserIsTold) {
  for (const QuestionCase &c : Cases()) {
    if (!c.takeAway) continue;
    SCOPED_TRACE(c.what);
    const RCPtr<LControlEditDlg> editor = OpenEditedClass();
    ASSERT_FALSE(editor.IsNull());
    if (c.select) c.select(*editor);
    const size_t boxes = mServices.mApplication.GetMessageBoxes().size();
    std::string left;
    std::string everything;
    const auto meanwhile = [&] {
      const RCPtr<LControlDescriptor> registered = Registered({kQuestionsClass});
      ASSERT_FALSE(registered.IsNull());
      c.takeAway(*registered);
      left = c.state(*registered);
      everything = EverythingNamed(*registered);
      EditElsewhere(*editor);
    };
    AnswerAfter(c.fill, meanwhile);
    PressFor(*editor, c);
    EXPECT_EQ(c.state(*editor->GetWorkingDescriptor()), left);
    EXPECT_EQ(EverythingNamed(*editor->GetWorkingDescriptor()), everything);
    const RCPtr<LControlDescriptor> registered = Registered({kQuestionsClass});
    ASSERT_FALSE(registered.IsNull());
    EXPECT_EQ(c.state(*registered), left);
    EXPECT_EQ(EverythingNamed(*registered), everything);
    const auto &shown = mServices.mApplication.GetMessageBoxes();
    // A failure here goes on to the next case: each handler is checked.
    EXPECT_EQ(shown.size(), boxes + (c.fill ? 1 : 2));
    EXPECT_TRUE(shown.size() > boxes && BoxSaysNothingChanged(shown.back())) << Narrow(shown.back().text);
    Finish(editor);
  }
}

class AppEditorQuestionsMeanwhileTest : public AppEditorTest {};

// The application editor's Remove question on a top-level control, while the editor goes on: the
// control asked about is removed by its name from the skin still shown, or nothing is removed
// and the user is told.
TEST_F(AppEditorQuestionsMeanwhileTest, AControlRemovedIsTheOneAskedAboutInTheSkinStillShown) {
  const struct {
    const char *what;
    // What happens while the question is open, given the editor and the skins 0 and 1.
    std::function<void(LAppEditDlg &, LAppSkin &, LAppSkin &)> meanwhile;
    bool removed;
    // The control is still in the skin at the end.
    bool kept;
  } cases[] = {
      {"the skin shown again with another control gone: the rows filled anew",
       [](LAppEditDlg &editor, LAppSkin &program, LAppSkin &) {
         RCPtr<LControlDescriptor> gone;
         program.GetDescriptors().RemoveItem(0, gone);
         editor.SelectSkin(RCPtr<LAppSkin>(&program));
       },
       true, false},
      {"the control gone from the skin",
       [](LAppEditDlg &, LAppSkin &program, LAppSkin &) {
         RCPtr<LControlDescriptor> gone;
         program.GetDescriptors().RemoveItem(static_cast<uint32_t>(program.FindControlIndex(L"getPresetDialog")),
                                             gone);
       },
       false, false},
      {"another skin shown", [](LAppEditDlg &editor, LAppSkin &, LAppSkin &editors) {
         editor.SelectSkin(RCPtr<LAppSkin>(&editors));
       },
       false, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    LoadSkinTree();
    RegisterStandardAndEditorClasses(*mFactory);
    const RCPtr<LAppEditDlg> editor = OpenEditor();
    ASSERT_FALSE(editor.IsNull());
    const RCPtr<LAppChildrenPanel> children = ChildrenPanel(*editor);
    ASSERT_FALSE(children.IsNull());
    const LApplicationDescriptor::AppSkins &skins = editor->GetEditedDescriptor()->GetAppSkins();
    const RCPtr<LAppSkin> program = *skins.GetConstPtrAt(0);
    const RCPtr<LAppSkin> editors = *skins.GetConstPtrAt(1);
    ASSERT_EQ(children->GetAppSkin().Get(), program.Get());
    ASSERT_GT(program->FindControlIndex(L"getPresetDialog"), 0) << "the first control is another";
    SelectRow(*children, L"multiColumnListBox", 1, L"getPresetDialog");
    const size_t boxes = Boxes().size();
    int32_t programControls = 0;
    const int32_t editorsControls = editors->GetDescriptors().GetCount();
    mServices.mApplication.QueueMessageBoxAnswer(IDYES);
    mServices.mApplication.QueueWhileMessageBoxOpen([&] {
      c.meanwhile(*editor, *program, *editors);
      programControls = program->GetDescriptors().GetCount();
    });
    children->GetChild(L"buttonRemoveChild")->Distribute(LNotification::Create(kNidLeftClick));
    EXPECT_EQ(program->FindControlIndex(L"getPresetDialog") >= 0, c.kept);
    EXPECT_EQ(program->GetDescriptors().GetCount(), programControls - (c.removed ? 1 : 0));
    EXPECT_EQ(editors->GetDescriptors().GetCount(), editorsControls);
    EXPECT_EQ(Boxes().size(), boxes + (c.removed ? 1 : 2));
    EXPECT_EQ(BoxSaysNothingChanged(Boxes().back()), !c.removed) << Narrow(Boxes().back().text);
    editor->EndDialog(0);
    IdleAll();
  }
}

// The application editor's string page, while the editor is shown another skin that has an entry
// of the same id: neither skin's table changes, and the user is told.
TEST_F(AppEditorQuestionsMeanwhileTest, AStringOfASkinNoLongerShownIsNotChangedInTheSkinShown) {
  const struct {
    const char *what;
    const wchar_t *button;
    // The dialog's input; null for the question.
    std::function<void(LControl &dialog)> fill;
  } cases[] = {
      {"removing an entry", L"buttonRemoveStringTableEntry", nullptr},
      {"editing an entry", L"buttonEditStringTableEntry",
       [](LControl &dialog) { TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxStringTableEntryValue"), L"Edited"); }},
      {"adding an entry", L"buttonAddStringTableEntry",
       [](LControl &dialog) {
         EnterInto(*ChildAs<LComboBox>(dialog, L"comboTextBoxStringTableEntryID")->GetTextBox(),
                   L"LOAD_PRESET_DIALOG_TITLE");
         TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxStringTableEntryValue"), L"Added");
       }},
  };
  const auto textOf = [](const LAppSkin &skin) {
    NamedMap entry;
    const RCPtr<LStringTable> &table = skin.GetStringTable();
    if (table.IsNull() || !table->GetEntry(L"LOAD_PRESET_DIALOG_TITLE", entry)) return std::string("-");
    const auto english = entry.translations.find(kStringTableEnglish);
    return english == entry.translations.end() ? std::string() : Narrow(english->second);
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    LoadSkinTree();
    RegisterStandardAndEditorClasses(*mFactory);
    const RCPtr<LAppEditDlg> editor = OpenEditor();
    ASSERT_FALSE(editor.IsNull());
    const RCPtr<LControlEditStringPropertyPanel> strings = StringPanel(*editor);
    ASSERT_FALSE(strings.IsNull());
    const LApplicationDescriptor::AppSkins &skins = editor->GetEditedDescriptor()->GetAppSkins();
    const RCPtr<LAppSkin> program = *skins.GetConstPtrAt(0);
    const RCPtr<LAppSkin> editors = *skins.GetConstPtrAt(1);
    const std::string programText = textOf(*program);
    ASSERT_NE(programText, "-");
    SelectRow(*strings, L"listBox2ColumnSortableStringTable", 0, L"LOAD_PRESET_DIALOG_TITLE");
    const size_t boxes = Boxes().size();
    const auto meanwhile = [&] {
      NamedMap elsewhere;
      elsewhere.translations[kStringTableEnglish] = L"Elsewhere";
      if (editors->GetStringTable().IsNull()) {
        RCPtr<LStringTable> table;
        LStringTable::Create(table, LStringTable::EntryMap());
        editors->SetStringTable(table);
      }
      editors->GetStringTable()->SetEntry(L"LOAD_PRESET_DIALOG_TITLE", elsewhere);
      editor->SelectSkin(editors);
    };
    AnswerAfter(c.fill, meanwhile);
    ClickOn(*strings->GetChild(c.button));
    EXPECT_EQ(textOf(*program), programText);
    EXPECT_EQ(textOf(*editors), "Elsewhere");
    EXPECT_EQ(Boxes().size(), boxes + (c.fill ? 1 : 2));
    EXPECT_TRUE(Boxes().size() > boxes && BoxSaysNothingChanged(Boxes().back())) << Narrow(Boxes().back().text);
    editor->EndDialog(0);
    IdleAll();
  }
}

}  // namespace
}  // namespace ZR::Testing
