#pragma once
// Thread creation that fails on purpose: while a ScopedThreadCreationFault exists, every new
// Thread is created without a thread, as when the system has none left to give.
namespace ZR {

class ScopedThreadCreationFault {
 public:
  ScopedThreadCreationFault();
  ~ScopedThreadCreationFault();
  ScopedThreadCreationFault(const ScopedThreadCreationFault &) = delete;
  ScopedThreadCreationFault &operator=(const ScopedThreadCreationFault &) = delete;
};

}  // namespace ZR
