// The label from fixtures/label: the text that comes with a look, the focus it never takes and
// its tool-tip text.
#include <gtest/gtest.h>

#include <string>

#include "ZRFramework/Controls/Label.h"
#include "tests/zr_controls/ControlsTestSupport.h"

namespace ZR::Testing {
namespace {

class LabelTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    LoadFixture("label");
    mRoot = OpenRoot(L"labelWindow");
    ASSERT_FALSE(mRoot.IsNull());
  }

  RCPtr<LLabel> Label(const wchar_t *name) {
    RCPtr<LLabel> label(dynamic_cast<LLabel *>(mRoot->GetChild(name).Get()));
    EXPECT_FALSE(label.IsNull()) << Narrow(name);
    return label;
  }

  RCPtr<LControl> mRoot;
};

TEST_F(LabelTest, TheFixturePassesTheDescriptorLint) {
  for (const DescriptorLint::Finding &finding : LintControlsFixture("label")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(LabelTest, ALookBringsTheTextOfItsLookEntry) {
  const RCPtr<LLabel> status = Label(L"status");
  // Entries "LABEL.LOOK." 0, 01, 1 and x: the number is read as leading digits (x is 0), and of
  // several entries for one look the last in id order wins.
  const struct {
    int32_t look;
    bool exists;
    const char *text;
  } steps[] = {
      {0, true, "Not a number"},
      {1, true, "Online"},
      {2, true, "Online"},   // no entry: the text stays
      {5, false, "Online"},  // no look: nothing changes
      {0, true, "Not a number"},
  };
  int32_t activeLook = status->GetActiveLookIndex();
  for (const auto &step : steps) {
    const ZRRESULT result = status->SetLook(step.look);
    EXPECT_EQ(result >= 0, step.exists) << step.look;
    if (step.exists) activeLook = step.look;
    EXPECT_EQ(status->GetActiveLookIndex(), activeLook) << step.look;
    EXPECT_EQ(Narrow(status->GetText()), step.text) << step.look;
  }
}

TEST_F(LabelTest, ALabelNeverTakesTheFocus) {
  const RCPtr<LLabel> caption = Label(L"caption");
  const RCPtr<LControl> button = mRoot->GetChild(L"button");
  button->SetFocus(true);
  ASSERT_TRUE(button->HasFocus());
  const PointT<int32_t> centre = CentreOf(*caption);
  MoveTo(centre);
  Click(centre);
  EXPECT_FALSE(caption->HasFocus());
  EXPECT_TRUE(button->HasFocus());
  caption->SetFocus(true);
  EXPECT_FALSE(caption->HasFocus());
  EXPECT_TRUE(caption->IsNotFocusable(false)) << "despite its tab stop";
}

TEST_F(LabelTest, ATruncatedTextIsItsOwnToolTip) {
  EXPECT_EQ(Narrow(Label(L"caption")->GetToolTipText()), "A caption that does not fit");
  EXPECT_EQ(Narrow(Label(L"shortCaption")->GetToolTipText()), "Tip");
}

}  // namespace
}  // namespace ZR::Testing
