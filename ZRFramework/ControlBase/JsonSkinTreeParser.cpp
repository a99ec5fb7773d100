#include "ZRFramework/ControlBase/JsonSkinTreeParser.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

namespace ZR {

namespace {

// What a JSON value of the document is to the reading.
enum class ValueRole : uint8_t {
  kOther,
  kRoot,
  kControlSkins,  // an array of control skins, each one descriptor
  kControlSkin,
  kAppSkins,
  kAppSkin,
  kSubControls,  // an array of sub-controls, each one descriptor
  kLookList,     // an array of look entries
};

bool IsObjectRole(ValueRole role) {
  return role == ValueRole::kRoot || role == ValueRole::kControlSkin || role == ValueRole::kAppSkin;
}

bool IsArrayRole(ValueRole role) {
  return role == ValueRole::kControlSkins || role == ValueRole::kAppSkins || role == ValueRole::kSubControls ||
         role == ValueRole::kLookList;
}

// How far the parser may read a document: all of it, or up to the string, number or word whose
// text passes what the load may still parse. The text is every byte of a string or a member name
// between its quotes (escapes as written), and every byte of a number or a word (true, false,
// null). The parser gathers a string or a number whole before it hands it on, and keeps it twice
// (as written too, for its errors): counted as it is handed on, one of hundreds of megabytes
// would stand in memory before it was refused. Counted ahead of the parser, it is never read.
struct STextScan {
  // The text before readEnd.
  size_t textBytes = 0;
  const char *readEnd = nullptr;
  // Whether readEnd is the start of the string, number or word past the bound rather than the
  // end of the document.
  bool passesBound = false;
};

// What a byte between values is: white space and the punctuation between values are not text, a
// quote starts a string, anything else is text.
enum : uint8_t { kTextByte = 0, kNotText = 1, kQuote = 2 };
constexpr std::array<uint8_t, 256> kBetweenValues = [] {
  std::array<uint8_t, 256> table{};
  for (const char c : {' ', '\t', '\n', '\r', '{', '}', '[', ']', ':', ','}) {
    table[static_cast<unsigned char>(c)] = kNotText;
  }
  table['"'] = kQuote;
  return table;
}();

const char *FindByte(const char *from, const char *to, char c) {
  const void *found = std::memchr(from, c, static_cast<size_t>(to - from));
  return found == nullptr ? to : static_cast<const char *>(found);
}

STextScan ScanText(const char *begin, const char *end, size_t left) {
  STextScan scan;
  const char *at = begin;
  // The string, number or word being counted, and the text before it.
  const char *token = begin;
  size_t textBeforeToken = 0;
  const auto startToken = [&] {
    token = at;
    textBeforeToken = scan.textBytes;
  };
  // Counts the bytes of text from at on; false, with the scan ended, when they pass the bound.
  const auto take = [&](size_t count) {
    if (count <= left - scan.textBytes) {
      scan.textBytes += count;
      at += count;
      return true;
    }
    scan.textBytes = textBeforeToken;
    scan.readEnd = token;
    scan.passesBound = true;
    return false;
  };
  bool inWord = false;
  while (at < end) {
    const uint8_t kind = kBetweenValues[static_cast<unsigned char>(*at)];
    if (kind == kNotText) {
      inWord = false;
      ++at;
      continue;
    }
    if (kind == kTextByte) {
      if (!inWord) startToken();
      inWord = true;
      if (!take(1)) return scan;
      continue;
    }
    // A string: its bytes up to the quote that ends it, each escape taking the byte after it.
    // Each stretch between escapes is searched once, and so is the text up to each quote.
    inWord = false;
    startToken();
    ++at;
    const char *quote = FindByte(at, end, '"');
    for (;;) {
      const char *escape = FindByte(at, quote, '\\');
      if (!take(static_cast<size_t>(escape - at))) return scan;
      if (escape == quote) break;
      if (!take(std::min<size_t>(2, static_cast<size_t>(end - at)))) return scan;
      // The quote was escaped: the string goes on to the next one.
      if (at > quote) quote = FindByte(at, end, '"');
    }
    if (at < end) ++at;
  }
  scan.readEnd = end;
  return scan;
}

// The library's own builder of JSON values, told each value as it starts, so that each value is
// counted before it is built, and the elements of the arrays the reading counts before any of
// their values.
class CCountingDomBuilder {
 public:
  using string_t = Json::string_t;
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using binary_t = Json::binary_t;

  CCountingDomBuilder(Json &document, SkinTreeDocument kind, CSkinTreeBudget &budget,
                      const std::string &documentName)
      : mBuilder(document, true), mKind(kind), mBudget(budget), mReading(budget), mDocumentName(documentName) {}

  bool null() {
    StartValue();
    return mBuilder.null();
  }
  bool boolean(bool value) {
    StartValue();
    return mBuilder.boolean(value);
  }
  bool number_integer(number_integer_t value) {
    StartValue();
    return mBuilder.number_integer(value);
  }
  bool number_unsigned(number_unsigned_t value) {
    StartValue();
    return mBuilder.number_unsigned(value);
  }
  bool number_float(number_float_t value, const string_t &text) {
    StartValue();
    return mBuilder.number_float(value, text);
  }
  bool string(string_t &value) {
    StartValue();
    return mBuilder.string(value);
  }
  bool binary(binary_t &value) {
    StartValue();
    return mBuilder.binary(value);
  }
  bool start_object(std::size_t size) {
    const ValueRole role = StartValue();
    mOpen.push_back(SOpenValue{IsObjectRole(role) ? role : ValueRole::kOther, true, ValueRole::kOther});
    return mBuilder.start_object(size);
  }
  bool key(string_t &key) {
    mBudget.CountValues(1, mDocumentName);
    SOpenValue &object = mOpen.back();
    object.memberRole = MemberRole(object.role, key);
    return mBuilder.key(key);
  }
  bool end_object() {
    mOpen.pop_back();
    return mBuilder.end_object();
  }
  bool start_array(std::size_t size) {
    const ValueRole role = StartValue();
    mOpen.push_back(SOpenValue{IsArrayRole(role) ? role : ValueRole::kOther, false, ValueRole::kOther});
    return mBuilder.start_array(size);
  }
  bool end_array() {
    mOpen.pop_back();
    return mBuilder.end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t position, const std::string &token, const Exception &error) {
    // Given the document only up to the text past the bound, the parser met the end of what it
    // was given there (reading the end counts as reading a character) or before.
    if (mTextPastBound && position > mReadLength) RefuseText();
    return mBuilder.parse_error(position, token, error);
  }

  // The parse is given the document up to the start of the text past the bound.
  void SetTextPastBound(size_t readLength) {
    mTextPastBound = true;
    mReadLength = readLength;
  }
  // Raises the load's refusal, spending the rest of its text.
  void RefuseText() { mBudget.CountTextBytes(mBudget.GetTextBytesLeft() + 1, mDocumentName); }

 private:
  struct SOpenValue {
    ValueRole role;
    bool isObject;
    // An object's member whose key came last.
    ValueRole memberRole;
  };

  // The role of the value that starts now, counted when the reading makes something of it.
  ValueRole StartValue() {
    mBudget.CountValues(1, mDocumentName);
    if (mOpen.empty()) return ValueRole::kRoot;
    const SOpenValue &parent = mOpen.back();
    if (parent.isObject) return parent.memberRole;
    switch (parent.role) {
      case ValueRole::kControlSkins:
        mReading.CountDescriptors(1, mDocumentName);
        return ValueRole::kControlSkin;
      case ValueRole::kSubControls:
        mReading.CountDescriptors(1, mDocumentName);
        return ValueRole::kOther;
      case ValueRole::kLookList:
        mReading.CountLookEntries(1, mDocumentName);
        return ValueRole::kOther;
      case ValueRole::kAppSkins:
        return ValueRole::kAppSkin;
      default:
        return ValueRole::kOther;
    }
  }

  // The members the reading looks for in the objects it reads, by the kind of document.
  ValueRole MemberRole(ValueRole object, const string_t &key) const {
    if (mKind == SkinTreeDocument::kComponent) return ValueRole::kOther;
    switch (object) {
      case ValueRole::kRoot:
        if (key == JsonKey::kControls) return ValueRole::kControlSkins;
        if (key == JsonKey::kSkins && mKind == SkinTreeDocument::kApplication) return ValueRole::kAppSkins;
        if (key == JsonKey::kSubControls && mKind != SkinTreeDocument::kApplication) return ValueRole::kSubControls;
        if (key == JsonKey::kLookList && mKind == SkinTreeDocument::kControl) return ValueRole::kLookList;
        return ValueRole::kOther;
      case ValueRole::kControlSkin:
        if (key == JsonKey::kLookList) return ValueRole::kLookList;
        if (key == JsonKey::kSubControls) return ValueRole::kSubControls;
        return ValueRole::kOther;
      case ValueRole::kAppSkin:
        return key == JsonKey::kSubControls ? ValueRole::kSubControls : ValueRole::kOther;
      default:
        return ValueRole::kOther;
    }
  }

  nlohmann::detail::json_sax_dom_parser<Json> mBuilder;
  SkinTreeDocument mKind;
  // The load's budget, which the document's values are spent on.
  CSkinTreeBudget &mBudget;
  // A copy of it for the descriptors and look entries the reading will make, which the reading
  // counts again as it makes them.
  CSkinTreeBudget mReading;
  const std::string &mDocumentName;
  std::vector<SOpenValue> mOpen;
  // Whether the parse is given the document only up to the text past the bound, and how much.
  bool mTextPastBound = false;
  size_t mReadLength = 0;
};

}  // namespace

Json ParseSkinTreeDocument(const uint8_t *data, size_t size, SkinTreeDocument kind, CSkinTreeBudget &budget,
                           const std::string &documentName) {
  const char *text = reinterpret_cast<const char *>(data);
  const STextScan scan = ScanText(text, text + size, budget.GetTextBytesLeft());
  // Spent as a whole: all that the parse will read of it.
  if (scan.textBytes > 0) budget.CountTextBytes(scan.textBytes, documentName);
  Json document;
  CCountingDomBuilder builder(document, kind, budget, documentName);
  if (scan.passesBound) builder.SetTextPastBound(static_cast<size_t>(scan.readEnd - text));
  // Read as ParseJsonDocument reads: strictly, without comments, from the bytes where they are.
  Json::sax_parse(text, scan.readEnd, &builder, Json::input_format_t::json, true, false);
  // What comes before the text past the bound may be a whole document (the text is then more
  // than it).
  if (scan.passesBound) builder.RefuseText();
  return document;
}

}  // namespace ZR
