#include "ZRFramework/Threads/FastMutex.h"

namespace ZR {

void FastMutex::Lock() {
  if (mWord.exchange(1) == 0) return;
  // Contended: announce a waiter. Taking the lock here leaves the word at 2 although nobody may
  // be waiting; that costs one needless wake-up at most.
  while (mWord.exchange(2) != 0) mWake.Wait(INFINITE);
}

void FastMutex::Unlock() {
  // A wake-up that finds no waiter stays pending in the event; the next waiter passes once and
  // repeats its exchange.
  if (mWord.exchange(0) == 2) mWake.Set();
}

}  // namespace ZR
