#pragma once
// What the root window needs of a dialog: the close command of a window whose root control is a
// dialog ends the dialog instead of the window's modal loop. The dialog class of the standard
// controls implements it.
#include <cstdint>

namespace ZR {

class IDialog {
 public:
  // Ends the dialog with the result unless a closing handler cancels; true when it ended.
  virtual bool EndDialog(int32_t result) = 0;

 protected:
  virtual ~IDialog() = default;
};

}  // namespace ZR
