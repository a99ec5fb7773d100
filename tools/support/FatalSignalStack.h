#pragma once
// Every program the tests run prints the stack of the thread that a fatal signal ends (a bad
// memory access, a bus error, an illegal instruction, a division by zero, an abort) on standard
// error, and then dies of that signal as it would have: a crash in a test run, however rare,
// leaves where it happened in the log, and the exit status still says which signal it was.
//
// The stack comes twice: first as the C library prints it (object and offset of each frame,
// which needs nothing but the process itself), then with function, file and line of each frame,
// read from the program's debug information by addr2line in a child process.
namespace ZR::Tools {

// Installs the printer for each fatal signal whose action is still the default one: a
// sanitizer that handles a signal itself has installed its handler before main and keeps it,
// with its own report. Call it at the start of main, on the main thread: that thread gets an
// alternate signal stack, so that its stack running over prints too (other threads have none:
// their faults print, the overflow of their stack does not). Later calls do nothing.
void InstallFatalSignalStack();

}  // namespace ZR::Tools
