// The main of every benchmark program: Google Benchmark's own run and table, then the figures
// registered with ZR_BENCHMARK_FLOOR beside their floors.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/support/Floors.h"

namespace ZR::Bench {

namespace {

struct SFloor {
  std::string figure;
  std::string floor;
  double goal;
};

std::vector<SFloor> &Floors() {
  static std::vector<SFloor> floors;
  return floors;
}

struct STime {
  double seconds = 0;  // real time per iteration
  bool median = false;
};

// The console table as usual; besides, each run's real time per iteration, the median's where
// the runs were repeated.
class LFloorReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &run : runs) {
      if (run.error_occurred) continue;  // a skipped benchmark has no figure
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      const double seconds =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      STime &time = mTimes[run.run_name.str()];
      // A median wins over the repetitions it sums up; without one the last run counts.
      if (median || !time.median) time = {seconds, median};
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintFloors() const {
    bool header = false;
    for (const SFloor &floor : Floors()) {
      const auto figure = mTimes.find(floor.figure);
      const auto base = mTimes.find(floor.floor);
      if (figure == mTimes.end() || base == mTimes.end() || base->second.seconds <= 0) continue;
      if (!header) {
        std::printf("\n%-52s %12s   %-40s %12s %7s\n", "figure", "time", "floor", "time",
                    "ratio");
        header = true;
      }
      const double ratio = figure->second.seconds / base->second.seconds;
      std::printf("%-52s %12s   %-40s %12s %7.2f  goal <= %.2f: %s\n", floor.figure.c_str(),
                  Format(figure->second.seconds).c_str(), floor.floor.c_str(),
                  Format(base->second.seconds).c_str(), ratio, floor.goal,
                  ratio <= floor.goal ? "met" : "NOT met");
    }
    std::fflush(stdout);
  }

 private:
  static std::string Format(double seconds) {
    char text[32];
    if (seconds >= 1e-3) {
      std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
    } else if (seconds >= 1e-6) {
      std::snprintf(text, sizeof text, "%.3f us", seconds * 1e6);
    } else {
      std::snprintf(text, sizeof text, "%.1f ns", seconds * 1e9);
    }
    return text;
  }

  std::map<std::string, STime> mTimes;
};

}  // namespace

bool AddFloor(const char *figure, const char *floor, double goal) {
  Floors().push_back({figure, floor, goal});
  return true;
}

}  // namespace ZR::Bench

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ZR::Bench::LFloorReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintFloors();
  benchmark::Shutdown();
  return 0;
}
