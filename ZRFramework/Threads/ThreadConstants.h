#pragma once
// The numbers that waits and thread priorities are expressed in. They keep their Windows values,
// which callers test for.
#include <cstdint>

// A wait without a time limit.
inline constexpr uint32_t INFINITE = 0xFFFFFFFFu;

// Results of a wait.
inline constexpr uint32_t WAIT_OBJECT_0 = 0;
inline constexpr uint32_t WAIT_TIMEOUT = 0x102;
inline constexpr uint32_t WAIT_FAILED = 0xFFFFFFFFu;
// The most events one wait may watch at once.
inline constexpr uint32_t MAXIMUM_WAIT_OBJECTS = 64;

// Thread priority levels. Stored and passed on; this platform does not apply them.
inline constexpr int32_t THREAD_PRIORITY_IDLE = -15;
inline constexpr int32_t THREAD_PRIORITY_LOWEST = -2;
inline constexpr int32_t THREAD_PRIORITY_BELOW_NORMAL = -1;
inline constexpr int32_t THREAD_PRIORITY_NORMAL = 0;
inline constexpr int32_t THREAD_PRIORITY_ABOVE_NORMAL = 1;
inline constexpr int32_t THREAD_PRIORITY_HIGHEST = 2;
inline constexpr int32_t THREAD_PRIORITY_TIME_CRITICAL = 15;
