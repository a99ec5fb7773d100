#pragma once
// What the control-base tests share: a control class that records its hooks, descriptors built
// in a few lines (layout, looks, sub-controls, create parameters, string table), and a fixture
// with the application services, a manual clock, exact text measurement and, when asked, a root
// window over a fake native window drawing into a recording renderer.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/DockedPart.h"
#include "ZRFramework/ControlBase/LookDescriptor.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Notification/NotificationClient.h"
#include "ZRFramework/System/OSWindow.h"
#include "ZRFramework/Threads/Clock.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "tests/support/ControlBaseServicesDouble.h"
#include "tests/support/FakeWindowServices.h"
#include "tests/support/FixedAdvanceMeasurementRenderer.h"
#include "tests/support/ManualClock.h"
#include "tests/support/RecordingRenderer.h"

namespace ZR::Testing {

constexpr uint32_t kWhite = 0xFFFFFFFF;

using String = StringT<wchar_t, char>;

inline std::string Narrow(const String &text) { return ToUtf8(text); }

// A control that records its hooks as lines of text and lets a test decide some answers.
class LTestControl : public LControl {
 public:
  LTestControl(const RCPtr<LControl> &parent, const String &name) : LControl(parent, name) {
    ++Live();
    ++Made();
  }
  ~LTestControl() override { --Live(); }
  // Test controls alive now.
  static int &Live() {
    static int live = 0;
    return live;
  }
  // Test controls made so far.
  static int &Made() {
    static int made = 0;
    return made;
  }

  static uintptr_t CreateFunction() {
    return reinterpret_cast<uintptr_t>(&LControl::Create<LTestControl>);
  }

  std::vector<std::string> mEvents;
  // Answers of the hooks.
  ZRRESULT mKeyDownAnswer = 1;
  bool mAcceptsDrop = false;
  int32_t mHostSides = 0;
  bool mSupportsEdit = false;
  bool mAcceptsFiles = false;
  bool mHandlesWheel = false;
  bool mCanLoseFocus = true;
  // Run by the conditions hook (a control chooses its drag mode there).
  std::function<void(LTestControl &, const RCPtr<LConditionsParam> &)> mOnConditions;
  std::function<void(LTestControl &, const RCPtr<LRenderer> &)> mOnDrawCustom;
  int32_t mIdleCount = 0;

  void OnValueChanged() override { mEvents.push_back("value"); }
  void OnConditionsChanged(const RCPtr<LConditionsParam> &param) override {
    if (mOnConditions) mOnConditions(*this, param);
  }
  void OnLeftClicked(const RCPtr<LMouseButtonParam> &) override { mEvents.push_back("left clicked"); }
  void OnRightClicked(const RCPtr<LMouseButtonParam> &) override { mEvents.push_back("right clicked"); }
  ZRRESULT OnKeyDown(const RCPtr<LKeyParam> &key) override {
    mEvents.push_back("key " + std::to_string(key->GetKey().code));
    return mKeyDownAnswer;
  }
  ZRRESULT OnMouseWheel(const RCPtr<LMouseWheelParam> &) override {
    mEvents.push_back("wheel");
    return mHandlesWheel ? S_OK : S_FALSE;
  }
  void OnDragMoved(const RCPtr<LPointWithModifiersParam> &param) override {
    mEvents.push_back("moved " + std::to_string(param->GetX()) + "," + std::to_string(param->GetY()));
  }
  bool AcceptsDrop(const RCPtr<LControl> &) override { return mAcceptsDrop; }
  int32_t CanHostDraggedControl(const RCPtr<LControl> &) override { return mHostSides; }
  void OnDragEnter(const RCPtr<LControl> &dragged) override {
    mEvents.push_back("enter " + Narrow(dragged->GetName()));
  }
  void OnDragOver(const RCPtr<LControl> &dragged, const PointT<double> &) override {
    mEvents.push_back("over " + Narrow(dragged->GetName()));
  }
  void OnDragLeave(const RCPtr<LControl> &dragged) override {
    mEvents.push_back("leave " + Narrow(dragged->GetName()));
  }
  ZRRESULT OnDrop(const RCPtr<LControl> &dragged) override {
    mEvents.push_back("drop " + Narrow(dragged->GetName()));
    return S_OK;
  }
  bool SupportsEditCommands() const override { return mSupportsEdit; }
  bool CanPerformEdit(int32_t code) override { return mSupportsEdit && code != kEditPaste; }
  int32_t PerformEdit(int32_t code) override {
    mEvents.push_back("edit " + std::to_string(code));
    return 0;
  }
  bool CanAcceptFiles(const RCPtr<LFileList> &files) override {
    return mAcceptsFiles || LControl::CanAcceptFiles(files);
  }
  ZRRESULT OnFilesDropped(const RCPtr<LFileList> &files) override {
    if (!mAcceptsFiles) return LControl::OnFilesDropped(files);
    mEvents.push_back("files " + std::to_string(files->GetFiles().GetCount()));
    return S_OK;
  }
  bool CanLoseFocus() override { return mCanLoseFocus; }
  // A handler a test registers for a command name.
  NHRESULT OnTestCommand(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &n) {
    mEvents.push_back("command " + Narrow(n->GetName()));
    return 1;
  }
  ZRRESULT HandleNavigationKey(const RCPtr<LKeyParam> &key) override {
    mEvents.push_back("navigate");
    return LControl::HandleNavigationKey(key);
  }
  void OnIdle() override { ++mIdleCount; }
  void DrawCustom(const RCPtr<LRenderer> &renderer) override {
    if (mOnDrawCustom) mOnDrawCustom(*this, renderer);
  }
  ZRRESULT OnRootWindowDetached() override {
    mEvents.push_back(std::string("detached ") + (IsShown(false) ? "shown" : "hidden"));
    return LControl::OnRootWindowDetached();
  }
};

// A client that records the names of the notifications it receives from any sender, with the
// sender's name when it is a control.
class LNotificationLog : public LNotificationClient {
 public:
  std::vector<std::string> mNames;
  std::vector<ConstRCPtr<LRefCountedObject>> mPayloads;

  void Listen(const RCPtr<LControl> &control, const wchar_t *name) {
    RegisterNotification(NotificationDistributorRCPtr(control.Get()), name);
  }
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override {
    const LControl *control = dynamic_cast<const LControl *>(sender.Get());
    std::string entry = Narrow(notification->GetName());
    if (control != nullptr) entry = Narrow(control->GetName()) + " " + entry;
    mNames.push_back(entry);
    mPayloads.push_back(notification->GetPayload());
  }
  int32_t Count(const std::string &entry) const {
    int32_t count = 0;
    for (const std::string &name : mNames) count += name == entry ? 1 : 0;
    return count;
  }
};

// ---- Descriptors ----

// The layout of a control placed at (x, y) in its parent's client area with a fixed size.
inline RCPtr<LLayoutDescriptor> FixedLayout(double x, double y, double width, double height) {
  RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
  layout->positionX.kind = kPositionClient;
  layout->positionX.absoluteOffset = x;
  layout->positionY.kind = kPositionClient;
  layout->positionY.absoluteOffset = y;
  layout->sizeX.kind = kSizeSelf;
  layout->sizeX.absoluteOffset = width;
  layout->sizeY.kind = kSizeSelf;
  layout->sizeY.absoluteOffset = height;
  return layout;
}

// A look whose client part is a solid colour inset on every side (0: the whole control).
inline RCPtr<LLookDescriptor> SolidLook(uint32_t argb, int32_t inset = 0,
                                        const ConstRCPtr<LLookTextDescriptor> &text = nullptr) {
  RCPtr<LColorizer> colorizer;
  LColorizer::Create(colorizer, ColorRGBA(argb), LColorizer::kSolid, ColorRGBA(), 0, 0, 0, 0);
  RCPtr<LVisualPartDescriptor> part;
  LVisualPartDescriptor::CreateFromColorizer(part, colorizer, {1, 1}, kResizeStretch, 1.0f,
                                             ImageFileRef());
  DockingInfo docking;
  docking.dockedEdges = kDockLeft | kDockTop | kDockRight | kDockBottom;
  docking.offsetLeft = inset;
  docking.offsetTop = inset;
  docking.offsetRight = -inset;
  docking.offsetBottom = -inset;
  return RCPtr<LLookDescriptor>(new LLookDescriptor(
      LLookDescriptorBase::Create(LDockedPart::Create(part, docking), nullptr, text)));
}

// A text area over the whole control, in a solid colour.
inline ConstRCPtr<LLookTextDescriptor> WholeText(uint32_t argb = 0xFF000000) {
  RCPtr<LColorizer> colorizer;
  LColorizer::Create(colorizer, ColorRGBA(argb), LColorizer::kSolid, ColorRGBA(), 0, 0, 0, 0);
  RCPtr<LVisualPartDescriptor> part;
  LVisualPartDescriptor::CreateFromColorizer(part, colorizer, {1, 1}, kResizeStretch, 1.0f,
                                             ImageFileRef());
  TextPlacement placement;
  placement.x = {0.0f, 0, 1.0f, 0, 0.0f};
  placement.y = {0.0f, 0, 1.0f, 0, 0.0f};
  return ConstRCPtr<LLookTextDescriptor>(new LLookTextDescriptor(placement, part, nullptr));
}

// What a test descriptor holds.
struct DescriptorSpec {
  DescriptorSpec(const wchar_t *controlName) : name(controlName) {}

  std::wstring name;
  RCPtr<LLayoutDescriptor> layout = FixedLayout(0, 0, 100, 50);
  std::vector<RCPtr<LLookDescriptor>> looks{SolidLook(0xFF808080)};
  std::vector<RCPtr<LControlDescriptor>> children;
  std::map<std::wstring, std::wstring> createParams;
  std::map<std::wstring, std::wstring> strings;  // English texts by id
  RCPtr<LFontDescriptor> font;
  bool fontInheritsFromParent = true;
  uintptr_t createFunction = LTestControl::CreateFunction();
};

inline RCPtr<LControlDescriptor> MakeDescriptor(const DescriptorSpec &spec) {
  RCPtr<LControlDescriptor> descriptor(
      new LControlDescriptor(L"Test.Control", spec.name.c_str(), L"Test.Owner", L"Default"));
  RCPtr<LSkinDescriptor> skin =
      LSkinDescriptor::Create(L"Default", L"Test.Control", L"", L"", L"");
  RCPtr<LookList> looks(new LookList());
  for (const RCPtr<LLookDescriptor> &look : spec.looks) looks->AddItem(look);
  skin->SetLookList(looks);
  ControlDescriptorList &subControls = skin->MakeSubControlsPrivate(true);
  for (const RCPtr<LControlDescriptor> &child : spec.children) subControls.AddItem(child);
  descriptor->CopyFrom(skin);
  descriptor->SetLayout(spec.layout);
  if (!spec.createParams.empty()) {
    RCPtr<LCreateParamTable> params = LCreateParamTable::Create(LCreateParamTable::EntryMap());
    for (const auto &[id, value] : spec.createParams) {
      params->SetParam(id.c_str(), value.c_str(), 3);
    }
    descriptor->SetCreateParams(params);
  }
  if (!spec.strings.empty()) {
    LStringTable::EntryMap entries;
    for (const auto &[id, text] : spec.strings) {
      NamedMap entry;
      entry.translations[kStringTableEnglish] = text.c_str();
      entries.emplace(id.c_str(), entry);
    }
    RCPtr<LStringTable> table;
    LStringTable::Create(table, entries);
    table->SetCurrentLanguage(kStringTableEnglish);
    descriptor->SetStringTable(table);
  }
  if (!spec.font.IsNull()) descriptor->SetFont(spec.font);
  descriptor->SetFontInheritsFromParent(spec.fontInheritsFromParent);
  descriptor->SetCreateFunction(spec.createFunction);
  return descriptor;
}

// A descriptor of `levels` levels: each one's skin holds `children` sub-controls "c0", "c1", ...
// that are copies of the descriptor of the level below, sharing its skin's list. It makes
// (children^levels - 1) / (children - 1) controls.
inline RCPtr<LControlDescriptor> SharedChain(size_t levels, size_t children) {
  RCPtr<LControlDescriptor> below;
  for (size_t level = 0; level < levels; ++level) {
    DescriptorSpec spec{L"n"};
    spec.layout = FixedLayout(0, 0, 10, 10);
    for (size_t child = 0; !below.IsNull() && child < children; ++child) {
      const std::wstring name = L"c" + std::to_wstring(child);
      spec.children.push_back(below->CreateSubControlDescriptor(name.c_str()));
    }
    below = MakeDescriptor(spec);
  }
  return below;
}

// A copy of the descriptor under the name, whose control its parent makes only when asked for
// (GetOrCreateChild).
inline RCPtr<LControlDescriptor> MadeOnDemand(const RCPtr<LControlDescriptor> &descriptor,
                                              const wchar_t *name) {
  RCPtr<LControlDescriptor> copy = descriptor->CreateSubControlDescriptor(name);
  RCPtr<LCreateParamTable> params = LCreateParamTable::Create(LCreateParamTable::EntryMap());
  params->SetParam(L"DEFER_CREATE", L"true", 3);
  copy->SetCreateParams(params);
  return copy;
}

// A control created from the descriptor the way the factory creates children.
template <class T = LTestControl>
RCPtr<T> CreateControl(const RCPtr<LControlDescriptor> &descriptor,
                       const RCPtr<LControl> &parent = nullptr) {
  RCPtr<LControl> control;
  LControl::Create<T>(control, parent, descriptor, nullptr);
  return RCPtr<T>(dynamic_cast<T *>(control.Get()));
}

// The child of a control by name, as a test control.
inline RCPtr<LTestControl> Child(const RCPtr<LControl> &parent, const wchar_t *name) {
  return RCPtr<LTestControl>(dynamic_cast<LTestControl *>(parent->GetChild(name).Get()));
}

inline std::vector<std::string> ChildNames(const LControl &control, int32_t order = kOrderInsertion) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < control.GetChildCount(); ++i) {
    names.push_back(Narrow(control.GetChildList().GetConstAt(static_cast<uint32_t>(i), order)->GetName()));
  }
  return names;
}

// ---- The fixture ----

// Services: the application services double the fixture installs.
template <class Services>
class TControlBaseTest : public testing::Test {
 protected:
  void SetUp() override {
    mServices.mMeasurementRenderer = new CFixedAdvanceMeasurementRenderer(10, 20, -16);
    mServices.mCursors[L"UI_CURSOR_ARROW"] = &mArrowCursor;
    mServices.mCursors[L"UI_CURSOR_DROP_MOVE"] = &mDropCursor;
    mServices.mCursors[L"UI_CURSOR_NO_DROP"] = &mNoDropCursor;
  }

  void TearDown() override {
    for (const RCPtr<LRootWindow> &window : mWindows) window->ReleaseInternalReferences();
    mWindows.clear();
    mServices.mRootWindows.clear();
    mNative.clear();
  }

  // A root window over a fake native window of the client size; listed as the application's.
  RCPtr<LRootWindow> MakeRootWindow(SizeT<int32_t> clientSize = {900, 600}, uint32_t dpi = 96) {
    mNative.push_back(std::make_unique<CFakeWindowServices>());
    CFakeWindowServices &native = *mNative.back();
    native.mClientSize = clientSize;
    native.mDpiX = dpi;
    native.mDpiY = dpi;
    RCPtr<LRootWindow> window = LRootWindow::Create(mRenderer, &native);
    mServices.AddRootWindow(RCPtr<IRootWindow>(window.Get()));
    mWindows.push_back(window);
    return window;
  }
  CFakeWindowServices &Native(size_t index = 0) { return *mNative[index]; }

  // A root control made from the descriptor and installed in the window.
  RCPtr<LTestControl> InstallRoot(const RCPtr<LRootWindow> &window,
                                  const RCPtr<LControlDescriptor> &descriptor) {
    RCPtr<LControl> control;
    LControl::Create<LTestControl>(control, nullptr, descriptor, window);
    control->SetRootWindow(window);
    window->SetRootControl(control);
    window->ProcessLayoutQueue(INT32_MAX);
    return RCPtr<LTestControl>(dynamic_cast<LTestControl *>(control.Get()));
  }

  // Serves the last window as its native window's timer does: while a control of it has timed
  // work, every timer period the clock moves on and one idle pass runs, until done() holds.
  // False when the timed work ended first (the timer would have stopped with done() still
  // false) or when limitMilliseconds passed.
  bool TickUntil(const std::function<bool()> &done, uint32_t limitMilliseconds = 10000) {
    LRootWindow &window = *mWindows.back();
    for (uint32_t elapsed = 0; !done(); elapsed += kWindowTimerMs) {
      if (!window.HasTimedWork() || elapsed >= limitMilliseconds) return false;
      mClock.Advance(kWindowTimerMs);
      window.ProcessKeyQueue(true);
    }
    return true;
  }

  CManualClock mClock{1000};
  CAutoClock mClockGuard{mClock};
  Services mServices;
  CAutoApplicationServices mServicesGuard{&mServices};
  RCPtr<LRecordingRenderer> mRenderer = LRecordingRenderer::Make();
  std::vector<std::unique_ptr<CFakeWindowServices>> mNative;
  std::vector<RCPtr<LRootWindow>> mWindows;
  int mArrowCursor = 0;
  int mDropCursor = 0;
  int mNoDropCursor = 0;
};

using ControlBaseTest = TControlBaseTest<CControlBaseServicesDouble>;

}  // namespace ZR::Testing
