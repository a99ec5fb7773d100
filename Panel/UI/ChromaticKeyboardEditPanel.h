#pragma once
// The editor of one pad group: a chromatic keyboard, thirteen pads over two rows laid out like one
// octave of a piano. The device view shows it when the group's button in the pad grid is clicked
// and points it at the group's anchor pad. Groups cannot be edited here yet: every group is refused
// and the panel shows nothing of it.
//
// User-interface thread only.
#include <cstdint>

#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/ObjectBase/Pair.h"
#include "ZRFramework/Utilities/Storage/Array.h"

namespace ZR {

// (pad, note) pairs for ApplyPadNotes.
using PadNotePairs = Array<Pair<unsigned int, unsigned char>>;

// Gives each pad of the pairs its note, in order: base note = note mod 12 and octave = note div 12,
// a note of 128 or more played as 127. Pads above 63 are skipped: their ids belong to the faders
// and the global settings. Writes go to the engine; their results are not inspected. 0.
ZRRESULT ApplyPadNotes(const PadNotePairs &pairs);

class LChromaticKeyboardEditPanel : public LPanel {
 public:
  LChromaticKeyboardEditPanel(const RCPtr<LControl> &parent, const String &name);

  // Shows the group anchored at the pad (its low 8 bits): 0, E_INVALIDARG or E_FAIL. Refused
  // for now with E_FAIL, and nothing changes.
  virtual ZRRESULT SetGroup(uint32_t anchor);

 protected:
  ~LChromaticKeyboardEditPanel() override;
};

}  // namespace ZR
