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

// The handler is bounded: the thread that prints dies at once of a second fatal signal raised on
// it while it prints (another thread's waits for the process to end), and past a time limit
// the process dies of its signal with what has been printed.
//
// Test seam: a function the handler calls on the printing thread before it prints, as if the
// printing itself failed there. Null: none.
void SetFatalSignalPrintingHook(void (*hook)());

}  // namespace ZR::Tools
