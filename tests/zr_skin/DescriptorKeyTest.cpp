// Descriptor keys are part of the stored application descriptor: each kind's key text, down to
// the character, for descriptors as the stored descriptor has them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ZRFramework/ControlBase/DockedPart.h"
#include "ZRFramework/ControlBase/FontDescriptor.h"
#include "ZRFramework/ControlBase/LookDescriptor.h"
#include "ZRFramework/ControlBase/LookTextDescriptor.h"
#include "tests/zr_skin/SkinTestSupport.h"

namespace ZR::Testing {
namespace {

// The keys below write this colour in lower-case hex with its alpha first, as 0xff1c2428.
constexpr uint32_t kDarkSlate = 0xFF1C2428;

// Applies the setter to a newly created font, so fields the setter leaves alone show their
// defaults in the key: -1 for the style and both overflows, 0 for the size and the relative flag.
RCPtr<LFontDescriptor> Font(const std::function<void(LFontDescriptor &)> &set) {
  RCPtr<LFontDescriptor> font = LFontDescriptor::Create();
  set(*font);
  return font;
}

// The two axes hold different values, and y has a whole number among its fractions, so mixing up
// axes or fields changes the encoded text. Several expected keys below embed that text, so
// changing a value here breaks them all.
TextPlacement ExamplePlacement() {
  TextPlacement placement;
  placement.x = {0.04f, 0, 0.96f, 0, 0.0f};
  placement.y = {0.15f, 2, 0.85f, 0, 0.5f};
  return placement;
}

// The key is a function rather than a finished string, so each descriptor is built when its test
// runs, not while the static table is initialized.
struct KeyCase {
  const char *what;
  std::function<std::wstring()> key;
  const wchar_t *expected;
};

class DescriptorKeyTest : public testing::TestWithParam<KeyCase> {};

// The left side is a std::wstring, so the comparison is by characters, not by pointer. The case's
// description is printed on failure because the generated test names carry only an index.
TEST_P(DescriptorKeyTest, KeyIsTheStoredText) {
  EXPECT_EQ(GetParam().key(), GetParam().expected) << GetParam().what;
}

// Each expected text is a literal, never assembled from the code under test, so a change to
// separators, number formatting or field order fails here.
const KeyCase kKeyCases[] = {
    {"image part named after its key, recoloured by a named colorizer",
     [] {
       RCPtr<LVisualPartDescriptor> part;
       // The folder is dropped from the name. The rectangle at 91, 175 of size 85 by 7 is written
       // as top 175, left 91, bottom 175 + 7 = 182, right 91 + 85 = 176, then width and height.
       // The colorizer appears by its name, Black, not by its colour value.
       LVisualPartDescriptor::CreateFromImage(part, {L"Skins/CE.png", 91, 175, 85, 7},
                                              kResizeStretch, NamedSolid(L"Black", 0xFF000000),
                                              1.0f, ImageFileRef());
       return W(part->GetName());
     },
     L"*CE.png:175:91:182:176:85:7:0:Black:1::0:0:0:0"},
    {"colour fill", [] { return W(FillPart(Solid(kDarkSlate), 1166, 799)->ToString()); },
     L":0:0:0:0:1166:799:0:*0:0xff1c2428:1::0:0:0:0"},
    {"alpha modulation with its digits",
     [] { return W(FillPart(Solid(kDarkSlate), 2, 2, kResizeTile, 0.1f)->ToString()); },
     L":0:0:0:0:2:2:1:*0:0xff1c2428:0.10000000149011611938::0:0:0:0"},
    {"anonymous look over a docked fill",
     [] {
       DockingInfo client;
       // The four edge flags add up to the 15 that opens the key after the star; the next case
       // leaves out the right edge and gets 11.
       client.dockedEdges = kDockLeft | kDockTop | kDockRight | kDockBottom;
       const RCPtr<LLookDescriptorBase> look = LLookDescriptorBase::Create(
           LDockedPart::Create(FillPart(Solid(kDarkSlate), 1166, 799), client), nullptr, nullptr);
       return W(look->GetName());
     },
     L"*15:0:0:0:0:*:0:0:0:0:1166:799:0:*0:0xff1c2428:1::0:0:0:0"},
    {"docked part with its own width",
     [] {
       DockingInfo docking;
       docking.dockedEdges = kDockLeft | kDockTop | kDockBottom;
       // With this flag set the key gains a W1 field after the four zeros; the fully docked case
       // above has no such field.
       docking.hasWidth = true;
       docking.width = 1;
       return W(LDockedPart::Create(FillPart(NamedSolid(L"Red", 0xFFFF0000), 18, 18, kResizeTile),
                                    docking)
                    ->ToString());
     },
     L"11:0:0:0:0:W1:*:0:0:0:0:18:18:1:Red:1::0:0:0:0"},
    {"text placement", [] { return W(ExamplePlacement().ToBase64()); },
     L"CtcjPQAAAACPwnU/AAAAAAAAAACamRk+AgAAAJqZWT8AAAAAAAAAPw=="},
    {"default font", [] { return W(LFontDescriptor::Create()->ToString()); }, L":-1:0:0::-1:-1"},
    {"whole font size",
     [] { return W(Font([](LFontDescriptor &f) { f.SetSize(12.0f); })->ToString()); },
     L":-1:12:0::-1:-1"},
    {"relative font size",
     [] {
       return W(Font([](LFontDescriptor &f) {
                  // A fractional size keeps only the digits it needs, 1.5, and the relative flag
                  // follows it as 1; the whole size above is written as 12 without a decimal
                  // point.
                  f.SetSize(1.5f);
                  f.SetSizeRelative(true);
                })->ToString());
     },
     L":-1:1.5:1::-1:-1"},
    {"font size widened from a float",
     [] { return W(Font([](LFontDescriptor &f) { f.SetSize(0.1f); })->ToString()); },
     L":-1:0.10000000149011611938:0::-1:-1"},
    {"every font field",
     [] {
       // The setters run in key order except that size and its flag are left out, which is why 0:0
       // stands between style 3 and the decoration.
       return W(Font([](LFontDescriptor &f) {
                  f.SetFaceName(L"Liberation Sans");
                  f.SetStyle(3);
                  f.SetTextDecoration(L"underline");
                  f.SetXOverflow(2);
                  f.SetYOverflow(0);
                })->ToString());
     },
     L"Liberation Sans:3:0:0:underline:2:0"},
    {"text with the default font has two fields",
     [] {
       // A null font adds neither a field nor a trailing separator: the key ends with the part's
       // own text.
       const LLookTextDescriptor text(ExamplePlacement(), FillPart(Solid(kDarkSlate), 1, 1),
                                      nullptr);
       return W(text.ToString());
     },
     L"CtcjPQAAAACPwnU/AAAAAAAAAACamRk+AgAAAJqZWT8AAAAAAAAAPw==:*:0:0:0:0:1:1:0:*0:0xff1c2428:1:"
     L":0:0:0:0"},
    {"text with a bold font carries the font's key",
     [] {
       // Three colons meet here: one after the placement, one after the empty part field, and one
       // that opens the font's key, whose face name is empty.
       const LLookTextDescriptor text(ExamplePlacement(), nullptr,
                                      Font([](LFontDescriptor &f) { f.SetStyle(1); }));
       return W(text.ToString());
     },
     L"CtcjPQAAAACPwnU/AAAAAAAAAACamRk+AgAAAJqZWT8AAAAAAAAAPw==:::1:0:0::-1:-1"},
};

INSTANTIATE_TEST_SUITE_P(StoredKeys, DescriptorKeyTest, testing::ValuesIn(kKeyCases));

// Both looks pass null as the second argument, and no empty field marks its place: the text's key
// comes straight after the docked part's, behind a single colon.
TEST(LookKeyTest, TextFollowsTheClientPartWithoutAList) {
  DockingInfo client;
  client.dockedEdges = 15;
  const ConstRCPtr<LDockedPart> docked = LDockedPart::Create(FillPart(Solid(kDarkSlate), 5, 5), client);
  const ConstRCPtr<LLookTextDescriptor> text(new LLookTextDescriptor(ExamplePlacement(), nullptr, nullptr));
  const RCPtr<LLookDescriptorBase> plain = LLookDescriptorBase::Create(docked, nullptr, nullptr);
  const RCPtr<LLookDescriptorBase> withText = LLookDescriptorBase::Create(docked, nullptr, text);
  EXPECT_EQ(W(plain->ToString()), W(docked->ToString()));
  EXPECT_EQ(W(withText->ToString()), W(docked->ToString()) + L":" + W(text->ToString()));
}

TEST(FontDescriptorTest, EqualityAndCopies) {
  // Neither font sorts before the other, which agrees with their being equal. If IsLess looked at
  // the relative flag while the size is 0, an ordered container would keep two entries for equal
  // fonts.
  const RCPtr<LFontDescriptor> zero = LFontDescriptor::Create();
  const RCPtr<LFontDescriptor> zeroRelative = Font([](LFontDescriptor &f) { f.SetSizeRelative(true); });
  EXPECT_TRUE(zero->IsEqual(zeroRelative.Get())) << "a size of 0 has no relative flag";
  EXPECT_FALSE(zero->IsLess(zeroRelative.Get()));
  EXPECT_FALSE(zeroRelative->IsLess(zero.Get()));
  const RCPtr<LFontDescriptor> twelve = Font([](LFontDescriptor &f) { f.SetSize(12.0f); });
  const RCPtr<LFontDescriptor> twelveRelative = Font([](LFontDescriptor &f) {
    f.SetSize(12.0f);
    f.SetSizeRelative(true);
  });
  EXPECT_FALSE(twelve->IsEqual(twelveRelative.Get()));
  // Exactly one of the two must sort first; which one is left open.
  EXPECT_NE(twelve->IsLess(twelveRelative.Get()), twelveRelative->IsLess(twelve.Get()));
  EXPECT_FALSE(zero->IsEqual(nullptr));
  EXPECT_FALSE(zero->IsLess(nullptr));

  RCPtr<LFontDescriptor> copy;
  twelveRelative->CreateCopy(copy);
  // Comparing the pointers tests identity, so the copy has to be a separate object, while IsEqual
  // below compares the contents.
  EXPECT_FALSE(copy == twelveRelative);
  EXPECT_TRUE(copy->IsEqual(twelveRelative.Get()));
}

TEST(LookTextDescriptorTest, KeepsItsOwnFontAndComparesPartsWithTheirNames) {
  RCPtr<LFontDescriptor> font = Font([](LFontDescriptor &f) { f.SetStyle(1); });
  const LLookTextDescriptor text(ExamplePlacement(), nullptr, font);
  // Changes the font after the text was built from it. The text must still report style 1, since a
  // shared font would let its key and sort position shift after construction.
  font->SetStyle(2);
  EXPECT_EQ(text.GetFont()->GetStyle(), 1) << "later changes to the caller's font do not reach it";
  EXPECT_FALSE(text.GetFont() == font);

  const RCPtr<LVisualPartDescriptor> part = FillPart(Solid(0xFF102030), 3, 3);
  // Both texts hold the same part object, so these checks cover equality for a shared part, not
  // for two parts built alike.
  const LLookTextDescriptor withPart(ExamplePlacement(), part, nullptr);
  const LLookTextDescriptor samePart(ExamplePlacement(), part, nullptr);
  const LLookTextDescriptor withoutPart(ExamplePlacement(), nullptr, nullptr);
  EXPECT_TRUE(withPart.IsEqual(&samePart));
  EXPECT_FALSE(withPart.IsEqual(&withoutPart));
  EXPECT_TRUE(withoutPart.IsLess(&withPart)) << "an absent part sorts first";
  EXPECT_FALSE(withPart.IsLess(&withoutPart));
  // The order is strict: of two equal texts, neither is less.
  EXPECT_FALSE(withPart.IsLess(&samePart));

  TextPlacement moved = ExamplePlacement();
  // Only this one field differs from withPart, and its value is higher, so the placement alone
  // must make the texts unequal and put the changed one later.
  moved.y.absoluteStart = 3;
  const LLookTextDescriptor lower(moved, part, nullptr);
  EXPECT_TRUE(withPart.IsLess(&lower));
  EXPECT_FALSE(withPart.IsEqual(&lower));
}

}  // namespace
}  // namespace ZR::Testing
