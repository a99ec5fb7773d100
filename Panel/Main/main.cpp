// The editor's process: the host's steps in order, one running editor per user, exit code 0 on
// every path.
#include <exception>

#include "EmbeddedResources/RegisterEmbeddedResources_trx88_editor.h"
#include "EmbeddedResources/RegisterEmbeddedResources_trx88_editor_artwork.h"
#include "Panel/Main/Application.h"
#include "ZRFramework/Application/FrameworkHost.h"
#include "ZRFramework/Controls/DescriptorEditorHooks.h"
#include "ZRFramework/Platform/UserLanguage.h"

int main(int argc, char **argv) {
  ::RegisterEmbeddedResources_trx88_editor();
  ::RegisterEmbeddedResources_trx88_editor_artwork();
  // Before start-up registers the control classes, which takes the editors' creators from the
  // hooks.
  ZR::InstallDescriptorEditors();
  ZR::MFCFrameworkApp<LApplication> host;
  if (host.InitWindowing(argc, argv)) {
    host.SetUserLanguage(ZR::Platform::GetUserDefaultLanguageId());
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
