// The text box's editing model: text and committed text, caret and selection, keys, mouse, edit
// commands, the context menu and validation. Its drawing side is in TextBoxDisplay.cpp.
#include "ZRFramework/Controls/TextBox.h"

#include <algorithm>
#include <cmath>

#include "ZRFramework/ControlBase/ControlBaseServices.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"
#include "ZRFramework/Platform/CharacterClasses.h"
#include "ZRFramework/System/ClipBoard.h"
#include "ZRFramework/System/HotKeyMap.h"
#include "ZRFramework/System/KeyCode.h"
#include "ZRFramework/System/WindowNotificationNames.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

constexpr uint32_t kCtrl = kKeyCodeCtrl;
constexpr uint32_t kShift = kKeyCodeShift;

// The code word of a virtual key going down with the modifier bits.
constexpr uint32_t Down(uint32_t virtualKey, uint32_t modifiers = 0) {
  return kKeyCodePressed | (virtualKey << kKeyCodeVirtualKeyShift) | modifiers;
}

// Key equality of bindings: virtual keys exactly, characters up to Ctrl and Shift.
bool Matches(uint32_t code, uint32_t wanted) { return HotKeyMap::KeyCodesMatch(wanted, code); }

// Without the services the clock stands at 0.0, and a blink time computed from it is 0.5.
double ApplicationSeconds() {
  IControlBaseServices *services = GetControlBaseServices();
  return services == nullptr ? 0.0 : services->GetElapsedSeconds();
}

RCPtr<LClipboard> ApplicationClipboard() {
  IWindowAppServices *services = GetWindowAppServices();
  return services == nullptr ? RCPtr<LClipboard>() : services->GetClipboard();
}

// The clipboard's value as text; false when it holds none.
bool ClipboardText(const RCPtr<LClipboard> &clipboard, String &out) {
  // A null clipboard and a value that is not an LStringableString both give false, and out then
  // keeps its old content.
  if (clipboard.IsNull()) return false;
  const RCPtr<LRefCountedObject> value = clipboard->GetText();
  const auto *text = dynamic_cast<const LStringableString *>(value.Get());
  if (text == nullptr) return false;
  out = *text;
  return true;
}

}  // namespace

LTextBox::LTextBox(const RCPtr<LControl> &parent, const String &name) : LScrollView(parent, name) {}

// ==== Text ====

ZRRESULT LTextBox::SetText(const String &text) {
  // Committed before the change is announced, so a handler of the text change that starts a
  // validation already finds the new committed text. It stays committed even when ChangeText
  // returns S_FALSE.
  mCommittedText = text;
  return ChangeText(text, true);
}

ZRRESULT LTextBox::ChangeText(const String &text, bool resetCaret) {
  const RCPtr<LControl> self(this);
  // S_FALSE means that extent, selection and caret were left alone and nobody was notified. The
  // editing methods test for S_OK before they move the caret for this reason.
  if (!ApplyText(text, true)) return S_FALSE;
  const RCPtr<LLook> &look = GetLookCount() > 0 ? GetLook(0) : NullRCPtr<LLook>;
  SizeT<double> extent{0, 0};
  if (!look.IsNull() && !look->GetLabel().IsNull()) {
    constexpr double kLimit = 4503599627370496.0;  // 2^52
    const SizeT<int32_t> bounds = look->GetLabel()->GetTextBounds();
    extent = {std::clamp<double>(bounds.width, -kLimit, kLimit),
              std::clamp<double>(bounds.height, -kLimit, kLimit)};
  }
  SetClientExtent(extent.width, extent.height);
  // Cleared before the caret is set: SetCaretPos moves the anchor along only when nothing is
  // selected. If the caret stays where it is, the anchor is left at 0 until the caller sets the
  // caret, as DeleteRange and DeleteSelection do.
  ClearSelection();
  if (resetCaret) {
    SetCaretPos(0, true);
  } else if (caret > GetText().GetLength()) {
    // A validation handler may have shortened the text: the caret stays inside it.
    SetCaretPos(GetText().GetLength(), true);
  }
  RefreshCueText();
  // Sent last, so that handlers find the text, the extent and the caret already matching each
  // other.
  Distribute(LNotification::Create(kNidTextBoxTextChange, ConstRCPtr<LRefCountedObject>(this)));
  return S_OK;
}

void LTextBox::SetMaxLength(int32_t length) {
  maxLength = length;
  // A length of 0 means no limit. With ten characters and a new limit of 4, the first four remain
  // and the caret goes behind them; the length is read again because a handler may have changed
  // the text once more.
  if (length > 0 && length < GetText().GetLength()) {
    if (ChangeText(GetText().Mid(0, static_cast<uint32_t>(length)), false) == S_OK) {
      SetCaretPos(GetText().GetLength(), true);
    }
  }
}

ZRRESULT LTextBox::SetReadOnly(bool flag) {
  // Tested by typing, by DeleteRange and by the edit and menu queries; SetText and ChangeText do
  // not test it themselves.
  readOnly = flag;
  return S_OK;
}

ZRRESULT LTextBox::SetMultiLine(bool flag) {
  multiLine = flag;
  return S_OK;
}

RCPtr<LTextValidationParams> LTextBox::Validate() {
  const RCPtr<LControl> self(this);
  const RCPtr<LTextValidationParams> params(new LTextValidationParams(GetText(), mCommittedText));
  Distribute(LNotification::Create(kNidTextBoxValidating, ConstRCPtr<LRefCountedObject>(params)));
  // The handlers answer by writing into params, so accept and text are read only after the
  // notification returns. An accepted text may differ from the typed one and then replaces it,
  // with the caret kept where it still fits. After a refusal the typed text stays in the box and
  // the committed text remains the earlier one.
  if (params->accept && params->text != GetText()) ChangeText(params->text, false);
  if (params->accept) {
    mCommittedText = params->text;
    Distribute(LNotification::Create(kNidTextBoxValidated, ConstRCPtr<LRefCountedObject>(params)));
  }
  return params;
}

// ==== Caret and selection ====

ZRRESULT LTextBox::SetCaretPos(int32_t index, bool forced) {
  // The caret stands between characters, so the length itself is a valid position: "abc" allows 0
  // to 3.
  if (index < 0 || index > GetText().GetLength()) return E_INVALIDARG;
  // An unforced call to the same position still repairs the anchor, which ClearSelection sets to
  // 0. Callers that have changed the text pass forced, because the caret rectangle must be worked
  // out again even when the index is the same.
  if (index == caret && !forced) {
    if (selectionLength == 0) anchor = caret;
    return S_FALSE;
  }
  const ZRRESULT result = index == caret ? S_FALSE : S_OK;
  caret = index;
  // While something is selected, the anchor is its fixed end and must not follow the caret.
  if (selectionLength == 0) anchor = index;
  UpdateCaretRect();
  RestartBlink();
  InvalidateAll();
  return result;
}

void LTextBox::RestartBlink() {
  // Each caret move shows the caret at once and gives it a full half second before the next blink,
  // so it does not vanish while the user types.
  mCaretVisible = true;
  mNextBlinkTime = ApplicationSeconds() + 0.5;
}

void LTextBox::ClearSelection() {
  const bool had = selectionLength > 0;
  // The caret is not touched, but the anchor goes to 0 whatever the caret is. A SetCaretPos call
  // afterwards brings the two together again.
  selectionStart = 0;
  selectionLength = 0;
  anchor = 0;
  if (had) UpdateDisplay();
}

void LTextBox::SetSelection(int32_t start, int32_t length) {
  const bool changed = start != selectionStart || length != selectionLength;
  selectionStart = start;
  selectionLength = length;
  if (changed) UpdateDisplay();
}

void LTextBox::SelectRange(int32_t first, int32_t last) {
  const int32_t length = GetText().GetLength();
  // Both ends are inclusive, and two pairs are special: 0 with -1 selects everything, and a first
  // of -1 selects nothing. Other values outside the text are ignored.
  if (first == 0 && last == -1) {
    anchor = 0;
    SetSelection(0, length);
    return;
  }
  if (first == -1) {
    anchor = 0;
    SetSelection(0, 0);
    return;
  }
  if (first < 0 || first >= length || last < 0 || last > length - 1) return;
  // The ends may come in either order: 5 and 2 give start 2 and length 4. The anchor always lands
  // on the low end here, so callers that extend to the left have to put their own anchor back
  // afterwards.
  const int32_t low = std::min(first, last);
  anchor = low;
  SetSelection(low, std::max(first, last) - low + 1);
}

void LTextBox::SelectInside(int32_t first, int32_t last) {
  const int32_t length = GetText().GetLength();
  // Refuses negative values before SelectRange can read them as its special pairs, so a computed
  // range that runs off the text does not select everything.
  if (first < 0 || first >= length || last < 0 || last >= length) return;
  SelectRange(first, last);
}

String LTextBox::GetSelectedText() const {
  if (selectionLength <= 0) return String();
  return GetText().Mid(selectionStart, static_cast<uint32_t>(selectionLength));
}

void LTextBox::ExtendSelectionTo(int32_t index) {
  // The anchor is the fixed end and index the moving one. With anchor 5 and index 2 the distance
  // is 3, so characters 2 to 4 are selected; SelectRange moves the anchor to 2, and it is set back
  // to 5 below.
  const int32_t a = anchor;
  const int32_t distance = std::abs(index - a);
  const int32_t low = std::min(a, index);
  if (distance > 0) {
    SelectRange(low, low + distance - 1);
  } else {
    SetSelection(low, 0);
  }
  anchor = a;
  // The caret is set directly, with the same follow-up steps as SetCaretPos. An index outside the
  // text leaves the caret where it was.
  if (index >= 0 && index <= GetText().GetLength() && index != caret) {
    caret = index;
    if (selectionLength == 0) anchor = index;
    UpdateCaretRect();
    RestartBlink();
    InvalidateAll();
  } else if (index == caret && selectionLength == 0) {
    anchor = caret;
  }
}

void LTextBox::ExtendSelectionByOne(bool left) {
  const int32_t length = GetText().GetLength();
  if (left ? caret == 0 : caret == length) return;
  // Copied first, because the selection calls below overwrite these fields.
  const int32_t old = caret;
  const int32_t a = anchor;
  const int32_t s = selectionStart;
  const int32_t n = selectionLength;
  if (n == 0) {
    SelectInside(left ? caret - 1 : caret, left ? caret - 1 : caret);
    anchor = old;
  } else {
    // Moving away from the anchor grows the selection, moving towards it shrinks it. With anchor 3
    // and caret 2, one character is selected; another step left gives start 1 and length 2. A step
    // right from there selects only character 2 again, and the next one empties the selection with
    // the caret back on 3.
    const bool grows = left ? caret <= a : caret >= a;
    if (grows) {
      SelectInside(left ? s - 1 : s, left ? s + n - 1 : s + n);
    } else if (n - 1 <= 0) {
      SelectRange(-1, 0);
    } else {
      SelectInside(left ? s : s + 1, left ? s + n - 2 : s + n - 1);
    }
    anchor = a;
  }
  SetCaretPos(left ? old - 1 : old + 1, false);
}

bool LTextBox::IsSeparatorAt(int32_t index) const {
  // There is no range check here; callers test their bounds before they ask.
  return Platform::IsSpaceCharacter(GetText().GetData()[index]);
}

int32_t LTextBox::NextWordPos() const {
  const int32_t length = GetText().GetLength();
  int32_t i = caret;
  // Skips blanks, then a word, then the blanks behind it, so the result is the start of the
  // following word. In "ab  cd" the caret goes from 0 to 4, and from 2 to 6.
  if (i >= length) return length;
  while (i < length && IsSeparatorAt(i)) ++i;
  while (i < length && !IsSeparatorAt(i)) ++i;
  while (i < length && IsSeparatorAt(i)) ++i;
  return i;
}

int32_t LTextBox::PrevWordPos() const {
  if (caret <= 0) return 0;
  int32_t i = caret - 1;
  while (i > 0 && IsSeparatorAt(i)) --i;
  while (i > 0 && !IsSeparatorAt(i)) --i;
  // The scan stops either on the blank before the word or at index 0. In "ab  cd" from 6 it stops
  // on the blank at 3 and returns 4; from 4 it reaches 0, which is a letter, and returns 0.
  return IsSeparatorAt(i) ? i + 1 : i;
}

// ==== Deleting and typing ====

bool LTextBox::DeleteRange(int32_t start, int32_t count) {
  // Returns true when nothing was deleted and false when the text changed. Start and count are
  // passed by value, so callers can hand in the selection fields although ChangeText resets them.
  if (readOnly) return true;
  String copy = GetText();
  copy.Remove(static_cast<uint32_t>(start), static_cast<uint32_t>(count));
  if (ChangeText(copy, false) != S_OK) return true;
  SetCaretPos(start, true);
  return false;
}

void LTextBox::DeleteSelection() {
  if (selectionLength <= 0) return;
  // Kept in a local because ChangeText clears the selection, which sets selectionStart to 0 before
  // the caret is placed.
  const int32_t start = selectionStart;
  String copy = GetText();
  copy.Remove(static_cast<uint32_t>(start), static_cast<uint32_t>(selectionLength));
  if (ChangeText(copy, false) == S_OK) SetCaretPos(start, true);
}

bool LTextBox::AcceptsCharacter(wchar_t character) const {
  if (!Platform::IsPrintableCharacter(character)) return false;
  if (characterFilter.IsEmpty()) return true;
  const wchar_t *filter = characterFilter.GetData();
  const bool found =
      std::find(filter, filter + characterFilter.GetLength(), character) != filter + characterFilter.GetLength();
  // The filter works as a list of allowed or of forbidden characters. With the filter "0123", '2'
  // passes and 'x' does not when filterAccepts is true; when it is false the two swap.
  return found == filterAccepts;
}

ZRRESULT LTextBox::TypeCharacter(wchar_t character) {
  // Backspace counts as handled because its key press has already deleted in OnKeyDown; other
  // characters that cannot be printed are passed on. Printable characters are reported as handled
  // even when the filter or read-only state drops them.
  if (!Platform::IsPrintableCharacter(character)) return character == L'\b' ? S_OK : S_FALSE;
  if (!AcceptsCharacter(character)) return S_OK;
  if (readOnly) return S_OK;
  String copy = GetText();
  if (selectionLength > 0) {
    copy.Remove(static_cast<uint32_t>(selectionStart), static_cast<uint32_t>(selectionLength));
    // The caret must go to the selection's start before ClearSelection resets that field, since
    // the insertion uses the caret as an index into the shortened copy. In "abcdef" with start 2,
    // length 3 and caret 5, the copy is "abf"; the character goes in at 2 and the caret ends at 3.
    SetCaretPos(selectionStart, false);
    ClearSelection();
  }
  // Over a selection in a full box the character replaces the selection; it is dropped only
  // when the text without the selection is still full.
  const bool inserted = maxLength == 0 || copy.GetLength() < maxLength;
  if (inserted) copy.InsertString(static_cast<uint32_t>(caret), String(character));
  // The caret moves past the character only when there is one; a dropped character leaves it at
  // the start of the removed selection.
  if (ChangeText(copy, false) == S_OK && inserted) SetCaretPos(caret + 1, true);
  return S_OK;
}

ZRRESULT LTextBox::OnKeyDown(const RCPtr<LKeyParam> &key) {
  const RCPtr<LControl> self(this);
  const uint32_t code = key->GetKey().code;
  // Length as it was before the key acts; branches that delete do not use it again afterwards.
  const int32_t length = GetText().GetLength();
  if ((code & kKeyCodeNoKey) != 0) return S_OK;

  // Ctrl+A selects everything and still goes on to the hot keys.
  if (code == Down('A', kCtrl)) {
    anchor = 0;
    SetSelection(0, length);
    return S_FALSE;
  }
  if (code == Down(kVirtualKeyLeft)) {
    // The caret moves one place from where it stands, not to the edge of the old selection.
    ClearSelection();
    if (caret > 0) SetCaretPos(caret - 1, false);
    return S_OK;
  }
  if (code == Down(kVirtualKeyRight)) {
    ClearSelection();
    if (caret < length) SetCaretPos(caret + 1, false);
    return S_OK;
  }
  for (const uint32_t modifiers : {0u, kShift, kCtrl, kCtrl | kShift}) {
    if (code == Down(kVirtualKeyUp, modifiers) || code == Down(kVirtualKeyDown, modifiers)) {
      // The caret does not move here in either case; a multi-line box keeps the key to itself,
      // while a single-line box passes it on.
      return multiLine ? S_OK : S_FALSE;
    }
  }

  if (Matches(code, Down(kVirtualKeyLeft, kShift))) {
    ExtendSelectionByOne(true);
    return S_OK;
  }
  if (Matches(code, Down(kVirtualKeyRight, kShift))) {
    ExtendSelectionByOne(false);
    return S_OK;
  }
  if (Matches(code, Down(kVirtualKeyLeft, kCtrl))) {
    ClearSelection();
    SetCaretPos(PrevWordPos(), false);
    return S_OK;
  }
  if (Matches(code, Down(kVirtualKeyRight, kCtrl))) {
    ClearSelection();
    SetCaretPos(NextWordPos(), false);
    return S_OK;
  }
  if (Matches(code, Down(kVirtualKeyLeft, kCtrl | kShift))) {
    ExtendSelectionTo(PrevWordPos());
    return S_OK;
  }
  if (Matches(code, Down(kVirtualKeyRight, kCtrl | kShift))) {
    ExtendSelectionTo(NextWordPos());
    return S_OK;
  }
  if (Matches(code, Down(kVirtualKeyHome))) {
    ClearSelection();
    SetCaretPos(0, false);
    return S_OK;
  }
  if (Matches(code, Down(kVirtualKeyEnd))) {
    ClearSelection();
    SetCaretPos(length, false);
    return S_OK;
  }
  if (Matches(code, Down(kVirtualKeyHome, kShift))) {
    if (caret > 0) {
      // Saved because SelectRange moves the anchor to the low end. With anchor 4 the characters 0
      // to 3 are selected and the anchor returns to 4; with anchor 0 nothing lies before it and
      // the selection is emptied.
      const int32_t a = anchor;
      if (a > 0) {
        SelectRange(0, a - 1);
      } else {
        SelectRange(-1, 0);
      }
      anchor = a;
      SetCaretPos(0, false);
    }
    return S_OK;
  }
  if (Matches(code, Down(kVirtualKeyEnd, kShift))) {
    if (caret < length) {
      // The mirror case of Shift+Home: with length 6 and anchor 2, characters 2 to 5 are selected
      // and the caret goes to 6. An anchor already at the end leaves an empty selection there.
      const int32_t a = anchor;
      if (length - a > 0) {
        SelectRange(a, length - 1);
      } else {
        SetSelection(a, 0);
      }
      anchor = a;
      SetCaretPos(length, false);
    }
    return S_OK;
  }
  if (Matches(code, Down(kVirtualKeyBack)) || Matches(code, Down(kVirtualKeyDelete, kShift))) {
    if (selectionLength > 0) {
      DeleteRange(selectionStart, selectionLength);
    } else if (caret > 0) {
      DeleteRange(caret - 1, 1);
    }
    return S_OK;
  }
  if (Matches(code, Down(kVirtualKeyDelete))) {
    if (selectionLength > 0) {
      DeleteRange(selectionStart, selectionLength);
    } else if (caret < length) {
      DeleteRange(caret, 1);
    }
    return S_OK;
  }
  if (Matches(code, Down(kVirtualKeyDelete, kCtrl))) {
    if (selectionLength > 0) {
      DeleteRange(selectionStart, selectionLength);
    } else {
      // Without a selection this removes the rest of the text: with length 6 and caret 2, four
      // characters.
      DeleteRange(caret, length - caret);
    }
    return S_OK;
  }
  // A refused text consumes the key, so nothing further on acts on Return while the text is not
  // accepted.
  if (Matches(code, Down(kVirtualKeyReturn))) return Validate()->accept ? S_FALSE : S_OK;

  // A virtual key of 0 marks a character event, which goes to TypeCharacter. Shift is not in the
  // command test, so Shift+A still counts as typing, while Ctrl, Alt and Win combinations are
  // passed on.
  const uint32_t virtualKey = key->GetKey().GetVirtualKey();
  if (virtualKey != 0) {
    // Keys whose character follows as a character event count as handled here.
    const bool typing = virtualKey == kVirtualKeySpace || (virtualKey >= '0' && virtualKey <= '9') ||
                        (virtualKey >= 'A' && virtualKey <= 'Z');
    const bool command = (code & (kKeyCodeCtrl | kKeyCodeAlt | kKeyCodeWin)) != 0;
    return typing && !command ? S_OK : S_FALSE;
  }
  return TypeCharacter(static_cast<wchar_t>(key->GetKey().GetCharacter()));
}

// ==== Edit commands ====

bool LTextBox::GetPasteText(String &out) const {
  String text;
  if (!ClipboardText(ApplicationClipboard(), text)) return false;
  // Pasting obeys the rules of typing: what could not be typed is left out.
  out = String();
  for (int32_t i = 0; i < text.GetLength(); ++i) {
    const wchar_t character = text.GetData()[i];
    if (AcceptsCharacter(character)) out += String(character);
  }
  // True means only that the clipboard held text. The filter may have removed every character, so
  // callers also test for an empty result.
  return true;
}

bool LTextBox::PasteFits(int32_t pasteLength) const {
  // The selection is given back to the room that is left: with a limit of 10, eight characters and
  // three of them selected, five can be pasted but six cannot. A paste that is too long is refused
  // whole, not cut to fit.
  return maxLength == 0 ||
         maxLength >= GetText().GetLength() + pasteLength - selectionLength;
}

bool LTextBox::CanPerformEdit(int32_t editCode) {
  // A read-only box still allows copying.
  if (readOnly && (editCode == kEditDelete || editCode == kEditCut || editCode == kEditPaste)) {
    return false;
  }
  switch (editCode) {
    case kEditDelete:
    case kEditCut:
    case kEditCopy:
      return selectionLength > 0;
    case kEditPaste: {
      String paste;
      return GetPasteText(paste) && !paste.IsEmpty() && PasteFits(paste.GetLength());
    }
    default:
      return false;
  }
}

int32_t LTextBox::Paste() {
  String paste;
  // Repeats the checks of CanPerformEdit, because PerformEdit can be called without asking first
  // and the clipboard may have changed since.
  if (!GetPasteText(paste) || paste.IsEmpty() || !PasteFits(paste.GetLength())) return E_FAIL;
  const int32_t pasteLength = paste.GetLength();
  String copy = GetText();
  if (selectionLength == 0) {
    copy.InsertString(static_cast<uint32_t>(caret), paste);
    if (ChangeText(copy, false) != S_OK) return E_FAIL;
    SetCaretPos(caret + pasteLength, true);
    return S_OK;
  }
  // Read before ChangeText resets the selection. With start 2 and four pasted characters the caret
  // is sent to 6.
  const int32_t start = selectionStart;
  copy.Remove(static_cast<uint32_t>(start), static_cast<uint32_t>(selectionLength));
  copy.InsertString(static_cast<uint32_t>(start), paste);
  const ZRRESULT result = ChangeText(copy, false);
  SetCaretPos(start + pasteLength, true);
  ClearSelection();
  return result;
}

int32_t LTextBox::PerformEdit(int32_t editCode) {
  const RCPtr<LControl> self(this);
  switch (editCode) {
    case kEditDelete:
      if (selectionLength <= 0) return E_FAIL;
      DeleteSelection();
      return S_OK;
    case kEditCut:
    case kEditCopy: {
      if (selectionLength <= 0) return E_FAIL;
      const RCPtr<LClipboard> clipboard = ApplicationClipboard();
      // Tested before anything is deleted, so a cut without a clipboard leaves the text as it was.
      if (clipboard.IsNull()) return E_FAIL;
      // A text that did not reach the clipboard is not cut: it would be lost.
      const RCPtr<LRefCountedObject> text(LStringableString::Create(GetSelectedText()).Get());
      if (clipboard->SetText(text) < 0) return E_FAIL;
      if (editCode == kEditCut) DeleteSelection();
      return S_OK;
    }
    case kEditPaste:
      return Paste();
    default:
      return E_FAIL;
  }
}

ZRRESULT LTextBox::QueryMenuItemState(const RCPtr<LMenuDescriptor> &, int32_t,
                                      const String &command, MenuItemState &state) {
  int32_t code = -1;
  if (command.IsEqual(kNidEditCopyReq)) {
    code = kEditCopy;
  } else if (command.IsEqual(kNidEditCutReq)) {
    code = kEditCut;
  } else if (command.IsEqual(kNidEditDeleteReq)) {
    code = kEditDelete;
  } else if (command.IsEqual(kNidEditPasteReq)) {
    code = kEditPaste;
  } else {
    // Other commands keep their state unchanged and are left to someone else.
    return S_FALSE;
  }
  const RCPtr<LClipboard> clipboard = ApplicationClipboard();
  // Read-only is decided here without asking the clipboard; in the other cases the clipboard
  // answers for the edit code.
  if (code != kEditCopy && readOnly) {
    state.enabled = false;
  } else {
    state.enabled = !clipboard.IsNull() && clipboard->CanPerformEdit(code);
  }
  return S_OK;
}

ZRRESULT LTextBox::RegisterWithRoot() {
  IControlBaseServices *services = GetControlBaseServices();
  const RCPtr<LControlFactory> factory =
      services == nullptr ? RCPtr<LControlFactory>() : services->GetControlFactory();
  // Without a factory or its strings the box simply gets no context menu, and registration still
  // succeeds.
  if (factory.IsNull()) return S_OK;
  RCPtr<LStringTable> strings;
  factory->GetFrameworkStrings(strings);
  if (strings.IsNull()) return S_OK;
  const RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
  const struct {
    const wchar_t *label;
    const wchar_t *command;
  } items[] = {{L"EDIT_CUT", kNidEditCutReq},
               {L"EDIT_COPY", kNidEditCopyReq},
               {L"EDIT_PASTE", kNidEditPasteReq},
               {L"EDIT_DELETE", kNidEditDeleteReq}};
  for (const auto &item : items) {
    String label;
    strings->GetString(item.label, label);
    // Inserting at the current count appends, so the menu keeps the order of the table. The
    // commands are the same names that QueryMenuItemState compares.
    menu->InsertItem(menu->GetItemCount(), label, item.command, true, false);
  }
  SetContextMenu(menu);
  return S_OK;
}

// ==== Focus ====

ZRRESULT LTextBox::SetFocus(bool forward) {
  const RCPtr<LControl> self(this);
  // Focusing a box that already has the focus validates its text without leaving it; a refusal
  // does not stop the call below.
  if (HasFocus()) Validate();
  return LScrollView::SetFocus(forward);
}

bool LTextBox::CanLoseFocus() {
  const RCPtr<LControl> self(this);
  // Not a plain query: it runs a full validation, so handlers are called and the text and
  // committed text may change. A refusal keeps the focus in the box.
  return Validate()->accept;
}

void LTextBox::OnConditionsChanged(const RCPtr<LConditionsParam> &param) {
  const RCPtr<LControl> self(this);
  LScrollView::OnConditionsChanged(param);
  // One branch runs per call, with focus changes before hover and drag. Gaining the focus starts
  // the idle processing, and losing it ends it, so the two calls stay paired.
  if (param->TurnedOn(kConditionHasFocus)) {
    ShowCaretInRoot(true);
    UpdateDisplay();
    mNextBlinkTime = ApplicationSeconds() + 0.5;
    InvalidateAll();
    BeginIdleProcessing();
  } else if (param->TurnedOff(kConditionHasFocus)) {
    ShowCaretInRoot(false);
    EndIdleProcessing();
    mCaretVisible = false;
    // Without the focus the box shows the beginning of its text again, wherever the caret had
    // scrolled it.
    SetScrollOffset({0, 0});
    UpdateDisplay();
    InvalidateAll();
  } else if (param->TurnedOn(kConditionHoverOrHighlighted)) {
    IWindowAppServices *services = GetWindowAppServices();
    if (services != nullptr) SetCursor(services->GetAppCursor(L"UI_CURSOR_IBEAM"));
  } else if (param->TurnedOff(kConditionLeftDragging)) {
    StopAutoScroll(0);
    StopAutoScroll(1);
  }
  if (param->Changed(kConditionHoverOrHighlighted | kConditionHasFocus | kConditionEnabled) ||
      param->TurnedOff(kConditionLeftDragging)) {
    UpdateDisplay();
  }
}

void LTextBox::ShowCaretInRoot(bool show) {
  IWindowAppServices *services = GetWindowAppServices();
  if (services == nullptr) return;
  const RCPtr<IRootWindow> main = services->GetMainRootWindow();
  auto *rootWindow = dynamic_cast<LRootWindow *>(main.Get());
  if (rootWindow == nullptr) return;
  // The conversion cuts off fractions, so the root window receives whole coordinates. Without
  // services, or with a main window that is not an LRootWindow, nothing is shown or hidden.
  const RectT<int32_t> rect{static_cast<int32_t>(mCaretRect.x), static_cast<int32_t>(mCaretRect.y),
                            static_cast<int32_t>(mCaretRect.width),
                            static_cast<int32_t>(mCaretRect.height)};
  rootWindow->UpdateCaret(show, RCPtr<LControl>(this), rect);
}

// ==== Mouse ====

void LTextBox::OnLeftButtonDown(const RCPtr<LMouseButtonParam> &param) {
  const int32_t index = CharFromPoint(param->GetX(), param->GetY());
  // With Shift the old anchor stays, so the click extends the selection. A plain click sets a new
  // anchor, from which OnMouseMoved extends during a drag.
  if ((param->GetModifiers() & kModifierShift) != 0) {
    ExtendSelectionTo(index);
    return;
  }
  ClearSelection();
  SetCaretPos(index, false);
  anchor = index;
}

void LTextBox::OnMouseMoved(const RCPtr<LPointWithModifiersParam> &param) {
  if ((GetConditions() & kConditionLeftDragging) == 0) return;
  const RectT<float> area = GetTextArea();
  // Clamped so that dragging outside the text area goes on selecting up to its nearest edge.
  const double x = std::clamp<double>(param->GetX(), area.x, area.x + area.width);
  const double y = std::clamp<double>(param->GetY(), area.y, area.y + area.height);
  ExtendSelectionTo(CharFromPoint(static_cast<int32_t>(x), static_cast<int32_t>(y)));
}

void LTextBox::OnLeftClicked(const RCPtr<LMouseButtonParam> &param) {
  if (!param->IsDoubleClick() && (param->GetModifiers() & kModifierCtrl) == 0) return;
  ClearSelection();
  // Selects a word from the caret. In "ab cd ef" with caret 4 the start becomes 3; NextWordPos
  // then gives 6, the loop drops the blank at 5, and characters 3 and 4 are selected.
  SetCaretPos(PrevWordPos(), false);
  int32_t end = NextWordPos();
  while (end > 0 && IsSeparatorAt(end - 1)) --end;
  ExtendSelectionTo(end);
}

void LTextBox::SetScrollOffset(const PointT<double> &offset) {
  // Calls that arrive while an offset is being applied are dropped, so the updates below cannot
  // start the method over.
  if (mSettingScrollOffset) return;
  const RCPtr<LControl> self(this);
  mSettingScrollOffset = true;
  LScrollView::SetScrollOffset(offset);
  LRootWindow *rootWindow = FindRootWindow();
  // Scrolling during a drag moves the text under a pointer that may be resting, with no mouse move
  // to report it. The selection is therefore extended to the character now under the cursor, after
  // converting its root position to the control's coordinates.
  if ((GetConditions() & kConditionLeftDragging) != 0 && rootWindow != nullptr) {
    const PointT<int32_t> cursor = rootWindow->GetCursorPos();
    const PointT<double> toControl = GetRootToControlOffset();
    ExtendSelectionTo(CharFromPoint(static_cast<int32_t>(RoundHalfAway(cursor.x + toControl.x)),
                                    static_cast<int32_t>(RoundHalfAway(cursor.y + toControl.y))));
  } else {
    UpdateDisplay();
  }
  mSettingScrollOffset = false;
}

// ==== Creation ====

ZRRESULT LTextBox::Initialize() {
  if (LScrollView::Initialize() >= 0) {
    // The text moves with the scroll offset, as the content of the scroll view.
    SetTextScrolls(true);
    UpdateCaretRect();
  }
  return S_OK;
}

ZRRESULT LTextBox::ApplyDescriptor(const RCPtr<LControlDescriptor> &descriptor) {
  // Taken before the descriptor is applied, so that the user's text can be put back when the
  // string table has a LABEL entry; that entry serves as the cue shown by look 9. Putting it back
  // through SetText also commits it and, if the text changed, moves the caret to 0.
  const String text = GetText();
  const ZRRESULT result = LScrollView::ApplyDescriptor(descriptor);
  const RCPtr<LStringTable> &strings = GetStringTable();
  String cue;
  if (!strings.IsNull() && strings->GetString(L"LABEL", cue)) {
    SetText(text);
    mCueText = cue;
    if (!cue.IsEmpty() && !GetLook(9).IsNull()) {
      GetLook(9)->SetText(cue);
      UpdateDisplay();
    }
  }
  return result;
}

}  // namespace ZR
