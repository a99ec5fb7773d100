// The control editor on the program's own descriptor: opening for a descriptor and for a live
// dialog, one editor per control, the caption, the Go To menu's tree of children and its
// commands, an edit applied to the live control and the registered descriptor with the other
// editors reloading, the export's notification, the save question, closing all editors, and the
// fonts a control inherits.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ZRFramework/Controls/Dialog.h"
#include "ZRFramework/Controls/Label.h"
#include "tests/zr_editors/ControlEditorTestSupport.h"

namespace ZR::Testing {
namespace {

// Opens editors for registered descriptors and for live dialogs, moves between them through the Go
// To menu, edits, closes, and checks captions, menus, message boxes and fonts. The list of open
// editors and the pending edits are reached through static functions and outlast a single editor,
// so loops over several cases close or clear them before the next one. An edit reaches the live
// control and the registered descriptor at once, while other editors follow only when the
// broadcasts are delivered. Answers to message boxes are queued before the call that raises the
// question.
constexpr const char *kGetPresetCaption = "ROOT : VXEL.GetPresetDialog : getPresetDialog";
constexpr const char *kHeaderLabelCaption =
    "VXEL.GetPresetDialog:VXEL.GetPresetDialog.StandardDPI : Framework.Label : headerLabel";

// The labels of a menu's items, each followed by its sub-items in parentheses.
std::string DescribeMenuTree(const LMenuDescriptor &menu) {
  // Siblings are separated by one space and a sub-menu follows its item without a space: an item a
  // with children b and c, followed by d, gives "a(b c) d". A leaf gets no parentheses.
  std::string out;
  for (int32_t i = 0; i < menu.GetItemCount(); ++i) {
    const RCPtr<LMenuItemDescriptor> item = menu.GetItem(i);
    if (!out.empty()) out += " ";
    out += Narrow(item->GetText());
    // An item can be passed on as a menu itself, which is what lets the function call itself for
    // the sub-items.
    if (item->GetItemCount() > 0) out += "(" + DescribeMenuTree(*item) + ")";
  }
  return out;
}

// Whether every item of the tree is an enabled "NID_MENU_GOTO_CHILD" item.
bool EveryItemGoesToAChild(const LMenuDescriptor &menu) {
  // An empty menu gives true. That ends the recursion at the leaves, but also means the result
  // says nothing about whether there are items; the test compares the described tree as well.
  for (int32_t i = 0; i < menu.GetItemCount(); ++i) {
    const RCPtr<LMenuItemDescriptor> item = menu.GetItem(i);
    if (Narrow(item->GetNotificationId()) != "NID_MENU_GOTO_CHILD" || !item->IsEnabled() ||
        !EveryItemGoesToAChild(*item)) {
      return false;
    }
  }
  return true;
}

std::string InformationOf(const LControl &editor) {
  const RCPtr<LControl> &label = editor.GetChild(L"controlInfoLabel");
  // A missing label gives an empty string, so the comparison in the test fails with a readable
  // message instead of a null dereference.
  return label.IsNull() ? std::string() : Narrow(label->GetText());
}

// Keeps a dialog open: its close is refused.
class LCloseRefuser : public LNotificationClient {
 public:
  // Counts the close requests, so a test can tell an editor that was asked and refused from one
  // that was never asked.
  int32_t mAsked = 0;
  void ReceiveNotification(const NotificationDistributorRCPtr &,
                           const ConstNotificationRCPtr &notification) override {
    // The payload arrives as const, but the refusal has to be written into it for the sender to
    // see, hence the const_cast. A payload of another type gives null and is neither counted nor
    // changed.
    auto *args = dynamic_cast<LCancelArgs *>(const_cast<LRefCountedObject *>(notification->GetPayload().Get()));
    if (args == nullptr) return;
    ++mAsked;
    args->cancel = true;
  }
};

// ==== Opening ====

TEST_F(ControlEditorTest, OpeningTwiceForADescriptorOrALiveDialogGivesOneEditor) {
  struct Case {
    const char *name;
    // Chooses the way of opening. With a live dialog the information line ends in that control's
    // class; without one it says that no runtime control is being edited.
    bool live;
    const char *information;
  };
  const Case cases[] = {
      {"descriptor", false,
       "Editing getPresetDialog, class VXEL.GetPresetDialog  {<No Runtime Control Being Edited>}"},
      {"live dialog", true,
       "Editing getPresetDialog, class VXEL.GetPresetDialog  {LGetPresetFromMidiDeviceDlg}"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const RCPtr<LControl> live = c.live ? OpenLive(L"getPresetDialog") : RCPtr<LControl>();
    // The same call is made twice, and the second has to find the editor the first one opened
    // instead of making another.
    const auto open = [&] {
      return c.live ? LControlEditDlg::OpenForControl(live) : OpenEditorOf({L"getPresetDialog"});
    };
    const RCPtr<LControlEditDlg> first = open();
    ASSERT_FALSE(first.IsNull());
    const RCPtr<LControlEditDlg> second = open();
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(LControlEditDlg::GetOpenEditorCount(), 1);
    EXPECT_EQ(Narrow(first->GetName()), TopLevelKey("getPresetDialog"));
    EXPECT_EQ(CaptionOf(*first), kGetPresetCaption);
    EXPECT_EQ(InformationOf(*first), c.information);
    // Nothing was edited, so the editor closes without a question. With the idle pass after it no
    // editor is left, which the count of 1 in the next case depends on.
    EXPECT_TRUE(first->EndDialog(0));
    IdleAll();
    EXPECT_FALSE(LControlEditDlg::HasOpenEditors());
  }
}

TEST_F(ControlEditorTest, TheChildMenuListsTheChildrenAsATree) {
  const RCPtr<LControlEditDlg> editor = OpenEditorOf({L"getPresetDialog"});
  ASSERT_FALSE(editor.IsNull());
  const RCPtr<LMenuItemDescriptor> children = ChildItemOf(*editor);
  ASSERT_FALSE(children.IsNull());
  EXPECT_EQ(Narrow(children->GetText()), "Child");
  // The tree goes down into the parts of the combo box as well: its list box, the scroll bar with
  // its buttons and thumb, and the template item.
  EXPECT_EQ(DescribeMenuTree(*children),
            "headerLabel presetSlot(presetSlotLabel comboBox(listBox(corner vBar(dec inc "
            "channel(thumb)) templateItem))) getButton buttonCancel");
  EXPECT_TRUE(EveryItemGoesToAChild(*children));
  EXPECT_EQ(Narrow(GotoMenuOf(*editor)->GetItem(0)->GetText()), "Parent");
}

TEST_F(ControlEditorTest, ADescendantOpensWithThePathThroughItsAncestorsAndParentReturns) {
  const RCPtr<LControlEditDlg> dialogEditor = OpenEditorOf({L"getPresetDialog"});
  ASSERT_FALSE(dialogEditor.IsNull());
  // The names are a path through the nested menus, so this opens the combo box's editor directly.
  // The slot between them gets no editor yet, and the count is 2.
  ChooseGotoChild(*dialogEditor, {"presetSlot", "comboBox"});
  ASSERT_EQ(LControlEditDlg::GetOpenEditorCount(), 2);
  // Opening an open editor's descriptor again raises that editor.
  const RCPtr<LControlEditDlg> comboEditor = LControlEditDlg::OpenForDescriptor(
      Registered({L"getPresetDialog", L"presetSlot", L"comboBox"}), EditorPath());
  ASSERT_FALSE(comboEditor.IsNull());
  // The path comes from the menu command that opened this editor. The call above passed an empty
  // path, which must not replace it when an open editor is merely raised.
  EXPECT_EQ(NarrowAll(comboEditor->GetAncestorPath()),
            (std::vector<std::string>{"Default", "getPresetDialog", "presetSlot"}));
  EXPECT_EQ(CaptionOf(*comboEditor),
            "PresetEditor.Panel.PresetSlot:PresetEditor.Panel.PresetSlot.StandardDPI : "
            "Framework.ComboBox : comboBox");

  // The parent is the slot, one step up, and not the dialog the command started from. The slot has
  // no editor yet, so a third one opens.
  ChooseGotoParent(*comboEditor);
  ASSERT_EQ(LControlEditDlg::GetOpenEditorCount(), 3);
  const RCPtr<LControlEditDlg> slotEditor =
      LControlEditDlg::OpenForDescriptor(Registered({L"getPresetDialog", L"presetSlot"}), EditorPath());
  EXPECT_EQ(NarrowAll(slotEditor->GetAncestorPath()),
            (std::vector<std::string>{"Default", "getPresetDialog"}));
  ChooseGotoParent(*slotEditor);
  // The dialog's editor is open: it is raised, no other opens.
  EXPECT_EQ(LControlEditDlg::GetOpenEditorCount(), 3);
}

TEST_F(ControlEditorTest, OnALiveDialogTheMenuOpensTheEditorsOfTheLiveDescendantsAndParent) {
  const RCPtr<LControl> live = OpenLive(L"getPresetDialog");
  ASSERT_FALSE(live.IsNull());
  const RCPtr<LControlEditDlg> dialogEditor = LControlEditDlg::OpenForControl(live);
  ASSERT_FALSE(dialogEditor.IsNull());
  ChooseGotoChild(*dialogEditor, {"presetSlot", "comboBox"});
  const RCPtr<LControl> liveCombo = live->GetChild(L"presetSlot")->GetChild(L"comboBox");
  // FindEditorForControl only looks and opens nothing, so a result here proves that the menu
  // command itself opened an editor bound to the live combo box.
  const RCPtr<LControlEditDlg> comboEditor = LControlEditDlg::FindEditorForControl(liveCombo);
  ASSERT_FALSE(comboEditor.IsNull());
  EXPECT_EQ(comboEditor->GetRuntimeControl().Get(), liveCombo.Get());
  ChooseGotoParent(*comboEditor);
  const RCPtr<LControlEditDlg> slotEditor = LControlEditDlg::FindEditorForControl(live->GetChild(L"presetSlot"));
  ASSERT_FALSE(slotEditor.IsNull());
  EXPECT_EQ(slotEditor->GetRuntimeControl().Get(), live->GetChild(L"presetSlot").Get());
  // One editor each for the dialog, the combo box and the slot; a duplicate for any of them would
  // raise the count.
  EXPECT_EQ(LControlEditDlg::GetOpenEditorCount(), 3);
}

TEST_F(ControlEditorTest, TheChildItemIsDisabledForAControlWithoutChildren) {
  struct Case {
    std::initializer_list<const wchar_t *> names;
    bool enabled;
  };
  for (const Case &c : {Case{{L"getPresetDialog"}, true}, Case{{L"getPresetDialog", L"headerLabel"}, false}}) {
    const RCPtr<LControlEditDlg> editor = OpenEditorOf(c.names);
    ASSERT_FALSE(editor.IsNull());
    // As the menu asks when it shows: through the menu bar, from an enabled item.
    MenuItemState state;
    // The state goes in as enabled and the query may change it. For headerLabel, which has no
    // children, a false can therefore only have been set by the query.
    state.enabled = true;
    const RCPtr<LMainMenu> bar = MenuBarOf(*editor);
    // Index 1 is the Child item, after Parent at index 0. The index and the command passed have to
    // name the same item.
    bar->QueryMenuItemState(GotoMenuOf(*editor), 1, L"NID_MENU_GOTO_CHILD", state);
    EXPECT_EQ(state.enabled, c.enabled);
    // Parent keeps the state it is asked with.
    MenuItemState parent;
    parent.enabled = true;
    bar->QueryMenuItemState(GotoMenuOf(*editor), 0, L"NID_MENU_GOTO_PARENT", parent);
    EXPECT_TRUE(parent.enabled);
  }
}

// ==== Applying an edit ====

TEST_F(ControlEditorTest, HidingTheLiveHeaderLabelReachesTheRegisteredDescriptorAndTheOtherEditors) {
  const RCPtr<LControl> live = OpenLive(L"getPresetDialog");
  ASSERT_FALSE(live.IsNull());
  const RCPtr<LControl> liveLabel = live->GetChild(L"headerLabel");
  const RCPtr<LControlEditDlg> dialogEditor = LControlEditDlg::OpenForControl(live);
  ASSERT_FALSE(dialogEditor.IsNull());
  ChooseGotoChild(*dialogEditor, {"headerLabel"});
  const RCPtr<LControlEditDlg> labelEditor = LControlEditDlg::FindEditorForControl(liveLabel);
  ASSERT_FALSE(labelEditor.IsNull());
  // The label has to be visible at the start, since the click toggles the setting and the checks
  // below expect it to end up hidden.
  ASSERT_TRUE(liveLabel->IsShown(false));
  EXPECT_EQ(CaptionOf(*labelEditor), kHeaderLabelCaption);

  // Holding the two working copies keeps the old objects alive, so a new copy cannot get the same
  // address. The pointer comparisons below rely on that.
  const RCPtr<LControlDescriptor> dialogCopy = dialogEditor->GetWorkingDescriptor();
  const RCPtr<LControlDescriptor> labelCopy = labelEditor->GetWorkingDescriptor();
  ClickAppearance(*labelEditor, L"buttonIsVisible");

  EXPECT_FALSE(liveLabel->IsShown(false));
  EXPECT_FALSE(Registered({L"getPresetDialog", L"headerLabel"})->GetLayout()->visible);
  // The exact number of changes is left open, but the caption must show the same one: a count of 2
  // gives the prefix "(*2) " before the usual caption.
  const uint32_t changed = labelEditor->GetLastChangedCount();
  EXPECT_GE(changed, 1u);
  EXPECT_EQ(CaptionOf(*labelEditor), "(*" + std::to_string(changed) + ") " + kHeaderLabelCaption);
  EXPECT_TRUE(labelEditor->HasUnsavedEdits());

  // The other editor reloads in the next idle pass; the editor that edited does not take its
  // own broadcast for news.
  EXPECT_EQ(dialogEditor->GetWorkingDescriptor().Get(), dialogCopy.Get());
  // Before this call the dialog's editor still has its old copy; afterwards it has a new one,
  // while the label's editor keeps the copy it edited.
  DeliverBroadcasts();
  EXPECT_NE(dialogEditor->GetWorkingDescriptor().Get(), dialogCopy.Get());
  EXPECT_EQ(labelEditor->GetWorkingDescriptor().Get(), labelCopy.Get());

  // An export saved the edits: the mark goes.
  PostApplication(kNidAppEditsExported);
  // The export notice was only posted, so it too has to be delivered before the caption and the
  // unsaved state can change.
  DeliverBroadcasts();
  EXPECT_EQ(CaptionOf(*labelEditor), kHeaderLabelCaption);
  EXPECT_FALSE(labelEditor->HasUnsavedEdits());
}

// ==== The save question ====

// Closing the editor of getPresetDialog, with another editor (sendPresetDialog) open or closed
// before it with edits, with edits of its own or none, answered as given.
TEST_F(ControlEditorTest, TheLastEditorToCloseAsksAboutTheEditsNotSaved) {
  // kOpen leaves the second editor open, so the one under test is not the last to close.
  // kClosedWithEdits closes it beforehand, so its edits are already pending.
  enum class Other { kNone, kOpen, kClosedWithEdits };
  struct Case {
    const char *name;
    Other other;
    bool ownEdits;
    int32_t answer;
    bool asked;
    const char *listed;  // after "...controls: ", before "Would you..."
    bool closed;
    // The names pending after the close, in the order they were recorded: the editor that closed
    // first comes first. The question lists them the other way round, with the closing editor's
    // own name at the top.
    std::vector<std::string> recorded;
    bool exportFailureShown;
  };
  const std::string own = TopLevelKey("getPresetDialog");
  const std::string other = TopLevelKey("sendPresetDialog");
  // Cancel and a failed export both keep the editor open and record nothing. No closes it and
  // leaves its edits pending, and so does closing while another editor is open, which asks
  // nothing. The answer field has no effect in the cases where no question comes.
  const std::vector<Case> cases = {
      {"nothing to save", Other::kNone, false, IDYES, false, "", true, {}, false},
      {"own edits, No", Other::kNone, true, IDNO, true, "\nROOT|Default|getPresetDialog", true, {own}, false},
      {"own edits, Cancel", Other::kNone, true, IDCANCEL, true, "\nROOT|Default|getPresetDialog", false, {}, false},
      {"own edits, Yes without an application editor", Other::kNone, true, IDYES, true,
       "\nROOT|Default|getPresetDialog", false, {}, true},
      {"another editor open", Other::kOpen, true, IDYES, false, "", true, {own}, false},
      {"pending edits only, No", Other::kClosedWithEdits, false, IDNO, true, "\nROOT|Default|sendPresetDialog",
       true, {other}, false},
      {"own and pending edits, No", Other::kClosedWithEdits, true, IDNO, true,
       "\nROOT|Default|getPresetDialog\nROOT|Default|sendPresetDialog", true, {other, own}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The pending edits are shared by all editors, so a name left from an earlier case would turn
    // up in this one's question.
    LControlEditDlg::ClearPendingEdits();
    RCPtr<LControlEditDlg> otherEditor;
    if (c.other != Other::kNone) {
      otherEditor = OpenEditorOf({L"sendPresetDialog"});
      ASSERT_FALSE(otherEditor.IsNull());
    }
    const RCPtr<LControlEditDlg> editor = OpenEditorOf({L"getPresetDialog"});
    ASSERT_FALSE(editor.IsNull());
    // The other editor is closed only now, with the editor under test already open. It is
    // therefore not the last one, closes without a question, and its edits become pending.
    if (c.other == Other::kClosedWithEdits) {
      ClickAppearance(*otherEditor, L"buttonIsEnabled");
      ASSERT_TRUE(otherEditor->EndDialog(0));
      IdleAll();
    }
    if (c.ownEdits) ClickAppearance(*editor, L"buttonIsEnabled");
    // The recorded boxes pile up over the cases, so only those from this position on belong to the
    // close that follows.
    const size_t boxesBefore = mServices.mApplication.GetMessageBoxes().size();
    // An answer waits only for a question that comes.
    if (c.asked) mServices.mApplication.QueueMessageBoxAnswer(c.answer);
    const bool closed = editor->EndDialog(0);
    IdleAll();
    const auto &boxes = mServices.mApplication.GetMessageBoxes();
    std::vector<std::string> captions;
    for (size_t i = boxesBefore; i < boxes.size(); ++i) captions.push_back(Narrow(boxes[i].caption));
    std::vector<std::string> expectedCaptions;
    if (c.asked) expectedCaptions.push_back("Save Changes ");
    if (c.exportFailureShown) expectedCaptions.push_back("Export Failed");
    EXPECT_EQ(captions, expectedCaptions);
    // The second condition keeps the index in range when the expected question did not come; the
    // comparison of the captions has then already reported it.
    if (c.asked && boxes.size() > boxesBefore) {
      EXPECT_EQ(Narrow(boxes[boxesBefore].text), std::string("There are have been edits to this controls: ") +
                                                      c.listed + "Would you like to save the Skin file ? ");
      EXPECT_EQ(boxes[boxesBefore].type, MB_YESNOCANCEL);
    }
    // With Cancel or a failed export EndDialog returns false and the editor stays open, which the
    // clean-up below has to allow for.
    EXPECT_EQ(closed, c.closed);
    EXPECT_EQ(NarrowAll(LControlEditDlg::GetPendingEditNames()), c.recorded);
    EXPECT_EQ(LControlEditDlg::HasPendingEdits(), !c.recorded.empty());
    // Whatever stayed open closes without a question now.
    LControlEditDlg::ClearPendingEdits();
    // An editor that stayed open still has its edits. Taking its present state as the baseline,
    // with the pending names cleared above, lets CloseAll finish without a question.
    if (!closed) editor->ResetBaseline();
    if (c.other == Other::kOpen) otherEditor->ResetBaseline();
    EXPECT_TRUE(LControlEditDlg::CloseAll());
    IdleAll();
    LControlEditDlg::ClearPendingEdits();
  }
}

TEST_F(ControlEditorTest, CloseAllAsksTheNewestFirstAndStopsAtAnEditorThatStaysOpen) {
  // With no editor open there is nothing to refuse, so the result is true.
  EXPECT_TRUE(LControlEditDlg::CloseAll());
  // The order of opening matters here: the refusing editor has to lie between the oldest and the
  // newest, so that one editor closes before the refusal and one is not reached after it.
  const RCPtr<LControlEditDlg> oldest = OpenEditorOf({L"getPresetDialog"});
  const RCPtr<LControlEditDlg> refusing = OpenEditorOf({L"sendPresetDialog"});
  const RCPtr<LControlEditDlg> newest = OpenEditorOf({L"dialogAbout"});
  ASSERT_FALSE(oldest.IsNull() || refusing.IsNull() || newest.IsNull());
  ASSERT_EQ(LControlEditDlg::GetOpenEditorCount(), 3);
  const RCPtr<LCloseRefuser> refuser(new LCloseRefuser());
  // Listens for the closing notification of this one editor only, so the other two are free to
  // close.
  refuser->RegisterNotification(NotificationDistributorRCPtr(refusing.Get()), kNidDialogClosing);

  EXPECT_FALSE(LControlEditDlg::CloseAll());
  // The newest has closed, the middle one refused, and the oldest was not reached: 3 editors
  // become 2.
  EXPECT_EQ(LControlEditDlg::GetOpenEditorCount(), 2);
  EXPECT_EQ(refuser->mAsked, 1);
  // A null control matches no editor, although the two that are left were opened by descriptor and
  // have no live control.
  EXPECT_EQ(LControlEditDlg::FindEditorForControl(nullptr).Get(), nullptr);
  // Opening by descriptor raises an editor that is already open, so getting the same pointer back
  // shows it survived. The count afterwards confirms that nothing new was opened.
  EXPECT_EQ(LControlEditDlg::OpenForDescriptor(Registered({L"getPresetDialog"}), EditorPath()).Get(),
            oldest.Get());
  EXPECT_EQ(LControlEditDlg::OpenForDescriptor(Registered({L"sendPresetDialog"}), EditorPath()).Get(),
            refusing.Get());
  EXPECT_EQ(LControlEditDlg::GetOpenEditorCount(), 2);

  // Without this the editor would refuse again and the final CloseAll would return false.
  refuser->RemoveRegistration(NotificationDistributorRCPtr(refusing.Get()), kNidDialogClosing);
  EXPECT_TRUE(LControlEditDlg::CloseAll());
  EXPECT_FALSE(LControlEditDlg::HasOpenEditors());
}

// ==== Fonts ====

// The path [Default, getPresetDialog, presetSlot]: the application skin's font over the system
// font, then the dialog's, then the slot's, each over the one before.
TEST_F(ControlEditorTest, TheInheritedFontIsTheChainOfFontsAlongThePath) {
  const RCPtr<LAppSkin> skin = ProgramSkin();
  ASSERT_FALSE(skin.IsNull());
  // Starts from a new descriptor and sets only what the case needs. What is left unset is what the
  // next font in the chain lets through from the one before.
  const auto font = [](std::function<void(LFontDescriptor &)> set) {
    RCPtr<LFontDescriptor> made = LFontDescriptor::Create();
    set(*made);
    return made;
  };
  // The last four fields are results: the size of the skin's font alone, then the size, face and
  // style at the end of the path.
  struct Case {
    const char *name;
    RCPtr<LFontDescriptor> skinFont;
    RCPtr<LFontDescriptor> dialogFont;
    RCPtr<LFontDescriptor> slotFont;
    float skinSize;
    float inheritedSize;
    const char *inheritedFace;
    int32_t inheritedStyle;
  };
  // In the first case the dialog sets only a style, so the size stays 10 and the slot's relative
  // 1.5 makes it 15. In the second the absolute 20 replaces 10, and 12 replaces 20, while the
  // dialog's face remains. In the third 8 times 2 gives 16. A style that no font in the chain sets
  // stays at -1.
  const Case cases[] = {
      {"1.5 relative over 10", font([](LFontDescriptor &f) { f.SetSize(10.0f); f.SetFaceName(L"Skin Face"); }),
       font([](LFontDescriptor &f) { f.SetStyle(1); }),
       font([](LFontDescriptor &f) { f.SetSize(1.5f); f.SetSizeRelative(true); }), 10.0f, 15.0f,
       "Skin Face", 1},
      {"the dialog's face and size, then 12", font([](LFontDescriptor &f) { f.SetSize(10.0f); }),
       font([](LFontDescriptor &f) { f.SetFaceName(L"Dialog Face"); f.SetSize(20.0f); }),
       font([](LFontDescriptor &f) { f.SetSize(12.0f); }), 10.0f, 12.0f, "Dialog Face", -1},
      // A skin without a font leaves the system font, which the desktop does not tell here.
      {"no skin font", nullptr, font([](LFontDescriptor &f) { f.SetSize(8.0f); }),
       font([](LFontDescriptor &f) { f.SetSize(2.0f); f.SetSizeRelative(true); }), 0.0f, 16.0f, "", -1},
  };
  const RCPtr<LControlDescriptor> dialog = Registered({L"getPresetDialog"});
  const RCPtr<LControlDescriptor> slot = Registered({L"getPresetDialog", L"presetSlot"});
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The fonts are set on the registered objects, because ResolvePathFonts is given only names
    // and looks the skin and the controls up by them.
    skin->SetFont(c.skinFont);
    dialog->SetFont(c.dialogFont);
    slot->SetFont(c.slotFont);
    RCPtr<LFontDescriptor> inherited;
    RCPtr<LFontDescriptor> skinFont;
    LControlEditDlg::ResolvePathFonts(MakeEditorPath({L"Default", L"getPresetDialog", L"presetSlot"}),
                                      inherited, skinFont);
    ASSERT_FALSE(inherited.IsNull() || skinFont.IsNull());
    EXPECT_FLOAT_EQ(skinFont->GetSize(), c.skinSize);
    EXPECT_FLOAT_EQ(inherited->GetSize(), c.inheritedSize);
    EXPECT_EQ(Narrow(inherited->GetFaceName()), c.inheritedFace);
    EXPECT_EQ(inherited->GetStyle(), c.inheritedStyle);
    // The registered fonts are read, never changed.
    if (!c.slotFont.IsNull()) {
      // The same object must still be there, so the chain has to be merged into a font of its own
      // and not into the slot's.
      EXPECT_EQ(slot->GetFontDescriptor().Get(), c.slotFont.Get());
    }

    // The editor of a child of the slot inherits that font; the slot's own editor draws with it.
    const RCPtr<LControlEditDlg> slotEditor = OpenEditorOf({L"getPresetDialog", L"presetSlot"});
    ASSERT_FALSE(slotEditor.IsNull());
    // The slot's own font is the last one on the path, so the font its editor draws with has the
    // same size as the one resolved above.
    EXPECT_FLOAT_EQ(slotEditor->GetEffectiveFont()->GetSize(), c.inheritedSize);
    RCPtr<LFontDescriptor> parentFont;
    RCPtr<LFontDescriptor> baseFont;
    slotEditor->GetInheritedFonts(parentFont, baseFont);
    // The base font is the skin's alone, before the dialog's or the slot's is laid over it: 10 and
    // not 15 in the first case.
    EXPECT_FLOAT_EQ(baseFont->GetSize(), c.skinSize);
    // An editor left open would be returned again in the next case instead of a new one that
    // starts with the fonts set there.
    EXPECT_TRUE(LControlEditDlg::CloseAll());
    IdleAll();
  }
  // A path that names no application skin leaves both fonts as they were.
  RCPtr<LFontDescriptor> inherited;
  // Both start as null, so finding them null after the call shows that they were not assigned.
  RCPtr<LFontDescriptor> skinFont;
  LControlEditDlg::ResolvePathFonts(MakeEditorPath({L"NoSuchSkin", L"getPresetDialog"}), inherited, skinFont);
  EXPECT_TRUE(inherited.IsNull());
  EXPECT_TRUE(skinFont.IsNull());
}

TEST_F(ControlEditorTest, ALiveRootControlInheritsTheSystemFontAsParentAndBase) {
  const RCPtr<LControl> live = OpenLive(L"getPresetDialog");
  const RCPtr<LControlEditDlg> editor = LControlEditDlg::OpenForControl(live);
  ASSERT_FALSE(editor.IsNull());
  RCPtr<LFontDescriptor> parentFont;
  RCPtr<LFontDescriptor> baseFont;
  editor->GetInheritedFonts(parentFont, baseFont);
  // The root has no parent control whose font could come between, so both results are the same
  // object and not just equal fonts.
  EXPECT_EQ(parentFont.Get(), baseFont.Get());
  // The live control's own font is what it is drawn with.
  const RCPtr<LFontDescriptor> effective = editor->GetEffectiveFont();
  // The expected values are read from the live control and not written out, so the test does not
  // depend on which system font the machine has.
  EXPECT_EQ(Narrow(effective->GetFaceName()), Narrow(live->GetFont()->GetFaceName()));
  EXPECT_FLOAT_EQ(effective->GetSize(), live->GetFont()->GetSize());
}

}  // namespace
}  // namespace ZR::Testing
