// The control editor's apply cycle: every user edit is read back into the working copy, the live
// control is re-skinned from it, the other registered descriptors of the control follow and the
// other open editors reload. Also the baseline that tells unsaved edits, the export's
// notification, and the save question of the last editor to close.
#include "ZRFramework/ControlBase/LookDescriptor.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Controls/AppEditDlg.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/ControlEditDlg.h"
#include "ZRFramework/Controls/DescriptorEditorSupport.h"
#include "ZRFramework/Controls/EditorPanelSupport.h"
#include "ZRFramework/Controls/FontSelectionPanel.h"
#include "ZRFramework/Controls/LookEditPanel.h"
#include "ZRFramework/Controls/SizeOrPositionPanel.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/System/ApplicationServices.h"
#include "ZRFramework/System/AutoBusyIndicator.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;
using StringArray = StringArrayT<wchar_t, char>;

constexpr const char *kLoadingSkinText = "Loading Skin...";
constexpr const char *kLoadingLookText = "Loading Look...";
constexpr const wchar_t *kSaveQuestionStart = L"There are have been edits to this controls: ";
constexpr const wchar_t *kSaveQuestionEnd = L"Would you like to save the Skin file ? ";
constexpr const wchar_t *kSaveQuestionCaption = L"Save Changes ";
constexpr const wchar_t *kExportFailedText =
    L"The edits could not be saved: no application editor is open to export them. The edits are "
    L"kept; open the application editor and export them.";
constexpr const wchar_t *kExportFailedCaption = L"Export Failed";

// The edits of editors that closed unsaved, for the last editor's question.
struct SPendingEdits {
  bool pending = false;
  StringArray names;
};

SPendingEdits &PendingEdits() {
  static auto *edits = new SPendingEdits();
  return *edits;
}

// The mark an editor puts on its broadcast, so that it knows its own when it comes back.
class LEditorBroadcastSource : public virtual LRefCountedObject {
 public:
  explicit LEditorBroadcastSource(uint64_t serial) : mSerial(serial) {}
  uint64_t GetSerial() const { return mSerial; }

 protected:
  ~LEditorBroadcastSource() override = default;

 private:
  uint64_t mSerial;
};

bool HasEntries(const RCPtr<LStringTable> &table) {
  return !table.IsNull() && !table->GetEntries().empty();
}

bool HasEntries(const RCPtr<LCreateParamTable> &params) {
  return !params.IsNull() && !params->GetEntries().empty();
}

// The loaded font with the values the user changed on the font page taken from the page: the
// page shows some stored values otherwise than they are, and reading back a value the user did
// not touch would change it. What the page has no place for (the decoration) stays as loaded.
RCPtr<LFontDescriptor> TakeChangedFontValues(const LFontDescriptor &loaded, const LFontDescriptor &read,
                                             uint32_t changed) {
  RCPtr<LFontDescriptor> font;
  loaded.CreateCopy(font);
  if ((changed & LFontSelectionPanel::kChangedFace) != 0) font->SetFaceName(read.GetFaceName());
  if ((changed & LFontSelectionPanel::kChangedStyle) != 0) font->SetStyle(read.GetStyle());
  if ((changed & LFontSelectionPanel::kChangedSize) != 0) {
    font->SetSize(read.GetSize());
    font->SetSizeRelative(read.IsSizeRelative());
  }
  if ((changed & LFontSelectionPanel::kChangedXOverflow) != 0) font->SetXOverflow(read.GetXOverflow());
  if ((changed & LFontSelectionPanel::kChangedYOverflow) != 0) font->SetYOverflow(read.GetYOverflow());
  return font;
}

// A switch's value into a layout flag; a missing switch leaves the flag.
void ReadSwitch(const RCPtr<LButton> &button, bool &flag) {
  if (!button.IsNull()) flag = IsEditorSwitchOn(button);
}

// ---- What counts as an unsaved edit ----
// The framework's descriptor equality compares look-list entries by their base look and
// sub-controls by identity; the editor's pages change a slot's overrides alone, and change its
// children in place. The baseline therefore holds copies of the children, and the two are told
// apart here by everything the pages edit.

template <class T>
bool SameValue(const T *a, const T *b) {
  if (a == b) return true;
  return a != nullptr && b != nullptr && a->IsEqual(b);
}

bool SameLayoutValue(const RCPtr<LLayoutDescriptor> &a, const RCPtr<LLayoutDescriptor> &b) {
  if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull();
  return a->IsEqual(*b);
}

template <class Table>
bool SameTable(const RCPtr<Table> &a, const RCPtr<Table> &b) {
  if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull();
  return a->Compare(b.Get()) == 0;
}

// A look slot: the same base look and the same three overrides.
bool SameLookSlot(const RCPtr<LLookDescriptor> &a, const RCPtr<LLookDescriptor> &b) {
  if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull();
  return a->GetBase() == b->GetBase() &&
         SameValue(a->GetClientPartOverride().Get(), b->GetClientPartOverride().Get()) &&
         SameValue(a->GetNonClientListOverride().Get(), b->GetNonClientListOverride().Get()) &&
         SameValue(a->GetTextOverride().Get(), b->GetTextOverride().Get());
}

// A child as the children page edits it: class, name, skin and placement with its orders.
bool SameChild(const RCPtr<LControlDescriptor> &a, const RCPtr<LControlDescriptor> &b) {
  if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull();
  return a->GetClassName() == b->GetClassName() && IdentityText(*a) == IdentityText(*b) &&
         SkinIdentityText(a->GetSkin()) == SkinIdentityText(b->GetSkin()) && SameLayoutValue(a->GetLayout(), b->GetLayout());
}

// A placement of its own for the baseline: the pages set orders and sizes where they are.
void GiveOwnLayout(LControlDescriptor &copy, const RCPtr<LLayoutDescriptor> &layout) {
  if (layout.IsNull()) return;
  RCPtr<LLayoutDescriptor> own;
  layout->CopyToNew(own);
  copy.SetLayout(own);
}

bool SameEdits(const LControlDescriptor &working, const LControlDescriptor &baseline) {
  if (!(IdentityText(working) == IdentityText(baseline)) ||
      !(SkinIdentityText(working.GetSkin()) == SkinIdentityText(baseline.GetSkin())) ||
      !SameLayoutValue(working.GetLayout(), baseline.GetLayout()) ||
      !SameTable(working.GetCreateParams(), baseline.GetCreateParams()) ||
      !SameTable(working.GetStringTable(), baseline.GetStringTable()) ||
      !SameValue(working.GetFontDescriptor().Get(), baseline.GetFontDescriptor().Get()) ||
      working.GetFontInheritsFromParent() != baseline.GetFontInheritsFromParent()) {
    return false;
  }
  const RCPtr<LSkinDescriptor> &skin = working.GetSkin();
  const RCPtr<LSkinDescriptor> &savedSkin = baseline.GetSkin();
  if (skin.IsNull()) return true;
  const LookList *looks = skin->GetLookList().Get();
  const LookList *savedLooks = savedSkin->GetLookList().Get();
  const int32_t lookCount = looks == nullptr ? 0 : looks->GetCount();
  if (lookCount != (savedLooks == nullptr ? 0 : savedLooks->GetCount())) return false;
  for (int32_t i = 0; i < lookCount; ++i) {
    const auto index = static_cast<uint32_t>(i);
    if (!SameLookSlot(*looks->GetConstPtrAt(index), *savedLooks->GetConstPtrAt(index))) return false;
  }
  const ControlDescriptorList &children = skin->GetSubControls();
  const ControlDescriptorList &savedChildren = savedSkin->GetSubControls();
  if (children.GetCount() != savedChildren.GetCount()) return false;
  for (int32_t i = 0; i < children.GetCount(); ++i) {
    const auto index = static_cast<uint32_t>(i);
    if (!SameChild(*children.GetConstPtrAt(index), *savedChildren.GetConstPtrAt(index))) return false;
  }
  return true;
}

}  // namespace

// ==== Pending edits ====

bool LControlEditDlg::HasPendingEdits() { return PendingEdits().pending; }

StringArrayT<wchar_t, char> LControlEditDlg::GetPendingEditNames() { return PendingEdits().names; }

void LControlEditDlg::ClearPendingEdits() {
  PendingEdits().pending = false;
  PendingEdits().names.RemoveAll();
}

// ==== User edits ====

NHRESULT LControlEditDlg::OnValueChange(const NotificationDistributorRCPtr &sender,
                                        const ConstNotificationRCPtr &) {
  if (mUpdating || mWorkingDescriptor.IsNull()) return 1;
  const RCPtr<LControl> self(this);
  if (IsEditorSender(sender, mComboBoxLookName.Get())) {
    const RCPtr<LLookDescriptorBase> base =
        LLookDescriptorBase::FindByName(mComboBoxLookName->GetText(), true);
    if (base.IsNull() && mComboBoxLookName->GetSelectedIndex() != 0) {
      // That selection comes back here.
      mComboBoxLookName->SetSelectedIndex(0);
      return 1;
    }
    {
      const CAutoBusyIndicator busy(kLoadingLookText);
      RCPtr<LLookDescriptor> look;
      if (!base.IsNull()) {
        look = new LLookDescriptor(ConstRCPtr<LLookDescriptorBase>(base.Get()));
        // The slot keeps its own parts over the look it is now based on.
        const RCPtr<LookList> &looks = mWorkingDescriptor->GetSkin().IsNull()
                                           ? RCPtr<LookList>()
                                           : mWorkingDescriptor->GetSkin()->GetLookList();
        const int32_t slot = mComboBoxSelectedLook.IsNull() ? -1 : mComboBoxSelectedLook->GetSelectedIndex();
        if (!looks.IsNull() && slot >= 0 && slot < looks->GetCount()) {
          look->CopyOverridesFrom(looks->GetConstPtrAt(static_cast<uint32_t>(slot))->Get());
        }
      }
      const RCPtr<LFontDescriptor> font = GetEffectiveFont();
      const ConstRCPtr<LLookDescriptor> shown(look.Get());
      if (!mOriginalLook.IsNull()) mOriginalLook->SetLook(shown, false, ConstRCPtr<LFontDescriptor>(font.Get()));
      if (!mOverrideLook.IsNull()) mOverrideLook->SetLook(shown, true, ConstRCPtr<LFontDescriptor>(font.Get()));
    }
    return OnUpdateRequest(NotificationDistributorRCPtr(this),
                           LNotification::Create(kNidControlEditDlgUpdateAndReskinReq));
  }
  // Adding, removing or renaming a child changes what every other page lists.
  RequestUpdate(IsEditorSender(sender, mChildrenPropertyPanel.Get()));
  return 1;
}

ZRRESULT LControlEditDlg::RequestUpdate(bool reload) {
  const ConstNotificationRCPtr request = LNotification::Create(
      reload ? kNidControlEditDlgUpdateReskinAndReloadReq : kNidControlEditDlgUpdateAndReskinReq);
  return OnUpdateRequest(NotificationDistributorRCPtr(this), request);
}

// ==== The apply cycle ====

NHRESULT LControlEditDlg::OnUpdateRequest(const NotificationDistributorRCPtr &sender,
                                          const ConstNotificationRCPtr &notification) {
  const String name = notification->GetName();
  const RCPtr<LControl> self(this);
  if (name == String(kNidControlEditDlgDescriptorUpdated)) {
    const auto *source = dynamic_cast<const LEditorBroadcastSource *>(notification->GetPayload().Get());
    // This editor's own broadcast: it holds what it announced already.
    if (source != nullptr && source->GetSerial() == mSerial) return 1;
    if (!mWorkingDescriptor.IsNull()) LoadDescriptor(mWorkingDescriptor);
    return 1;
  }
  // A request is this editor's own; anyone else's is not for it.
  if (!IsEditorSender(sender, this) || mWorkingDescriptor.IsNull()) return 1;

  ReadLayoutBack();
  ReadFontBack();
  ReadLookBack();
  mWorkingDescriptor->SetStringTable(HasEntries(mStringTable) ? mStringTable : RCPtr<LStringTable>());
  mWorkingDescriptor->SetCreateParams(HasEntries(mCreateParams) ? mCreateParams
                                                                : RCPtr<LCreateParamTable>());
  const uint32_t count = ReskinAndPropagate();
  RebuildChildNames();
  RebuildGotoMenu();
  mLastChangedCount = count;
  UpdateCaption(count);
  if (name == String(kNidControlEditDlgUpdateReskinAndReloadReq)) LoadDescriptor(mWorkingDescriptor);
  BroadcastUpdate();
  return 1;
}

void LControlEditDlg::ReadLayoutBack() {
  RCPtr<LLayoutDescriptor> layout;
  if (mWorkingDescriptor->GetLayout().IsNull()) {
    layout = new LLayoutDescriptor();
  } else {
    mWorkingDescriptor->GetLayout()->CopyToNew(layout);
  }
  const RCPtr<LSizeOrPositionPanel> *positions[2] = {&mXPosition, &mYPosition};
  const RCPtr<LSizeOrPositionPanel> *sizes[2] = {&mXSizeToControl, &mYSizeToControl};
  const RCPtr<LSizeOrPositionPanel> *minimums[2] = {&mXMinSizeToControl, &mYMinSizeToControl};
  const RCPtr<LSizeOrPositionPanel> *maximums[2] = {&mXMaxSizeToControl, &mYMaxSizeToControl};
  for (int32_t axis = 0; axis < 2; ++axis) {
    AnchoredPosition position;
    SizePlacement size;
    layout->GetPlacement(axis, position, size);
    // A panel of another kind refuses and leaves the record as it was copied.
    if (!positions[axis]->IsNull()) (*positions[axis])->GetPosition(position);
    if (!sizes[axis]->IsNull()) (*sizes[axis])->GetSizeToControl(size);
    layout->SetPlacement(axis, position, size);
    if (!minimums[axis]->IsNull()) (*minimums[axis])->GetSizeLimit(layout->MinSize(axis));
    if (!maximums[axis]->IsNull()) (*maximums[axis])->GetSizeLimit(layout->MaxSize(axis));
  }
  ReadSwitch(mButtonClipToParent, layout->clip);
  ReadSwitch(mButtonIsVisible, layout->visible);
  ReadSwitch(mButtonIsEnabled, layout->enabled);
  ReadSwitch(mButtonIsScaled, layout->dpiScaled);
  mWorkingDescriptor->SetLayout(layout);
}

void LControlEditDlg::ReadFontBack() {
  if (mFontPanel.IsNull()) return;
  RCPtr<LFontDescriptor> font;
  bool inherits = false;
  mFontPanel->GetFont(font, inherits);
  if (!mLoadedFont.IsNull()) {
    const uint32_t changed = mFontPanel->GetChangedValues();
    font = TakeChangedFontValues(*mLoadedFont, *font, changed);
    if ((changed & LFontSelectionPanel::kChangedInherits) == 0) inherits = mLoadedFontInherits;
  }
  mWorkingDescriptor->SetFont(font);
  mWorkingDescriptor->SetFontInheritsFromParent(inherits);
}

void LControlEditDlg::ReadLookBack() {
  if (mComboBoxSelectedLook.IsNull() || mOriginalLook.IsNull()) return;
  const int32_t slot = mComboBoxSelectedLook->GetSelectedIndex();
  const RCPtr<LSkinDescriptor> &skin = mWorkingDescriptor->GetSkin();
  if (slot < 0 || skin.IsNull() || skin->GetLookList().IsNull()) return;
  LookList &looks = *skin->EditLookList();
  if (slot >= looks.GetCount()) return;
  ConstRCPtr<LLookDescriptor> look;
  // A panel that shows no look has nothing to give: the slot keeps its entry.
  if (mOriginalLook->GetLook(look) < 0 || look.IsNull()) return;
  RCPtr<LLookDescriptor> &stored = *looks.GetPtrAt(static_cast<uint32_t>(slot));
  // The panel rebuilds its look from the values it shows, and a look made from values is the
  // first registered look that has them: another name, when two looks are drawn alike. The
  // slot keeps the look it names as long as its values are the ones shown.
  const bool sameValues = !stored.IsNull() && !stored->GetBase().IsNull() &&
                          stored->GetBase()->HasEqualValues(look->GetBase().Get());
  const RCPtr<LLookDescriptor> entry =
      sameValues ? RCPtr<LLookDescriptor>(new LLookDescriptor(stored->GetBase())) : RCPtr<LLookDescriptor>(look.GetRaw());
  if (!mOverrideLook.IsNull()) mOverrideLook->ApplyOverrides(entry);
  if (stored.Get() != entry.Get()) stored = entry;
  const CEditorUpdateScope updating(mUpdating);
  SelectLookName(entry->GetBase().IsNull() ? String() : entry->GetBase()->GetName());
}

uint32_t LControlEditDlg::ReskinAndPropagate() {
  const CAutoBusyIndicator busy(kLoadingSkinText);
  if (mRuntimeControl.IsNull()) return PropagateEdits();
  const RCPtr<LRootWindow> window = mRuntimeControl->GetRootWindowSlot();
  if (window.IsNull()) {
    // The live control's window is gone: the editor goes on with the descriptor alone.
    DropRuntimeControl();
    return PropagateEdits();
  }
  IWindowOSServices *services = window->GetWindowServices();
  const bool active = services != nullptr && services->IsActive();
  if (active) window->ResetHover();
  uint32_t count = 0;
  if (mRuntimeControl->ApplyDescriptor(mWorkingDescriptor) >= 0) count = PropagateEdits();
  window->RefreshFromWindow();
  const SizeT<int32_t> client = window->GetClientSize();
  window->InvalidateRect(0, 0, client.width, client.height);
  if (active) window->RestoreFocus();
  return count;
}

void LControlEditDlg::DropRuntimeControl() {
  // The path through the live control's ancestors is all that is left of where it was: the
  // parent's editor is found by it.
  BuildControlPath(mRuntimeControl, mAncestorPath);
  mRuntimeControl = nullptr;
  ShowInformation(mWorkingDescriptor->GetControlName(), mWorkingDescriptor->GetClassName());
}

void LControlEditDlg::BroadcastUpdate() {
  const NotificationCenterRCPtr center = GetApplicationNotificationCenter();
  if (center.IsNull()) return;
  center->PostNotification(LNotification::Create(
      kNidControlEditDlgDescriptorUpdated,
      ConstRCPtr<LRefCountedObject>(new LEditorBroadcastSource(mSerial))));
}

uint32_t LControlEditDlg::PropagateEdits() {
  if (mWorkingDescriptor.IsNull()) return 0;
  const ControlDescriptorExclusions spared = {mWorkingDescriptor.Get(), mBaselineDescriptor.Get()};
  const RCPtr<LSkinDescriptor> &skin = mWorkingDescriptor->GetSkin();
  if (!skin.IsNull()) LControlDescriptor::ApplySkinToDescriptors(skin->GetSkinIdentifier(), skin, spared);
  const int32_t changed =
      LControlDescriptor::ApplyToDescriptors(mWorkingDescriptor->GetIdentifier(), mWorkingDescriptor, spared);
  return changed < 0 ? 0 : static_cast<uint32_t>(changed);
}

// ==== Unsaved edits ====

bool LControlEditDlg::HasUnsavedEdits() const {
  if (mWorkingDescriptor.IsNull()) return false;
  return mBaselineDescriptor.IsNull() || !SameEdits(*mWorkingDescriptor, *mBaselineDescriptor);
}

void LControlEditDlg::ResetBaseline() {
  if (mWorkingDescriptor.IsNull()) return;
  const RCPtr<LControlDescriptor> baseline = mWorkingDescriptor->CreateSubControlDescriptor(String());
  // The baseline shares nothing that the pages change in place: the tables, the placement, and
  // the children, whose list the children page sorts where it is and whose orders, names and
  // skins it sets on the children themselves.
  if (!mWorkingDescriptor->GetStringTable().IsNull()) {
    baseline->SetStringTable(mWorkingDescriptor->GetStringTable()->Clone());
  }
  if (!mWorkingDescriptor->GetCreateParams().IsNull()) {
    baseline->SetCreateParams(mWorkingDescriptor->GetCreateParams()->Clone());
  }
  GiveOwnLayout(*baseline, mWorkingDescriptor->GetLayout());
  if (const RCPtr<LSkinDescriptor> &skin = baseline->GetSkin(); !skin.IsNull()) {
    const RCPtrArray<LControlDescriptor, 1, 0> children(skin->GetSubControls());
    ControlDescriptorList &savedChildren = skin->MakeSubControlsPrivate(false);
    for (int32_t i = 0; i < children.GetCount(); ++i) {
      const RCPtr<LControlDescriptor> &child = *children.GetConstPtrAt(static_cast<uint32_t>(i));
      if (child.IsNull()) {
        savedChildren.AddItem(child);
        continue;
      }
      const RCPtr<LControlDescriptor> saved = child->CreateSubControlDescriptor(String());
      GiveOwnLayout(*saved, child->GetLayout());
      savedChildren.AddItem(saved);
    }
  }
  mBaselineDescriptor = baseline;
  mLastChangedCount = 0;
  UpdateCaption(0);
}

NHRESULT LControlEditDlg::OnAppEditsExported(const NotificationDistributorRCPtr &,
                                             const ConstNotificationRCPtr &) {
  ResetBaseline();
  ClearPendingEdits();
  return 1;
}

bool LControlEditDlg::ExportEdits() {
  // An open application editor shows its own failure; a second box would only repeat it.
  const bool appEditorShowsErrors = !LAppEditDlg::GetOpenEditor().IsNull();
  if (LAppEditDlg::ExportCurrentEdits() >= 0) return true;
  if (appEditorShowsErrors) return false;
  if (IApplicationServices *services = GetApplicationServices()) {
    services->ShowMessageBox(String(kExportFailedText), String(kExportFailedCaption),
                             MB_OK | MB_ICONERROR);
  }
  return false;
}

// ==== Closing ====

NHRESULT LControlEditDlg::OnDialogClosing(const NotificationDistributorRCPtr &,
                                          const ConstNotificationRCPtr &notification) {
  auto *args = dynamic_cast<LCancelArgs *>(const_cast<LRefCountedObject *>(notification->GetPayload().Get()));
  if (args == nullptr) return 1;
  const RCPtr<LControl> self(this);
  SPendingEdits &pending = PendingEdits();
  const bool lastEditor = GetOpenEditorCount() == 1 && mListed;
  if (lastEditor && (HasUnsavedEdits() || pending.pending)) {
    String message(kSaveQuestionStart);
    if (HasUnsavedEdits()) message = message + String(L"\n") + GetName();
    for (int32_t i = 0; i < pending.names.GetCount(); ++i) {
      message = message + String(L"\n") + *pending.names.GetConstPtrAt(static_cast<uint32_t>(i));
    }
    message = message + String(kSaveQuestionEnd);
    IApplicationServices *services = GetApplicationServices();
    const int32_t answer = services == nullptr
                               ? IDCANCEL
                               : services->ShowMessageBox(message, String(kSaveQuestionCaption),
                                                          MB_YESNOCANCEL);
    if (answer == IDCANCEL) {
      args->cancel = true;
    } else if (answer == IDYES) {
      if (ExportEdits()) {
        // Everything edited is written: this editor's edits and those the question listed.
        ResetBaseline();
        ClearPendingEdits();
      } else {
        // Nothing was written: the editor stays open with its edits.
        args->cancel = true;
      }
    }
  }
  if (!args->cancel && HasUnsavedEdits()) {
    pending.pending = true;
    pending.names.AddItem(GetName());
  }
  return 1;
}

}  // namespace ZR
