#include "ZRFramework/Controls/AppEditDlg.h"

namespace ZR {

LAppEditDlg::LAppEditDlg(const RCPtr<LControl> &parent, const String &name) : LDialog(parent, name) {}

LAppEditDlg::~LAppEditDlg() = default;

RCPtr<LAppEditDlg> LAppEditDlg::Open() { return nullptr; }

ZRRESULT LAppEditDlg::ExportCurrentEdits() { return E_FAIL; }

}  // namespace ZR
