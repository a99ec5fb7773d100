#pragma once
// The content lint's rules, in two halves: those read off the document itself, and those that
// need the program's control classes (what a class name makes, what a look shows at a point).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/content_lint/ContentLint.h"
#include "tools/content_lint/DocumentIndex.h"

namespace ZR::ContentLint {

// The framework class behind each registered class name ("Framework.ScrollChannel" -> "LPanel";
// an editor class standing in as its base class gives the base class).
using ClassMap = std::map<std::string, std::string>;

// How many looks a control of the class uses (its look list must fill them all); 1 for classes
// that show one background look.
int32_t LooksUsedBy(const std::string &frameworkClass);

void CheckDocumentRules(const CDocumentIndex &index, const ClassMap &classes, std::vector<Finding> &findings);

// Which halves of the live rules run: the classes the children found by name are made as
// (kChildClassRule), and the top-level controls made in their windows (DescriptorLint's
// kCreationRule, kPressAlphaRule, kPassThroughRule).
struct LiveChecks {
  bool childClasses = true;
  bool windows = true;
};

void CheckLiveRules(const std::string &document, const CDocumentIndex &index, const ClassMap &classes,
                    const std::function<void(LControlFactory &)> &registerClasses, LiveChecks checks,
                    std::vector<Finding> &findings);

}  // namespace ZR::ContentLint
