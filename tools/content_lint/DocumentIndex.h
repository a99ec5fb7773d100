#pragma once
// The parsed descriptor with the places the content lint's rules look things up: control skins
// by class and skin, children by name, top-level controls, and the JSON Pointers of each.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ZRFramework/ControlBase/JsonSupport.h"
#include "tools/descriptor_lint/DescriptorLint.h"

namespace ZR::ContentLint {

using DescriptorLint::At;
using DescriptorLint::EscapePointerToken;

// A narrow copy of an ASCII name.
std::string Narrow(const wchar_t *text);

// A string member; empty when absent or not a string.
std::string TextOf(const Json *value);
std::string TextMember(const Json &object, const char *key);

struct Located {
  const Json *value = nullptr;
  std::string pointer;
  explicit operator bool() const { return value != nullptr; }
};

class CDocumentIndex {
 public:
  explicit CDocumentIndex(const Json &document);

  const Json &Document() const { return mDocument; }
  // Every entry of "controls" with its pointer.
  const std::vector<Located> &ControlSkins() const { return mControlSkins; }
  // The control skin of that class and skin.
  Located FindControlSkin(const std::string &className, const std::string &skinName) const;
  // The named child in an entry's "subControls".
  static Located FindChild(const Located &owner, const std::string &name);
  // The control skin of a child (or top-level) descriptor.
  Located SkinOf(const Json &child) const;
  // The first application skin and its named top-level control.
  Located AppSkin() const;
  Located FindTopLevel(const std::string &name) const;
  // The look of that name in "looks".
  const Json *FindLook(const std::string &name) const;

  // A layout member of a child: "/layout/<key>"; null when absent.
  static const Json *LayoutValue(const Json &child, const char *key);
  // A placement value: "/layout/<axis>/<which>".
  static const Json *Placement(const Json &child, const char *axis, const char *which);
  // The create parameter's value; empty when absent.
  static std::string CreateParam(const Json &child, const char *id);
  // The string table's ids in order.
  static std::vector<std::string> StringIds(const Json &owner);

 private:
  const Json &mDocument;
  std::vector<Located> mControlSkins;
  std::map<std::pair<std::string, std::string>, size_t> mByClassAndSkin;
};

}  // namespace ZR::ContentLint
