#pragma once
// A host whose descriptor folder is a temporary one, for the tests that start the host on a
// descriptor or a skin tree of their own.
#include <string>
#include <utility>

#include "ZRFramework/Application/FrameworkHost.h"
#include "tests/zr_app/TestApplication.h"

namespace ZR::Testing {

class CTestHost : public MFCFrameworkApp<LTestApplication> {
 public:
  explicit CTestHost(std::string folder) : mFolder(std::move(folder)) {}
  String GetFolder(int32_t id) override { return id == 1 ? FromUtf8(mFolder) : MFCFrameworkApp::GetFolder(id); }

 protected:
  RCPtr<LApplicationBaseCommon> CreateApplication(const RCPtr<LControlFactory> &factory,
                                                  const RCPtr<LStringTable> &strings,
                                                  const String &) override {
    return RCPtr<LApplicationBaseCommon>(new LTestApplication(factory, strings));
  }
  std::string GetSingleInstanceFolder() override { return std::string(); }

 private:
  std::string mFolder;
};

}  // namespace ZR::Testing
