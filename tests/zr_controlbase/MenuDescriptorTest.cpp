// Menu descriptors: the builder from dotted ids (positions, groups as submenus, separators, help
// texts), item states, copies, and the release of whole trees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/ControlBase/MenuDescriptor.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {
namespace {

using String = StringT<wchar_t, char>;

// Adds the pairs in the order listed, so a case can also place ids the builder drops between ones
// it keeps.
LMenuDescriptor::Entries Pairs(std::vector<std::pair<const wchar_t *, const wchar_t *>> pairs) {
  LMenuDescriptor::Entries entries;
  for (const auto &[id, text] : pairs) entries.AddItem(Pair<String, String>(id, text));
  return entries;
}

// One line per item: "text|notification|help", "-" for a separator, nested items indented.
void Describe(const LMenuDescriptor &menu, const std::string &indent, std::vector<std::string> &out) {
  // An item is itself a menu, which lets the same function walk every level; a leaf or separator
  // has no items and adds no further lines.
  for (int32_t i = 0; i < menu.GetItemCount(); ++i) {
    const RCPtr<LMenuItemDescriptor> item = menu.GetItem(i);
    if (item->IsSeparator()) {
      out.push_back(indent + "-");
    } else {
      out.push_back(indent + ToUtf8(item->GetText()) + "|" + ToUtf8(item->GetNotificationId()) + "|" +
                    ToUtf8(item->GetHelpText()));
    }
    // Checked at each level, so a builder or copy that leaves a nested item linked to another menu
    // fails here and not just in the text lines.
    EXPECT_EQ(item->GetParent().Get(), &menu);
    Describe(*item, indent + "  ", out);
  }
}

// Starts the walk at the top menu with no indent; each level below adds two spaces.
std::vector<std::string> Describe(const RCPtr<LMenuDescriptor> &menu) {
  std::vector<std::string> lines;
  Describe(*menu, "", lines);
  return lines;
}

// Positions are looked up as 0, 1, 2 and so on until one is absent. With 00, 02 and 03 the lookup
// stops at 1, so a single item remains.
TEST(MenuDescriptorTest, EntriesTakeTheirPositionsInIndexOrder) {
  struct Case {
    const char *what;
    std::vector<std::pair<const wchar_t *, const wchar_t *>> pairs;
    std::vector<std::string> lines;
  };
  // The first bar in a text splits label from help and the blanks around it stay, hence "Send
  // Project " and " Send this...". An id ending in a point names a group whose entries carry that
  // name as first part. A group that adds nothing still uses up its position: "Missing" at 0 does
  // not stop "Empty" at 1, and the refused "Loop" at Other.00 does not stop Other.01.
  const Case cases[] = {
      {"a gap drops the rest",
       {{L"00.NID_MENU_FILE_SEND_PRESET_TO_DEVICE", L"Send Project | Send this Project to the controller."},
        {L"02.-", L"-"},
        {L"03.NID_MENU_FILE_LOAD_PRESET_FROM_FILE", L"Open Project | Open Project from disk."}},
       {"Send Project |NID_MENU_FILE_SEND_PRESET_TO_DEVICE| Send this Project to the controller."}},
      {"without a gap",
       {{L"00.NID_MENU_FILE_SEND_PRESET_TO_DEVICE", L"Send Project | Send this Project to the controller."},
        {L"01.-", L"-"},
        {L"02.NID_MENU_FILE_LOAD_PRESET_FROM_FILE", L"Open Project | Open Project from disk."}},
       {"Send Project |NID_MENU_FILE_SEND_PRESET_TO_DEVICE| Send this Project to the controller.", "-",
        "Open Project |NID_MENU_FILE_LOAD_PRESET_FROM_FILE| Open Project from disk."}},
      {"no help text and ids without a point",
       {{L"00.NID_A", L"Plain"}, {L"NID_B", L"Dropped"}, {L".NID_C", L"Dropped too"}},
       {"Plain|NID_A|"}},
      {"a group becomes a submenu",
       {{L"00.Edit.", L"Edit|Editing"}, {L"Edit.00.NID_CUT", L"Cut"}, {L"Edit.01.NID_COPY", L"Copy"}},
       {"Edit||Editing", "  Cut|NID_CUT|", "  Copy|NID_COPY|"}},
      {"a group without entries adds nothing; an empty one an empty submenu",
       {{L"00.Missing.", L"Missing"}, {L"01.Empty.", L"Empty"}, {L"Empty.05.NID_X", L"Late"}},
       {"Empty||"}},
      {"a first part with letters after its digits",
       {{L"0a.NID_FIRST", L"First"}, {L"1a.NID_SECOND", L"Second"}},
       {"First|NID_FIRST|", "Second|NID_SECOND|"}},
      {"groups that refer to each other end",
       {{L"00.Loop.", L"Loop"}, {L"Loop.00.Other.", L"Other"}, {L"Other.00.Loop.", L"Back"},
        {L"Other.01.NID_END", L"End"}},
       {"Loop||", "  Other||", "    End|NID_END|"}},
  };
  for (const Case &c : cases) {
    // Names the case in a failure message, since all cases share one expectation.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Describe(LMenuDescriptor::CreateFromStrings(Pairs(c.pairs))), c.lines);
  }
}

TEST(MenuDescriptorTest, ItemStatesAndInsertion) {
  const RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
  EXPECT_EQ(menu->InsertItem(0, L"Cut", L"NID_EDIT_CUT_REQ", true, false), 0);
  EXPECT_EQ(menu->InsertSeparator(1), 1);
  // With two items, index 5 lies past the end: the result is negative and the count stays at 2.
  EXPECT_LT(menu->InsertItem(5, L"Beyond", L"NID_X", true, false), 0);
  EXPECT_EQ(menu->GetItemCount(), 2);
  MenuItemState state;
  // Filled beforehand so that the checks show the state being overwritten, both on success and on
  // failure.
  state.text = L"stale";
  EXPECT_EQ(menu->GetItemState(0, state), S_OK);
  EXPECT_TRUE(state.enabled);
  EXPECT_EQ(ToUtf8(state.text), "Cut");
  // Index 2 equals the count and is the first invalid one. The failing call still resets the
  // state, so "Cut" and the enabled flag from the call before do not survive.
  EXPECT_EQ(menu->GetItemState(2, state), E_INVALIDARG);
  EXPECT_FALSE(state.enabled);
  EXPECT_TRUE(state.text.IsEmpty());
}

TEST(MenuDescriptorTest, CopiesAreDeepAndPlain) {
  const RCPtr<LMenuDescriptor> menu = LMenuDescriptor::CreateFromStrings(
      Pairs({{L"00.Edit.", L"Edit"}, {L"Edit.00.NID_CUT", L"Cut"}}));
  const RCPtr<LMenuItemDescriptor> edit = menu->GetItem(0);
  edit->SetHotKeyText(L"Ctrl+E");
  // Clone on an item copies the menu it holds, not the item: the result lists "Cut" without "Edit"
  // around it, and is no item descriptor.
  const RCPtr<LMenuDescriptor> copy = edit->Clone();
  EXPECT_EQ(dynamic_cast<LMenuItemDescriptor *>(copy.Get()), nullptr);
  EXPECT_TRUE(copy->GetParent().IsNull());
  EXPECT_EQ(Describe(copy), (std::vector<std::string>{"Cut|NID_CUT|"}));
  // Different objects at the same index show that nested items were copied and not shared.
  EXPECT_NE(copy->GetItem(0).Get(), edit->GetItem(0).Get());
  // CloneItem keeps the item's own data, such as the hot key text, but the copy belongs to no
  // menu.
  const RCPtr<LMenuItemDescriptor> itemCopy = edit->CloneItem();
  EXPECT_EQ(ToUtf8(itemCopy->GetHotKeyText()), "Ctrl+E");
  EXPECT_TRUE(itemCopy->GetParent().IsNull());
}

// Counts its living instances through constructor and destructor, which makes the release of a
// tree observable. The counter is held by reference and must outlive the items.
class LCountedItem : public LMenuItemDescriptor {
 public:
  explicit LCountedItem(int &live) : LMenuItemDescriptor(L"item", L"", true, false, false), mLive(live) {
    ++mLive;
  }

 protected:
  ~LCountedItem() override { --mLive; }

 private:
  int &mLive;
};

TEST(MenuDescriptorTest, TheLastOutsideReferenceFreesTheWholeTree) {
  int live = 0;
  RCPtr<LMenuDescriptor> top(new LMenuDescriptor());
  {
    // These local references end with the block; from there on each item is kept alive by the menu
    // it was inserted into.
    const RCPtr<LMenuItemDescriptor> a(new LCountedItem(live));
    const RCPtr<LMenuItemDescriptor> b(new LCountedItem(live));
    const RCPtr<LMenuItemDescriptor> c(new LCountedItem(live));
    top->InsertItemDescriptor(0, a);
    a->InsertItemDescriptor(0, b);
    b->InsertItemDescriptor(0, c);
    EXPECT_EQ(c->GetParent().Get(), b.Get());
  }
  EXPECT_EQ(live, 3);
  // The one reference is "top" itself: the parent link of "a" is not counted, otherwise menu and
  // item would keep each other alive.
  EXPECT_EQ(top->GetInternalRefCount(), 1);
  // Dropping it frees the chain a, b, c, taking the counter from 3 to 0.
  top = nullptr;
  EXPECT_EQ(live, 0);
}

TEST(MenuDescriptorTest, TheActivationParameterHoldsItsMenu) {
  const RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
  const RCPtr<LMenuActivationParam> param = LMenuActivationParam::Create(menu, 3);
  EXPECT_EQ(param->GetMenu().Get(), menu.Get());
  EXPECT_EQ(param->GetIndex(), 3);
}

}  // namespace
}  // namespace ZR
