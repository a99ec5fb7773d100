#pragma once
// The names of the notifications the notification framework itself sends. Senders and receivers
// use these constants, never a copy of the text, so that a typo cannot quietly part them.

namespace ZR {

// Distributed by a notification centre after each pass that drained its queue, when asked.
inline constexpr const wchar_t kNidIdle[] = L"NID_IDLE";

}  // namespace ZR
