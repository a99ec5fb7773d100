#pragma once
// The event sources that the toolkit attaches to the main loop's context (GLib's default
// context) while a test counts them, and which of them are still there afterwards: a source
// that is active, or one that has ended but that somebody still holds, which the main loop
// keeps in its lists and walks at every pass until its last holder lets go.
//
// GLib tells nobody about a finished source that is still held, so the test program stands in
// for g_source_attach (a definition of its own that the toolkit's libraries bind to, handing
// each call on to GLib's) and holds every source attached while it counts.
// User-interface thread only.
#include <chrono>
#include <string>

namespace ZR::Platform::Testing {

class LMainContextSourceCount {
 public:
  // Counts the sources attached from now on.
  LMainContextSourceCount();
  // Lets go of the sources held for counting.
  ~LMainContextSourceCount();
  LMainContextSourceCount(const LMainContextSourceCount &) = delete;
  LMainContextSourceCount &operator=(const LMainContextSourceCount &) = delete;

  // Stops counting: sources attached from now on are not the count's.
  void Stop();
  // Runs the default context until none of the sources attached while counting is active any
  // more (what the toolkit lets go of from another thread comes a little later), for at most
  // `limit`; then how many of them are still in the context, with the names of those that are
  // ("GIdleSource x 3, ..."): "0" when none is.
  std::string DescribeLeft(std::chrono::milliseconds limit);
};

}  // namespace ZR::Platform::Testing
