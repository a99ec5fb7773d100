// The graph from fixtures/graph: "graph" with a 10 x 10 point template anchored at its centre,
// "bareGraph" without a template but with a child of its own. Points are plain controls the
// test attaches, as an owner would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/Controls/Graph.h"
#include "tests/zr_controls/ControlsTestSupport.h"

namespace ZR::Testing {
namespace {

class GraphTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    LoadFixture("graph");
    mRoot = OpenRoot(L"graphWindow");
    ASSERT_FALSE(mRoot.IsNull());
    mGraph = Graph(L"graph");
    ASSERT_FALSE(mGraph.IsNull());
  }

  RCPtr<LGraph> Graph(const wchar_t *name) {
    RCPtr<LGraph> graph(dynamic_cast<LGraph *>(mRoot->GetChild(name).Get()));
    EXPECT_FALSE(graph.IsNull()) << Narrow(name);
    return graph;
  }
  // A point attached with the template, moved so that its rectangle starts at (x, y): the
  // template's anchor is its centre.
  RCPtr<LControl> AddPoint(const wchar_t *name, double x, double y) {
    const RCPtr<LControl> point(new LControl(nullptr, name));
    EXPECT_EQ(mGraph->AddChild(point, nullptr), S_OK) << Narrow(name);
    MovePoint(*point, x, y);
    return point;
  }
  static void MovePoint(LControl &point, double x, double y) {
    for (int32_t axis = 0; axis < 2; ++axis) {
      AnchoredPosition position;
      SizePlacement size;
      ASSERT_EQ(point.GetPositionPlacement(axis, position, size), S_OK);
      position.placement.absoluteOffset = (axis == 0 ? x : y) + 5;
      point.SetPositionPlacement(axis, position, size);
    }
  }
  // The lines a paint of the whole window draws, as "(x1, y1)-(x2, y2)" in graph coordinates.
  std::vector<std::string> PaintedLines() {
    const RCPtr<LRenderContextInfo> context = mRenderer->MakeContext();
    mRenderer->RenderStart(context);
    RectRegion region;
    region.AddRect(0, 0, 400, 300);
    Window().Paint(region);
    mRenderer->RenderFinish(context);
    const PointT<double> graphOrigin = mGraph->GetRootPosition();
    std::vector<std::string> lines;
    for (const LRecordingRenderer::Drawing &drawing : mRenderer->TakeDrawings()) {
      if (drawing.name != "DrawLine") continue;
      EXPECT_EQ(drawing.origin, graphOrigin);
      EXPECT_EQ(drawing.color.red + drawing.color.green + drawing.color.blue, 0.0f);
      EXPECT_EQ(drawing.color.alpha, 1.0f);
      const RectT<double> &r = drawing.rect;
      lines.push_back("(" + std::to_string(static_cast<int>(r.x)) + ", " +
                      std::to_string(static_cast<int>(r.y)) + ")-(" +
                      std::to_string(static_cast<int>(r.x + r.width)) + ", " +
                      std::to_string(static_cast<int>(r.y + r.height)) + ")");
    }
    return lines;
  }

  RCPtr<LControl> mRoot;
  RCPtr<LGraph> mGraph;
};

TEST_F(GraphTest, TheFixturePassesTheDescriptorLint) {
  for (const DescriptorLint::Finding &finding : LintControlsFixture("graph")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(GraphTest, ThePointTemplateIsNoChild) {
  ASSERT_FALSE(mGraph->GetPointTemplate().IsNull());
  EXPECT_EQ(Narrow(mGraph->GetPointTemplate()->GetControlName()), "pointTemplate");
  EXPECT_TRUE(mGraph->GetChild(L"pointTemplate").IsNull());
  EXPECT_EQ(mGraph->GetChildCount(), 0);
  EXPECT_EQ(mGraph->GetPoints().GetCount(), 0);
  // Without a template a graph's children are just children, never points.
  const RCPtr<LGraph> bare = Graph(L"bareGraph");
  EXPECT_TRUE(bare->GetPointTemplate().IsNull());
  EXPECT_FALSE(bare->GetChild(L"marker").IsNull());
  EXPECT_EQ(bare->GetPoints().GetCount(), 0);
}

TEST_F(GraphTest, LinesJoinThePointsAtTheTemplatesAnchor) {
  const RCPtr<LControl> first = AddPoint(L"p1", 10, 10);
  EXPECT_TRUE(PaintedLines().empty()) << "one point draws nothing";
  AddPoint(L"p2", 50, 30);
  AddPoint(L"p3", 90, 10);
  EXPECT_EQ(first->GetRect(), (RectT<double>{10, 10, 10, 10}));
  EXPECT_EQ(first->GetLookCount(), 1) << "the template's look";
  EXPECT_EQ(PaintedLines(),
            (std::vector<std::string>{"(15, 15)-(55, 35)", "(55, 35)-(95, 15)"}));
}

TEST_F(GraphTest, AMovedPointIsReportedAndTheLinesFollowIt) {
  AddPoint(L"p1", 10, 10);
  const RCPtr<LControl> second = AddPoint(L"p2", 50, 30);
  AddPoint(L"p3", 90, 10);
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(RCPtr<LControl>(mGraph.Get()), kNidGraphPointMoved);

  AnchoredPosition position;
  SizePlacement size;
  ASSERT_EQ(second->GetPositionPlacement(1, position, size), S_OK);
  position.placement.absoluteOffset = 105;
  second->SetPositionPlacement(1, position, size);
  ASSERT_EQ(log->mNames, std::vector<std::string>{"graph NID_GRAPH_POINT_MOVED"});
  EXPECT_EQ(log->mPayloads[0].Get(), static_cast<const LRefCountedObject *>(second.Get()));
  EXPECT_EQ(PaintedLines(),
            (std::vector<std::string>{"(15, 15)-(55, 105)", "(55, 105)-(95, 15)"}));

  // A point that leaves the graph is no longer joined.
  second->Close();
  EXPECT_EQ(mGraph->GetPoints().GetCount(), 2);
  EXPECT_EQ(PaintedLines(), std::vector<std::string>{"(15, 15)-(95, 15)"});
}

TEST_F(GraphTest, AddChildTakesTemplatesByExactNameAndPointsOnlyWithLooks) {
  const RCPtr<LControlDescriptor> original = mGraph->GetPointTemplate();
  const RCPtr<LControlDescriptor> capitals = original->CreateSubControlDescriptor(L"POINTTEMPLATE");
  const RCPtr<LControlDescriptor> renamed = original->CreateSubControlDescriptor(L"pointTemplate");
  const RCPtr<LGraph> bare = Graph(L"bareGraph");
  const RCPtr<LControl> orphan(new LControl(nullptr, L"orphan"));

  EXPECT_EQ(mGraph->AddChild(nullptr, capitals), E_FAIL);
  EXPECT_EQ(mGraph->GetPointTemplate().Get(), original.Get());
  EXPECT_EQ(mGraph->AddChild(nullptr, nullptr), E_FAIL);
  EXPECT_EQ(mGraph->AddChild(nullptr, renamed), S_OK);
  EXPECT_EQ(mGraph->GetPointTemplate().Get(), renamed.Get());
  EXPECT_EQ(mGraph->GetChildCount(), 0) << "a template is never created";

  // Without a template there is nothing to make a point from.
  EXPECT_EQ(bare->AddChild(orphan, nullptr), E_FAIL);
  EXPECT_TRUE(orphan->GetParent().IsNull());
  EXPECT_EQ(bare->GetPoints().GetCount(), 0);
  // With a descriptor of its own it joins as the base attaches it.
  EXPECT_EQ(bare->AddChild(orphan, renamed), S_OK);
  EXPECT_EQ(orphan->GetParent().Get(), bare.Get());
  ASSERT_EQ(bare->GetPoints().GetCount(), 1);
  EXPECT_EQ(bare->GetPoints().GetConstPtrAt(0)->Get(), orphan.Get());
}

TEST_F(GraphTest, APointWithALayoutOfItsOwnKeepsIt) {
  // The bare graph's marker (6 x 6 at the origin, no anchor) moves over as a point.
  const RCPtr<LGraph> bare = Graph(L"bareGraph");
  const RCPtr<LControl> marker = bare->GetChild(L"marker");
  ASSERT_EQ(marker->SetParent(nullptr), S_OK);
  ASSERT_EQ(mGraph->AddChild(marker, nullptr), S_OK);
  EXPECT_EQ(marker->GetRect(), (RectT<double>{0, 0, 6, 6}));
  EXPECT_EQ(mGraph->GetPoints().GetCount(), 1);
  // The template's descriptor itself is left as it was.
  EXPECT_EQ(mGraph->GetPointTemplate()->GetLayout()->sizeX.absoluteOffset, 10);
}

}  // namespace
}  // namespace ZR::Testing
