#pragma once
// What the fader strip and fader editor tests share: the main window as the pad tests open it
// (program descriptor, real engine, cairo painting), with the strip and the fader editor found in
// it and the editor's children at hand.
#include <gtest/gtest.h>

#include <string>

#include "Panel/UI/CustomFadersPanel.h"
#include "Panel/UI/FaderEditPanel.h"
#include "Panel/UI/PresetEditorCommon/NumberBoxTextSelector.h"
#include "ZRFramework/Controls/NumericUpDown.h"
#include "ZRFramework/Controls/TextBox.h"
#include "tests/trx88_ui/PadGridTestSupport.h"

namespace ZR::Testing {

inline int32_t FaderParamId(int32_t fader, uint32_t offset) {
  return kFirstFaderOffset + kFaderParamCount * fader + static_cast<int32_t>(offset);
}

class FaderTest : public PadGridTest {
 protected:
  void SetUp() override {
    PadGridTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenMain());
    mStrip = RCPtr<LCustomFadersPanel>(dynamic_cast<LCustomFadersPanel *>(
        FindByPath(mMain, "viewDevice/customFadersPanel").Get()));
    ASSERT_FALSE(mStrip.IsNull());
    mFaderEditor = RCPtr<LFaderEditPanel>(dynamic_cast<LFaderEditPanel *>(
        FindByPath(mMain, "viewDevice/parameterEditView/faderPanel").Get()));
    ASSERT_FALSE(mFaderEditor.IsNull());
    Idle();
  }

  void TearDown() override {
    mStrip.Reset();
    mFaderEditor.Reset();
    PadGridTest::TearDown();
  }

  // "fader1Button" to "fader8Button" for faders 0 to 7.
  RCPtr<LButton> FaderButton(int32_t fader) const {
    return RCPtr<LButton>(dynamic_cast<LButton *>(
        mStrip->GetChild(String::Format(L"fader%dButton", fader + 1)).Get()));
  }
  // Clicks the fader's button and lets the values the device view announces arrive.
  void PickFader(int32_t fader) {
    Click(*FaderButton(fader));
    Idle();
  }

  template <class T>
  RCPtr<T> FaderChild(const wchar_t *name) const {
    RCPtr<T> child(dynamic_cast<T *>(mFaderEditor->GetChild(name).Get()));
    EXPECT_FALSE(child.IsNull()) << Narrow(name);
    return child;
  }
  RCPtr<LComboBox> Combo(const wchar_t *name) const { return FaderChild<LComboBox>(name); }
  RCPtr<LNumberBoxTextSelector> Selector(const wchar_t *name) const {
    return FaderChild<LNumberBoxTextSelector>(name);
  }
  // What a controller-number box shows: its number's text and the name beside it.
  static std::string ShownNumber(const LNumberBoxTextSelector &selector) {
    return Narrow(selector.GetNumericUpDown()->GetTextBox()->GetText());
  }
  static std::string ShownName(const LNumberBoxTextSelector &selector) {
    return Narrow(selector.GetLabel()->GetText());
  }

  RCPtr<LCustomFadersPanel> mStrip;
  RCPtr<LFaderEditPanel> mFaderEditor;
};

}  // namespace ZR::Testing
