#pragma once
// The result of a system call of the platform layer: a value, or the errno that the call left.
// The platform layer never throws; its callers turn these results into their own errors.
#include <cerrno>
#include <utility>

namespace ZR::Platform {

template <typename T>
struct SysResultT {
  T value{};
  int error = 0;  // errno of the failed call; 0 on success

  static SysResultT Success(T v) { return SysResultT{std::move(v), 0}; }
  // A failure always carries an error number, even when the call left errno at 0.
  static SysResultT Failure(int errorNumber) { return SysResultT{T{}, errorNumber != 0 ? errorNumber : EIO}; }
  bool Ok() const { return error == 0; }
  explicit operator bool() const { return error == 0; }
};

}  // namespace ZR::Platform
