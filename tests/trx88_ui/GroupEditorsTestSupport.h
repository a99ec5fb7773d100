#pragma once
// What the group editor tests share: the main window as the program opens it (its own
// descriptor and classes, the engine, the controller emulator behind the MIDI manager), with an
// engine that records every id written through it, and the user's ways into the three group
// editors: rows picked from a combo box's open list with the pointer, toggles clicked, colours
// typed into a picker's text box.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Panel/Engine/PresetEditorCommon/PresetEditorAppEngine.h"
#include "Panel/UI/ChromaticKeyboardEditPanel.h"
#include "Panel/UI/ColorSelectionPanel.h"
#include "Panel/UI/DeviceView.h"
#include "Panel/UI/DrumGroupEditPanel.h"
#include "Panel/UI/MainControl.h"
#include "Panel/UI/PadGroups.h"
#include "Panel/UI/ScaledKeyboardEditPanel.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/Label.h"
#include "ZRFramework/Controls/ListBox.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "tests/trx88_ui/DialogsTestSupport.h"

namespace ZR::Testing {

// The engine, recording the ids written through it, in order.
class LWriteRecordingEngine : public LPresetEditorAppEngine {
 public:
  static RCPtr<LWriteRecordingEngine> Make() {
    return RCPtr<LWriteRecordingEngine>(new LWriteRecordingEngine());
  }
  int32_t SetParamValue(const ParamDescriptor &descriptor, const Variant &value) override {
    mWrittenIds.push_back(descriptor.id);
    return LPresetEditorAppEngine::SetParamValue(descriptor, value);
  }
  std::vector<int32_t> mWrittenIds;
};

// The three editors by the kind the device view shows them as.
enum class EGroupEditor { kDrum, kScaled, kChromatic };

inline const char *GroupEditorName(EGroupEditor editor) {
  switch (editor) {
    case EGroupEditor::kDrum: return "drum";
    case EGroupEditor::kScaled: return "scaled";
    case EGroupEditor::kChromatic: return "chromatic";
  }
  return "?";
}

class GroupEditorsTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadProgramDescriptor());
    ASSERT_NO_FATAL_FAILURE(StartMidi());
    mEngine = LWriteRecordingEngine::Make();
    ASSERT_EQ(mEngine->Initialize(0), 0);
    mServices.mEngine = RCPtr<LPresetEditorAppEngine>(mEngine.Get());
    const RCPtr<LRootWindow> window = MakeRootWindow({1190, 725});
    ASSERT_GE(window->CreateRootControl(DescriptorNames::kMainControlName), 0);
    window->ProcessLayoutQueue(INT32_MAX);
    mMain = RCPtr<LMainControl>(dynamic_cast<LMainControl *>(window->GetRootControl().Get()));
    ASSERT_FALSE(mMain.IsNull());
    AppIdle();
    mEngine->mWrittenIds.clear();
  }

  void TearDown() override {
    mMain.Reset();
    mEngine.Reset();
    DialogsTest::TearDown();
  }

  void AppIdle() {
    LNotificationCenterManager::GetInstance()->ProcessAllQueues(true);
    IdleAll();
    MainWindow().ProcessLayoutQueue(INT32_MAX);
  }

  LRootWindow &MainWindow() { return *mWindows.front(); }
  CFakeWindowServices &MainNative() { return *mNative.front(); }
  const RCPtr<LDeviceView> &View() { return mMain->GetDeviceView(); }

  // ---- The editors ----

  static const wchar_t *PanelName(EGroupEditor editor) {
    switch (editor) {
      case EGroupEditor::kDrum: return L"drumGroupPanel";
      case EGroupEditor::kScaled: return L"scaledKeyboardPanel";
      case EGroupEditor::kChromatic: return L"chromaticKeyboardPanel";
    }
    return L"";
  }
  static int32_t EditorKind(EGroupEditor editor) {
    switch (editor) {
      case EGroupEditor::kDrum: return kEditorDrumGroup;
      case EGroupEditor::kScaled: return kEditorScaledKeyboard;
      case EGroupEditor::kChromatic: return kEditorChromaticKeyboard;
    }
    return -1;
  }
  RCPtr<LControl> Panel(EGroupEditor editor) {
    return View()->GetChild(L"parameterEditView")->GetChild(PanelName(editor));
  }
  // The editor's own group operation, as the device view calls it.
  ZRRESULT SetGroup(EGroupEditor editor, uint32_t anchor) {
    const RCPtr<LControl> panel = Panel(editor);
    switch (editor) {
      case EGroupEditor::kDrum:
        return dynamic_cast<LDrumGroupEditPanel &>(*panel).SetGroup(anchor);
      case EGroupEditor::kScaled:
        return dynamic_cast<LScaledKeyboardEditPanel &>(*panel).SetGroup(anchor);
      case EGroupEditor::kChromatic:
        return dynamic_cast<LChromaticKeyboardEditPanel &>(*panel).SetGroup(anchor);
    }
    return E_FAIL;
  }
  // Shows the editor through the device view, as a click on a group's button does.
  void ShowEditor(EGroupEditor editor, int32_t anchor) {
    ASSERT_EQ(View()->ShowEditor(EditorKind(editor), anchor), 0);
    MainWindow().ProcessLayoutQueue(INT32_MAX);
    ASSERT_TRUE(Panel(editor)->IsShown(true));
  }
  template <class T>
  RCPtr<T> Child(EGroupEditor editor, const wchar_t *name) {
    RCPtr<T> child(dynamic_cast<T *>(Panel(editor)->GetChild(name).Get()));
    EXPECT_FALSE(child.IsNull()) << GroupEditorName(editor) << " has no " << Narrow(name);
    return child;
  }
  RCPtr<LComboBox> Combo(EGroupEditor editor, const wchar_t *name) {
    return Child<LComboBox>(editor, name);
  }
  static const wchar_t *TitleName(EGroupEditor editor) {
    return editor == EGroupEditor::kDrum ? L"drumGroupNameLabel" : L"groupNameLabel";
  }
  std::string Title(EGroupEditor editor) {
    return Narrow(Child<LLabel>(editor, TitleName(editor))->GetText());
  }

  // ---- The engine ----

  void StoreByte(int32_t id, uint8_t value) {
    ASSERT_GE(mEngine->LPresetEditorAppEngine::SetParamValue(ParamDescriptor(id),
                                                             Variant::FromByte(value)),
              0)
        << id;
  }
  void StorePadByte(int32_t pad, uint32_t offset, uint8_t value) {
    StoreByte(PadParamId(pad, offset), value);
  }
  void StoreColour(int32_t pad, uint32_t offset, uint32_t colour) {
    Variant value;
    ColorToVariant(colour, value);
    ASSERT_GE(mEngine->LPresetEditorAppEngine::SetParamValue(
                  ParamDescriptor(PadParamId(pad, offset)), value),
              0);
  }
  Variant Stored(int32_t id) {
    Variant value;
    mEngine->GetParamValue(ParamDescriptor(id), value);
    return value;
  }
  int32_t StoredPadByte(int32_t pad, uint32_t offset) {
    return Stored(PadParamId(pad, offset)).GetInt32();
  }
  uint32_t StoredColour(int32_t pad, uint32_t offset) {
    return VariantToColor(Stored(PadParamId(pad, offset)));
  }
  // The note a pad plays.
  int32_t StoredNote(int32_t pad) {
    return StoredPadByte(pad, kPadParamOctave) * 12 + StoredPadByte(pad, kPadParamBaseNote);
  }

  // The ids written since the last call, in order; forgets them.
  std::vector<int32_t> TakeWrites() {
    std::vector<int32_t> written;
    written.swap(mEngine->mWrittenIds);
    return written;
  }
  // The ids 8p + offset of the pads, in order.
  static std::vector<int32_t> IdsOf(const std::vector<int> &pads, uint32_t offset) {
    std::vector<int32_t> ids;
    for (int pad : pads) ids.push_back(PadParamId(pad, offset));
    return ids;
  }

 public:
  // ---- The user (public: the tests' tables of actions call them) ----

  void PointerAt(PointT<int32_t> point) {
    MainNative().mCursor = point;
    MainWindow().OnMouseMove(point, 0, 0);
  }
  void ClickAt(PointT<int32_t> point) {
    PointerAt(point);
    MainNative().mButtons = kButtonLeft;
    MainWindow().OnMouseButton(kMouseActionPress, kButtonLeft, 0, point, 0);
    MainNative().mButtons = 0;
    MainWindow().OnMouseButton(kMouseActionRelease, kButtonLeft, 0, point, 0);
  }
  void Click(const RCPtr<LControl> &control) {
    ASSERT_FALSE(control.IsNull());
    ClickAt(CentreOf(*control));
  }
  void Toggle(EGroupEditor editor, const wchar_t *button) {
    Click(RCPtr<LControl>(Child<LButton>(editor, button).Get()));
  }
  // Opens the combo box's list with a click, scrolls it with the wheel towards the row until it
  // shows and clicks the row; the list is closed and shows the row.
  void PickRow(EGroupEditor editor, const wchar_t *name, int32_t row) {
    ASSERT_NO_FATAL_FAILURE(ClickRow(editor, name, row));
    ASSERT_EQ(Combo(editor, name)->GetSelectedIndex(), row) << Narrow(name);
  }
  // As PickRow, but what the list shows afterwards is the editor's to decide.
  void ClickRow(EGroupEditor editor, const wchar_t *name, int32_t row) {
    const RCPtr<LComboBox> combo = Combo(editor, name);
    ASSERT_FALSE(combo.IsNull());
    Click(RCPtr<LControl>(combo.Get()));
    ASSERT_TRUE(combo->IsDropDownShown()) << Narrow(name);
    MainWindow().ProcessLayoutQueue(INT32_MAX);
    const PointT<int32_t> listCentre = CentreOf(*combo->GetListBox());
    // The list opens scrolled to its selection: rows above it lie up the list.
    const int32_t direction =
        combo->GetSelectedIndex() >= 0 && row < combo->GetSelectedIndex() ? kWheelUp : kWheelDown;
    std::optional<PointT<int32_t>> rowCentre = ShownRowCentre(*combo, row);
    for (int step = 0; step < 40 && !rowCentre; ++step) {
      PointerAt(listCentre);
      MainWindow().OnMouseWheel(listCentre, 0, direction);
      MainWindow().ProcessLayoutQueue(INT32_MAX);
      rowCentre = ShownRowCentre(*combo, row);
    }
    ASSERT_TRUE(rowCentre.has_value()) << Narrow(name) << " row " << row << " never showed";
    ClickAt(*rowCentre);
    ASSERT_FALSE(combo->IsDropDownShown());
  }
  // Types the colour's six hexadecimal digits into the picker's text box and confirms them.
  void TypeColour(EGroupEditor editor, const wchar_t *picker, uint32_t colour) {
    const RCPtr<LColorSelectionPanel> panel = Child<LColorSelectionPanel>(editor, picker);
    ASSERT_FALSE(panel.IsNull());
    const RCPtr<LTextBox> &text = panel->GetTextBox();
    Click(RCPtr<LControl>(text.Get()));
    ASSERT_TRUE(text->HasFocus());
    text->SelectRange(0, -1);
    wchar_t digits[8];
    std::swprintf(digits, 8, L"%06x", colour & 0xFFFFFFu);
    for (const wchar_t *c = digits; *c != 0; ++c) {
      MainWindow().DispatchKey(KeyCode::FromCharacter(static_cast<uint16_t>(*c), 0));
    }
    MainWindow().DispatchKey(KeyCode::FromVirtualKey(0x0D, 0));
    ASSERT_EQ(panel->GetColorNumber(), 0xFF000000u | colour);
  }


 protected:
  RCPtr<LWriteRecordingEngine> mEngine;
  RCPtr<LMainControl> mMain;
};

}  // namespace ZR::Testing
