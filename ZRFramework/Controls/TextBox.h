#pragma once
// The single-line text field. It edits the control's own text with a caret, a selection, the
// keyboard, the mouse, the four edit commands (with the application's clipboard and a context
// menu), an optional filter of accepted characters, a maximum length and a read-only mode.
// Before a text counts as entered (Enter, the focus leaving) the owner may inspect, repair or
// refuse it through "NID_TEXTBOX_VALIDATING"; an accepted text becomes the committed text and is
// announced with "NID_TEXTBOX_VALIDATED".
//
// The text is laid out and drawn by the looks like any control text; the text box draws only the
// caret and chooses its looks: 0 / 1 enabled (not hot / hot), 3 / 4 focused, 6 disabled, 2 behind
// the cue text, 9 the cue text (its label), 10 / 11 the selection highlight. Indexes count
// characters of the text from 0. The text scrolls only through the scroll view (bars and wheel),
// and back to its start when the focus leaves; moving the caret never scrolls it.
//
// User-interface thread only. Every notification is delivered at once to the text box's clients.
#include <cstdint>

#include "ZRFramework/Controls/ScrollView.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"

namespace ZR {

// The text changed; the parameter is the text box.
inline constexpr const wchar_t kNidTextBoxTextChange[] = L"NID_TEXTBOX_TEXT_CHANGE";
// A text is about to be entered, and it was; the parameter is an LTextValidationParams.
inline constexpr const wchar_t kNidTextBoxValidating[] = L"NID_TEXTBOX_VALIDATING";
inline constexpr const wchar_t kNidTextBoxValidated[] = L"NID_TEXTBOX_VALIDATED";

// The text under validation. Handlers of "NID_TEXTBOX_VALIDATING" may replace the text or set
// accept to false; "NID_TEXTBOX_VALIDATED" carries the same object.
class LTextValidationParams : public virtual LRefCountedObject {
 public:
  using String = StringT<wchar_t, char>;

  LTextValidationParams(const String &text, const String &previous)
      : text(text), previousText(previous) {}

  String text;          // the text to enter; handlers may replace it
  String previousText;  // the committed text before this validation
  bool accept = true;

 protected:
  ~LTextValidationParams() override = default;
};

class LTextBox : public LScrollView {
 public:
  LTextBox(const RCPtr<LControl> &parent, const String &name);

  // ---- Text ----

  // Commits the text and shows it with the caret at 0: 0 when the shown text changed, 1 when it
  // was equal (the committed text is overwritten in both cases).
  ZRRESULT SetText(const String &text) override;
  // Shows the text without committing it; 0 when it changed, 1 when it was equal.
  virtual ZRRESULT ChangeText(const String &text, bool resetCaret);
  const String &GetCommittedText() const { return mCommittedText; }
  // 0 means no limit for typing and pasting; a shorter limit cuts the text.
  void SetMaxLength(int32_t length);
  int32_t GetMaxLength() const { return maxLength; }
  ZRRESULT SetReadOnly(bool readOnly);
  bool IsReadOnly() const { return readOnly; }
  ZRRESULT SetMultiLine(bool multiLine);
  bool IsMultiLine() const { return multiLine; }
  // Runs the validation and returns its parameter (accept tells the outcome).
  RCPtr<LTextValidationParams> Validate();

  // ---- Caret and selection ----

  // E_INVALIDARG outside 0 to the text length; 1 when the caret stays (and, when forced, it is
  // still refreshed), else 0.
  ZRRESULT SetCaretPos(int32_t index, bool forced);
  // Both ends inclusive; (0, -1) selects everything, (-1, any) nothing; ranges outside the text
  // are ignored.
  void SelectRange(int32_t first, int32_t last);
  int32_t GetCaretPos() const { return caret; }
  int32_t GetSelectionStart() const { return selectionStart; }
  int32_t GetSelectionLength() const { return selectionLength; }
  String GetSelectedText() const;

  // ---- Geometry and display ----

  // Where character i is drawn (control coordinates without the scroll offset); all zero outside
  // 0 to the text length. The end gives an empty character.
  RectT<float> GetCharRect(int32_t index) const;
  // The caret index under a point of the control.
  int32_t CharFromPoint(int32_t x, int32_t y) const;
  // The caret in content coordinates.
  const RectT<float> &GetCaretRect() const { return mCaretRect; }
  bool IsCaretVisible() const { return mCaretVisible; }
  // The text rectangle of look 0 for the current size.
  RectT<float> GetTextArea() const;

  // ---- Overrides ----

  void SetScrollOffset(const PointT<double> &offset) override;
  bool SupportsEditCommands() const override { return true; }
  bool CanPerformEdit(int32_t editCode) override;
  int32_t PerformEdit(int32_t editCode) override;
  ZRRESULT SetFocus(bool forward) override;
  void OnConditionsChanged(const RCPtr<LConditionsParam> &param) override;
  ZRRESULT RegisterWithRoot() override;
  ZRRESULT QueryMenuItemState(const RCPtr<LMenuDescriptor> &menu, int32_t index,
                              const String &command, MenuItemState &state) override;
  ZRRESULT ApplyDescriptor(const RCPtr<LControlDescriptor> &descriptor) override;
  void OnLeftButtonDown(const RCPtr<LMouseButtonParam> &param) override;
  void OnMouseMoved(const RCPtr<LPointWithModifiersParam> &param) override;
  void OnLeftClicked(const RCPtr<LMouseButtonParam> &param) override;
  ZRRESULT OnKeyDown(const RCPtr<LKeyParam> &key) override;
  void OnIdle() override;
  void DrawCustomLayered(const RCPtr<LRenderer> &renderer) override;
  ZRRESULT Initialize() override;
  String GetToolTipText() const override;
  // Validates first: a refused text keeps the focus here.
  bool CanLoseFocus() override;

  // The numeric up-down and the combo boxes set the filter directly: the characters tested when
  // one is typed or pasted (empty: no test), and whether it lists the accepted ones (true) or
  // the rejected ones.
  String characterFilter;
  bool filterAccepts = true;

 protected:
  ~LTextBox() override = default;

  // Display.
  void UpdateCaretRect();
  ZRRESULT UpdateDisplay();
  ZRRESULT RefreshCueText();

 private:
  // Editing steps.
  void ClearSelection();
  void ExtendSelectionTo(int32_t index);
  // Applies a selection range only when it lies inside the text.
  void SelectInside(int32_t first, int32_t last);
  void SetSelection(int32_t start, int32_t length);
  int32_t NextWordPos() const;
  int32_t PrevWordPos() const;
  bool IsSeparatorAt(int32_t index) const;
  // False when the text changed; true (nothing done) when read-only or unchanged.
  bool DeleteRange(int32_t start, int32_t count);
  void DeleteSelection();
  void ExtendSelectionByOne(bool left);
  ZRRESULT TypeCharacter(wchar_t character);
  // Whether a typed or pasted character passes the printable test and the filter.
  bool AcceptsCharacter(wchar_t character) const;
  // The clipboard's text with the characters typing would refuse taken out; false when the
  // clipboard holds no text.
  bool GetPasteText(String &out) const;
  bool PasteFits(int32_t pasteLength) const;
  int32_t Paste();
  // The caret phase shows and the next flip comes in half a second.
  void RestartBlink();
  // Text widths through the application's measurement renderer.
  RectT<float> MeasureText(const String &text) const;
  // The position of line 0 of look 0's laid-out text; 0, 0 without a line.
  PointT<float> GetFirstLineOffset() const;
  void ShowCaretInRoot(bool show);

  String mCueText;
  int32_t caret = 0;
  int32_t selectionStart = 0;
  int32_t selectionLength = 0;
  int32_t anchor = 0;
  int32_t maxLength = 0;
  bool readOnly = false;
  bool multiLine = false;
  RectT<float> mCaretRect{0, 0, 0, 0};
  bool mSettingScrollOffset = false;
  bool mCaretVisible = true;
  double mNextBlinkTime = 0.0;
  String mCommittedText;
};

}  // namespace ZR
