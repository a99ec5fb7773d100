#pragma once
// What the control base needs of a tool tip: a control's tool tip is created as the child
// "toolTip" from the descriptor of that name and reached through this interface, which the tool
// tip class of the standard controls implements.
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class IToolTip {
 public:
  // Takes the text and shows itself next to the pointer.
  virtual ZRRESULT OpenToolTip(const StringT<wchar_t, char> &text) = 0;
  // Hides itself and leaves its parent (a control's own Close is what the idle pass calls on a
  // removed child, hence the distinct name).
  virtual ZRRESULT CloseToolTip() = 0;

 protected:
  virtual ~IToolTip() = default;
};

}  // namespace ZR
