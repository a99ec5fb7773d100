#pragma once
// What the pad grid and pad editor tests share: the program's own descriptor and control classes,
// the real application engine behind the editor's services, and the main control opened in a
// root window over a fake native window, drawn by the cairo renderer so that a pad's colour can
// be read off the painted window. Controls are driven through the root window's pointer and key
// entry points; the engine's changes arrive when the test runs the idle pass.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Panel/UI/ColorSelectionPanel.h"
#include "Panel/UI/CustomPadsPanel.h"
#include "Panel/UI/PadEditPanel.h"
#include "Panel/UI/PadGroups.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/Label.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowPicture.h"
#include "tests/trx88_content/HeadlessSupport.h"
#include "tests/trx88_ui/DialogsTestSupport.h"
#include "tests/trx88_content/SharedProgramTest.h"

namespace ZR::Testing {

// Virtual keys the grid and the pickers take.
inline constexpr uint32_t kPadKeyLeft = 0x25;
inline constexpr uint32_t kPadKeyUp = 0x26;
inline constexpr uint32_t kPadKeyRight = 0x27;
inline constexpr uint32_t kPadKeyDown = 0x28;
inline constexpr uint32_t kPadKeyReturn = 0x0D;

// The three colour bytes of a colour parameter.
inline Variant PadColourValue(uint8_t red, uint8_t green, uint8_t blue) {
  Variant elements[3] = {Variant::FromByte(red), Variant::FromByte(green), Variant::FromByte(blue)};
  Variant value;
  value.SetArray(elements, 3);
  return value;
}

class PadGridTest : public TControlBaseTest<CUiServicesDouble> {
 protected:
  void SetUp() override {
    TControlBaseTest<CUiServicesDouble>::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenSharedProgramServices(mServices, mCairo, mFactory));
  }

  void TearDown() override {
    mGrid.Reset();
    mEditor.Reset();
    mMain.Reset();
    mServices.ReleaseWindowsByName();
    TControlBaseTest<CUiServicesDouble>::TearDown();
    mServices.mControlFactory = nullptr;
    if (GetSkinComponentSource() == mFactory.Get()) SetSkinComponentSource(nullptr);
    mFactory = nullptr;
    mServices.mEngine.Reset();
    GetApplicationNotificationCenter()->DiscardAll();
  }

  // The main window as the program opens it, with the grid and the pad editor found in it.
  void OpenMain() {
    mNative.push_back(std::make_unique<CFakeWindowServices>());
    CFakeWindowServices &native = *mNative.back();
    native.mClientSize = kMainViewSize;
    const RCPtr<LRootWindow> window = LRootWindow::Create(mCairo, &native);
    mServices.AddRootWindow(RCPtr<IRootWindow>(window.Get()));
    mWindows.push_back(window);
    ASSERT_GE(window->CreateRootControl(L"mainControl"), 0);
    window->ProcessLayoutQueue(INT32_MAX);
    mMain = window->GetRootControl();
    mGrid = RCPtr<LCustomPadsPanel>(dynamic_cast<LCustomPadsPanel *>(
        FindByPath(mMain, "viewDevice/customPadsPanel").Get()));
    ASSERT_FALSE(mGrid.IsNull());
    mEditor = RCPtr<LPadEditPanel>(dynamic_cast<LPadEditPanel *>(
        FindByPath(mMain, "viewDevice/parameterEditView/padPanel").Get()));
    ASSERT_FALSE(mEditor.IsNull());
  }

  LRootWindow &Window() { return *mWindows.back(); }
  CFakeWindowServices &LastNative() { return *mNative.back(); }

  // The first idle pass of a burst: the engine's changes and "NID_IDLE", then the window's
  // queued work.
  void Idle() {
    GetApplicationNotificationCenter()->ProcessNotifications(true);
    Window().ProcessKeyQueue(true);
    Window().ProcessLayoutQueue(INT32_MAX);
  }

  static PointT<int32_t> CentreOf(const LControl &control) {
    const PointT<double> origin = control.GetRootPosition();
    return {static_cast<int32_t>(origin.x + control.GetRect().width / 2),
            static_cast<int32_t>(origin.y + control.GetRect().height / 2)};
  }
  void PointerAt(PointT<int32_t> point) {
    LastNative().mCursor = point;
    Window().OnMouseMove(point, 0, 0);
  }
  void Click(const LControl &control, uint32_t button = kButtonLeft) {
    const PointT<int32_t> point = CentreOf(control);
    PointerAt(point);
    LastNative().mButtons |= button;
    Window().OnMouseButton(kMouseActionPress, button, 0, point, 0);
    LastNative().mButtons &= ~button;
    Window().OnMouseButton(kMouseActionRelease, button, 0, point, 0);
  }
  void Key(uint32_t virtualKey, uint32_t modifiers = 0) {
    Window().DispatchKey(KeyCode::FromVirtualKey(virtualKey, modifiers));
  }
  void Type(const std::wstring &text) {
    for (wchar_t character : text) {
      Window().DispatchKey(KeyCode::FromCharacter(static_cast<uint16_t>(character), 0));
    }
  }

  RCPtr<LButton> Pad(int32_t pad) const {
    return RCPtr<LButton>(dynamic_cast<LButton *>(
        mGrid->GetChild(String(L"pad") + String::Format(L"%d", pad + 1)).Get()));
  }
  template <class T>
  RCPtr<T> EditorChild(const wchar_t *name) const {
    return RCPtr<T>(dynamic_cast<T *>(mEditor->GetChild(name).Get()));
  }

  // The engine's value of an id.
  Variant Stored(int32_t id) const {
    Variant value;
    mServices.mEngine->GetParamValue(ParamDescriptor(id), value);
    return value;
  }
  void Store(int32_t id, const Variant &value) {
    ASSERT_GE(mServices.mEngine->SetParamValue(ParamDescriptor(id), value), 0) << id;
  }

  // The whole main window painted by the cairo renderer, read back as pixels.
  RCPtr<LPixelBuffer<int32_t>> Paint(const std::string &name) {
    return PaintWindowToPng(mCairo, mWindows.back(), kMainViewSize, mFolder.Path(), name);
  }

  RCPtr<LRenderer> mCairo;
  ControlFactoryRCPtr mFactory;
  Platform::Testing::TempFolder mFolder;
  RCPtr<LControl> mMain;
  RCPtr<LCustomPadsPanel> mGrid;
  RCPtr<LPadEditPanel> mEditor;
};

}  // namespace ZR::Testing
