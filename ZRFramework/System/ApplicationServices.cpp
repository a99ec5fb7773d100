/*
 * Holds the process's services in one atomic pointer without owning them.
 */
#include "ZRFramework/System/ApplicationServices.h"

#include <atomic>

namespace ZR {

namespace {
std::atomic<IApplicationServices *> gApplicationServices{nullptr};
}

IApplicationServices *GetApplicationServices() { return gApplicationServices.load(); }

IApplicationServices *SetApplicationServices(IApplicationServices *services) {
  // A single atomic step, so two concurrent installers cannot both receive the same previous
  // pointer.
  return gApplicationServices.exchange(services);
}

}  // namespace ZR
