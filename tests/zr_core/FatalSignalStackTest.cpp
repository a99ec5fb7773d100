// A test program that a fatal signal ends prints the stack of the thread it hit, with the
// functions and lines of its frames, and still dies of that signal: each fault below runs in a
// child process of its own, whose standard error must name the function that faulted and its
// source file.
#include <signal.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "ZRFramework/Utilities/Sanitizers.h"
#include "tools/support/FatalSignalStack.h"

namespace ZR::Testing {
namespace {

// The sanitizers take the memory faults over: they print the stack in their own report and end
// the process their own way (an abort or an exit code, as their options say).
constexpr bool kSanitizerTakesFaults = kAddressSanitizer || kThreadSanitizer;

// Read through volatile, so that no compiler turns the faults below into something else.
volatile uintptr_t gUnmappedAddress = 16;
volatile bool gKeepRecursing = true;

[[gnu::noinline]] void WriteToUnmappedMemory() {
  *reinterpret_cast<volatile int *>(gUnmappedAddress) = 1;
}

[[gnu::noinline]] int RecurseUntilTheStackRunsOut(int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  return gKeepRecursing ? RecurseUntilTheStackRunsOut(depth + 1) + frame[0] : 0;
}

[[gnu::noinline]] void AbortOnPurpose() { std::abort(); }

[[gnu::noinline]] void FaultOnAnotherThread() {
  std::thread([] { WriteToUnmappedMemory(); }).join();
}

struct SFaultCase {
  const char *name;
  void (*fault)();
  int signal;
  // The function the stack must name, with the line it was in.
  const char *frame;
  bool sanitizerTakesIt;
};

const SFaultCase kFaultCases[] = {
    {"WriteToUnmappedMemory", WriteToUnmappedMemory, SIGSEGV, "WriteToUnmappedMemory", true},
    // Needs the alternate signal stack: the thread's own has no room left for the handler.
    {"StackOverflow", [] { RecurseUntilTheStackRunsOut(0); }, SIGSEGV,
     "RecurseUntilTheStackRunsOut", true},
    {"Abort", AbortOnPurpose, SIGABRT, "AbortOnPurpose", false},
    {"FaultOnAnotherThread", FaultOnAnotherThread, SIGSEGV, "WriteToUnmappedMemory", true},
};

void PrintTo(const SFaultCase &c, std::ostream *out) { *out << c.name; }

class FatalSignalStackDeathTest : public ::testing::TestWithParam<SFaultCase> {};

TEST_P(FatalSignalStackDeathTest, PrintsTheFaultingFrameAndDiesOfTheSignal) {
  // A process of its own, started afresh: a fork of this one would carry its other threads'
  // state into a child that starts a thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const SFaultCase &c = GetParam();
  // The frame with its source file and line, on one line of the stack.
  const std::string frame = std::string(c.frame) + "[^\n]*FatalSignalStackTest\\.cpp:[0-9]+";
  if (kSanitizerTakesFaults && c.sanitizerTakesIt) {
    const auto endedByTheSanitizer = [](int status) {
      return !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    };
    EXPECT_EXIT(c.fault(), endedByTheSanitizer, frame);
  } else {
    EXPECT_EXIT(c.fault(), ::testing::KilledBySignal(c.signal), frame);
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, FatalSignalStackDeathTest, ::testing::ValuesIn(kFaultCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The thread that prints the stack aborts while it prints: the abort unblocks its signal and
// reaches the handler again on that thread, which ends the process with it at once (it waited
// for the printing to end, which it never did).
TEST(FatalSignalStackBoundsDeathTest, AnAbortOnThePrintingThreadEndsTheProcessWithIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Tools::SetFatalSignalPrintingHook([] { std::abort(); });
        // Left to the printer by the sanitizers too.
        raise(SIGILL);
      },
      ::testing::KilledBySignal(SIGABRT), "");
}

}  // namespace
}  // namespace ZR::Testing
