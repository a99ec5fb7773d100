#include "ZRFramework/ControlBase/JsonSkinTreeParser.h"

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

// The library's own builder of JSON values, told each value as it starts, so that the elements of
// the arrays the reading counts are counted before they are built.
class CCountingDomBuilder {
 public:
  using string_t = Json::string_t;
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using binary_t = Json::binary_t;

  CCountingDomBuilder(Json &document, SkinTreeDocument kind, const CSkinTreeBudget &spent,
                      const std::string &documentName)
      : mBuilder(document, true), mKind(kind), mBudget(spent), mDocumentName(documentName) {}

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
    if (mOpen.empty()) return ValueRole::kRoot;
    const SOpenValue &parent = mOpen.back();
    if (parent.isObject) return parent.memberRole;
    switch (parent.role) {
      case ValueRole::kControlSkins:
        mBudget.CountDescriptors(1, mDocumentName);
        return ValueRole::kControlSkin;
      case ValueRole::kSubControls:
        mBudget.CountDescriptors(1, mDocumentName);
        return ValueRole::kOther;
      case ValueRole::kLookList:
        mBudget.CountLookEntries(1, mDocumentName);
        return ValueRole::kOther;
      case ValueRole::kAppSkins:
        return ValueRole::kAppSkin;
      default:
        return ValueRole::kOther;
    }
  }

  // The members the reading looks for in the objects it reads, by the kind of document.
  ValueRole MemberRole(ValueRole object, const string_t &key) const {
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
  CSkinTreeBudget mBudget;
  const std::string &mDocumentName;
  std::vector<SOpenValue> mOpen;
};

}  // namespace

Json ParseSkinTreeDocument(const uint8_t *data, size_t size, SkinTreeDocument kind,
                           const CSkinTreeBudget &spent, const std::string &documentName) {
  Json document;
  CCountingDomBuilder builder(document, kind, spent, documentName);
  // Read as ParseJsonDocument reads: strictly, without comments, from the bytes where they are.
  const char *text = reinterpret_cast<const char *>(data);
  Json::sax_parse(text, text + size, &builder, Json::input_format_t::json, true, false);
  return document;
}

}  // namespace ZR
