// The droppers from fixtures/dropper: made by the presets panel ("presets") as its child, they
// drag from the press on, are offered to the pad grid ("padGrid", which takes only droppers
// carrying an LHolder<int>) and leave their parent when the drag ends, dropped or not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/Controls/Dropper.h"
#include "ZRFramework/ObjectBase/Holder.h"
#include "tests/zr_controls/ControlsTestSupport.h"

namespace ZR::Testing {
namespace {

// A drop target as the editor's pad grid is one: it reads the data of droppers that carry a
// number and ignores every other dragged control. It records the hooks of LTestControl.
class LDropRecorder : public LTestControl {
 public:
  using LTestControl::LTestControl;

  static const int *NumberOf(const RCPtr<LControl> &dragged) {
    const LDropper *dropper = dynamic_cast<const LDropper *>(dragged.Get());
    if (dropper == nullptr) return nullptr;
    const LHolder<int> *holder = dynamic_cast<const LHolder<int> *>(dropper->GetDragData().Get());
    return holder == nullptr ? nullptr : holder->GetValuePtr();
  }
  bool AcceptsDrop(const RCPtr<LControl> &dragged) override {
    return mAcceptsDrop && NumberOf(dragged) != nullptr;
  }
  ZRRESULT OnDrop(const RCPtr<LControl> &dragged) override {
    mEvents.push_back("drop " + std::to_string(*NumberOf(dragged)));
    return S_OK;
  }
};

constexpr wchar_t kDropRecorderClass[] = L"Tests.DropRecorder";

void RegisterDropperClasses(LControlFactory &factory) {
  RegisterStandardControlClasses(factory);
  factory.RegisterControlClass(kDropRecorderClass, &LControl::Create<LDropRecorder>);
}

class DropperTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    LoadFixture("dropper");
    mFactory->RegisterControlClass(kDropRecorderClass, &LControl::Create<LDropRecorder>);
    mRoot = OpenRoot(L"dropperWindow");
    ASSERT_FALSE(mRoot.IsNull());
    mPresets = Recorder(L"presets");
    mPadGrid = Recorder(L"padGrid");
    mPadGrid->mAcceptsDrop = true;
  }

  RCPtr<LDropRecorder> Recorder(const wchar_t *name) {
    RCPtr<LDropRecorder> recorder(dynamic_cast<LDropRecorder *>(mRoot->GetChild(name).Get()));
    EXPECT_FALSE(recorder.IsNull()) << Narrow(name);
    return recorder;
  }

  // What the presets panel does when a preset's drag begins: the dropper of that kind made as its
  // child from the top-level descriptor.
  RCPtr<LControl> MakeDropper(const wchar_t *name) {
    RCPtr<LControl> dropper;
    mFactory->CreateControl(dropper, mFactory->GetDescriptor(name, nullptr), mPresets);
    Window().ProcessLayoutQueue(INT32_MAX);
    EXPECT_FALSE(dropper.IsNull()) << Narrow(name);
    return dropper;
  }

  static RCPtr<LHolder<int>> Number(int value) {
    RCPtr<LHolder<int>> holder = LHolder<int>::Create();
    *holder->GetValuePtr() = value;
    return holder;
  }

  RCPtr<LControl> mRoot;
  RCPtr<LDropRecorder> mPresets;
  RCPtr<LDropRecorder> mPadGrid;
};

TEST_F(DropperTest, TheFixturePassesTheDescriptorLint) {
  const std::string text = ControlsFixtureText("dropper");
  std::vector<DescriptorLint::Finding> findings = DescriptorLint::Lint(text, {});
  const std::vector<DescriptorLint::Finding> created =
      DescriptorLint::CheckCreation(text, &RegisterDropperClasses);
  findings.insert(findings.end(), created.begin(), created.end());
  for (const DescriptorLint::Finding &finding : findings) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(DropperTest, TheDragStartsAtThePressAndTheDropperLeavesItsParentEitherWay) {
  const struct {
    const char *label;
    const wchar_t *dropper;
    bool startedByPanel;  // the panel starts the drag while the button is down on the panel
    bool overTarget;      // released over the pad grid, else over the bare window
    std::vector<std::string> gridEvents;
  } cases[] = {
      {"pressed, dropped on the grid", L"drumPadDropper", false, true,
       {"enter drumPadDropper", "over drumPadDropper", "drop 3", "leave drumPadDropper"}},
      {"started by the panel, dropped on the grid", L"drumPadDropper", true, true,
       {"enter drumPadDropper", "over drumPadDropper", "drop 3", "leave drumPadDropper"}},
      {"pressed, released over nothing", L"drumPadDropper", false, false, {}},
      {"file dropper, which the grid does not take", L"fileDropper", true, true, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    mPadGrid->mEvents.clear();
    const RCPtr<LControl> dropper = MakeDropper(c.dropper);
    ASSERT_FALSE(dropper.IsNull());
    if (LDropper *withData = dynamic_cast<LDropper *>(dropper.Get())) {
      withData->SetDragData(Number(3));
    }
    // Hidden in its descriptor, shown once made; it never takes the focus.
    EXPECT_TRUE(dropper->IsShown(true));
    EXPECT_TRUE(dropper->IsNotFocusable(false));
    const RectT<double> start = dropper->GetRect();
    const PointT<int32_t> centre = CentreOf(*dropper);
    if (c.startedByPanel) {
      Press({centre.x, 150});  // on the panel, below the dropper
      ASSERT_EQ(dropper->OnDragStart(kButtonLeft, static_cast<int32_t>(start.width / 2),
                                     static_cast<int32_t>(start.height / 2)),
                S_OK);
    } else {
      Press(centre);
    }
    EXPECT_NE(dropper->GetConditions() & kConditionLeftDragging, 0u) << "no drag at the press";
    EXPECT_FALSE(dropper->HasFocus());
    // The first movement already moves it.
    MoveTo({centre.x + 3, centre.y + 2});
    EXPECT_EQ(dropper->GetRect().x, start.x + 3);
    EXPECT_EQ(dropper->GetRect().y, start.y + 2);
    const PointT<int32_t> end = c.overTarget ? PointT<int32_t>{270, 80} : PointT<int32_t>{150, 250};
    MoveTo(end);
    Release(end);
    EXPECT_EQ(mPadGrid->mEvents, c.gridEvents);
    EXPECT_FALSE(dropper->IsShown(false));
    Idle();
    EXPECT_TRUE(dropper->GetParent().IsNull());
    EXPECT_EQ(mPresets->GetChildCount(), 0);
  }
}

TEST_F(DropperTest, FilesFromTheShellOverADropperGoToItsParent) {
  mPresets->mAcceptsFiles = true;
  const RCPtr<LControl> dropper = MakeDropper(L"drumPadDropper");
  ASSERT_FALSE(dropper.IsNull());
  StringArrayT<wchar_t, char> files;
  files.AddItem(L"/tmp/drums.TRX88");
  Window().SetDragData(files);
  EXPECT_TRUE(Window().OnFileDragOver(CentreOf(*dropper)));
  EXPECT_EQ(Window().OnFileDrop(), S_OK);
  EXPECT_EQ(mPresets->mEvents, (std::vector<std::string>{"files 1"}));
  Window().ClearDragData();
}

TEST_F(DropperTest, ADropperWithoutParentOnlyEndsItsDrag) {
  // A dropper that is a window's root control has no parent to leave.
  const RCPtr<LControl> dropper = OpenRoot(L"drumPadDropper", {100, 100});
  ASSERT_FALSE(dropper.IsNull());
  const PointT<int32_t> centre = CentreOf(*dropper);
  Press(centre);
  MoveTo({centre.x + 5, centre.y});
  Release({centre.x + 5, centre.y});
  Idle();
  EXPECT_EQ(Window().GetRootControl().Get(), dropper.Get());
  EXPECT_TRUE(dropper->GetParent().IsNull());
}

}  // namespace
}  // namespace ZR::Testing
