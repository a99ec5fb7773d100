// The property-list node tree: key paths, values, dirty marks, and its XML form both ways.
#include <bit>
#include <charconv>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/NamedPipe.h"
#include "tests/support/TempFolder.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Platform/AtomicFile.h"
#include "ZRFramework/System/XNode.h"

namespace ZR {
namespace {

using Platform::Testing::CNamedPipe;
using Platform::Testing::kNamedPipeLimit;
using Platform::Testing::ReadText;
using Platform::Testing::TempFolder;
using Platform::Testing::WriteText;

// Whole-document comparisons below put this text in front of the tree and add the closing plist
// tag themselves, so a changed byte in the writer's header fails each of them.
constexpr const char *kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

// The result is empty when the text is refused, and the reason then goes to errorNode if one was
// given. Callers must test the pointer before they follow a path from it.
XNodePtr ParseQuietly(const std::string &text, XNode *errorNode = nullptr) {
  return XNode::Parse(text, "test.plist", errorNode, false);
}

// This overload shares its name with the file helper brought in above, and the first argument
// decides which one is called: a node here, a path there. The text comes back even when Write
// refuses the tree, so a test of a refusal has to look at status.
std::string WriteText(XNode &node, uint16_t options, int32_t *status = nullptr) {
  XNode::OutputString output;
  const int32_t result = node.Write(output, options);
  if (status != nullptr) *status = result;
  return output.GetText();
}

// A document of depth nested dicts, each the only value of the key "k".
std::string NestedDicts(int depth) {
  std::string text = "<plist>";
  // The outermost dict stands directly in the plist and so takes no key. A depth of 2 gives a dict
  // holding the key "k" and one empty dict, followed by two closing tags.
  for (int i = 0; i < depth; ++i) text += i == 0 ? "<dict>" : "<key>k</key><dict>";
  for (int i = 0; i < depth; ++i) text += "</dict>";
  return text + "</plist>";
}

// ---- Keys and paths ----

TEST(XNodeKeys, KeysMatchWithoutRegardToAsciiCaseAndPeriodsSeparatePathSegments) {
  XNode root(nullptr, XNode::kTypeDict);
  XNode *volume = root.FindPath("Volume", XNode::kFindCreate);
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(root.FindPath("VOLUME"), volume);
  // Lookup ignores case, so two spellings of one key must also share a hash. A hash over the raw
  // bytes would break that rule.
  EXPECT_EQ(XNode::HashKey("Volume"), XNode::HashKey("vOLUME"));

  XNode *b = root.FindPath("a.b", XNode::kFindCreate);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetKey(), "b");
  ASSERT_NE(root.FindPath("a"), nullptr);
  EXPECT_EQ(root.FindPath("a")->GetType(), XNode::kTypeDict);
  EXPECT_EQ(root.FindPath("A.B"), b);
  // The two children are "Volume" and "a". The node "b" hangs below "a", and the lookups in other
  // spellings added nothing.
  EXPECT_EQ(root.CountChildren(true), 2) << "no key named \"a.b\" was made";
}

TEST(XNodeKeys, TheHashSumsProductsOfNeighbouringFoldedBytes) {
  // (c0 + 1) x 1 + (c1 + 1) x (c0 + 1) with c = byte | 0x20.
  EXPECT_EQ(XNode::HashKey("A"), 0x61u + 1);
  // Worked through, 'a' gives 0x61 + 1 = 98 and 'b' gives 0x62 + 1 = 99, so the sum is 98 + 99 x
  // 98 = 9800. The first byte has no neighbour before it and is multiplied by 1.
  EXPECT_EQ(XNode::HashKey("ab"), (0x61u + 1) + (0x62u + 1) * (0x61u + 1));
  // Bytes above 0x7F count as negative.
  EXPECT_EQ(XNode::HashKey("\xE0"), static_cast<uint32_t>(-0x20 + 1));
  // No byte means no product, so the sum stays at its start value of 0.
  EXPECT_EQ(XNode::HashKey(""), 0u);
}

TEST(XNodePaths, AnIndexWithCreationFillsAnArrayWithDicts) {
  XNode root(nullptr, XNode::kTypeDict);
  // One call builds the whole chain: "Skins" becomes an array, items 0 to 2 are made as dicts, and
  // "Name" is added to the last of them. The end node gets no type, because a path does not tell
  // what value will follow.
  XNode *name = root.FindPath("Skins[2].Name", XNode::kFindCreate);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetType(), XNode::kTypeNone);
  EXPECT_EQ(name->GetKey(), "Name");
  XNode *skins = root.FindPath("Skins");
  ASSERT_NE(skins, nullptr);
  EXPECT_EQ(skins->GetType(), XNode::kTypeArray);
  ASSERT_EQ(skins->CountChildren(true), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(skins->GetChild(i)->GetType(), XNode::kTypeDict);
  EXPECT_EQ(skins->GetChild(2)->GetChild(0), name);
  EXPECT_EQ(root.FindPath("Skins[2]Name"), name) << "the '.' after ']' is optional";
  // Item 1 exists as an empty dict, so the miss here is about the key and not about the index.
  EXPECT_EQ(root.FindPath("skins[1].name"), nullptr);
}

TEST(XNodePaths, LookupsWithoutCreationChangeNothing) {
  XNode root(nullptr, XNode::kTypeDict);
  // The slot is first made as a dict and SetString then turns it into a string, which is what lets
  // "list[0].deeper" below ask for a key under a plain value.
  root.FindPath("list[0]", XNode::kFindCreate)->SetString("x");
  // The paths fail for different reasons: an absent key, an index one past the end, a key under a
  // string, an index that is empty or not a number, an index too large for 32 bits, and a key
  // below an absent parent.
  const char *missing[] = {"nothing", "list[1]", "list[0].deeper", "list[]", "list[x]",
                           "list[99999999999]", "nothing.deeper"};
  for (const char *path : missing) {
    EXPECT_EQ(root.FindPath(path), nullptr) << path;
  }
  // The counts prove that none of the failed lookups left a half-built node behind, neither in the
  // root nor in the list.
  EXPECT_EQ(root.CountChildren(true), 1);
  EXPECT_EQ(root.FindPath("list")->CountChildren(true), 1);
  // An empty path names the node it is asked of, which later tests use to treat the root like the
  // other nodes on a path.
  EXPECT_EQ(root.FindPath(""), &root);
}

TEST(XNodePaths, AnEmptySlotGivesNullEvenWithCreation) {
  XNode root(nullptr, XNode::kTypeArray);
  // Resizing makes slots without nodes, unlike a creating path, which fills the items it adds with
  // dicts.
  ASSERT_EQ(root.SetArraySize(2), 0);
  EXPECT_EQ(root.FindPath("[1]"), nullptr);
  EXPECT_EQ(root.FindPath("[1]", XNode::kFindCreate), nullptr);
  // Index 3 lies past the end, so the array grows to four items. Index 1 lies inside it, and an
  // empty slot there is reported as it is and not filled.
  EXPECT_NE(root.FindPath("[3]", XNode::kFindCreate), nullptr);
  // Passing true counts empty slots too, so slot 1 is part of the four.
  EXPECT_EQ(root.CountChildren(true), 4);
}

TEST(XNodePaths, CreationTurnsOtherNodesIntoContainers) {
  XNode root(nullptr, XNode::kTypeDict);
  root.FindPath("value", XNode::kFindCreate)->SetInteger(5);
  // A key under an integer empties it and makes it a dict.
  XNode *inner = root.FindPath("value.inner", XNode::kFindCreate);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(root.FindPath("value")->GetType(), XNode::kTypeDict);
  // An index under an empty dict makes it an array; under a dict with children it stays a dict.
  root.FindPath("empty", XNode::kFindCreate)->SetType(XNode::kTypeDict);
  ASSERT_NE(root.FindPath("empty[0]", XNode::kFindCreate), nullptr);
  EXPECT_EQ(root.FindPath("empty")->GetType(), XNode::kTypeArray);
  // "value" already holds "inner" as child 0, so index 1 needs just one more child. Turning this
  // dict into an array would lose the key, which is why its type stays.
  ASSERT_NE(root.FindPath("value[1]", XNode::kFindCreate), nullptr);
  EXPECT_EQ(root.FindPath("value")->GetType(), XNode::kTypeDict);
  EXPECT_EQ(root.FindPath("value")->CountChildren(true), 2);
}

TEST(XNodePaths, RemovingAndVolatileCreation) {
  XNode root(nullptr, XNode::kTypeDict);
  root.FindPath("a.b", XNode::kFindCreate)->SetInteger(1);
  // Building the tree marked it dirty. The marks are cleared here so that the checks below show
  // only what the next steps cause.
  root.MarkDirty(false);

  XNode *temp = root.FindPath("a.temp", XNode::kFindCreateVolatile);
  ASSERT_NE(temp, nullptr);
  EXPECT_TRUE(temp->GetFlags() & XNode::kFlagVolatile);
  EXPECT_FALSE(root.FindPath("a")->GetFlags() & XNode::kFlagVolatile) << "only the end node";
  EXPECT_FALSE(root.GetFlags() & XNode::kFlagDirty) << "a volatile node marks nothing dirty";

  // Removal returns null although it found a node, so the result cannot tell a removed node from a
  // missing one. The key matches in any case here as well, "B" removing "b".
  EXPECT_EQ(root.FindPath("a.B", XNode::kFindRemove), nullptr);
  EXPECT_EQ(root.FindPath("a.b"), nullptr);
  // Taking away a node that would have been saved changes the document, so the mark has to reach
  // the root.
  EXPECT_TRUE(root.GetFlags() & XNode::kFlagDirty);
  EXPECT_NE(root.FindPath("a.temp"), nullptr);
}

// ---- Values and children ----

TEST(XNodeValues, IntegerTextIsReadLikeTheCLibraryOnA32BitLong) {
  // The prefix picks the base, so "010" is octal 8 and "0x10" is 16. Reading stops at the first
  // character that does not fit: "08" yields the 0 before the 8, and "12abc" yields 12. Values out
  // of range stop at the nearest limit and do not wrap, so "0xFFFFFFFFFF" is INT_MAX and not -1.
  const struct {
    const char *text;
    int32_t value;
  } cases[] = {
      {"010", 8},          {"0x10", 16},           {"0X1f", 31},        {"42", 42},
      {" \n 42 ", 42},     {"-17", -17},           {"+3", 3},           {"08", 0},
      {"0x", 0},           {"12abc", 12},          {"abc", 0},          {"", 0},
      {"2147483647", INT_MAX}, {"99999999999", INT_MAX}, {"-2147483648", INT_MIN},
      {"-99999999999", INT_MIN}, {"0xFFFFFFFFFF", INT_MAX},
  };
  for (const auto &c : cases) {
    XNode node(nullptr, XNode::kTypeInteger);
    // The node's type has to be set before the text arrives, because it decides how the text is
    // read.
    node.AppendText(c.text);
    EXPECT_EQ(node.GetInteger(), c.value) << '"' << c.text << '"';
  }
}

TEST(XNodeValues, AppendTextActsByType) {
  XNode text(nullptr, XNode::kTypeString);
  text.AppendText("ab");
  // A string grows with each call, so text that arrives in several pieces adds up.
  text.AppendText("cd");
  EXPECT_EQ(text.GetStringValue(), "abcd");

  XNode data(nullptr, XNode::kTypeData);
  data.AppendText("first");
  // Data keeps only the latest text. A caller that has data in pieces must join them before the
  // call or lose all but the last piece.
  data.AppendText("second");
  EXPECT_EQ(data.GetStringValue(), "second");

  // Only the first four characters count, compared without regard to case. "trueish" therefore
  // passes, while "tru" is too short and " true" fails because leading blanks are not skipped.
  const struct {
    const char *text;
    bool value;
  } bools[] = {{"true", true}, {"TRUE", true}, {"trueish", true}, {"tru", false}, {" true", false},
               {"false", false}};
  for (const auto &c : bools) {
    XNode node(nullptr, XNode::kTypeBool);
    node.AppendText(c.text);
    EXPECT_EQ(node.GetBool(), c.value) << c.text;
  }

  XNode real(nullptr, XNode::kTypeReal);
  real.AppendText("2.5");
  EXPECT_EQ(real.GetReal(), 2.5f);
  real.AppendText("1e300");
  EXPECT_TRUE(real.GetReal() > 3e38f) << "saturates to infinity";

  XNode dict(nullptr, XNode::kTypeDict);
  // A container has no text value, so the call drops the text and does not count as a change.
  dict.AppendText("ignored");
  EXPECT_EQ(dict.GetStringValue(), "");
  EXPECT_FALSE(dict.GetFlags() & XNode::kFlagDirty);
}

TEST(XNodeValues, SetTypeFreesTheOldValue) {
  XNode node(nullptr, XNode::kTypeString);
  node.SetString("text");
  // Asking for the type a node already has returns 0 and keeps the value. A real change returns 1.
  EXPECT_EQ(node.SetType(XNode::kTypeString), 0);
  EXPECT_EQ(node.GetStringValue(), "text");
  EXPECT_EQ(node.SetType(XNode::kTypeDict), 1);
  // Going through dict and back shows that the old text is gone and not merely hidden while the
  // type differs.
  EXPECT_EQ(node.SetType(XNode::kTypeString), 1);
  EXPECT_EQ(node.GetStringValue(), "");
  // 8 is not a type the node knows, and it is refused with an error code, not an exception.
  EXPECT_EQ(node.SetType(8), E_INVALIDARG);
}

TEST(XNodeChildren, DirtyMarksTravelUpAndAreClearedDownward) {
  XNode root(nullptr, XNode::kTypeDict);
  // The leaf sits three levels down, so a mark that travelled only to the direct parent would fail
  // the last loop.
  XNode *leaf = root.FindPath("a.b.c", XNode::kFindCreate);
  leaf->SetInteger(1);
  root.MarkDirty(false);
  for (const char *path : {"", "a", "a.b", "a.b.c"}) {
    EXPECT_FALSE(root.FindPath(path)->GetFlags() & XNode::kFlagDirty) << path;
  }
  // Setting the same value again must stay silent, or an untouched tree would look changed after a
  // plain reassignment.
  leaf->SetInteger(1);
  EXPECT_FALSE(root.GetFlags() & XNode::kFlagDirty) << "an unchanged value marks nothing";
  leaf->SetInteger(2);
  for (const char *path : {"", "a", "a.b", "a.b.c"}) {
    EXPECT_TRUE(root.FindPath(path)->GetFlags() & XNode::kFlagDirty) << path;
  }
}

TEST(XNodeChildren, ASharedNodeLivesUntilItsLastContainerLetsGo) {
  XNode root(nullptr, XNode::kTypeArray);
  // The container takes ownership of the new node, and the returned raw pointer stays usable for
  // as long as some container holds the node.
  XNode *first = root.AppendChild(std::make_unique<XNode>(nullptr, XNode::kTypeArray));
  XNode *second = root.AppendChild(std::make_unique<XNode>(nullptr, XNode::kTypeArray));
  XNode *shared = first->AppendChild(std::make_unique<XNode>(nullptr, XNode::kTypeString));
  // The overload for a raw pointer shares a node that another container already holds. It returns
  // a negative code on refusal, hence the test for at least 0.
  ASSERT_GE(second->AppendChild(shared), 0);
  EXPECT_EQ(shared->GetRefCount(), 2);
  EXPECT_EQ(shared->GetParentCount(), 2);

  // Removal gives up only this container's reference. The remaining parent moves to index 0 of the
  // parent list.
  EXPECT_TRUE(first->RemoveChild(shared));
  EXPECT_EQ(shared->GetRefCount(), 1);
  EXPECT_EQ(shared->GetParent(0), second);
  shared->SetString("still here");
  EXPECT_EQ(second->GetChild(0)->GetStringValue(), "still here");

  // A node cannot become its own descendant, and a node nobody holds cannot be shared.
  EXPECT_EQ(shared->SetType(XNode::kTypeArray), 1);
  EXPECT_EQ(shared->AppendChild(second), E_INVALIDARG);
  EXPECT_EQ(second->AppendChild(second), E_INVALIDARG);
  XNode loose;
  EXPECT_EQ(second->AppendChild(&loose), E_INVALIDARG);
}

TEST(XNodeChildren, ANonContainerTakesNoChild) {
  XNode text(nullptr, XNode::kTypeString);
  // A refused child is reported as null, so callers who chain a setter to the result must know
  // that the container accepts children.
  EXPECT_EQ(text.AppendChild(std::make_unique<XNode>()), nullptr);
  EXPECT_EQ(text.SetArraySize(2), E_INVALIDARG);
  // Building a node with a parent attaches it at once, and a constructor has no return value to
  // report a refusal, so it throws. The extra parentheses keep the comma inside the braces from
  // splitting the macro's argument.
  EXPECT_THROW((XNode{&text, XNode::kTypeString}), std::logic_error);
  XNode dict(nullptr, XNode::kTypeDict);
  EXPECT_EQ(dict.InsertArrayItem(0, std::make_unique<XNode>()), nullptr) << "arrays only";
}

TEST(XNodeChildren, ArraySizeAndItems) {
  XNode array(nullptr, XNode::kTypeArray);
  for (const char *text : {"a", "b", "c"}) {
    array.AppendChild(std::make_unique<XNode>(nullptr, XNode::kTypeString))->SetString(text);
  }
  // The order is now a, inserted, b, c, since the items from index 1 on move up by one.
  ASSERT_NE(array.InsertArrayItem(1, std::make_unique<XNode>(nullptr, XNode::kTypeString)), nullptr);
  array.GetChild(1)->SetString("inserted");
  // With four items, index 6 would leave a gap, so the insertion is refused and the array is
  // unchanged.
  EXPECT_EQ(array.InsertArrayItem(6, std::make_unique<XNode>()), nullptr);
  // Shrinking drops items from the end, which leaves "a" and "inserted".
  ASSERT_EQ(array.SetArraySize(2), 0);
  ASSERT_EQ(array.CountChildren(true), 2);
  EXPECT_EQ(array.GetChild(1)->GetStringValue(), "inserted");
  ASSERT_EQ(array.SetArraySize(4), 0);
  EXPECT_EQ(array.GetChild(3), nullptr);
  // Passing false leaves out empty slots, so the count is 2 while the array has four places.
  EXPECT_EQ(array.CountChildren(false), 2);
  // An empty slot can be removed like a filled one. Three places remain after that, so the same
  // index is out of range on the second call.
  EXPECT_TRUE(array.RemoveChildAt(3));
  EXPECT_FALSE(array.RemoveChildAt(3));
  // Clearing takes away the children but keeps the type, so the node can be filled again as an
  // array.
  array.Clear();
  EXPECT_EQ(array.CountChildren(true), 0);
  EXPECT_EQ(array.GetType(), XNode::kTypeArray);
}

// ---- Writing ----

TEST(XNodeWrite, WritesEveryTypeAsTheFormatSays) {
  XNode root(nullptr, XNode::kTypeDict);
  root.FindPath("Name", XNode::kFindCreate)->SetString("a<b & \"c\" 'd'");
  root.FindPath("Count", XNode::kFindCreate)->SetInteger(-12);
  XNode *on = root.FindPath("On", XNode::kFindCreate);
  on->SetType(XNode::kTypeBool);
  on->AppendText("true");
  // No text is given to this bool. A fresh one is false and is written as such.
  root.FindPath("Off", XNode::kFindCreate)->SetType(XNode::kTypeBool);
  XNode *scale = root.FindPath("Scale", XNode::kFindCreate);
  scale->SetType(XNode::kTypeReal);
  scale->AppendText("1.5");
  XNode *blob = root.FindPath("Blob", XNode::kFindCreate);
  blob->SetType(XNode::kTypeData);
  blob->AppendText("AAEC");
  // Asking for index 1 first makes both items as dicts. Item 0 then becomes a string, and item 1
  // stays an empty dict and appears in its short form.
  root.FindPath("List[1]", XNode::kFindCreate);
  root.FindPath("List[0]", XNode::kFindCreate)->SetString("first");
  root.FindPath("Empty", XNode::kFindCreate)->SetType(XNode::kTypeDict);
  // A node without a type has no XML form, so neither its key nor a value appears in the expected
  // text.
  root.FindPath("Untyped", XNode::kFindCreate);
  XNode *shown = root.FindPath("Shown", XNode::kFindCreate);
  shown->SetInteger(1);
  // Flags show up as attributes only when set, in a fixed order, which is why the other elements
  // carry none.
  shown->SetFlag(XNode::kFlagVisible | XNode::kFlagLocked, true);

  const std::string expected = std::string(kHeader) +
                               "<dict>\n"
                               "\t<key>Name</key><string>a&lt;b &amp; &quot;c&quot; &apos;d&apos;</string>\n"
                               "\t<key>Count</key><integer>-12</integer>\n"
                               "\t<key>On</key><true/>\n"
                               "\t<key>Off</key><false/>\n"
                               "\t<key>Scale</key><real>1.500000</real>\n"
                               "\t<key>Blob</key><data>AAEC</data>\n"
                               "\t<key>List</key><array>\n"
                               "\t\t<string>first</string>\n"
                               "\t\t<dict/>\n"
                               "\t</array>\n"
                               "\t<key>Empty</key><dict/>\n"
                               "\t<key>Shown</key><integer visible=\"true\" locked=\"true\">1</integer>\n"
                               "</dict>\n"
                               "</plist>\n";
  // Starting at -1 makes sure that the 0 checked below was really returned by Write.
  int32_t status = -1;
  EXPECT_EQ(WriteText(root, XNode::kWriteHeader, &status), expected);
  EXPECT_EQ(status, 0);
}

// The value of the real under "v" of a dict whose "v" was read from the text.
XNode &RealFromText(XNode &root, std::string_view text) {
  // The node belongs to root, so the returned reference is valid only while root lives and keeps
  // its "v".
  XNode *real = root.FindPath("v", XNode::kFindCreate);
  real->SetType(XNode::kTypeReal);
  real->AppendText(text);
  return *real;
}

TEST(XNodeWrite, EveryRealWrittenReadsBackAsTheSameFloat) {
  // Six decimals are used while they read back exactly. 1.0000001 would become 1.000000 and lose
  // its last bit, so it falls back to the shortest exact text. 16777217 is 2^24 + 1, which a float
  // cannot hold, so it is already 16777216 before it is written.
  const struct {
    const char *text;
    const char *written;
  } cases[] = {
      {"1.5", "1.500000"},
      {"-0", "-0.000000"},
      {"16777217", "16777216.000000"},
      // Beyond the float's range: the largest float, not an infinity.
      {"1e39", "340282346638528859811704183484516925440.000000"},
      {"-1e39", "-340282346638528859811704183484516925440.000000"},
      // Finer than six decimals, or with more digits than they hold: the shortest exact text.
      {"1e-7", "1e-07"},
      {"1.0000001", "1.0000001"},
      {"0.0000015", "1.5e-06"},
      {"1e-45", "1e-45"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    XNode root(nullptr, XNode::kTypeDict);
    const float value = RealFromText(root, c.text).GetReal();
    const std::string text = WriteText(root, XNode::kWriteHeader);
    EXPECT_NE(text.find(std::string("<real>") + c.written + "</real>"), std::string::npos) << text;
    const XNodePtr again = ParseQuietly(text);
    ASSERT_TRUE(again);
    // Comparing bits and not values catches a lost sign on zero, since -0 and 0 compare equal as
    // floats.
    EXPECT_EQ(std::bit_cast<uint32_t>(again->FindPath("v")->GetReal()),
              std::bit_cast<uint32_t>(value));
  }

  // A spread of finite floats of every exponent, both signs, in one document.
  XNode list(nullptr, XNode::kTypeArray);
  std::vector<float> values;
  // 0x7F800000 is the pattern of infinity, so stopping below it keeps every value finite. The step
  // is 427562, roughly a twentieth of the 2^23 patterns that share an exponent, so no exponent is
  // skipped. The walk visits 5004 patterns, and with both signs the list has 10008 items.
  for (uint64_t bits = 0; bits < 0x7F800000u; bits += 0x7F800000u / 5003) {
    for (const uint32_t sign : {0u, 0x80000000u}) {
      const float value = std::bit_cast<float>(static_cast<uint32_t>(bits) | sign);
      char exact[64];
      // This form of to_chars gives the shortest text that reads back to the same float. It writes
      // no terminating zero, so the length has to come from the end pointer.
      const std::to_chars_result end = std::to_chars(exact, exact + sizeof exact, value);
      auto *item = list.AppendChild(std::make_unique<XNode>(nullptr, XNode::kTypeReal));
      item->AppendText(std::string_view(exact, static_cast<size_t>(end.ptr - exact)));
      values.push_back(value);
    }
  }
  int32_t status = -1;
  const XNodePtr again = ParseQuietly(WriteText(list, XNode::kWriteHeader, &status));
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(again);
  // The sizes must agree before the loop below uses one list's indices on the other.
  ASSERT_EQ(again->CountChildren(true), static_cast<int32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) {
    ASSERT_EQ(std::bit_cast<uint32_t>(again->GetChild(static_cast<int32_t>(i))->GetReal()),
              std::bit_cast<uint32_t>(values[i]))
        << values[i];
  }
}

TEST(XNodeWrite, VolatileNodesAndStateAttributesOnlyWhenAskedFor) {
  XNode root(nullptr, XNode::kTypeDict);
  root.SetKey("Root");
  root.FindPath("temp", XNode::kFindCreateVolatile)->SetInteger(3);
  // The only child is volatile and no option asks for it, so the dict is written as if it were
  // empty.
  EXPECT_EQ(WriteText(root, 0), "<key>Root</key><dict/>\n")
      << "without the header the root's key is written";
  EXPECT_EQ(WriteText(root, XNode::kWriteVolatileNodes),
            "<key>Root</key><dict>\n\t<key>temp</key><integer>3</integer>\n</dict>\n");
  // This ordinary child marks itself and the root dirty. The volatile one stays unmarked although
  // it was given a value, as the expected attributes show.
  root.FindPath("kept", XNode::kFindCreate)->SetInteger(4);
  EXPECT_EQ(WriteText(root, XNode::kWriteVolatileNodes | XNode::kWriteStateAttributes),
            "<key>Root</key><dict dirty=\"true\">\n"
            "\t<key>temp</key><integer volatile=\"true\">3</integer>\n"
            "\t<key>kept</key><integer dirty=\"true\">4</integer>\n"
            "</dict>\n");
}

TEST(XNodeWrite, RefusesWhatAReaderCouldNotTakeBack) {
  // The limit applies to the text after escaping. Each '&' grows to the five characters of its
  // entity, so a fifth of the limit plus one already exceeds it. The NUL case gives its length
  // explicitly, as the literal would otherwise end after the "a". In the ill-formed case, 0xC3
  // must be followed by a continuation byte, and '(' is none.
  const struct {
    const char *name;
    std::string text;
    bool written;
  } cases[] = {
      {"longest piece", std::string(XNode::kMaxPieceLength, 'x'), true},
      {"piece too long", std::string(XNode::kMaxPieceLength + 1, 'x'), false},
      {"escapes count", std::string(XNode::kMaxPieceLength / 5 + 1, '&'), false},
      {"control character", "a\x01z", false},
      {"NUL", std::string("a\0z", 3), false},
      {"ill-formed UTF-8", "a\xC3(", false},
      {"U+FFFF", "\xEF\xBF\xBF", false},
      {"tab, line feed, UTF-8", "a\tb\nc \xC3\xA4 \xF0\x9F\x8E\xB9", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    XNode root(nullptr, XNode::kTypeDict);
    root.FindPath("s", XNode::kFindCreate)->SetString(c.text);
    int32_t status = 0;
    WriteText(root, XNode::kWriteHeader, &status);
    EXPECT_EQ(status, c.written ? 0 : E_FAIL);
  }
}

TEST(XNodeWrite, CarriageReturnsAndDataSurviveARoundTrip) {
  XNode root(nullptr, XNode::kTypeDict);
  // An XML reader turns a raw carriage return, alone or before a line feed, into a line feed. Only
  // a character reference brings it back, so the writer must use one, while the line feed itself
  // can stand as it is.
  root.FindPath("lines", XNode::kFindCreate)->SetString("one\r\ntwo\r");
  XNode *blob = root.FindPath("blob", XNode::kFindCreate);
  blob->SetType(XNode::kTypeData);
  // The node keeps data as the text it was given and does not decode it, so markup characters in
  // it need the same escapes as in a string.
  blob->AppendText("<not markup> & more");
  const std::string text = WriteText(root, XNode::kWriteHeader);
  EXPECT_NE(text.find("one&#13;\ntwo&#13;"), std::string::npos) << text;
  EXPECT_NE(text.find("<data>&lt;not markup&gt; &amp; more</data>"), std::string::npos) << text;
  const XNodePtr back = ParseQuietly(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->FindPath("lines")->GetStringValue(), "one\r\ntwo\r");
  EXPECT_EQ(back->FindPath("blob")->GetStringValue(), "<not markup> & more");
}

TEST(XNodeWrite, ContainersDeeperThanTheReaderTakesAreRefused) {
  // The two depths sit on either side of the limit, so writer and reader are shown to agree on it
  // exactly.
  for (const int depth : {XNode::kMaxDepth, XNode::kMaxDepth + 1}) {
    SCOPED_TRACE(depth);
    XNode root(nullptr, XNode::kTypeDict);
    XNode *node = &root;
    // The root is the first container, so one step fewer than depth is taken. Each new node is
    // typeless until the next step puts a key under it and so makes it a dict.
    for (int i = 1; i < depth; ++i) node = node->FindPath("k", XNode::kFindCreate);
    node->SetType(XNode::kTypeDict);  // the depth-th container, at depth - 1
    node->FindPath("leaf", XNode::kFindCreate)->SetInteger(1);
    int32_t status = 0;
    const std::string text = WriteText(root, XNode::kWriteHeader, &status);
    if (depth == XNode::kMaxDepth) {
      ASSERT_EQ(status, 0);
      EXPECT_TRUE(ParseQuietly(text));
    } else {
      EXPECT_EQ(status, E_FAIL);
    }
  }
}

TEST(XNodeWrite, WriteToFileReplacesTheFileOnlyWhenTheWriteSucceeds) {
  TempFolder folder;
  const std::string path = folder / "tree.plist";
  XNode root(nullptr, XNode::kTypeDict);
  root.FindPath("v", XNode::kFindCreate)->SetInteger(1);
  // The options are 0, yet the file starts with the header: WriteToFile adds it itself, unlike
  // Write.
  ASSERT_EQ(root.WriteToFile(path, 0), 0);
  const std::string first = ReadText(path);
  EXPECT_EQ(first, std::string(kHeader) + "<dict>\n\t<key>v</key><integer>1</integer>\n</dict>\n</plist>\n");

  // The value has to differ from the saved one, or a file that was wrongly replaced would look the
  // same as the kept one.
  root.FindPath("v")->SetInteger(2);
  {
    // The fault stands in for a full disk and acts only while the scoped object lives, so the
    // block keeps it away from the writes that follow.
    Platform::AtomicWriteFault fault;
    fault.step = Platform::AtomicWriteFault::Step::Write;
    fault.error = ENOSPC;
    Platform::ScopedAtomicWriteFault scoped(fault);
    // A failure of the file system comes back as its own error number, while a tree that cannot be
    // written gives E_FAIL below.
    EXPECT_EQ(root.WriteToFile(path, 0), ENOSPC);
  }
  EXPECT_EQ(ReadText(path), first);
  root.FindPath("bad", XNode::kFindCreate)->SetString("\x01");
  EXPECT_EQ(root.WriteToFile(path, 0), E_FAIL);
  EXPECT_EQ(ReadText(path), first);
  // No temporary file may stay behind after the two failed writes.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"tree.plist"});
}

// ---- Reading ----

TEST(XNodeParse, ReadsWhatTheWriterWrites) {
  const std::string text = std::string(kHeader) +
                           "<dict>\n"
                           "\t<key>Name</key><string>a&lt;b</string>\n"
                           "\t<key>On</key><true/>\n"
                           "\t<key>Off</key><false/>\n"
                           "\t<key>Octal</key><integer>010</integer>\n"
                           "\t<key>Hex</key><integer>0x10</integer>\n"
                           "\t<key>Scale</key><real>-0.250000</real>\n"
                           "\t<key>Blob</key><data>AAEC</data>\n"
                           "\t<key>List</key><array>\n"
                           "\t\t<string>first</string>\n"
                           "\t\t<dict/>\n"
                           "\t</array>\n"
                           "\t<key>Shown</key><integer visible=\"TRUE\" locked=\"no\">1</integer>\n"
                           "</dict>\n"
                           "</plist>\n";
  const XNodePtr root = ParseQuietly(text);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->GetType(), XNode::kTypeDict) << "plist and its dict are one node";
  EXPECT_EQ(root->FindPath("Name")->GetStringValue(), "a<b");
  EXPECT_TRUE(root->FindPath("On")->GetBool());
  EXPECT_EQ(root->FindPath("Off")->GetType(), XNode::kTypeBool);
  EXPECT_FALSE(root->FindPath("Off")->GetBool());
  // The leading zero makes the text octal, so 010 is read as 8 and not as 10.
  EXPECT_EQ(root->FindPath("Octal")->GetInteger(), 8);
  EXPECT_EQ(root->FindPath("Hex")->GetInteger(), 16);
  EXPECT_EQ(root->FindPath("Scale")->GetReal(), -0.25f);
  EXPECT_EQ(root->FindPath("Blob")->GetType(), XNode::kTypeData);
  EXPECT_EQ(root->FindPath("Blob")->GetStringValue(), "AAEC");
  EXPECT_EQ(root->FindPath("List[0]")->GetStringValue(), "first");
  EXPECT_EQ(root->FindPath("List[1]")->GetType(), XNode::kTypeDict);
  // The attribute's value is compared without regard to case, so "TRUE" sets the flag. Any flag
  // whose value is "no" stays clear.
  EXPECT_EQ(root->FindPath("Shown")->GetFlags() & (XNode::kFlagVisible | XNode::kFlagLocked),
            XNode::kFlagVisible);
  // Loading sets values on each node, but a freshly read tree equals its source and so must carry
  // no marks.
  EXPECT_FALSE(root->GetFlags() & XNode::kFlagDirty);
  EXPECT_FALSE(root->FindPath("Name")->GetFlags() & XNode::kFlagDirty);

  // Written back without the header attributes it read as false, it is the same text.
  root->FindPath("Shown")->SetFlag(XNode::kFlagVisible, false);
  std::string expected = text;
  // Integers keep their value but not their notation, so the octal and hexadecimal texts come back
  // as decimal. The 27 below is the length of the two attributes with the blanks before them.
  expected.replace(expected.find("010"), 3, "8");
  expected.replace(expected.find("0x10"), 4, "16");
  expected.replace(expected.find(" visible=\"TRUE\" locked=\"no\""), 27, "");
  EXPECT_EQ(WriteText(*root, XNode::kWriteHeader), expected);
}

TEST(XNodeParse, TextInPiecesIsJoinedForKeysAndData) {
  // Entities and character references can split one text into several pieces. Since a data node
  // keeps only the last text it is given, the pieces around the "C" from &#x43; must be joined
  // before they reach it.
  const XNodePtr root = ParseQuietly(
      "<plist><dict><key>Tom &amp; Jerry</key><data>AB&#x43;D</data>"
      "<key>s</key><string>x&lt;y&gt;z</string></dict></plist>");
  ASSERT_TRUE(root);
  ASSERT_NE(root->FindPath("Tom & Jerry"), nullptr);
  EXPECT_EQ(root->FindPath("Tom & Jerry")->GetStringValue(), "ABCD");
  EXPECT_EQ(root->FindPath("s")->GetStringValue(), "x<y>z");
}

TEST(XNodeParse, AcceptsCarriageReturnLineFeedAndAnyCaseOfElementNames) {
  // Each start tag matches the case of its own end tag, as XML demands, so only the lookup of
  // element names is put to the test. The line break inside the string reaches the node as a
  // single line feed.
  const XNodePtr root = ParseQuietly(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<PList version=\"1.0\">\r\n<Dict>\r\n"
      "\t<KEY>Count</KEY><Integer>7</Integer>\r\n\t<key>Text</key><string>a\r\nb</string>\r\n"
      "\t<key>Flag</key><TRUE/>\r\n</Dict>\r\n</PList>\r\n");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->FindPath("Count")->GetInteger(), 7);
  EXPECT_EQ(root->FindPath("Text")->GetStringValue(), "a\nb");
  EXPECT_TRUE(root->FindPath("Flag")->GetBool());
}

TEST(XNodeParse, AKeyWaitsForItsValueAndUnknownElementsGiveNoType) {
  // The text has no plist element around it, and the dict serves as the root by itself.
  const XNodePtr root = ParseQuietly(
      "<dict><key>k</key><date>2020</date><key>v</key><integer>1</integer><key>last</key></dict>");
  ASSERT_TRUE(root);
  // The unknown element left the keyed node typeless, so the next key renamed it before its
  // value arrived; the last key never got a value and writes nothing.
  ASSERT_EQ(root->CountChildren(true), 2);
  EXPECT_EQ(root->GetChild(0)->GetKey(), "v");
  EXPECT_EQ(root->GetChild(0)->GetInteger(), 1);
  EXPECT_EQ(root->GetChild(1)->GetKey(), "last");
  EXPECT_EQ(root->GetChild(1)->GetType(), XNode::kTypeNone);
  EXPECT_EQ(WriteText(*root, 0), "<dict>\n\t<key>v</key><integer>1</integer>\n</dict>\n");
}

TEST(XNodeParse, ErrorsGoToTheErrorNodeAndGiveNoTree) {
  // The lines are those where reading stopped: the wrong end tag stands on the third, while nested
  // dicts are built without line breaks and so fail on the first. Entities are refused where they
  // are declared, before any use of them is expanded or any file they name is opened.
  const struct {
    const char *name;
    std::string text;
    const char *errorText;
  } cases[] = {
      {"empty text", "", "XML Load Error \"no element found\" line 1"},
      {"mismatched tag", "<plist>\n<dict>\n</array>", "XML Load Error \"mismatched tag\" line 3"},
      {"not XML", "key = value\n", "XML Load Error \"syntax error\" line 1"},
      {"undefined entity", "<plist><string>&boom;</string></plist>",
       "XML Load Error \"undefined entity\" line 1"},
      {"entity declaration",
       "<!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaa\">]>\n<plist><string>&a;</string></plist>",
       "XML Load Error \"entity declarations are not accepted\" line 1"},
      {"external entity",
       "<!DOCTYPE plist [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n<plist><string>&x;</string></plist>",
       "XML Load Error \"entity declarations are not accepted\" line 1"},
      {"too deep", NestedDicts(XNode::kMaxDepth + 1),
       "XML Load Error \"nested deeper than 63 levels\" line 1"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The error node starts with another type, which shows that a failure turns it into a string
    // whatever it held before.
    XNode error(nullptr, XNode::kTypeInteger);
    EXPECT_FALSE(ParseQuietly(c.text, &error));
    EXPECT_EQ(error.GetType(), XNode::kTypeString);
    EXPECT_EQ(error.GetStringValue(), c.errorText);
  }
}

TEST(XNodeParse, SixtyThreeNestedContainersAreAccepted) {
  const XNodePtr root = ParseQuietly(NestedDicts(XNode::kMaxDepth));
  ASSERT_TRUE(root);
  // The root is the first container and "k" the second, so the loop adds segments until there are
  // 62, and the path ends at the 63rd and innermost dict.
  std::string path = "k";
  for (int i = 2; i < XNode::kMaxDepth; ++i) path += ".k";
  ASSERT_NE(root->FindPath(path), nullptr);
  EXPECT_EQ(root->FindPath(path)->GetType(), XNode::kTypeDict);
}

TEST(XNodeParse, AnExternalDtdIsNeverFetched) {
  TempFolder folder;
  WriteText(folder / "evil.dtd", "<!ENTITY secret \"leaked\">");
  const std::string text = "<!DOCTYPE plist SYSTEM \"" + (folder / "evil.dtd") +
                           "\">\n<plist><string>&secret;</string></plist>";
  XNode error;
  const XNodePtr root = ParseQuietly(text, &error);
  // An entity from an unread external DTD is skipped or undefined, never expanded.
  if (root) {
    EXPECT_EQ(root->GetStringValue().find("leaked"), std::string::npos);
  } else {
    EXPECT_EQ(error.GetStringValue().find("leaked"), std::string::npos);
  }
}

TEST(XNodeParse, ElementsAfterTheRootsOwnAreDropped) {
  // A stray "plist" end inside the root dict climbs out of it; what follows cannot be placed.
  const XNodePtr root = ParseQuietly(
      "<dict><key>a</key><integer>1</integer><plist></plist><dict><key>b</key><integer>2</integer></dict></dict>");
  // Elements without a place do not fail the load, and what was read before them is kept.
  ASSERT_TRUE(root);
  EXPECT_EQ(root->FindPath("a")->GetInteger(), 1);
  EXPECT_EQ(root->FindPath("b"), nullptr);
}

TEST(XNodeParse, LoadFileReadsFilesAndRefusesWhatItCannotRead) {
  TempFolder folder;
  WriteText(folder / "ok.plist", "<plist><dict><key>v</key><integer>3</integer></dict></plist>");
  const XNodePtr root = XNode::LoadFile(folder / "ok.plist", nullptr);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->FindPath("v")->GetInteger(), 3);
  EXPECT_FALSE(XNode::LoadFile(folder / "missing.plist", nullptr));
  // A folder exists but has no content to read, and it gives the same empty result as a missing
  // file.
  EXPECT_FALSE(XNode::LoadFile(folder.Path(), nullptr));
  CNamedPipe pipe(folder / "pipe.plist");
  // The lambda writes to this variable by reference, so it is declared outside the call and can be
  // checked afterwards.
  XNodePtr fromPipe;
  // Opening a pipe for reading normally waits until someone writes to it. The time limit turns
  // such a hang into a test failure.
  EXPECT_TRUE(pipe.FinishesWithin(kNamedPipeLimit,
                                  [&] { fromPipe = XNode::LoadFile(pipe.Path(), nullptr); }));
  EXPECT_FALSE(fromPipe);
}

}  // namespace
}  // namespace ZR
