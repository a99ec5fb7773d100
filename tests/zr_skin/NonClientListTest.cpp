// Docked parts and non-client lists: their dockings, the order of a list's parts and its key,
// named creation with its refusals, and finding and renaming by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/ControlBase/DockedPart.h"
#include "ZRFramework/ControlBase/NonClientList.h"
#include "tests/support/SkinComponentSourceDouble.h"
#include "tests/zr_skin/SkinTestSupport.h"

namespace ZR::Testing {
namespace {

DockingInfo Docking(int32_t edges, int32_t width = -1) {
  DockingInfo docking;
  docking.dockedEdges = edges;
  docking.hasWidth = width >= 0;
  docking.width = width < 0 ? 0 : width;
  return docking;
}

LNonClientList::DockedParts Parts(const std::vector<ConstRCPtr<LDockedPart>> &docked) {
  LNonClientList::DockedParts parts;
  for (const ConstRCPtr<LDockedPart> &part : docked) parts.AddItem(part);
  return parts;
}

class NonClientListTest : public testing::Test {
 protected:
  // Parts of one list: an 18 x 18 tile and a 4 x 4 fill.
  RCPtr<LVisualPartDescriptor> mTile = FillPart(NamedSolid(L"Red", 0xFFFF0000), 18, 18, kResizeTile);
  RCPtr<LVisualPartDescriptor> mCorner = FillPart(Solid(0xFF203040), 4, 4);
};

TEST_F(NonClientListTest, WidthCountsOnlyWhenGiven) {
  DockingInfo a = Docking(kDockLeft);
  DockingInfo b = Docking(kDockLeft);
  b.width = 30;  // not given: no part of the docking
  EXPECT_EQ(LDockedPart::Create(mTile, a), LDockedPart::Create(mTile, b));
  EXPECT_FALSE(LDockedPart::Create(mTile, Docking(kDockLeft, 30)) == LDockedPart::Create(mTile, a));
}

TEST_F(NonClientListTest, KeyListsThePartsInTextOrder) {
  // Masks 7, 11, 13, 14 and 14: the list's name gives the keys sorted as texts, so "11:" comes
  // first, "7:" last, and of the two "14:" keys the one going on with a part name ("*") before
  // the one with its own width (":W1").
  const ConstRCPtr<LDockedPart> seven = LDockedPart::Create(mCorner, Docking(7));
  const ConstRCPtr<LDockedPart> eleven = LDockedPart::Create(mTile, Docking(11, 1));
  const ConstRCPtr<LDockedPart> thirteen = LDockedPart::Create(mCorner, Docking(13));
  const ConstRCPtr<LDockedPart> fourteen = LDockedPart::Create(mTile, Docking(14));
  const ConstRCPtr<LDockedPart> fourteenWide = LDockedPart::Create(mTile, Docking(14, 1));
  const ConstRCPtr<LNonClientList> list =
      LNonClientList::Create(Parts({seven, fourteenWide, thirteen, eleven, fourteen}));
  const std::wstring expected = L"*" + W(eleven->ToString()) + W(thirteen->ToString()) +
                                W(fourteen->ToString()) + W(fourteenWide->ToString()) +
                                W(seven->ToString());
  EXPECT_EQ(W(list->GetName()), expected);
  EXPECT_EQ(W(eleven->ToString()), L"11:0:0:0:0:W1:*:0:0:0:0:18:18:1:Red:1::0:0:0:0");
  EXPECT_EQ(W(fourteenWide->ToString()).substr(0, 14), L"14:0:0:0:0:W1:");

  // Any order of the same parts, nulls ignored, is the same list.
  EXPECT_EQ(LNonClientList::Create(Parts({fourteen, nullptr, eleven, seven, fourteenWide, thirteen})),
            list);
}

TEST_F(NonClientListTest, NamedCreationAndItsRefusals) {
  const LNonClientList::DockedParts parts = Parts({LDockedPart::Create(mCorner, Docking(kDockTop))});
  const ConstRCPtr<LNonClientList> anonymous = LNonClientList::Create(parts);
  const ConstRCPtr<LNonClientList> named = LNonClientList::CreateNamed(L"Frame.Top", parts);
  EXPECT_EQ(named, anonymous);
  EXPECT_EQ(LNonClientList::Create(parts), named);
  EXPECT_TRUE(LNonClientList::CreateNamed(L"Frame.Top", Parts({})).IsNull());
  EXPECT_TRUE(LNonClientList::CreateNamed(L"*Frame", parts).IsNull());
  EXPECT_TRUE(LNonClientList::CreateNamed(L"", parts).IsNull());
  EXPECT_EQ(LNonClientList::CreateNamed(L"", Parts({})), EmptyNonClientList());

  const ConstRCPtr<LNonClientList> none = LNonClientList::Create(Parts({}));
  EXPECT_EQ(W(none->GetName()), L"*");
  EXPECT_FALSE(none == EmptyNonClientList()) << "the shared empty list is never registered";
}

TEST_F(NonClientListTest, NamesAreFoundExactlyButOrderedWithoutCase) {
  CSkinComponentSourceDouble source;
  const CAutoSkinComponentSource installed(&source);
  const LNonClientList::DockedParts parts = Parts({LDockedPart::Create(mCorner, Docking(kDockRight))});
  const ConstRCPtr<LNonClientList> list = LNonClientList::CreateNamed(L"Lists.Frame", parts);
  const ConstRCPtr<LNonClientList> lower = LNonClientList::CreateNamed(L"lists.frame", parts);
  EXPECT_EQ(LNonClientList::FindByName(L"Lists.Frame", false), list);
  EXPECT_TRUE(LNonClientList::FindByName(L"LISTS.FRAME", false).IsNull());
  EXPECT_TRUE(list->IsEqual(lower.Get()));

  const ConstRCPtr<LNonClientList> stored = LNonClientList::Create(Parts({}));
  source.mLists[L"Lists.Stored"] = stored;
  EXPECT_EQ(LNonClientList::FindByName(L"Lists.Stored", true), stored);

  source.mListFiles = {L"Lists.File"};
  EXPECT_EQ(LNonClientList::Rename(L"Lists.Frame", L"Lists.File"), E_INVALIDARG);
  EXPECT_EQ(LNonClientList::Rename(L"Lists.Frame", L"lists.frame"), E_INVALIDARG);
  EXPECT_EQ(LNonClientList::Rename(L"Lists.Nothing", L"Lists.New"), E_FAIL);
  EXPECT_EQ(LNonClientList::Rename(L"Lists.Frame", L"LISTS.FRAME"), S_OK);
  EXPECT_EQ(W(list->GetName()), L"LISTS.FRAME");
}

}  // namespace
}  // namespace ZR::Testing
