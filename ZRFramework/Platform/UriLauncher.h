#pragma once
// Opening a URI with the desktop's default application for it (a document viewer for a
// "file://" URI, the browser for a web address, the mail program for "mailto:"). No shell is
// involved. User-interface thread only.
#include <memory>
#include <string>

namespace ZR::Platform {

class IUriLauncher {
 public:
  virtual ~IUriLauncher() = default;
  // True when an application was started for the URI.
  virtual bool Launch(const std::string &uri) = 0;
};

// g_app_info_launch_default_for_uri.
std::unique_ptr<IUriLauncher> CreateGioUriLauncher();

// The launcher the program uses: GIO's unless another was installed. Installing returns the
// previous one; null goes back to GIO's.
IUriLauncher &GetUriLauncher();
std::unique_ptr<IUriLauncher> SetUriLauncher(std::unique_ptr<IUriLauncher> launcher);

}  // namespace ZR::Platform
