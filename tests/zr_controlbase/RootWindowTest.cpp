// The root window's structure: sizing against the root control's limits, closing and modal
// ends, the window rectangle and DPI, the key queue, re-applied root descriptors and release.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/ControlBase/DialogInterface.h"
#include "tests/support/ControlTestSupport.h"

namespace ZR::Testing {
namespace {

// A root control that is also a dialog. It records the result it is given, so a test can tell
// whether a close request went to the dialog or to the modal loop.
class LTestDialog : public LTestControl, public IDialog {
 public:
  using LTestControl::LTestControl;
  bool EndDialog(int32_t result) override {
    mEvents.push_back("end dialog " + std::to_string(result));
    return true;
  }
};

class RootWindowTest : public ControlBaseTest {};

TEST_F(RootWindowTest, SizingKeepsAtLeastOnePixelAndTheRootControlsLimits) {
  const RCPtr<LRootWindow> window = MakeRootWindow({400, 300});
  // OnSizing corrects the size in place and returns whether it had to. With no root control yet, 0
  // by 0 becomes 1 by 1.
  SizeT<int32_t> size{0, 0};
  EXPECT_TRUE(window->OnSizing(size));
  EXPECT_EQ(size, (SizeT<int32_t>{1, 1}));
  DescriptorSpec spec{L"root"};
  // Both minimums but just the horizontal maximum are set, so a height of 150 passes unchanged
  // below while a width of 900 is cut to 500.
  spec.layout->minSizeX.absoluteOffset = 200;
  spec.layout->minSizeY.absoluteOffset = 100;
  spec.layout->maxSizeX.absoluteOffset = 500;
  InstallRoot(window, MakeDescriptor(spec));
  size = {50, 50};
  EXPECT_TRUE(window->OnSizing(size));
  EXPECT_EQ(size, (SizeT<int32_t>{200, 100}));
  size = {900, 150};
  EXPECT_TRUE(window->OnSizing(size));
  EXPECT_EQ(size, (SizeT<int32_t>{500, 150}));
  // Inside all limits, so nothing is corrected and the answer is false.
  size = {300, 150};
  EXPECT_FALSE(window->OnSizing(size));
}

TEST_F(RootWindowTest, ACloseRequestEndsADialogOrTheModalLoop) {
  const RCPtr<LRootWindow> window = MakeRootWindow();
  // Without a root control no dialog can take the request, so the window itself notes a pending
  // modal end.
  window->RequestClose();
  EXPECT_TRUE(window->IsEndModalPending());
  // The queue step hands the pending result, here 0, to the native window and clears the pending
  // state.
  window->ProcessKeyQueue(false);
  EXPECT_EQ(Native().mEndModalResults, (std::vector<int32_t>{0}));
  EXPECT_FALSE(window->IsEndModalPending());

  const RCPtr<LRootWindow> dialogWindow = MakeRootWindow();
  RCPtr<LControl> dialog;
  // Created as LTestDialog so that the window finds an IDialog in its root control.
  LControl::Create<LTestDialog>(dialog, nullptr, MakeDescriptor({L"dialog"}), dialogWindow);
  dialogWindow->SetRootControl(dialog);
  dialogWindow->RequestClose();
  // The dialog took the request with result 2, so the window leaves the modal loop alone until
  // EndModal is called explicitly.
  EXPECT_FALSE(dialogWindow->IsEndModalPending());
  EXPECT_EQ(dynamic_cast<LTestDialog &>(*dialog).mEvents, (std::vector<std::string>{"end dialog 2"}));
  EXPECT_EQ(dialogWindow->EndModal(7), S_OK);
  dialogWindow->ProcessKeyQueue(false);
  // This window was made second, hence index 1; the 7 comes from EndModal, and the dialog's 2 does
  // not appear.
  EXPECT_EQ(Native(1).mEndModalResults, (std::vector<int32_t>{7}));
}

TEST_F(RootWindowTest, GeometryReportsAndRequests) {
  const RCPtr<LRootWindow> window = MakeRootWindow({400, 300});
  InstallRoot(window, MakeDescriptor({L"root"}));
  // The window's present client rectangle: nothing to ask of the native window.
  const size_t requests = Native().mClientAreas.size();
  RectRegion dirty;
  // Empties what the setup left dirty, so that the second take shows just what SetWindowRect
  // added.
  window->TakeDirtyRegion(dirty);
  window->SetWindowRect(window->GetClientScreenRect());
  EXPECT_EQ(Native().mClientAreas.size(), requests);
  window->TakeDirtyRegion(dirty);
  EXPECT_TRUE(dirty.IsEmpty());
  window->SetWindowRect({10, 20, 300, 200});
  EXPECT_EQ(Native().mClientAreas.back(), (RectT<int32_t>{10, 20, 300, 200}));
  // Moves reach the application's hook with the rectangle before.
  window->OnWindowRectChanged({0, 0, 310, 230}, {0, 0, 1600, 1200});
  // The rectangle stored by the first call becomes the "from" of this one; both calls count as
  // moves.
  window->OnWindowRectChanged({5, 5, 310, 230}, {0, 0, 1600, 1200});
  ASSERT_EQ(mServices.mMoves.size(), 2u);
  EXPECT_EQ(mServices.mMoves[1].from, (RectT<int32_t>{0, 0, 310, 230}));
  EXPECT_EQ(window->GetWindowRect(), (RectT<int32_t>{5, 5, 310, 230}));
}

TEST_F(RootWindowTest, ADpiChangeToTheSameValuesChangesNothing) {
  const RCPtr<LRootWindow> window = MakeRootWindow({400, 300}, 144);
  DescriptorSpec spec{L"root"};
  spec.font = LFontDescriptor::Create();
  spec.font->SetSize(10.0f);
  const RCPtr<LTestControl> root = InstallRoot(window, MakeDescriptor(spec));
  // 144 / 96 gives 1.5, so the font of size 10 is made at 15.
  EXPECT_EQ(window->GetScaleFactor(), 1.5f);
  EXPECT_EQ(root->GetFont()->GetSize(), 15.0f);
  // The window already has these values. Scaling again would queue layout work and could turn 15
  // into 22.5.
  window->OnDpiChanged(144, 144);
  EXPECT_EQ(window->GetLayoutQueue().GetCount(), 0);
  EXPECT_EQ(root->GetFont()->GetSize(), 15.0f);
}

TEST_F(RootWindowTest, QueuedKeysReachTheFocusInTheIdleStep) {
  DescriptorSpec spec{L"root"};
  spec.children = {MakeDescriptor({L"field"})};
  const RCPtr<LRootWindow> window = MakeRootWindow();
  const RCPtr<LTestControl> root = InstallRoot(window, MakeDescriptor(spec));
  const RCPtr<LTestControl> field = Child(root, L"field");
  // S_OK marks the key as handled by the field.
  field->mKeyDownAnswer = S_OK;
  window->QueueKey(RCPtr<LKeyParam>(new LKeyParam(KeyCode::FromCharacter(L'a', 0), true)));
  // Queueing just stores the key; it is delivered by ProcessKeyQueue, to the field that got the
  // focus when the tree was installed.
  EXPECT_TRUE(field->mEvents.empty());
  window->ProcessKeyQueue(false);
  // 97 is the character code of "a".
  EXPECT_EQ(field->mEvents, (std::vector<std::string>{"key 97"}));
}

TEST_F(RootWindowTest, ReapplyingTheRootDescriptorKeepsTheWindowAndFillsIt) {
  const RCPtr<LRootWindow> window = MakeRootWindow({400, 300});
  DescriptorSpec before{L"root"};
  before.children = {MakeDescriptor({L"kept"}), MakeDescriptor({L"gone"})};
  const RCPtr<LTestControl> root = InstallRoot(window, MakeDescriptor(before));
  // Holding the control keeps its address from being reused, so the later pointer comparison
  // really proves identity.
  const RCPtr<LControl> kept = root->GetChild(L"kept");
  const PointT<int32_t> origin = Native().mScreenOrigin;
  DescriptorSpec after{L"root"};
  // A size unlike the window's: the root must still fill 400 by 300, and the window must neither
  // move nor shrink to 120 by 80.
  after.layout = FixedLayout(0, 0, 120, 80);
  after.children = {MakeDescriptor({L"kept"}), MakeDescriptor({L"new"})};
  EXPECT_EQ(root->ApplyDescriptor(MakeDescriptor(after)), S_OK);
  // Rectangles are read after the queued layout has run.
  window->ProcessLayoutQueue(INT32_MAX);
  EXPECT_EQ(root->GetRect(), (RectT<double>{0, 0, 400, 300}));
  EXPECT_EQ(Native().mScreenOrigin, origin);
  EXPECT_EQ(Native().mClientSize, (SizeT<int32_t>{400, 300}));
  // Children are matched by name: "kept" stays the same object, "gone" leaves and "new" is made.
  EXPECT_EQ(root->GetChild(L"kept").Get(), kept.Get());
  EXPECT_EQ(ChildNames(*root), (std::vector<std::string>{"kept", "new"}));
  // The focus of the children that left does not come back with them: the window's one focus
  // went to the root and from there into the first control made focusable under it.
  EXPECT_EQ(Narrow(window->GetFocusControl()->GetName()), "new");
  EXPECT_TRUE(root->ContainsFocus());
  EXPECT_FALSE(kept->HasFocus());
}

TEST_F(RootWindowTest, ReleasingAWindowClosesItsRootControlAndFreesBoth) {
  // A baseline, so the test compares differences and not absolute counts.
  const int live = LTestControl::Live();
  {
    RCPtr<LRootWindow> window = LRootWindow::Create(mRenderer, nullptr);
    RCPtr<LControl> root;
    DescriptorSpec spec{L"root"};
    spec.children = {MakeDescriptor({L"child"})};
    LControl::Create<LTestControl>(root, nullptr, MakeDescriptor(spec), window);
    root->SetRootWindow(window);
    window->SetRootControl(root);
    // Idle processing is still on when the window is released, and must not keep the control
    // alive.
    root->BeginIdleProcessing();
    // After this the window holds the tree; the two living controls are the root and its child.
    root = nullptr;
    EXPECT_EQ(LTestControl::Live(), live + 2);
  }
  EXPECT_EQ(LTestControl::Live(), live);
}

TEST_F(RootWindowTest, TheApplicationsFactoryMakesControlBaseRootWindows) {
  const RCPtr<IRootWindow> made = mServices.CreateRootWindow(mRenderer, nullptr);
  // The factory returns the interface, so the concrete class is checked by a cast.
  ASSERT_NE(dynamic_cast<LRootWindow *>(made.Get()), nullptr);
  made->ReleaseInternalReferences();
}

TEST_F(RootWindowTest, TheOwnerWindowIsFoundByItsNativeHandle) {
  // Its address serves as a unique handle; the value is not read.
  int mainHandle = 0;
  const RCPtr<LRootWindow> main = MakeRootWindow();
  const RCPtr<LRootWindow> dialog = MakeRootWindow();
  Native(0).mHandle = &mainHandle;
  // The dialog's native parent equals the main window's handle, which is how the owner is matched.
  // The main window has no parent set and so finds none.
  Native(1).mParent = &mainHandle;
  EXPECT_EQ(dialog->GetOwnerRootWindow().Get(), main.Get());
  EXPECT_TRUE(main->GetOwnerRootWindow().IsNull());
}

}  // namespace
}  // namespace ZR::Testing
