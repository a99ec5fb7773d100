// Fuzz target of reading a hand-edited class list ("Application.classes") and of the texts built
// from it. Whatever the file holds, it is either refused or its entries come back unchanged from
// the text the generator writes for them; the generated include lines and file names are plain
// identifiers, every name reaches the registrations only inside an escaped literal, and only
// entries whose classes are C++ names are registered.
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
  // One registration per usable entry, each naming its class as an identifier, or one qualified
  // with "ZR::": a hand-edited class never reaches the code as code.
  int32_t usable = 0;
  for (int32_t i = 0; i < list.GetCount(); ++i) usable += IsUsableClassEntry(*list.GetConstPtrAt(static_cast<uint32_t>(i)));
  // A line per registration (a name's line breaks are escaped), its class last.
  int32_t registered = 0;
  const std::string_view create = "\"), LControl::Create<";
  for (size_t start = 0; start < registrations.size();) {
    const size_t end = registrations.find('\n', start);
    const std::string line = registrations.substr(start, end - start);
    start = end == std::string::npos ? registrations.size() : end + 1;
    if (line.rfind("\tcontrolFactoryRCPtr->RegisterControlClass(_T(\"", 0) != 0) continue;
    const size_t at = line.rfind(create);
    Check(at != std::string::npos && line.size() >= 3 && line.compare(line.size() - 3, 3, ">);") == 0);
    std::string codeClass = line.substr(at + create.size(), line.size() - 3 - at - create.size());
    if (codeClass.rfind("ZR::", 0) == 0) codeClass = codeClass.substr(4);
    Check(IsIdentifierText(codeClass));
    ++registered;
  }
  Check(registered == usable);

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
