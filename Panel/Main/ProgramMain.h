#pragma once
// The editor's process as one function over its application class: the host's steps in order,
// one running editor per user and display, and the host's exit code (1 after a start that
// failed, else 0). The program calls it with LApplication; a test program calls it with an
// application of its own.
#include <exception>
#include <iostream>

#include "ZRFramework/Application/FrameworkHost.h"
#include "ZRFramework/Application/SkinRoot.h"
#include "ZRFramework/Platform/UserLanguage.h"
#include "ZRFramework/Utilities/Sanitizers.h"

namespace ProgramMainDetail {

// Builds with a leak checker let go of everything at the end, so that it sees what is left.
constexpr bool kLeakChecked = ZR::kAddressSanitizer;

}  // namespace ProgramMainDetail

template <class TApplication>
int RunEditorProgram(int argc, char **argv) {
  ZR::MFCFrameworkApp<TApplication> host;
  host.SetEndWithoutReleasing(!ProgramMainDetail::kLeakChecked);
  if (host.InitWindowing(argc, argv)) {
    host.SetUserLanguage(ZR::Platform::GetUserDefaultLanguageId());
    // Before the control factory is made, which keeps the root it finds.
    ZR::ApplySkinRootFromEnvironment(std::cerr);
    if (host.InitApplication()) {
      try {
        if (host.InitInstance()) {
          host.Run();
        } else {
          host.ExitInstance();
        }
      } catch (const std::exception &error) {
        host.AbortRun(&error);
      } catch (...) {
        host.AbortRun(nullptr);
      }
    }
  }
  host.Shutdown();
  return host.GetExitCode();
}
