#pragma once
// What the headless tests of the program's own screens share: the program's descriptor read from
// its embedded resources, the program's control classes registered as its start-up registers
// them, root windows over fake native windows at a DPI drawn by the cairo renderer (texts
// measured as they are drawn), the debug output caught while the screens are made, and the
// colour a control's look shows at a point of the window.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Panel/Engine/PresetEditorCommon/MidiManager.h"
#include "Panel/Engine/PresetEditorCommon/PresetEditorServices.h"
#include "Panel/Main/ApplicationClasses.h"
#include "ZRFramework/Application/FrameworkClassRegistrations.h"
#include "ZRFramework/ControlBase/Colorizer.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/Look.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/ControlBase/SkinComponentSource.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/Renderer/RectRegion.h"
#include "ZRFramework/Utilities/Graphics/ColorRGBA.h"
#include "tests/support/ControlTestSupport.h"
#include "tests/support/ControlsServicesDouble.h"
#include "tests/support/EditorServicesDouble.h"
#include "tests/support/RenderContextPng.h"
#include "tests/support/WindowPicture.h"

namespace ZR::Testing {

// The main window's drawing area at 96 DPI.
inline constexpr SizeT<int32_t> kMainViewSize{1190, 725};

// Registers the program's control classes as its start-up does: the framework's first, then the
// editor's own (a name registered already keeps its first creator).
inline void RegisterProgramControlClasses(LControlFactory &factory) {
  for (const SFrameworkClassRegistration &entry : GetFrameworkClassRegistrations()) {
    factory.RegisterControlClass(entry.skinClassName, ResolveRegistrationCreator(entry));
  }
  for (const SApplicationControlClass &entry : GetApplicationControlClasses()) {
    factory.RegisterControlClass(entry.className, ResolveApplicationCreator(entry));
  }
}

// The standard controls' services with the editor's own: its texts come from the current skin's
// string table, then the framework's built-in one; the engine is the program's own with its
// default values (the main view draws the pads' colours from it); there is no MIDI manager.
using CContentServicesDouble = CEditorServicesDouble;

// A colour as "RRGGBBAA" text, for readable expectations.
inline std::string ArgbText(uint32_t argb) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", (argb << 8) | (argb >> 24));
  return text;
}

// The colour of `top` (straight alpha) laid over `bottom` (0xAARRGGBB both), as a painter does.
inline uint32_t CompositeOver(uint32_t top, uint32_t bottom) {
  const double a = static_cast<double>(top >> 24) / 255.0;
  const double b = static_cast<double>(bottom >> 24) / 255.0;
  const double alpha = a + b * (1.0 - a);
  if (alpha <= 0.0) return 0;
  uint32_t out = static_cast<uint32_t>(alpha * 255.0 + 0.5) << 24;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double t = static_cast<double>((top >> shift) & 0xFF);
    const double u = static_cast<double>((bottom >> shift) & 0xFF);
    const double channel = (t * a + u * b * (1.0 - a)) / alpha;
    out |= static_cast<uint32_t>(channel + 0.5) << shift;
  }
  return out;
}

// Whether two colours differ by at most `tolerance` in each of red, green and blue (rounding of
// premultiplied channels and of gradient steps).
inline bool ColoursMatch(uint32_t a, uint32_t b, uint32_t tolerance) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const int32_t x = static_cast<int32_t>((a >> shift) & 0xFF);
    const int32_t y = static_cast<int32_t>((b >> shift) & 0xFF);
    if (static_cast<uint32_t>(x > y ? x - y : y - x) > tolerance) return false;
  }
  return true;
}

// The path of names from the root control down to the control ("mainControl/viewDevice/...").
inline std::string ControlPath(const LControl &control) {
  std::string path = Narrow(control.GetName());
  for (const LControl *parent = control.GetParent().Get(); parent != nullptr;
       parent = parent->GetParent().Get()) {
    path = Narrow(parent->GetName()) + "/" + path;
  }
  return path;
}

// The control of the root by a path of child names ("viewDevice/customPadsPanel/pad1"); null,
// with a test failure naming the first missing step, when there is none.
inline RCPtr<LControl> FindByPath(const RCPtr<LControl> &root, const std::string &path) {
  RCPtr<LControl> control = root;
  size_t from = 0;
  while (!control.IsNull() && from <= path.size()) {
    const size_t end = path.find('/', from);
    const std::string step = path.substr(from, end == std::string::npos ? std::string::npos : end - from);
    const RCPtr<LControl> child = control->GetChild(FromUtf8(step));
    if (child.IsNull()) {
      ADD_FAILURE() << ControlPath(*control) << " has no child \"" << step << "\"";
      return nullptr;
    }
    control = child;
    if (end == std::string::npos) break;
    from = end + 1;
  }
  return control;
}

// The colour the control's current look shows at a point of the control (its own
// coordinates). A part filled by a gradient is asked for the gradient's colour over the whole
// client area of the look, as the descriptor's colorizer defines it, so that a part drawn from a
// too small bitmap shows as a difference.
inline uint32_t LookColourAt(const LControl &control, PointT<int32_t> point) {
  const RCPtr<LLook> &look = control.GetLook(control.GetActiveLookIndex());
  if (look.IsNull()) return 0x00FFFFFF;
  const ConstRCPtr<LDockedPart> client = look->GetDescriptor()->GetClientPart();
  const RectT<int32_t> &area = look->GetClientRect();
  if (!client.IsNull() && !client->GetPart().IsNull() && look->GetNonClientRects().empty()) {
    const ConstRCPtr<LColorizer> colorizer = client->GetPart()->GetColorizer();
    if (!colorizer.IsNull() && colorizer->GetType() == LColorizer::kLinearGradient &&
        client->GetPart()->GetImage().file.IsEmpty() && point.x >= area.x && point.y >= area.y &&
        point.x < area.x + area.width && point.y < area.y + area.height) {
      return colorizer
          ->GetColorAt(point.x - area.x + 0.5, point.y - area.y + 0.5, area.width, area.height,
                       client->GetPart()->GetAlphaModulation())
          .ToARGB();
    }
  }
  return look->GetColorAtPoint(point);
}

// Every shown control of the tree that has no look for its current state, one line each.
inline void FindControlsWithoutLook(const LControl &control, std::string &out) {
  if (!control.IsShown(false)) return;
  if (control.GetActiveLookIndex() < 0) {
    out += ControlPath(control) + ": no look\n";
  }
  for (int32_t i = 0; i < control.GetChildCount(); ++i) {
    const RCPtr<LControl> &child =
        control.GetChildList().GetConstAt(static_cast<uint32_t>(i), kOrderInsertion);
    if (!child.IsNull()) FindControlsWithoutLook(*child, out);
  }
}

// The cairo renderer of the main view's size, the services' measurement and window renderer.
inline void OpenProgramRenderer(CEditorServicesDouble &services, RCPtr<LRenderer> &cairo) {
  cairo = CreateCairoRenderer({0, 0, kMainViewSize.width, kMainViewSize.height});
  ASSERT_FALSE(cairo.IsNull());
  services.mMeasurementRenderer = cairo;
  services.mRootWindowRenderer = cairo;
}

// The factory holding the program's descriptor becomes the services' (and, as in the program,
// the source of the looks the descriptor names), with a new engine.
inline void AttachProgramFactory(CEditorServicesDouble &services,
                                 const ControlFactoryRCPtr &factory) {
  SetSkinComponentSource(factory.Get());
  services.mControlFactory = factory;
  GetApplicationNotificationCenter()->DiscardAll();
  services.mEngine = LPresetEditorAppEngine::Create();
  ASSERT_EQ(services.mEngine->Initialize(0), 0);
}

// The program's services as at its start, for a test: the cairo renderer measures and draws, the
// factory holds the program's descriptor from the embedded resources and its classes, and the
// engine has its default values, its first announcement of them waiting in the "application"
// centre until an idle pass.
inline void OpenProgramServices(CEditorServicesDouble &services, RCPtr<LRenderer> &cairo,
                                ControlFactoryRCPtr &factory) {
  ASSERT_NO_FATAL_FAILURE(OpenProgramRenderer(services, cairo));
  LControlFactory::Create(factory, L"TRX88 Project Editor");
  // As in the program, looks named by the descriptor are found through its factory.
  SetSkinComponentSource(factory.Get());
  ASSERT_EQ(factory->LoadApplicationDescriptor(L"::", kStringTableEnglish), S_OK);
  RegisterProgramControlClasses(*factory);
  ASSERT_NO_FATAL_FAILURE(AttachProgramFactory(services, factory));
}

// The program's descriptor from the embedded resources, the program's classes, and root windows
// over fake native windows drawn by the cairo renderer. Debug output written while a test runs
// is caught; DebugText() hands it over.
class TContentRootTest : public TControlBaseTest<CContentServicesDouble> {
 protected:
  void SetUp() override {
    TControlBaseTest<CContentServicesDouble>::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenServices());
    testing::internal::CaptureStderr();
    mCapturing = true;
  }

  // Opens the program's services over a factory of the test's own.
  virtual void OpenServices() { OpenProgramServices(mServices, mCairo, mFactory); }

  void TearDown() override {
    DebugText();
    mServices.ReleaseWindowsByName();
    TControlBaseTest<CContentServicesDouble>::TearDown();
    mServices.mControlFactory = nullptr;
    if (GetSkinComponentSource() == mFactory.Get()) SetSkinComponentSource(nullptr);
    mFactory = nullptr;
    mServices.mEngine = nullptr;
    GetApplicationNotificationCenter()->DiscardAll();
  }

  // What was written to the debug output (standard error) since the test began; stops catching.
  const std::string &DebugText() {
    if (mCapturing) {
      mDebugText = testing::internal::GetCapturedStderr();
      mCapturing = false;
    }
    return mDebugText;
  }

  // A root window over a fake native window of the client size and DPI, drawn by the cairo
  // renderer, whose root control is made from the named top-level descriptor and laid out.
  // Null, with a test failure that carries what was raised, when it cannot be made.
  RCPtr<LControl> OpenRoot(const std::string &name, SizeT<int32_t> clientSize, uint32_t dpi) {
    mNative.push_back(std::make_unique<CFakeWindowServices>());
    CFakeWindowServices &native = *mNative.back();
    native.mClientSize = clientSize;
    native.mDpiX = dpi;
    native.mDpiY = dpi;
    const RCPtr<LRootWindow> window = LRootWindow::Create(mCairo, &native);
    mServices.AddRootWindow(RCPtr<IRootWindow>(window.Get()));
    mWindows.push_back(window);
    try {
      if (window->CreateRootControl(FromUtf8(name)) < 0) {
        ADD_FAILURE() << "cannot create " << name;
        return nullptr;
      }
      window->ProcessLayoutQueue(INT32_MAX);
    } catch (const std::exception &error) {
      ADD_FAILURE() << "creating " << name << " raised: " << error.what();
      return nullptr;
    }
    return window->GetRootControl();
  }

  // The client size a window needs for the named top-level control at the DPI: its own fixed
  // size when its descriptor gives one, else `otherwise`.
  SizeT<int32_t> WindowSizeFor(const std::string &name, uint32_t dpi,
                               SizeT<int32_t> otherwise = {800, 700}) const {
    const RCPtr<LControlDescriptor> &descriptor = mFactory->GetDescriptor(FromUtf8(name), nullptr);
    SizeT<int32_t> size = otherwise;
    if (!descriptor.IsNull() && !descriptor->GetLayout().IsNull()) {
      const LLayoutDescriptor &layout = *descriptor->GetLayout();
      if (layout.sizeX.kind == kSizeSelf && layout.sizeX.absoluteOffset > 0) {
        size.width = static_cast<int32_t>(layout.sizeX.absoluteOffset);
      }
      if (layout.sizeY.kind == kSizeSelf && layout.sizeY.absoluteOffset > 0) {
        size.height = static_cast<int32_t>(layout.sizeY.absoluteOffset);
      }
    }
    return {static_cast<int32_t>(size.width * dpi / 96), static_cast<int32_t>(size.height * dpi / 96)};
  }

  // Paints the whole last window opened with the cairo renderer, writes the picture to
  // <output>/<name>.png and reads it back through the program's PNG decoder.
  RCPtr<LPixelBuffer<int32_t>> PaintToPng(const std::string &name) {
    if (mWindows.empty()) return nullptr;
    return PaintWindowToPng(mCairo, mWindows.back(), mNative.back()->mClientSize,
                            ZR_CONTENT_OUTPUT, name);
  }

  RCPtr<LRenderer> mCairo;
  ControlFactoryRCPtr mFactory;

 private:
  bool mCapturing = false;
  std::string mDebugText;
};

}  // namespace ZR::Testing
