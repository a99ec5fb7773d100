// The editor's process: its built-in resources registered, then the host's steps over the
// editor's application class.
#include "EmbeddedResources/RegisterEmbeddedResources_trx88_editor.h"
#include "EmbeddedResources/RegisterEmbeddedResources_trx88_editor_artwork.h"
#include "Panel/Main/Application.h"
#include "Panel/Main/ProgramMain.h"
#include "ZRFramework/Controls/DescriptorEditorHooks.h"

int main(int argc, char **argv) {
  ::RegisterEmbeddedResources_trx88_editor();
  ::RegisterEmbeddedResources_trx88_editor_artwork();
  // Before start-up registers the control classes, which takes the editors' creators from the
  // hooks.
  ZR::InstallDescriptorEditors();

  return RunEditorProgram<LApplication>(argc, argv);
}
