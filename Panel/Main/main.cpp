// The editor's process: the host's steps in order, one running editor per user, exit code 0 on
// every path.
#include <exception>

#include "EmbeddedResources/RegisterEmbeddedResources_trx88_editor.h"
#include "EmbeddedResources/RegisterEmbeddedResources_trx88_editor_artwork.h"
#include "Panel/Main/Application.h"
#include "ZRFramework/Application/FrameworkHost.h"
#include "ZRFramework/Platform/UserLanguage.h"

namespace {

// Builds with a leak checker let go of everything at the end, so that it sees what is left.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLeakChecked = true;
#else
constexpr bool kLeakChecked = false;
#endif
#else
constexpr bool kLeakChecked = false;
#endif

}  // namespace

int main(int argc, char **argv) {
  ::RegisterEmbeddedResources_trx88_editor();
  ::RegisterEmbeddedResources_trx88_editor_artwork();
  ZR::MFCFrameworkApp<LApplication> host;
  host.SetEndWithoutReleasing(!kLeakChecked);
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
