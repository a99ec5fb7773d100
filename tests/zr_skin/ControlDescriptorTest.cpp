// Control descriptors: what construction gives, the font a control gets, where sub-controls go,
// orders written through shared layouts, copies, equality, and the class names in use.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/ControlBase/ApplicationDescriptor.h"
#include "ZRFramework/ControlBase/ControlDescriptor.h"
#include "tests/support/RecordingRootWindow.h"
#include "tests/support/RendererServicesDouble.h"
#include "tests/zr_skin/PaintTestSupport.h"
#include "tests/zr_skin/SkinTestSupport.h"

namespace ZR::Testing {
namespace {

using testing::_;
using testing::DoAll;
using testing::Return;
using testing::SetArgReferee;

using WideString = StringT<wchar_t, char>;

// Within these tests only `GetDpi` is given an answer. The methods that return a reference have no
// default result in gmock, so a test that reaches one of them has to set an action for it first.
class MockWindowServices : public IWindowOSServices {
 public:
  MOCK_METHOD(ZRRESULT, SetTitle, (const WideString &), (override));
  MOCK_METHOD(ZRRESULT, InvalidateAll, (), (override));
  MOCK_METHOD(ZRRESULT, InvalidateArea, (const RectT<int32_t> &), (override));
  MOCK_METHOD(ZRRESULT, GetClientArea, (RectT<int32_t> &), (override));
  MOCK_METHOD(PointT<int32_t> &, ScreenToClientPoint, (PointT<int32_t> &, const PointT<int32_t> &),
              (override));
  MOCK_METHOD(PointT<int32_t> &, ClientToScreenPoint, (PointT<int32_t> &, const PointT<int32_t> &),
              (override));
  MOCK_METHOD(ZRRESULT, SetClientArea, (const RectT<int32_t> &), (override));
  MOCK_METHOD(bool, Show, (int32_t), (override));
  MOCK_METHOD(ZRRESULT, Redraw, (), (override));
  MOCK_METHOD(ZRRESULT, BringToTop, (), (override));
  MOCK_METHOD(ZRRESULT, SetTopMost, (bool), (override));
  MOCK_METHOD(ZRRESULT, EndModal, (int32_t), (override));
  MOCK_METHOD(int32_t, RunModalLoop, (), (override));
  MOCK_METHOD(bool, IsModal, (), (override));
  MOCK_METHOD(bool, IsActive, (), (override));
  MOCK_METHOD(bool, HasFocus, (), (override));
  MOCK_METHOD(ZRRESULT, SetFocus, (), (override));
  MOCK_METHOD(CursorHandle, SetCursor, (CursorHandle), (override));
  MOCK_METHOD(PointT<int32_t> &, GetCursorPosition, (PointT<int32_t> &), (override));
  MOCK_METHOD(uint32_t, GetMouseButtons, (), (override));
  MOCK_METHOD(NativeWindowHandle, GetNativeHandle, (), (override));
  MOCK_METHOD(NativeWindowHandle, GetNativeParent, (), (override));
  MOCK_METHOD(void, SetCaret, (bool, int32_t), (override));
  MOCK_METHOD(ZRRESULT, GetDpi, (uint32_t &, uint32_t &), (override));
};

// Only the DPI cache and the native window matter to fonts; the rest answers as the recording
// root window does.
class CRootWindowDouble : public LRecordingRootWindow {
 public:
  // The base gets no collaborators, as the font code under test needs just the three overrides
  // below.
  CRootWindowDouble() : LRecordingRootWindow(nullptr, nullptr) {}
  IWindowOSServices *GetWindowServices() override { return mServices; }
  void GetCachedDpi(uint32_t &dpiX, uint32_t &dpiY) override {
    dpiX = mDpiX;
    dpiY = mDpiY;
  }
  // The writes are counted so that a test can tell a DPI value that was looked up and stored from
  // one that was merely assumed.
  void SetCachedDpi(uint32_t dpiX, uint32_t dpiY) override {
    mDpiX = dpiX;
    mDpiY = dpiY;
    ++mCacheWrites;
  }

  // Not owned. Null stands for a root window without a native window, and a DPI of 0 in the fields
  // below for one that is not known yet.
  IWindowOSServices *mServices = nullptr;
  uint32_t mDpiX = 0;
  uint32_t mDpiY = 0;
  int mCacheWrites = 0;
};

RCPtr<LLayoutDescriptor> Layout(int32_t layoutOrder) {
  RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
  layout->layoutOrder = layoutOrder;
  return layout;
}

// The slot is under "Other:Skin" and not under the panel's own class and skin. This makes it
// visible whether an operation files the sub-control anew.
RCPtr<LControlDescriptor> Sub(const wchar_t *name, int32_t layoutOrder) {
  RCPtr<LControlDescriptor> sub(new LControlDescriptor(L"Framework.Button", name, L"Other", L"Skin"));
  sub->SetLayout(Layout(layoutOrder));
  return sub;
}

// A descriptor of the class "Order.Panel" with the skin "Std" and these sub-controls.
RCPtr<LControlDescriptor> Panel(const std::vector<RCPtr<LControlDescriptor>> &subs) {
  const RCPtr<LSkinDescriptor> skin = LSkinDescriptor::Create(L"Std", L"Order.Panel", L"", L"", L"");
  RCPtrArray<LControlDescriptor, 1, 0> list;
  for (const RCPtr<LControlDescriptor> &sub : subs) list.AddItem(sub);
  skin->SetSubControls(list);
  // The panel's own slot is "Window:Main:panel", while its skin is "Order.Panel:Std". Sub-controls
  // are filed under the latter. The list is put into the skin first because `CopyFrom` takes over
  // what the skin holds at that moment.
  RCPtr<LControlDescriptor> panel(new LControlDescriptor(L"Order.Panel", L"panel", L"Window", L"Main"));
  panel->CopyFrom(skin);
  return panel;
}

// Gives the sub-controls in list order as "name@order", for example "knob@5", and "name@-" where
// there is no layout. One comparison then covers both sequence and values.
std::vector<std::wstring> SubNames(const LControlDescriptor &panel) {
  std::vector<std::wstring> names;
  const ControlDescriptorList &subs = panel.GetSkin()->GetSubControls();
  for (int32_t i = 0; i < subs.GetCount(); ++i) {
    const LControlDescriptor &sub = **subs.GetConstPtrAt(i);
    names.push_back(W(sub.GetControlName()) + L"@" +
                    (sub.GetLayout().IsNull() ? L"-" : std::to_wstring(sub.GetLayout()->layoutOrder)));
  }
  return names;
}

TEST(ControlDescriptorTest, ConstructionGivesAClippingFontAndJoinsTheList) {
  const int32_t before = LControlDescriptor::List::GetInstance().GetCount();
  const RCPtr<LControlDescriptor> descriptor(
      new LControlDescriptor(L"Framework.Button", L"ok", L"Dialog", L"Std"));
  EXPECT_EQ(LControlDescriptor::List::GetInstance().GetCount(), before + 1);
  // New descriptors go to the end of the list, so the former count is the index of the new one.
  EXPECT_EQ(LControlDescriptor::List::GetInstance().GetAt(before), descriptor);
  EXPECT_EQ(W(descriptor->GetIdentifier()->ToString()), L"Dialog:Std:ok");
  const LFontDescriptor &font = *descriptor->GetFontDescriptor();
  EXPECT_EQ(font.GetXOverflow(), 0);
  EXPECT_EQ(font.GetYOverflow(), 0);
  // Style -1 and size 0 mean "not set": the font tests below get the system style and the default
  // size as long as a descriptor has no such setting of its own.
  EXPECT_EQ(font.GetStyle(), -1);
  EXPECT_EQ(font.GetSize(), 0.0f);
  EXPECT_FALSE(descriptor->GetFontInheritsFromParent());
  EXPECT_EQ(descriptor->GetCreateFunction(), 0u);

  // An identifier needs a skin name and a control name. If either is empty the descriptor is still
  // created, but without an identifier. A null application skin, in contrast, raises an error.
  EXPECT_TRUE(RCPtr<LControlDescriptor>(new LControlDescriptor(L"C", L"ok", L"Dialog", L""))
                  ->GetIdentifier()
                  .IsNull());
  EXPECT_TRUE(RCPtr<LControlDescriptor>(new LControlDescriptor(L"C", L"", L"Dialog", L"Std"))
                  ->GetIdentifier()
                  .IsNull());
  EXPECT_NE(RaisedText([] { new LControlDescriptor(L"C", L"ok", RCPtr<LAppSkin>()); })
                .find("Logic Error"),
            std::string::npos);
}

class ControlFontTest : public testing::Test {
 protected:
  ControlFontTest() {
    mServices.mSystemFontFace = L"Desk Sans";
    // The size is chosen to differ from the nine points that the tests expect. Face and style are
    // taken from the system font, its size is not.
    mServices.mSystemFontPoints = 11.0f;
    mServices.mSystemFontStyle = LFont::kStyleItalic;
  }

  CRendererServicesDouble mServices;
  // Has to follow `mServices`, which it points to: it is then destroyed first, while the services
  // still exist.
  CAutoApplicationServices mInstalled{&mServices};
  RCPtr<LControlDescriptor> mDescriptor{new LControlDescriptor(L"Framework.Label", L"l", L"", L"")};
};

TEST_F(ControlFontTest, SystemFaceAtNinePointsScaledByTheWindowsDpi) {
  struct Case {
    const char *what;
    uint32_t cachedDpi;  // 0: not known yet; a native window answers 144
    bool nativeWindow;
    bool rootWindow;
    float size;
  };
  // The size is 9 points times DPI / 96, so 144 DPI gives 9 * 1.5 = 13.5. Without a root window,
  // or with one that has neither a known DPI nor a native window, the factor is 1.
  const Case cases[] = {
      {"no root window", 0, false, false, 9.0f},
      {"known DPI", 144, false, true, 13.5f},
      {"asked from the native window", 0, true, true, 13.5f},
      {"no native window: 96", 0, false, true, 9.0f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Declared before the root window that gets its address, so it outlives it. `NiceMock` keeps
    // calls to the other methods from being reported.
    testing::NiceMock<MockWindowServices> window;
    ON_CALL(window, GetDpi(_, _))
        .WillByDefault(DoAll(SetArgReferee<0>(144u), SetArgReferee<1>(144u), Return(S_OK)));
    RCPtr<CRootWindowDouble> root(new CRootWindowDouble());
    root->mDpiX = root->mDpiY = c.cachedDpi;
    root->mServices = c.nativeWindow ? &window : nullptr;
    // The root window is created in every case and passed only where the case asks for one. The
    // cache check below can therefore read its counter also when it took no part.
    const RCPtr<LFont> font = mDescriptor->GetFont(c.rootWindow ? RCPtr<IRootWindow>(root) : nullptr);
    EXPECT_EQ(W(font->GetFaceName()), L"Desk Sans");
    EXPECT_EQ(font->GetStyle(), LFont::kStyleItalic);
    EXPECT_EQ(font->GetSize(), c.size);
    // Only a DPI answered by the native window is stored. The assumed 96 is not written to the
    // cache, so a native window that appears later can still be asked.
    EXPECT_EQ(root->mCacheWrites, c.nativeWindow ? 1 : 0);
  }
}

TEST_F(ControlFontTest, OwnFontSettingsOverride) {
  struct Case {
    const char *what;
    float size;
    bool relative;
    uint32_t dpi;
    float expected;
  };
  // An absolute size is used as it is: 12 stays 12 at 144 DPI. A relative size is a factor on the
  // scaled default: 1.5 * 9 = 13.5 at 96 DPI and 1.5 * 13.5 = 20.25 at 144. An absolute 0.5 is
  // below the limit of 1 and leaves the default 9.
  const Case cases[] = {
      {"absolute size at any DPI", 12.0f, false, 144, 12.0f},
      {"relative size", 1.5f, true, 96, 13.5f},
      {"relative size at 144 DPI", 1.5f, true, 144, 20.25f},
      {"a size below 1 is ignored", 0.5f, false, 96, 9.0f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const RCPtr<LFontDescriptor> own = LFontDescriptor::Create();
    own->SetSize(c.size);
    own->SetSizeRelative(c.relative);
    mDescriptor->SetFont(own);
    RCPtr<CRootWindowDouble> root(new CRootWindowDouble());
    root->mDpiX = root->mDpiY = c.dpi;
    EXPECT_EQ(mDescriptor->GetFont(RCPtr<IRootWindow>(root))->GetSize(), c.expected);
  }
  // Face and style are set without a size. Each setting replaces its system counterpart by itself,
  // here regular "Desk Sans" italic becomes "Label Face" bold, and no root window is needed for
  // it.
  const RCPtr<LFontDescriptor> own = LFontDescriptor::Create();
  own->SetFaceName(L"Label Face");
  own->SetStyle(LFont::kStyleBold);
  mDescriptor->SetFont(own);
  const RCPtr<LFont> font = mDescriptor->GetFont(nullptr);
  EXPECT_EQ(W(font->GetFaceName()), L"Label Face");
  EXPECT_EQ(font->GetStyle(), LFont::kStyleBold);
}

TEST(ControlDescriptorOrderTest, AddedSubControlsGoBeforeEqualOnes) {
  struct Case {
    const char *what;
    const wchar_t *name;
    bool withLayout;
    std::vector<std::wstring> expected;
  };
  // The list is sorted by layout order and then by name. Where both agree, the new sub-control
  // goes in front of the existing one, so "m@2" lands at index 1 and pushes the old "m@2" to index
  // 2. Without a layout there is no order to compare and the place is at the end.
  const Case cases[] = {
      {"same order, same name: before it", L"m", true, {L"a@1", L"m@2", L"m@2", L"z@3"}},
      {"same order, later name: after it", L"n", true, {L"a@1", L"m@2", L"n@2", L"z@3"}},
      {"no layout: last", L"b", false, {L"a@1", L"m@2", L"z@3", L"b@-"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const RCPtr<LControlDescriptor> existing = Sub(L"m", 2);
    const RCPtr<LControlDescriptor> panel = Panel({Sub(L"a", 1), existing, Sub(L"z", 3)});
    RCPtr<LControlDescriptor> added(new LControlDescriptor(L"Framework.Button", c.name, L"Other", L"Skin"));
    if (c.withLayout) added->SetLayout(Layout(2));
    // The returned index is that of the inserted copy. It is the way to get hold of it, since the
    // descriptor passed in does not become part of the panel.
    const int32_t index = panel->AddSubControl(added);
    EXPECT_EQ(SubNames(*panel), c.expected);
    const LControlDescriptor &copy = **panel->GetSkin()->GetSubControls().GetConstPtrAt(index);
    EXPECT_NE(&copy, added.Get()) << "a copy goes in";
    // The copy is filed under the panel's class and skin: what was "Other:Skin:m" becomes
    // "Order.Panel:Std:m".
    EXPECT_EQ(W(copy.GetIdentifier()->ToString()), L"Order.Panel:Std:" + std::wstring(c.name));
    if (c.name == std::wstring(L"m")) {
      // Two entries with the same name and order look alike in `SubNames`, so the pointer is
      // needed to show which of them came first.
      EXPECT_EQ(panel->GetSkin()->GetSubControls().GetConstPtrAt(index + 1)->Get(), existing.Get());
    }
  }
}

TEST(ControlDescriptorOrderTest, NewOrdersAreSeenByEveryHolderOfTheLayout) {
  const RCPtr<LControlDescriptor> knob = Sub(L"knob", 1);
  const RCPtr<LControlDescriptor> panel = Panel({knob, Sub(L"label", 2), Sub(L"meter", 3)});
  // A copied descriptor shares the layout object with its source. It is not in the panel, so any
  // change it shows must have come through that object.
  const RCPtr<LControlDescriptor> sharer = knob->CreateSubControlDescriptor(L"");
  ASSERT_EQ(sharer->GetLayout(), knob->GetLayout());
  // The three numbers are layout order, tab stop and z-order. They are written into the existing
  // layout, not into a new one, and the list is sorted again: with 5 the knob moves behind
  // "label@2" and "meter@3". To change one holder alone, give it a layout of its own first.
  EXPECT_EQ(panel->UpdateSubControlOrder(L"knob", 5, 7, 9), S_OK);
  EXPECT_EQ(sharer->GetLayout()->layoutOrder, 5);
  EXPECT_EQ(sharer->GetLayout()->tabStop, 7);
  EXPECT_EQ(sharer->GetLayout()->zOrder, 9);
  EXPECT_EQ(SubNames(*panel), (std::vector<std::wstring>{L"label@2", L"meter@3", L"knob@5"}));
  // An unknown name is a failure and adds nothing to the list.
  EXPECT_EQ(panel->UpdateSubControlOrder(L"none", 1, 1, 1), E_FAIL);
}

TEST(ControlDescriptorCopyTest, CopySharesSettingsAndCopiesTheSkin) {
  const RCPtr<LControlDescriptor> panel = Panel({Sub(L"knob", 1)});
  panel->SetStringTable(RCPtr<LStringTable>(new LStringTable()));
  panel->SetCreateParams(LCreateParamTable::Create({{L"PARAM", {L"1", L"Integer"}}}));
  panel->SetCreateFunction(0x1234);
  panel->SetFontInheritsFromParent(true);
  const RCPtr<LControlDescriptor> copy = panel->CreateSubControlDescriptor(L"panel2");
  // Only the control name is replaced. Owner and skin, "Window:Main", come from the source.
  EXPECT_EQ(W(copy->GetIdentifier()->ToString()), L"Window:Main:panel2");
  EXPECT_FALSE(copy->GetSkin() == panel->GetSkin());
  // The copied skin must be filed under the copy's new slot, not under that of the source. Its
  // sub-control list, however, is still the same object in both.
  EXPECT_EQ(copy->GetSkin()->GetControlIdentifier(), copy->GetIdentifier());
  EXPECT_EQ(copy->GetSkin()->GetSubControlList(), panel->GetSkin()->GetSubControlList());
  ASSERT_FALSE(copy->GetStringTable().IsNull());
  EXPECT_FALSE(copy->GetStringTable() == panel->GetStringTable()) << "a table of its own";
  EXPECT_TRUE(copy->GetStringTable()->SharesEntriesWith(*panel->GetStringTable()));
  ASSERT_FALSE(copy->GetCreateParams().IsNull());
  EXPECT_FALSE(copy->GetCreateParams() == panel->GetCreateParams()) << "a table of its own";
  EXPECT_EQ(copy->GetCreateParams()->Compare(panel->GetCreateParams().Get()), 0);
  // The font descriptor is shared, unlike the string table and the creation parameters. A setting
  // changed in it through one descriptor is seen through the other.
  EXPECT_EQ(copy->GetFontDescriptor(), panel->GetFontDescriptor());
  EXPECT_EQ(copy->GetCreateFunction(), 0x1234u);
  EXPECT_TRUE(copy->GetFontInheritsFromParent());
  EXPECT_EQ(W(panel->CreateSubControlDescriptor(L"")->GetControlName()), L"panel");
  EXPECT_EQ(panel->SetSkinIdentifier(nullptr), E_INVALIDARG);
}

TEST(ControlDescriptorRenameTest, ANewClassGivesTheSkinItsIdentityUnderTheSameSkinName) {
  const RCPtr<LControlDescriptor> panel = Panel({});
  const ConstRCPtr<LSkinIdentifier> before = panel->GetSkin()->GetSkinIdentifier();
  EXPECT_EQ(panel->SetClassName(L""), E_INVALIDARG);
  // The same class again is reported with S_FALSE, and the skin keeps the identical identifier
  // object. A caller can tell from the result that nothing has changed.
  EXPECT_EQ(panel->SetClassName(L"Order.Panel"), S_FALSE);
  EXPECT_EQ(panel->GetSkin()->GetSkinIdentifier(), before);

  EXPECT_EQ(panel->SetClassName(L"Order.Knob"), S_OK);
  EXPECT_EQ(W(panel->GetClassName()), L"Order.Knob");
  // Skin identifiers are interned: creating one from the same class and skin name gives the same
  // object, so comparing pointers is enough.
  EXPECT_EQ(panel->GetSkin()->GetSkinIdentifier(), LSkinIdentifier::Create(L"Order.Knob", L"Std"));
  EXPECT_EQ(W(panel->GetIdentifier()->ToString()), L"Window:Main:panel") << "the slot stays";
}

TEST(ControlDescriptorRenameTest, ANewNameFilesTheDescriptorAndItsSkinUnderOneInternedSlot) {
  const RCPtr<LControlDescriptor> first = Panel({});
  const RCPtr<LControlDescriptor> second = Panel({});
  const ConstRCPtr<LControlIdentifier> own = first->GetIdentifier();
  // Taken before the calls that must not change anything. A rename to the current name has to be
  // recognised before an identifier is created for it.
  const int32_t interned = LControlIdentifier::Registry::GetInstance().GetCount();
  EXPECT_EQ(first->SetName(L"panel"), S_FALSE);
  EXPECT_EQ(first->GetIdentifier(), own);
  EXPECT_EQ(LControlIdentifier::Registry::GetInstance().GetCount(), interned) << "nothing interned";
  EXPECT_EQ(first->SetName(L""), E_INVALIDARG);
  EXPECT_EQ(first->GetIdentifier(), own);

  EXPECT_EQ(first->SetName(L"mixer"), S_OK);
  EXPECT_EQ(second->SetName(L"mixer"), S_OK);
  EXPECT_EQ(W(first->GetIdentifier()->ToString()), L"Window:Main:mixer");
  // The two panels were made separately, yet both names lead to one interned identifier. Each skin
  // must refer to it as well, otherwise a skin would remain under "Window:Main:panel".
  EXPECT_EQ(first->GetIdentifier(), second->GetIdentifier());
  EXPECT_EQ(first->GetSkin()->GetControlIdentifier(), first->GetIdentifier());
  EXPECT_EQ(second->GetSkin()->GetControlIdentifier(), first->GetIdentifier());

  // A top-level descriptor keeps its application skin.
  const RCPtr<LControlDescriptor> topLevel(new LControlDescriptor(L"C", L"cancel", L"", L"MySkin"));
  EXPECT_EQ(topLevel->SetName(L"ok"), S_OK);
  // A descriptor without an owning class is a top-level one, and "-App-" takes the place of the
  // owner in its identifier.
  EXPECT_EQ(W(topLevel->GetIdentifier()->ToString()), L"-App-:MySkin:ok");

  // Without an identifier there is no skin to file a new name under.
  const RCPtr<LControlDescriptor> loose(new LControlDescriptor(L"C", L"ok", L"Dialog", L""));
  EXPECT_EQ(loose->SetName(L"other"), E_FAIL);
  EXPECT_TRUE(loose->GetIdentifier().IsNull());
}

TEST(ControlDescriptorEqualityTest, LookOverridesDoNotCountSubControlObjectsDo) {
  const RCPtr<LControlDescriptor> knob = Sub(L"knob", 1);
  const RCPtr<LControlDescriptor> panel = Panel({knob});
  RCPtr<LookList> looks(new LookList());
  DockingInfo client;
  client.dockedEdges = 15;
  looks->AddItem(RCPtr<LLookDescriptor>(new LLookDescriptor(LLookDescriptorBase::Create(
      LDockedPart::Create(FillPart(Solid(0xFF606060), 2, 2), client), nullptr, nullptr))));
  panel->GetSkin()->SetLookList(looks);
  // With a layout set, the comparison also covers one. The copy shares this object and therefore
  // agrees with the panel.
  panel->SetLayout(Layout(0));

  const RCPtr<LControlDescriptor> copy = panel->CreateSubControlDescriptor(L"");
  EXPECT_TRUE(copy->IsEqual(panel.Get()));
  copy->GetSkin()->GetLookList()->GetConstPtrAt(0)->Get()->SetTextOverride(EmptyTextDescriptor());
  EXPECT_TRUE(copy->IsEqual(panel.Get())) << "only the look bases count";

  // The twin has the content of the knob and even its slot. Sub-controls are compared by object,
  // so replacing one by its copy is enough to make two panels unequal.
  const RCPtr<LControlDescriptor> twin = knob->CreateSubControlDescriptor(L"");
  copy->GetSkin()->SetSubControls([&] {
    RCPtrArray<LControlDescriptor, 1, 0> list;
    list.AddItem(twin);
    return list;
  }());
  EXPECT_FALSE(copy->IsEqual(panel.Get())) << "an equal sub-control is another object";
  EXPECT_FALSE(panel->IsEqual(nullptr));
}

TEST(ControlDescriptorListTest, ClassNamesInUseAreSortedOnce) {
  const RCPtr<LControlDescriptor> panel(new LControlDescriptor(L"VXEL.CustomFadersPanel", L"p", L"", L""));
  const RCPtr<LControlDescriptor> button(new LControlDescriptor(L"Framework.Button", L"b", L"", L""));
  const RCPtr<LControlDescriptor> again(new LControlDescriptor(L"Framework.Button", L"c", L"", L""));
  StringArrayT<wchar_t, char> names;
  // The names are gathered from the descriptors that exist at this moment, and others may be among
  // them. The checks therefore look at sorting, at the single entry for a class used twice, and at
  // relative positions, not at the complete list.
  const int32_t count = LControlDescriptor::GetAll(names);
  std::vector<std::wstring> listed;
  for (int32_t i = 0; i < count; ++i) listed.push_back(W(*names.GetConstPtrAt(i)));
  EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
  EXPECT_EQ(std::count(listed.begin(), listed.end(), L"Framework.Button"), 1);
  const auto button_at = std::find(listed.begin(), listed.end(), L"Framework.Button");
  const auto panel_at = std::find(listed.begin(), listed.end(), L"VXEL.CustomFadersPanel");
  ASSERT_NE(panel_at, listed.end());
  EXPECT_LT(button_at, panel_at);
}

}  // namespace
}  // namespace ZR::Testing
