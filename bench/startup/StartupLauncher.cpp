// Times GUI programs' start, run by turns on one X server so that a busy machine slows each
// alike, and prints each run, the medians and every program's ratios to the first one (the
// floor). Two ways of timing:
//
// - to the first viewable window (the default): from spawning the program until one of its
//   top-level windows is viewable; then, after --hold-ms (default 0: time for the program to
//   settle, its MIDI ports connected, say), it is closed as a window manager would
//   (WM_DELETE_WINDOW) and must end with 0 by itself; the time from that request to the
//   process's end is its exit time;
// - to the first painted frame (--first-frame MODULE): the GTK module (first_frame_module.c),
//   loaded into the program through GTK_MODULES, ends the program right after the first frame
//   that painted a whole top-level window has reached the X server and reports that moment;
//   the time runs from spawning the program to that moment.
//
// Either way the peak resident memory and the processor time (user and system) of the run come
// from wait4; on a busy machine the processor time says more than the time on the clock.
//
//   startup_launcher [--runs N] [--warmup N] [--hold-ms N] [--first-frame MODULE] --
//                    LABEL=PROGRAM...
//
// Warm-up runs (default 1 of each program) fill the system's caches (fonts, icons, the
// programs' pages) and are printed but not counted.
// Output, one line per run and a summary:
//   run <i> <label> ms <time> cpu_ms <processor time> rss_kib <peak> exit_ms <exit time>
//       exit <status> size <w>x<h>
//   median <label> ms <m> cpu_ms <c> rss_kib <r> exit_ms <e> runs <ok>/<N>
//   ratio <label>/<first label> time <t> cpu <c> rss <r>
// The exit status is 0 when every run showed (or painted) its window and ended with 0 within
// the bounds.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

struct SProgram {
  std::string label;
  std::string path;
  std::vector<double> times;
  std::vector<double> cpuTimes;
  std::vector<double> sizes;
  std::vector<double> exitTimes;
};

struct SRun {
  double milliseconds = 0;
  double cpuMilliseconds = 0;
  double exitMilliseconds = 0;  // to the first viewable window only
  long rssKib = 0;
  int exitStatus = -1;
  int width = 0;
  int height = 0;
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

double CpuMilliseconds(const rusage &usage) {
  const auto ms = [](const timeval &time) {
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
  };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

bool Spawn(const std::string &path, char **environment, const posix_spawn_file_actions_t *actions,
           pid_t &pid) {
  char *argv[] = {const_cast<char *>(path.c_str()), nullptr};
  if (posix_spawnp(&pid, argv[0], actions, nullptr, argv, environment) == 0) return true;
  std::fprintf(stderr, "startup_launcher: cannot start %s\n", path.c_str());
  return false;
}

// To the first viewable window, which is then closed.
SRun RunToViewable(ZR::Testing::LX11TopLevel &x11, const SProgram &program,
                   std::chrono::milliseconds hold) {
  SRun run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  if (!Spawn(program.path, environ, nullptr, pid)) return run;
  const unsigned long window =
      x11.WaitForViewable(pid, std::chrono::duration_cast<std::chrono::milliseconds>(kShowLimit));
  run.milliseconds = std::chrono::duration<double, std::milli>(
                         std::chrono::steady_clock::now() - start)
                         .count();
  bool closed = false;
  auto closing = std::chrono::steady_clock::now();
  if (window != 0) {
    x11.GetSize(window, run.width, run.height);
    std::this_thread::sleep_for(hold);
    closing = std::chrono::steady_clock::now();
    closed = x11.SendDeleteWindow(window);
  } else {
    std::fprintf(stderr, "startup_launcher: %s showed no window within %lld s\n",
                 program.label.c_str(), static_cast<long long>(kShowLimit.count()));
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
  run.cpuMilliseconds = CpuMilliseconds(usage);
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.ok = window != 0 && closed && ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// To the first painted frame, which the module in the program reports before ending it.
SRun RunToFirstFrame(const std::string &module, const SProgram &program) {
  SRun run;
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return run;
  // The program gets the write end (without close-on-exec) and the module through GTK_MODULES.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  constexpr int kChildFd = 3;
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], kChildFd);
  std::vector<std::string> variables;
  for (char **entry = environ; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, "GTK_MODULES=", 12) != 0 &&
        std::strncmp(*entry, "ZR_STARTUP_FRAME_FD=", 20) != 0) {
      variables.emplace_back(*entry);
    }
  }
  variables.push_back("GTK_MODULES=" + module);
  variables.push_back("ZR_STARTUP_FRAME_FD=" + std::to_string(kChildFd));
  std::vector<char *> environment;
  for (std::string &variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);

  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t pid = -1;
  const bool spawned = Spawn(program.path, environment.data(), &actions, pid);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (!spawned) {
    close(pipeEnds[0]);
    return run;
  }
  int status = 0;
  rusage usage{};
  const bool ended = WaitForEnd(
      pid, std::chrono::duration_cast<std::chrono::milliseconds>(kShowLimit), status, usage);
  char line[128] = {};
  const ssize_t length = read(pipeEnds[0], line, sizeof line - 1);
  close(pipeEnds[0]);
  long long frameNs = 0;
  const bool reported =
      length > 0 && std::sscanf(line, "%lld %d %d", &frameNs, &run.width, &run.height) == 3;
  const long long startNs = static_cast<long long>(start.tv_sec) * 1000000000LL + start.tv_nsec;
  run.milliseconds = reported ? static_cast<double>(frameNs - startNs) / 1e6 : 0;
  run.rssKib = usage.ru_maxrss;
  run.cpuMilliseconds = CpuMilliseconds(usage);
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.ok = ended && reported && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!run.ok) {
    std::fprintf(stderr, "startup_launcher: %s painted no whole window within %lld s\n",
                 program.label.c_str(), static_cast<long long>(kShowLimit.count()));
  }
  return run;
}

void Print(const char *prefix, int index, const SProgram &program, const SRun &run) {
  std::printf("%srun %d %s ms %.1f cpu_ms %.1f rss_kib %ld exit_ms %.1f exit %d size %dx%d%s\n",
              prefix, index, program.label.c_str(), run.milliseconds, run.cpuMilliseconds,
              run.rssKib, run.exitMilliseconds, run.exitStatus, run.width, run.height,
              run.ok ? "" : " FAILED");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv) {
  int runs = 10;
  int warmup = 1;
  std::string module;
  std::chrono::milliseconds hold(0);
  int at = 1;
  for (; at < argc; ++at) {
    if (std::strcmp(argv[at], "--runs") == 0 && at + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++at]));
    } else if (std::strcmp(argv[at], "--warmup") == 0 && at + 1 < argc) {
      warmup = std::max(0, std::atoi(argv[++at]));
    } else if (std::strcmp(argv[at], "--hold-ms") == 0 && at + 1 < argc) {
      hold = std::chrono::milliseconds(std::max(0, std::atoi(argv[++at])));
    } else if (std::strcmp(argv[at], "--first-frame") == 0 && at + 1 < argc) {
      module = argv[++at];
    } else if (std::strcmp(argv[at], "--") == 0) {
      ++at;
      break;
    } else {
      break;
    }
  }
  std::vector<SProgram> programs;
  for (; at < argc; ++at) {
    const char *equals = std::strchr(argv[at], '=');
    if (equals == nullptr || equals == argv[at] || equals[1] == '\0') {
      programs.clear();
      break;
    }
    programs.push_back(
        {std::string(argv[at], static_cast<size_t>(equals - argv[at])), equals + 1, {}, {}, {}, {}});
  }
  if (programs.empty()) {
    std::fprintf(stderr,
                 "usage: %s [--runs N] [--warmup N] [--hold-ms N] [--first-frame MODULE] -- "
                 "LABEL=PROGRAM...\n",
                 argv[0]);
    return 2;
  }

  // One connection for every run: the X server would reset itself between runs when its last
  // client left, and a run started meanwhile would find no display.
  ZR::Testing::LX11TopLevel x11;
  if (!x11.IsOpen()) {
    std::fprintf(stderr, "startup_launcher: no X display\n");
    return 1;
  }
  x11.Watch();

  const auto runOnce = [&](const SProgram &program) {
    return module.empty() ? RunToViewable(x11, program, hold) : RunToFirstFrame(module, program);
  };
  bool allOk = true;
  for (int i = 1; i <= warmup; ++i) {
    for (const SProgram &program : programs) {
      const SRun run = runOnce(program);
      Print("warm-up ", i, program, run);
      allOk = allOk && run.ok;
    }
  }
  // By turns, each round starting with another program.
  for (int i = 1; i <= runs; ++i) {
    for (size_t k = 0; k < programs.size(); ++k) {
      SProgram &program = programs[(k + static_cast<size_t>(i)) % programs.size()];
      const SRun run = runOnce(program);
      Print("", i, program, run);
      allOk = allOk && run.ok;
      if (run.ok) {
        program.times.push_back(run.milliseconds);
        program.cpuTimes.push_back(run.cpuMilliseconds);
        program.sizes.push_back(static_cast<double>(run.rssKib));
        program.exitTimes.push_back(run.exitMilliseconds);
      }
    }
  }
  for (const SProgram &program : programs) {
    std::printf("median %s ms %.1f cpu_ms %.1f rss_kib %.0f exit_ms %.1f runs %zu/%d\n",
                program.label.c_str(), Median(program.times), Median(program.cpuTimes),
                Median(program.sizes), Median(program.exitTimes), program.times.size(), runs);
  }
  const double floorTime = Median(programs.front().times);
  const double floorCpu = Median(programs.front().cpuTimes);
  const double floorSize = Median(programs.front().sizes);
  for (size_t k = 1; k < programs.size() && floorTime > 0 && floorCpu > 0 && floorSize > 0; ++k) {
    std::printf("ratio %s/%s time %.2f cpu %.2f rss %.2f\n", programs[k].label.c_str(),
                programs.front().label.c_str(), Median(programs[k].times) / floorTime,
                Median(programs[k].cpuTimes) / floorCpu, Median(programs[k].sizes) / floorSize);
  }
  return allOk ? 0 : 1;
}
