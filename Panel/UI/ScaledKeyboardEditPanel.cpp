#include "Panel/UI/ScaledKeyboardEditPanel.h"

namespace ZR {

namespace {

struct ScaleRow {
  int32_t intervals[12];
  int32_t cycle;
  int32_t step;
};

// Semitones above the root for each scale type. The whole-tone row ends on the octave itself, so
// with eight pads its last two notes are the same; groups saved that way must still be
// recognised, so the row stays as it is.
constexpr ScaleRow kScaleRows[kScaleTypeCount] = {
    {{0, 2, 4, 5, 7, 9, 11}, 7, 12},                                 // major
    {{0, 2, 3, 5, 7, 8, 10}, 7, 12},                                 // natural minor
    {{0, 1, 3, 5, 7, 8, 10}, 7, 12},                                 // minor, flat second
    {{0, 2, 3, 5, 7, 9, 11}, 7, 12},                                 // melodic minor
    {{0, 2, 3, 5, 7, 8, 11}, 7, 12},                                 // harmonic minor
    {{0, 2, 4, 5, 7, 9, 10}, 7, 12},                                 // mixolydian
    {{0, 2, 4, 6, 7, 9, 11}, 7, 12},                                 // lydian
    {{0, 2, 3, 5, 7, 9, 10}, 7, 12},                                 // dorian
    {{0, 1, 3, 5, 6, 8, 10}, 7, 12},                                 // locrian
    {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 12, 12},                // chromatic upward
    {{0, -1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11}, 12, -12},    // chromatic downward
    {{0, 2, 4, 6, 8, 10, 12}, 7, 12},                                // whole tone
    {{0, 2, 4, 7, 9}, 5, 12},                                        // major pentatonic
    {{0, 3, 5, 7, 10}, 5, 12},                                       // minor pentatonic
    {{0, 3, 5, 6, 7, 10}, 6, 12},                                    // blues
    {{0, 1, 3, 5, 7, 8, 10}, 7, 12},                                 // phrygian
    {{0, 2, 3, 5, 7, 8, 10}, 7, 12},                                 // aeolian
    {{0, 1, 4, 5, 7, 8, 11}, 7, 12},                                 // flamenco
    {{0, 2, 3, 6, 7, 8, 11}, 7, 12},                                 // hungarian
};

}  // namespace

Array<double> MakeScaleNotes(ScaleType type, double root, int32_t count) {
  Array<double> notes;
  if (type >= kScaleTypeCount) return notes;
  const ScaleRow &row = kScaleRows[type];
  for (int32_t b = 0; b < count; ++b) {
    notes.AddItem(root + row.intervals[b % row.cycle] + row.step * (b / row.cycle));
  }
  return notes;
}

LScaledKeyboardEditPanel::LScaledKeyboardEditPanel(const RCPtr<LControl> &parent,
                                                   const String &name)
    : LPanel(parent, name) {}

LScaledKeyboardEditPanel::~LScaledKeyboardEditPanel() = default;

ZRRESULT LScaledKeyboardEditPanel::SetGroup(uint32_t) { return E_FAIL; }

}  // namespace ZR
