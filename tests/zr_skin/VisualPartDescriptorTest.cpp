// Visual part descriptors: what is refused, which values make one descriptor, image references,
// parts of run-time bitmaps, and the names the editors list, find and change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/VisualPartDescriptor.h"
#include "tests/support/SkinComponentSourceDouble.h"
#include "tests/zr_skin/SkinTestSupport.h"

namespace ZR::Testing {
namespace {

// Checks which values lead to one shared visual part and which to separate ones, and how parts are
// found by name. The helpers create a part in one call, and the tests compare the returned
// handles: equal handles mean that a second request gave the existing descriptor. The Create
// methods report through their output handle, which is null after a refusal. The tests on names
// run in a fixture that installs a component source double, so stored names and parts come from
// its fields. Part names are looked up through static methods, hence the different name prefix in
// each of those tests.
RCPtr<LVisualPartDescriptor> ImagePart(const ImageFileRef &image, float alpha = 1.0f,
                                       const ConstRCPtr<LColorizer> &colorizer = nullptr) {
  RCPtr<LVisualPartDescriptor> part;
  LVisualPartDescriptor::CreateFromImage(part, image, kResizeStretch, colorizer, alpha, ImageFileRef());
  return part;
}

std::vector<std::wstring> Names(const StringArrayT<wchar_t, char> &names) {
  std::vector<std::wstring> result;
  for (int32_t i = 0; i < names.GetCount(); ++i) result.push_back(W(*names.GetConstPtrAt(i)));
  return result;
}

TEST(VisualPartDescriptorTest, RefusesPartsWithoutImageOrColorizer) {
  // The handle starts with a real part, so a null afterwards shows that the refused call cleared
  // it. It is filled again before the next call for the same reason.
  RCPtr<LVisualPartDescriptor> part = FillPart(Solid(0xFF000001), 1, 1);
  LVisualPartDescriptor::CreateFromImage(part, ImageFileRef(), kResizeStretch, nullptr, 1.0f,
                                         ImageFileRef());
  EXPECT_TRUE(part.IsNull());
  part = FillPart(Solid(0xFF000001), 1, 1);
  LVisualPartDescriptor::CreateFromColorizer(part, nullptr, {1, 1}, kResizeStretch, 1.0f,
                                             ImageFileRef());
  EXPECT_TRUE(part.IsNull());
  LVisualPartDescriptor::CreateNamedFromImage(part, L"NoImage", ImageFileRef(), kResizeStretch,
                                              nullptr, 1.0f, ImageFileRef());
  EXPECT_TRUE(part.IsNull());
  LVisualPartDescriptor::CreateFromBitmap(part, nullptr, kResizeStretch, 1.0f, ImageFileRef());
  EXPECT_TRUE(part.IsNull());
}

TEST(VisualPartDescriptorTest, ImageSizeComesFromTheRectangle) {
  RCPtr<LVisualPartDescriptor> part;
  // The four numbers are left, top, width and height, so the part measures 12 by 34 without the
  // image file being opened for its size here.
  LVisualPartDescriptor::CreateFromImage(part, {L"knob.png", 0, 0, 12, 34}, kResizeTile, nullptr,
                                         1.0f, ImageFileRef());
  EXPECT_EQ(part->GetWidth(), 12);
  EXPECT_EQ(part->GetHeight(), 34);
}

TEST(VisualPartDescriptorTest, ColorizerValuesNotNamesMakeTheDescriptor) {
  const RCPtr<LColorizer> first = NamedSolid(L"Teal A", 0xFF008080);
  const RCPtr<LColorizer> second = NamedSolid(L"Teal B", 0xFF008080);
  // The names make these two different colorizers despite their equal colour. Without this check
  // the next comparison could pass merely because both handles were one.
  ASSERT_FALSE(first == second);
  const ImageFileRef image{L"frame.png", 1, 2, 3, 4};
  EXPECT_EQ(ImagePart(image, 1.0f, first), ImagePart(image, 1.0f, second));
  // A difference of one step in blue, 0x80 against 0x81, is enough for a separate part.
  EXPECT_FALSE(ImagePart(image, 1.0f, first) == ImagePart(image, 1.0f, Solid(0xFF008081)));
}

TEST(VisualPartDescriptorTest, AlphaModulationsWithinTheToleranceAreOne) {
  const RCPtr<LColorizer> colorizer = Solid(0xFF445566);
  // The tolerance lies between the two tested differences: 0.000001 is still the same part,
  // 0.00001 no longer is.
  EXPECT_EQ(FillPart(colorizer, 4, 4, kResizeStretch, 1.0f),
            FillPart(colorizer, 4, 4, kResizeStretch, 1.000001f));
  EXPECT_FALSE(FillPart(colorizer, 4, 4, kResizeStretch, 1.0f) ==
               FillPart(colorizer, 4, 4, kResizeStretch, 1.00001f));
}

TEST(ImageFileRefTest, FileNamesCompareExactlyExceptBuiltInImages) {
  struct Case {
    ImageFileRef a;
    ImageFileRef b;
    bool equal;
  };
  // A leading :: marks a built-in image, whose name ignores case; other names must match exactly,
  // folder included. The rectangle counts as well, except when both file names are empty: then the
  // two references are equal whatever their numbers.
  const Case cases[] = {
      {{L"::Knob.png", 0, 0, 5, 5}, {L"::KNOB.PNG", 0, 0, 5, 5}, true},
      {{L"Knob.png", 0, 0, 5, 5}, {L"knob.png", 0, 0, 5, 5}, false},
      {{L"Knob.png", 0, 0, 5, 5}, {L"Knob.png", 1, 0, 5, 5}, false},
      {{L"a/Knob.png", 0, 0, 5, 5}, {L"b/Knob.png", 0, 0, 5, 5}, false},
      {{L"", 0, 0, 5, 5}, {L"", 1, 2, 3, 4}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(W(c.a.file) + L" / " + W(c.b.file));
    EXPECT_EQ(c.a.IsEqual(c.b), c.equal);
    EXPECT_EQ(c.b.IsEqual(c.a), c.equal);
    if (!c.equal) {
      // For two different images exactly one direction may be less. If both or neither were, a
      // sorted container could lose or mix up entries.
      EXPECT_NE(c.a.IsLess(c.b), c.b.IsLess(c.a)) << "two different images are ordered";
    }
  }
  // Only the file name goes into the key: two folders give one key text and two images.
  const ImageFileRef left{L"a/Knob.png", 0, 0, 5, 5};
  const ImageFileRef right{L"b/Knob.png", 0, 0, 5, 5};
  EXPECT_EQ(W(left.ToString()), W(right.ToString()));
  // Equal key texts alone must therefore not be taken for equal parts; the full reference has to
  // be compared as well.
  EXPECT_FALSE(ImagePart(left) == ImagePart(right));
}

TEST(ImageFileRefTest, SameSizeOrdersByPositionOtherwiseBySize) {
  // All three comparisons use size 4 by 4, so position decides, x before y. Against 3, 9 the
  // position 4, 0 comes later although its y is smaller, and 2, 99 comes earlier although its y is
  // larger.
  const ImageFileRef at{L"x.png", 3, 9, 4, 4};
  EXPECT_TRUE(at.IsLess({L"x.png", 4, 0, 4, 4}));
  EXPECT_TRUE(at.IsLess({L"x.png", 3, 10, 4, 4}));
  EXPECT_FALSE(at.IsLess({L"x.png", 2, 99, 4, 4}));
  // Smaller area first, then the narrower of equal areas.
  EXPECT_TRUE(ImageFileRef({L"x.png", 9, 9, 2, 2}).IsLess({L"x.png", 0, 0, 1, 5}));
  // Both areas are 4, so width 1 goes before width 2. Position plays no part once the sizes
  // differ, as 9, 9 before 0, 0 shows.
  EXPECT_TRUE(ImageFileRef({L"x.png", 9, 9, 1, 4}).IsLess({L"x.png", 0, 0, 2, 2}));
}

TEST(VisualPartDescriptorTest, RunTimeBitmapIsKeyedByItsIdentity) {
  const ConstRCPtr<LBitmap> bitmap = CoordinateBitmap(3, 2);
  const RCPtr<LVisualPartDescriptor> part = BitmapPart(bitmap);
  ASSERT_FALSE(part.IsNull());
  EXPECT_TRUE(part->IsFromBitmap());
  EXPECT_EQ(part->GetBitmap(), bitmap);
  EXPECT_EQ(part->GetWidth(), 3);
  // A 64-bit address needs at most 16 hexadecimal digits and the terminating zero, so 32
  // characters are enough.
  char identity[32];
  std::snprintf(identity, sizeof identity, "%llX",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(bitmap.Get())));
  const std::wstring key = W(part->ToString());
  // The key begins with the bitmap's address in upper-case hexadecimal digits, up to the first
  // colon.
  EXPECT_EQ(key.substr(0, key.find(L':')), std::wstring(identity, identity + std::strlen(identity)));
  EXPECT_EQ(BitmapPart(bitmap), part);
  // The pixels are the same but the object is not. The first bitmap is still referenced here, so
  // the second cannot be given the same address.
  EXPECT_FALSE(BitmapPart(CoordinateBitmap(3, 2)) == part) << "another bitmap is another part";
}

// gtest makes a new fixture object for each test, so the source starts without the files, parts
// and load records of an earlier one.
class VisualPartNamesTest : public testing::Test {
 protected:
  CSkinComponentSourceDouble mSource;
  // Must stay below mSource: it takes that member's address when it is built, and members are
  // destroyed in reverse order, so it goes away while the source still exists.
  CAutoSkinComponentSource mInstalled{&mSource};
};

TEST_F(VisualPartNamesTest, ListsRegisteredAndStoredNamesOnceSorted) {
  // The handles are kept for the whole test, so that both parts stay alive while the names are
  // listed.
  const RCPtr<LVisualPartDescriptor> anonymous = FillPart(Solid(0xFF0A0B0C), 7, 7);
  RCPtr<LVisualPartDescriptor> named;
  LVisualPartDescriptor::CreateNamedFromColorizer(named, L"Names.Beta", Solid(0xFF0A0B0D), {7, 7},
                                                  kResizeStretch, 1.0f, ImageFileRef());
  // The names are out of order, and Names.Beta is also the name of a live part, so both the
  // sorting and the merging of the two origins are tested.
  mSource.mPartFiles = {L"Names.Gamma", L"Names.Beta", L"Names.Alpha"};

  StringArrayT<wchar_t, char> names;
  // With false the names starting with an asterisk, which parts without a given name carry, are
  // left out; with true they are listed too.
  const int32_t count = LVisualPartDescriptor::GetAll(names, false);
  const std::vector<std::wstring> listed = Names(names);
  EXPECT_EQ(count, static_cast<int32_t>(listed.size()));
  EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
  // Single names are counted instead of comparing the whole list, as parts from elsewhere in the
  // process may also be in it.
  EXPECT_EQ(std::count(listed.begin(), listed.end(), L"Names.Beta"), 1);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), L"Names.Alpha"), 1);
  for (const std::wstring &name : listed) EXPECT_NE(name[0], L'*') << "anonymous names are left out";

  LVisualPartDescriptor::GetAll(names, true);
  const std::vector<std::wstring> all = Names(names);
  EXPECT_EQ(std::count(all.begin(), all.end(), W(anonymous->GetName())), 1);
}

TEST_F(VisualPartNamesTest, FindByNameLoadsOnlyWhenAsked) {
  const RCPtr<LVisualPartDescriptor> stored = FillPart(Solid(0xFF0A0B0E), 2, 2);
  // The part is known to the source under this name only, and not to the descriptors, which is why
  // the first search comes back null.
  mSource.mParts[L"Stored.Part"] = stored;
  EXPECT_TRUE(LVisualPartDescriptor::FindByName(L"Stored.Part", false).IsNull());
  EXPECT_TRUE(mSource.mLoaded.empty());
  EXPECT_EQ(LVisualPartDescriptor::FindByName(L"Stored.Part", true), stored);
  EXPECT_TRUE(LVisualPartDescriptor::FindByName(L"Unknown.Part", true).IsNull());
  // The record holds both requests made with true, including the one for a name the source does
  // not have; the search with false added nothing.
  EXPECT_EQ(mSource.mLoaded.size(), 2u);
}

TEST_F(VisualPartNamesTest, RenameKeepsTheObjectAndRefusesTakenNames) {
  RCPtr<LVisualPartDescriptor> part;
  LVisualPartDescriptor::CreateNamedFromColorizer(part, L"Rename.Old", Solid(0xFF0A0B0F), {2, 2},
                                                  kResizeStretch, 1.0f, ImageFileRef());
  RCPtr<LVisualPartDescriptor> other;
  LVisualPartDescriptor::CreateNamedFromColorizer(other, L"Rename.Other", Solid(0xFF0A0B10), {2, 2},
                                                  kResizeStretch, 1.0f, ImageFileRef());
  mSource.mPartFiles = {L"Rename.Stored"};
  // A new name is refused if a live part has it, if a stored file has it, if it is empty, or if it
  // starts with the asterisk of unnamed parts.
  EXPECT_EQ(LVisualPartDescriptor::Rename(L"Rename.Old", L"Rename.Other"), E_INVALIDARG);
  EXPECT_EQ(LVisualPartDescriptor::Rename(L"Rename.Old", L"Rename.Stored"), E_INVALIDARG);
  EXPECT_EQ(LVisualPartDescriptor::Rename(L"Rename.Old", L""), E_INVALIDARG);
  EXPECT_EQ(LVisualPartDescriptor::Rename(L"Rename.Old", L"*x"), E_INVALIDARG);
  // A missing old name gives E_FAIL, so a caller can tell it from a bad new name, which gives
  // E_INVALIDARG.
  EXPECT_EQ(LVisualPartDescriptor::Rename(L"Rename.Missing", L"Rename.New"), E_FAIL);
  // This can only succeed if the refused attempts above left Rename.Old as it was.
  EXPECT_EQ(LVisualPartDescriptor::Rename(L"Rename.Old", L"Rename.New"), S_OK);
  // The handle obtained before the change shows the new name, and the search gives that same
  // object: the part is renamed in place, so its holders need no update.
  EXPECT_EQ(W(part->GetName()), L"Rename.New");
  EXPECT_EQ(LVisualPartDescriptor::FindByName(L"Rename.New", false), part);
}

}  // namespace
}  // namespace ZR::Testing
