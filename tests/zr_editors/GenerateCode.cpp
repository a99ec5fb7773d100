// Writes what an export of the program's own descriptor generates into a fresh skin tree: the
// class list, the control-class registrations, the skeleton sources from the given templates and
// "AppControls_pch.h". The generated-code test then compiles the result.
//
//   zr_editors_generate_code <templates folder> <skin tree folder>
#include <cstdio>
#include <filesystem>
#include <string>

#include "EmbeddedResources/RegisterEmbeddedResources_trx88_editor.h"
#include "EmbeddedResources/RegisterEmbeddedResources_trx88_editor_artwork.h"
#include "ZRFramework/Application/FrameworkClassRegistrations.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/SkinCodeGenerator.h"
#include "ZRFramework/ControlBase/SkinComponentSource.h"
#include "ZRFramework/ControlBase/SkinUtils.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "tools/support/FatalSignalStack.h"

namespace {

// Loads the editor's descriptor from the embedded resources and has SkinUtils write the generated
// sources into the folder given as second argument. The resources must be registered before the
// factory loads the descriptor, and the skin root must be set before anything is written. Report
// names a failed step on stderr, and its result stops the chain of steps. The exit code is 0 on
// success, 1 on failure and 2 for a wrong number of arguments.
bool Report(const char *step, ZRRESULT result, const std::string &reason) {
  if (result >= 0) return true;
  std::fprintf(stderr, "%s failed (0x%08X): %s\n", step, static_cast<unsigned>(result), reason.c_str());
  return false;
}

}  // namespace

int main(int argc, char **argv) {
  ZR::Tools::InstallFatalSignalStack();
  using namespace ZR;
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <templates folder> <skin tree folder>\n", argv[0]);
    return 2;
  }
  RegisterEmbeddedResources_trx88_editor();
  RegisterEmbeddedResources_trx88_editor_artwork();
  ControlFactoryRCPtr factory;
  LControlFactory::Create(factory, L"TRX88 Project Editor");
  {
    // The component source is needed for loading only, so the block ends its lifetime right after
    // it.
    const CAutoSkinComponentSource source(factory.Get());
    if (factory->LoadApplicationDescriptor(L"::", kStringTableEnglish) < 0) {
      std::fprintf(stderr, "the program's descriptor does not load\n");
      return 1;
    }
  }
  RCPtr<LApplicationDescriptor> descriptor;
  factory->GetApplicationDescriptor(descriptor);

  const std::filesystem::path root(argv[2]);
  // The parent folder must exist before the copy. The copy throws if a template file is already
  // there, so the tree has to be fresh.
  std::filesystem::create_directories(root / "SharedComponents");
  std::filesystem::copy(argv[1], root / "SharedComponents/SkeletonTemplates",
                        std::filesystem::copy_options::recursive);
  SkinUtils::SetSkinRootFolder(FromUtf8(std::filesystem::absolute(root).string()));

  StringArrayT<wchar_t, char> frameworkClassNames;
  for (const SFrameworkClassRegistration &entry : GetFrameworkClassRegistrations()) {
    if (entry.recordsClassName) frameworkClassNames.AddItem(entry.className);
  }
  std::string reason;
  // The first failure skips the remaining steps. Report takes the reason by reference, so it sees
  // the text the step has just written, whichever argument is evaluated first.
  const bool written =
      Report("the class list", SkinUtils::WriteApplicationClasses(&reason), reason) &&
      Report("the registrations", SkinUtils::WriteControlClassRegistrations(&reason), reason) &&
      Report("the skeleton sources",
             SkinUtils::WriteSkeletonSources(descriptor, frameworkClassNames, &reason), reason);
  SkinUtils::SetSkinRootFolder(SkinUtils::String());
  return written ? 0 : 1;
}
