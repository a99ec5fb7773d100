#pragma once
// What the dialog tests share: the editor's services double (the standard controls' double with
// the application's texts from the loaded descriptor, the engine and the MIDI manager), a clock
// that records the pauses of the user-interface thread, a MIDI manager that counts its transfers
// and can answer from a script, and a fixture that loads a descriptor with the program's class
// registrations (the program's own, or a small one under fixtures/ with what the program's
// lacks on purpose), opens an owner window and drives dialogs through their windows' pointer and
// key entry points, with the controller emulator on a loopback MIDI backend behind the manager.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "EmbeddedResources/RegisterEmbeddedResources_trx88_editor.h"
#include "EmbeddedResources/RegisterEmbeddedResources_trx88_editor_artwork.h"
#include "Panel/Engine/PresetEditorCommon/MidiManager.h"
#include "Panel/Engine/PresetEditorCommon/PresetEditorAppEngine.h"
#include "Panel/Engine/PresetEditorCommon/PresetEditorServices.h"
#include "Panel/Main/ApplicationClasses.h"
#include "Panel/UI/DescriptorNames.h"
#include "Panel/UI/EditorUIServices.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/Dialog.h"
#include "ZRFramework/Controls/StandardControlClasses.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/Midi/MidiComm.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/Platform/Midi/LoopbackMidiBackend.h"
#include "ZRFramework/Threads/Clock.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "tests/support/ControlTestSupport.h"
#include "tests/support/ControlsServicesDouble.h"
#include "tests/support/EditorServicesDouble.h"
#include "tests/support/ManualClock.h"
#include "tests/support/RecordingClock.h"
#include "tests/support/trx88_emulator/Trx88LoopbackEmulator.h"
#include "tests/support/trx88_emulator/Trx88Wire.h"
#include "tests/support/ProgramFactoryTestSupport.h"

namespace ZR::Testing {

// The editor's services double that also answers the editor's UI services and records, with
// each box, the status texts shown so far (the busy indicator's). An application text comes from
// mTextOverrides, else from the loaded descriptor's current string table, else from the
// framework's built-in one. The program's folders are those of mFolders (empty for the others).
class CUiServicesDouble : public CEditorServicesDouble, public IEditorUIServices {
 public:
  StringT<wchar_t, char> GetFolder(int32_t id) override {
    const auto found = mFolders.find(id);
    return found == mFolders.end() ? StringT<wchar_t, char>() : found->second;
  }

  // A window made by name is handed, once made, to mOnWindowByName: a test scripts there the
  // modal run of a dialog that the code under test opens and runs by itself.
  RCPtr<LRootWindow> CreateRootWindowByName(const StringT<wchar_t, char> &name, bool topLevel,
                                            bool systemMenu, bool minimizeBox,
                                            bool maximizeBox) override {
    const RCPtr<LRootWindow> window = CEditorServicesDouble::CreateRootWindowByName(
        name, topLevel, systemMenu, minimizeBox, maximizeBox);
    if (!window.IsNull() && mOnWindowByName) mOnWindowByName(*window, *mNativesByName.back());
    return window;
  }

  int32_t ShowMessageBox(const StringT<wchar_t, char> &text, const StringT<wchar_t, char> &caption,
                         uint32_t type) override {
    mStatusAtBoxes.push_back(mStatus);
    const auto wait = mCursors.find(L"UI_CURSOR_WAIT");
    bool waitShown = false;
    for (const RCPtr<IRootWindow> &window : mRootWindows) {
      const auto *native = dynamic_cast<CFakeWindowServices *>(window->GetWindowServices());
      waitShown = waitShown || (native != nullptr && wait != mCursors.end() &&
                                native->mCurrentCursor == wait->second);
    }
    mWaitCursorAtBoxes.push_back(waitShown);
    return CControlsServicesDouble::ShowMessageBox(text, caption, type);
  }

  std::map<int32_t, StringT<wchar_t, char>> mFolders;
  std::function<void(LRootWindow &, CFakeWindowServices &)> mOnWindowByName;
  std::vector<std::vector<std::string>> mStatusAtBoxes;
  // With each box, whether a window of the application showed the wait cursor.
  std::vector<bool> mWaitCursorAtBoxes;
};

// Pauses of the thread that made it are recorded and move the manual clock on without real
// waiting; pauses of other threads are real. Timed waits (the MIDI manager's wait for a reply)
// run on real time, bounded by their own limits.
class CRecordingSleepClock final : public CRecordingClock {
 public:
  explicit CRecordingSleepClock(CManualClock &time)
      : CRecordingClock(time, EScope::kMakingThread) {}
};

// A MIDI manager on the process's comm object that records the slot of every transfer and
// answers from its script while the script lasts, else as the manager does.
class LScriptedMidiManager : public LMidiManager {
 public:
  static RCPtr<LScriptedMidiManager> Make() {
    RCPtr<LScriptedMidiManager> manager(new LScriptedMidiManager());
    manager->Initialize();
    return manager;
  }

  int32_t GetPresetFromMidiDevice(int32_t slot) override {
    return Answer("get", slot, [&] { return LMidiManager::GetPresetFromMidiDevice(slot); });
  }
  int32_t SendPresetToMidiDevice(int32_t slot) override {
    return Answer("send", slot, [&] { return LMidiManager::SendPresetToMidiDevice(slot); });
  }

  std::deque<int32_t> mScript;
  // "get 3", "send 5", ... in order.
  std::vector<std::string> mCalls;

 protected:
  ~LScriptedMidiManager() override = default;

 private:
  LScriptedMidiManager() = default;

  template <class Real>
  int32_t Answer(const char *kind, int32_t slot, Real real) {
    mCalls.push_back(std::string(kind) + " " + std::to_string(slot));
    if (mScript.empty()) return real();
    const int32_t answer = mScript.front();
    mScript.pop_front();
    return answer;
  }
};

// A project value as the engine holds it: one unsigned byte, or a colour of three.
inline Variant ProjectVariant(const Trx88Wire::ProjectBytes &project, int id) {
  const std::vector<uint8_t> bytes = Trx88Wire::GetProjectValue(project, id);
  Variant value;
  if (bytes.size() == 1) {
    value = Variant::FromByte(bytes[0]);
  } else {
    Variant elements[3];
    for (size_t i = 0; i < 3; ++i) elements[i] = Variant::FromByte(bytes[i]);
    value.SetArray(elements, 3);
  }
  return value;
}

class DialogsTest : public TControlBaseTest<CUiServicesDouble> {
 protected:
  void SetUp() override {
    TControlBaseTest<CUiServicesDouble>::SetUp();
    mServices.mRootWindowRenderer = mRenderer;
    mServices.mCursors[L"UI_CURSOR_HAND"] = &mHandCursor;
    mServices.mCursors[L"UI_CURSOR_WAIT"] = &mWaitCursor;
  }

  void TearDown() override {
    mServices.ReleaseWindowsByName();
    TControlBaseTest<CUiServicesDouble>::TearDown();
    mServices.mControlFactory = nullptr;
    StopMidi();
  }

  // Loads the application descriptor of the folder (English), with the standard classes and the
  // editor's own, as the application registers them.
  void LoadDescriptorFolder(const std::string &folder) {
    LControlFactory::Create(mFactory, L"Tests");
    ASSERT_EQ(mFactory->LoadApplicationDescriptor(FromUtf8(folder), kStringTableEnglish), S_OK)
        << folder;
    ASSERT_NO_FATAL_FAILURE(RegisterStandardAndEditorClasses(*mFactory));
    mServices.mControlFactory = mFactory;
  }
  void LoadFixture(const std::string &name) {
    LoadDescriptorFolder(std::string(ZR_TRX88_UI_FIXTURES) + "/" + name);
  }
  // The program's own descriptor from its resources, as the application loads it: read once per
  // process and shared (ProgramFactoryTestSupport.h says why that is safe).
  void LoadProgramDescriptor() {
    mFactory =
        ProcessProgramFactory(L"Tests", RegisterStandardAndEditorClasses, ELookSource::kNone);
    ASSERT_FALSE(mFactory.IsNull());
    mServices.mControlFactory = mFactory;
  }

  // The main window the dialogs are opened over.
  void OpenOwner(const wchar_t *name) {
    const RCPtr<LRootWindow> window = MakeRootWindow({800, 600});
    ASSERT_GE(window->CreateRootControl(name), 0);
    window->ProcessLayoutQueue(INT32_MAX);
  }

  // A dialog made by descriptor name as the device view makes it, of the class expected.
  template <class Dialog>
  RCPtr<Dialog> Create(const wchar_t *name) {
    const RCPtr<LDialog> dialog = LDialog::CreateDialog(name);
    EXPECT_FALSE(dialog.IsNull()) << Narrow(name);
    RCPtr<Dialog> typed(dynamic_cast<Dialog *>(dialog.Get()));
    EXPECT_FALSE(typed.IsNull()) << Narrow(name) << " is not of the dialog's class";
    return typed;
  }
  // The native window of the last dialog made; its modal loop runs the application's idle
  // passes after the test's step, a few of them, so that a dialog left open ends the run with
  // kModalLoopNotEnded.
  CFakeWindowServices &DialogNative() {
    CFakeWindowServices &native = *mServices.mNativesByName.back();
    native.mIdlePass = [this] { IdleAll(); };
    native.mModalPassLimit = 3;
    return native;
  }
  LRootWindow &DialogWindow(LDialog &dialog) { return *dialog.GetRootWindowSlot(); }
  // One idle pass of the application: every root window's, from the last to the first.
  void IdleAll() {
    const std::vector<RCPtr<IRootWindow>> windows = mServices.mRootWindows;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
      if (auto *window = dynamic_cast<LRootWindow *>(it->Get())) window->ProcessKeyQueue(true);
    }
  }

  // Pointer input where the dialog's native window feeds it.
  void MoveIn(LDialog &dialog, PointT<int32_t> point) {
    CFakeWindowServices &native = *mServices.mNativesByName.back();
    native.mCursor = point;
    DialogWindow(dialog).OnMouseMove(point, 0, 0);
  }
  void ClickAt(LDialog &dialog, PointT<int32_t> point) {
    LRootWindow &window = DialogWindow(dialog);
    CFakeWindowServices &native = *mServices.mNativesByName.back();
    MoveIn(dialog, point);
    native.mButtons = kButtonLeft;
    window.OnMouseButton(kMouseActionPress, kButtonLeft, 0, point, 0);
    native.mButtons = 0;
    window.OnMouseButton(kMouseActionRelease, kButtonLeft, 0, point, 0);
  }
  // A key pressed where the dialog's native window feeds it, then the layout that the window's
  // idle pass makes before the next key.
  void PressKeyIn(LDialog &dialog, uint32_t virtualKey, uint32_t modifiers = 0) {
    LRootWindow &window = DialogWindow(dialog);
    window.DispatchKey(KeyCode::FromVirtualKey(virtualKey, modifiers));
    window.ProcessLayoutQueue(INT32_MAX);
  }
  // The name of the control that holds the dialog's focus; "none" without one.
  std::string FocusIn(LDialog &dialog) {
    const RCPtr<LControl> &focus = DialogWindow(dialog).GetFocusControl();
    return focus.IsNull() ? std::string("none") : Narrow(focus->GetName());
  }
  static PointT<int32_t> CentreOf(const LControl &control) {
    const PointT<double> origin = control.GetRootPosition();
    return {static_cast<int32_t>(origin.x + control.GetRect().width / 2),
            static_cast<int32_t>(origin.y + control.GetRect().height / 2)};
  }
  void ClickIn(LDialog &dialog, const RCPtr<LControl> &control) {
    ASSERT_FALSE(control.IsNull());
    ClickAt(dialog, CentreOf(*control));
  }
  void ClickIn(LDialog &dialog, const wchar_t *name) { ClickIn(dialog, dialog.GetChild(name)); }

  // The slot list of a transfer dialog.
  static RCPtr<LComboBox> SlotList(LDialog &dialog) {
    const RCPtr<LControl> &panel = dialog.GetChild(L"presetSlot");
    if (panel.IsNull()) return nullptr;
    return RCPtr<LComboBox>(dynamic_cast<LComboBox *>(panel->GetChild(L"comboBox").Get()));
  }
  // The centre of the row in the open list when the row is shown there in full.
  static std::optional<PointT<int32_t>> ShownRowCentre(const LComboBox &combo, int32_t row) {
    const LListBox &list = *combo.GetListBox();
    const int32_t index = list.GetItemControlIndex(row);
    if (index < 0) return std::nullopt;
    const RCPtr<LListBoxItem> item = list.GetItemControl(index);
    if (item.IsNull() || !item->IsShown(true)) return std::nullopt;
    const PointT<double> listOrigin = list.GetRootPosition();
    const PointT<double> itemOrigin = item->GetRootPosition();
    if (itemOrigin.y < listOrigin.y ||
        itemOrigin.y + item->GetRect().height > listOrigin.y + list.GetRect().height) {
      return std::nullopt;
    }
    return CentreOf(*item);
  }
  // Picks the row of the slot list with the pointer, as a user would: a click opens the list,
  // the wheel over it scrolls until the row shows, a click on the row chooses it.
  void ChooseSlot(LDialog &dialog, int32_t row) {
    const RCPtr<LComboBox> combo = SlotList(dialog);
    ASSERT_FALSE(combo.IsNull());
    LRootWindow &window = DialogWindow(dialog);
    ClickIn(dialog, RCPtr<LControl>(combo.Get()));
    ASSERT_TRUE(combo->IsDropDownShown());
    window.ProcessLayoutQueue(INT32_MAX);
    const PointT<int32_t> listCentre = CentreOf(*combo->GetListBox());
    std::optional<PointT<int32_t>> rowCentre = ShownRowCentre(*combo, row);
    for (int i = 0; i < 50 && !rowCentre; ++i) {
      MoveIn(dialog, listCentre);
      window.OnMouseWheel(listCentre, 0, kWheelDown);
      window.ProcessLayoutQueue(INT32_MAX);
      rowCentre = ShownRowCentre(*combo, row);
    }
    ASSERT_TRUE(rowCentre.has_value()) << "row " << row << " never showed";
    ClickAt(dialog, *rowCentre);
    ASSERT_FALSE(combo->IsDropDownShown());
    ASSERT_EQ(combo->GetSelectedIndex(), row);
  }

  // ---- MIDI ----

  // The engine, the controller emulator (pattern projects in its slots) plugged into a
  // loopback backend of the process's comm object, and a scripted MIDI manager on it.
  void StartMidi() {
    ZR::GetApplicationNotificationCenter()->DiscardAll();
    mServices.mEngine = LPresetEditorAppEngine::Create();
    ASSERT_EQ(mServices.mEngine->Initialize(0), 0);
    Trx88EmulatorOptions options;
    options.initialSlots = Trx88SlotContents::kPattern;
    mTrx88 = std::make_unique<LTrx88LoopbackEmulator>(mBackend, options);
    SetMidiCommBackend(mBackend);
    mManager = LScriptedMidiManager::Make();
    mServices.mMidiManager = RCPtr<LMidiManager>(mManager.Get());
  }
  void StopMidi() {
    if (!mManager.IsNull()) {
      mServices.mMidiManager.Reset();
      mManager->Stop();
      mManager->ClosePorts();
      mManager->ReleaseInternalReferences();
      mManager.Reset();
    }
    mTrx88.reset();
    SetMidiCommBackend(nullptr);
    mServices.mEngine.Reset();
    ZR::GetApplicationNotificationCenter()->DiscardAll();
  }
  LTrx88Emulator &Emulator() { return mTrx88->Emulator(); }

  // The engine's project values (ids 0 to 591) as the emulator's project bytes.
  Trx88Wire::ProjectBytes EngineProject() {
    Trx88Wire::ProjectBytes project{};
    Array<ParamValue> values;
    mServices.mEngine->GetParamValues(ParamRange{0, Trx88Wire::kProjectValueCount}, values, -1);
    if (values.GetCount() != Trx88Wire::kProjectValueCount) {
      ADD_FAILURE() << "the engine gave " << values.GetCount() << " project values";
      return project;
    }
    for (int id = 0; id < Trx88Wire::kProjectValueCount; ++id) {
      const Variant &value = values.GetConstData()[id].value;
      std::vector<uint8_t> bytes;
      if (value.GetType() == VariantType::UInt8) {
        bytes.push_back(value.GetUInt8());
      } else if (value.GetType() == VariantType::Array) {
        Variant element;
        for (uint32_t i = 0; i < value.GetArrayCount(); ++i) {
          value.GetArrayElement(i, element);
          bytes.push_back(element.GetUInt8());
        }
      }
      if (bytes.size() != Trx88Wire::ProjectValueSize(id)) {
        ADD_FAILURE() << "id " << id << " has no value of the project's shape";
        continue;
      }
      Trx88Wire::SetProjectValue(project, id, bytes);
    }
    return project;
  }
  // Puts a whole project into the engine.
  void SetEngineProject(const Trx88Wire::ProjectBytes &project) {
    for (int id = 0; id < Trx88Wire::kProjectValueCount; ++id) {
      ASSERT_GE(mServices.mEngine->SetParamValue(ParamDescriptor(id), ProjectVariant(project, id)),
                0)
          << id;
    }
  }

  ControlFactoryRCPtr mFactory;
  CRecordingSleepClock mSleeper{mClock};
  CAutoClock mSleeperGuard{mSleeper};
  int mHandCursor = 0;
  int mWaitCursor = 0;
  std::shared_ptr<LLoopbackMidiBackend> mBackend = std::make_shared<LLoopbackMidiBackend>();
  std::unique_ptr<LTrx88LoopbackEmulator> mTrx88;
  RCPtr<LScriptedMidiManager> mManager;
};

}  // namespace ZR::Testing
