// Looks: placing the client part, the docked parts and the label box for a size and scale, the
// setters' results and caches, hit colours, and the three drawing passes read back from the cairo
// renderer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/Look.h"
#include "ZRFramework/Utilities/Graphics/PngDecoder.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "tests/support/PngBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/FixedAdvanceMeasurementRenderer.h"
#include "tests/support/RendererServicesDouble.h"
#include "tests/zr_skin/PaintTestSupport.h"
#include "tests/zr_skin/SkinTestSupport.h"

namespace ZR::Testing {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

// The offsets are given in left, top, right, bottom order and are added to the docked edges, so
// insets on the right and bottom are negative.
DockingInfo Docking(int32_t edges, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  DockingInfo docking;
  docking.dockedEdges = edges;
  docking.offsetLeft = left;
  docking.offsetTop = top;
  docking.offsetRight = right;
  docking.offsetBottom = bottom;
  return docking;
}

// A look-list entry over a base look of these components.
RCPtr<LLookDescriptor> Entry(const ConstRCPtr<LDockedPart> &client,
                             const std::vector<ConstRCPtr<LDockedPart>> &docked = {},
                             const ConstRCPtr<LLookTextDescriptor> &text = nullptr) {
  // Without docked parts the list stays null; an empty list is not created.
  ConstRCPtr<LNonClientList> list;
  if (!docked.empty()) {
    LNonClientList::DockedParts parts;
    for (const ConstRCPtr<LDockedPart> &part : docked) parts.AddItem(part);
    list = LNonClientList::Create(parts);
  }
  return RCPtr<LLookDescriptor>(
      new LLookDescriptor(LLookDescriptorBase::Create(client, list, text)));
}

// A client part pinned to all four sides with the same inset on each. For inset 2 in a look 100
// wide, the left edge is at 2 and the right at 100 - 2 = 98.
ConstRCPtr<LDockedPart> Client(uint32_t color, int32_t inset) {
  return LDockedPart::Create(FillPart(Solid(color), 1, 1),
                             Docking(15, inset, inset, -inset, -inset));
}

// The five numbers of an axis placement are the start fraction and offset, the end fraction and
// offset, and the alignment. The fractions are of the look's size and the offsets are in unscaled
// pixels.
ConstRCPtr<LLookTextDescriptor> Text(const TextAxisPlacement &x, const TextAxisPlacement &y,
                                     const ConstRCPtr<LVisualPartDescriptor> &part) {
  TextPlacement placement;
  placement.x = x;
  placement.y = y;
  return ConstRCPtr<LLookTextDescriptor>(new LLookTextDescriptor(placement, part, nullptr));
}

// Takes right and bottom edges, whereas the RectT values expected in these tests are position,
// width and height.
RectRegion Region(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  RectRegion region;
  region.AddRect(left, top, right, bottom);
  return region;
}

TEST(LookPlacementTest, ClientPartInsetsScaleWithTheLook) {
  const RCPtr<LLook> look = LLook::Create(Entry(Client(kBlue, 2)), false);
  look->SetSize(100, 50);
  // Width 100 - 2 - 2 = 96 and height 50 - 2 - 2 = 46. At scale 1.5 the inset grows to 3, giving
  // 94 and 44, while the look's own size stays 100 by 50.
  EXPECT_EQ(look->GetClientRect(), (RectT<int32_t>{2, 2, 96, 46}));
  EXPECT_EQ(look->SetScale(1.5f), S_OK);
  EXPECT_EQ(look->GetClientRect(), (RectT<int32_t>{3, 3, 94, 44}));
  // Setting the scale it already has reports S_FALSE, so S_OK here means that something changed.
  EXPECT_EQ(look->SetScale(1.5f), S_FALSE);
}

TEST(LookPlacementTest, DockedParts) {
  struct Case {
    const char *what;
    int32_t edges;
    SizeT<int32_t> part;
    SizeT<int32_t> look;
    RectT<int32_t> expected;
  };
  // Opposite edges stretch a part between them, one edge holds it at its own size, and an axis
  // with no edge centres it. The centred case gives (25 - 10) / 2 = 7.5, cut to 7, and (10 - 4) /
  // 2 = 3. The "left only" case centres vertically at (20 - 8) / 2 = 6.
  const Case cases[] = {
      {"top, right and bottom", kDockTop | kDockRight | kDockBottom, {21, 21}, {120, 21}, {99, 0, 21, 21}},
      {"on no edge: centred by whole pixels", 0, {10, 4}, {25, 10}, {7, 3, 10, 4}},
      {"left only", kDockLeft, {6, 8}, {30, 20}, {0, 6, 6, 8}},
      {"left and right: stretched between", kDockLeft | kDockRight | kDockTop, {6, 8}, {30, 20},
       {0, 0, 30, 8}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const ConstRCPtr<LDockedPart> docked =
        LDockedPart::Create(FillPart(Solid(kRed), c.part.width, c.part.height), Docking(c.edges, 0, 0, 0, 0));
    const RCPtr<LLook> look = LLook::Create(Entry(Client(kBlue, 0), {docked}), false);
    look->SetSize(c.look.width, c.look.height);
    // Asserted rather than expected, because the next line indexes the list.
    ASSERT_EQ(look->GetNonClientRects().size(), 1u);
    EXPECT_EQ(look->GetNonClientRects()[0], c.expected);
  }
}

TEST(LookPlacementTest, LabelBoxFollowsSizeAndScale) {
  const RCPtr<LLook> look = LLook::Create(
      Entry(Client(kBlue, 0), {}, Text({0.25f, 2, 0.75f, -2, 0.5f}, {0, 0, 1, 0, 0}, nullptr)),
      false);
  look->SetScale(2.0f);
  look->SetSize(100, 30);
  // The start is 100 * 0.25 + 2 * 2 = 29 and the end is 100 * 0.75 - 2 * 2 = 71, so the box is 42
  // wide. The scale multiplies the offsets but not the fractions.
  EXPECT_EQ(look->GetTextOrigin().x, 29);
  EXPECT_EQ(look->GetLabel()->GetBoxSize(), (SizeT<int32_t>{42, 30}));
  EXPECT_EQ(look->GetLabel()->GetXAlignment(), 0.5f);
  EXPECT_EQ(look->GetTextRect(100, 30), (RectT<float>{29, 0, 42, 30}));
  // The relative extent is the difference of the fractions alone, 0.75 - 0.25 = 0.5 across and 1 -
  // 0 = 1 down; offsets and scale play no part.
  EXPECT_EQ(look->GetTextRelativeExtent(), (SizeT<float>{0.5f, 1.0f}));
}

TEST(LookPlacementTest, ScaleOfAnUnplacedLookIsOnlyStored) {
  const RCPtr<LLook> look = LLook::Create(Entry(Client(kBlue, 2)), false);
  // With no size yet there is nothing to place, so the rectangles stay zero although the call
  // reports a change. The stored scale takes effect at SetSize: the inset becomes 4 and 20 - 8
  // leaves 12.
  EXPECT_EQ(look->SetScale(2.0f), S_OK);
  EXPECT_EQ(look->GetSize(), (SizeT<int32_t>{0, 0}));
  EXPECT_EQ(look->GetClientRect(), (RectT<int32_t>{}));
  look->SetSize(20, 20);
  EXPECT_EQ(look->GetClientRect(), (RectT<int32_t>{4, 4, 12, 12}));
}

TEST(LookPlacementTest, NoTextOverrideDropsTheLabel) {
  const RCPtr<LLookDescriptor> entry =
      Entry(Client(kBlue, 0), {}, Text({0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}, nullptr));
  // The override is read when a look is created, so a look is made before and another after
  // setting it. Code that uses GetLabel must allow for null.
  EXPECT_FALSE(LLook::Create(entry, false)->GetLabel().IsNull());
  entry->SetTextOverride(EmptyTextDescriptor());
  EXPECT_TRUE(LLook::Create(entry, false)->GetLabel().IsNull());
  EXPECT_EQ(LLook::Create(entry, false)->SetText(L"x"), S_FALSE) << "no label: 1";
}

TEST(LookPlacementTest, TextAndFontChangesEmptyTheLabelOnce) {
  CRendererServicesDouble services;
  // Declared after the services it points to, so it is destroyed before them.
  const CAutoApplicationServices installed(&services);
  services.mMeasurementRenderer = new CFixedAdvanceMeasurementRenderer();
  const RCPtr<LLook> look = LLook::Create(
      Entry(Client(kBlue, 0), {}, Text({0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}, nullptr)), true);
  look->SetSize(50, 50);
  EXPECT_TRUE(look->GetLabel()->IsWrapping());
  // SetText and SetFont use the results the other way round from SetScale: S_FALSE means the label
  // was changed and its lines dropped, S_OK that nothing had to be done.
  EXPECT_EQ(look->SetText(L"words"), S_FALSE);
  // Asking for the line count makes the label lay out its lines. Without this, HasLines below
  // could not show whether the layout was kept.
  look->GetLabel()->GetLineCount();
  EXPECT_EQ(look->SetText(L"words"), S_OK);
  EXPECT_TRUE(look->GetLabel()->HasLines()) << "the same text keeps the layout";

  const ConstRCPtr<LFont> font = LFont::GetFont(L"Fixed Advance Test Face", 10.0f, 0);
  EXPECT_EQ(look->SetFont(font), S_FALSE);
  look->GetLabel()->GetLineCount();
  // The face name differs only in case, which counts as the same font, so the lines are kept.
  // Changing the last argument from 0 to 1 below is a real change and empties them.
  EXPECT_EQ(look->SetFont(LFont::GetFont(L"fixed advance test face", 10.0f, 0)), S_OK);
  EXPECT_TRUE(look->GetLabel()->HasLines());
  EXPECT_EQ(look->SetFont(LFont::GetFont(L"Fixed Advance Test Face", 10.0f, 1)), S_FALSE);
  EXPECT_FALSE(look->GetLabel()->HasLines());
}

TEST(LookPlacementTest, HitColourLooksThroughTransparentNonClientParts) {
  // The colour has alpha 0, so at (5, 5) the hit passes through this part to the blue client
  // beneath. The red part covers x from 30 to 40, and (20, 15) lies outside both.
  const ConstRCPtr<LDockedPart> clear =
      LDockedPart::Create(FillPart(Solid(0x00FF0000), 10, 10), Docking(kDockLeft | kDockTop, 0, 0, 0, 0));
  const ConstRCPtr<LDockedPart> solid = LDockedPart::Create(
      FillPart(Solid(kRed), 10, 10), Docking(kDockRight | kDockTop, 0, 0, 0, 0));
  const RCPtr<LLook> look = LLook::Create(Entry(Client(kBlue, 0), {clear, solid}), false);
  look->SetSize(40, 20);
  EXPECT_EQ(look->GetColorAtPoint({5, 5}), kBlue);
  EXPECT_EQ(look->GetColorAtPoint({35, 5}), kRed);
  EXPECT_EQ(look->GetColorAtPoint({20, 15}), kBlue);
}

class LookDrawTest : public PaintTest {};

TEST_F(LookDrawTest, PartsDrawThroughTheUpdateRegionOnly) {
  const ConstRCPtr<LDockedPart> frame = LDockedPart::Create(
      FillPart(Solid(kRed), 4, 4), Docking(kDockLeft | kDockTop | kDockBottom, 0, 0, 0, 0));
  // The inset of 5 leaves a one-pixel gap beside the frame, which is 4 wide. The client covers x 5
  // to 55 and y 5 to 35, and the frame runs the full height of 40.
  const RCPtr<LLook> look = LLook::Create(Entry(Client(kBlue, 5), {frame}), false);
  look->SetSize(60, 40);
  // Narrower than the look but taller, so a missing pixel at x 40 is due to the region, and one at
  // y 37 to the client's own edge.
  const RectRegion update = Region(0, 0, 30, 60);
  EXPECT_EQ(look->DrawNonClientParts(mRenderer, update), S_OK);
  EXPECT_EQ(look->DrawClientPart(mRenderer, update), S_OK);
  EXPECT_EQ(Pixel(1, 20), kRed);
  EXPECT_EQ(Pixel(2, 38), kRed);
  EXPECT_EQ(Pixel(20, 20), kBlue);
  EXPECT_EQ(Pixel(4, 2), 0x00000000u) << "between the frame and the inset client";
  EXPECT_EQ(Pixel(40, 20), 0x00000000u) << "outside the update region";
  EXPECT_EQ(Pixel(20, 37), 0x00000000u) << "below the client part";
}

TEST_F(LookDrawTest, PartsFollowTheRenderersOrigin) {
  const RCPtr<LLook> look = LLook::Create(Entry(Client(kBlue, 0)), false);
  look->SetSize(10, 10);
  // Moves the origin to (30, 20), so the look's 10 by 10 area lands there and (5, 5) stays
  // untouched. PopState undoes the push before the pixels are read.
  mRenderer->PushClip({30, 20, 50, 40}, {0, 0, 50, 40}, nullptr, true);
  look->DrawClientPart(mRenderer, Region(0, 0, kWidth, kHeight));
  mRenderer->PopState();
  EXPECT_EQ(Pixel(35, 25), kBlue);
  EXPECT_EQ(Pixel(5, 5), 0x00000000u);
}

// A part whose image has sound framing, every checksum right, and image data that cannot
// inflate, is found bad only when it is made: it draws nothing but still takes the hit over its
// rectangle, the rest of the look paints, one line names the file, and the file is not decoded
// again for another part.
TEST_F(LookDrawTest, APartWhoseImageCannotBeDecodedDrawsNothingAndTheRestPaints) {
  Platform::Testing::TempFolder folder;
  const std::string file = folder / "marks.png";
  Platform::Testing::WriteText(file, UninflatablePng(20, 60));
  // The width is a parameter so that two different parts can be built on one file, which is what
  // lets the test see whether the file is decoded again.
  const auto imagePart = [&](int32_t width) {
    ImageFileRef image;
    image.file = FromUtf8(file);
    image.width = width;
    image.height = 60;
    RCPtr<LVisualPartDescriptor> part;
    LVisualPartDescriptor::CreateFromImage(part, image, kResizeStretch, nullptr, 1.0f, ImageFileRef());
    return part;
  };
  const auto look = [&](int32_t width) {
    const ConstRCPtr<LDockedPart> marks =
        LDockedPart::Create(imagePart(width), Docking(kDockLeft | kDockTop | kDockBottom, 0, 0, 0, 0));
    const ConstRCPtr<LDockedPart> edge =
        LDockedPart::Create(FillPart(Solid(kRed), 20, 60), Docking(kDockRight | kDockTop | kDockBottom, 0, 0, 0, 0));
    // The client is inset by 20, the width of the wider image part, so the strip on the left is
    // not covered by blue and shows whether the image painted anything.
    const RCPtr<LLook> made = LLook::Create(Entry(Client(kBlue, 20), {marks, edge}), false);
    made->SetSize(kWidth, kHeight);
    return made;
  };
  // The counter is already running when this test starts, so the check below is against this value
  // plus one, not against an absolute count.
  const uint64_t decodes = GetPngDecodeCount();
  ::testing::internal::CaptureStderr();
  // Both looks are created after the capture begins, so a message written during creation or
  // drawing is caught. The exact comparison below fails if the second look repeats the line.
  const RCPtr<LLook> first = look(20);
  const RCPtr<LLook> second = look(10);
  for (const RCPtr<LLook> &drawn : {first, second}) {
    EXPECT_EQ(drawn->DrawNonClientParts(mRenderer, Region(0, 0, kWidth, kHeight)), S_OK);
    EXPECT_EQ(drawn->DrawClientPart(mRenderer, Region(0, 0, kWidth, kHeight)), S_OK);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "image not drawn: " + file + ": image data that does not inflate: invalid block type\n");
  EXPECT_EQ(GetPngDecodeCount(), decodes + 1);
  EXPECT_EQ(Pixel(5, 30), 0x00000000u) << "where the image would be";
  EXPECT_EQ(Pixel(40, 30), kBlue);
  EXPECT_EQ(Pixel(70, 30), kRed);
  // The undecodable part answers with opaque white instead of letting the hit fall through.
  EXPECT_EQ(first->GetColorAtPoint({5, 30}), kWhite) << "a hit where the image would be";
  // The second part is 10 wide and the client starts at 20, so x 15 belongs to neither and the
  // alpha is 0.
  EXPECT_EQ(second->GetColorAtPoint({15, 30}) >> 24, 0u) << "no hit beside the narrower part";
  EXPECT_EQ(first->GetColorAtPoint({40, 30}), kBlue);
  EXPECT_EQ(first->GetColorAtPoint({70, 30}), kRed);
}

// Label text has to be measured before it can be drawn, so this fixture installs application
// services that offer the drawing renderer for measuring as well.
class LookTextDrawTest : public PaintTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, because the renderer it provides is handed to the services on
    // the next line.
    PaintTest::SetUp();
    mServices.mMeasurementRenderer = mRenderer;
  }

  // The client is fully transparent, so pixels with any alpha come from the text. The box is 10
  // pixels in from each side, and the long unwrapped row of wide letters is there to press against
  // its edges.
  RCPtr<LLook> LabelLook(const ConstRCPtr<LVisualPartDescriptor> &textPart) {
    const RCPtr<LLook> look = LLook::Create(
        Entry(Client(0x00000000, 0), {}, Text({0, 10, 1, -10, 0}, {0, 10, 1, -10, 0}, textPart)),
        false);
    look->SetSize(kWidth, kHeight);
    look->SetFont(LFont::GetFont(L"DejaVu Sans", 28.0f, 1));
    look->SetText(L"WWWWWWWWWW");
    return look;
  }

  CRendererServicesDouble mServices;
  // Must stay below mServices: members are built in order and destroyed in reverse, so the
  // services exist for as long as they are installed.
  CAutoApplicationServices mInstalled{&mServices};
};

TEST_F(LookTextDrawTest, LabelTextStaysInsideItsBox) {
  const RCPtr<LLook> look = LabelLook(FillPart(Solid(kWhite), 2, 2));
  EXPECT_EQ(look->DrawLabelText(mRenderer, Region(0, 0, kWidth, kHeight), {0, 0}), S_OK);
  int32_t inside = 0;
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const bool inBox = x >= 10 && x < kWidth - 10 && y >= 10 && y < kHeight - 10;
      if ((Pixel(x, y) >> 24) == 0) continue;
      if (!inBox) {
        // Stops at the first stray pixel, since text that escapes its box would otherwise report a
        // failure for each one.
        ADD_FAILURE() << "text outside its box at " << x << "," << y;
        return;
      }
      ++inside;
      const uint32_t pixel = Pixel(x, y);
      // Faint pixels at the edges of the glyphs are skipped. From half opacity upwards each
      // channel must be nearly white, the colour of the text part.
      if ((pixel >> 24) >= 0x80) {
        for (const int shift : {0, 8, 16}) {
          EXPECT_GE((pixel >> shift) & 0xFF, 0xE0u) << "the text part's colour at " << x << "," << y;
        }
      }
    }
  }
  // Guards against passing with nothing drawn, as the loop finds no fault in an empty picture.
  EXPECT_GT(inside, 50);
}

TEST_F(LookTextDrawTest, TextOfBitmapOrGradientCannotBeDrawn) {
  struct Case {
    const char *what;
    RCPtr<LVisualPartDescriptor> part;
    const char *detail;
    const char *line;
  };
  // Text can take its colour from a solid fill, but a part backed by a bitmap raises an error.
  // Both cases expect the same message.
  const Case cases[] = {
      {"bitmap", BitmapPart(CoordinateBitmap(2, 2)),
       "Domain Error : Bitmap fill for text foreground part not yet implemented. : "
       "ZR::LLook::DrawLabelText : ZRFramework/ControlBase/Look",
       "Line 297"},
      // A gradient part is drawn from the bitmap its colorizer made.
      {"gradient", FillPart(VerticalGradient(kRed, kBlue), 2, 2),
       "Domain Error : Bitmap fill for text foreground part not yet implemented. : "
       "ZR::LLook::DrawLabelText : ZRFramework/ControlBase/Look",
       "Line 297"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const RCPtr<LLook> look = LabelLook(c.part);
    const std::string text = RaisedText(
        [&] { look->DrawLabelText(mRenderer, Region(0, 0, kWidth, kHeight), {0, 0}); });
    // Searching backwards from position 0 matches at the start alone, so this is a prefix test.
    // The line number is looked for separately, anywhere in the text.
    EXPECT_EQ(text.rfind(c.detail, 0), 0u) << text;
    EXPECT_NE(text.find(c.line), std::string::npos) << text;
    // DrawLabelText leaves by an error here, so an empty stack of saved states shows that the clip
    // is restored on that path too.
    EXPECT_EQ(mContext->GetSavedStates().size(), 0u) << "the clip is given back";
  }
}

}  // namespace
}  // namespace ZR::Testing
