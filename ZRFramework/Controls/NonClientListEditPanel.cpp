/*
 * Lets a user choose a named list of docked parts, or edit the list one docked part at a time.
 * SetNonClientList fills the controls from a list and ShowDockedPart fills those of the selected
 * part. An edit goes the other way: OnDockingChanged, AddDockedPart and RemoveDockedPart build a
 * new list from a copy of the parts, show it through SetNonClientList and then send the owner a
 * value change, after which GetNonClientList gives the result. While mUpdating is set, the
 * handlers that would replace the edited list return at once, so filling the controls is not taken
 * for an edit.
 */
#include "ZRFramework/Controls/NonClientListEditPanel.h"

#include <iterator>
#include <stdexcept>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/DescriptorEditorSupport.h"
#include "ZRFramework/Controls/EditorPanelSupport.h"
#include "ZRFramework/Controls/Label.h"
#include "ZRFramework/Controls/ListBox.h"
#include "ZRFramework/Controls/NumericUpDown.h"
#include "ZRFramework/Controls/PartEditPanel.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Utilities/Storage/TextTemplate.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// The line numbers that the error texts raised in this file carry. They are part of the texts
// (what callers and logs compare), so they stay as they are wherever the raising code moves.
struct NonClientListEditPanelErrorLines {
  static constexpr int kRenameHandler = 109;
};

constexpr const char kNonClientPanelInitialize[] = "ZR::LNonClientListEditPanel::Initialize";
constexpr const wchar_t *kNonClientPanelClass = L"LNonClientListEditPanel";
constexpr const wchar_t *kRenameListLabel = L"Rename NonClientList...";
constexpr const wchar_t *kListKind = L"NonClientList";
constexpr const wchar_t *kNoListRow = L"<No NonClientList defined>";
constexpr const wchar_t *kDockedPartRow = L"Docked Part %d";

// Edge offsets run from -9999 to 9999, widths and heights from 1 to 9999.
constexpr double kDockingLimit = 9999.0;

// The docked parts of a list as a list can be built from.
LNonClientList::DockedParts CopyOfParts(const ConstRCPtr<LNonClientList> &list) {
  // Returned by value, so a caller can change the array while the list it came from stays as it
  // is. A null list gives an empty array.
  return list.IsNull() ? LNonClientList::DockedParts() : list->GetParts();
}

}  // namespace

LNonClientListEditPanel::LNonClientListEditPanel(const RCPtr<LControl> &parent, const String &name)
    : LPanel(parent, name) {}

LNonClientListEditPanel::~LNonClientListEditPanel() = default;

void LNonClientListEditPanel::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                                  const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LPanel::ReceiveNotification(sender, notification);
}

ZRRESULT LNonClientListEditPanel::UnregisterNotification(
    const NotificationDistributorRCPtr &distributor, NotificationID id) {
  // The table exists only between Initialize and ReleaseInternalReferences, but a handler may be
  // unregistered outside that time.
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LPanel::UnregisterNotification(distributor, id);
}

ZRRESULT LNonClientListEditPanel::ReleaseInternalReferences() {
  // Comes first because it still needs the name box, whose reference is dropped below.
  DetachEditorRenameMenu(mComboTextBoxName, *this, mMenuReceiverHeld);
  mPanelHeader.Reset();
  mPanelNameCollapseButton.Reset();
  mPanelEditNonClientList.Reset();
  mPanelDockedPartSelection.Reset();
  mButtonOverrideNonClientList.Reset();
  mButtonExpandCollapse.Reset();
  mComboTextBoxName.Reset();
  mButtonAddDockedPart.Reset();
  mComboBoxShowDockedPart.Reset();
  mLabelNumberDockedParts.Reset();
  mButtonRemoveDockedPart.Reset();
  mPanelDocking.Reset();
  mPanelPart.Reset();
  for (RCPtr<LButton> *button : {&mButtonEnabledBottom, &mButtonEnabledHeight, &mButtonEnabledLeft,
                                 &mButtonEnabledRight, &mButtonEnabledTop, &mButtonEnabledWidth}) {
    button->Reset();
  }
  for (RCPtr<LNumericUpDown> *box :
       {&mUpDownDockingBottom, &mUpDownDockingHeight, &mUpDownDockingLeft, &mUpDownDockingRight,
        &mUpDownDockingTop, &mUpDownDockingWidth}) {
    box->Reset();
  }
  for (RCPtr<LControl> &label : mOffsetLabels) label.Reset();
  mNonClientList = nullptr;
  mHandlerTable.Reset();
  return LPanel::ReleaseInternalReferences();
}

// Looks for a child only under a parent that was found. Members whose parent is missing stay null,
// so the other methods check a child for null before they use it directly.
void LNonClientListEditPanel::BindChildren() {
  const wchar_t *const owner = kNonClientPanelClass;
  mPanelHeader = FindEditorChild<LPanel>(*this, L"panelHeader", owner);
  mPanelNameCollapseButton = FindEditorChild<LPanel>(*this, L"panelNameCollapseButton", owner);
  if (!mPanelHeader.IsNull()) {
    mButtonOverrideNonClientList =
        FindEditorChild<LButton>(*mPanelHeader, L"buttonOverrideNonClientList", owner);
  }
  if (!mPanelNameCollapseButton.IsNull()) {
    mComboTextBoxName =
        FindEditorChild<LComboBox>(*mPanelNameCollapseButton, L"comboTextBoxName", owner);
    mButtonExpandCollapse =
        FindEditorChild<LButton>(*mPanelNameCollapseButton, L"buttonExpandCollapse", owner);
    // The button then changes its own value on a click, and that value change is what
    // OnOverrideOrExpand listens for.
    if (!mButtonExpandCollapse.IsNull()) mButtonExpandCollapse->SetAutoValueSet(true);
  }
  mPanelDockedPartSelection = FindEditorChild<LPanel>(*this, L"panelDockedPartSelection", owner);
  mPanelEditNonClientList = FindEditorChild<LPanel>(*this, L"panelEditNonClientList", owner);
  if (!mPanelDockedPartSelection.IsNull()) {
    const LControl &selection = *mPanelDockedPartSelection;
    mButtonAddDockedPart = FindEditorChild<LButton>(selection, L"buttonAddDockedPart", owner);
    mComboBoxShowDockedPart =
        FindEditorChild<LComboBox>(selection, L"comboBoxShowDockedPart", owner);
    mLabelNumberDockedParts = FindEditorChild<LLabel>(selection, L"labelNumberDockedParts", owner);
    mButtonRemoveDockedPart = FindEditorChild<LButton>(selection, L"buttonRemoveDockedPart", owner);
  }
  if (!mPanelEditNonClientList.IsNull()) {
    mPanelDocking = FindEditorChild<LPanel>(*mPanelEditNonClientList, L"panelDocking", owner);
    mPanelPart = FindEditorChild<LPartEditPanel>(*mPanelEditNonClientList, L"panelPart", owner);
  }
  if (mPanelDocking.IsNull()) return;
  const LControl &docking = *mPanelDocking;
  // The entries hold references to the members, so the loop below stores each found child straight
  // into its member.
  const struct {
    const wchar_t *name;
    RCPtr<LButton> &button;
  } switches[] = {{L"buttonEnabledBottom", mButtonEnabledBottom},
                  {L"buttonEnabledHeight", mButtonEnabledHeight},
                  {L"buttonEnabledLeft", mButtonEnabledLeft},
                  {L"buttonEnabledRight", mButtonEnabledRight},
                  {L"buttonEnabledTop", mButtonEnabledTop},
                  {L"buttonEnabledWidth", mButtonEnabledWidth}};
  for (const auto &entry : switches) {
    entry.button = FindEditorChild<LButton>(docking, entry.name, owner);
  }
  const struct {
    const wchar_t *name;
    RCPtr<LNumericUpDown> &box;
  } boxes[] = {{L"numericUpDownDockingBottom", mUpDownDockingBottom},
               {L"numericUpDownDockingHeight", mUpDownDockingHeight},
               {L"numericUpDownDockingLeft", mUpDownDockingLeft},
               {L"numericUpDownDockingRight", mUpDownDockingRight},
               {L"numericUpDownDockingTop", mUpDownDockingTop},
               {L"numericUpDownDockingWidth", mUpDownDockingWidth}};
  for (const auto &entry : boxes) {
    entry.box = FindEditorChild<LNumericUpDown>(docking, entry.name, owner);
  }
  // The order top, left, bottom, right is relied on by ShowDockedPart, which pairs
  // mOffsetLabels[0] to [3] with the edge switches by number.
  const wchar_t *const labels[] = {L"labelTopOffset", L"labelLeftOffset", L"labelBottomOffset",
                                   L"labelRightOffset"};
  for (size_t i = 0; i < std::size(labels); ++i) {
    mOffsetLabels[i] = FindEditorChild<LControl>(docking, labels[i], owner);
  }
}

// Needs the handler table and the bound children, so Initialize calls it after both are in place.
// A null child is passed over, and its handler is then never called from there.
void LNonClientListEditPanel::SubscribeChildren() {
  using Method = LNotificationHandler<LNonClientListEditPanel>::Method;
  const auto listen = [this](const auto &child, const wchar_t *name, Method method) {
    if (!child.IsNull()) mHandlerTable->AddHandler(method, EditorDistributorOf(child), name);
  };
  listen(mButtonOverrideNonClientList, kNidValueChange,
         &LNonClientListEditPanel::OnOverrideOrExpand);
  listen(mButtonExpandCollapse, kNidValueChange, &LNonClientListEditPanel::OnOverrideOrExpand);
  listen(mComboTextBoxName, kNidSelectionChange, &LNonClientListEditPanel::ApplyNameSelection);
  listen(mComboBoxShowDockedPart, kNidSelectionChange, &LNonClientListEditPanel::ShowDockedPart);
  for (const RCPtr<LButton> *button :
       {&mButtonEnabledBottom, &mButtonEnabledHeight, &mButtonEnabledLeft, &mButtonEnabledRight,
        &mButtonEnabledTop, &mButtonEnabledWidth}) {
    listen(*button, kNidValueChange, &LNonClientListEditPanel::OnDockingChanged);
  }
  for (const RCPtr<LNumericUpDown> *box :
       {&mUpDownDockingTop, &mUpDownDockingLeft, &mUpDownDockingBottom, &mUpDownDockingRight,
        &mUpDownDockingWidth, &mUpDownDockingHeight}) {
    listen(*box, kNidValueChange, &LNonClientListEditPanel::OnDockingChanged);
  }
  // A changed part takes the same way as a changed offset, since OnDockingChanged rebuilds the
  // whole docked part from all the controls.
  listen(mPanelPart, kNidValueChange, &LNonClientListEditPanel::OnDockingChanged);
  listen(mButtonAddDockedPart, kNidLeftClick, &LNonClientListEditPanel::OnAddRemoveClicked);
  listen(mButtonRemoveDockedPart, kNidLeftClick, &LNonClientListEditPanel::OnAddRemoveClicked);
}

ZRRESULT LNonClientListEditPanel::Initialize() {
  const ZRRESULT result = LPanel::Initialize();
  if (result < 0) return result;
  // Must exist before SubscribeChildren, which adds its handlers to it.
  mHandlerTable = new LNotificationHandler<LNonClientListEditPanel>(this);
  try {
    BindChildren();
    // The ranges are set before anything is subscribed, so a value change they may cause does not
    // reach OnDockingChanged. An offset may be negative; a size starts at 1.
    for (const RCPtr<LNumericUpDown> *box :
         {&mUpDownDockingTop, &mUpDownDockingLeft, &mUpDownDockingBottom, &mUpDownDockingRight}) {
      SetEditorRange(*box, -kDockingLimit, kDockingLimit);
    }
    SetEditorRange(mUpDownDockingWidth, 1.0, kDockingLimit);
    SetEditorRange(mUpDownDockingHeight, 1.0, kDockingLimit);
    SubscribeChildren();
    AttachEditorRenameMenu(mComboTextBoxName, *this, kRenameListLabel, mMenuReceiverHeld);
  } catch (const std::runtime_error &) {
    return E_FAIL;
  }
  // The rename command arrives at the panel itself and not from a child, so it is registered on
  // the receiver. This stands outside the try block: a failure here is raised and not turned into
  // E_FAIL.
  const ZRRESULT registered = mHandlerTable->RegisterHandlerOnReceiver(
      &LNonClientListEditPanel::OnRenameMenu, kNidRenameComponent);
  if (registered < 0) {
    ZR_RAISE_FAILED_RESULT_AT_LINE(registered, kNonClientPanelInitialize,
                                   NonClientListEditPanelErrorLines::kRenameHandler);
  }
  return S_OK;
}

void LNonClientListEditPanel::FillNames() {
  if (mComboTextBoxName.IsNull()) return;
  StringArrayT<wchar_t, char> names;
  // The row for no list must stay at index 0: ApplyNameSelection and OnOverrideOrExpand know it by
  // that index and not by its text.
  names.AddItem(kNoListRow);
  StringArrayT<wchar_t, char> named;
  LNonClientList::GetAll(named, false);
  for (int32_t i = 0; i < named.GetCount(); ++i) names.AddItem(*named.GetConstPtrAt(i));
  ShowNamesInCombo(mComboTextBoxName, names, mComboTextBoxName->GetText());
}

void LNonClientListEditPanel::ShowName(const String &name) {
  if (mComboTextBoxName.IsNull()) return;
  // A name that begins with "*", or that has no row, is shown as plain text with no row selected.
  // ApplyNameSelection then reads row -1 and looks the list up by this text, so the text must be
  // the list's exact name.
  if (name.StartsWith(String(L"*")) || SelectComboRow(mComboTextBoxName, name) < 0) {
    mComboTextBoxName->SetSelectedIndex(-1);
    mComboTextBoxName->SetText(name);
  }
}

bool LNonClientListEditPanel::HasDockedParts() const {
  return !mNonClientList.IsNull() && mNonClientList->GetParts().GetCount() > 0;
}

// The selected row as an index into the edited list's parts, or -1 when there are no parts, no box
// or no selection. A row past the end is brought back to the last part: row 2 with two parts left
// gives 1.
int32_t LNonClientListEditPanel::ShownDockedPartIndex() const {
  if (!HasDockedParts() || mComboBoxShowDockedPart.IsNull()) return -1;
  const int32_t count = mNonClientList->GetParts().GetCount();
  const int32_t row = mComboBoxShowDockedPart->GetSelectedIndex();
  return row >= count ? count - 1 : row;
}

// Shows one of three cases: the shared empty list, a list with docked parts, or none. For an
// override look, null means that nothing is overridden, while the empty list means overridden with
// no docked parts. The overridden argument counts only for an override look given a list with
// parts; in the other cases the switch follows from the list.
ZRRESULT LNonClientListEditPanel::SetNonClientList(const ConstRCPtr<LNonClientList> &list,
                                                   bool isOverrideLook, bool overridden) {
  const RCPtr<LControl> self(this);
  {
    // Covers all the filling below, so that the selections and switches set here do not come back
    // as edits through ApplyNameSelection, ShowDockedPart or OnDockingChanged.
    const CEditorUpdateScope updating(mUpdating);
    mIsOverrideLook = isOverrideLook;
    if (!isOverrideLook) {
      // A look of its own always has its list: the switch is on and out of sight.
      SetEditorSwitch(mButtonOverrideNonClientList, true);
      OpenEditorSection(mButtonOverrideNonClientList, false, 0);
    } else {
      // Off is the starting point for an override look; the cases below turn the switch on when
      // the list calls for it.
      SetEditorSwitch(mButtonOverrideNonClientList, false);
      OpenEditorSection(mButtonOverrideNonClientList, true, 0);
    }
    FillNames();
    // With no parts there is nothing to open, so the expand button is switched off and hidden.
    // Clearing the part selection also makes the next list with parts start at its first one.
    const auto showNoParts = [this] {
      SelectComboRow(mComboTextBoxName, kNoListRow);
      if (!mComboBoxShowDockedPart.IsNull()) mComboBoxShowDockedPart->SetSelectedIndex(-1);
      SetEditorSwitch(mButtonExpandCollapse, false);
      if (!mButtonExpandCollapse.IsNull()) mButtonExpandCollapse->SetVisible(false);
    };
    // The empty list is known by its address and not by having no parts. Outside an override look
    // it is kept as null, the same as no list.
    if (!list.IsNull() && list.Get() == EmptyNonClientList().Get()) {
      showNoParts();
      if (isOverrideLook) SetEditorSwitch(mButtonOverrideNonClientList, true);
      mNonClientList = isOverrideLook ? EmptyNonClientList() : nullptr;
    } else if (!list.IsNull() && list->GetParts().GetCount() > 0) {
      if (isOverrideLook) SetEditorSwitch(mButtonOverrideNonClientList, overridden);
      if (!mButtonExpandCollapse.IsNull()) mButtonExpandCollapse->SetVisible(true);
      mNonClientList = list;
      ShowName(list->GetName());
      const int32_t count = list->GetParts().GetCount();
      if (!mLabelNumberDockedParts.IsNull()) {
        String format;
        mLabelNumberDockedParts->GetStringTableText(format, L"LABEL");
        mLabelNumberDockedParts->SetText(FormatTextTemplate(format, {count}));
      }
      // The last docked part cannot be removed; RemoveDockedPart checks the count again for
      // itself.
      if (!mButtonRemoveDockedPart.IsNull()) mButtonRemoveDockedPart->SetEnabled(count > 1);
      if (!mComboBoxShowDockedPart.IsNull()) {
        mComboBoxShowDockedPart->SetItemCount(count);
        for (int32_t row = 0; row < count; ++row) {
          mComboBoxShowDockedPart->SetItemText(row, String::Format(kDockedPartRow, row + 1));
        }
        // A row that is still selected is kept, so that the user stays on the same row when an
        // edit runs through here. Only a missing selection goes to the first row.
        if (mComboBoxShowDockedPart->GetSelectedIndex() < 0) {
          mComboBoxShowDockedPart->SetSelectedIndex(0);
        }
      }
    } else {
      showNoParts();
      // A list that has no parts but is not the shared empty one is replaced by the shared one, so
      // that later comparisons by address hold. A null list leaves the switch off.
      if (isOverrideLook && !list.IsNull()) {
        mNonClientList = EmptyNonClientList();
        SetEditorSwitch(mButtonOverrideNonClientList, true);
      } else {
        mNonClientList = nullptr;
      }
    }
    // Called without a sender, this only opens or closes the sections to match the switches; the
    // branch that applies the name is meant for the override switch.
    OnOverrideOrExpand(nullptr, nullptr);
  }
  // Stands outside the scope above because ShowDockedPart returns at once while mUpdating is set.
  if (!mNonClientList.IsNull()) ShowDockedPart(nullptr, nullptr);
  return S_OK;
}

ZRRESULT LNonClientListEditPanel::GetNonClientList(ConstRCPtr<LNonClientList> &out) const {
  out = mNonClientList;
  // With the override switch off the answer is null even when a list is still held. The held list
  // and its name stay in the panel, so turning the switch on again brings them back.
  if (mIsOverrideLook && !IsEditorSwitchOn(mButtonOverrideNonClientList)) out = nullptr;
  return S_OK;
}

// The name row follows the override switch alone, while the docked part sections need the expand
// switch as well. When the override switch itself is the sender, the list is also chosen anew,
// since turning it on or off changes what row 0 stands for.
NHRESULT LNonClientListEditPanel::OnOverrideOrExpand(const NotificationDistributorRCPtr &sender,
                                                     const ConstNotificationRCPtr &notification) {
  const RCPtr<LControl> self(this);
  const bool overridden = IsEditorSwitchOn(mButtonOverrideNonClientList);
  const bool open = overridden && IsEditorSwitchOn(mButtonExpandCollapse);
  OpenEditorSection(mPanelDockedPartSelection, open);
  OpenEditorSection(mPanelDocking, open);
  if (!mPanelPart.IsNull()) mPanelPart->SetCollapsed(!open);
  OpenEditorSection(mPanelNameCollapseButton, overridden);
  if (IsEditorSender(sender, mButtonOverrideNonClientList.Get())) {
    // With no list held and another row showing, the first row is selected and the work is left to
    // its notification. The early return keeps the name from being applied twice. If row 0 is
    // already selected no change would be told, so the code below applies it directly.
    if (mNonClientList.IsNull() && !mComboTextBoxName.IsNull() &&
        mComboTextBoxName->GetSelectedIndex() != 0) {
      // Its notification makes the name's list the edited one.
      mComboTextBoxName->SetSelectedIndex(0);
      return 1;
    }
    ApplyNameSelection(sender, notification);
  }
  return 1;
}

// Makes the list named in the box the edited one and tells the owner. Row 0 gives the empty list
// when an override look has its switch on, and null otherwise. Any other row, including -1 for a
// name shown as plain text, is looked up by the text. Without a name box, row 0 is assumed.
NHRESULT LNonClientListEditPanel::ApplyNameSelection(const NotificationDistributorRCPtr &,
                                                     const ConstNotificationRCPtr &) {
  if (mUpdating) return 1;
  const RCPtr<LControl> self(this);
  ConstRCPtr<LNonClientList> list;
  const int32_t row = mComboTextBoxName.IsNull() ? 0 : mComboTextBoxName->GetSelectedIndex();
  if (row != 0) {
    list = LNonClientList::FindByName(mComboTextBoxName->GetText(), true);
  } else if (mIsOverrideLook && IsEditorSwitchOn(mButtonOverrideNonClientList)) {
    list = EmptyNonClientList();
  }
  ShowEditedListAndTell(list);
  return 1;
}

void LNonClientListEditPanel::ShowEditedListAndTell(const ConstRCPtr<LNonClientList> &list) {
  // The switch is read before SetNonClientList turns it off for an override look, and is handed in
  // to be restored. The owner is told last, so that it can already fetch the new list while it
  // handles the notification.
  SetNonClientList(list, mIsOverrideLook, IsEditorSwitchOn(mButtonOverrideNonClientList));
  TellOwner();
}

void LNonClientListEditPanel::TellOwner() { Distribute(LNotification::Create(kNidValueChange)); }

// Fills the part panel and the docking controls from the selected docked part. It changes no data,
// and mUpdating keeps the values set here from running OnDockingChanged.
NHRESULT LNonClientListEditPanel::ShowDockedPart(const NotificationDistributorRCPtr &sender,
                                                 const ConstNotificationRCPtr &notification) {
  const int32_t index = ShownDockedPartIndex();
  if (index < 0 || mUpdating) return 1;
  const RCPtr<LControl> self(this);
  const CEditorUpdateScope updating(mUpdating);
  // This refers into the edited list, so mNonClientList must not be replaced before the method
  // ends. While mUpdating is set, ApplyNameSelection and OnDockingChanged return before they could
  // do so.
  const LDockedPart &docked =
      **mNonClientList->GetParts().GetConstPtrAt(static_cast<uint32_t>(index));
  const ConstRCPtr<LVisualPartDescriptor> &part = docked.GetPart();
  if (!mPanelPart.IsNull()) {
    ConstRCPtr<LVisualPartDescriptor> current;
    if (mPartPanelFilled) mPanelPart->GetPart(current);
    // The part panel is filled again only for a different part, which spares it a reset after a
    // mere docking edit. The flag is needed for the first filling: a null part would equal the
    // null current value and the panel would never be set.
    if (part.Get() != current.Get() || !mPartPanelFilled) {
      mPanelPart->SetPart(part);
      mPartPanelFilled = true;
    }
  }
  OnOverrideOrExpand(sender, notification);
  const DockingInfo &docking = docked.GetDocking();
  SetEditorSwitch(mButtonEnabledTop, (docking.dockedEdges & kDockTop) != 0);
  SetEditorSwitch(mButtonEnabledLeft, (docking.dockedEdges & kDockLeft) != 0);
  SetEditorSwitch(mButtonEnabledBottom, (docking.dockedEdges & kDockBottom) != 0);
  SetEditorSwitch(mButtonEnabledRight, (docking.dockedEdges & kDockRight) != 0);
  SetEditorSwitch(mButtonEnabledWidth, docking.hasWidth);
  SetEditorSwitch(mButtonEnabledHeight, docking.hasHeight);
  const RCPtr<LControl> noLabel;
  // Each switch shows or hides its own box and label. The two sizes have no offset label, hence
  // the null reference.
  const struct {
    const RCPtr<LButton> &button;
    const RCPtr<LNumericUpDown> &box;
    const RCPtr<LControl> &label;
  } shown[] = {{mButtonEnabledTop, mUpDownDockingTop, mOffsetLabels[0]},
               {mButtonEnabledLeft, mUpDownDockingLeft, mOffsetLabels[1]},
               {mButtonEnabledBottom, mUpDownDockingBottom, mOffsetLabels[2]},
               {mButtonEnabledRight, mUpDownDockingRight, mOffsetLabels[3]},
               {mButtonEnabledWidth, mUpDownDockingWidth, noLabel},
               {mButtonEnabledHeight, mUpDownDockingHeight, noLabel}};
  for (const auto &entry : shown) {
    const bool on = IsEditorSwitchOn(entry.button);
    if (!entry.box.IsNull()) {
      entry.box->SetVisible(on);
      for (const RCPtr<LButton> *step : {&entry.box->GetButtonUp(), &entry.box->GetButtonDown()}) {
        if (!step->IsNull()) (*step)->SetAutoRepeat(true);
      }
    }
    if (!entry.label.IsNull()) entry.label->SetVisible(on);
  }
  SetEditorValue(mUpDownDockingTop, docking.offsetTop);
  SetEditorValue(mUpDownDockingLeft, docking.offsetLeft);
  SetEditorValue(mUpDownDockingBottom, docking.offsetBottom);
  SetEditorValue(mUpDownDockingRight, docking.offsetRight);
  // A size the docking leaves open is the part's own.
  SetEditorValue(mUpDownDockingWidth,
                 docking.hasWidth || part.IsNull() ? docking.width : part->GetWidth());
  // With hasHeight off and a part 24 high, the box holds 24. Switching the height on then makes
  // OnDockingChanged read 24, so the edit starts from the part's own size.
  SetEditorValue(mUpDownDockingHeight,
                 docking.hasHeight || part.IsNull() ? docking.height : part->GetHeight());
  return 1;
}

// Builds a new docked part from the controls, puts it in the selected place of a copy and makes a
// new list of that. The old list and its docked parts are not touched, as others may hold them.
NHRESULT LNonClientListEditPanel::OnDockingChanged(const NotificationDistributorRCPtr &,
                                                   const ConstNotificationRCPtr &) {
  const int32_t index = ShownDockedPartIndex();
  if (mUpdating || index < 0) return 1;
  const RCPtr<LControl> self(this);
  ConstRCPtr<LVisualPartDescriptor> part;
  if (!mPanelPart.IsNull()) mPanelPart->GetPart(part);
  DockingInfo docking;
  // One bit for each edge switched on: left and top together give kDockLeft | kDockTop, and no
  // switch gives 0.
  docking.dockedEdges = (IsEditorSwitchOn(mButtonEnabledLeft) ? kDockLeft : 0) |
                        (IsEditorSwitchOn(mButtonEnabledTop) ? kDockTop : 0) |
                        (IsEditorSwitchOn(mButtonEnabledRight) ? kDockRight : 0) |
                        (IsEditorSwitchOn(mButtonEnabledBottom) ? kDockBottom : 0);
  docking.hasWidth = IsEditorSwitchOn(mButtonEnabledWidth);
  docking.hasHeight = IsEditorSwitchOn(mButtonEnabledHeight);
  docking.offsetTop = EditorIntegerOf(mUpDownDockingTop);
  docking.offsetLeft = EditorIntegerOf(mUpDownDockingLeft);
  docking.offsetRight = EditorIntegerOf(mUpDownDockingRight);
  docking.offsetBottom = EditorIntegerOf(mUpDownDockingBottom);
  docking.width = EditorIntegerOf(mUpDownDockingWidth);
  docking.height = EditorIntegerOf(mUpDownDockingHeight);
  const ConstRCPtr<LDockedPart> edited = LDockedPart::Create(part, docking);
  LNonClientList::DockedParts parts = CopyOfParts(mNonClientList);
  *parts.GetPtrAt(static_cast<uint32_t>(index)) = edited;
  const ConstRCPtr<LNonClientList> list = LNonClientList::Create(parts);
  // Without a new list, or with the very list already being edited, nothing has changed and the
  // owner is not told.
  if (list.IsNull() || list.Get() == mNonClientList.Get()) return 1;
  mNonClientList = list;
  {
    const CEditorUpdateScope updating(mUpdating);
    // The name must be in the box before ApplyNameSelection runs below, because that finds the
    // list by the box's text. The scope stops the change of row or text from applying it too
    // early.
    ShowName(list->GetName());
  }
  // The list keeps its docked parts in their own order: the one edited may have moved, and stays
  // the one shown.
  const LNonClientList::DockedParts &sorted = list->GetParts();
  // The edited part is found by its address. If three parts are held and an edit to index 0 sorts
  // it to the end, moved becomes 2 and the third row is selected. If it is not found, moved stays
  // -1 and the row is left alone.
  int32_t moved = -1;
  for (int32_t i = 0; i < sorted.GetCount() && moved < 0; ++i) {
    if (sorted.GetConstPtrAt(static_cast<uint32_t>(i))->Get() == edited.Get()) moved = i;
  }
  if (moved >= 0 && moved != index && !mComboBoxShowDockedPart.IsNull()) {
    const CEditorUpdateScope updating(mUpdating);
    mComboBoxShowDockedPart->SetSelectedIndex(moved);
  }
  // Runs after both update scopes have closed, since it would do nothing inside them. It fills the
  // controls from the new list and tells the owner.
  ApplyNameSelection(nullptr, nullptr);
  return 1;
}

NHRESULT LNonClientListEditPanel::OnAddRemoveClicked(const NotificationDistributorRCPtr &sender,
                                                     const ConstNotificationRCPtr &) {
  const RCPtr<LControl> self(this);
  if (IsEditorSender(sender, mButtonAddDockedPart.Get())) {
    AddDockedPart();
  } else if (IsEditorSender(sender, mButtonRemoveDockedPart.Get())) {
    RemoveDockedPart();
  }
  return 1;
}

// Adds the last docked part once more, as a starting point to edit: two parts become three, and
// the new entry is the same object as the old last one until one of them is edited. Without any
// part there is nothing to copy, and the call does nothing.
ZRRESULT LNonClientListEditPanel::AddDockedPart() {
  if (!HasDockedParts()) return S_OK;
  const RCPtr<LControl> self(this);
  LNonClientList::DockedParts parts = CopyOfParts(mNonClientList);
  parts.AddItem(*parts.GetConstPtrAt(static_cast<uint32_t>(parts.GetCount() - 1)));
  // The edit is told at once: an owner told only with a later edit could close without it.
  ShowEditedListAndTell(LNonClientList::Create(parts));
  return S_OK;
}

// Takes the shown part out of a copy and makes the rest the edited list. With fewer than two parts
// it does nothing, so a list edited here never loses its last part.
ZRRESULT LNonClientListEditPanel::RemoveDockedPart() {
  const int32_t index = ShownDockedPartIndex();
  if (index < 0 || mNonClientList->GetParts().GetCount() < 2) return S_OK;
  const RCPtr<LControl> self(this);
  LNonClientList::DockedParts parts = CopyOfParts(mNonClientList);
  ConstRCPtr<LDockedPart> removed;
  parts.RemoveItem(static_cast<uint32_t>(index), removed);
  ShowEditedListAndTell(LNonClientList::Create(parts));
  return S_OK;
}

// Renames the list whose name the box shows, after asking for a new name. A menu command other
// than the rename one, or a prompt that yields no name, ends the method with nothing changed.
NHRESULT LNonClientListEditPanel::OnRenameMenu(const NotificationDistributorRCPtr &,
                                               const ConstNotificationRCPtr &notification) {
  if (GetDescriptor().IsNull() || mComboTextBoxName.IsNull()) return 0;
  if (!IsMenuCommand(notification, kNidRenameComponent)) return 0;
  const RCPtr<LControl> self(this);
  const String current = mComboTextBoxName->GetText();
  StringArrayT<wchar_t, char> taken;
  LNonClientList::GetAll(taken, true);
  String newName;
  if (!AskNewComponentName(kListKind, current, taken, newName)) return 0;
  const bool renamed = LNonClientList::Rename(current, newName) == S_OK;
  // Only the name changes, so the edited list is kept and TellOwner is not called. The scope keeps
  // the refilled box from applying a selection, and the names are filled first so that ShowName
  // can find the new one's row.
  const CEditorUpdateScope updating(mUpdating);
  FillNames();
  // A refused name is not shown: the list keeps the name it had.
  ShowName(renamed ? newName : current);
  return 0;
}

}  // namespace ZR
