/*
 * Defines the cursor names once, so that the whole program shares the same string objects. The
 * header has to be included here: a const at namespace scope is local to its file unless an extern
 * declaration comes first, and the other files would not link.
 */
#include "ZRFramework/System/CursorNames.h"

namespace ZR {

const StringT<wchar_t, char> UI_CURSOR_APP_STARTING(L"UI_CURSOR_APP_STARTING");
const StringT<wchar_t, char> UI_CURSOR_ARROW(L"UI_CURSOR_ARROW");
const StringT<wchar_t, char> UI_CURSOR_CROSS(L"UI_CURSOR_CROSS");
const StringT<wchar_t, char> UI_CURSOR_DROP_COPY(L"UI_CURSOR_DROP_COPY");
const StringT<wchar_t, char> UI_CURSOR_DROP_MOVE(L"UI_CURSOR_DROP_MOVE");
const StringT<wchar_t, char> UI_CURSOR_HAND(L"UI_CURSOR_HAND");
const StringT<wchar_t, char> UI_CURSOR_HELP(L"UI_CURSOR_HELP");
const StringT<wchar_t, char> UI_CURSOR_IBEAM(L"UI_CURSOR_IBEAM");
const StringT<wchar_t, char> UI_CURSOR_MAG(L"UI_CURSOR_MAG");
const StringT<wchar_t, char> UI_CURSOR_MAG_MINUS(L"UI_CURSOR_MAG_MINUS");
const StringT<wchar_t, char> UI_CURSOR_MAG_PLUS(L"UI_CURSOR_MAG_PLUS");
const StringT<wchar_t, char> UI_CURSOR_NO_DROP(L"UI_CURSOR_NO_DROP");
const StringT<wchar_t, char> UI_CURSOR_ROTATE(L"UI_CURSOR_ROTATE");
const StringT<wchar_t, char> UI_CURSOR_SIZE_ALL(L"UI_CURSOR_SIZE_ALL");
const StringT<wchar_t, char> UI_CURSOR_SIZE_NESW(L"UI_CURSOR_SIZE_NESW");
const StringT<wchar_t, char> UI_CURSOR_SIZE_NS(L"UI_CURSOR_SIZE_NS");
const StringT<wchar_t, char> UI_CURSOR_SIZE_NWSE(L"UI_CURSOR_SIZE_NWSE");
const StringT<wchar_t, char> UI_CURSOR_SIZE_WE(L"UI_CURSOR_SIZE_WE");
const StringT<wchar_t, char> UI_CURSOR_SPLIT_H(L"UI_CURSOR_SPLIT_H");
const StringT<wchar_t, char> UI_CURSOR_SPLIT_V(L"UI_CURSOR_SPLIT_V");
const StringT<wchar_t, char> UI_CURSOR_UP_ARROW(L"UI_CURSOR_UP_ARROW");
// CAutoBusyIndicator asks for this cursor with the literal text L"UI_CURSOR_WAIT" and not with the
// constant, so a change of the text here has to be made there too.
const StringT<wchar_t, char> UI_CURSOR_WAIT(L"UI_CURSOR_WAIT");

}  // namespace ZR
