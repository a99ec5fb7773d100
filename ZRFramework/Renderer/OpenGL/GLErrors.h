#pragma once
// GL errors are not reported while drawing: the renderer drains them at the points where it
// must start clean, and at the end of each frame.

namespace ZR {

// Reads GL's error flags until none is left (a bounded number of reads: a lost context may
// report an error for ever).
void DrainGLErrors();

}  // namespace ZR
