#pragma once
// Static text drawn by its looks, never focusable. Choosing a look can choose a text too: the
// string-table entry "LABEL.LOOK.<index>" becomes the label's text when look <index> is chosen
// (a status that reads "Connected" in green and "Not connected" in red, say).
// User-interface thread only.
#include "ZRFramework/ControlBase/Control.h"

namespace ZR {

class LLabel : public LControl {
 public:
  LLabel(const RCPtr<LControl> &parent, const String &name) : LControl(parent, name) {}

  // Makes the look the only one shown; then the text of a "LABEL.LOOK." entry whose number is
  // the index, when there is one (the last such entry wins). The look's result: negative when
  // the look does not exist, in which case the text stays.
  ZRRESULT SetLook(int32_t index, int32_t reserved = 0) override;
  // A label never takes the keyboard focus. 0.
  ZRRESULT PostInitialize() override;
  // The text itself when it does not fit its look, else the tool-tip text.
  String GetToolTipText() const override;

 protected:
  ~LLabel() override = default;
};

}  // namespace ZR
