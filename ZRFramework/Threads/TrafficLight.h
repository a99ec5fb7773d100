#pragma once
// A manual-reset event: once set it lets every waiter pass until it is reset.
#include <cstdint>

#include "ZRFramework/Threads/Event.h"

namespace ZR {

class TrafficLight : private Event {
 public:
  TrafficLight() : Event(false) {}

  bool Set() { return Event::Set(); }
  bool Reset() { return Event::Reset(); }
  using Event::IsSet;
  using Event::Wait;
};

}  // namespace ZR
