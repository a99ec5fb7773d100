#pragma once
// The editor's process as one function over its application class: the host's steps in order,
// one running editor per user, exit code 0 on every path. The program calls it with
// LApplication; a test program calls it with an application of its own.
#include <exception>
#include <iostream>

#include "ZRFramework/Application/FrameworkHost.h"
#include "ZRFramework/Application/SkinRoot.h"
#include "ZRFramework/Platform/UserLanguage.h"

template <class TApplication>
int RunEditorProgram(int argc, char **argv) {
  ZR::MFCFrameworkApp<TApplication> host;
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
  return 0;
}
