/*
 * Forwards to an EventHandle created in automatic-reset mode, so a Wait or IsSet that succeeds
 * also takes the signal.
 */
#include "ZRFramework/Threads/LEvent.h"

namespace ZR {

LEvent::LEvent() : mHandle(std::make_unique<EventHandle>(true)) {}

LEvent::~LEvent() = default;

bool LEvent::Set() { return mHandle->Set(); }

bool LEvent::Reset() { return mHandle->Reset(); }

bool LEvent::IsSet() { return mHandle->Wait(0) != WAIT_TIMEOUT; }

uint32_t LEvent::Wait(uint32_t milliseconds) { return mHandle->Wait(milliseconds); }

}  // namespace ZR
