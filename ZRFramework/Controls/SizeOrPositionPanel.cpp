/*
 * Shows one placement in a set of editor controls and builds it back from what they show.
 * Initialize looks the children up and takes its mode from which combo box is present; a Set
 * method then fills the controls, and the matching Get method reads them, so no copy of the
 * placement is kept in between. The selected combo row doubles as the reference value, so the
 * order of the fixed rows is part of the data format. While a fill runs, mFilling silences the
 * change handler that otherwise reports to the host.
 */
#include "ZRFramework/Controls/SizeOrPositionPanel.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/DescriptorEditorSupport.h"
#include "ZRFramework/Controls/NumericUpDown.h"
#include "ZRFramework/ObjectBase/Exceptions.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

constexpr const wchar_t *kPlacementPanelClass = L"LSizeOrPositionPanel";
constexpr int32_t kVertical = 1;
// The first size reference that names a sibling (its extent on the same axis; then its width,
// its height).
constexpr int32_t kFirstSiblingSize = kSizeSibling;

// The number in the user's units rather than the box's normalized value. A missing box reads as 0,
// so the getters still work on a panel that lacks some of its children.
double UserValueOf(const RCPtr<LNumericUpDown> &box) {
  return box.IsNull() ? 0.0 : box->NormalizedToRange(box->GetValue());
}

// Sets a flag for a scope.
class CFillingScope {
 public:
  explicit CFillingScope(bool &flag) : mFlag(flag) { mFlag = true; }
  // Clears the flag instead of restoring its earlier state, so scopes on one flag must not nest:
  // the end of the inner one would let notifications through during the rest of the outer fill.
  ~CFillingScope() { mFlag = false; }
  CFillingScope(const CFillingScope &) = delete;
  CFillingScope &operator=(const CFillingScope &) = delete;

 private:
  bool &mFlag;
};

}  // namespace

LSizeOrPositionPanel::LSizeOrPositionPanel(const RCPtr<LControl> &parent, const String &name)
    : LPanel(parent, name) {}

LSizeOrPositionPanel::~LSizeOrPositionPanel() = default;

void LSizeOrPositionPanel::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                               const ConstNotificationRCPtr &notification) {
  // The table is consulted only once the panel is created. A notification handled here stops here;
  // the rest go to the base.
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LPanel::ReceiveNotification(sender, notification);
}

ZRRESULT LSizeOrPositionPanel::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                                      NotificationID id) {
  // The table is null before Initialize and after ReleaseInternalReferences, and this can be
  // called at either time.
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LPanel::UnregisterNotification(distributor, id);
}

ZRRESULT LSizeOrPositionPanel::Initialize() {
  const ZRRESULT result = LPanel::Initialize();
  if (result < 0) return result;
  // Must exist before the first use of subscribe below, which adds to it without a check.
  mHandlerTable = new LNotificationHandler<LSizeOrPositionPanel>(this);
  try {
    const auto subscribe = [this](const RCPtr<LControl> &child, const wchar_t *notification) {
      // Null children are skipped here, so the calls below need no checks of their own.
      if (!child.IsNull()) {
        mHandlerTable->AddHandler(&LSizeOrPositionPanel::OnControlChanged,
                                  NotificationDistributorRCPtr(child.Get()), notification);
      }
    };
    // Looked up without FindEditorChild because its absence is a normal answer: it makes this a
    // size panel. A child of that name that is no combo box counts as absent too.
    mReferenceBox = RCPtr<LComboBox>(dynamic_cast<LComboBox *>(GetChild(L"comboBoxPositionToControl").Get()));
    if (!mReferenceBox.IsNull()) {
      mMode = Mode::kPosition;
      mDockedButton = FindEditorChild<LButton>(*this, L"buttonIsDocked", kPlacementPanelClass);
      mAnchorBox = FindEditorChild<LNumericUpDown>(*this, L"numericUpDownAnchor", kPlacementPanelClass);
      if (!mAnchorBox.IsNull()) {
        mAnchorBox->SetRange(0.0, 1.0, 0);
        mAnchorBox->SetNumDecimals(4);
        mAnchorBox->SetIncrement(0.05);
      }
      subscribe(RCPtr<LControl>(mDockedButton.Get()), kNidValueChange);
      subscribe(RCPtr<LControl>(mAnchorBox.Get()), kNidValueChange);
    } else {
      mMode = Mode::kSize;
      mReferenceBox = FindEditorChild<LComboBox>(*this, L"comboBoxSizeToControl", kPlacementPanelClass);
    }
    const RCPtr<LControl> offsets = FindEditorChild<LControl>(*this, L"relativeAbsolutePanel", kPlacementPanelClass);
    // Both offset boxes live inside this inner panel. Without it they stay null, ShowOffsets does
    // nothing and ReadOffsets gives 0 for both.
    if (!offsets.IsNull()) {
      mAbsoluteBox = FindEditorChild<LNumericUpDown>(*offsets, L"numericUpDownAbsSize", kPlacementPanelClass);
      mRelativeBox = FindEditorChild<LNumericUpDown>(*offsets, L"numericUpDownRelativeSize", kPlacementPanelClass);
    }
    if (!mAbsoluteBox.IsNull()) {
      mAbsoluteBox->SetRange(-9999.0, 9999.0, 0);
      mAbsoluteBox->SetIncrement(1.0);
    }
    if (!mRelativeBox.IsNull()) {
      mRelativeBox->SetRange(-999.9999, 999.9999, 0);
      mRelativeBox->SetNumDecimals(4);
      mRelativeBox->SetIncrement(0.05);
    }
    mSiblingKindPanel = GetChild(L"sizeToSibTypePanel");
    if (!mSiblingKindPanel.IsNull()) {
      // The two arrays are paired by index, so their orders must agree.
      RCPtr<LButton> *const buttons[] = {&mSiblingLayoutButton, &mSiblingWidthButton,
                                         &mSiblingHeightButton};
      const wchar_t *const names[] = {L"toSibLayout", L"toSibWidth", L"toSibHeight"};
      for (size_t i = 0; i < 3; ++i) {
        *buttons[i] = RCPtr<LButton>(dynamic_cast<LButton *>(mSiblingKindPanel->GetChild(names[i]).Get()));
        // Unlike the other children, these are required once their panel exists: the error raised
        // here ends in the catch below and becomes E_FAIL.
        if (buttons[i]->IsNull()) {
          ZR_RAISE(Runtime, "Null Pointer : Child Control Not Found", "ZR::LSizeOrPositionPanel::Initialize");
        }
      }
      // Checked before the buttons are subscribed, so that one of the three is on from the start
      // and GetSizeToControl has a definite answer.
      mSiblingLayoutButton->SetChecked(true);
      for (RCPtr<LButton> *button : buttons) subscribe(RCPtr<LControl>(button->Get()), kNidValueChange);
    }
    subscribe(RCPtr<LControl>(mAbsoluteBox.Get()), kNidValueChange);
    subscribe(RCPtr<LControl>(mRelativeBox.Get()), kNidValueChange);
    subscribe(RCPtr<LControl>(mReferenceBox.Get()), kNidSelectionChange);
  } catch (const std::runtime_error &error) {
    // Only errors whose text starts with this prefix turn into E_FAIL; any other runtime_error
    // goes on to the caller.
    if (!std::string_view(error.what()).starts_with("Runtime Error")) throw;
    return E_FAIL;
  }
  return S_OK;
}

ZRRESULT LSizeOrPositionPanel::ReleaseInternalReferences() {
  // Every member cleared here is tested for null where it is used later, so a late call finds an
  // empty panel: row 0, no text and zero offsets.
  mReferenceBox.Reset();
  mDockedButton.Reset();
  mAnchorBox.Reset();
  mAbsoluteBox.Reset();
  mRelativeBox.Reset();
  mSiblingKindPanel.Reset();
  mSiblingLayoutButton.Reset();
  mSiblingWidthButton.Reset();
  mSiblingHeightButton.Reset();
  mHandlerTable.Reset();
  return LPanel::ReleaseInternalReferences();
}

// ==== Rows and offsets ====

void LSizeOrPositionPanel::FillReferenceRows(std::initializer_list<const wchar_t *> fixedRows,
                                             const StringArrayT<wchar_t, char> &names) {
  // Set even without a combo box. GetReferenceRow then gives 0, which lies below the 1 fixed row
  // of a limit, so GetSizeLimit still reports no limit.
  mFixedRows = static_cast<int32_t>(fixedRows.size());
  if (mReferenceBox.IsNull()) return;
  // The count comes first so that each row exists before its text is set. With 2 fixed rows and 3
  // names there are 5 rows, and the names start at row 2.
  mReferenceBox->SetItemCount(mFixedRows + names.GetCount());
  int32_t row = 0;
  for (const wchar_t *text : fixedRows) mReferenceBox->SetItemText(row++, text);
  for (int32_t i = 0; i < names.GetCount(); ++i) {
    mReferenceBox->SetItemText(row++, *names.GetConstPtrAt(static_cast<uint32_t>(i)));
  }
}

void LSizeOrPositionPanel::SelectReferenceRow(int32_t row) {
  if (mReferenceBox.IsNull()) return;
  const int32_t rows = mReferenceBox->GetListBox().IsNull() ? 0 : mReferenceBox->GetListBox()->GetItemCount();
  // A row outside the list, such as a negative one, falls back to row 0, so a stale reference
  // still leaves the first choice selected.
  mReferenceBox->SetSelectedIndex(row >= 0 && row < rows ? row : 0);
}

void LSizeOrPositionPanel::SelectReferenceName(const String &name) {
  if (mReferenceBox.IsNull() || mReferenceBox->GetListBox().IsNull()) return;
  // The search covers the fixed rows as well. Names come after them, so taking the last match
  // prefers a sibling called "CLIENT" to the fixed row with that text.
  SelectReferenceRow(mReferenceBox->GetListBox()->FindString(name, true));
}

int32_t LSizeOrPositionPanel::GetReferenceRow() const {
  // A negative index, meaning no selection, counts as row 0, so callers can use the result
  // directly as a reference.
  return mReferenceBox.IsNull() ? 0 : std::max(0, mReferenceBox->GetSelectedIndex());
}

String LSizeOrPositionPanel::GetReferenceText() const {
  return mReferenceBox.IsNull() ? String() : mReferenceBox->GetText();
}

void LSizeOrPositionPanel::ShowOffsets(float relative, double absolute) {
  // The absolute offset is whole pixels: the box shows, and so keeps, a whole number, which for
  // a half must be the one it reads back as (away from zero), not the even one its text gives.
  if (!mAbsoluteBox.IsNull()) mAbsoluteBox->SetRealValue(RoundHalfAway(absolute));
  if (!mRelativeBox.IsNull()) mRelativeBox->SetRealValue(relative);
}

void LSizeOrPositionPanel::ReadOffsets(float &relative, double &absolute) const {
  // The relative offset is stored as a float, so the box's double is narrowed here.
  relative = static_cast<float>(UserValueOf(mRelativeBox));
  absolute = RoundHalfAway(UserValueOf(mAbsoluteBox));
}

void LSizeOrPositionPanel::ShowSiblingKinds(bool show) {
  if (mSiblingKindPanel.IsNull()) return;
  if (show) {
    mSiblingKindPanel->BeginExpand(kVertical);
  } else {
    mSiblingKindPanel->BeginCollapse(kVertical);
  }
}

// ==== Positions ====

ZRRESULT LSizeOrPositionPanel::SetPosition(const AnchoredPosition &position,
                                           const StringArrayT<wchar_t, char> &siblings,
                                           bool isRootControl) {
  if (mMode != Mode::kPosition) return E_FAIL;
  // Keeps the panel alive while the controls change. Declared before the filling scope and so
  // destroyed after it: the scope's destructor still writes to mFilling in a live object.
  const RCPtr<LControl> self(this);
  const CFillingScope filling(mFilling);
  ShowOffsets(position.placement.relativeOffset, position.placement.absoluteOffset);
  const int32_t reference = position.placement.kind;
  if (!isRootControl) {
    FillReferenceRows({L"PARENT", L"CLIENT"}, siblings);
    // Parent and client are their own row numbers. A sibling has to be found by name, because its
    // row depends on the list the host passed in this time.
    if (reference == kPositionParent || reference == kPositionClient) {
      SelectReferenceRow(reference);
    } else {
      SelectReferenceName(position.placement.name);
    }
    if (!mDockedButton.IsNull()) {
      mDockedButton->SetChecked(position.docked);
      mDockedButton->SetEnabled(true);
    }
  } else {
    FillReferenceRows({L"SCREEN", L"ACTIVE_WINDOW", L"MOUSE_POSITION"}, StringArrayT<wchar_t, char>());
    SelectReferenceRow(reference);
    if (!mDockedButton.IsNull()) {
      // Unchecked as well as disabled, because GetPosition reads the state of the button without
      // asking whether it is enabled.
      mDockedButton->SetChecked(false);
      mDockedButton->SetEnabled(false);
    }
  }
  if (!mAnchorBox.IsNull()) mAnchorBox->SetRealValue(position.anchor);
  return S_OK;
}

ZRRESULT LSizeOrPositionPanel::GetPosition(AnchoredPosition &position) const {
  if (mMode != Mode::kPosition) return E_FAIL;
  // All rows from 2 up mean a sibling, and the row text tells which. With siblings A, B and C,
  // choosing C is row 4, which becomes reference 2 with the name "C".
  const int32_t reference = std::min(GetReferenceRow(), kPositionSibling);
  position.anchor = static_cast<float>(UserValueOf(mAnchorBox));
  position.placement.kind = reference;
  position.placement.name = reference == kPositionSibling ? GetReferenceText() : String();
  ReadOffsets(position.placement.relativeOffset, position.placement.absoluteOffset);
  position.docked = !mDockedButton.IsNull() && mDockedButton->IsOn();
  return S_OK;
}

// ==== Sizes ====

ZRRESULT LSizeOrPositionPanel::SetSizeToControl(const SizePlacement &size,
                                                const StringArrayT<wchar_t, char> &siblings,
                                                bool isRootControl) {
  // Size and limit panels may turn into each other, but a position panel lacks the children for
  // either.
  if (mMode == Mode::kPosition) return E_FAIL;
  const RCPtr<LControl> self(this);
  const CFillingScope filling(mFilling);
  mMode = Mode::kSize;
  ShowOffsets(size.relativeOffset, size.absoluteOffset);
  if (isRootControl) {
    FillReferenceRows({L"SCREEN", L"ACTIVE_WINDOW", L"SELF"}, StringArrayT<wchar_t, char>());
    ShowSiblingKinds(false);
    SelectReferenceRow(size.kind);
    return S_OK;
  }
  FillReferenceRows({L"PARENT", L"CLIENT", L"SELF"}, siblings);
  // Kinds 0 to 2 are rows themselves. Kinds 3 to 5 all stand for a sibling's row, so the row comes
  // from the name and the kind from the radio buttons.
  if (size.kind < kFirstSiblingSize) {
    SelectReferenceRow(size.kind);
    ShowSiblingKinds(false);
    return S_OK;
  }
  SelectReferenceName(size.name);
  ShowSiblingKinds(true);
  // Any kind that is neither width nor height selects the button for the same axis. The result may
  // be null, since the panel with the buttons is optional.
  const RCPtr<LButton> &kind = size.kind == kSizeSiblingWidth    ? mSiblingWidthButton
                               : size.kind == kSizeSiblingHeight ? mSiblingHeightButton
                                                                 : mSiblingLayoutButton;
  if (!kind.IsNull()) kind->SetChecked(true);
  return S_OK;
}

ZRRESULT LSizeOrPositionPanel::GetSizeToControl(SizePlacement &size) const {
  if (mMode != Mode::kSize) return E_FAIL;
  // Row 5 of a child's list is the third sibling: it is cut to 3, then raised to 4 or 5 if the
  // width or height button is on. Without those buttons it stays 3.
  int32_t reference = std::min(GetReferenceRow(), kFirstSiblingSize);
  String name;
  if (reference == kFirstSiblingSize) {
    name = GetReferenceText();
    if (!mSiblingWidthButton.IsNull() && mSiblingWidthButton->IsOn()) {
      reference = kSizeSiblingWidth;
    } else if (!mSiblingHeightButton.IsNull() && mSiblingHeightButton->IsOn()) {
      reference = kSizeSiblingHeight;
    }
  }
  size.kind = reference;
  size.name = name;
  ReadOffsets(size.relativeOffset, size.absoluteOffset);
  return S_OK;
}

// ==== Size limits ====

ZRRESULT LSizeOrPositionPanel::SetSizeLimit(const LimitPlacement &limit,
                                            const StringArrayT<wchar_t, char> &childNames) {
  if (mMode == Mode::kPosition) return E_FAIL;
  const RCPtr<LControl> self(this);
  const CFillingScope filling(mFilling);
  mMode = Mode::kSizeLimit;
  ShowOffsets(limit.relativeOffset, limit.absoluteOffset);
  StringArrayT<wchar_t, char> names;
  // "Children" is added as a name, not as a fixed row, so that it lies at row 1 and GetSizeLimit
  // reads it back as a set limit with that name.
  names.AddItem(String(L"Children"));
  for (int32_t i = 0; i < childNames.GetCount(); ++i) names.AddItem(*childNames.GetConstPtrAt(static_cast<uint32_t>(i)));
  FillReferenceRows({L"SELF"}, names);
  if (limit.kind == kLimitNone) {
    SelectReferenceRow(0);
  } else {
    SelectReferenceName(limit.name);
  }
  return S_OK;
}

ZRRESULT LSizeOrPositionPanel::GetSizeLimit(LimitPlacement &limit) const {
  if (mMode != Mode::kSizeLimit) return E_FAIL;
  // With the single fixed row "SELF", row 0 is no limit and row 1 or above is a limit named by its
  // text.
  const bool named = GetReferenceRow() >= mFixedRows;
  limit.kind = named ? kLimitSet : kLimitNone;
  limit.name = named ? GetReferenceText() : String();
  ReadOffsets(limit.relativeOffset, limit.absoluteOffset);
  return S_OK;
}

// ==== Changes ====

NHRESULT LSizeOrPositionPanel::OnControlChanged(const NotificationDistributorRCPtr &sender,
                                                const ConstNotificationRCPtr &) {
  if (mFilling) return 1;
  // The host's reaction to the notification below may drop its reference to the panel.
  const RCPtr<LControl> self(this);
  if (mMode == Mode::kSize) {
    for (const RCPtr<LButton> *button : {&mSiblingLayoutButton, &mSiblingWidthButton, &mSiblingHeightButton}) {
      // The radio button that went off: its partner's change tells the host.
      if (!button->IsNull() && sender.Get() == button->Get() && !(*button)->IsOn()) return 1;
    }
    // Done before the host is told. A root control has only rows 0 to 2, so its kinds stay
    // collapsed.
    ShowSiblingKinds(GetReferenceRow() >= kFirstSiblingSize);
  }
  // Sent last, since the host may call a getter from inside its handler.
  Distribute(LNotification::Create(kNidValueChange));
  return 1;
}

}  // namespace ZR
