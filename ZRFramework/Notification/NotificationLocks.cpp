#include "ZRFramework/Notification/NotificationLocks.h"

namespace ZR {

Mutex &GetFrameworkGlobalMutex() {
  static Mutex *const mutex = new Mutex();
  return *mutex;
}

Mutex &GetNotificationQueueMutex() {
  static Mutex *const mutex = new Mutex();
  return *mutex;
}

namespace {
// Created by static initialisation, before any thread of the program can post.
[[maybe_unused]] Mutex &sGlobalMutexAtStart = GetFrameworkGlobalMutex();
[[maybe_unused]] Mutex &sQueueMutexAtStart = GetNotificationQueueMutex();
}  // namespace

}  // namespace ZR
