/*
 * Turns a cursor name into a cursor handle in two stages. GetAppCursor first compares the name by
 * identity with the program's own constants, which give a resource cursor or null. The rest goes
 * through GetThemeCursorName, which also matches by text, to the source's theme look-up.
 */
#include "ZRFramework/Application/AppCursors.h"

#include <cwchar>

#include "ZRFramework/Platform/WindowBackend.h"
#include "ZRFramework/System/CursorNames.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

class CPlatformCursorSource : public ICursorSource {
 public:
  CursorHandle GetNamedCursor(const std::string &name) override {
    return Platform::GetNamedCursor(name);
  }
  CursorHandle GetResourceCursor(const std::string &name) override {
    return Platform::GetResourceCursor(name);
  }
};

// Compares the addresses of the texts, not their characters: a copy matches only while it shares
// the constant's buffer.
bool IsConstant(const String &name, const String &constant) {
  return name.GetData() == constant.GetData();
}

}  // namespace

ICursorSource &GetPlatformCursorSource() {
  static CPlatformCursorSource source;
  return source;
}

const char *GetThemeCursorName(const String &name) {
  struct SEntry {
    const String *constant;
    const char *themeName;
  };
  // In the order they are looked for; the up arrow has no theme cursor of its own.
  static const SEntry kEntries[] = {
      {&UI_CURSOR_ARROW, "default"},         {&UI_CURSOR_IBEAM, "text"},
      {&UI_CURSOR_WAIT, "wait"},             {&UI_CURSOR_CROSS, "crosshair"},
      {&UI_CURSOR_UP_ARROW, "default"},      {&UI_CURSOR_SIZE_ALL, "move"},
      {&UI_CURSOR_SIZE_NWSE, "nwse-resize"}, {&UI_CURSOR_SIZE_NESW, "nesw-resize"},
      {&UI_CURSOR_SIZE_WE, "ew-resize"},     {&UI_CURSOR_SIZE_NS, "ns-resize"},
      {&UI_CURSOR_NO_DROP, "not-allowed"},   {&UI_CURSOR_HAND, "pointer"},
      {&UI_CURSOR_APP_STARTING, "progress"}, {&UI_CURSOR_HELP, "help"},
  };
  for (const SEntry &entry : kEntries) {
    // The address check spares the text comparison when the constant itself is passed; a
    // separately built string still matches by its text.
    if (IsConstant(name, *entry.constant) ||
        std::wcscmp(name.GetData(), entry.constant->GetData()) == 0) {
      return entry.themeName;
    }
  }
  return "default";
}

CursorHandle GetAppCursor(const String &name, ICursorSource &source) {
  // The identity checks come before the theme look-up, whose table lists none of these constants:
  // a separately built string with this one's text fails here and ends as "default".
  if (IsConstant(name, UI_CURSOR_DROP_MOVE)) {
    return source.GetResourceCursor("cursor_drop_move.png");
  }
  if (IsConstant(name, UI_CURSOR_DROP_COPY)) {
    return source.GetResourceCursor("cursor_drop_copy.png");
  }
  for (const String *none : {&UI_CURSOR_SPLIT_V, &UI_CURSOR_SPLIT_H, &UI_CURSOR_ROTATE,
                             &UI_CURSOR_MAG, &UI_CURSOR_MAG_PLUS, &UI_CURSOR_MAG_MINUS}) {
    // Null is the intended answer for these names, and the source is not asked.
    if (IsConstant(name, *none)) return nullptr;
  }
  return source.GetNamedCursor(GetThemeCursorName(name));
}

}  // namespace ZR
