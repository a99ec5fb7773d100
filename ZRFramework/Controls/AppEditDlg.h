#pragma once
// The application descriptor editor as the control editors know it: the parent of every
// top-level control (Go To Parent opens it) and the one way by which edits are saved (an
// export). This program has no application descriptor editor yet: opening it gives nothing and
// an export is refused, which the control editors show. User-interface thread only.
#include "ZRFramework/Controls/Dialog.h"

namespace ZR {

class LAppEditDlg : public LDialog {
 public:
  LAppEditDlg(const RCPtr<LControl> &parent, const String &name);

  // The open application editor brought to the top, or a new one; null when there is none.
  static RCPtr<LAppEditDlg> Open();
  // Writes the current edits through the open application editor: 0; E_FAIL when there is no
  // editor to write them.
  static ZRRESULT ExportCurrentEdits();

 protected:
  ~LAppEditDlg() override;
};

}  // namespace ZR
