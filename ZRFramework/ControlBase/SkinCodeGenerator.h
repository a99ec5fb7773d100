#pragma once
// The code the application descriptor editor's export generates in the skin tree:
//
// - "AppSkins/Application.classes": the hand-editable class list, which pairs every skin class
//   name of the application's own controls with the code class that implements it and that
//   class's base class (JSON; hand edits in any valid layout are kept, the file is rewritten in
//   its fixed layout);
// - "GeneratedCode/ControlClassRegistrations.h": the function that registers a create function
//   for every listed class with the control factory;
// - "AppSkins/SkeletonSources/<class>.h" and ".cpp": skeleton classes expanded from the tree's
//   templates ("SharedComponents/SkeletonTemplates/HeaderTemplate.h", "SourceTemplate.cpp"),
//   one member and one notification handler per child control of the class's skin;
// - "GeneratedCode/AppControls_pch.h": includes the headers of every generated class.
//
// The generated code names the framework through ZRFramework/Controls/GeneratedCodeSupport.h.
// Every file is built whole and then replaces the old one atomically; without a skin root
// nothing is written (E_FAIL). Names from descriptors and from the class list reach the code
// only escaped inside string literals, and a file name or include line only when the class is
// a C++ identifier; a class-list entry whose classes are no C++ class names generates nothing.
// Files and folders are written only inside the skin tree (SkinTreeFiles.h). The class list is read afresh by every call. User-interface thread only.
#include <string>
#include <string_view>

#include "ZRFramework/ControlBase/ApplicationDescriptor.h"
#include "ZRFramework/ControlBase/ControlDescriptor.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/Array.h"
#include "ZRFramework/Utilities/Storage/RCPtrArray.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR::SkinUtils {

// One entry of the class list, in UTF-8.
struct ControlClassInfo {
  // The skin class name, as the descriptors use it ("VXEL.CustomPadsPanel").
  std::string name;
  // The class that implements the control ("L" + identifier unless edited by hand).
  std::string codeClass;
  // The code class it derives from.
  std::string baseClass;

  bool operator==(const ControlClassInfo &) const = default;
};
using ControlClassList = Array<ControlClassInfo>;
using DescriptorList = RCPtrArray<LControlDescriptor, 1, 0>;

// A class list file that is there but is no class list: not JSON, or an entry without one of
// its three texts.
inline constexpr ZRRESULT kClassListInvalid = E_INVALIDARG;

// ---- The class list ----

// The entries of a class list text, in file order: 0; kClassListInvalid with the reason in
// errorText (when given) and the list empty. A root that is no object, or has no "classes",
// is the empty list.
ZRRESULT ParseApplicationClasses(std::string_view text, ControlClassList &list,
                                 std::string *errorText = nullptr);
// The class list of the skin tree: 0; E_FAIL when there is no skin root or the file cannot be
// read (a missing file); kClassListInvalid as ParseApplicationClasses.
ZRRESULT ReadApplicationClasses(ControlClassList &list, std::string *errorText = nullptr);
// The class list's text for the entries (values as JSON strings).
std::string MakeApplicationClassesText(const ControlClassList &list);
// Rewrites the class list from the class names of every live control descriptor: classes listed
// already keep their entries (hand edits too) and places, new ones follow in name order,
// unused ones and "Framework." classes leave it. A missing list starts a new one. 0; E_FAIL
// without a skin root, or when the present file cannot be read (nothing written) or the new
// one cannot be written; kClassListInvalid (nothing written) when the present file is no class
// list.
ZRRESULT WriteApplicationClasses(std::string *errorText = nullptr);

// The code class and base class of a skin class name: its entry of the list when there is one
// with a code class; else "L" + the name made an identifier, based on "LDialog", "LPanel",
// "LScrollView", "LTabControl" or "LControl" by what the name contains. A framework skin class
// ("Framework.Knob") whose class is among the framework class names, when they are given, has
// that class ("LKnob") as its code class.
void GetControlClassInfo(const StringT<wchar_t, char> &className, const ControlClassList &list,
                         ControlClassInfo &info,
                         const StringArrayT<wchar_t, char> *frameworkClassNames = nullptr);
// The text as an identifier: every byte that is no ASCII letter, digit or "_" becomes "_", and
// "_" goes before a leading digit or stands alone for the empty text.
std::string MakeIdentifier(const std::string &text);
// Moves the names that the list holds to the front, in the list's order; the others keep their
// order behind them.
void OrderLikeClassList(const ControlClassList &list, StringArrayT<wchar_t, char> &names);

// The entry's code class and base class can be named in code: each a C++ identifier, or one
// qualified with "ZR::". An entry that is not generates no code at all.
bool IsUsableClassEntry(const ControlClassInfo &entry);
// 0 when every entry of the skin tree's class list is usable; else E_FAIL with one message that
// names every unusable entry (or the result of ReadApplicationClasses).
ZRRESULT CheckApplicationClasses(std::string *errorText = nullptr);

// ---- The registrations ----

// "ControlClassRegistrations.h" for the entries, one registration per usable entry.
std::string MakeControlClassRegistrationsText(const ControlClassList &list);
// Writes "ControlClassRegistrations.h" from the class list: 0 when written, 1 when the file
// held that text already (it is not touched); E_FAIL without a skin root, without a readable
// class list or when the file cannot be written; kClassListInvalid as ReadApplicationClasses.
ZRRESULT WriteControlClassRegistrations(std::string *errorText = nullptr);

// ---- Skeleton sources ----

// A class the generator writes files and include lines for: its code class and base class are
// each "L" followed by a C++ identifier.
bool IsEligibleForGeneration(const ControlClassInfo &entry);
// The code class is one of the framework's control classes.
bool IsFrameworkClass(const std::string &codeClass,
                      const StringArrayT<wchar_t, char> &frameworkClassNames);

// The templates of the skin tree; empty when there is none (or no skin root).
std::string ReadHeaderTemplate();
std::string ReadSourceTemplate();
// The template expanded for the entry, whose children are those of the skin of the descriptor:
// 0 with the text; E_FAIL for an empty template.
ZRRESULT ExpandHeaderTemplate(const std::string &templateText, const ControlClassInfo &entry,
                              const RCPtr<LControlDescriptor> &descriptor,
                              const ControlClassList &list,
                              const StringArrayT<wchar_t, char> &frameworkClassNames,
                              std::string &text);
ZRRESULT ExpandSourceTemplate(const std::string &templateText, const ControlClassInfo &entry,
                              const RCPtr<LControlDescriptor> &descriptor,
                              const ControlClassList &list,
                              const StringArrayT<wchar_t, char> &frameworkClassNames,
                              std::string &text);
// "AppControls_pch.h": an include line per eligible class that is no framework class, each
// code class once.
std::string MakeAppControlsHeaderText(const ControlClassList &list,
                                      const StringArrayT<wchar_t, char> &frameworkClassNames);
// Appends the descriptor when its skin class name is the class name, else searches its skin's
// sub-controls in order the same way; a sub-control list shared by several skins is searched
// once, so a descriptor in it is appended once.
void CollectDescriptorsOfClass(const RCPtr<LControlDescriptor> &descriptor,
                               const StringT<wchar_t, char> &className, DescriptorList &found);
// Writes the skeleton header and source of every eligible listed class that a top-level
// control tree of the descriptor uses and that is no framework class (a template that is
// missing, unreadable or empty skips the class and fails the call, naming the template; after a
// missing header template the source is written alone), then
// "AppControls_pch.h" into the generated-code folder when its text changed. 0; E_FAIL without a
// skin root, when the skeleton folder cannot be made, when the generated-code folder is
// missing or a file cannot be written (the other files are still written); E_FAIL or
// kClassListInvalid (nothing written) when the class list is there but cannot be read or is no
// class list.
ZRRESULT WriteSkeletonSources(const RCPtr<LApplicationDescriptor> &descriptor,
                              const StringArrayT<wchar_t, char> &frameworkClassNames,
                              std::string *errorText = nullptr);

}  // namespace ZR::SkinUtils
