// The tree view from fixtures/treeView: depths and subtrees, the expanders (clicks with
// auto-check on and off, enabling, indentation), hiding collapsed subtrees, erasing subtrees,
// moving rows to new parents, and the refused sorts.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ZRFramework/Controls/TreeView.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"
#include "tests/zr_controls/ListsTestSupport.h"

namespace ZR::Testing {
namespace {

// A row's text and the index of its parent (-1 at the top).
using TreeRows = std::vector<std::pair<std::wstring, int32_t>>;

// A, B (A), C (B), D.
const TreeRows kSmallTree = {{L"A", -1}, {L"B", 0}, {L"C", 1}, {L"D", -1}};

class TreeViewTest : public ListsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    LoadFixture("treeView");
  }
  RCPtr<LTreeView> OpenTree() {
    const RCPtr<LControl> host = OpenRoot(L"host");
    if (host.IsNull()) return nullptr;
    mHost = host;
    return RCPtr<LTreeView>(dynamic_cast<LTreeView *>(host->GetChild(L"tree").Get()));
  }
  // Rows inserted in order with their parent links, every row collapsed.
  static void Build(LTreeView &tree, const TreeRows &rows) {
    for (const auto &[text, parent] : rows) {
      const ConstRCPtr<LTaggableObject> data(LStringableString::CreateTaggable(text.c_str()).Get());
      const int32_t row = tree.InsertItem(tree.GetItemCount(), data);
      ASSERT_GE(row, 0);
      tree.GetTreeRow(row).parent = parent;
    }
    for (int32_t i = 0; i < tree.GetItemCount(); ++i) tree.UpdateSubtreeVisibility(i);
    tree.UpdateItemControls(0);
  }
  // Each row as "text" or "text<parent text".
  static std::vector<std::string> Shape(const LTreeView &tree) {
    std::vector<std::string> shape;
    for (int32_t i = 0; i < tree.GetItemCount(); ++i) {
      const int32_t parent = tree.GetParentIndex(i);
      shape.push_back(RowText(tree, i) + (parent < 0 ? "" : "<" + RowText(tree, parent)));
    }
    return shape;
  }
  static std::vector<bool> Hidden(const LTreeView &tree) {
    std::vector<bool> hidden;
    for (int32_t i = 0; i < tree.GetItemCount(); ++i) hidden.push_back(tree.IsItemHidden(i));
    return hidden;
  }
  static RCPtr<LButton> ExpanderOf(const LTreeView &tree, int32_t row) {
    const RCPtr<LTreeViewItem> item = tree.GetTreeViewItem(tree.GetItemControlIndex(row));
    if (item.IsNull()) throw std::runtime_error("row not shown");
    return item->GetCheckBox();
  }
  RCPtr<LNotificationLog> Listen(const RCPtr<LTreeView> &tree) {
    const RCPtr<LNotificationLog> log(new LNotificationLog());
    for (const wchar_t *name : {kNidItemCheckChange, kNidItemCheckBoxClicked}) {
      log->Listen(RCPtr<LControl>(tree.Get()), name);
    }
    return log;
  }
  static const LIndexedDataWithValueParam &LastParam(const LNotificationLog &log) {
    const auto *param =
        dynamic_cast<const LIndexedDataWithValueParam *>(log.mPayloads.back().Get());
    if (param == nullptr) throw std::runtime_error("not an indexed value");
    return *param;
  }
};

TEST_F(TreeViewTest, TheFixturePassesTheDescriptorLint) {
  for (const DescriptorLint::Finding &finding : LintControlsFixture("treeView")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(TreeViewTest, DepthsSubtreesAndAncestorsFollowTheParentLinks) {
  const RCPtr<LTreeView> tree = OpenTree();
  ASSERT_FALSE(tree.IsNull());
  Build(*tree, kSmallTree);
  const std::vector<uint32_t> depths = {0, 1, 2, 0};
  const std::vector<int32_t> descendants = {2, 1, 0, 0};
  const std::vector<int32_t> parents = {-1, 0, 1, -1};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(tree->GetDepth(i), depths[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(tree->GetDescendantCount(i), descendants[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(tree->GetParentIndex(i), parents[static_cast<size_t>(i)]) << i;
  }
  EXPECT_TRUE(tree->IsAncestor(0, 2));
  EXPECT_FALSE(tree->IsAncestor(1, 0));
  EXPECT_FALSE(tree->IsAncestor(0, 3));
  EXPECT_FALSE(tree->IsAncestor(0, 4));
  EXPECT_EQ(tree->GetDepth(4), 0u);
  EXPECT_EQ(tree->GetParentIndex(-1), -1);
  EXPECT_EQ(tree->GetDescendantCount(9), 0);
  EXPECT_TRUE(tree->GetTreeViewItem(tree->GetItemControlCount()).IsNull());
  // A link a caller set to a later row ends the walk instead of looping.
  tree->GetTreeRow(0).parent = 2;
  EXPECT_EQ(tree->GetDepth(2), 2u);
  EXPECT_FALSE(tree->IsAncestor(2, 2));
}

TEST_F(TreeViewTest, CollapsedRowsHideTheirWholeSubtreeAndExpandersWorkOnlyWhereRowsLieBelow) {
  const RCPtr<LTreeView> tree = OpenTree();
  Build(*tree, kSmallTree);
  EXPECT_EQ(Hidden(*tree), (std::vector<bool>{false, true, true, false}));
  EXPECT_TRUE(ExpanderOf(*tree, 0)->IsEnabled(false));
  EXPECT_FALSE(ExpanderOf(*tree, 3)->IsEnabled(false));
  const RCPtr<LNotificationLog> log = Listen(tree);

  Click(CentreOf(*ExpanderOf(*tree, 0)));
  EXPECT_TRUE(tree->IsItemChecked(0));
  // B shows; C stays hidden while B is collapsed.
  EXPECT_EQ(Hidden(*tree), (std::vector<bool>{false, false, true, false}));
  ASSERT_EQ(log->Count("tree NID_ITEM_CHECK_CHANGE"), 1);
  EXPECT_EQ(LastParam(*log).Index, 0);
  EXPECT_EQ(LastParam(*log).Value, 1.0);
  EXPECT_EQ(Selected(*tree), (std::vector<int32_t>{0}));
  EXPECT_TRUE(ExpanderOf(*tree, 1)->IsEnabled(false));

  Click(CentreOf(*ExpanderOf(*tree, 1)));
  EXPECT_EQ(Hidden(*tree), (std::vector<bool>{false, false, false, false}));
  EXPECT_FALSE(ExpanderOf(*tree, 2)->IsEnabled(false));
  EXPECT_EQ(tree->GetCheckedCount(), 2);
  // Each row control sits one expander width further in per level.
  const double left = tree->GetTreeViewItem(tree->GetItemControlIndex(0))->GetRect().x;
  EXPECT_EQ(tree->GetTreeViewItem(tree->GetItemControlIndex(2))->GetRect().x - left, 32.0);
  EXPECT_EQ(tree->GetTreeViewItem(tree->GetItemControlIndex(3))->GetRect().x, left);

  // Collapsing A hides B and C.
  Click(CentreOf(*ExpanderOf(*tree, 0)));
  EXPECT_EQ(Hidden(*tree), (std::vector<bool>{false, true, true, false}));
  EXPECT_EQ(log->Count("tree NID_ITEM_CHECK_CHANGE"), 3);
  EXPECT_EQ(LastParam(*log).Index, 0);
  EXPECT_EQ(LastParam(*log).Value, 0.0);
  EXPECT_EQ(tree->GetCheckedCount(), 1);
  EXPECT_EQ(tree->GetItemControlIndex(1), -1);
  EXPECT_EQ(log->Count("tree NID_ITEM_CHECKBOX_CLICKED"), 0);
}

TEST_F(TreeViewTest, ExpandingByProgramShownAndHiddenRows) {
  const RCPtr<LTreeView> tree = OpenTree();
  Build(*tree, kSmallTree);
  const RCPtr<LNotificationLog> log = Listen(tree);
  // B is not shown: its flag is set directly, and C stays hidden under the collapsed A.
  tree->ExpandItem(1);
  EXPECT_TRUE(tree->IsItemChecked(1));
  EXPECT_EQ(Hidden(*tree), (std::vector<bool>{false, true, true, false}));
  EXPECT_TRUE(log->mNames.empty());
  // A is shown: its expander takes the value, as a click would.
  tree->ExpandItem(0);
  EXPECT_EQ(ExpanderOf(*tree, 0)->GetValue(), 1.0);
  EXPECT_EQ(Hidden(*tree), (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(log->Count("tree NID_ITEM_CHECK_CHANGE"), 1);
  tree->ExpandItem(7);
  EXPECT_EQ(tree->GetCheckedCount(), 2);
}

TEST_F(TreeViewTest, ExpanderRegistrationsMoveWithAutoCheck) {
  const RCPtr<LTreeView> tree = OpenTree();
  Build(*tree, kSmallTree);
  const RCPtr<LNotificationLog> log = Listen(tree);
  tree->SetAutoCheck(false);
  Click(CentreOf(*ExpanderOf(*tree, 0)));
  EXPECT_EQ(log->Count("tree NID_ITEM_CHECKBOX_CLICKED"), 1);
  EXPECT_EQ(log->Count("tree NID_ITEM_CHECK_CHANGE"), 0);
  EXPECT_EQ(LastParam(*log).Value, 0.0);
  EXPECT_FALSE(tree->IsItemChecked(0));
  EXPECT_EQ(Selected(*tree), (std::vector<int32_t>{0}));
  // Back on, the tree's own handler takes the click: the subtree opens.
  tree->SetAutoCheck(true);
  Click(CentreOf(*ExpanderOf(*tree, 0)));
  EXPECT_EQ(log->Count("tree NID_ITEM_CHECK_CHANGE"), 1);
  EXPECT_EQ(log->Count("tree NID_ITEM_CHECKBOX_CLICKED"), 1);
  EXPECT_TRUE(tree->IsItemChecked(0));
  EXPECT_FALSE(tree->IsItemHidden(1));
}

TEST_F(TreeViewTest, RefreshingRowsAndRefusedSortsSendNothingAndChangeNothing) {
  const RCPtr<LTreeView> tree = OpenTree();
  Build(*tree, kSmallTree);
  tree->ExpandItem(0);
  tree->ExpandItem(1);
  for (int32_t i = 0; i < 30; ++i) {
    tree->InsertItem(tree->GetItemCount(), ConstRCPtr<LTaggableObject>(
                                               LStringableString::CreateTaggable(L"0").Get()));
  }
  const RCPtr<LNotificationLog> log = Listen(tree);
  const std::vector<std::string> before = Shape(*tree);
  tree->UpdateItemControls(0);
  tree->EnsureVisible(tree->GetItemCount() - 1);
  tree->EnsureVisible(0);
  tree->SetItemChecked(3, true);
  tree->InsertItem(1, nullptr);
  EXPECT_EQ(tree->RemoveItem(1), 34);
  EXPECT_FALSE(tree->Sort());
  EXPECT_EQ(tree->SortItems(0, tree->GetItemCount()), E_NOTIMPL);
  EXPECT_EQ(Shape(*tree), before);
  EXPECT_TRUE(log->mNames.empty());
  EXPECT_EQ(ExpanderOf(*tree, 0)->GetValue(), 1.0);
}

TEST_F(TreeViewTest, ErasingARowTakesItsSubtreeAndInsertingKeepsParents) {
  const RCPtr<LTreeView> tree = OpenTree();
  Build(*tree, kSmallTree);
  tree->ExpandItem(0);
  tree->ExpandItem(1);
  // A row inserted before C leaves C under B and D at the top.
  tree->InsertItem(2, ConstRCPtr<LTaggableObject>(LStringableString::CreateTaggable(L"X").Get()));
  EXPECT_EQ(Shape(*tree), (std::vector<std::string>{"A", "B<A", "X", "C<B", "D"}));
  tree->RemoveItem(2);
  tree->SetMultipleSelection(true);
  tree->SetSelection(2, -1, true);
  tree->SetSelection(3, -1, false);
  EXPECT_EQ(tree->EraseRow(4), E_INVALIDARG);
  EXPECT_EQ(tree->RemoveItem(0), 1);
  EXPECT_EQ(Shape(*tree), (std::vector<std::string>{"D"}));
  EXPECT_EQ(tree->GetParentIndex(0), -1);
  EXPECT_EQ(tree->GetDepth(0), 0u);
  // The selected C and the checked A and B went with the subtree; D keeps its selection, the
  // anchor and the caret.
  EXPECT_EQ(Selected(*tree), (std::vector<int32_t>{0}));
  EXPECT_EQ(tree->GetSelectedCount(), 1);
  EXPECT_EQ(tree->GetAnchorRow(), 0);
  EXPECT_EQ(tree->GetCaretRow(), 0);
  EXPECT_EQ(tree->GetCheckedCount(), 0);
  EXPECT_EQ(tree->GetItemControlIndex(0), 0);
}

TEST_F(TreeViewTest, SetItemParentMovesWholeSubtreesAndKeepsThePreOrder) {
  // A, B (A), C (B), D, E (D) unless given.
  const TreeRows wide = {{L"A", -1}, {L"B", 0}, {L"C", 1}, {L"D", -1}, {L"E", 3}};
  struct Case {
    const char *what;
    TreeRows rows;
    int32_t row;
    int32_t parent;
    int32_t result;
    std::vector<std::string> shape;
  };
  const std::vector<Case> cases = {
      {"after the new parent's subtree: stays", wide, 3, 0, 3, {"A", "B<A", "C<B", "D<A", "E<D"}},
      {"to the top level where it is", wide, 1, -1, 1, {"A", "B", "C<B", "D", "E<D"}},
      {"under a parent below, with its subtree", wide, 1, 3, 2, {"A", "D", "B<D", "C<B", "E<D"}},
      {"under a parent below with a subtree", wide, 2, 3, 3, {"A", "B<A", "D", "C<D", "E<D"}},
      {"up behind the new parent's last row", wide, 4, 1, 3, {"A", "B<A", "C<B", "E<B", "D"}},
      {"up to its grandparent, before a sibling",
       {{L"A", -1}, {L"B", 0}, {L"C", 1}, {L"F", 1}}, 2, 0, 1, {"A", "C<A", "B<A", "F<B"}},
      {"top-level row 0", wide, 0, 3, 0, {"A", "B<A", "C<B", "D", "E<D"}},
      {"row past the end", wide, 5, 0, 5, {"A", "B<A", "C<B", "D", "E<D"}},
      {"parent past the end", wide, 1, 5, 1, {"A", "B<A", "C<B", "D", "E<D"}},
      {"itself", wide, 2, 2, 2, {"A", "B<A", "C<B", "D", "E<D"}},
      {"its present parent", wide, 2, 1, 2, {"A", "B<A", "C<B", "D", "E<D"}},
      {"a negative parent at the top", wide, 3, -7, 3, {"A", "B<A", "C<B", "D", "E<D"}},
      {"inside its own subtree", wide, 1, 2, 1, {"A", "B<A", "C<B", "D", "E<D"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const RCPtr<LTreeView> tree = OpenTree();
    ASSERT_FALSE(tree.IsNull());
    Build(*tree, c.rows);
    EXPECT_EQ(tree->SetItemParent(c.row, c.parent), c.result);
    EXPECT_EQ(Shape(*tree), c.shape);
    // Pre-order: every parent comes before its row, and a subtree ends where depth falls.
    for (int32_t i = 0; i < tree->GetItemCount(); ++i) {
      const int32_t parent = tree->GetParentIndex(i);
      EXPECT_LT(parent, i);
      if (parent >= 0) {
        EXPECT_LE(i, parent + tree->GetDescendantCount(parent)) << i;
      }
    }
  }
}

TEST_F(TreeViewTest, AMovedRowOpensItsNewParentAndTakesItsPlaceInTheTree) {
  const RCPtr<LTreeView> tree = OpenTree();
  Build(*tree, {{L"A", -1}, {L"B", 0}, {L"C", 1}, {L"D", -1}, {L"E", 3}});
  tree->ExpandItem(0);
  EXPECT_EQ(Hidden(*tree), (std::vector<bool>{false, false, true, false, true}));
  // E under the collapsed B: B opens through its expander and shows C and E.
  const RCPtr<LNotificationLog> log = Listen(tree);
  EXPECT_EQ(tree->SetItemParent(4, 1), 3);
  EXPECT_TRUE(tree->IsItemChecked(1));
  EXPECT_EQ(log->Count("tree NID_ITEM_CHECK_CHANGE"), 1);
  EXPECT_EQ(LastParam(*log).Index, 1);
  EXPECT_EQ(Hidden(*tree), (std::vector<bool>{false, false, false, false, false}));
  EXPECT_TRUE(ExpanderOf(*tree, 1)->IsEnabled(false));
  EXPECT_EQ(tree->GetTreeViewItem(tree->GetItemControlIndex(3))->GetRect().x -
                tree->GetTreeViewItem(tree->GetItemControlIndex(0))->GetRect().x,
            32.0);
  // D lost its only child: its expander is off.
  EXPECT_FALSE(ExpanderOf(*tree, 4)->IsEnabled(false));
  // Collapsed again, B's rows hide; E moved to the top shows at depth 0.
  tree->SetItemChecked(1, false);
  tree->UpdateSubtreeVisibility(1);
  EXPECT_TRUE(tree->IsItemHidden(3));
  EXPECT_EQ(tree->SetItemParent(3, -1), 3);
  EXPECT_EQ(Shape(*tree), (std::vector<std::string>{"A", "B<A", "C<B", "E", "D"}));
  EXPECT_EQ(tree->GetDepth(3), 0u);
  EXPECT_FALSE(tree->IsItemHidden(3));
}

}  // namespace
}  // namespace ZR::Testing
