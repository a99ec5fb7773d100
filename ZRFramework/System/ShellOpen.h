#pragma once
// Opening a document or an address with the desktop's default application: the user guide (a
// file beside the program) and the support address of the about dialog.
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// An absolute local path opens as a "file://" URI; otherwise only "http:", "https:" and
// "mailto:" addresses are opened (the scheme in any case). Texts with control characters,
// relative paths and every other scheme are refused. Nothing goes through a shell. 0 when an
// application was started, else E_FAIL.
ZRRESULT ShellOpen(const StringT<wchar_t, char> &path);

}  // namespace ZR
