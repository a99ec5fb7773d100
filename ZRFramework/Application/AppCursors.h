#pragma once
// The application's cursors by the names controls pass (CursorNames.h). The desktop theme gives
// the standard ones; the program's own drop cursors come from its "CURSOR" resources
// "cursor_drop_move.png" and "cursor_drop_copy.png"; a few names have no cursor. Every cursor
// is made once by the source and let go at shut-down (Platform::ReleaseCursors).
#include <string>

#include "ZRFramework/System/WindowOSServices.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// Where cursors come from: the platform's, or a fake in tests.
class ICursorSource {
 public:
  // A cursor of the desktop's theme by its name ("default", "text", ...).
  virtual CursorHandle GetNamedCursor(const std::string &name) = 0;
  // A cursor drawn by a "CURSOR" resource, its hot spot at the top-left corner.
  virtual CursorHandle GetResourceCursor(const std::string &name) = 0;

 protected:
  ~ICursorSource() = default;
};

// The platform's cursors (the GTK ones).
ICursorSource &GetPlatformCursorSource();

// The theme's name for a cursor name: the standard names by their text; any other name, also an
// equal text to the program's own cursors, is the arrow ("default").
const char *GetThemeCursorName(const StringT<wchar_t, char> &name);

// The application's cursor: the constants of the program's own cursors (by identity only) give
// the drop cursors or no cursor (null); everything else the theme's cursor of its name.
CursorHandle GetAppCursor(const StringT<wchar_t, char> &name, ICursorSource &source);

}  // namespace ZR
