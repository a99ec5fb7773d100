// The sample descriptor in a root window: "mainControl" placed at 96 and 144 DPI as the layout
// rules give it, a switch to the second skin, the tool tip and context menu made from the
// sample's own descriptors, and the lint's check by creation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EmbeddedResources/RegisterSampleDescriptorResources.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/JsonSupport.h"
#include "ZRFramework/System/AssetLoader.h"
#include "tests/support/SampleStandIns.h"
#include "tests/support/ControlTestSupport.h"
#include "tools/descriptor_lint/CreationCheck.h"

namespace ZR::Testing {
namespace {

std::string SampleDocumentText() {
  ::RegisterSampleDescriptorResources();
  const uint8_t *data = nullptr;
  uint32_t size = 0;
  if (LoadResourceData(L"APPLICATION_DSC", L"ZRJSON", data, size) < 0) {
    ADD_FAILURE() << "the sample resource is missing";
    return std::string();
  }
  return std::string(reinterpret_cast<const char *>(data), size);
}

class SampleTest : public ControlBaseTest {
 protected:
  void SetUp() override {
    ControlBaseTest::SetUp();
    ::RegisterSampleDescriptorResources();
    LControlFactory::Create(mFactory, L"Sample");
    ASSERT_EQ(mFactory->LoadApplicationDescriptor(L"::", kStringTableEnglish), S_OK);
    RegisterSampleStandIns(*mFactory);
    mServices.mControlFactory = mFactory;
  }
  void TearDown() override {
    ControlBaseTest::TearDown();
    mServices.mControlFactory = nullptr;
  }

  RCPtr<LControl> OpenMain(uint32_t dpi) {
    mWindow = MakeRootWindow({900, 600}, dpi);
    EXPECT_EQ(mWindow->CreateRootControl(L"mainControl"), S_OK);
    mWindow->ProcessLayoutQueue(INT32_MAX);
    return mWindow->GetRootControl();
  }

  ControlFactoryRCPtr mFactory;
  RCPtr<LRootWindow> mWindow;
};

TEST_F(SampleTest, TheMainControlIsPlacedByItsLayoutAtBothScales) {
  for (const uint32_t dpi : {96u, 144u}) {
    SCOPED_TRACE(dpi);
    const double s = (dpi + dpi) / 192.0;
    const RCPtr<LControl> main = OpenMain(dpi);
    ASSERT_FALSE(main.IsNull());
    // The panel is made when it is first asked for.
    EXPECT_EQ(ChildNames(*main), (std::vector<std::string>{"title", "ok", "status"}));
    ASSERT_FALSE(main->GetOrCreateChild(L"panel").IsNull());
    mWindow->ProcessLayoutQueue(INT32_MAX);
    // The root control fills the client area; its look has no frame.
    EXPECT_EQ(main->GetRect(), (RectT<double>{0, 0, 900, 600}));
    // title: the client width, 24 high at the top.
    const RectT<double> title{0, 0, 900, 24 * s};
    // ok: its right edge 4 from the parent's right edge, 80 wide; 4 below the title, 24 high.
    const RectT<double> ok{900 - 4 * s - 80 * s, title.height + 4 * s, 80 * s, 24 * s};
    // panel: the client width, 4 below ok, 40 high (its caption needs less).
    const RectT<double> panel{0, ok.y + ok.height + 4 * s, 900, 40 * s};
    // status: 4 from the left, as wide as the title, its bottom 2 above the client's bottom.
    const RectT<double> status{4 * s, 600 - 2 * s - 20 * s, title.width, 20 * s};
    EXPECT_EQ(main->GetChild(L"title")->GetRect(), title);
    EXPECT_EQ(main->GetChild(L"ok")->GetRect(), ok);
    EXPECT_EQ(main->GetChild(L"panel")->GetRect(), panel);
    EXPECT_EQ(main->GetChild(L"status")->GetRect(), status);
    EXPECT_EQ(main->GetChild(L"panel")->GetChild(L"caption")->GetRect(),
              (RectT<double>{0, 0, 900, 20 * s}));
    EXPECT_EQ(Narrow(main->GetChild(L"ok")->GetText()), "OK");
    TearDown();
    SetUp();
  }
}

TEST_F(SampleTest, TheSecondSkinKeepsSameNamedChildren) {
  const RCPtr<LControl> main = OpenMain(96);
  const RCPtr<LControl> title = main->GetChild(L"title");
  const RCPtr<LControl> ok = main->GetChild(L"ok");
  ASSERT_EQ(mFactory->SetCurrentSkinIndex(1), S_OK);
  EXPECT_EQ(mFactory->ReapplyDescriptor(main), S_OK);
  mWindow->ProcessLayoutQueue(INT32_MAX);
  EXPECT_EQ(main->GetChild(L"title").Get(), title.Get());
  EXPECT_EQ(ChildNames(*main), (std::vector<std::string>{"title", "close"}));
  EXPECT_TRUE(ok->GetParent().IsNull());
  // The second skin's root control has a fixed size: the window follows it.
  EXPECT_EQ(main->GetRect().width, 300);
  EXPECT_EQ(Native().mClientSize, (SizeT<int32_t>{300, 200}));
  EXPECT_EQ(title->GetRect(), (RectT<double>{0, 0, 300, 18}));
  EXPECT_EQ(main->GetChild(L"close")->GetRect(), (RectT<double>{280, 0, 18, 18}));
  EXPECT_EQ(mFactory->ReapplyDescriptor(nullptr), E_FAIL);
}

TEST_F(SampleTest, ToolTipsAndContextMenusAreMadeFromTheSamplesDescriptors) {
  const RCPtr<LControl> main = OpenMain(96);
  const RCPtr<LControl> ok = main->GetChild(L"ok");
  const PointT<int32_t> overOk{830, 35};
  Native().mCursor = overOk;
  mWindow->OnMouseMove(overOk, 0, 0);
  LSampleToolTip *tip = dynamic_cast<LSampleToolTip *>(ok->GetChild(L"toolTip").Get());
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(Narrow(tip->mShownText), "Accept");
  EXPECT_EQ(tip->mEvents, (std::vector<std::string>{"open"}));
  const RCPtr<LControl> keep(tip);
  Native().mCursor = {450, 300};
  mWindow->OnMouseMove({450, 300}, 0, 0);
  EXPECT_EQ(tip->mEvents, (std::vector<std::string>{"open", "close"}));
  mWindow->ProcessKeyQueue(true);
  EXPECT_TRUE(ok->GetChild(L"toolTip").IsNull());

  LMenuDescriptor::Entries entries;
  entries.AddItem(Pair<String, String>(L"00.NID_EDIT_COPY_REQ", L"Copy"));
  ok->SetContextMenu(LMenuDescriptor::CreateFromStrings(entries));
  const RCPtr<LNotificationLog> receiver(new LNotificationLog());
  ok->SetContextMenuReceiver(RCPtr<LNotificationReceiver>(receiver.Get()));
  Native().mCursor = overOk;
  Native().mButtons = kButtonRight;
  mWindow->OnMouseButton(kMouseActionPress, kButtonRight, 0, overOk, 0);
  Native().mButtons = 0;
  mWindow->OnMouseButton(kMouseActionRelease, kButtonRight, 0, overOk, 0);
  LSampleMenu *menu = dynamic_cast<LSampleMenu *>(ok->GetChild(L"contextMenu").Get());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->mEvents, (std::vector<std::string>{"open"}));
  ASSERT_FALSE(menu->mMenu.IsNull());
  EXPECT_EQ(menu->mMenu->GetItemCount(), 1);
  EXPECT_EQ(menu->mReceiver.Get(), receiver.Get());
}

TEST_F(SampleTest, EveryTopLevelControlOfEverySkinCanBeCreated) {
  // The factory of the check is the check's own.
  mServices.mControlFactory = nullptr;
  const std::string text = SampleDocumentText();
  EXPECT_TRUE(DescriptorLint::CheckCreation(text, &RegisterSampleStandIns).empty());
  // A panel without the caption it needs.
  Json document = Json::parse(text);
  for (Json &control : document["controls"]) {
    if (control["class"] == "Sample.Panel") control["subControls"] = Json::array();
  }
  const auto findings = DescriptorLint::CheckCreation(document.dump(), &RegisterSampleStandIns);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].rule, "creation");
  EXPECT_EQ(findings[0].pointer, "/skins/0/subControls/0");
  EXPECT_NE(findings[0].message.find("Runtime Error : Null Pointer : Child Control Not Found : "
                                     "ZR::Testing::LSamplePanel::Initialize"),
            std::string::npos)
      << findings[0].message;
  // No classes at all: the factory's error for the first control of each skin.
  const auto unregistered = DescriptorLint::CheckCreation(text, nullptr);
  EXPECT_FALSE(unregistered.empty());
  EXPECT_NE(unregistered[0].message.find("GetControlCreateFunction"), std::string::npos);
}

}  // namespace
}  // namespace ZR::Testing
