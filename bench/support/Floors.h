#pragma once
// Benchmarks that stand on a floor: a figure of the program and, in the same program, the same
// work done the plainest way (or by the library underneath). After the runs the program prints
// each figure beside its floor with their ratio and whether it meets its goal.
//
// Figures and floors are compared by their medians when the benchmarks are repeated, otherwise by
// their single runs. Run them repeated and interleaved, so that a busy machine slows both alike:
//   <program> --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
// (add --benchmark_report_aggregates_only=true for a short table).
namespace ZR::Bench {

// Registers the comparison of the run named figure with the run named floor (names as the
// table prints them, without the aggregate's suffix: "BM_Paint", "BM_Deliver/630"); the goal is
// the largest ratio figure / floor that meets it. Answers true, so that a file can register at
// namespace scope.
bool AddFloor(const char *figure, const char *floor, double goal);

}  // namespace ZR::Bench

#define ZR_BENCH_CONCAT_INNER(a, b) a##b
#define ZR_BENCH_CONCAT(a, b) ZR_BENCH_CONCAT_INNER(a, b)
#define ZR_BENCHMARK_FLOOR(figure, floor, goal)                                   \
  [[maybe_unused]] static const bool ZR_BENCH_CONCAT(gZrBenchFloor, __LINE__) = \
      ::ZR::Bench::AddFloor(figure, floor, goal)
