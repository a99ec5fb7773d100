#pragma once
// The fader strip: one radio button per fader ("fader1Button" to "fader8Button"). The device
// view checks the button of the fader whose editor it shows and clears the strip when it shows
// another editor.
//
// User-interface thread only.
#include <cstdint>

#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Utilities/Storage/RCPtrArray.h"

namespace ZR {

class LCustomFadersPanel : public LPanel {
 public:
  LCustomFadersPanel(const RCPtr<LControl> &parent, const String &name);

  // The panel's set-up, then every descendant as a fader button, in order, each made a radio
  // button that toggles by itself. A descendant that is no button raises "Runtime Error : Null
  // Pointer : Child Control Not Found". 0.
  ZRRESULT Initialize() override;

  // Unchecks every checked fader button.
  virtual void ClearSelection();
  // Checks button index and answers whether it is now checked; for an index past the buttons
  // nothing changes and the number of buttons is answered.
  virtual ZRRESULT SelectButton(uint8_t index);

  const RCPtrArray<LButton> &GetFaderButtons() const { return mFaderButtons; }

 protected:
  ~LCustomFadersPanel() override;

 private:
  RCPtrArray<LButton> mFaderButtons;
};

}  // namespace ZR
