/*
 * Casts the installed application services anew on each call and keeps no pointer.
 */
#include "ZRFramework/Controls/DescriptorEditorServices.h"

namespace ZR {

IDescriptorEditorServices *GetDescriptorEditorServices() {
  return dynamic_cast<IDescriptorEditorServices *>(GetApplicationServices());
}

}  // namespace ZR
