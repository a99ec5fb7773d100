// Layout descriptors (defaults, copies, equality, reference texts) and create-parameter tables.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ZRFramework/ControlBase/CreateParamTable.h"
#include "ZRFramework/ControlBase/LayoutDescriptor.h"
#include "tests/zr_skin/SkinTestSupport.h"

namespace ZR::Testing {
namespace {

using String = StringT<wchar_t, char>;

// Pins the starting state that the later tests lean on, since they compare altered descriptors
// with a freshly built one. A new default size or flag has to be changed here too.
TEST(LayoutDescriptorTest, Defaults) {
  const LLayoutDescriptor layout;
  EXPECT_TRUE(layout.IsEqual(LLayoutDescriptor()));
  EXPECT_EQ(layout.sizeX.kind, kSizeSelf);
  EXPECT_EQ(layout.sizeX.absoluteOffset, 16.0);
  EXPECT_EQ(layout.sizeY.kind, kSizeSelf);
  EXPECT_EQ(layout.sizeY.absoluteOffset, 40.0);
  EXPECT_EQ(layout.positionX.kind, kPositionClient);
  EXPECT_EQ(layout.positionY.kind, kPositionClient);
  // The limits of both axes start as absent, so a default layout imposes no minimum or maximum
  // size.
  for (const LimitPlacement *limit : {&layout.minSizeX, &layout.minSizeY, &layout.maxSizeX, &layout.maxSizeY}) {
    EXPECT_EQ(limit->kind, kLimitNone);
  }
  EXPECT_TRUE(layout.clip && layout.visible && layout.enabled && layout.dpiScaled);
}

TEST(LayoutDescriptorTest, CopyIsEqualAndIndependent) {
  RCPtr<LLayoutDescriptor> source(new LLayoutDescriptor());
  source->tabStop = 3;
  source->sizeY.name = L"sibling";
  RCPtr<LLayoutDescriptor> copy;
  // CopyToNew fills the given pointer and returns a reference to that same pointer, so the
  // addresses are compared, not the descriptors.
  EXPECT_EQ(&source->CopyToNew(copy), &copy);
  // The pointers must differ while IsEqual holds, which means a second object with the same
  // content. Changing visible on the copy then must not reach the source.
  EXPECT_FALSE(copy == source);
  EXPECT_TRUE(copy->IsEqual(*source));
  copy->visible = false;
  EXPECT_TRUE(source->visible);
}

// Each entry alters one field of a fresh descriptor, so a failure prints the field that IsEqual
// overlooked. A new field that should count in equality needs an entry here.
TEST(LayoutDescriptorTest, EveryFieldButDpiScalingCounts) {
  const std::pair<const char *, std::function<void(LLayoutDescriptor &)>> changes[] = {
      {"layout order", [](LLayoutDescriptor &l) { l.layoutOrder = 1; }},
      {"z-order", [](LLayoutDescriptor &l) { l.zOrder = 1; }},
      {"enabled", [](LLayoutDescriptor &l) { l.enabled = false; }},
      {"docked y", [](LLayoutDescriptor &l) { l.dockedY = true; }},
      {"anchor y", [](LLayoutDescriptor &l) { l.anchorY = 0.5f; }},
      {"position name", [](LLayoutDescriptor &l) { l.positionX.name = L"a"; }},
      {"size relative offset", [](LLayoutDescriptor &l) { l.sizeY.relativeOffset = 1.0f; }},
      {"maximum kind", [](LLayoutDescriptor &l) { l.maxSizeY.kind = kLimitSet; }},
      {"minimum offset", [](LLayoutDescriptor &l) { l.minSizeX.absoluteOffset = 2.0; }},
  };
  for (const auto &[what, change] : changes) {
    LLayoutDescriptor changed;
    change(changed);
    EXPECT_FALSE(changed.IsEqual(LLayoutDescriptor())) << what;
  }
  // dpiScaled is left out of equality, so IsEqual cannot be used to detect that this flag has
  // changed.
  LLayoutDescriptor unscaled;
  unscaled.dpiScaled = false;
  EXPECT_TRUE(unscaled.IsEqual(LLayoutDescriptor()));
}

TEST(LayoutDescriptorTest, ReferenceTexts) {
  struct SizeCase {
    const wchar_t *text;
    int32_t kind;
    // The name expected after parsing, then the text expected when the parsed placement is
    // formatted again.
    const wchar_t *name;
    const wchar_t *written;
  };
  // Reading and writing are not exact inverses: "~POS~knob" and plain "knob" both parse to a
  // sibling reference and are written as "knob". The width and height prefixes are kept, because
  // without them the kind would be lost.
  const SizeCase sizes[] = {
      {L"parent", kSizeParent, L"", L"parent"},
      {L"client", kSizeClient, L"", L"client"},
      {L"self", kSizeSelf, L"", L"self"},
      {L"~WID~knob", kSizeSiblingWidth, L"knob", L"~WID~knob"},
      {L"~HGT~knob", kSizeSiblingHeight, L"knob", L"~HGT~knob"},
      {L"~POS~knob", kSizeSibling, L"knob", L"knob"},
      {L"knob", kSizeSibling, L"knob", L"knob"},
  };
  for (const SizeCase &c : sizes) {
    SCOPED_TRACE(c.text);
    SizePlacement placement;
    LLayoutDescriptor::ParseSizeReference(c.text, placement);
    EXPECT_EQ(placement.kind, c.kind);
    EXPECT_EQ(W(placement.name), c.name);
    EXPECT_EQ(W(LLayoutDescriptor::FormatSizeReference(placement)), c.written);
  }
  PositionPlacement position;
  LLayoutDescriptor::ParsePositionReference(L"label", position);
  EXPECT_EQ(position.kind, kPositionSibling);
  EXPECT_EQ(W(LLayoutDescriptor::FormatPositionReference(position)), L"label");
  // The same placement is reused on purpose. It still holds the name "label", which parsing a
  // reference without a name has to clear.
  LLayoutDescriptor::ParsePositionReference(L"parent", position);
  EXPECT_EQ(position.kind, kPositionParent);
  EXPECT_TRUE(position.name.IsEmpty());

  LimitPlacement limit;
  // An offset is set beforehand to show that "self" makes the limit absent even when the offset is
  // 50.
  limit.absoluteOffset = 50.0;
  LLayoutDescriptor::ParseLimitReference(L"self", limit);
  EXPECT_EQ(limit.kind, kLimitNone) << "absent whatever its offsets";
  // The keyword changes case on the way: "children" is stored under the name "Children" and
  // written back in lower case. An ordinary name such as "list" is returned as it was given.
  LLayoutDescriptor::ParseLimitReference(L"children", limit);
  EXPECT_EQ(limit.kind, kLimitSet);
  EXPECT_EQ(W(limit.name), L"Children");
  EXPECT_EQ(W(LLayoutDescriptor::FormatLimitReference(limit)), L"children");
  LLayoutDescriptor::ParseLimitReference(L"list", limit);
  EXPECT_EQ(W(LLayoutDescriptor::FormatLimitReference(limit)), L"list");
}

// Searches the list of known ids by exact text, so spellings that differ in case count as
// different ids. The list is not reached through a table, so it can outlive the entries of one.
bool IsKnownParamId(const wchar_t *id) {
  const StringArrayT<wchar_t, char> &ids = GetKnownCreateParamIDs().GetNames();
  for (int32_t i = 0; i < ids.GetCount(); ++i) {
    if (W(*ids.GetConstPtrAt(i)) == id) return true;
  }
  return false;
}

// Axis 0 selects the X limits and axis 1 the Y limits. Other indexes are refused.
TEST(LayoutDescriptorTest, SizeLimitsOfAnAxis) {
  LLayoutDescriptor layout;
  layout.minSizeX = {kLimitSet, L"", 0.25f, 10};
  layout.maxSizeX = {kLimitSet, L"", 0.5f, 20};
  // An absent limit that still carries a name and an offset. GetSizeLimits must hand it over
  // whole, not reset to a default.
  layout.minSizeY = {kLimitNone, L"label", 0.0f, 30};
  layout.maxSizeY = {kLimitSet, L"label", 1.0f, 40};
  LimitPlacement minimum;
  LimitPlacement maximum;
  ASSERT_EQ(layout.GetSizeLimits(0, minimum, maximum), S_OK);
  EXPECT_EQ(minimum, layout.minSizeX);
  EXPECT_EQ(maximum, layout.maxSizeX);
  ASSERT_EQ(layout.GetSizeLimits(1, minimum, maximum), S_OK);
  EXPECT_EQ(minimum, layout.minSizeY);
  EXPECT_EQ(maximum, layout.maxSizeY);
  // A refused axis leaves both outputs alone, so minimum still holds the Y limit from the call
  // before.
  EXPECT_EQ(layout.GetSizeLimits(2, minimum, maximum), E_INVALIDARG);
  EXPECT_EQ(minimum, layout.minSizeY) << "untouched";
  EXPECT_EQ(layout.GetSizeLimits(-1, minimum, maximum), E_INVALIDARG);
}

TEST(CreateParamTableTest, ACloneIsAnEqualTableOfItsOwn) {
  const RCPtr<LCreateParamTable> table = LCreateParamTable::Create({});
  table->SetParam(L"IS_RADIO", L"True", LCreateParamTable::kTypeBoolean);
  const RCPtr<LCreateParamTable> clone = table->Clone();
  // The pointers differ but Compare returns 0, so equality is by content. Adding TAB to the clone
  // then must not make it findable in the original.
  ASSERT_FALSE(clone.Get() == table.Get());
  EXPECT_EQ(clone->Compare(table.Get()), 0);
  clone->SetParam(L"TAB", L"5", LCreateParamTable::kTypeInteger);
  String value;
  EXPECT_FALSE(table->FindParam(L"TAB", value));
}

TEST(CreateParamTableTest, SetFindAndRemove) {
  LCreateParamTable table({});
  // SetParam tells adding from replacing by its result: S_OK for a new id, S_FALSE when the id was
  // already there. After both calls there is one entry, holding the second value.
  EXPECT_EQ(table.SetParam(L"Params.IS_RADIO", L"True", LCreateParamTable::kTypeBoolean), S_OK);
  EXPECT_EQ(table.SetParam(L"Params.IS_RADIO", L"False", LCreateParamTable::kTypeBoolean), S_FALSE);
  EXPECT_EQ(table.GetEntries().size(), 1u);
  StringT<wchar_t, char> value;
  EXPECT_TRUE(table.FindParam(L"Params.IS_RADIO", value));
  EXPECT_EQ(W(value), L"False");
  // Lookup is case-sensitive, so the lower-case spelling finds nothing.
  EXPECT_FALSE(table.FindParam(L"Params.is_radio", value));
  EXPECT_EQ(table.SetParam(L"", L"x", 0), E_INVALIDARG);
  EXPECT_TRUE(IsKnownParamId(L"Params.IS_RADIO"));

  // Type code 7 has no name, yet the parameter is accepted and stored with an empty type name.
  EXPECT_EQ(table.SetParam(L"Params.ODD", L"7", 7), S_OK);
  EXPECT_TRUE(table.GetEntries().at(L"Params.ODD").typeName.IsEmpty());
  // A marker value that no type code from 0 to 3 matches, so a write to it by RemoveParam would
  // show.
  int32_t type = 42;
  EXPECT_EQ(table.RemoveParam(L"Params.ODD", value, type), S_OK);
  EXPECT_EQ(type, 42) << "no type name: the code is left alone";
  EXPECT_EQ(table.RemoveParam(L"Params.ODD", value, type), E_INVALIDARG);
  EXPECT_EQ(table.RemoveParam(L"Params.IS_RADIO", value, type), S_OK);
  EXPECT_EQ(type, LCreateParamTable::kTypeBoolean);
  // Removing an entry from the table does not take its id out of the known list.
  EXPECT_TRUE(IsKnownParamId(L"Params.ODD")) << "known ids stay";
}

TEST(CreateParamTableTest, TypeNamesAreExact) {
  int32_t type = -1;
  StringT<wchar_t, char> name;
  // Codes 0 to 3 each have a name that parses back to the same code. The parser is exact about
  // case, so "boolean" fails below.
  for (int32_t code = 0; code < 4; ++code) {
    ASSERT_EQ(LCreateParamTable::GetTypeName(code, name), S_OK);
    EXPECT_EQ(LCreateParamTable::ParseType(name, type), S_OK);
    EXPECT_EQ(type, code);
  }
  EXPECT_EQ(LCreateParamTable::ParseType(L"boolean", type), E_INVALIDARG);
  // A marker text, to show that a failed GetTypeName does not overwrite its output.
  name = L"kept";
  EXPECT_EQ(LCreateParamTable::GetTypeName(4, name), E_FAIL);
  EXPECT_EQ(W(name), L"kept");
}

TEST(CreateParamTableTest, IdsDifferingInCaseAreTwoAndTablesCompareByContent) {
  const RCPtr<LCreateParamTable> table = LCreateParamTable::Create(
      {{L"Params.Case", {L"True", L"Boolean"}}, {L"Params.CASE", {L"True", L"Boolean"}}});
  EXPECT_EQ(table->GetEntries().size(), 2u);
  // Entries passed to Create are registered as known ids just like those added with SetParam, and
  // both spellings are kept.
  EXPECT_TRUE(IsKnownParamId(L"Params.Case"));
  EXPECT_TRUE(IsKnownParamId(L"Params.CASE"));
  LCreateParamTable same(table->GetEntries());
  EXPECT_EQ(table->Compare(&same), 0);
  // The value stays "True" and only the type changes, which is enough to make the tables differ. A
  // null table compares as 1.
  same.SetParam(L"Params.Case", L"True", LCreateParamTable::kTypeString);
  EXPECT_EQ(table->Compare(&same), -1);
  EXPECT_EQ(table->Compare(nullptr), 1);
}

}  // namespace
}  // namespace ZR::Testing
