// The fatal-signal stack printer. The handler calls only what a signal handler may call (write,
// open, read, sigaction, sigprocmask, alarm, _Fork, execve, waitpid, raise), besides backtrace()
// and backtrace_symbols_fd(), whose unwinder is loaded at installation rather than in the
// handler.
// Its buffers are static: the thread whose stack ran over has only the alternate stack left.
#include "tools/support/FatalSignalStack.h"

#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ZRFramework/Utilities/Sanitizers.h"
#if defined(ZR_ADDRESS_SANITIZER) || defined(ZR_THREAD_SANITIZER)
#include <sanitizer/common_interface_defs.h>
#endif

extern char **environ;

namespace ZR::Tools {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kMaxFrames = 64;
constexpr int kMaxModules = 24;
constexpr size_t kMaxPath = 1024;
// The handler, backtrace's unwinder and dladdr with room to spare.
constexpr size_t kAlternateStackSize = 256 * 1024;
// A symbolizer that has not ended by then is ended: a dying process must not hang its test run.
constexpr unsigned kSymbolizerSeconds = 60;
// The whole handler's bound (up to kMaxModules symbolizers run one after the other): past it the
// process dies of its signal with what has been printed.
constexpr unsigned kHandlerSeconds = 120;

struct SModule {
  char path[kMaxPath];
  uintptr_t base;
  // Addresses in a position-independent object count from where it was loaded.
  bool relative;
};

bool gInstalled = false;  // main thread only
alignas(16) char gAlternateStack[kAlternateStackSize];
// addr2line's absolute path, found at installation; empty: the stack without functions and lines.
char gSymbolizer[kMaxPath];
// The first thread in the handler prints; any other one waits for the process to end.
std::atomic<bool> gHandling{false};
// The printing thread and the signal it prints for, set before anything is printed.
std::atomic<pid_t> gPrintingThread{0};
std::atomic<int> gFatalSignal{0};
// Called on the printing thread before it prints (tests only).
std::atomic<void (*)()> gPrintingHook{nullptr};
// A sanitizer that ends the process after its report aborts: its report has the stack already.
std::atomic<bool> gSanitizerReported{false};

// The handler's state; only the first thread in the handler touches it.
void *gFrames[kMaxFrames];
int gModuleOf[kMaxFrames];  // index into gModules; negative for a frame in no file it knows
// The frame that the signal interrupted; its address is the instruction itself.
int gInterruptedFrame = -1;
SModule gModules[kMaxModules];
int gModuleCount = 0;
char gMapsChunk[4096];
char gMapsLine[kMaxPath + 128];
char gFileBasePath[kMaxPath];
char gAddressTexts[kMaxFrames][20];
char *gSymbolizerArguments[8 + kMaxFrames + 1];

void WriteText(const char *text, size_t size) {
  while (size > 0) {
    const ssize_t written = write(STDERR_FILENO, text, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text += written;
    size -= static_cast<size_t>(written);
  }
}

void WriteText(const char *text) { WriteText(text, std::strlen(text)); }

// "0x..." for base 16. The text must hold 19 characters and its end.
void FormatNumber(uintptr_t value, unsigned base, char *text) {
  char digits[24];
  size_t at = sizeof digits;
  do {
    digits[--at] = "0123456789abcdef"[value % base];
    value /= base;
  } while (value != 0);
  if (base == 16) {
    digits[--at] = 'x';
    digits[--at] = '0';
  }
  std::memcpy(text, digits + at, sizeof digits - at);
  text[sizeof digits - at] = '\0';
}

void WriteNumber(uintptr_t value, unsigned base) {
  char text[24];
  FormatNumber(value, base, text);
  WriteText(text);
}

const char *DescribeSignal(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "SIGSEGV (invalid memory access)";
    case SIGBUS:
      return "SIGBUS (bus error)";
    case SIGILL:
      return "SIGILL (illegal instruction)";
    case SIGFPE:
      return "SIGFPE (arithmetic fault)";
    case SIGABRT:
      return "SIGABRT (abort)";
    default:
      return "signal";
  }
}

uintptr_t ParseHex(const char *&text) {
  uintptr_t value = 0;
  for (;; ++text) {
    const char c = *text;
    if (c >= '0' && c <= '9') {
      value = value * 16 + static_cast<uintptr_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      value = value * 16 + static_cast<uintptr_t>(c - 'a' + 10);
    } else {
      return value;
    }
  }
}

// The frame's address inside its call: a return address points after the call, which may be
// on the next line already. The interrupted frame's is the faulting instruction itself.
uintptr_t CallAddress(int frame) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(gFrames[frame]);
  return frame == gInterruptedFrame ? address : address - 1;
}

int FindOrAddModule(const char *path, uintptr_t base) {
  for (int i = 0; i < gModuleCount; ++i) {
    if (gModules[i].base == base && std::strcmp(gModules[i].path, path) == 0) return i;
  }
  if (gModuleCount == kMaxModules || std::strlen(path) >= kMaxPath) return -1;
  SModule &module = gModules[gModuleCount];
  std::strcpy(module.path, path);
  module.base = base;
  // The ELF header lies at the start of the object's first mapping.
  const auto *header = reinterpret_cast<const Elf64_Ehdr *>(base);
  module.relative = std::memcmp(header->e_ident, ELFMAG, SELFMAG) == 0 && header->e_type == ET_DYN;
  return gModuleCount++;
}

// One line of /proc/self/maps: "start-end perms offset device inode   path".
void TakeMapsLine(const char *line, int frames, uintptr_t &fileBase) {
  const char *at = line;
  const uintptr_t start = ParseHex(at);
  if (*at++ != '-') return;
  const uintptr_t end = ParseHex(at);
  if (*at++ != ' ' || std::strlen(at) < 5) return;
  const bool readable = at[0] == 'r';
  at += 5;
  const uintptr_t offset = ParseHex(at);
  for (int field = 0; field < 2; ++field) {  // the device and the inode
    while (*at == ' ') ++at;
    while (*at != ' ' && *at != '\0') ++at;
  }
  while (*at == ' ') ++at;
  const char *path = at;
  if (offset == 0 && readable && path[0] == '/' && std::strlen(path) < kMaxPath) {
    std::strcpy(gFileBasePath, path);
    fileBase = start;
  }
  for (int frame = 0; frame < frames; ++frame) {
    const uintptr_t address = CallAddress(frame);
    if (gModuleOf[frame] != -1 || address < start || address >= end) continue;
    // A file's later mappings follow its first one, which holds its start.
    if (path[0] == '/' && std::strcmp(path, gFileBasePath) == 0) {
      gModuleOf[frame] = FindOrAddModule(path, fileBase);
    } else {
      gModuleOf[frame] = -2;  // the vDSO, or code in anonymous memory
    }
  }
}

void FindModules(int frames, int interrupted) {
  gInterruptedFrame = interrupted;
  for (int frame = 0; frame < frames; ++frame) gModuleOf[frame] = -1;
  gModuleCount = 0;
  gFileBasePath[0] = '\0';
  const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  uintptr_t fileBase = 0;
  size_t lineSize = 0;
  bool tooLong = false;
  for (;;) {
    const ssize_t got = read(fd, gMapsChunk, sizeof gMapsChunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    for (ssize_t i = 0; i < got; ++i) {
      const char c = gMapsChunk[i];
      if (c == '\n') {
        gMapsLine[lineSize] = '\0';
        if (!tooLong) TakeMapsLine(gMapsLine, frames, fileBase);
        lineSize = 0;
        tooLong = false;
      } else if (lineSize + 1 < sizeof gMapsLine) {
        gMapsLine[lineSize++] = c;
      } else {
        tooLong = true;
      }
    }
  }
  close(fd);
}

// addr2line over the frames [first, end) of one object, writing to standard error.
void RunSymbolizer(const SModule &module, int first, int end) {
  WriteText("frames ");
  WriteNumber(static_cast<uintptr_t>(first), 10);
  if (end - 1 > first) {
    WriteText(" to ");
    WriteNumber(static_cast<uintptr_t>(end - 1), 10);
  }
  WriteText(" in ");
  WriteText(module.path);
  WriteText(":\n");
  size_t count = 0;
  gSymbolizerArguments[count++] = gSymbolizer;
  for (const char *option : {"-a", "-f", "-C", "-i", "-p", "-e"}) {
    gSymbolizerArguments[count++] = const_cast<char *>(option);
  }
  gSymbolizerArguments[count++] = const_cast<char *>(module.path);
  for (int frame = first; frame < end; ++frame) {
    FormatNumber(CallAddress(frame) - (module.relative ? module.base : 0), 16,
                 gAddressTexts[frame]);
    gSymbolizerArguments[count++] = gAddressTexts[frame];
  }
  gSymbolizerArguments[count] = nullptr;
  // _Fork runs no fork handlers, which may take locks that the dying thread holds.
  const pid_t child = _Fork();
  if (child == 0) {
    alarm(kSymbolizerSeconds);  // kept across execve
    dup2(STDERR_FILENO, STDOUT_FILENO);
    execve(gSymbolizer, gSymbolizerArguments, environ);
    _exit(127);
  }
  if (child < 0) return;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

// The instruction the signal interrupted; 0 where the machine's context is not known here.
uintptr_t GetInterruptedAddress(const void *context) {
  const auto *machine = &static_cast<const ucontext_t *>(context)->uc_mcontext;
#if defined(__x86_64__)
  return static_cast<uintptr_t>(machine->gregs[REG_RIP]);
#elif defined(__aarch64__)
  return static_cast<uintptr_t>(machine->pc);
#else
  (void)machine;
  return 0;
#endif
}

void PrintStack(int signal, const siginfo_t *info, uintptr_t interrupted) {
  WriteText("\n*** Fatal signal ");
  WriteText(DescribeSignal(signal));
  if (signal != SIGABRT) {
    WriteText(" at address ");
    WriteNumber(reinterpret_cast<uintptr_t>(info->si_addr), 16);
  }
  WriteText(" in process ");
  WriteNumber(static_cast<uintptr_t>(getpid()), 10);
  WriteText(", thread ");
  WriteNumber(static_cast<uintptr_t>(gettid()), 10);
  WriteText("; its stack:\n");
  const int frames = backtrace(gFrames, kMaxFrames);
  backtrace_symbols_fd(gFrames, frames, STDERR_FILENO);
  if (gSymbolizer[0] != '\0') {
    WriteText("*** The same stack with functions and lines:\n");
    // The frames above the interrupted one are the handler's (and a sanitizer's on its way to it).
    int top = 0;
    while (top < frames && reinterpret_cast<uintptr_t>(gFrames[top]) != interrupted) ++top;
    FindModules(frames, top < frames ? top : -1);
    for (int first = top < frames ? top : 0; first < frames;) {
      int end = first + 1;
      while (end < frames && gModuleOf[end] == gModuleOf[first]) ++end;
      if (gModuleOf[first] >= 0) RunSymbolizer(gModules[gModuleOf[first]], first, end);
      first = end;
    }
  }
  WriteText("*** End of the stack\n");
}

// Ends the process at once with the signal's default action, from within a handler that blocks
// it.
[[noreturn]] void DieOf(int signal) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, signal);
  sigprocmask(SIG_UNBLOCK, &blocked, nullptr);
  raise(signal);
  // A signal whose default action does not end the process (none of ours) ends it here.
  _exit(128 + signal);
}

// The handler's time ran out: the process dies of the signal it was printing for.
void OnHandlerTimeout(int) { DieOf(gFatalSignal.load()); }

void OnFatalSignal(int signal, siginfo_t *info, void *context) {
  const int savedErrno = errno;
  if (gHandling.exchange(true)) {
    // The printing thread itself failed while it printed (an abort, which unblocks its signal):
    // it would wait for itself.
    if (gPrintingThread.load() == gettid()) DieOf(signal);
    // Another thread is printing its stack, and ends the process once it is done.
    for (;;) pause();
  }
  gFatalSignal.store(signal);
  gPrintingThread.store(gettid());
  struct sigaction timeout {};
  timeout.sa_handler = &OnHandlerTimeout;
  sigemptyset(&timeout.sa_mask);
  sigaction(SIGALRM, &timeout, nullptr);
  alarm(kHandlerSeconds);
  if (void (*hook)() = gPrintingHook.load()) hook();
  if (signal != SIGABRT || !gSanitizerReported.load()) {
    PrintStack(signal, info, GetInterruptedAddress(context));
  }
  // Dies of the signal as without the handler: the signal is blocked until the handler returns,
  // and then meets its default action (a fault returned to would recur and meet it as well).
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  errno = savedErrno;
  raise(signal);
}

#if defined(ZR_ADDRESS_SANITIZER) || defined(ZR_THREAD_SANITIZER)
void OnSanitizerDeath() { gSanitizerReported.store(true); }
#endif

void FindSymbolizer() {
  const char *path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  folders += ':';
  for (size_t start = 0, colon; (colon = folders.find(':', start)) != std::string::npos;
       start = colon + 1) {
    const std::string candidate = folders.substr(start, colon - start) + "/addr2line";
    // A relative folder would depend on the folder the program crashes in.
    if (candidate[0] == '/' && candidate.size() < kMaxPath &&
        access(candidate.c_str(), X_OK) == 0) {
      std::strcpy(gSymbolizer, candidate.c_str());
      return;
    }
  }
}

}  // namespace

void SetFatalSignalPrintingHook(void (*hook)()) { gPrintingHook.store(hook); }

void InstallFatalSignalStack() {
  if (gInstalled) return;
  gInstalled = true;
  // backtrace loads its unwinder at its first call, which must not happen in the handler.
  void *frame[1];
  backtrace(frame, 1);
  FindSymbolizer();
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
    stack_t alternate{};
    alternate.ss_sp = gAlternateStack;
    alternate.ss_size = sizeof gAlternateStack;
    sigaltstack(&alternate, nullptr);
  }
  struct sigaction action {};
  action.sa_sigaction = &OnFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  // A second fault while the stack prints ends the process at once, with its default action.
  sigemptyset(&action.sa_mask);
  for (const int signal : kFatalSignals) sigaddset(&action.sa_mask, signal);
  for (const int signal : kFatalSignals) {
    struct sigaction previous {};
    if (sigaction(signal, nullptr, &previous) == 0 && (previous.sa_flags & SA_SIGINFO) == 0 &&
        previous.sa_handler == SIG_DFL) {
      sigaction(signal, &action, nullptr);
    }
  }
#if defined(ZR_ADDRESS_SANITIZER) || defined(ZR_THREAD_SANITIZER)
  __sanitizer_set_death_callback(&OnSanitizerDeath);
#endif
}

}  // namespace ZR::Tools
