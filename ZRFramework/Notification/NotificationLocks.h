#pragma once
// The two process-wide locks of the notification system.
//
// Both exist before main runs and are never destroyed, so that notifications released by other
// objects' destructors at exit still find them.
#include "ZRFramework/Threads/Mutex.h"

namespace ZR {

// The framework's global lock: guards the notification-id table and notification recycling.
// Recursive, so that interning inside LNotification::Create re-enters it.
Mutex &GetFrameworkGlobalMutex();

// The lock that every notification queue's ring shares. Innermost: nothing else is taken while
// it is held.
Mutex &GetNotificationQueueMutex();

}  // namespace ZR
