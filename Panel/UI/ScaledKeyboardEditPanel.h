#pragma once
// The editor of one pad group: a scaled keyboard, a row of eight pads whose notes follow a scale.
// The device view shows it when the group's button in the pad grid is clicked and points it at the
// group's anchor pad. Groups cannot be edited here yet: every group is refused and the panel shows
// nothing of it.
//
// User-interface thread only.
#include <cstdint>

#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Utilities/Storage/Array.h"

namespace ZR {

// The scales the note generator knows, 0 to 18 (intervals in ScaledKeyboardEditPanel.cpp).
using ScaleType = uint32_t;
inline constexpr ScaleType kScaleTypeMajor = 0;
inline constexpr ScaleType kScaleTypeCount = 19;

// The notes of count consecutive pads playing the scale upward from root: pad b gets root + the
// scale's interval b mod L + its octave step x (b div L), L the scale's cycle. Notes are not
// limited here (the writer plays anything above 127 as 127). An unknown type gives no notes.
Array<double> MakeScaleNotes(ScaleType type, double root, int32_t count);

class LScaledKeyboardEditPanel : public LPanel {
 public:
  LScaledKeyboardEditPanel(const RCPtr<LControl> &parent, const String &name);

  // Shows the group anchored at the pad (its low 8 bits): 0, E_INVALIDARG or E_FAIL. Refused
  // for now with E_FAIL, and nothing changes.
  virtual ZRRESULT SetGroup(uint32_t anchor);

 protected:
  ~LScaledKeyboardEditPanel() override;
};

}  // namespace ZR
