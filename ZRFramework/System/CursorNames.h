#pragma once
// The names by which controls ask the application for a cursor. Each constant holds its own name
// as its text; some cursors are given only for the constant itself (a string that shares its
// buffer), never for an equal text built elsewhere, so controls pass these constants.
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

extern const StringT<wchar_t, char> UI_CURSOR_APP_STARTING;
extern const StringT<wchar_t, char> UI_CURSOR_ARROW;
extern const StringT<wchar_t, char> UI_CURSOR_CROSS;
extern const StringT<wchar_t, char> UI_CURSOR_DROP_COPY;
extern const StringT<wchar_t, char> UI_CURSOR_DROP_MOVE;
extern const StringT<wchar_t, char> UI_CURSOR_HAND;
extern const StringT<wchar_t, char> UI_CURSOR_HELP;
extern const StringT<wchar_t, char> UI_CURSOR_IBEAM;
extern const StringT<wchar_t, char> UI_CURSOR_MAG;
extern const StringT<wchar_t, char> UI_CURSOR_MAG_MINUS;
extern const StringT<wchar_t, char> UI_CURSOR_MAG_PLUS;
extern const StringT<wchar_t, char> UI_CURSOR_NO_DROP;
extern const StringT<wchar_t, char> UI_CURSOR_ROTATE;
extern const StringT<wchar_t, char> UI_CURSOR_SIZE_ALL;
extern const StringT<wchar_t, char> UI_CURSOR_SIZE_NESW;
extern const StringT<wchar_t, char> UI_CURSOR_SIZE_NS;
extern const StringT<wchar_t, char> UI_CURSOR_SIZE_NWSE;
extern const StringT<wchar_t, char> UI_CURSOR_SIZE_WE;
extern const StringT<wchar_t, char> UI_CURSOR_SPLIT_H;
extern const StringT<wchar_t, char> UI_CURSOR_SPLIT_V;
extern const StringT<wchar_t, char> UI_CURSOR_UP_ARROW;
extern const StringT<wchar_t, char> UI_CURSOR_WAIT;

}  // namespace ZR
