#include "ZRFramework/ControlBase/JsonSkinTreeParser.h"

#include <algorithm>
#include <cstddef>
#include <string>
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

// An error quotes at most this much of the token the parser met it at: the token can be as long as
// the document.
constexpr size_t kQuotedTokenBytes = 60;

// The parse error's text with the token it quotes cut to its first kQuotedTokenBytes bytes.
std::string ShortenedParseError(const std::string &text, const std::string &token) {
  if (token.size() <= kQuotedTokenBytes) return text;
  const std::string lastRead = "last read: '";
  // The reason comes before the token, and holds no quote of its own.
  const size_t at = text.find(lastRead);
  if (at == std::string::npos || text.compare(at + lastRead.size(), token.size(), token) != 0) {
    return text.substr(0, std::min(text.size(), 2 * kQuotedTokenBytes)) + "...";
  }
  return text.substr(0, at + lastRead.size()) + token.substr(0, kQuotedTokenBytes) + "...' (" +
         std::to_string(token.size()) + " bytes)" + text.substr(at + lastRead.size() + token.size() + 1);
}

void (*gParseObserver)(const std::string &documentName) = nullptr;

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
    if (token.size() > kQuotedTokenBytes) {
      // The parser's own text quotes the whole token, which may be megabytes long.
      throw CSkinTreeParseError(ShortenedParseError(error.what(), token));
    }
    return mBuilder.parse_error(position, token, error);
  }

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
};

}  // namespace

Json ParseSkinTreeDocument(const uint8_t *data, size_t size, SkinTreeDocument kind, CSkinTreeBudget &budget,
                           const std::string &documentName) {
  // Every byte the parse reads is spent, white space and punctuation included: what a document
  // costs to parse follows its size, not only what it holds.
  budget.CountTextBytes(size, documentName);
  if (gParseObserver != nullptr) gParseObserver(documentName);
  const char *text = reinterpret_cast<const char *>(data);
  Json document;
  CCountingDomBuilder builder(document, kind, budget, documentName);
  // Read as ParseJsonDocument reads: strictly, without comments, from the bytes where they are.
  Json::sax_parse(text, text + size, &builder, Json::input_format_t::json, true, false);
  return document;
}

void SetSkinTreeParseObserver(void (*observer)(const std::string &documentName)) { gParseObserver = observer; }

}  // namespace ZR
