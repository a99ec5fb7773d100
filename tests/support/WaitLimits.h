#pragma once
// How long the tests wait for something that should happen: a window, a process's end, a reply,
// a message, another thread. Such a wait ends as soon as the thing happens, so its limit costs
// time only when something is wrong, and it is generous: a test must not fail because the
// machine is slow or busy (two shared cores, no compiler cache, the sanitizers). The sanitizers
// make the code several times slower, so their builds wait longer still.
//
// A check that something does NOT happen is another matter: it cannot wait for long, so it
// first waits for a sign that the moment has passed (the clock's waiters have looked at the new
// time, the code has run on), and only then looks.
#include <chrono>
#include <thread>

#include "ZRFramework/Utilities/Sanitizers.h"

namespace ZR::Testing {

inline constexpr int kSanitizerSlowdown = kAddressSanitizer || kThreadSanitizer ? 3 : 1;

// The longest a test waits for something that should happen.
inline constexpr std::chrono::milliseconds kWaitLimit =
    std::chrono::seconds(60) * kSanitizerSlowdown;
// The same in whole seconds and milliseconds, for the helpers that take a count.
inline constexpr int kWaitLimitSeconds = static_cast<int>(kWaitLimit.count() / 1000);
inline constexpr int kWaitLimitMs = static_cast<int>(kWaitLimit.count());

// kWaitLimit from now.
inline std::chrono::steady_clock::time_point WaitDeadline() {
  return std::chrono::steady_clock::now() + kWaitLimit;
}

// Looks at done until it holds, for at most limit: for state that shows only in shared memory,
// where nothing wakes a waiter. False when the limit passed first.
template <class Condition>
bool PollUntil(Condition done, std::chrono::milliseconds limit = kWaitLimit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (int looks = 0; !done(); ++looks) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // A long wait gives the cores back between its looks.
    if (looks < 1000) {
      std::this_thread::yield();
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  return true;
}

}  // namespace ZR::Testing
