#pragma once
// libjack hands our objects to its own threads (process, notifications) and orders that through
// its own synchronisation, which the thread sanitizer cannot see because libjack is not built
// with it. These mark the hand-over points for it; in other builds they are nothing.
#include "ZRFramework/Utilities/Sanitizers.h"

#if defined(ZR_THREAD_SANITIZER)
#include <sanitizer/tsan_interface.h>
#endif

namespace ZR {

// Everything this thread did before is visible to a thread that later calls
// TsanSeeHandOver on the same address.
inline void TsanHandOver([[maybe_unused]] const void *address) {
#if defined(ZR_THREAD_SANITIZER)
  __tsan_release(const_cast<void *>(address));
#endif
}

inline void TsanSeeHandOver([[maybe_unused]] const void *address) {
#if defined(ZR_THREAD_SANITIZER)
  __tsan_acquire(const_cast<void *>(address));
#endif
}

}  // namespace ZR
