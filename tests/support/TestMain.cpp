// The main of every test executable: GoogleTest's own, after the fatal-signal stack printer is
// installed, so that a test that crashes leaves its stack in the test log.
#include <gtest/gtest.h>

#include "tools/support/FatalSignalStack.h"

int main(int argc, char **argv) {
  ZR::Tools::InstallFatalSignalStack();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
