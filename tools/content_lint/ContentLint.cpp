#include "tools/content_lint/ContentLint.h"

#include <algorithm>
#include <set>

#include "Panel/Main/ApplicationClasses.h"
#include "Panel/UI/DescriptorNames.h"
#include "ZRFramework/Application/FrameworkClassRegistrations.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/Platform/EmbeddedResources.h"
#include "tools/content_lint/ContentRules.h"
#include "tools/content_lint/HeadlessServices.h"

namespace ZR::ContentLint {

namespace {

// The framework class behind every registered name, registered in the program's order (the
// first registration of a name counts).
ClassMap FrameworkClasses() {
  ClassMap classes;
  for (const SFrameworkClassRegistration &entry : GetFrameworkClassRegistrations()) {
    classes.emplace(Narrow(entry.skinClassName), Narrow(entry.className));
  }
  for (const SApplicationControlClass &entry : GetApplicationControlClasses()) {
    classes.emplace(Narrow(entry.className), entry.create != nullptr ? Narrow(entry.className) : Narrow(entry.standIn));
  }
  return classes;
}

// Every image file the document's parts name.
std::set<std::string> ImageNames(const Json &document) {
  std::set<std::string> names;
  const Json *parts = document.is_object() ? FindMember(document, JsonKey::kParts) : nullptr;
  if (parts == nullptr || !parts->is_array()) return names;
  for (const Json &part : *parts) {
    for (const char *key : {JsonKey::kImageFile, JsonKey::kMaskFile}) {
      const std::string file = TextMember(part, key);
      if (!file.empty()) names.insert(file);
    }
  }
  return names;
}

// The rules that this lint's own checks report; the descriptor lint reports none of them. A rule
// missing here only costs time: the descriptor lint runs whenever another rule is wanted.
bool IsOwnRule(const std::string &rule) {
  static const std::set<std::string> kOwnRules = {
      kTopLevelRule, kChildRule,     kChildClassRule,      kPressAlphaRule,  kPassThroughRule,
      kDropDownRule, kWalkedChildrenRule, kPositionalStringsRule, kToggleRule, kSectionRule,
      kOrderRule,    kDialogRule,    kFontRule,            kCreationOrderRule, kViewOriginRule,
      kStringIdRule, kIconRule,      kColonRule,           kLocaleRule,      kNumberRule,
      kLookListRule, DescriptorLint::kCreationRule};
  return kOwnRules.count(rule) != 0;
}

}  // namespace

Inputs ProgramInputs() {
  Inputs inputs;
  inputs.registerClasses = [](LControlFactory &factory) {
    for (const SFrameworkClassRegistration &entry : GetFrameworkClassRegistrations()) {
      factory.RegisterControlClass(entry.skinClassName, ResolveRegistrationCreator(entry));
    }
    for (const SApplicationControlClass &entry : GetApplicationControlClasses()) {
      factory.RegisterControlClass(entry.className, ResolveApplicationCreator(entry));
    }
  };
  // The window icons in their four sizes and the two drop cursors.
  for (const char *icon : {"app_icon_16.png", "app_icon_32.png", "app_icon_48.png", "app_icon_256.png"}) {
    inputs.resources.emplace_back("ICON", icon);
  }
  for (const char *cursor : {"cursor_drop_move.png", "cursor_drop_copy.png"}) {
    inputs.resources.emplace_back("CURSOR", cursor);
  }
  return inputs;
}

std::vector<Finding> Lint(const std::string &document, const Inputs &inputs) {
  Json parsed;
  try {
    parsed = Json::parse(document);
  } catch (const Json::exception &) {
    parsed = Json();
  }

  // Text is measured as the program measures it.
  const CHeadlessServices services;
  const auto wanted = [&](const char *rule) { return inputs.rules.empty() || inputs.rules.count(rule) != 0; };

  // The descriptor lint, with what the program offers: its top-level controls, its registered
  // classes, the images among its resources.
  DescriptorLint::Expectations expectations;
  for (const auto &topLevel : DescriptorNames::kTopLevelControls) {
    expectations.topLevelControls.push_back(Narrow(topLevel.name));
  }
  const ClassMap classes = FrameworkClasses();
  for (const auto &[name, frameworkClass] : classes) expectations.classes.push_back(name);
  for (const std::string &image : ImageNames(parsed)) {
    if (Platform::FindEmbeddedResource("GDIPLUS", image)) expectations.images.insert(image);
  }
  const bool descriptorLint =
      inputs.rules.empty() ||
      std::any_of(inputs.rules.begin(), inputs.rules.end(), [](const std::string &rule) { return !IsOwnRule(rule); });
  std::vector<Finding> findings;
  if (descriptorLint) findings = DescriptorLint::Lint(document, expectations);
  // Every switch this program reads is compared without regard to case, so "True" (the form
  // the descriptor format shows) is as good as "true".
  std::erase_if(findings, [&](const Finding &finding) {
    if (finding.rule != DescriptorLint::kBooleanRule || !parsed.is_object()) return false;
    try {
      std::string value = parsed.at(Json::json_pointer(finding.pointer)).get<std::string>();
      for (char &c : value) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      return value == "true" || value == "false";
    } catch (const Json::exception &) {
      return false;
    }
  });

  for (const auto &[type, name] : inputs.resources) {
    if (!Platform::FindEmbeddedResource(type, name)) {
      findings.push_back({kIconRule, "", "no " + type + " resource '" + name + "'"});
    }
  }
  if (parsed.is_object()) {
    const CDocumentIndex index(parsed);
    CheckDocumentRules(index, classes, findings);
    LiveChecks live;
    live.childClasses = wanted(kChildClassRule);
    live.windows = wanted(DescriptorLint::kCreationRule) || wanted(kPressAlphaRule) || wanted(kPassThroughRule);
    CheckLiveRules(document, index, classes, inputs.registerClasses, live, findings);
  }
  if (!inputs.rules.empty()) {
    std::erase_if(findings, [&](const Finding &finding) { return !wanted(finding.rule.c_str()); });
  }
  return findings;
}

}  // namespace ZR::ContentLint
