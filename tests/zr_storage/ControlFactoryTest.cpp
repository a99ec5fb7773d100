// The control factory: loading with its fallbacks and language choice, the class registry and
// its error, the current skin's descriptors, strings and font, derived descriptors, and the
// sizing frame of root windows.
#include <gtest/gtest.h>

#include <string>

#include "StorageTestSupport.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/FrameworkStrings.h"

namespace ZR {
namespace {

using Testing::CTempSkinFolder;
using Testing::SampleDocument;
using Testing::W;
using Testing::WriteSampleFolder;
using String = StringT<wchar_t, char>;

// Stand-ins for control classes: the factory only stores and hands out create functions.
RCPtr<LControl> &CreateFirst(RCPtr<LControl> &out, const RCPtr<LControl> &, const RCPtr<LControlDescriptor> &,
                             const RCPtr<LRootWindow> &) {
  // Hands `out` back untouched and creates nothing, so the tests can tell the two functions apart
  // only by address.
  return out;
}
RCPtr<LControl> &CreateSecond(RCPtr<LControl> &out, const RCPtr<LControl> &, const RCPtr<LControlDescriptor> &,
                              const RCPtr<LRootWindow> &) {
  return out;
}

// Gives each test its own factory, because gtest builds a new fixture object per test. Registered
// classes, the loaded descriptor and the current skin therefore do not carry over from one test to
// the next.
class ControlFactoryTest : public ::testing::Test {
 protected:
  // The sample is registered here because most tests load with the folder "::" and write no files
  // of their own.
  void SetUp() override {
    ::RegisterSampleDescriptorResources();
    LControlFactory::Create(mFactory, L"Sample");
  }

  ControlFactoryRCPtr mFactory;
};

TEST_F(ControlFactoryTest, TheFirstRegistrationOfAClassStays) {
  EXPECT_EQ(mFactory->RegisterControlClass(L"Framework.Button", &CreateFirst), 0);
  // The second registration also returns 0, so the result does not tell a caller that it had no
  // effect. Only the lookup below shows which function was kept.
  EXPECT_EQ(mFactory->RegisterControlClass(L"Framework.Button", &CreateSecond), 0);
  ControlCreateFunction function = nullptr;
  EXPECT_EQ(mFactory->GetControlCreateFunction(L"Framework.Button", function), 0);
  EXPECT_EQ(function, &CreateFirst);
}

TEST_F(ControlFactoryTest, AnUnregisteredClassRaisesTheFactorysRuntimeError) {
  ControlCreateFunction function = nullptr;
  // Caught by hand rather than with EXPECT_THROW because the message is compared in full, with its
  // source path and position. If nothing is thrown, FAIL leaves the test body and the checks
  // further down do not run.
  try {
    mFactory->GetControlCreateFunction(L"Framework.Nothing", function);
    FAIL() << "no error";
  } catch (const std::runtime_error &error) {
    EXPECT_STREQ(error.what(),
                 "Runtime Error : ZR::LControlFactory::GetControlCreateFunction : "
                 "ZRFramework/ControlBase/ControlFactory.cpp : Line 54");
  }
  // The second half reaches the registry through a descriptor: nothing was registered in this
  // factory, so resolving the class of mainControl has to throw as well.
  ASSERT_EQ(mFactory->LoadApplicationDescriptor(L"::", 9), 0);
  const RCPtr<LControlDescriptor> &main = mFactory->FindDescriptor(L"mainControl", nullptr);
  EXPECT_THROW(mFactory->ResolveCreateFunction(main), std::runtime_error);
}

TEST_F(ControlFactoryTest, ACreateFunctionIsLookedUpOnceAndKeptInTheDescriptor) {
  ASSERT_EQ(mFactory->LoadApplicationDescriptor(L"::", 9), 0);
  // Must come before the resolve below, which would otherwise throw. Sample.Root is the class that
  // mainControl names in the sample.
  mFactory->RegisterControlClass(L"Sample.Root", &CreateFirst);
  const RCPtr<LControlDescriptor> &main = mFactory->FindDescriptor(L"mainControl", nullptr);
  // Zero means that no function has been looked up yet. The descriptor keeps the pointer as an
  // integer, hence the cast in the comparison after the resolve.
  EXPECT_EQ(main->GetCreateFunction(), 0u);
  EXPECT_EQ(mFactory->ResolveCreateFunction(main), &CreateFirst);
  EXPECT_EQ(main->GetCreateFunction(), reinterpret_cast<uintptr_t>(&CreateFirst));

  // A derived descriptor carries its own function, whatever its class is registered as.
  RCPtr<LControlDescriptor> item;
  // Passing null for the layout makes the derived descriptor share the layout of its source.
  // CreateSecond is not registered under a class name here, so getting it back from the resolve
  // shows that the descriptor's own function is used before the registry.
  mFactory->DeriveDescriptorWithCreateFunction(item, main, nullptr, L"item", &CreateSecond);
  EXPECT_EQ(W(item->GetControlName()), L"item");
  EXPECT_TRUE(item->GetLayout() == main->GetLayout());
  EXPECT_EQ(mFactory->ResolveCreateFunction(item), &CreateSecond);

  RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
  // The 9 is only a marker: it shows below that the derived descriptor took the given layout
  // instead of that of mainControl.
  layout->layoutOrder = 9;
  RCPtr<LControlDescriptor> derived;
  mFactory->DeriveDescriptor(derived, main, layout, L"row");
  EXPECT_EQ(W(derived->GetControlName()), L"row");
  EXPECT_EQ(derived->GetLayout()->layoutOrder, 9);
  // Name and layout were replaced, but the class still comes from the source descriptor.
  EXPECT_EQ(W(derived->GetClassName()), L"Sample.Root");
}

TEST_F(ControlFactoryTest, TheLanguageIsTheAskedOneItsPrimaryLanguageOrEnglish) {
  // The primary language is the low ten bits of the identifier. 0x407 gives 7, which the sample
  // has, so 7 is chosen. 0x40C gives 12, which it does not have, so the choice falls to 9, as it
  // does for 0.
  struct Case {
    uint32_t asked;
    int32_t chosen;
  } const cases[] = {{9, 9}, {7, 7}, {0x407, 7}, {0x40C, 9}, {0, 9}};
  for (const Case &c : cases) {
    // All cases load into the same factory, so the language has to be chosen anew on each load. A
    // value left from the case before would show, since the expected results alternate between 7
    // and 9.
    ASSERT_EQ(mFactory->LoadApplicationDescriptor(L"::", c.asked), 0);
    EXPECT_EQ(mFactory->GetCurrentLanguage(), c.chosen) << c.asked;
    RCPtr<LStringTable> strings;
    mFactory->GetCurrentStringTable(strings);
    EXPECT_EQ(strings->GetCurrentLanguage(), static_cast<uint32_t>(c.chosen));
    // The second language stays 9 whichever language is current, even when both are 9.
    EXPECT_EQ(strings->GetSecondLanguage(), 9u);
    String title;
    strings->GetString(L"APP_TITLE", title);
    EXPECT_EQ(W(title), c.chosen == 7 ? L"Beispiel" : L"Sample");
  }
}

TEST_F(ControlFactoryTest, TheCurrentSkinDecidesWhatIsFound) {
  ASSERT_EQ(mFactory->LoadApplicationDescriptor(L"::", 9), 0);
  EXPECT_EQ(mFactory->GetCurrentSkinIndex(), 0);
  EXPECT_EQ(W(mFactory->FindDescriptor(L"mainControl", nullptr)->GetSkin()->GetSkinName()), L"Default");
  // Control names are compared with their case: a capital M finds nothing, and the miss is a null
  // pointer rather than an error.
  EXPECT_TRUE(mFactory->FindDescriptor(L"MainControl", nullptr).IsNull());
  RCPtr<LApplicationDescriptor> descriptor;
  mFactory->GetApplicationDescriptor(descriptor);
  const RCPtr<LAppSkin> &dark = *descriptor->GetAppSkins().GetConstPtrAt(1);
  // GetDescriptor takes the skin as an argument, so it answers for skin 1 while index 0 is still
  // the current one. FindDescriptor follows the current index and gives the Compact control only
  // after the switch below.
  EXPECT_EQ(W(mFactory->GetDescriptor(L"mainControl", dark)->GetSkin()->GetSkinName()), L"Compact");
  EXPECT_EQ(mFactory->SetCurrentSkinIndex(1), 0);
  EXPECT_EQ(W(mFactory->FindDescriptor(L"mainControl", nullptr)->GetSkin()->GetSkinName()), L"Compact");
  // Out of range: stored, and then nothing is current.
  EXPECT_EQ(mFactory->SetCurrentSkinIndex(5), 0);
  // The setter returned 0 for index 5 too, so callers learn of a bad index only from lookups like
  // these, which give null.
  EXPECT_TRUE(mFactory->FindDescriptor(L"mainControl", nullptr).IsNull());
  RCPtr<LStringTable> strings;
  mFactory->GetCurrentStringTable(strings);
  EXPECT_TRUE(strings.IsNull());
  String family;
  float size = 0;
  int32_t style = 0;
  // E_FAIL stands for having no current skin. A skin that is there but has no font gives 1
  // instead, as the font test shows.
  EXPECT_EQ(mFactory->GetCurrentAppFont(family, size, style), E_FAIL);
  RCPtr<LStringTable> framework;
  // The framework's own strings do not depend on the current skin, so they are still there with
  // the index out of range.
  mFactory->GetFrameworkStrings(framework);
  EXPECT_FALSE(framework.IsNull());
}

TEST_F(ControlFactoryTest, TheCurrentFontWritesWhatTheSkinFontGives) {
  // An empty family, a size of 0 and a style of -1 count as not given. The size starts at 1.0:
  // font sizes 0 and 0.5 both end at 9.0, while 12.0 is passed on. The result is 1 only when the
  // font gives none of the three, and even then the size becomes 9.0.
  struct Case {
    const wchar_t *family;
    float size;
    int32_t style;
    ZRRESULT result;
    const wchar_t *familyOut;
    float sizeOut;
    int32_t styleOut;
  } const cases[] = {
      {L"", 0.0f, -1, 1, L"kept", 9.0f, 77},
      {L"Serif", 0.5f, -1, 0, L"Serif", 9.0f, 77},
      {L"", 12.0f, -1, 0, L"kept", 12.0f, 77},
      {L"", 0.0f, 2, 0, L"kept", 9.0f, 2},
  };
  for (const Case &c : cases) {
    RCPtr<LFontDescriptor> font = LFontDescriptor::Create();
    font->SetFaceName(c.family);
    font->SetSize(c.size);
    font->SetStyle(c.style);
    AppSkinName name;
    name.name = L"Only";
    LApplicationDescriptor::AppSkins skins;
    skins.AddItem(LAppSkin::Create(name, font, nullptr, LAppSkin::Descriptors()));
    // The descriptor is built in memory and set directly, so no storage is involved and each case
    // has exactly one skin with one font.
    mFactory->SetApplicationDescriptor(LApplicationDescriptor::Create(L"App", skins));
    mFactory->SetCurrentSkinIndex(0);
    // These starting values differ from what the fonts supply, so an output that was left alone
    // can be told from one that was written.
    String family(L"kept");
    float size = 1.0f;
    int32_t style = 77;
    EXPECT_EQ(mFactory->GetCurrentAppFont(family, size, style), c.result) << W(String(c.family));
    EXPECT_EQ(W(family), c.familyOut);
    EXPECT_EQ(size, c.sizeOut);
    EXPECT_EQ(style, c.styleOut);
  }
  // A skin without a font: 1, and nothing written.
  AppSkinName name;
  name.name = L"Fontless";
  LApplicationDescriptor::AppSkins skins;
  skins.AddItem(LAppSkin::Create(name, nullptr, nullptr, LAppSkin::Descriptors()));
  mFactory->SetApplicationDescriptor(LApplicationDescriptor::Create(L"App", skins));
  float size = 3.0f;
  String family;
  int32_t style = 4;
  EXPECT_EQ(mFactory->GetCurrentAppFont(family, size, style), 1);
  // With a font that gives nothing the size would have become 9.0. Without a font it keeps its
  // 3.0, although the result is 1 in both cases.
  EXPECT_EQ(size, 3.0f);
}

TEST_F(ControlFactoryTest, WhenNeitherStorageLoadsThereIsNothing) {
  CTempSkinFolder empty(false);
  // Only the sign of the result is checked: a negative value means failure, whatever its code.
  EXPECT_LT(mFactory->LoadApplicationDescriptor(empty.Folder(), 9), 0);
  EXPECT_EQ(mFactory->GetStorageKind(), LControlFactory::kStorageNone);
  // The index is 0 even with no skins at all, so an index of 0 does not prove that a skin exists.
  // The count has to be asked as well.
  EXPECT_EQ(mFactory->GetCurrentSkinIndex(), 0);
  EXPECT_EQ(mFactory->GetAppSkinCount(), 0);
  RCPtr<LApplicationDescriptor> descriptor;
  mFactory->GetApplicationDescriptor(descriptor);
  EXPECT_TRUE(descriptor.IsNull());
  EXPECT_TRUE(mFactory->FindDescriptor(L"mainControl", nullptr).IsNull());
  StringArrayT<wchar_t, char> images;
  mFactory->GetImageNames(images);
  EXPECT_EQ(images.GetCount(), 0);
  String path(L"kept");
  mFactory->ResolvePath(path, L"sample.png");
  // A path that cannot be resolved clears the output, so the caller does not keep an old value by
  // mistake.
  EXPECT_TRUE(path.IsEmpty());
}

// Does without the fixture because its SetUp would create the factory first. Here the folder
// exists before the factory does, and the factory reports it as its root right after Create.
TEST(ControlFactoryRootTest, ASkinRootReplacesTheGivenFolderAndAnswersForImages) {
  CTempSkinFolder root;
  WriteSampleFolder(root, SampleDocument());
  ControlFactoryRCPtr factory;
  LControlFactory::Create(factory, L"Sample");
  EXPECT_EQ(W(factory->GetSkinRootFolder()), W(root.Folder()));
  // The load asks for "::", yet the storage kind and the image list below show that the files of
  // the root were used.
  ASSERT_EQ(factory->LoadApplicationDescriptor(L"::", 9), 0);
  EXPECT_EQ(factory->GetStorageKind(), LControlFactory::kStorageJson);
  StringArrayT<wchar_t, char> images;
  factory->GetImageNames(images);
  ASSERT_EQ(images.GetCount(), 1);
  EXPECT_EQ(W(*images.GetConstPtrAt(0)), L"sample.png");
  String path;
  factory->ResolvePath(path, L"sample.png");
  EXPECT_EQ(W(path), W(root.Folder()) + L"/Images/sample.png");
}

TEST(RootWindowFrameTest, AWindowIsResizableUnlessItsLimitsFixItsSize) {
  // Builds one limit. The offsets are filled in even when the limit is not set, because the cases
  // compare the offsets of limits of either kind.
  const auto limit = [](bool set, float relative, double absolute) {
    LimitPlacement placement;
    placement.kind = set ? kLimitSet : kLimitNone;
    placement.relativeOffset = relative;
    placement.absoluteOffset = absolute;
    return placement;
  };
  // With all four limits set the window is fixed, even though 0 and 100 differ. Otherwise it is
  // fixed only if minimum and maximum agree on both axes: 300 to 400 on x is enough to make it
  // resizable, and so is a relative offset of 0.5 against 0 with equal absolute offsets. A minimum
  // alone differs from the zero maximum, so it does not fix the size.
  struct Case {
    const char *what;
    LimitPlacement minX, maxX, minY, maxY;
    bool resizable;
  } const cases[] = {
      {"no limits", limit(false, 0, 0), limit(false, 0, 0), limit(false, 0, 0), limit(false, 0, 0), true},
      {"all four set", limit(true, 0, 0), limit(true, 0, 100), limit(true, 0, 0), limit(true, 0, 100), false},
      {"equal limits", limit(false, 0, 300), limit(false, 0, 300), limit(false, 0, 200), limit(false, 0, 200), false},
      {"a range on x", limit(false, 0, 300), limit(false, 0, 400), limit(false, 0, 200), limit(false, 0, 200), true},
      {"relative differs", limit(false, 0.5f, 0), limit(false, 0, 0), limit(false, 0, 9), limit(false, 0, 9), true},
      {"minimum only", limit(false, 0, 200), limit(false, 0, 0), limit(false, 0, 150), limit(false, 0, 0), true},
  };
  for (const Case &c : cases) {
    LLayoutDescriptor layout;
    layout.minSizeX = c.minX;
    layout.maxSizeX = c.maxX;
    layout.minSizeY = c.minY;
    layout.maxSizeY = c.maxY;
    EXPECT_EQ(IsRootWindowResizable(layout), c.resizable) << c.what;
  }
}

}  // namespace
}  // namespace ZR
