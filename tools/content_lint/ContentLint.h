#pragma once
// The content lint: proves that the program's application descriptor holds what the editor's
// code looks up, in the form the code expects. It runs the descriptor lint's checks (format,
// images, references, hot keys) and adds the program's own rules:
// - every top-level control can be made, with its children, in a window of the main window's
//   size, with the program's control classes (the "creation" rule);
// - every top-level control and every child the code finds by name exists where it looks, made
//   as a class derived from the one the code expects (DescriptorNames.h);
// - controls that must take a press are never fully transparent, those that must let presses
//   through always are (through the looks' own colour at a point, at every pixel);
// - drop-down parts, popups and tips float unclipped and hidden above everything else;
// - containers that the code walks hold exactly the children it counts on, toggles keep their
//   own value, collapsible sections can close, orders are those the code relies on;
// - dialog roots, the string ids the program reads, fonts, icons and the format's limits.
//
// Every finding names its rule and the JSON Pointer of the value it is about.
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/descriptor_lint/CreationCheck.h"
#include "tools/descriptor_lint/DescriptorLint.h"

namespace ZR {
class LControlFactory;
}

namespace ZR::ContentLint {

using DescriptorLint::Finding;

// The rules beyond the descriptor lint's, as findings name them.
inline constexpr const char *kTopLevelRule = "top-level";
inline constexpr const char *kChildRule = "looked-up-child";
inline constexpr const char *kChildClassRule = "child-class";
inline constexpr const char *kPressAlphaRule = "press-alpha";
inline constexpr const char *kPassThroughRule = "pass-through-alpha";
inline constexpr const char *kDropDownRule = "drop-down";
inline constexpr const char *kWalkedChildrenRule = "walked-children";
inline constexpr const char *kPositionalStringsRule = "positional-strings";
inline constexpr const char *kToggleRule = "toggle";
inline constexpr const char *kSectionRule = "collapsible-section";
inline constexpr const char *kOrderRule = "orders";
inline constexpr const char *kDialogRule = "dialog-root";
inline constexpr const char *kFontRule = "font-family";
inline constexpr const char *kCreationOrderRule = "creation-order";
inline constexpr const char *kViewOriginRule = "view-origin";
inline constexpr const char *kStringIdRule = "string-id";
inline constexpr const char *kIconRule = "icon-missing";
inline constexpr const char *kColonRule = "colon-name";
inline constexpr const char *kLocaleRule = "locale";
inline constexpr const char *kNumberRule = "number-range";
inline constexpr const char *kLookListRule = "look-list";

struct Inputs {
  // Registers the program's control classes with a factory: the framework's registrations,
  // then the editor's classes with their stand-ins, as the program starts up.
  std::function<void(LControlFactory &)> registerClasses;
  // Resources outside the descriptor that the program loads by name: (type, file name).
  std::vector<std::pair<std::string, std::string>> resources;
  // The rules whose findings are wanted; empty: every rule. The checks that make the program's
  // controls (what a child's class makes; the windows with their looks' pixels) are most of the
  // lint's time and run only when one of their rules is wanted.
  std::set<std::string> rules;
};

// What the program itself registers and loads.
Inputs ProgramInputs();

// The findings for the descriptor text, read as from the resources ("::"); the embedded
// resources must be registered.
std::vector<Finding> Lint(const std::string &document, const Inputs &inputs);

}  // namespace ZR::ContentLint
