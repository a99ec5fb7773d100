#pragma once
// The message of the exception a call raises, for expectations on error texts.
#include <exception>
#include <string>

namespace ZR::Testing {

// what() of the exception raise() throws; "(nothing raised)" when it returns.
template <class F>
std::string CaughtText(F &&raise) {
  try {
    raise();
  } catch (const std::exception &e) {
    return e.what();
  }
  return "(nothing raised)";
}

}  // namespace ZR::Testing
