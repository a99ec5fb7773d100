#include "ZRFramework/ControlBase/FontText.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <list>
#include <map>
#include <tuple>
#include <utility>

#include "ZRFramework/Renderer/RendererServices.h"

namespace ZR {

struct CLaidOutText {
  StringArrayT<wchar_t, char> lines;
  // Each line's measured rectangle, in the order of the lines.
  std::vector<RectT<float>> measured;
  // The widest line: its measured width, plus its measured x where that is not 0.
  float widest = 0.0f;
};

namespace {

using String = StringT<wchar_t, char>;

constexpr float kLargestFloatExtent = 8388608.0f;

const std::vector<wchar_t> &BreakCharacters() {
  static const std::vector<wchar_t> characters = [] {
    std::vector<wchar_t> set = {0x0020, 0x2012, 0x2013, 0x2014, 0x2E3A, 0x2E3B,
                                0x002D, 0x2010, 0xFE63};
    // Full-width punctuation, digits and brackets.
    for (const auto &[first, last] : {std::pair{0xFF01, 0xFF20}, std::pair{0xFF3B, 0xFF40},
                                      std::pair{0xFF5B, 0xFF60}}) {
      for (int c = first; c <= last; ++c) set.push_back(static_cast<wchar_t>(c));
    }
    return set;
  }();
  return characters;
}

bool IsOpeningBracket(wchar_t character) {
  return character == 0xFF08 || character == L'[' || character == L'(' || character == L'{';
}

bool IsLeadingSpace(wchar_t character) {
  return character == L' ' || character == L'\t' || character == L'\r' || character == L'\n';
}

// The paragraphs: a final "\n" adds none, an empty text is one empty paragraph.
void SplitParagraphs(const String &text, StringArrayT<wchar_t, char> &paragraphs) {
  paragraphs.RemoveAll();
  text.Split(paragraphs, String(L"\n"), false);
}

// The width that stands for "not wrapped" in the keys of the shared layouts.
constexpr int32_t kUnwrappedWidth = INT32_MIN;

// The layouts learnt for a text buffer, a font, a width and a measurement renderer. An entry
// holds its text, so the buffer whose address is its key is neither freed (and reused for another
// text) nor, being shared, written in place while the entry exists. Bounded in entries and in the
// bytes the entries hold; the least recently used go first, down to the newest alone, which is
// kept whatever its size: the labels showing it hold it anyway. User-interface thread only, like
// the fonts.
class CSharedTextLayouts {
 public:
  struct Key {
    uint64_t measurer;
    const wchar_t *text;
    int32_t fontID;
    int32_t width;
    bool operator<(const Key &other) const {
      return std::tie(measurer, text, fontID, width) <
             std::tie(other.measurer, other.text, other.fontID, other.width);
    }
  };

  static CSharedTextLayouts &Get() {
    static CSharedTextLayouts layouts;
    return layouts;
  }

  std::shared_ptr<const CLaidOutText> Find(const Key &key) {
    const auto found = mEntries.find(key);
    if (found == mEntries.end()) return nullptr;
    mRecent.splice(mRecent.begin(), mRecent, found->second.recent);
    return found->second.layout;
  }

  void Add(const Key &key, const String &text, const std::shared_ptr<const CLaidOutText> &layout) {
    if (mEntries.count(key) != 0) return;
    // What the heap gives each part, by the allocator's sizes: the entry in the map and in the
    // recency list, the layout's own block, and the text's buffer; for each line its place in the
    // array of lines, its buffer object, its characters' block and its measure.
    int64_t bytes = kEntryBytes + CharacterBytes(text.GetLength());
    for (int32_t i = 0; i < layout->lines.GetCount(); ++i) {
      bytes += kLineBytes + CharacterBytes(layout->lines.GetConstPtrAt(static_cast<uint32_t>(i))->GetLength());
    }
    mRecent.push_front(key);
    mEntries.emplace(key, Entry{text, layout, bytes, mRecent.begin()});
    mBytes += bytes;
    Evict();
  }

  int64_t GetBytes() const { return mBytes; }
  int64_t SetBound(int64_t bytes) {
    const int64_t old = mBound;
    mBound = bytes;
    Evict();
    return old;
  }

 private:
  // A line's place in the array of lines (with the array's spare room on average), its buffer
  // object and its measure; an entry's nodes in the map and the list, and its layout's block with
  // its control block; each as glibc's allocator hands them out on a 64-bit machine.
  static constexpr int64_t kLineBytes = 120;
  static constexpr int64_t kEntryBytes = 304;
  // The block of a text's characters and its terminator, with the allocator's header and
  // rounding: a line of one character takes 32 bytes there.
  static int64_t CharacterBytes(int32_t length) {
    const int64_t bytes = (static_cast<int64_t>(length) + 1) * static_cast<int64_t>(sizeof(wchar_t)) + 8;
    return std::max<int64_t>(32, (bytes + 15) / 16 * 16);
  }
  // 64 MB, and as many entries as the layouts of a large window's distinct texts.
  static constexpr int64_t kDefaultBound = int64_t{64} << 20;
  static constexpr size_t kMaxEntries = 1024;

  // Drops the least recently used past either bound, never the newest.
  void Evict() {
    while (mRecent.size() > 1 && (mBytes > mBound || mEntries.size() > kMaxEntries)) {
      const auto oldest = mEntries.find(mRecent.back());
      mBytes -= oldest->second.bytes;
      mEntries.erase(oldest);
      mRecent.pop_back();
    }
  }

  struct Entry {
    String text;
    std::shared_ptr<const CLaidOutText> layout;
    int64_t bytes;
    std::list<Key>::iterator recent;
  };
  std::map<Key, Entry> mEntries;
  // Most recently used first.
  std::list<Key> mRecent;
  int64_t mBytes = 0;
  int64_t mBound = kDefaultBound;
};

}  // namespace

LFontText::LFontText(const String &text, const ConstRCPtr<LFont> &font)
    : mText(text), mFont(font) {
  BreakCharacters();
}

bool LFontText::IsBreakCharacter(wchar_t character) {
  const std::vector<wchar_t> &set = BreakCharacters();
  return std::find(set.begin(), set.end(), character) != set.end();
}

RectT<float> LFontText::Measure(const String &text) const {
  if (mFont.IsNull()) return {};
  const RCPtr<LMeasurementRenderer> renderer = GetMeasurementRenderer();
  if (renderer.IsNull()) return {};
  return renderer->MeasureText(text, mFont);
}

float LFontText::MeasureWidth(const String &text) const {
  const RectT<float> measured = Measure(text);
  return measured.x != 0.0f ? measured.width + measured.x : measured.width;
}

int32_t LFontText::GetLineHeight() const {
  // The font measures itself through the measurement renderer; without one there is nothing to
  // measure with yet.
  if (mFont.IsNull() || GetMeasurementRenderer().IsNull()) return 0;
  return mFont->GetHeight();
}

int32_t LFontText::BreakLine(const String &text, int32_t maxWidth) const {
  return BreakLineAt(text, 0, maxWidth);
}

int32_t LFontText::BreakLineAt(const String &text, int32_t start, int32_t maxWidth) const {
  const int32_t length = text.GetLength() - start;
  const float limit = static_cast<float>(maxWidth);
  const auto fits = [&](int32_t count) {
    return MeasureWidth(text.Mid(start, static_cast<uint32_t>(count))) < limit;
  };
  if (length <= 0) return fits(0) ? 0 : 1;
  // The shortest prefix that does not fit, found by doubling a prefix until it does not fit and
  // then halving the gap: a line of n characters costs about n log n measured characters, and a
  // paragraph its length times the logarithm of its longest line, never the rest of the
  // paragraph for every line.
  int32_t fitting = 0;
  int32_t failing = -1;
  for (int32_t probe = 1; failing < 0; probe = probe > length / 2 ? length : probe * 2) {
    if (!fits(probe)) {
      failing = probe;
    } else if (probe == length) {
      return length;
    } else {
      fitting = probe;
    }
  }
  while (failing - fitting > 1) {
    const int32_t middle = fitting + (failing - fitting) / 2;
    if (fits(middle)) {
      fitting = middle;
    } else {
      failing = middle;
    }
  }
  const int32_t lastFitting = failing - 2;
  int32_t breakAt = -1;
  const wchar_t *characters = text.GetData() + start;
  for (int32_t i = lastFitting; i >= 0 && breakAt < 0; --i) {
    if (IsBreakCharacter(characters[i])) breakAt = i;
  }
  if (breakAt < 0) breakAt = lastFitting;
  int32_t taken = breakAt + 1;
  // An opening bracket belongs to what it opens: it starts the next line.
  if (breakAt == lastFitting && breakAt >= 0 && IsOpeningBracket(characters[breakAt])) --taken;
  // A line takes at least one character, or a narrow box would never be done.
  return std::max(taken, 1);
}

void LFontText::WrapLines(int32_t width, StringArray &lines) const {
  lines.RemoveAll();
  StringArray paragraphs;
  SplitParagraphs(mText, paragraphs);
  for (int32_t p = 0; p < paragraphs.GetCount(); ++p) {
    const String &paragraph = *paragraphs.GetConstPtrAt(static_cast<uint32_t>(p));
    const int32_t length = paragraph.GetLength();
    const wchar_t *characters = paragraph.GetData();
    // The rest of the paragraph is where start points: copying it for every line would cost the
    // paragraph's length squared.
    int32_t start = 0;
    for (;;) {
      const int32_t taken = BreakLineAt(paragraph, start, width);
      if (taken >= length - start) {
        lines.AddItem(start == 0 ? paragraph : paragraph.MidToEnd(start));
        break;
      }
      lines.AddItem(paragraph.Mid(start, static_cast<uint32_t>(taken)));
      start += taken;
      int32_t skip = 0;
      while (start + skip < length && IsLeadingSpace(characters[start + skip])) ++skip;
      // A rest of nothing but spaces is kept as it is.
      if (start + skip < length) start += skip;
    }
  }
}

uint64_t LFontText::MeasurerSerial() const {
  if (mFont.IsNull()) return 0;
  const RCPtr<LMeasurementRenderer> renderer = GetMeasurementRenderer();
  return renderer.IsNull() ? 0 : renderer->GetMeasurerSerial();
}

std::shared_ptr<const CLaidOutText> LFontText::LayOut(int32_t width, bool wrap) const {
  const uint64_t measurer = MeasurerSerial();
  // Lines measured by another renderer (or by none) are measured anew.
  if (measurer != mMeasuredBy) {
    mUnwrapped = nullptr;
    mWrapped = nullptr;
    mMeasuredBy = measurer;
  }
  if (!wrap && mUnwrapped != nullptr) return mUnwrapped;
  if (wrap && mWrapped != nullptr && mWrappedWidth == width) return mWrapped;
  const auto hold = [&](const std::shared_ptr<const CLaidOutText> &layout) {
    if (wrap) {
      mWrapped = layout;
      mWrappedWidth = width;
    } else {
      mUnwrapped = layout;
    }
    return layout;
  };
  const CSharedTextLayouts::Key key{measurer, mText.GetData(), LFont::GetUniqueID(mFont),
                                    wrap ? width : kUnwrappedWidth};
  CSharedTextLayouts &shared = CSharedTextLayouts::Get();
  // Without a renderer to measure with, lines are of no size and are not shared.
  if (measurer != 0) {
    if (std::shared_ptr<const CLaidOutText> found = shared.Find(key)) return hold(found);
  }
  const auto made = std::make_shared<CLaidOutText>();
  SplitLines(width, wrap, made->lines);
  if (made->lines.GetCount() == 0) made->lines.AddItem(String());
  made->measured.reserve(static_cast<size_t>(made->lines.GetCount()));
  for (int32_t i = 0; i < made->lines.GetCount(); ++i) {
    const RectT<float> measured = Measure(*made->lines.GetConstPtrAt(static_cast<uint32_t>(i)));
    made->measured.push_back(measured);
    made->widest = std::max(made->widest,
                            measured.x != 0.0f ? measured.width + measured.x : measured.width);
  }
  if (measurer != 0) shared.Add(key, mText, made);
  return hold(made);
}

void LFontText::SplitLines(int32_t width, bool wrap, StringArray &lines) const {
  if (wrap) {
    WrapLines(width, lines);
  } else {
    SplitParagraphs(mText, lines);
  }
}

int32_t LFontText::GetLineCount() {
  if (mLaidOut == nullptr) {
    mLaidOut = LayOut(mBoxWidth, mWrap);
    mLineRects.clear();
  }
  if (mLineRects.empty()) {
    const int32_t count = mLaidOut->lines.GetCount();
    const float lineHeight = static_cast<float>(GetLineHeight());
    const float top = (static_cast<float>(mBoxHeight) - static_cast<float>(count) * lineHeight) *
                      mYAlignment;
    for (int32_t i = 0; i < count; ++i) {
      const RectT<float> &measured = mLaidOut->measured[static_cast<size_t>(i)];
      const float width = measured.x != 0.0f ? measured.width + measured.x : measured.width;
      mLineRects.push_back({(static_cast<float>(mBoxWidth) - width) * mXAlignment,
                            lineHeight * static_cast<float>(i) + top, width, measured.height});
    }
  }
  return static_cast<int32_t>(mLineRects.size());
}

LFontText::String LFontText::GetLine(int32_t index) {
  if (index < 0 || index >= GetLineCount()) return String();
  return *mLaidOut->lines.GetConstPtrAt(static_cast<uint32_t>(index));
}

RectT<float> LFontText::GetLineRect(int32_t index) {
  if (index < 0 || index >= GetLineCount()) return {};
  return mLineRects[static_cast<size_t>(index)];
}

int32_t LFontText::GetTextHeight(int32_t width) const {
  if (mFont.IsNull()) return 0;
  return LayOut(width, mWrap)->lines.GetCount() * GetLineHeight();
}

int32_t LFontText::GetTextWidth() const {
  if (mFont.IsNull()) return 0;
  return static_cast<int32_t>(LayOut(0, false)->widest + 0.99f);
}

SizeT<int32_t> LFontText::GetTextBounds() {
  const int32_t count = GetLineCount();
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  for (int32_t i = 0; i < count; ++i) {
    const RectT<float> &rect = mLineRects[static_cast<size_t>(i)];
    left = std::min(left, rect.x);
    top = std::min(top, rect.y);
    right = std::max(right, rect.x + rect.width);
    bottom = std::max(bottom, rect.y + rect.height);
  }
  const auto extent = [](float value) {
    return RoundToInt32(std::clamp(value, -kLargestFloatExtent, kLargestFloatExtent));
  };
  return {extent(right - left), extent(bottom - top)};
}

void LFontText::SetText(const String &text) {
  mText = text;
  DropMeasuredLines();
  EmptyLines();
}

void LFontText::SetFont(const ConstRCPtr<LFont> &font) {
  mFont = font;
  DropMeasuredLines();
  EmptyLines();
}

void LFontText::SetWrap(bool wrap) {
  mWrap = wrap;
  EmptyLines();
}

void LFontText::SetAlignment(float xAlignment, float yAlignment) {
  mXAlignment = xAlignment;
  mYAlignment = yAlignment;
  EmptyLineRects();
}

void LFontText::SetBoxSize(const SizeT<int32_t> &size) {
  mBoxWidth = size.width;
  mBoxHeight = size.height;
  EmptyLines();
}

void LFontText::EmptyLines() {
  mLaidOut = nullptr;
  mLineRects.clear();
}

void LFontText::DropMeasuredLines() {
  mUnwrapped = nullptr;
  mWrapped = nullptr;
}

int64_t LFontText::GetSharedLayoutsBytes() { return CSharedTextLayouts::Get().GetBytes(); }

int64_t LFontText::SetSharedLayoutsBound(int64_t bytes) { return CSharedTextLayouts::Get().SetBound(bytes); }

}  // namespace ZR
