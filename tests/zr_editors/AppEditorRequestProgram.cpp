// The program with an application that asks for the application descriptor editor twice as its
// main loop starts, as a binding or script that opens the editors would. Built for the tests on
// an X server only; never installed.
#include "EmbeddedResources/RegisterEmbeddedResources_trx88_editor.h"
#include "EmbeddedResources/RegisterEmbeddedResources_trx88_editor_artwork.h"
#include "Panel/Main/Application.h"
#include "Panel/Main/ProgramMain.h"
#include "ZRFramework/Controls/DescriptorEditorHooks.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "tools/support/FatalSignalStack.h"

namespace {

class LRequestingApplication : public LApplication {
 public:
  using LApplication::LApplication;

 protected:
  void OnExecuteStart() override {
    LApplication::OnExecuteStart();
    const ZR::NotificationCenterRCPtr center = ZR::GetApplicationNotificationCenter();
    for (int post = 0; post < 2; ++post) {
      center->PostNotification(ZR::LNotification::Create(ZR::kNidOpenAppEditorReq));
    }
  }
};

}  // namespace

int main(int argc, char **argv) {
  ZR::Tools::InstallFatalSignalStack();
  ::RegisterEmbeddedResources_trx88_editor();
  ::RegisterEmbeddedResources_trx88_editor_artwork();
  ZR::InstallDescriptorEditors();
  return RunEditorProgram<LRequestingApplication>(argc, argv);
}
