#include "ZRFramework/Controls/DescriptorEditorHooks.h"

namespace ZR {

SEditorHooks MakeDescriptorEditorHooks() {
  SEditorHooks hooks;
  return hooks;
}

void InstallDescriptorEditors() { SetEditorHooks(MakeDescriptorEditorHooks()); }

}  // namespace ZR
