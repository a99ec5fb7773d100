/*
 * Keeps one process-wide atomic pointer to the current clock, which GetClock reads and CAutoClock
 * swaps; it starts at an implementation built on steady_clock and the standard waits.
 */
#include "ZRFramework/Threads/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace ZR {

namespace {

constinit CSystemClock gSystemClock;
// Constant initialization sets this before any dynamic initializer runs, so GetClock already works
// in constructors of other globals.
constinit std::atomic<IClock *> gCurrentClock{&gSystemClock};

}  // namespace

uint32_t CSystemClock::GetTime() {
  const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart);
  // Keeps the low 32 bits: 4294967301 ms reads as 5.
  return static_cast<uint32_t>(static_cast<uint64_t>(milliseconds.count()));
}

void CSystemClock::Sleep(uint32_t milliseconds) {
  if (milliseconds == 0) {
    std::this_thread::yield();
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
}

bool CSystemClock::WaitFor(std::unique_lock<std::mutex> &lock, std::condition_variable &condition,
                           uint32_t milliseconds, const std::function<bool()> &ready) {
  // Handled apart because wait_for would take the number as a finite time-out.
  if (milliseconds == INFINITE) {
    condition.wait(lock, ready);
    return true;
  }
  return condition.wait_for(lock, std::chrono::milliseconds(milliseconds), ready);
}

IClock &GetClock() { return *gCurrentClock.load(); }

CAutoClock::CAutoClock(IClock &clock) : mPrevious(gCurrentClock.exchange(&clock)) {}

CAutoClock::~CAutoClock() { gCurrentClock.store(mPrevious); }

}  // namespace ZR
