// The control editor's look list page: which skin the control uses (chosen, renamed or branched
// under a new name), its looks (how many, the slot being edited, the registered look a slot is
// based on, renaming a look, the whole list in a dialog, one text for every look) and the
// active suffixes of the current application skin.
#include "ZRFramework/ControlBase/ApplicationDescriptor.h"
#include "ZRFramework/ControlBase/LookDescriptor.h"
#include "ZRFramework/ControlBase/LookTextDescriptor.h"
#include "ZRFramework/ControlBase/NonClientList.h"
#include "ZRFramework/ControlBase/SkinComponentSource.h"
#include "ZRFramework/ControlBase/SkinUtils.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/ControlEditDlg.h"
#include "ZRFramework/Controls/DescriptorEditorServices.h"
#include "ZRFramework/Controls/DescriptorEditorSupport.h"
#include "ZRFramework/Controls/EditLookListDlg.h"
#include "ZRFramework/Controls/EditorPanelSupport.h"
#include "ZRFramework/Controls/Label.h"
#include "ZRFramework/Controls/ListBox.h"
#include "ZRFramework/Controls/LookEditPanel.h"
#include "ZRFramework/Controls/RenameSkinDlg.h"
#include "ZRFramework/Controls/TabControl.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/ObjectBase/TaggableStringArray.h"
#include "ZRFramework/System/AutoBusyIndicator.h"
#include "ZRFramework/Utilities/Storage/TextTemplate.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;
using StringArray = StringArrayT<wchar_t, char>;

constexpr const char *kLoadingLookListText = "Loading LookList Edit Dialog...";
constexpr const wchar_t *kNoActiveSuffixesText = L"No Active Suffixes";
constexpr const wchar_t *kSkinKind = L"Skin";
constexpr const wchar_t *kLookKind = L"Look";

// The page's controls may be absent, so a null combo is accepted here and callers pass theirs
// unchecked.
void ShowComboRows(const RCPtr<LComboBox> &combo, const StringArray &rows) {
  if (combo.IsNull()) return;
  combo->SetItemsFromArray(RCPtr<LComboBox::DataArray>(MakeTaggableStringArray(rows).Get()));
}

// A dialog's modal loop runs the other editors; when an edit there took the skin the dialog was
// about from this editor's working copy, nothing is changed and the user is told.
void ReportSkinChangedMeanwhile(const String &skinName, const wchar_t *caption) {
  ReportChangedMeanwhile(
      String(L"The skin \"") + skinName + String(L"\" changed in another editor while the dialog was open."),
      caption);
}

// What an entry shows of a part: its own part, else its base's.
template <class Part>
ConstRCPtr<Part> OwnOrBase(const ConstRCPtr<Part> &own, const ConstRCPtr<Part> &fromBase) {
  // The result is still null when neither the entry nor its base has the part.
  return own.IsNull() ? fromBase : own;
}

}  // namespace

// ==== Filling the page ====

ZRRESULT LControlEditDlg::RefreshLookList() {
  if (mWorkingDescriptor.IsNull()) return S_OK;
  // Holds a reference to the editor until the method returns, because the selection changes below
  // send notifications that run other code.
  const RCPtr<LControl> self(this);
  // While this scope lives, OnEditCommand ignores the skin box, so filling the page is not taken
  // for the user choosing a skin.
  const CEditorUpdateScope updating(mUpdating);
  const RCPtr<LSkinDescriptor> &skin = mWorkingDescriptor->GetSkin();
  ShowSkinNames(skin.IsNull() ? String() : skin->GetSkinName());
  SetEditorSwitch(mButtonIsExternalFile, !skin.IsNull() && skin->IsStoredExternally());
  ShowActiveSuffixes();

  const RCPtr<LookList> looks = skin.IsNull() ? RCPtr<LookList>() : skin->GetLookList();
  const uint32_t count = looks.IsNull() ? 0 : static_cast<uint32_t>(looks->GetCount());
  if (!mLabelNumLooks.IsNull()) {
    String pattern;
    mLabelNumLooks->GetStringTableText(pattern, L"LABEL");
    mLabelNumLooks->SetText(FormatTextTemplate(pattern, {count}));
  }
  // Read before the rows are replaced, since filling the box may lose the selection. A slot
  // outside the new list falls back to 0: with 3 looks, slot 2 stays and slot 5 becomes 0.
  int32_t slot = SelectedRow(mComboBoxSelectedLook);
  StringArray slotNames;
  for (uint32_t i = 0; i < count; ++i) slotNames.AddItem(LookSlotName(i));
  ShowComboRows(mComboBoxSelectedLook, slotNames);
  StringArray lookNames;
  LLookDescriptorBase::GetAll(lookNames, false);
  ShowComboRows(mComboBoxLookName, lookNames);

  // The slot shown stays, or the first one; selecting it shows it again.
  if (slot < 0 || slot >= static_cast<int32_t>(count)) slot = 0;
  if (!mComboBoxSelectedLook.IsNull()) {
    // Going through -1 makes the next call a real change even when the slot number is the same.
    // That change notifies OnEditCommand, which calls ShowLookSlot; for -1 itself ShowLookSlot
    // returns at once.
    mComboBoxSelectedLook->SetSelectedIndex(-1);
    mComboBoxSelectedLook->SetSelectedIndex(slot);
  }
  return S_OK;
}

void LControlEditDlg::ShowSkinNames(const String &current) {
  if (mComboTextBoxSkin.IsNull() || mWorkingDescriptor.IsNull()) return;
  // RenameSkin calls this without a scope of its own. Without this one, setting the text could
  // reach ChangeSkinName as if the user had typed a name.
  const CEditorUpdateScope updating(mUpdating);
  StringArray names;
  SkinUtils::GetSkinNames(mWorkingDescriptor->GetClassName(), names);
  mComboTextBoxSkin->SetText(current);
  ShowComboRows(mComboTextBoxSkin, names);
  // Set again after the rows, so that the box ends on the current name whatever filling the rows
  // did to its text.
  mComboTextBoxSkin->SetText(current);
}

// Lists the suffixes of the application skin in use. No application, no services, an index out of
// range or a null skin all leave the list empty, and the box is then disabled with a fixed text.
void LControlEditDlg::ShowActiveSuffixes() {
  if (mComboBoxShowActiveSuffixes.IsNull()) return;
  StringArray suffixes;
  const RCPtr<LApplicationDescriptor> application = GetInstalledApplicationDescriptor();
  IDescriptorEditorServices *services = GetDescriptorEditorServices();
  // With no services the index is -1, which the range check below turns away just like an index
  // past the end: with 3 skins, 0 to 2 pass and 3 does not.
  const int32_t index = services == nullptr ? -1 : services->GetCurrentSkinIndex();
  // An index past the skins has no suffixes to show.
  if (!application.IsNull() && index >= 0 && index < application->GetAppSkins().GetCount()) {
    const RCPtr<LAppSkin> &appSkin = *application->GetAppSkins().GetConstPtrAt(static_cast<uint32_t>(index));
    if (!appSkin.IsNull()) suffixes = appSkin->GetName().suffixes;
  }
  ShowComboRows(mComboBoxShowActiveSuffixes, suffixes);
  if (suffixes.GetCount() > 0) {
    mComboBoxShowActiveSuffixes->SetEnabled(true);
    String label;
    mComboBoxShowActiveSuffixes->GetStringTableText(label, L"LABEL");
    // The box shows its label rather than one of the suffixes; the rows are there to be read, and
    // OnEditCommand does nothing with a selection here.
    mComboBoxShowActiveSuffixes->SetText(label);
  } else {
    mComboBoxShowActiveSuffixes->SetText(String(kNoActiveSuffixesText));
    mComboBoxShowActiveSuffixes->SetEnabled(false);
  }
}

// Slots are named by the running control where there is one. Otherwise the zero-based index is
// shown with at least two digits, so slot 3 reads "Look Index 03:".
String LControlEditDlg::LookSlotName(uint32_t index) const {
  if (!mRuntimeControl.IsNull()) return mRuntimeControl->GetLookName(index);
  return String::Format(L"Look Index %02u:", index);
}

// Shows a look name whether or not it has a row. Both callers hold a CEditorUpdateScope meanwhile,
// so the change is not taken for a choice of another look.
void LControlEditDlg::SelectLookName(const String &name) {
  if (mComboBoxLookName.IsNull()) return;
  const RCPtr<LListBox> &rows = mComboBoxLookName->GetListBox();
  const int32_t row = rows.IsNull() ? -1 : rows->FindString(name, true);
  if (row >= 0) {
    mComboBoxLookName->SetSelectedIndex(row);
  } else {
    // The selection is dropped first and the text set last, so that clearing the selection cannot
    // wipe the name. An empty name, used for an entry without a base, normally ends up here.
    mComboBoxLookName->SetSelectedIndex(-1);
    mComboBoxLookName->SetText(name);
  }
}

void LControlEditDlg::ShowLookSlot() {
  const int32_t slot = SelectedRow(mComboBoxSelectedLook);
  if (slot < 0 || mWorkingDescriptor.IsNull()) return;
  const RCPtr<LControl> self(this);
  const RCPtr<LFontDescriptor> font = GetEffectiveFont();
  const RCPtr<LSkinDescriptor> &skin = mWorkingDescriptor->GetSkin();
  const RCPtr<LookList> looks = skin.IsNull() ? RCPtr<LookList>() : skin->GetLookList();
  RCPtr<LLookDescriptor> entry;
  // Checked against the list as well as the box, because the rows may have been built from an
  // earlier list than the one the skin has now.
  if (!looks.IsNull() && slot < looks->GetCount()) entry = *looks->GetConstPtrAt(static_cast<uint32_t>(slot));
  if (entry.IsNull()) {
    // An empty slot has nothing to show: the one before it is shown (none before the first).
    mComboBoxSelectedLook->SetSelectedIndex(slot - 1);
    // The new selection comes back to this method through OnEditCommand. If slots 2 and 1 are
    // empty, choosing 2 leads to 1 and then to 0; an empty slot 0 leads to -1, which the first
    // check stops.
    return;
  }
  // Both panels get the same entry; the flag tells them apart, false for the original look and
  // true for the overrides.
  const ConstRCPtr<LLookDescriptor> shown(entry.Get());
  if (!mOriginalLook.IsNull()) mOriginalLook->SetLook(shown, false, ConstRCPtr<LFontDescriptor>(font.Get()));
  if (!mOverrideLook.IsNull()) mOverrideLook->SetLook(shown, true, ConstRCPtr<LFontDescriptor>(font.Get()));
  // The name box follows the slot without taking it for a choice of another look: that would
  // give the slot its base look again without the parts it overrides.
  const CEditorUpdateScope updating(mUpdating);
  SelectLookName(entry->GetBase().IsNull() ? String() : entry->GetBase()->GetName());
}

// ==== Commands ====

NHRESULT LControlEditDlg::OnEditCommand(const NotificationDistributorRCPtr &sender,
                                        const ConstNotificationRCPtr &) {
  if (mWorkingDescriptor.IsNull()) return 1;
  // The commands below can open modal dialogs, so the editor keeps a reference to itself until
  // they return.
  const RCPtr<LControl> self(this);
  if (IsEditorSender(sender, mComboTextBoxSkin.Get())) {
    // Only the skin box is checked against mUpdating. The slot box must not be, because
    // RefreshLookList relies on its notification to show the slot while that scope is still held.
    if (!mUpdating) ChangeSkinName();
  } else if (IsEditorSender(sender, mButtonIsExternalFile.Get())) {
    // The flag is shown, not edited.
  } else if (IsEditorSender(sender, mButtonEditLookList.Get())) {
    EditLookList();
  } else if (IsEditorSender(sender, mComboBoxSelectedLook.Get())) {
    ShowLookSlot();
  } else if (IsEditorSender(sender, mButtonRenameSkin.Get())) {
    RenameSkin();
  } else if (IsEditorSender(sender, mRenameClassButton.Get())) {
    RenameClass();
  }
  return 1;
}

// A name that SkinUtils can supply loads a copy of that skin into the working copy; an unknown
// name keeps the current skin's content and branches it under the new name.
void LControlEditDlg::ChangeSkinName() {
  // Held by its own reference, not by a reference to the descriptor's pointer, because CopyFrom
  // below replaces the skin while its looks are still being used.
  const RCPtr<LSkinDescriptor> skin = mWorkingDescriptor->GetSkin();
  if (skin.IsNull() || mComboTextBoxSkin.IsNull()) return;
  const String name = mComboTextBoxSkin->GetText();
  // Without this check, a notification with the name unchanged would reload the skin over the
  // edits made in the working copy.
  if (name == skin->GetSkinName()) return;
  const RCPtr<LSkinDescriptor> copy =
      SkinUtils::GetSkinDescriptorCopy(mWorkingDescriptor->GetClassName(), name);
  if (!copy.IsNull()) {
    // Deselecting first keeps the page from showing a slot of the outgoing skin. RefreshLookList
    // then finds no selection and starts at slot 0.
    if (!mComboBoxSelectedLook.IsNull()) mComboBoxSelectedLook->SetSelectedIndex(-1);
    // The slots keep what they override, index by index.
    if (!skin->GetLookList().IsNull()) copy->CopyLookOverrides(ConstRCPtr<LookList>(skin->GetLookList().Get()));
    // Comes after the overrides are copied, so that the working copy receives the skin already
    // complete.
    mWorkingDescriptor->CopyFrom(copy);
    RefreshLookList();
  } else {
    TakeSkinUnderNewName(name);
  }
  RequestUpdate(true);
}

// Puts a renamed copy of the current skin, edits included, into the working copy. Showing the name
// is left to the caller: ChangeSkinName has it in the box already, and RenameSkin calls
// ShowSkinNames.
void LControlEditDlg::TakeSkinUnderNewName(const String &name) {
  const RCPtr<LSkinDescriptor> skin = mWorkingDescriptor->GetSkin();
  if (skin.IsNull()) return;
  if (!mComboBoxSelectedLook.IsNull()) mComboBoxSelectedLook->SetSelectedIndex(-1);
  mWorkingDescriptor->CopyFrom(skin->CreateCopy(name, false));
}

void LControlEditDlg::RenameSkin() {
  const RCPtr<LControl> self(this);
  const RCPtr<LSkinDescriptor> asked = mWorkingDescriptor->GetSkin();
  if (asked.IsNull()) return;
  const RCPtr<LRenameSkinDlg> dialog = OpenEditorDialog<LRenameSkinDlg>(L"dialogRenameSkin");
  if (dialog.IsNull()) return;
  StringArray names;
  SkinUtils::GetSkinNames(mWorkingDescriptor->GetClassName(), names);
  const String askedName = asked->GetSkinName();
  // Name and identity are kept as text from before the dialog, since the skin object may be edited
  // or replaced while the dialog runs.
  const String askedIdentity = SkinIdentityText(asked);
  dialog->Setup(String(kSkinKind), askedName, names);
  dialog->ShowOptions(true);
  if (dialog->RunModal() != 1) return;
  String newName;
  int32_t choice = 0;
  if (dialog->GetRenameChoice(newName, choice) < 0 || newName.IsEmpty()) return;
  // The working copy now: another editor's edit may have reloaded it meanwhile.
  const RCPtr<LSkinDescriptor> skin = mWorkingDescriptor.IsNull() ? RCPtr<LSkinDescriptor>() : mWorkingDescriptor->GetSkin();
  // Compares identity text and not pointers: a reload may put a new object in place for the same
  // skin, and the rename may then still go ahead.
  if (skin.IsNull() || !(SkinIdentityText(skin) == askedIdentity)) {
    ReportSkinChangedMeanwhile(askedName, L"Rename Skin");
    return;
  }
  // The mass changes below pass over these two descriptors. The working copy gets its new name
  // separately, and the baseline keeps the skin as it was saved.
  const ControlDescriptorExclusions spared = {mWorkingDescriptor.Get(), mBaselineDescriptor.Get()};
  // Taken before the working copy changes, because the other descriptors are found by the old
  // identifier.
  const ConstRCPtr<LSkinIdentifier> oldIdentifier = skin->GetSkinIdentifier();
  // Choice 0 renames the skin for every descriptor that uses it. Any other choice branches only
  // this control to the new name, and choice 2 first puts the saved skin back on the other users,
  // provided the baseline has one.
  if (choice == 0) {
    LControlDescriptor::ReplaceSkinIdentifierInDescriptors(oldIdentifier, newName, spared);
    // The working copy is renamed too, or the next apply cycle would carry the old name back
    // to the descriptors just renamed.
    mWorkingDescriptor->CopyFrom(skin->CreateCopy(newName, false));
  } else {
    if (choice == 2 && !mBaselineDescriptor.IsNull() && !mBaselineDescriptor->GetSkin().IsNull()) {
      // Every other user of the old skin goes back to it as it was saved.
      LControlDescriptor::ApplySkinToDescriptors(oldIdentifier, mBaselineDescriptor->GetSkin(), spared);
    }
    TakeSkinUnderNewName(newName);
  }
  ShowSkinNames(newName);
  RequestUpdate(true);
}

// The dialog's list reaches the skin only after it is confirmed and the skin is still the one
// asked about; until then nothing in the working copy is set here.
void LControlEditDlg::EditLookList() {
  const RCPtr<LControl> self(this);
  const RCPtr<LSkinDescriptor> asked = mWorkingDescriptor->GetSkin();
  if (asked.IsNull()) return;
  const RCPtr<LEditLookListDlg> dialog = OpenEditorDialog<LEditLookListDlg>(L"dialogEditLookList");
  if (dialog.IsNull()) return;
  String pattern;
  dialog->GetStringTableText(pattern, L"LABEL");
  const String askedName = asked->GetSkinName();
  const String askedIdentity = SkinIdentityText(asked);
  const String title = FormatTextTemplate(pattern, {askedName, mWorkingDescriptor->GetControlName()});
  dialog->SetText(title);
  if (const RCPtr<LRootWindow> &window = dialog->GetRootWindowSlot(); !window.IsNull()) {
    if (IWindowOSServices *services = window->GetWindowServices()) services->SetTitle(title);
  }
  {
    // The block ends the busy indicator once the rows are filled, before the modal loop starts.
    const CAutoBusyIndicator busy(kLoadingLookListText);
    RCPtr<LookList> looks = asked->GetLookList();
    // A skin without a list gets an empty one for the dialog only; it is stored in the skin only
    // through the confirmed result.
    if (looks.IsNull()) looks = new LookList();
    dialog->FillLookRows(looks, mRuntimeControl);
  }
  if (dialog->RunModal() != 1) return;
  RCPtr<LookList> edited;
  dialog->GetLookList(edited);
  if (edited.IsNull()) return;
  // The list goes into the working copy shown now: another editor's edit may have reloaded it.
  const RCPtr<LSkinDescriptor> skin = mWorkingDescriptor.IsNull() ? RCPtr<LSkinDescriptor>() : mWorkingDescriptor->GetSkin();
  if (skin.IsNull() || !(SkinIdentityText(skin) == askedIdentity)) {
    ReportSkinChangedMeanwhile(askedName, L"Edit Look List");
    return;
  }
  // This compares the list objects, not their contents: getting the skin's own list back means
  // there is nothing to store.
  if (edited.Get() == skin->GetLookList().Get()) return;
  skin->SetLookList(edited);

  int32_t slot = SelectedRow(mComboBoxSelectedLook);
  const int32_t count = edited->GetCount();
  StringArray slotNames;
  for (int32_t i = 0; i < count; ++i) slotNames.AddItem(LookSlotName(static_cast<uint32_t>(i)));
  if (!mLabelNumLooks.IsNull()) {
    String label;
    mLabelNumLooks->GetStringTableText(label, L"LABEL");
    mLabelNumLooks->SetText(FormatTextTemplate(label, {static_cast<uint32_t>(count)}));
  }
  if (!mComboBoxSelectedLook.IsNull()) {
    // Cleared before the rows are replaced, so that no row of the old list stays selected while
    // the box is filled.
    mComboBoxSelectedLook->SetSelectedIndex(-1);
    // A slot past the end moves to the last look, unlike in RefreshLookList, where it goes to the
    // first. With slot 4 and 3 looks it becomes 2; with an empty list it becomes -1, no selection.
    if (slot >= count) slot = count - 1;
    ShowComboRows(mComboBoxSelectedLook, slotNames);
    // Cleared once more in case filling the rows selected one, so that the final call is a change
    // and makes ShowLookSlot show the new entry.
    mComboBoxSelectedLook->SetSelectedIndex(-1);
    mComboBoxSelectedLook->SetSelectedIndex(slot);
  }
  RequestUpdate(false);
}

NHRESULT LControlEditDlg::OnRenameLookMenu(const NotificationDistributorRCPtr &,
                                           const ConstNotificationRCPtr &notification) {
  if (mWorkingDescriptor.IsNull() || mComboBoxLookName.IsNull()) return 1;
  if (!IsMenuCommand(notification, kNidRenameComponent)) return 1;
  const RCPtr<LControl> self(this);
  const String oldName = mComboBoxLookName->GetText();
  StringArray names;
  LLookDescriptorBase::GetAll(names, true);
  String newName;
  if (!AskNewComponentName(String(kLookKind), oldName, names, newName)) return 1;
  // Works by name on the registered looks and not on the slot being edited, which is why no slot
  // is touched here.
  LLookDescriptorBase::Rename(oldName, newName);
  // Begins only after the name has been asked for, so that editor commands arriving before then
  // are not ignored. It covers the refill, which must not count as choosing another look.
  const CEditorUpdateScope updating(mUpdating);
  StringArray named;
  LLookDescriptorBase::GetAll(named, false);
  ShowComboRows(mComboBoxLookName, named);
  // Needs the rows filled after the rename, or the new name would have no row to select.
  SelectLookName(newName);
  return 1;
}

NHRESULT LControlEditDlg::OnCopyTextDescriptorRequest(const NotificationDistributorRCPtr &sender,
                                                      const ConstNotificationRCPtr &) {
  if (mWorkingDescriptor.IsNull()) return 1;
  // The sender decides both where the text comes from and how it is written: the override panel's
  // text becomes an override in each slot, while the original panel's text goes into a new base
  // for each slot.
  const bool fromOverride = IsEditorSender(sender, mOverrideLook.Get());
  if (!fromOverride && !IsEditorSender(sender, mOriginalLook.Get())) return 1;
  ConstRCPtr<LLookTextDescriptor> text;
  if (fromOverride) {
    // The override panel gives no look: the text it edits is what it holds.
    text = mOverrideLook->GetTextDescriptor();
  } else {
    ConstRCPtr<LLookDescriptor> look;
    if (mOriginalLook->GetLook(look) < 0 || look.IsNull()) return 1;
    // The look's own text wins, and its base's text is used only when it has none.
    text = look->GetTextOverride();
    if (text.IsNull() && !look->GetBase().IsNull()) text = look->GetBase()->GetText();
  }
  // The shared empty descriptor stands for no text, so it is turned into null before it is given
  // to the slots.
  if (text.Get() == EmptyTextDescriptor().Get()) text = nullptr;
  const RCPtr<LSkinDescriptor> &skin = mWorkingDescriptor->GetSkin();
  if (skin.IsNull() || skin->GetLookList().IsNull()) return 1;
  LookList &looks = *skin->EditLookList();
  for (int32_t i = 0; i < looks.GetCount(); ++i) {
    // A reference into the list, so that assigning to it at the end of the loop replaces the
    // list's entry.
    RCPtr<LLookDescriptor> &slot = *looks.GetPtrAt(static_cast<uint32_t>(i));
    if (slot.IsNull()) continue;
    if (fromOverride) {
      slot->SetTextOverride(text);
      continue;
    }
    const ConstRCPtr<LLookDescriptorBase> &base = slot->GetBase();
    // The new base takes the parts the slot shows now. If the slot overrides client part B of its
    // base with A, the new base is built with A.
    const ConstRCPtr<LDockedPart> client =
        OwnOrBase(slot->GetClientPartOverride(), base.IsNull() ? ConstRCPtr<LDockedPart>() : base->GetClientPart());
    ConstRCPtr<LNonClientList> nonClient = OwnOrBase(
        slot->GetNonClientListOverride(), base.IsNull() ? ConstRCPtr<LNonClientList>() : base->GetNonClientList());
    if (nonClient.Get() == EmptyNonClientList().Get()) nonClient = nullptr;
    // A new base is built instead of changing the old one, which other entries may share and which
    // would then change with it. If none can be made, the slot keeps its entry.
    const RCPtr<LLookDescriptorBase> rebased = LLookDescriptorBase::Create(client, nonClient, text);
    if (rebased.IsNull()) continue;
    RCPtr<LLookDescriptor> entry(new LLookDescriptor(ConstRCPtr<LLookDescriptorBase>(rebased.Get())));
    // Carries the slot's overrides over to the new entry before it replaces the old one; otherwise
    // they would be lost with it.
    entry->CopyOverridesFrom(slot.Get());
    slot = entry;
  }
  return 1;
}

NHRESULT LControlEditDlg::OnLookListTabSelected(const NotificationDistributorRCPtr &,
                                                const ConstNotificationRCPtr &) {
  if (mLookTabControl.IsNull()) return 1;
  // The first tab is for the looks themselves, any other for the overrides; the header text and
  // the enabled controls follow from this.
  const bool first = mLookTabControl->GetSelectedTabIndex() == 0;
  const RCPtr<LControl> header =
      mPanelAddRemoveSelectLook.IsNull() ? RCPtr<LControl>()
                                         : mPanelAddRemoveSelectLook->GetChild(L"labelEditLookListHeader");
  if (!header.IsNull()) {
    String text;
    header->GetStringTableText(text, first ? L"LABEL" : L"LABEL_OVERRIDES");
    header->SetText(text);
  }
  // Choosing a base look and editing the list belong to the first tab, so both controls are
  // disabled on the others.
  if (!mComboBoxLookName.IsNull()) mComboBoxLookName->SetEnabled(first);
  if (!mButtonEditLookList.IsNull()) mButtonEditLookList->SetEnabled(first);
  return 1;
}

}  // namespace ZR
