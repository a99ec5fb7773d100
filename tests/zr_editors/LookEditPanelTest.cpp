// The look panel, from fixtures/lookPanel ("originalLook" edits base looks, "overrideLook" the
// overrides of a look-list entry): looks shown, what the panels give back (a look, or overrides
// written onto an entry), the client area and text switches with the sections they open, each
// edit rebuilt and told to the owner once, the default text rectangle, the client offsets'
// limits, and the request to copy the text to the other looks.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ZRFramework/ControlBase/Colorizer.h"
#include "ZRFramework/ControlBase/DockedPart.h"
#include "ZRFramework/ControlBase/LookDescriptor.h"
#include "ZRFramework/ControlBase/LookTextDescriptor.h"
#include "ZRFramework/Controls/ColorizerColorSelectorPanel.h"
#include "ZRFramework/Controls/EditorPanelSupport.h"
#include "ZRFramework/Controls/FontSelectionPanel.h"
#include "ZRFramework/Controls/LookEditPanel.h"
#include "ZRFramework/Controls/NonClientListEditPanel.h"
#include "ZRFramework/Controls/PartEditPanel.h"
#include "tests/zr_editors/LookPanelsTestSupport.h"

namespace ZR::Testing {
namespace {

// Puts looks into two edit panels of one fixture window, edits their child controls as a user
// would, and checks what comes back. A test hands a look to SetLook, reaches boxes and switches
// through the path helpers, and reads the result with GetLook, the part and text getters, or
// ApplyOverrides. Owner notifications are counted from the call to Watch on and reset by
// ForgetChanges, so the place of those calls decides what a count covers. Section sizes are
// animated, so Open lets the window settle before it measures them.
class LookEditPanelTest : public LookPanelsTest {
 protected:
  // The assertions sit in SetUp because a fatal failure here keeps the test body from running, so
  // the tests can use both panels without checking them for null again.
  void SetUp() override {
    LookPanelsTest::SetUp();
    ASSERT_FALSE(OpenFixture("lookPanel", {820, 1900}).IsNull());
    mOriginal = At<LLookEditPanel>(mRoot, {L"originalLook"});
    mOverride = At<LLookEditPanel>(mRoot, {L"overrideLook"});
    ASSERT_FALSE(mOriginal.IsNull() || mOverride.IsNull());
  }
  // The panel references are given up before the base tears its window down, so the fixture itself
  // keeps neither panel alive beyond that point.
  void TearDown() override {
    mOriginal.Reset();
    mOverride.Reset();
    PanelsTest::TearDown();
  }

  // Finds a switch in the header of its section. Just the client area switch lives in the first
  // header; any other name is looked up in the text header, which also holds "buttonIsEnabled" and
  // "buttonCopyToAllOtherLooks". A switch added to the client area header needs its own case here.
  static RCPtr<LButton> Toggle(const RCPtr<LLookEditPanel> &panel, const wchar_t *name) {
    const RCPtr<LControl> at(panel.Get());
    // Wrapping the name in a std::wstring compares characters; comparing the two wide pointers
    // would compare addresses.
    if (std::wstring(name) == L"buttonOverrideClientAreaDefinition") {
      return At<LButton>(at, {L"panelClientAreaDefinition", L"panelHeader", name});
    }
    return At<LButton>(at, {L"panelTextDescriptor", L"panelHeader", name});
  }
  static RCPtr<LNumericUpDown> ClientOffset(const RCPtr<LLookEditPanel> &panel,
                                            const wchar_t *name) {
    return At<LNumericUpDown>(
        RCPtr<LControl>(panel.Get()),
        {L"panelClientAreaDefinition", L"panelClientPosition", L"panelEditPosition", name});
  }
  static RCPtr<LControl> TextEditor(const RCPtr<LLookEditPanel> &panel) {
    return At(RCPtr<LControl>(panel.Get()), {L"panelTextDescriptor", L"panelEditTextDescriptor"});
  }
  // An edge has two boxes, a relative size and an absolute one, so the caller names both the edge
  // panel and the box in it.
  static RCPtr<LNumericUpDown> Edge(const RCPtr<LLookEditPanel> &panel, const wchar_t *edge,
                                    const wchar_t *box) {
    return At<LNumericUpDown>(TextEditor(panel), {edge, box});
  }
  // The text rectangle the up-downs show: "left: rel abs, top, right, bottom, alignments".
  static std::string TextRectangle(const RCPtr<LLookEditPanel> &panel) {
    std::string text;
    for (const wchar_t *edge :
         {L"relativeAbsolutePanelTextLeft", L"relativeAbsolutePanelTextTop",
          L"relativeAbsolutePanelTextRight", L"relativeAbsolutePanelTextBottom"}) {
      // The relative size is read as displayed text, which pins its four decimals as well: 0.1
      // with an absolute 3 comes out as "0.1000 3, ". The absolute size is read as an integer.
      text += Narrow(Edge(panel, edge, L"numericUpDownRelativeSize")->GetTextBox()->GetText()) +
              " " + std::to_string(EditorIntegerOf(Edge(panel, edge, L"numericUpDownAbsSize"))) +
              ", ";
    }
    for (const wchar_t *name : {L"numericUpDownHAlignment", L"numericUpDownVAlignment"}) {
      text += Narrow(At<LNumericUpDown>(TextEditor(panel), {name})->GetTextBox()->GetText()) + " ";
    }
    // Drops the blank after the second alignment, so that the result ends like "0.500 1.000".
    text.pop_back();
    return text;
  }
  // Which sections are open once the animations have run: the client area switch (its width),
  // the client offsets, the part panel's name row, the text switch (its width), the text
  // editor; and whether "buttonIsEnabled" and "buttonCopyToAllOtherLooks" are visible.
  std::string Open(const RCPtr<LLookEditPanel> &panel) {
    // Without this the sizes below could be taken halfway through an animation, when a closing
    // section still has some height.
    Settle();
    const RCPtr<LControl> at(panel.Get());
    std::string open;
    // Switches fold away in width and sections in height, hence the different measure for each
    // digit. As an example, "1001010" reads: client switch there, offsets and part row closed,
    // text switch there, text editor closed, "buttonIsEnabled" visible, copy button not.
    open += Toggle(panel, L"buttonOverrideClientAreaDefinition")->GetRect().width > 0 ? "1" : "0";
    for (const RCPtr<LControl> &section :
         {At(at, {L"panelClientAreaDefinition", L"panelClientPosition"}),
          At(at, {L"panelClientAreaDefinition", L"panelPart", L"panelNameCollapseButton"})}) {
      open += section->GetRect().height > 0 ? "1" : "0";
    }
    open += Toggle(panel, L"buttonOverrideTextDescriptor")->GetRect().width > 0 ? "1" : "0";
    open += TextEditor(panel)->GetRect().height > 0 ? "1" : "0";
    open += Toggle(panel, L"buttonIsEnabled")->IsShown(false) ? "1" : "0";
    open += Toggle(panel, L"buttonCopyToAllOtherLooks")->IsShown(false) ? "1" : "0";
    return open;
  }

  RCPtr<LLookEditPanel> mOriginal;
  RCPtr<LLookEditPanel> mOverride;
};

TEST_F(LookEditPanelTest, ABaseLookComesBackAsTheSameLookAndIsShownWithoutTellingTheOwner) {
  // Different values for each offset and for both text axes make a mix-up of edges or axes show.
  // The horizontal axis {0.1, 3, 0.9, -3, 0.5} must appear as left "0.1000 3", right "0.9000 -3"
  // and first alignment "0.500".
  const ConstRCPtr<LLookDescriptorBase> base =
      MakeBase(ClientPart(Fill(0xFF203040), 1, 2, -3, -4), nullptr,
               Text(0xFF00FF00, {0.1f, 3, 0.9f, -3, 0.5f}, {0.0f, 1, 1.0f, -1, 1.0f}));
  // Watching starts before SetLook, so the zero below proves that showing a look is not reported
  // as an edit.
  Watch(RCPtr<LControl>(mOriginal.Get()));
  EXPECT_EQ(mOriginal->SetLook(Entry(base), false, nullptr), S_OK);
  EXPECT_EQ(Changes(), 0);
  EXPECT_EQ(EditorIntegerOf(ClientOffset(mOriginal, L"numericUpDownClientOffsetLeft")), 1);
  EXPECT_EQ(EditorIntegerOf(ClientOffset(mOriginal, L"numericUpDownClientOffsetBottom")), -4);
  EXPECT_EQ(TextRectangle(mOriginal), "0.1000 3, 0.0000 1, 0.9000 -3, 1.0000 -1, 0.500 1.000");
  EXPECT_EQ(Open(mOriginal), "0110111") << "a base look's switches are on and out of sight";
  ConstRCPtr<LLookDescriptor> look;
  EXPECT_EQ(mOriginal->GetLook(look), S_OK);
  ASSERT_FALSE(look.IsNull());
  // Compares pointers: an unedited base look has to come back as the very same object, not as an
  // equal copy.
  EXPECT_EQ(look->GetBase().Get(), base.Get());
  EXPECT_TRUE(look->GetTextOverride().IsNull());
  // A base look is no entry's overrides.
  const RCPtr<LLookDescriptor> entry = Entry(base);
  EXPECT_EQ(mOriginal->ApplyOverrides(entry), E_INVALIDARG);
}

TEST_F(LookEditPanelTest, ABaseLookWithoutTextShowsTheDefaultRectangleAndSwitchingItOnBuildsOne) {
  const ConstRCPtr<LLookDescriptorBase> base =
      MakeBase(ClientPart(Fill(0xFF203040), 0, 0, 0, 0), nullptr, nullptr);
  mOriginal->SetLook(Entry(base), false, nullptr);
  // The colour is set after SetLook, while the look has no text and the editor is closed. It must
  // still end up in the text that the switch builds later.
  At<LColorizerColorSelectorPanel>(TextEditor(mOriginal), {L"colorSelectorPanelFontPartColorizor"})
      ->SetColor(ColorRGBA(0xFF112233));
  EXPECT_FALSE(Toggle(mOriginal, L"buttonIsEnabled")->IsOn());
  // With no text to show, the boxes hold the default: the whole area from 0 to 1 in both
  // directions, drawn in by 2 at each edge, with both alignments 0.
  EXPECT_EQ(TextRectangle(mOriginal), "0.0000 2, 0.0000 2, 1.0000 -2, 1.0000 -2, 0.000 0.000");
  EXPECT_EQ(Open(mOriginal), "0110010");
  // Watching begins only now, so the preparation above does not count towards the changes expected
  // from the switch.
  Watch(RCPtr<LControl>(mOriginal.Get()));

  Switch(Toggle(mOriginal, L"buttonIsEnabled"), true);
  EXPECT_EQ(Changes(), 1);
  EXPECT_EQ(Open(mOriginal), "0110111");
  // The new text is put together from what the editor shows: the default rectangle, the colour set
  // beforehand and the font panel's font. The part it is given stretches and is 4 wide.
  const ConstRCPtr<LLookTextDescriptor> &text = mOriginal->GetTextDescriptor();
  ASSERT_FALSE(text.IsNull());
  const TextPlacement &placement = text->GetPlacement();
  EXPECT_EQ(placement.x, (TextAxisPlacement{0.0f, 2, 1.0f, -2, 0.0f}));
  EXPECT_EQ(placement.y, (TextAxisPlacement{0.0f, 2, 1.0f, -2, 0.0f}));
  ASSERT_FALSE(text->GetTextPart().IsNull());
  EXPECT_EQ(text->GetTextPart()->GetColorizer()->GetColor().ToARGB(), 0xFF112233u);
  EXPECT_EQ(text->GetTextPart()->GetWidth(), 4);
  EXPECT_EQ(text->GetTextPart()->GetResize(), kResizeStretch);
  RCPtr<LFontDescriptor> shownFont;
  bool inherits = true;
  At<LFontSelectionPanel>(TextEditor(mOriginal), {L"font"})->GetFont(shownFont, inherits);
  // The font is compared by value with the one the font panel hands out, since that panel may be
  // asked for it at any time.
  EXPECT_TRUE(text->GetFont()->IsEqual(shownFont.Get()));

  // Off again: a base look then has no text.
  Switch(Toggle(mOriginal, L"buttonIsEnabled"), false);
  // The count was not reset after switching on, so 2 means one notification for each of the two
  // switches.
  EXPECT_EQ(Changes(), 2);
  EXPECT_TRUE(mOriginal->GetTextDescriptor().IsNull());
}

TEST_F(LookEditPanelTest, EachEditRebuildsTheLookAndTellsTheOwnerOnce) {
  const ConstRCPtr<LLookDescriptorBase> base =
      MakeBase(ClientPart(Fill(0xFF203040), 0, 0, 0, 0), nullptr,
               Text(0xFF000000, {0.0f, 2, 1.0f, -2, 0.0f}, {0.0f, 2, 1.0f, -2, 0.0f}));
  // The reference font is there for the last case: once the size override is switched on, the
  // text's font must report this font's size of 10.
  RCPtr<LFontDescriptor> reference = LFontDescriptor::Create();
  reference->SetFaceName(L"DejaVu Sans");
  reference->SetSize(10.0f);
  mOriginal->SetLook(Entry(base), false, ConstRCPtr<LFontDescriptor>(reference.Get()));
  Watch(RCPtr<LControl>(mOriginal.Get()));
  // Each case pairs an edit made through a child control with a check on the object the panel has
  // rebuilt. The checks go through the getters again because a rebuilt part or text may be a new
  // object.
  const struct {
    const char *what;
    std::function<void()> edit;
    std::function<bool()> shows;
  } cases[] = {
      {"a client offset",
       [&] { Enter(ClientOffset(mOriginal, L"numericUpDownClientOffsetTop"), 6); },
       [&] { return mOriginal->GetClientPart()->GetDocking().offsetTop == 6; }},
      {"the client part's size",
       [&] {
         Enter(At<LNumericUpDown>(RCPtr<LControl>(mOriginal.Get()),
                                  {L"panelClientAreaDefinition", L"panelPart", L"panelPartEditor",
                                   L"panelPartSize", L"numericUpDownWidth"}),
               9);
       },
       [&] { return mOriginal->GetClientPart()->GetPart()->GetWidth() == 9; }},
      {"an edge of the text",
       [&] {
         Enter(Edge(mOriginal, L"relativeAbsolutePanelTextRight", L"numericUpDownAbsSize"), -7);
       },
       [&] { return mOriginal->GetTextDescriptor()->GetPlacement().x.absoluteEnd == -7; }},
      {"the text's alignment",
       [&] { Enter(At<LNumericUpDown>(TextEditor(mOriginal), {L"numericUpDownVAlignment"}), 0.5); },
       [&] { return mOriginal->GetTextDescriptor()->GetPlacement().y.alignment == 0.5f; }},
      {"the text's colour",
       [&] {
         // The hex text carries alpha first. Expecting 0x80FF0000 back shows that the half
         // transparency survives typing and is not replaced by opaque.
         TypeAndValidate(
             At<LTextBox>(TextEditor(mOriginal),
                          {L"colorSelectorPanelFontPartColorizor", L"hexPanel", L"textBox"}),
             L"80FF0000");
       },
       [&] {
         return mOriginal->GetTextDescriptor()
                    ->GetTextPart()
                    ->GetColorizer()
                    ->GetColor()
                    .ToARGB() == 0x80FF0000u;
       }},
      {"the text's font size",
       [&] {
         const RCPtr<LControl> font(
             At<LFontSelectionPanel>(TextEditor(mOriginal), {L"font"}).Get());
         Switch(At<LButton>(font, {L"buttonOverrideFontSize"}), true);
       },
       [&] { return mOriginal->GetTextDescriptor()->GetFont()->GetSize() == 10.0f; }},
  };
  // The edits pile up on one panel, as SetLook is not called again; just the count starts afresh,
  // so a second notification from a single edit would show as 2.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ForgetChanges();
    c.edit();
    EXPECT_EQ(Changes(), 1);
    EXPECT_TRUE(c.shows());
  }
}

TEST_F(LookEditPanelTest, TheClientOffsetsStayInsideTheControl) {
  mOriginal->SetLook(Entry(MakeBase(ClientPart(Fill(0xFF203040), 0, 0, 0, 0), nullptr, nullptr)),
                     false, nullptr);
  // Left and top accept 0 to 9999, right and bottom -9999 to 0, so an offset can only point
  // inwards. A value beyond a limit is moved to it: -5 on the left becomes 0, 12000 at the top
  // becomes 9999.
  const struct {
    const wchar_t *name;
    double typed;
    int32_t shown;
  } cases[] = {
      {L"numericUpDownClientOffsetLeft", -5, 0},
      {L"numericUpDownClientOffsetTop", 12000, 9999},
      {L"numericUpDownClientOffsetRight", 5, 0},
      {L"numericUpDownClientOffsetBottom", -12000, -9999},
      {L"numericUpDownClientOffsetRight", -12, -12},
  };
  // The order matters for the right offset, which is typed twice: 5 is cut to 0, then -12 is
  // accepted and is the value the docking must hold after the loop.
  for (const auto &c : cases) {
    Enter(ClientOffset(mOriginal, c.name), c.typed);
    EXPECT_EQ(EditorIntegerOf(ClientOffset(mOriginal, c.name)), c.shown) << Narrow(c.name);
  }
  const DockingInfo &docking = mOriginal->GetClientPart()->GetDocking();
  EXPECT_EQ(docking.dockedEdges, 15);
  EXPECT_EQ(docking.offsetRight, -12);
  // Typing offsets must leave the client part without a fixed width or height, so that its size
  // keeps following the control.
  EXPECT_FALSE(docking.hasWidth || docking.hasHeight);
}

TEST_F(LookEditPanelTest, OverridesShownAndWrittenBackOntoTheEntry) {
  const ConstRCPtr<LLookDescriptorBase> base =
      MakeBase(ClientPart(Fill(0xFF203040), 0, 0, 0, 0), nullptr,
               Text(0xFF000000, {0.0f, 2, 1.0f, -2, 0.0f}, {0.0f, 2, 1.0f, -2, 0.0f}));
  const RCPtr<LLookDescriptor> entry = Entry(base);
  // The shared empty descriptor means "overridden with no text", which differs from a null
  // override, where the text of the base look applies. That is why the text switch below is on
  // while "buttonIsEnabled" is off.
  entry->SetTextOverride(EmptyTextDescriptor());
  mOverride->SetLook(ConstRCPtr<LLookDescriptor>(entry.Get()), true, nullptr);
  EXPECT_FALSE(Toggle(mOverride, L"buttonOverrideClientAreaDefinition")->IsOn());
  EXPECT_TRUE(Toggle(mOverride, L"buttonOverrideTextDescriptor")->IsOn());
  EXPECT_FALSE(Toggle(mOverride, L"buttonIsEnabled")->IsOn());
  EXPECT_EQ(Open(mOverride), "1001010");
  // The variable is filled beforehand to show that a refused GetLook leaves the caller's pointer
  // alone.
  ConstRCPtr<LLookDescriptor> untouched = entry;
  EXPECT_EQ(mOverride->GetLook(untouched), E_INVALIDARG);
  EXPECT_EQ(untouched.Get(), entry.Get());
  EXPECT_EQ(mOverride->ApplyOverrides(nullptr), E_INVALIDARG);
  Watch(RCPtr<LControl>(mOverride.Get()));

  // Rebuilt without a change of the text, the text is explicitly none again.
  const RCPtr<LLookDescriptor> target = Entry(base);
  // The alignment box takes the value although the text editor is closed. The edit is reported,
  // but as the text is still switched off, no real text may come out of it.
  Enter(At<LNumericUpDown>(TextEditor(mOverride), {L"numericUpDownHAlignment"}), 0.25);
  EXPECT_EQ(Changes(), 1);
  EXPECT_EQ(mOverride->ApplyOverrides(target), S_OK);
  EXPECT_EQ(target->GetTextOverride().Get(), EmptyTextDescriptor().Get());
  EXPECT_TRUE(target->GetClientPartOverride().IsNull());
  EXPECT_TRUE(target->GetNonClientListOverride().IsNull());

  // Each step gives the edit, the sections open afterwards in the digits of Open, and what
  // ApplyOverrides must have written.
  const struct {
    const char *what;
    std::function<void()> edit;
    const char *open;
    std::function<bool()> written;
  } cases[] = {
      {"the client area overridden",
       [&] { Switch(Toggle(mOverride, L"buttonOverrideClientAreaDefinition"), true); }, "1111010",
       [&] { return target->GetClientPartOverride().Get() == base->GetClientPart().Get(); }},
      // Told at once: the owner must not close without it.
      {"the client area no more",
       [&] { Switch(Toggle(mOverride, L"buttonOverrideClientAreaDefinition"), false); }, "1001010",
       [&] { return target->GetClientPartOverride().IsNull(); }},
      {"the text shown", [&] { Switch(Toggle(mOverride, L"buttonIsEnabled"), true); }, "1001111",
       [&] {
         // Not null and not the shared empty descriptor: only then does the entry carry a real
         // text of its own.
         return !target->GetTextOverride().IsNull() &&
                target->GetTextOverride().Get() != EmptyTextDescriptor().Get();
       }},
      {"the text no more overridden",
       [&] { Switch(Toggle(mOverride, L"buttonOverrideTextDescriptor"), false); }, "1001000",
       [&] { return target->GetTextOverride().IsNull(); }},
  };
  // Panel and target are carried from case to case. So when an override is switched off,
  // ApplyOverrides has to clear what the case before wrote, not merely skip it.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ForgetChanges();
    c.edit();
    EXPECT_EQ(Changes(), 1);
    EXPECT_EQ(Open(mOverride), c.open);
    EXPECT_EQ(mOverride->ApplyOverrides(target), S_OK);
    EXPECT_TRUE(c.written());
  }
}

TEST_F(LookEditPanelTest, AnOverriddenNonClientListIsWrittenBackAndAnInheritedOneIsNot) {
  LNonClientList::DockedParts parts;
  parts.AddItem(LDockedPart::Create(Fill(0xFF0000FF), ClientDocking(0, 0, 0, 0)));
  const ConstRCPtr<LNonClientList> list = LNonClientList::Create(parts);
  const ConstRCPtr<LLookDescriptorBase> base =
      MakeBase(ClientPart(Fill(0xFF203040), 0, 0, 0, 0), list, nullptr);
  const RCPtr<LLookDescriptor> entry = Entry(base);
  // The three states of an override: null inherits the base's list, the shared empty list
  // overrides it with nothing, and a list of its own is written back as the same object.
  const struct {
    ConstRCPtr<LNonClientList> own;
    ConstRCPtr<LNonClientList> written;
  } cases[] = {{nullptr, nullptr}, {EmptyNonClientList(), EmptyNonClientList()}, {list, list}};
  for (const auto &c : cases) {
    entry->SetNonClientListOverride(c.own);
    mOverride->SetLook(ConstRCPtr<LLookDescriptor>(entry.Get()), true, nullptr);
    const RCPtr<LLookDescriptor> target = Entry(base);
    // The target starts with an override, so in the first case the expected null can only come
    // from ApplyOverrides clearing it.
    target->SetNonClientListOverride(list);
    EXPECT_EQ(mOverride->ApplyOverrides(target), S_OK);
    EXPECT_EQ(target->GetNonClientListOverride().Get(), c.written.Get());
  }
}

TEST_F(LookEditPanelTest, TheCopyButtonAsksTheOwnerToCopyTheText) {
  mOriginal->SetLook(
      Entry(MakeBase(ClientPart(Fill(0xFF203040), 0, 0, 0, 0), nullptr,
                     Text(0xFF000000, {0.0f, 2, 1.0f, -2, 0.0f}, {0.0f, 2, 1.0f, -2, 0.0f}))),
      false, nullptr);
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(RCPtr<LControl>(mOriginal.Get()), kNidCopyTextDescriptorReq);
  // Listening for value changes as well makes the comparison below strict: one request and no
  // value change, because copying the text to other looks does not edit this one.
  log->Listen(RCPtr<LControl>(mOriginal.Get()), kNidValueChange);
  // The click needs the header in its final layout, with the copy button already visible.
  Settle();
  ClickOn(*Toggle(mOriginal, L"buttonCopyToAllOtherLooks"));
  EXPECT_EQ(log->mNames, std::vector<std::string>{"originalLook NID_COPY_TEXT_DESCRIPTOR_REQ"});
}

TEST_F(LookEditPanelTest, ATextPartWithoutAColorizerShowsOpaqueBlack) {
  String path(L"::Knob.png");
  ImageFileRef image;
  image.file = path;
  image.width = 4;
  image.height = 4;
  RCPtr<LVisualPartDescriptor> imagePart;
  // An image part created with a null colorizer gives the text a part that has no colour to read.
  LVisualPartDescriptor::CreateFromImage(imagePart, image, kResizeStretch, nullptr, 1.0f,
                                         ImageFileRef());
  ASSERT_FALSE(imagePart.IsNull());
  TextPlacement placement;
  placement.x = {0.0f, 2, 1.0f, -2, 0.0f};
  placement.y = placement.x;
  const ConstRCPtr<LLookTextDescriptor> text(new LLookTextDescriptor(
      placement, ConstRCPtr<LVisualPartDescriptor>(imagePart.Get()), nullptr));
  const RCPtr<LColorizerColorSelectorPanel> colour = At<LColorizerColorSelectorPanel>(
      TextEditor(mOriginal), {L"colorSelectorPanelFontPartColorizor"});
  // Another colour is put in first, so that a SetLook which left the selector untouched would be
  // noticed: 0xFF123456 would remain in place of opaque black.
  colour->SetColor(ColorRGBA(0xFF123456));
  mOriginal->SetLook(Entry(MakeBase(ClientPart(Fill(0xFF203040), 0, 0, 0, 0), nullptr, text)),
                     false, nullptr);
  ColorRGBA shown;
  colour->GetColor(shown);
  EXPECT_EQ(shown.ToARGB(), 0xFF000000u);
}

}  // namespace
}  // namespace ZR::Testing
