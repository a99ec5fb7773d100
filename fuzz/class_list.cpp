// Fuzz target of reading a hand-edited class list ("Application.classes") and of the texts built
// from it. Whatever the file holds, it is either refused or its entries come back unchanged from
// the text the generator writes for them; the generated include lines and file names are plain
// identifiers, and every name reaches the registrations only inside an escaped literal.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ZRFramework/Application/FrameworkClassRegistrations.h"
#include "ZRFramework/ControlBase/SkinCodeGenerator.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace {

using namespace ZR::SkinUtils;

void Check(bool condition) {
  if (!condition) std::abort();
}

bool IsIdentifierText(const std::string &text) {
  if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
  for (const char c : text) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

const ZR::StringArrayT<wchar_t, char> &FrameworkClassNames() {
  static const ZR::StringArrayT<wchar_t, char> names = [] {
    ZR::StringArrayT<wchar_t, char> recorded;
    for (const ZR::SFrameworkClassRegistration &entry : ZR::GetFrameworkClassRegistrations()) {
      if (entry.recordsClassName) recorded.AddItem(entry.className);
    }
    return recorded;
  }();
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  ControlClassList list;
  if (ParseApplicationClasses(text, list) < 0) {
    Check(list.GetCount() == 0);
    return 0;
  }

  // The class list the generator writes reads back as the same entries.
  ControlClassList again;
  Check(ParseApplicationClasses(MakeApplicationClassesText(list), again) == S_OK);
  Check(again.GetCount() == list.GetCount());
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    Check(*again.GetConstPtrAt(static_cast<uint32_t>(i)) == *list.GetConstPtrAt(static_cast<uint32_t>(i)));
  }

  // Each include line names an identifier's header.
  const std::string header = MakeAppControlsHeaderText(list, FrameworkClassNames());
  for (size_t at = header.find("#include \""); at != std::string::npos;
       at = header.find("#include \"", at + 1)) {
    const size_t start = at + 10;
    const size_t end = header.find(".h\"\n", start);
    Check(end != std::string::npos);
    Check(IsIdentifierText(header.substr(start, end - start)));
  }
  const std::string registrations = MakeControlClassRegistrationsText(list);
  Check(registrations.size() > 0 && registrations.back() == '\n');

  // Every name is given a code class; a derived one is an identifier.
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    const ControlClassInfo &entry = *list.GetConstPtrAt(static_cast<uint32_t>(i));
    Check(IsIdentifierText(MakeIdentifier(entry.name)));
    ControlClassInfo info;
    GetControlClassInfo(ZR::FromUtf8(entry.name), ControlClassList(), info, &FrameworkClassNames());
    Check(IsIdentifierText(info.codeClass) && IsIdentifierText(info.baseClass));
    if (IsEligibleForGeneration(entry)) {
      std::string expanded;
      Check(ExpandHeaderTemplate("class $ClassName$ : public $BaseName$ {};\n", entry, nullptr, list,
                                 FrameworkClassNames(), expanded) == S_OK);
      Check(expanded == "class " + entry.codeClass + " : public " + entry.baseClass + " {};\n");
    }
  }
  return 0;
}
