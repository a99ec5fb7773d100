#pragma once
// The laid-out label text of a look: a text, a font, a box, two alignment factors and a word-wrap
// switch, turned lazily into lines and one rectangle per line. All measuring goes through the
// application's measurement renderer; line heights come from the font.
//
// The lines and their rectangles are caches: changing the text, the font, the wrap switch or the
// box empties both, changing an alignment only the rectangles, and the next GetLineCount fills
// them again. A text without a font, or before a measurement renderer exists, lays out as lines
// of no size.
//
// Filling them again measures nothing while the text and the font stay: a label holds the lines
// its text was measured into, unwrapped and wrapped in the last width asked for, and a layout
// pass that changes neither the text, the font nor the wrap width takes them as they are,
// however long the text.
//
// What measuring finds (the lines of a text in a width, or unwrapped, and each line's measure) is
// learnt once for the text's buffer, the font, the width and the measurement renderer, and shared
// by every label that shows the same text: one long text may be shown by thousands of labels.
// Copies of a text share its buffer, and a shared buffer is never written in place, so a changed
// text is a new buffer and is measured anew. The shared layouts are bounded in bytes and in
// entries, the least recently used going first; a layout larger than the whole bound is kept
// alone, and the labels that show it hold it whatever the bound.
#include <cstdint>
#include <memory>
#include <vector>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Renderer/Font.h"
#include "ZRFramework/Utilities/Graphics/RectT.h"
#include "ZRFramework/Utilities/Graphics/SizeT.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// The lines of a text in one width and their measures; immutable once made, shared by labels.
struct CLaidOutText;

class LFontText : public virtual LRefCountedObject {
 public:
  using String = StringT<wchar_t, char>;
  using StringArray = StringArrayT<wchar_t, char>;

  // Alignments 0, wrap off, a box of 0 x 0, not laid out.
  LFontText(const String &text, const ConstRCPtr<LFont> &font);

  // The number of lines (at least 1), laying the text out first when the lines or their
  // rectangles are not there.
  int32_t GetLineCount();
  // Line i and its rectangle in the box (laid out first); past the last line the empty text and
  // the empty rectangle.
  String GetLine(int32_t index);
  RectT<float> GetLineRect(int32_t index);
  // The height the text needs in that width (wrapped only when wrap is on): lines times the
  // font's line height. Leaves the caches alone.
  int32_t GetTextHeight(int32_t width) const;
  // The width of the widest paragraph, unwrapped, rounded up.
  int32_t GetTextWidth() const;
  // The size of the area that the box origin and every line rectangle cover.
  SizeT<int32_t> GetTextBounds();

  // The lines of the text in that width, each paragraph ("\n" separates them) broken after the
  // last break character that fits.
  void WrapLines(int32_t width, StringArray &lines) const;
  // How many characters of the text form its next line in that width: all when they fit, else up
  // to and with the last break character that fits, else the characters that fit, never an
  // opening bracket last; always at least one.
  int32_t BreakLine(const String &text, int32_t maxWidth) const;

  const String &GetText() const { return mText; }
  void SetText(const String &text);
  const ConstRCPtr<LFont> &GetFont() const { return mFont; }
  void SetFont(const ConstRCPtr<LFont> &font);
  bool IsWrapping() const { return mWrap; }
  void SetWrap(bool wrap);
  float GetXAlignment() const { return mXAlignment; }
  float GetYAlignment() const { return mYAlignment; }
  void SetAlignment(float xAlignment, float yAlignment);
  SizeT<int32_t> GetBoxSize() const { return {mBoxWidth, mBoxHeight}; }
  void SetBoxSize(const SizeT<int32_t> &size);

  // Whether the caches hold a layout.
  bool HasLines() const { return mLaidOut != nullptr; }
  bool HasLineRects() const { return !mLineRects.empty(); }
  // Empty both caches, or only the rectangles.
  void EmptyLines();
  void EmptyLineRects() { mLineRects.clear(); }

  // Whether a character ends a line where a paragraph may be broken.
  static bool IsBreakCharacter(wchar_t character);

  // The bytes the layouts shared between labels hold together (their lines, their measures and
  // the copies of their texts), and the bound past which the least recently used go, for the
  // tests: SetSharedLayoutsBound returns the bound it replaces, and evicts down to the new one.
  static int64_t GetSharedLayoutsBytes();
  static int64_t SetSharedLayoutsBound(int64_t bytes);

 private:
  // The width a line takes: the measured width, plus the measured x where that is not 0.
  float MeasureWidth(const String &text) const;
  RectT<float> Measure(const String &text) const;
  int32_t GetLineHeight() const;
  // BreakLine for the characters of text from start on.
  int32_t BreakLineAt(const String &text, int32_t start, int32_t maxWidth) const;
  // The lines in that width (wrapped only when wrap is set) with their measures: those this
  // label holds, else those shared with every label showing this text in this font, else laid
  // out (and shared, unless there is no font or no measurement renderer to measure with). The
  // label then holds them.
  std::shared_ptr<const CLaidOutText> LayOut(int32_t width, bool wrap) const;
  // The serial of the measurement renderer the lines are measured with; 0 without a font or a
  // renderer.
  uint64_t MeasurerSerial() const;
  // The lines before placement: the paragraphs, or the wrapped lines in that width.
  void SplitLines(int32_t width, bool wrap, StringArray &lines) const;
  // Lets go of the lines measured for the text and font.
  void DropMeasuredLines();

  String mText;
  ConstRCPtr<LFont> mFont;
  float mXAlignment = 0.0f;
  float mYAlignment = 0.0f;
  bool mWrap = false;
  int32_t mBoxWidth = 0;
  int32_t mBoxHeight = 0;
  // The lines and their measures, kept for placing the lines again after an alignment change.
  std::shared_ptr<const CLaidOutText> mLaidOut;
  std::vector<RectT<float>> mLineRects;
  // The lines of the text and font as measured: unwrapped, and wrapped in mWrappedWidth, by the
  // measurement renderer of serial mMeasuredBy. Sizing a label asks for both in every layout
  // pass, and placing its lines for one of them.
  mutable std::shared_ptr<const CLaidOutText> mUnwrapped;
  mutable std::shared_ptr<const CLaidOutText> mWrapped;
  mutable int32_t mWrappedWidth = 0;
  mutable uint64_t mMeasuredBy = 0;
};

}  // namespace ZR
