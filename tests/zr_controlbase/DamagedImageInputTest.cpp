// A control whose part image turns out damaged when the part is made draws nothing there, but
// still takes the pointer over the part's rectangle, as it would with its image: a damaged
// image of the pads' states must not leave every pad dead to the mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "tests/support/ControlTestSupport.h"
#include "tests/support/PngBytes.h"
#include "tests/support/TempFolder.h"

namespace ZR::Testing {
namespace {

class DamagedImageInputTest : public ControlBaseTest {
 protected:
  // A look of a transparent client part and, when docked, the image part docked at the top left
  // at its own size; else the image part as the client part over the whole control.
  static RCPtr<LLookDescriptor> LookOf(const RCPtr<LVisualPartDescriptor> &image, bool docked) {
    if (!docked) {
      DockingInfo whole;
      whole.dockedEdges = kDockLeft | kDockTop | kDockRight | kDockBottom;
      return RCPtr<LLookDescriptor>(
          new LLookDescriptor(LLookDescriptorBase::Create(LDockedPart::Create(image, whole), nullptr, nullptr)));
    }
    DockingInfo corner;
    corner.dockedEdges = kDockLeft | kDockTop;
    LNonClientList::DockedParts parts;
    parts.AddItem(LDockedPart::Create(image, corner));
    const RCPtr<LLookDescriptor> clear = SolidLook(0x00000000);
    return RCPtr<LLookDescriptor>(new LLookDescriptor(
        LLookDescriptorBase::Create(clear->GetClientPart(), LNonClientList::Create(parts), nullptr)));
  }

  // Whether a press and release at the point click the control.
  bool Clicks(const RCPtr<LTestControl> &control, PointT<int32_t> point) {
    const RCPtr<LNotificationLog> log(new LNotificationLog());
    log->Listen(control, kNidLeftClick);
    CFakeWindowServices &native = *mNative.back();
    native.mCursor = point;
    native.mButtons |= kButtonLeft;
    mWindow->OnMouseButton(kMouseActionPress, kButtonLeft, 0, point, 0);
    native.mButtons &= ~kButtonLeft;
    mWindow->OnMouseButton(kMouseActionRelease, kButtonLeft, 0, point, 0);
    return !log->mNames.empty();
  }

  RCPtr<LRootWindow> mWindow;
};

TEST_F(DamagedImageInputTest, AControlWhosePartImageFailedTakesClicksOverThePartsRectangle) {
  Platform::Testing::TempFolder folder;
  const std::string file = folder / "states.png";
  Platform::Testing::WriteText(file, UninflatablePng(20, 20));
  ImageFileRef ref;
  ref.file = FromUtf8(file);
  ref.width = 20;
  ref.height = 20;
  RCPtr<LVisualPartDescriptor> image;
  LVisualPartDescriptor::CreateFromImage(image, ref, kResizeStretch, nullptr, 1.0f, ImageFileRef());

  struct SCase {
    const char *what;
    bool docked;
    PointT<int32_t> point;  // in the window; the control lies at (10, 10), 60 x 40
    bool clicked;
  };
  const SCase cases[] = {
      {"the client part, in the middle", false, {40, 30}, true},
      {"the client part, at its far corner", false, {69, 49}, true},
      {"the docked part", true, {15, 15}, true},
      {"the docked part, at its far corner", true, {29, 29}, true},
      {"beside the docked part, over the clear client part", true, {31, 29}, false},
  };
  ::testing::internal::CaptureStderr();
  for (const SCase &c : cases) {
    SCOPED_TRACE(c.what);
    DescriptorSpec pad{L"pad"};
    pad.layout = FixedLayout(10, 10, 60, 40);
    pad.looks = {LookOf(image, c.docked)};
    DescriptorSpec root{L"root"};
    root.looks = {SolidLook(0xFFFFFFFF)};
    root.children = {MakeDescriptor(pad)};
    mWindow = MakeRootWindow({100, 80});
    const RCPtr<LTestControl> made = InstallRoot(mWindow, MakeDescriptor(root));
    EXPECT_EQ(Clicks(Child(made, L"pad"), c.point), c.clicked);
  }
  // The image is named once, as it failed to decode.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "image not drawn: " + file + ": image data that does not inflate: invalid block type\n");
}

}  // namespace
}  // namespace ZR::Testing
