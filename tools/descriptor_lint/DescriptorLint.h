#pragma once
// Checks an application descriptor beyond what the reader refuses: the reader's own verdict
// first, then what it forgives or cannot see when the descriptor is read from the resources
// (missing images, colours that are easy to get wrong, references it resolves silently,
// duplicates it drops), and finally whether the descriptor has what the program looks up
// (top-level controls created by name, string ids read, control classes registered).
//
// Every finding names its rule and the JSON Pointer of the value it is about.
#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace ZR::DescriptorLint {

// A key as one token of a JSON Pointer: "~" written "~0", "/" written "~1".
std::string EscapePointerToken(const std::string &token);
// The pointer one step down, to a member or an element.
inline std::string At(const std::string &pointer, const std::string &key) {
  return pointer + "/" + EscapePointerToken(key);
}
inline std::string At(const std::string &pointer, size_t index) { return pointer + "/" + std::to_string(index); }

struct Finding {
  std::string rule;
  std::string pointer;
  std::string message;
};

// What the program relies on, taken from the constants its code uses.
struct Expectations {
  // Top-level controls created by name; every inline application skin must offer them.
  std::vector<std::string> topLevelControls;
  // String ids read by the code; some string table must hold each.
  std::vector<std::string> stringIds;
  // The control classes registered with the factory; every class used must be one of them.
  // Empty: not checked.
  std::vector<std::string> classes;
  // The image resources of the program (file names as documents give them).
  std::set<std::string> images;
};

// The rules, as findings name them.
inline constexpr const char *kReaderRule = "reader";
inline constexpr const char *kImageRule = "image-missing";
inline constexpr const char *kColourRule = "colour-form";
inline constexpr const char *kRadialRule = "radial-gradient";
inline constexpr const char *kExternalRule = "external-storage";
inline constexpr const char *kSkinDocumentRule = "skin-document";
inline constexpr const char *kDuplicateRule = "duplicate";
inline constexpr const char *kEmptyNameRule = "empty-name";
inline constexpr const char *kSiblingRule = "sibling-reference";
inline constexpr const char *kPositionPrefixRule = "position-prefix";
inline constexpr const char *kLimitRule = "limit-reference";
inline constexpr const char *kBooleanRule = "boolean-text";
inline constexpr const char *kEnglishRule = "no-english";
inline constexpr const char *kHotKeyRule = "hot-key";
inline constexpr const char *kControlRule = "missing-control";
inline constexpr const char *kStringRule = "missing-string";
inline constexpr const char *kClassRule = "unregistered-class";

// The findings for the descriptor text, read as from the resources ("::").
std::vector<Finding> Lint(const std::string &document, const Expectations &expectations);

// Reads expectations from lines "control NAME", "string ID", "class NAME" and "image FILE"
// ("#" starts a comment line). Unknown line kinds are refused: false, with the line in error.
bool ParseExpectations(const std::string &text, Expectations &expectations, std::string &error);

}  // namespace ZR::DescriptorLint
