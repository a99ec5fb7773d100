#pragma once
// The windows of this process whose modal loops run now: the program's own dialogs and the
// toolkit's message boxes and file choosers. Each loop runs inside the one before it, opened from
// a window of that one, so the last is the innermost: what opens now belongs to it, a window it
// blocks passes its activation on to it, and it takes the keyboard focus back from a box that
// closes while the box's owner takes no input. User-interface thread only.
#include <vector>

namespace ZR::Platform {

// The native windows (a GtkWindow each), outermost first.
const std::vector<void *> &GetModalWindows();

// The window counts as modal while this lives: made as its loop starts, gone as the loop ends.
class CModalWindowScope {
 public:
  explicit CModalWindowScope(void *nativeWindow);
  ~CModalWindowScope();
  CModalWindowScope(const CModalWindowScope &) = delete;
  CModalWindowScope &operator=(const CModalWindowScope &) = delete;

 private:
  void *mWindow;
};

}  // namespace ZR::Platform
