// The control editor's look list page on the program's dialog button ("getButton", a
// Framework.Button of the skin "PresetEditor.Button.Dialog", which "buttonCancel" shares): what
// the page shows, showing a slot, another base look for a slot, the look list dialog, renaming or
// branching the skin, renaming the class and a look, and one text for every look.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/LookTextDescriptor.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/EditLookListDlg.h"
#include "ZRFramework/Controls/EditorPanelSupport.h"
#include "ZRFramework/Controls/Label.h"
#include "ZRFramework/Controls/ListBox.h"
#include "ZRFramework/Controls/LookEditPanel.h"
#include "ZRFramework/Controls/MultiColumnListBox.h"
#include "ZRFramework/Controls/RenameSkinDlg.h"
#include "ZRFramework/Controls/TextBox.h"
#include "tests/zr_editors/ControlEditorTestSupport.h"

namespace ZR::Testing {
namespace {

// Drives the look list page through its own child controls, then compares what the page shows with
// the editor's working descriptor and the registered descriptors, since an edit must reach both.
// The fixture holds the editor, its page and the page's slot panel; the helpers dereference these,
// so a test opens the editor and page before it uses them. Handlers for modal dialogs are queued
// with ScriptDialogs before the click that opens the dialog. Tests that edit mostly end with
// ResetBaseline, so that closing the editor raises no save question.
constexpr const wchar_t *kButtonSkin = L"PresetEditor.Button.Dialog";

// Row i of the result is row i of the list, so a position found in the vector can be handed to
// SetSelectedIndex as it is.
std::vector<std::string> ComboRows(const LComboBox &combo) {
  std::vector<std::string> rows;
  const RCPtr<LListBox> &list = combo.GetListBox();
  // The null check sits in the loop condition: a combo without a list box gives an empty vector,
  // and a size check in the test then fails instead of a null dereference.
  for (int32_t i = 0; list.IsNull() ? false : i < list->GetItemCount(); ++i) {
    rows.push_back(Narrow(list->GetItemData(i)->ToString()));
  }
  return rows;
}

// A missing skin, a missing look list and an empty look list all give 0, so the tests can compare
// counts without checking each level first.
int32_t LookCount(const LControlDescriptor &descriptor) {
  const RCPtr<LSkinDescriptor> &skin = descriptor.GetSkin();
  return skin.IsNull() || skin->GetLookList().IsNull() ? 0 : skin->GetLookList()->GetCount();
}

class ControlEditorLooksTest : public ControlEditorTest {
 protected:
  // Opens by descriptor, not by live control, so the slots get index names. Null is returned only
  // when the editor did not open; a page that is not found leaves mPage and mSelect null while the
  // editor is still returned.
  RCPtr<LControlEditDlg> OpenButtonEditor() {
    mEditor = OpenEditorOf({L"getPresetDialog", L"getButton"});
    if (mEditor.IsNull()) return nullptr;
    mPage = ShowPage(*mEditor, L"looklist");
    mSelect = mPage.IsNull() ? RCPtr<LControl>() : mPage->GetChild(L"panelAddRemoveSelectLook");
    return mEditor;
  }
  // Looks on the page itself. The combos for the slot and its look name sit one level deeper, in
  // the panel that SelectCombo searches, so the two helpers are not interchangeable.
  RCPtr<LComboBox> PageCombo(const wchar_t *name) const { return ChildAs<LComboBox>(*mPage, name); }
  RCPtr<LComboBox> SelectCombo(const wchar_t *name) const { return ChildAs<LComboBox>(*mSelect, name); }
  std::string LooksLabel() const { return Narrow(mSelect->GetChild(L"labelNumLooks")->GetText()); }
  // Gives null both when there is no tab control and when the page of that name is not a look edit
  // panel, because the dynamic_cast then fails.
  RCPtr<LLookEditPanel> LookPanel(const wchar_t *name) const {
    const RCPtr<LTabControl> tabs = ChildAs<LTabControl>(*mPage, L"tabControl");
    return tabs.IsNull() ? RCPtr<LLookEditPanel>() : RCPtr<LLookEditPanel>(dynamic_cast<LLookEditPanel *>(tabs->GetPage(name).Get()));
  }

  // The references are dropped before the base class tears down, so the fixture no longer keeps an
  // editor or its controls alive while the rest is taken apart.
  void TearDown() override {
    mEditor = nullptr;
    mPage = nullptr;
    mSelect = nullptr;
    ControlEditorTest::TearDown();
  }

  // The three pointers belong together: mPage is found in mEditor and mSelect in mPage. When
  // another editor is opened, all three have to be set again.
  RCPtr<LControlEditDlg> mEditor;
  RCPtr<LControl> mPage;
  RCPtr<LControl> mSelect;
};

TEST_F(ControlEditorLooksTest, ThePageShowsTheSkinItsLooksAndNoSuffixes) {
  ASSERT_FALSE(OpenButtonEditor().IsNull());
  const RCPtr<LComboBox> skins = PageCombo(L"comboTextBoxSkin");
  EXPECT_EQ(Narrow(skins->GetText()), Narrow(kButtonSkin));
  const std::vector<std::string> skinRows = ComboRows(*skins);
  EXPECT_NE(std::find(skinRows.begin(), skinRows.end(), "PresetEditor.Button.Small"), skinRows.end());
  // The skin is chosen from the list, not typed.
  EXPECT_TRUE(skins->GetTextBox()->IsReadOnly());
  EXPECT_EQ(LooksLabel(), "14 Looks");
  // No live button stands behind this editor, so slots are named by a two-digit index counted from
  // zero: 14 looks run from 00 to 13.
  const std::vector<std::string> slots = ComboRows(*SelectCombo(L"comboBoxSelectedLook"));
  ASSERT_EQ(slots.size(), 14u);
  EXPECT_EQ(slots.front(), "Look Index 00:");
  EXPECT_EQ(slots.back(), "Look Index 13:");
  EXPECT_EQ(SelectCombo(L"comboBoxSelectedLook")->GetSelectedIndex(), 0);
  // The look name is that of the slot's base look, here the base of slot 0, which is selected when
  // the page opens.
  EXPECT_EQ(Narrow(SelectCombo(L"comboBoxLookName")->GetText()), "Button.Off");
  // The program's skin has no active suffixes; neither has a skin index past the skins.
  const RCPtr<LComboBox> suffixes = PageCombo(L"comboBoxShowActiveSuffixes");
  EXPECT_EQ(Narrow(suffixes->GetText()), "No Active Suffixes");
  EXPECT_FALSE(suffixes->IsEnabled(false));
  // The index is changed behind the editor's back, so RefreshLookList is called to make the page
  // work out the suffixes again.
  mFactory->SetCurrentSkinIndex(7);
  mEditor->RefreshLookList();
  EXPECT_EQ(Narrow(suffixes->GetText()), "No Active Suffixes");
  // Neither showing the page nor refreshing it may count as an edit.
  EXPECT_FALSE(mEditor->HasUnsavedEdits());
}

TEST_F(ControlEditorLooksTest, TheSlotsOfALiveButtonAreNamedByTheButton) {
  const RCPtr<LControl> live = OpenLive(L"getPresetDialog");
  ASSERT_FALSE(live.IsNull());
  // Opening for the live control is what makes the difference here: the same 14 slots now carry
  // names supplied by the button instead of "Look Index 00:" and so on. The page and panel are
  // fetched by hand because OpenButtonEditor opens by descriptor.
  mEditor = LControlEditDlg::OpenForControl(live->GetChild(L"getButton"));
  ASSERT_FALSE(mEditor.IsNull());
  mPage = ShowPage(*mEditor, L"looklist");
  mSelect = mPage->GetChild(L"panelAddRemoveSelectLook");
  const std::vector<std::string> slots = ComboRows(*SelectCombo(L"comboBoxSelectedLook"));
  ASSERT_EQ(slots.size(), 14u);
  EXPECT_EQ(slots[0], "BUTTON_OFF");
  EXPECT_EQ(slots[13], "BUTTON_ON_DISABLED");
}

TEST_F(ControlEditorLooksTest, ShowingASlotKeepsThePartsItOverrides) {
  // Slot 3 of the registered skin shows no text over its base look.
  const RCPtr<LControlDescriptor> registered = Registered({L"getPresetDialog", L"getButton"});
  const RCPtr<LLookDescriptor> &slot = *registered->GetSkin()->GetLookList()->GetConstPtrAt(3);
  // Set on the registered look before the editor opens, so the working copy starts out with the
  // override.
  slot->SetTextOverride(EmptyTextDescriptor());
  ASSERT_FALSE(OpenButtonEditor().IsNull());
  SelectCombo(L"comboBoxSelectedLook")->SetSelectedIndex(3);
  const RCPtr<LLookDescriptor> &shown = *mEditor->GetWorkingDescriptor()->GetSkin()->GetLookList()->GetConstPtrAt(3);
  // Compares pointers, not texts: the override has to be the shared empty descriptor itself. A
  // different descriptor that merely reads as empty would fail.
  EXPECT_EQ(shown->GetTextOverride().Get(), EmptyTextDescriptor().Get());
  EXPECT_EQ(Narrow(SelectCombo(L"comboBoxLookName")->GetText()), Narrow(shown->GetBase()->GetName()));
  EXPECT_FALSE(mEditor->HasUnsavedEdits());
}

TEST_F(ControlEditorLooksTest, PickingAnotherBaseLookForASlotKeepsTheSlotsOwnOverrides) {
  // The skin developer's overrides of slot 3: no text, and a client area of its own.
  const RCPtr<LControlDescriptor> registered = Registered({L"getPresetDialog", L"getButton"});
  const RCPtr<LLookDescriptor> &slot = *registered->GetSkin()->GetLookList()->GetConstPtrAt(3);
  slot->SetTextOverride(EmptyTextDescriptor());
  // The override starts as the very part the base look has. Once the slot gets another base, only
  // a kept override can still return this pointer, which the loop below checks.
  slot->SetClientPartOverride(slot->GetBase()->GetClientPart());
  const ConstRCPtr<LDockedPart> clientPart = slot->GetClientPartOverride();
  ASSERT_FALSE(clientPart.IsNull());
  // Taken before the pick, since afterwards the slot's base look is a different one.
  const String oldBase = slot->GetBase()->GetName();
  ASSERT_FALSE(OpenButtonEditor().IsNull());
  SelectCombo(L"comboBoxSelectedLook")->SetSelectedIndex(3);

  const RCPtr<LComboBox> names = SelectCombo(L"comboBoxLookName");
  const std::vector<std::string> rows = ComboRows(*names);
  // The search starts at the second row, so row 0 is not picked even if its name differs. The old
  // base is skipped because choosing it again would change nothing.
  const auto other = std::find_if(rows.begin() + 1, rows.end(), [&](const std::string &row) { return row != Narrow(oldBase); });
  ASSERT_NE(other, rows.end());
  // The distance from the first row is the row index: a match in the second row selects index 1.
  names->SetSelectedIndex(static_cast<int32_t>(other - rows.begin()));

  // The pick must show in the working copy and in the registered descriptor fetched before the
  // edit, so both go through the same checks. Slot 3 is fetched anew from each.
  for (const RCPtr<LControlDescriptor> &descriptor : {mEditor->GetWorkingDescriptor(), registered}) {
    const RCPtr<LLookDescriptor> &picked = *descriptor->GetSkin()->GetLookList()->GetConstPtrAt(3);
    EXPECT_EQ(Narrow(picked->GetBase()->GetName()), *other);
    EXPECT_EQ(picked->GetTextOverride().Get(), EmptyTextDescriptor().Get());
    EXPECT_EQ(picked->GetClientPartOverride().Get(), clientPart.Get());
  }
  EXPECT_TRUE(mEditor->HasUnsavedEdits());
  mEditor->ResetBaseline();
}

TEST_F(ControlEditorLooksTest, ALookListShorterThanTheShownSlotShowsItsLastSlot) {
  ASSERT_FALSE(OpenButtonEditor().IsNull());
  // Slot 10 is valid among 14 looks but not among the 3 that remain, so the page has to move its
  // selection.
  SelectCombo(L"comboBoxSelectedLook")->SetSelectedIndex(10);
  std::string title;
  // Runs inside the modal loop that the click on buttonEditLookList starts, and must press OK
  // itself, or the loop would have nothing to end it.
  ScriptDialogs({[&](LControl &dialog) {
    title = Narrow(dialog.GetText());
    auto &looks = dynamic_cast<LEditLookListDlg &>(dialog);
    const RCPtr<LMultiColumnListBox> rows = ChildAs<LMultiColumnListBox>(dialog, L"multiColumnListBoxLooksLookNames");
    // The last row is selected and removed until 3 are left, which takes 11 passes from 14 looks.
    // The count is read again each time because RemoveLook shortens the list.
    while (rows->GetItemCount() > 3) {
      rows->SetSelection(rows->GetItemCount() - 1, -1, true);
      looks.RemoveLook();
    }
    ClickOn(*dialog.GetChild(L"buttonOK"));
  }});
  ClickOn(*mSelect->GetChild(L"buttonEditLookList"));
  EXPECT_EQ(title, "Edit Look List of PresetEditor.Button.Dialog : getButton");
  EXPECT_EQ(LookCount(*mEditor->GetWorkingDescriptor()), 3);
  // Index 10 is past the end of a list of 3, so the selection falls back to 2, the last slot, and
  // not to 0.
  EXPECT_EQ(SelectCombo(L"comboBoxSelectedLook")->GetSelectedIndex(), 2);
  EXPECT_EQ(ComboRows(*SelectCombo(L"comboBoxSelectedLook")).size(), 3u);
  EXPECT_EQ(LooksLabel(), "3 Looks");
  EXPECT_TRUE(mEditor->HasUnsavedEdits());
  // The skin's other users follow.
  EXPECT_EQ(LookCount(*Registered({L"getPresetDialog", L"buttonCancel"})), 3);
  mEditor->ResetBaseline();
}

// Renaming getButton's skin "PresetEditor.Button.Dialog" to "PresetEditor.Button.Renamed" after
// the look list was cut to 3 looks, with each of the three options: getButton always takes the
// new name; buttonCancel, which shared the skin, is renamed too (0), keeps the old skin as
// edited (1), or has it back as it was (2).
TEST_F(ControlEditorLooksTest, RenamingOrBranchingTheSkin) {
  // The last two fields are what buttonCancel must have after the rename; getButton's outcome is
  // the same in each case and is checked directly.
  struct Case {
    const char *name;
    const wchar_t *option;
    const char *otherSkin;
    int32_t otherLooks;
  };
  const Case cases[] = {
      {"rename all instances", L"buttonRenameAllInstances", "PresetEditor.Button.Renamed", 3},
      {"branch", L"buttonBranchToNewSkin", "PresetEditor.Button.Dialog", 3},
      {"branch and revert the others", L"buttonBranchAndRevertAllOthers", "PresetEditor.Button.Dialog", 14},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case cuts the look list and renames a skin in the registered descriptors, so the tree
    // is loaded and the classes are registered afresh. Otherwise the second case would not start
    // from 14 looks.
    LoadSkinTree();
    RegisterStandardAndEditorClasses(*mFactory);
    ASSERT_FALSE(OpenButtonEditor().IsNull());
    std::string title;
    // Two handlers for two dialogs, used in order: the first answers the look list dialog, the
    // second the rename dialog opened by the later click.
    ScriptDialogs({[&](LControl &dialog) {
                     auto &looks = dynamic_cast<LEditLookListDlg &>(dialog);
                     const RCPtr<LMultiColumnListBox> rows =
                         ChildAs<LMultiColumnListBox>(dialog, L"multiColumnListBoxLooksLookNames");
                     while (rows->GetItemCount() > 3) {
                       rows->SetSelection(rows->GetItemCount() - 1, -1, true);
                       looks.RemoveLook();
                     }
                     ClickOn(*dialog.GetChild(L"buttonOK"));
                   },
                   [&](LControl &dialog) {
                     title = Narrow(dialog.GetText());
                     TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxNewSkinName"), L"PresetEditor.Button.Renamed");
                     ClickOn(*dialog.GetChild(c.option));
                     ClickOn(*dialog.GetChild(L"buttonOK"));
                   }});
    ClickOn(*mSelect->GetChild(L"buttonEditLookList"));
    // Before the rename the cut has already reached buttonCancel. The 14 looks expected in the
    // last case can therefore only come from a real revert, not from a list left untouched.
    ASSERT_EQ(LookCount(*Registered({L"getPresetDialog", L"buttonCancel"})), 3);
    ClickOn(*mPage->GetChild(L"buttonRenameSkin"));
    EXPECT_EQ(title, "Rename/Branch Skin");
    EXPECT_EQ(Narrow(mEditor->GetWorkingDescriptor()->GetSkin()->GetSkinName()), "PresetEditor.Button.Renamed");
    EXPECT_EQ(Narrow(PageCombo(L"comboTextBoxSkin")->GetText()), "PresetEditor.Button.Renamed");
    const RCPtr<LControlDescriptor> getButton = Registered({L"getPresetDialog", L"getButton"});
    EXPECT_EQ(Narrow(getButton->GetSkin()->GetSkinName()), "PresetEditor.Button.Renamed");
    EXPECT_EQ(LookCount(*getButton), 3);
    const RCPtr<LControlDescriptor> other = Registered({L"getPresetDialog", L"buttonCancel"});
    EXPECT_EQ(Narrow(other->GetSkin()->GetSkinName()), c.otherSkin);
    EXPECT_EQ(LookCount(*other), c.otherLooks);
    mEditor->ResetBaseline();
    // The fixture's references go before CloseAll, and the idle pass follows it, so the next case
    // loads its tree with no editor left open.
    mEditor = nullptr;
    mPage = nullptr;
    mSelect = nullptr;
    EXPECT_TRUE(LControlEditDlg::CloseAll());
    IdleAll();
  }
}

TEST_F(ControlEditorLooksTest, RenamingTheClassRenamesEveryDescriptorOfItAndAsksForAnExport) {
  const RCPtr<LControlEditDlg> editor = OpenEditorOf({L"getPresetDialog"});
  ASSERT_FALSE(editor.IsNull());
  const RCPtr<LControl> page = ShowPage(*editor, L"class");
  ScriptDialogs({[&](LControl &dialog) {
    EXPECT_EQ(Narrow(dialog.GetText()), "Rename Control Class");
    // The class dialog uses the same text box name as the skin dialog, so the caption check above
    // is what tells the two apart.
    TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxNewSkinName"), L"VXEL.RenamedDialog");
    ClickOn(*dialog.GetChild(L"buttonOK"));
  }});
  ClickOn(*page->GetChild(L"renameClassButton"));
  EXPECT_EQ(Narrow(ChildAs<LTextBox>(*page, L"textBoxClassName")->GetText()), "VXEL.RenamedDialog");
  EXPECT_EQ(Narrow(Registered({L"getPresetDialog"})->GetClassName()), "VXEL.RenamedDialog");
  EXPECT_EQ(Narrow(editor->GetWorkingDescriptor()->GetClassName()), "VXEL.RenamedDialog");
  // Without an application editor the export it asks for is not made, and says so.
  EXPECT_EQ(MessageBoxCaptions(), std::vector<std::string>{"Export Failed"});
  editor->ResetBaseline();
}

TEST_F(ControlEditorLooksTest, RenameLookRenamesTheRegisteredLookOnItsOwnCommandOnly) {
  ASSERT_FALSE(OpenButtonEditor().IsNull());
  const RCPtr<LComboBox> names = SelectCombo(L"comboBoxLookName");
  ASSERT_EQ(Narrow(names->GetText()), "Button.Off");
  const RCPtr<LMenuDescriptor> &menu = names->GetContextMenu();
  ASSERT_FALSE(menu.IsNull());
  EXPECT_EQ(Narrow(menu->GetItem(0)->GetText()), "Rename Look...");
  // Sends the editor the notification a chosen menu item would cause, with the menu and item index
  // 0 as its payload. The editor has to read the item's command from that payload, as the
  // notification id is the same for both menus.
  const auto choose = [&](const RCPtr<LMenuDescriptor> &chosen) {
    LControl::SendNotificationTo(mEditor.Get(), kNidRenameComponent,
                                 ConstRCPtr<LRefCountedObject>(LMenuActivationParam::Create(
                                     ConstRCPtr<LMenuDescriptor>(chosen.Get()), 0).Get()));
  };
  // The same notification from an item of another command changes nothing.
  const RCPtr<LMenuDescriptor> other(new LMenuDescriptor());
  other->InsertItem(0, L"Other", L"NID_SOMETHING_ELSE", true, false);
  // The number of windows made stands in for "no dialog opened": the wrong command must leave it
  // unchanged. No handler is scripted for this call.
  const size_t windowsBefore = mServices.mMadeForSkin.size();
  choose(other);
  EXPECT_EQ(mServices.mMadeForSkin.size(), windowsBefore);

  ScriptDialogs({[&](LControl &dialog) {
    TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxNewSkinName"), L"Button.OffRenamed");
    ClickOn(*dialog.GetChild(L"buttonOK"));
  }});
  choose(menu);
  EXPECT_TRUE(LLookDescriptorBase::FindByName(L"Button.Off", false).IsNull());
  EXPECT_FALSE(LLookDescriptorBase::FindByName(L"Button.OffRenamed", false).IsNull());
  EXPECT_EQ(Narrow(names->GetText()), "Button.OffRenamed");
  // The look registry is reached through static functions and not through the fixture, so the old
  // name is put back for the tests that follow.
  LLookDescriptorBase::Rename(L"Button.OffRenamed", L"Button.Off");
}

TEST_F(ControlEditorLooksTest, OneTextForEveryLook) {
  ASSERT_FALSE(OpenButtonEditor().IsNull());
  const RCPtr<LControlDescriptor> working = mEditor->GetWorkingDescriptor();
  const LookList &looks = *working->GetSkin()->GetLookList();
  // Kept before the copy, because the slots may be given other base looks and the first text could
  // then no longer be read from slot 0.
  const ConstRCPtr<LLookTextDescriptor> firstText = (*looks.GetConstPtrAt(0))->GetText();
  ASSERT_FALSE(firstText.IsNull());

  // From the base look: every slot is based on a look with that text, its own parts kept.
  (*looks.GetConstPtrAt(5))->SetTextOverride(EmptyTextDescriptor());
  // Slot 5 was given an empty override just before, so that the copy into the base looks can be
  // shown to leave a slot's own override alone.
  LookPanel(L"originalLook")->Distribute(LNotification::Create(kNidCopyTextDescriptorReq));
  const ConstRCPtr<LLookTextDescriptor> copied = (*looks.GetConstPtrAt(0))->GetBase()->GetText();
  ASSERT_FALSE(copied.IsNull());
  EXPECT_EQ(Narrow(copied->ToString()), Narrow(firstText->ToString()));
  for (int32_t i = 0; i < looks.GetCount(); ++i) {
    const RCPtr<LLookDescriptor> &slot = *looks.GetConstPtrAt(static_cast<uint32_t>(i));
    // Registered looks are shared by their values: a text equal to the copied one will do.
    ASSERT_FALSE(slot->GetBase()->GetText().IsNull()) << i;
    EXPECT_EQ(Narrow(slot->GetBase()->GetText()->ToString()), Narrow(copied->ToString())) << i;
  }
  EXPECT_EQ((*looks.GetConstPtrAt(5))->GetTextOverride().Get(), EmptyTextDescriptor().Get());

  // From the overrides: every slot takes the text the override panel edits as its own.
  const RCPtr<LLookEditPanel> overrides = LookPanel(L"overrideLook");
  overrides->Distribute(LNotification::Create(kNidCopyTextDescriptorReq));
  for (int32_t i = 0; i < looks.GetCount(); ++i) {
    const RCPtr<LLookDescriptor> &slot = *looks.GetConstPtrAt(static_cast<uint32_t>(i));
    // Here the pointers must match, unlike the base looks above: the slots share the one
    // descriptor the panel edits. This also replaces the empty override slot 5 had until now.
    EXPECT_EQ(slot->GetTextOverride().Get(), overrides->GetTextDescriptor().Get()) << i;
  }
}

}  // namespace
}  // namespace ZR::Testing
