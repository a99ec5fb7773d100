// The application's cursors by name: the theme's cursor for each standard name, the program's own
// drop cursors and the names without a cursor only for the constants themselves.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZRFramework/Application/AppCursors.h"
#include "ZRFramework/System/CursorNames.h"

namespace ZR {
namespace {

using String = StringT<wchar_t, char>;

// Hands out a distinct fake handle per request and records what was asked.
class CFakeCursorSource : public ICursorSource {
 public:
  CursorHandle GetNamedCursor(const std::string &name) override {
    mAsked.push_back("theme:" + name);
    return &mHandles[mAsked.size() % 8];
  }
  CursorHandle GetResourceCursor(const std::string &name) override {
    mAsked.push_back("resource:" + name);
    return &mHandles[mAsked.size() % 8];
  }
  std::vector<std::string> mAsked;
  int mHandles[8] = {};
};

std::string Asked(const String &name) {
  CFakeCursorSource source;
  const CursorHandle cursor = GetAppCursor(name, source);
  if (source.mAsked.empty()) return cursor == nullptr ? "none" : "?";
  return cursor == nullptr ? source.mAsked.back() + " (null)" : source.mAsked.back();
}

TEST(AppCursorsTest, EachNameGivesItsCursor) {
  const struct {
    const String &name;
    const char *asked;
  } cases[] = {
      {UI_CURSOR_ARROW, "theme:default"},
      {UI_CURSOR_IBEAM, "theme:text"},
      {UI_CURSOR_WAIT, "theme:wait"},
      {UI_CURSOR_CROSS, "theme:crosshair"},
      {UI_CURSOR_UP_ARROW, "theme:default"},
      {UI_CURSOR_SIZE_ALL, "theme:move"},
      {UI_CURSOR_SIZE_NWSE, "theme:nwse-resize"},
      {UI_CURSOR_SIZE_NESW, "theme:nesw-resize"},
      {UI_CURSOR_SIZE_WE, "theme:ew-resize"},
      {UI_CURSOR_SIZE_NS, "theme:ns-resize"},
      {UI_CURSOR_NO_DROP, "theme:not-allowed"},
      {UI_CURSOR_HAND, "theme:pointer"},
      {UI_CURSOR_APP_STARTING, "theme:progress"},
      {UI_CURSOR_HELP, "theme:help"},
      {UI_CURSOR_DROP_MOVE, "resource:cursor_drop_move.png"},
      {UI_CURSOR_DROP_COPY, "resource:cursor_drop_copy.png"},
      {UI_CURSOR_SPLIT_V, "none"},
      {UI_CURSOR_SPLIT_H, "none"},
      {UI_CURSOR_ROTATE, "none"},
      {UI_CURSOR_MAG, "none"},
      {UI_CURSOR_MAG_PLUS, "none"},
      {UI_CURSOR_MAG_MINUS, "none"},
  };
  for (const auto &c : cases) EXPECT_EQ(Asked(c.name), c.asked) << c.name.GetData();
}

TEST(AppCursorsTest, TheProgramsOwnCursorsAnswerOnlyToTheConstantsThemselves) {
  // A copy shares the constant's buffer; an equal text built elsewhere does not.
  const String sharedCopy = UI_CURSOR_DROP_MOVE;
  EXPECT_EQ(Asked(sharedCopy), "resource:cursor_drop_move.png");
  EXPECT_EQ(Asked(String(L"UI_CURSOR_DROP_MOVE")), "theme:default");
  EXPECT_EQ(Asked(String(L"UI_CURSOR_MAG")), "theme:default");
  // The standard names answer to their text too.
  EXPECT_EQ(Asked(String(L"UI_CURSOR_WAIT")), "theme:wait");
  EXPECT_EQ(Asked(String(L"UI_CURSOR_wait")), "theme:default");
  EXPECT_EQ(Asked(String()), "theme:default");
}

TEST(AppCursorsTest, EveryConstantHoldsItsOwnName) {
  const struct {
    const String &constant;
    const wchar_t *text;
  } cases[] = {{UI_CURSOR_APP_STARTING, L"UI_CURSOR_APP_STARTING"},
               {UI_CURSOR_DROP_COPY, L"UI_CURSOR_DROP_COPY"},
               {UI_CURSOR_MAG_MINUS, L"UI_CURSOR_MAG_MINUS"},
               {UI_CURSOR_SIZE_NESW, L"UI_CURSOR_SIZE_NESW"},
               {UI_CURSOR_UP_ARROW, L"UI_CURSOR_UP_ARROW"}};
  for (const auto &c : cases) EXPECT_STREQ(c.constant.GetData(), c.text);
}

}  // namespace
}  // namespace ZR
