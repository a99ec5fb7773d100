/*
 * Answers lookups in the parsed descriptor with pointers into its JSON, in most cases paired with
 * the JSON Pointer that a finding needs. The constructor walks the "controls" array once and files
 * each entry by class and skin, while lookups by name scan their array on each call. Results point
 * into the document instead of copying it, so the document must outlive the index and stay
 * unchanged. A missing member, or one of the wrong type, gives an empty result, which lets lookups
 * be chained.
 */
#include "tools/content_lint/DocumentIndex.h"

namespace ZR::ContentLint {

// Each character is cut to a single char, so only ASCII text survives; a null pointer gives an
// empty string.
std::string Narrow(const wchar_t *text) {
  std::string out;
  for (; text != nullptr && *text != 0; ++text) out += static_cast<char>(*text);
  return out;
}

std::string TextOf(const Json *value) {
  return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

std::string TextMember(const Json &object, const char *key) {
  return object.is_object() ? TextOf(FindMember(object, key)) : std::string();
}

CDocumentIndex::CDocumentIndex(const Json &document) : mDocument(document) {
  const Json *controls = document.is_object() ? FindMember(document, JsonKey::kControls) : nullptr;
  if (controls == nullptr || !controls->is_array()) return;
  for (size_t i = 0; i < controls->size(); ++i) {
    const Json &control = (*controls)[i];
    mControlSkins.push_back({&control, At("/controls", i)});
    // emplace leaves an existing key alone: of two entries with the same class and skin the first
    // is found, though ControlSkins() lists both. Entries without these members are filed under
    // empty strings.
    mByClassAndSkin.emplace(
        std::make_pair(TextMember(control, JsonKey::kClass), TextMember(control, JsonKey::kSkin)),
        mControlSkins.size() - 1);
  }
}

Located CDocumentIndex::FindControlSkin(const std::string &className, const std::string &skinName) const {
  const auto found = mByClassAndSkin.find({className, skinName});
  return found == mByClassAndSkin.end() ? Located{} : mControlSkins[found->second];
}

Located CDocumentIndex::FindChild(const Located &owner, const std::string &name) {
  if (!owner || !owner.value->is_object()) return {};
  const Json *children = FindMember(*owner.value, JsonKey::kSubControls);
  if (children == nullptr || !children->is_array()) return {};
  for (size_t i = 0; i < children->size(); ++i) {
    // The first match wins. A child without a name reads as an empty string, so an empty name
    // finds the first such child.
    if (TextMember((*children)[i], JsonKey::kName) == name) {
      return {&(*children)[i], At(At(owner.pointer, JsonKey::kSubControls), i)};
    }
  }
  return {};
}

Located CDocumentIndex::SkinOf(const Json &child) const {
  return FindControlSkin(TextMember(child, JsonKey::kClass), TextMember(child, JsonKey::kSkin));
}

Located CDocumentIndex::AppSkin() const {
  const Json *skins = mDocument.is_object() ? FindMember(mDocument, JsonKey::kSkins) : nullptr;
  if (skins == nullptr || !skins->is_array() || skins->empty()) return {};
  return {&(*skins)[0], "/skins/0"};
}

// Without an application skin the owner is empty, and FindChild then returns an empty result.
Located CDocumentIndex::FindTopLevel(const std::string &name) const { return FindChild(AppSkin(), name); }

const Json *CDocumentIndex::FindLook(const std::string &name) const {
  const Json *looks = mDocument.is_object() ? FindMember(mDocument, JsonKey::kLooks) : nullptr;
  if (looks == nullptr || !looks->is_array()) return nullptr;
  for (const Json &look : *looks) {
    if (TextMember(look, JsonKey::kName) == name) return &look;
  }
  return nullptr;
}

const Json *CDocumentIndex::LayoutValue(const Json &child, const char *key) {
  const Json *layout = child.is_object() ? FindMember(child, JsonKey::kLayout) : nullptr;
  return layout != nullptr && layout->is_object() ? FindMember(*layout, key) : nullptr;
}

const Json *CDocumentIndex::Placement(const Json &child, const char *axis, const char *which) {
  const Json *placement = LayoutValue(child, axis);
  return placement != nullptr && placement->is_object() ? FindMember(*placement, which) : nullptr;
}

std::string CDocumentIndex::CreateParam(const Json &child, const char *id) {
  const Json *params = child.is_object() ? FindMember(child, JsonKey::kCreateParams) : nullptr;
  if (params == nullptr || !params->is_array()) return std::string();
  for (const Json &param : *params) {
    // A value that is not a string comes back empty, just like an absent parameter.
    if (TextMember(param, JsonKey::kId) == id) return TextMember(param, JsonKey::kValue);
  }
  return std::string();
}

std::vector<std::string> CDocumentIndex::StringIds(const Json &owner) {
  std::vector<std::string> ids;
  const Json *table = owner.is_object() ? FindMember(owner, JsonKey::kStringTable) : nullptr;
  if (table == nullptr || !table->is_array()) return ids;
  // An entry without an id adds an empty string, so positions in the result match those in the
  // table.
  for (const Json &entry : *table) ids.push_back(TextMember(entry, JsonKey::kId));
  return ids;
}

}  // namespace ZR::ContentLint
