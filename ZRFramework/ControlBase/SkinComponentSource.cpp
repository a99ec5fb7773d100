#include "ZRFramework/ControlBase/SkinComponentSource.h"

#include "ZRFramework/ControlBase/ApplicationDescriptor.h"

namespace ZR {

namespace {
// Set and read on the user-interface thread only, like the skin model itself.
ISkinComponentSource *gSource = nullptr;
}  // namespace

ISkinComponentSource *GetSkinComponentSource() { return gSource; }

ISkinComponentSource *SetSkinComponentSource(ISkinComponentSource *source) {
  ISkinComponentSource *previous = gSource;
  gSource = source;
  return previous;
}

RCPtr<LApplicationDescriptor> GetInstalledApplicationDescriptor() {
  RCPtr<LApplicationDescriptor> descriptor;
  if (gSource != nullptr) gSource->GetApplicationDescriptor(descriptor);
  return descriptor;
}

}  // namespace ZR
