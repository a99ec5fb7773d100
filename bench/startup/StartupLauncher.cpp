// Times a GUI program's start, from spawning it to its first viewable top-level window, and its
// exit, from the close request a window manager sends (WM_DELETE_WINDOW) to the process's end;
// takes its peak resident memory from wait4. Repeats the run and prints each run and the
// medians.
//
//   startup_launcher [--runs N] [--warmup N] [--hold-ms N] [--label TEXT] -- program [arguments...]
//
// --hold-ms leaves the window open that long before it is asked to close (default 0), so that
// the program has settled (its MIDI ports connected, say) when its exit is timed.
// Warm-up runs (default 1) fill the system's caches (fonts, icons, the program's pages) and are
// printed but not counted.
// Output, one line per run and a summary:
//   run <i> ms <spawn-to-viewable> exit_ms <close-request-to-end> rss_kib <peak> exit <status>
//       title "<title>" size <w>x<h>
//   median <label> ms <m> exit_ms <e> rss_kib <r>
// The exit status is 0 when every run showed its window and ended with 0 within the bounds.
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/X11TopLevel.h"

extern char **environ;

namespace {

constexpr auto kShowLimit = std::chrono::seconds(20);
constexpr auto kEndLimit = std::chrono::seconds(10);

struct SRun {
  double milliseconds = 0;
  double exitMilliseconds = 0;
  long rssKib = 0;
  int exitStatus = -1;
  bool ok = false;
};

// Waits for the child's end within the limit and reaps it with its resource use; false (with the
// child killed and reaped) when it did not end in time.
bool WaitForEnd(pid_t pid, std::chrono::milliseconds limit, int &status, rusage &usage) {
  const int pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  bool ended = true;
  if (pidFd >= 0) {
    pollfd entry{pidFd, POLLIN, 0};
    ended = poll(&entry, 1, static_cast<int>(limit.count())) > 0;
    close(pidFd);
  }
  if (!ended) kill(pid, SIGKILL);
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  return ended;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

SRun RunOnce(int index, ZR::Testing::LX11TopLevel &x11, std::vector<char *> &argv,
             std::chrono::milliseconds hold) {
  SRun run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "startup_launcher: cannot start %s\n", argv[0]);
    return run;
  }
  const unsigned long window =
      x11.WaitForViewable(pid, std::chrono::duration_cast<std::chrono::milliseconds>(kShowLimit));
  run.milliseconds = std::chrono::duration<double, std::milli>(
                         std::chrono::steady_clock::now() - start)
                         .count();
  std::string title;
  int width = 0;
  int height = 0;
  bool closed = false;
  auto closing = std::chrono::steady_clock::now();
  if (window != 0) {
    title = x11.GetTitle(window);
    x11.GetSize(window, width, height);
    std::this_thread::sleep_for(hold);
    closing = std::chrono::steady_clock::now();
    closed = x11.SendDeleteWindow(window);
  } else {
    std::fprintf(stderr, "startup_launcher: no viewable window within %lld s\n",
                 static_cast<long long>(kShowLimit.count()));
  }
  int status = 0;
  rusage usage{};
  const bool ended = WaitForEnd(
      pid, std::chrono::duration_cast<std::chrono::milliseconds>(closed ? kEndLimit
                                                                        : std::chrono::seconds(0)),
      status, usage);
  run.exitMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - closing).count();
  run.rssKib = usage.ru_maxrss;
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.ok = window != 0 && closed && ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::printf("run %d ms %.1f exit_ms %.1f rss_kib %ld exit %d title \"%s\" size %dx%d%s\n",
              index, run.milliseconds, run.exitMilliseconds, run.rssKib, run.exitStatus,
              title.c_str(), width, height, run.ok ? "" : " FAILED");
  std::fflush(stdout);
  return run;
}

}  // namespace

int main(int argc, char **argv) {
  int runs = 10;
  int warmup = 1;
  std::chrono::milliseconds hold(0);
  std::string label = "program";
  int at = 1;
  for (; at < argc; ++at) {
    if (std::strcmp(argv[at], "--runs") == 0 && at + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++at]));
    } else if (std::strcmp(argv[at], "--warmup") == 0 && at + 1 < argc) {
      warmup = std::max(0, std::atoi(argv[++at]));
    } else if (std::strcmp(argv[at], "--hold-ms") == 0 && at + 1 < argc) {
      hold = std::chrono::milliseconds(std::max(0, std::atoi(argv[++at])));
    } else if (std::strcmp(argv[at], "--label") == 0 && at + 1 < argc) {
      label = argv[++at];
    } else if (std::strcmp(argv[at], "--") == 0) {
      ++at;
      break;
    } else {
      break;
    }
  }
  if (at >= argc) {
    std::fprintf(stderr,
                 "usage: %s [--runs N] [--warmup N] [--hold-ms N] [--label TEXT] -- program "
                 "[arguments...]\n",
                 argv[0]);
    return 2;
  }
  std::vector<char *> command(argv + at, argv + argc);
  command.push_back(nullptr);

  // One connection for every run: the X server would reset itself between runs when its last
  // client left, and a run started meanwhile would find no display.
  ZR::Testing::LX11TopLevel x11;
  if (!x11.IsOpen()) {
    std::fprintf(stderr, "startup_launcher: no X display\n");
    return 1;
  }
  x11.Watch();

  std::vector<double> times;
  std::vector<double> exitTimes;
  std::vector<double> sizes;
  bool allOk = true;
  for (int i = 1; i <= warmup; ++i) {
    std::printf("warm-up ");
    allOk = RunOnce(i, x11, command, hold).ok && allOk;
  }
  for (int i = 1; i <= runs; ++i) {
    const SRun run = RunOnce(i, x11, command, hold);
    allOk = allOk && run.ok;
    if (run.ok) {
      times.push_back(run.milliseconds);
      exitTimes.push_back(run.exitMilliseconds);
      sizes.push_back(static_cast<double>(run.rssKib));
    }
  }
  std::printf("median %s ms %.1f exit_ms %.1f rss_kib %.0f runs %zu/%d\n", label.c_str(),
              Median(times), Median(exitTimes), Median(sizes), times.size(), runs);
  return allOk ? 0 : 1;
}
