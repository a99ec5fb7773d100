// Opening URIs through GIO's default handlers.
#include <gio/gio.h>

#include "ZRFramework/Platform/UriLauncher.h"

namespace ZR::Platform {

namespace {

class LGioUriLauncher final : public IUriLauncher {
 public:
  bool Launch(const std::string &uri) override {
    GError *error = nullptr;
    const bool launched = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error) != FALSE;
    // The reason for a failure is dropped, as callers learn only that it failed. Clearing is valid
    // after a success too, when error is still null.
    g_clear_error(&error);
    return launched;
  }
};

}  // namespace

std::unique_ptr<IUriLauncher> CreateGioUriLauncher() { return std::make_unique<LGioUriLauncher>(); }

}  // namespace ZR::Platform
