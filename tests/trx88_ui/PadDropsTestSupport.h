#pragma once
// What the preset-drop and group-button tests share: the main view of the pad grid tests, with
// an engine that records every id written to it, and the user's gestures on the presets panel
// and the grid's group buttons driven through the root window's pointer entry points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Panel/UI/DeviceView.h"
#include "Panel/UI/MainControl.h"
#include "Panel/UI/PadPresetsPanel.h"
#include "ZRFramework/Controls/Dropper.h"
#include "ZRFramework/Controls/PopupMenu.h"
#include "ZRFramework/ObjectBase/Holder.h"
#include "tests/trx88_ui/PadGridTestSupport.h"

namespace ZR::Testing {

// The program's engine, recording the id of every write that reaches it.
class LRecordingAppEngine : public LPresetEditorAppEngine {
 public:
  static RCPtr<LRecordingAppEngine> Make() {
    return RCPtr<LRecordingAppEngine>(new LRecordingAppEngine());
  }
  int32_t SetParamValue(const ParamDescriptor &descriptor, const Variant &value) override {
    mWrittenIds.push_back(descriptor.id);
    return LPresetEditorAppEngine::SetParamValue(descriptor, value);
  }
  std::vector<int32_t> mWrittenIds;

 protected:
  LRecordingAppEngine() = default;
  ~LRecordingAppEngine() override = default;
};

class PadDropsTest : public PadGridTest {
 protected:
  void SetUp() override {
    PadGridTest::SetUp();
    mEngine = LRecordingAppEngine::Make();
    ASSERT_EQ(mEngine->Initialize(0), 0);
    mServices.mEngine = RCPtr<LPresetEditorAppEngine>(mEngine.Get());
    ASSERT_NO_FATAL_FAILURE(OpenMain());
    mPresets = RCPtr<LPadPresetsPanel>(dynamic_cast<LPadPresetsPanel *>(
        FindByPath(mMain, "viewDevice/padPresetsPanel").Get()));
    ASSERT_FALSE(mPresets.IsNull());
    Idle();
    mEngine->mWrittenIds.clear();
  }
  void TearDown() override {
    mPresets.Reset();
    mEngine.Reset();
    PadGridTest::TearDown();
  }

  LDeviceView &View() {
    return *dynamic_cast<LMainControl *>(mMain.Get())->GetDeviceView();
  }

  // The pointer at which the grid's drag point (a little above the pointer) lands on the pad, at
  // the given height inside it (0.5: the middle). By default the pointer itself stays on the pad
  // too.
  PointT<int32_t> PointerForPad(int32_t pad, double height = 0.2) {
    const LButton &button = *Pad(pad);
    const PointT<double> origin = button.GetRootPosition();
    const int32_t lift = static_cast<int32_t>(23 * mGrid->GetScaleFactor());
    return {static_cast<int32_t>(origin.x + button.GetRect().width / 2),
            static_cast<int32_t>(origin.y + button.GetRect().height * height) + lift};
  }

  RCPtr<LControl> PresetLabel(const wchar_t *name) { return mPresets->GetChild(name); }

  // Press on the label with the button, move in steps to the point, and release there; with
  // stopBeforeRelease the button stays down and the drag goes on.
  void DragLabelTo(const wchar_t *label, PointT<int32_t> to, uint32_t button = kButtonLeft,
                   bool stopBeforeRelease = false) {
    const RCPtr<LControl> source = PresetLabel(label);
    ASSERT_FALSE(source.IsNull()) << Narrow(label);
    const PointT<int32_t> from = CentreOf(*source);
    PointerAt(from);
    LastNative().mButtons |= button;
    Window().OnMouseButton(kMouseActionPress, button, 0, from, 0);
    constexpr int kSteps = 6;
    for (int step = 1; step <= kSteps; ++step) {
      PointerAt({from.x + (to.x - from.x) * step / kSteps,
                 from.y + (to.y - from.y) * step / kSteps});
      Window().ProcessLayoutQueue(INT32_MAX);
    }
    if (stopBeforeRelease) return;
    Release(to, button);
  }
  void Release(PointT<int32_t> at, uint32_t button = kButtonLeft) {
    LastNative().mButtons &= ~button;
    Window().OnMouseButton(kMouseActionRelease, button, 0, at, 0);
    Idle();
  }

  // The presets panel's droppers alive now.
  int DroppersInPresets() const {
    int count = 0;
    for (int32_t i = 0; i < mPresets->GetChildCount(); ++i) {
      if (dynamic_cast<LDropper *>(mPresets->GetChildAt(static_cast<uint32_t>(i)).Get()) !=
          nullptr) {
        ++count;
      }
    }
    return count;
  }

  // A dropper of the kind as the presets panel makes one, for asking the grid directly.
  RCPtr<LDropper> MakeDropper(PadPresetType kind) {
    const wchar_t *names[] = {nullptr, DescriptorNames::kChromaticKeyboardDropperName,
                              DescriptorNames::kScaledKeyboardDropperName,
                              DescriptorNames::kDrumPadDropperName};
    RCPtr<LControl> made;
    mFactory->CreateControl(made, mFactory->GetDescriptor(names[kind], nullptr),
                            RCPtr<LControl>(mPresets.Get()));
    RCPtr<LDropper> dropper(dynamic_cast<LDropper *>(made.Get()));
    EXPECT_FALSE(dropper.IsNull());
    if (dropper.IsNull()) return dropper;
    RCPtr<LHolder<PadPresetType>> payload = LHolder<PadPresetType>::Create();
    *payload->GetValuePtr() = kind;
    dropper->SetDragData(RCPtr<LRefCountedObject>(payload.Get()));
    return dropper;
  }

  std::vector<std::string> GroupButtonNames() const {
    std::vector<std::string> names;
    const RCPtrArray<LButton> &buttons = mGrid->GetGroupButtons();
    for (int32_t i = 0; i < buttons.GetCount(); ++i) {
      names.push_back(Narrow(buttons.GetConstData()[i]->GetName()));
    }
    return names;
  }
  std::vector<int32_t> DisabledPads() const {
    std::vector<int32_t> pads;
    for (int32_t pad = 0; pad < kPadCount; ++pad) {
      if (!Pad(pad)->IsEnabled(false)) pads.push_back(pad);
    }
    return pads;
  }
  RCPtr<LButton> GroupButton(const std::string &name) const {
    return RCPtr<LButton>(dynamic_cast<LButton *>(mGrid->GetChild(FromUtf8(name)).Get()));
  }

  int Byte(int32_t id) const { return Stored(id).GetUInt8(); }
  int PadNote(int32_t pad) const {
    return Byte(PadParamId(pad, kPadParamBaseNote)) + 12 * Byte(PadParamId(pad, kPadParamOctave));
  }
  uint32_t PadColour(int32_t pad, uint32_t offset) const {
    return VariantToColor(Stored(PadParamId(pad, offset)));
  }
  void StoreByte(int32_t id, uint8_t value) { Store(id, Variant::FromByte(value)); }

  // The editors of the parameter edit view that are shown, by name.
  std::vector<std::string> ShownEditors() {
    std::vector<std::string> shown;
    const RCPtr<LControl> &editView = View().GetChild(L"parameterEditView");
    for (int32_t i = 0; i < editView->GetChildCount(); ++i) {
      const RCPtr<LControl> &editor = editView->GetChildAt(static_cast<uint32_t>(i));
      if (editor->IsShown(false)) shown.push_back(Narrow(editor->GetName()));
    }
    return shown;
  }

  // Ids of 512 and above written since the last clear: fader and global settings ids that pad
  // code must never reach.
  std::vector<int32_t> WritesPastThePads() const {
    std::vector<int32_t> past;
    for (const int32_t id : mEngine->mWrittenIds) {
      if (id >= kPadCount * kParamsPerPad) past.push_back(id);
    }
    return past;
  }

  RCPtr<LRecordingAppEngine> mEngine;
  RCPtr<LPadPresetsPanel> mPresets;
};

}  // namespace ZR::Testing
