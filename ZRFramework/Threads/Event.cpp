/*
 * Forwards each call to an EventHandle that the event owns and creates with the reset mode given
 * to the constructor.
 */
#include "ZRFramework/Threads/Event.h"

namespace ZR {

Event::Event(bool automaticReset) : mHandle(std::make_unique<EventHandle>(automaticReset)) {}

Event::~Event() = default;

bool Event::Set() { return mHandle->Set(); }

bool Event::Reset() { return mHandle->Reset(); }

bool Event::IsSet() { return mHandle->Wait(0) != WAIT_TIMEOUT; }

uint32_t Event::Wait(uint32_t milliseconds) { return mHandle->Wait(milliseconds); }

}  // namespace ZR
