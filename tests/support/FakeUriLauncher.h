#pragma once
// A URI launcher for tests: records what it was asked to open and answers as the test says.
#include <string>
#include <vector>

#include "ZRFramework/Platform/UriLauncher.h"

namespace ZR::Testing {

class CFakeUriLauncher : public Platform::IUriLauncher {
 public:
  std::vector<std::string> mLaunched;
  bool mSucceeds = true;

  bool Launch(const std::string &uri) override {
    mLaunched.push_back(uri);
    return mSucceeds;
  }
};

}  // namespace ZR::Testing
