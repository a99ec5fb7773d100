/*
 * Each live object adds one to a shared count, so overlapping scopes can nest.
 */
#include "tests/support/ThreadCreationFault.h"

#include "ZRFramework/Threads/Thread.h"

namespace ZR {

ScopedThreadCreationFault::ScopedThreadCreationFault() { gThreadCreationFaults.fetch_add(1); }

ScopedThreadCreationFault::~ScopedThreadCreationFault() { gThreadCreationFaults.fetch_sub(1); }

}  // namespace ZR
