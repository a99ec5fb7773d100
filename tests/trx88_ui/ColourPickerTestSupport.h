#pragma once
// What the colour picker tests share: a fixture that loads a small application descriptor from
// fixtures/<name>/Application.dsc with the standard control classes and the colour classes,
// opens its top-level controls in root windows over fake native windows (manual clock, exact
// text measurement, recording renderer), and drives them through the root window's pointer and
// key entry points.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Panel/UI/ColorPaletteView.h"
#include "Panel/UI/ColorSelectionComboView.h"
#include "Panel/UI/ColorSelectionPanel.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/Controls/StandardControlClasses.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "tests/support/ControlTestSupport.h"
#include "tests/support/ControlsServicesDouble.h"
#include "tests/support/DescriptorFixtureTest.h"

namespace ZR::Testing {

inline std::string ColourFixtureFolder(const std::string &name) {
  return std::string(TRX88_UI_COLOUR_FIXTURES) + "/" + name;
}

inline std::string ColourFixtureText(const std::string &name) {
  return ReadFixtureDescriptor(ColourFixtureFolder(name), name);
}

// The colour classes under the class names the application's descriptor gives them.
inline void RegisterColourClasses(LControlFactory &factory) {
  RegisterStandardControlClasses(factory);
  factory.RegisterControlClass(L"PresetEditor.ColorPickerPanel",
                               &LControl::Create<LColorSelectionPanel>);
  factory.RegisterControlClass(L"PresetEditor.ColorComboView",
                               &LControl::Create<LColorSelectionComboView>);
  factory.RegisterControlClass(L"PresetEditor.ColorComboView.View",
                               &LControl::Create<LColorPaletteView>);
}

class ColourPickerTestBase : public DescriptorFixtureTest {
 protected:
  void LoadColourFixture(const std::string &name) {
    LoadFixtureDescriptor(ColourFixtureFolder(name), RegisterColourClasses);
  }

  // A root window whose root control is the named top-level control, laid out.
  RCPtr<LControl> OpenColourRoot(const wchar_t *name, SizeT<int32_t> clientSize = {400, 420}) {
    return OpenFixtureRoot(name, clientSize, 96);
  }

  void Layout() { Window().ProcessLayoutQueue(INT32_MAX); }

  // Pointer input where the native window feeds it, in window coordinates.
  void PointerTo(PointT<int32_t> point) { MoveTo(point); }
  void PointerDown(PointT<int32_t> point, uint32_t button = kButtonLeft) { Press(point, button); }
  void PointerUp(PointT<int32_t> point, uint32_t button = kButtonLeft) { Release(point, button); }
  void ClickAt(PointT<int32_t> point) { Click(point); }
  // Keys as the native window hands them on: a virtual key pressed, or typed characters.
  void KeyDown(uint32_t virtualKey) { PressKey(virtualKey); }
  void Type(const std::wstring &text) {
    for (wchar_t character : text) {
      Window().DispatchKey(KeyCode::FromCharacter(static_cast<uint16_t>(character), 0));
    }
  }

  std::string FocusedName() {
    const RCPtr<LControl> &focus = Window().GetFocusControl();
    return focus.IsNull() ? std::string("none") : Narrow(focus->GetName());
  }
};

// The colour number a control holds (its value in user units, rounded).
inline uint32_t ColourNumberOf(const LControl &control) {
  const double user = control.NormalizedToRange(control.GetValue());
  return static_cast<uint32_t>(static_cast<int64_t>(user + 0.5));
}

// Sets a control's value to a colour number as the pickers' parents do.
inline void ShowColour(LControl &control, uint32_t color) { control.SetRealValue(color); }

// Constant virtual keys.
inline constexpr uint32_t kColourKeyReturn = 0x0D;
inline constexpr uint32_t kColourKeyEscape = 0x1B;
inline constexpr uint32_t kColourKeyDown = 0x28;
inline constexpr uint32_t kColourKeyBack = 0x08;

}  // namespace ZR::Testing
