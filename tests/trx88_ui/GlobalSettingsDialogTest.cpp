// The global settings dialog, made from a descriptor over fake windows, with the application
// engine, the real MIDI manager on the loopback backend with the controller emulator, scripted
// file dialogs and message boxes, and a clock that records the pauses between firmware checks.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Panel/Engine/PresetEditorCommon/PresetEditorServices.h"
#include "Panel/Main/ApplicationClasses.h"
#include "Panel/UI/DescriptorNames.h"
#include "Panel/UI/DriverCommon/PresetFileFormat.h"
#include "Panel/UI/EditorUIServices.h"
#include "Panel/UI/GlobalSettingsDialog.h"
#include "ZRFramework/Controls/StandardControlClasses.h"
#include "ZRFramework/Midi/MidiDeviceStatusChecker.h"
#include "ZRFramework/Midi/MidiNotificationNames.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/Platform/FileDialogBackend.h"
#include "ZRFramework/System/IniFileManager.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "tests/support/ControlTestSupport.h"
#include "tests/support/EditorServicesDouble.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/ScriptedFileDialogBackend.h"
#include "tests/support/TempFolder.h"
#include "tests/support/trx88_emulator/Trx88Wire.h"
#include "tests/trx88_ui/GlobalSettingsTestSupport.h"
#include "tests/support/ProgramFactoryTestSupport.h"
#include "tests/support/WaitLimits.h"

namespace trx88_ui_settings_test {
namespace {

using namespace std::chrono_literals;
using ZR::LComboBox;
using ZR::LControl;
using ZR::LGlobalSettingsDialog;
using ZR::RCPtr;
using ZR::Variant;
using String = ZR::StringT<wchar_t, char>;
namespace Wire = ZR::Trx88Wire;

constexpr int kFirstSettingsId = 592;

// The services of the controls' double, with the editor's engine, MIDI manager, string table
// and folders, and wake-ups that a test can wait for (they come from the MIDI thread).
class CSettingsServicesDouble : public ZR::Testing::CEditorServicesDouble,
                                public ZR::IEditorUIServices {
 public:
  // The tests give every text they read; the descriptor's own do not stand in.
  CSettingsServicesDouble() { mDescriptorTexts = false; }
  String GetFolder(int32_t id) override {
    mFoldersAsked.push_back(id);
    return mUserPresets;
  }
  void WakeIdle() override { mWakes.Wake(); }

  String mUserPresets = L"/nonexistent/User Presets";
  std::vector<int32_t> mFoldersAsked;
  CWakeRecorder mWakes;
};

// The tests' clock with a hook for the moment a timed wait of the test's own thread has run
// out: called with the waiter's lock let go, just before the wait returns, where a message that
// crosses the time-out lands.
class CCrossingClock : public ZR::IClock {
 public:
  explicit CCrossingClock(ZR::IClock &clock) : mClock(clock) {}
  uint32_t GetTime() override { return mClock.GetTime(); }
  void Sleep(uint32_t milliseconds) override { mClock.Sleep(milliseconds); }
  bool WaitFor(std::unique_lock<std::mutex> &lock, std::condition_variable &condition,
               uint32_t milliseconds, const std::function<bool()> &ready) override {
    if (mClock.WaitFor(lock, condition, milliseconds, ready)) return true;
    // A look without waiting (no time given) is not a wait that ran out.
    if (mOnRanOut && milliseconds > 0 && std::this_thread::get_id() == mMakingThread) {
      lock.unlock();
      mOnRanOut();
      lock.lock();
    }
    return false;
  }

  // Read and written on the making thread only.
  std::function<void()> mOnRanOut;

 private:
  ZR::IClock &mClock;
  const std::thread::id mMakingThread = std::this_thread::get_id();
};

// The top of the user interface's parameter tree, where the device view would be.
class LTestRootModule : public LParameterizedModule {
 public:
  LTestRootModule() : LParameterizedModule(0) {}
};

const std::map<std::wstring, std::wstring> &BoxTexts() {
  static const std::map<std::wstring, std::wstring> texts = {
      {L"LABEL_SEND_GLOBAL_SETTINGS_FAILED_ERROR_MSGBOX_CAPTION", L"Send Global Settings Error"},
      {L"LABEL_GET_GLOBAL_SETTINGS_FAILED_ERROR_MESSAGE_CAPTION", L"Retrieve Global Settings Error"},
      {L"LABEL_SEND_PRESET_FAILED_MSGBOX_CAPTION", L"Send Project Error"},
      {L"LABEL_SEND_PRESET_FAILED_MIDI_ERROR_MSGBOX_TEXT",
       L"Error connecting to device. Verify your Tavik TRX88 is connected to the computer and try "
       L"again."},
      {L"LABEL_GET_PRESET_FAILED_MSGBOX_CAPTION", L"Retrieve Project Error"},
      {L"LABEL_GET_PRESET_FAILED_MIDI_ERROR_MSGBOX_TEXT",
       L"Error retrieving Project from device.  Connect controller and try again."},
      {L"LABEL_GET_GLOBAL_SETTINGS_FAILED_MIDI_ERROR_MSGBOX_TEXT", L"No Global Settings got."},
      {L"LABEL_GET_GLOBAL_SETTINGS_NO_REPLY_ERROR_MSGBOX_TEXT", L"No Global Settings came."},
      {L"LABEL_SEND_PRESET_FAILED_FW_COMPATIBILITY_ERROR_MSGBOX_TEXT",
       L"The firmware version of your Tavik TRX88 needs to be updated. Visit the Tavik website for "
       L"the latest firmware updates."},
      {L"LABEL_GET_PRESET_FAILED_FW_COMPATIBILITY_ERROR_MSGBOX_TEXT",
       L"The firmware version of your Tavik TRX88 needs to be updated. Visit the Tavik website for "
       L"the latest firmware updates."},
      {L"LABEL_SAVE_PRESET_FAILED_MSGBOX_CAPTION", L"Save Project Error"},
      {L"LABEL_SAVE_PRESET_FAILED_MSGBOX_TEXT", L"The file could not be saved."},
      {L"SETTINGS_FILE_LOAD_CAPTION", L"Project File Load"},
      {L"SETTINGS_FILE_LOAD_NEWER_MESSAGE",
       L"Project file is not compatible with this version of the Project editor"},
      {L"SETTINGS_FILE_LOAD_WRONG_DEVICE_MESSAGE",
       L"Project file is not compatible with this version of the Project editor"},
      {L"SETTINGS_FILE_LOAD_CORRUPT_MESSAGE",
       L"Project file is not compatible with this version of the Project editor"},
  };
  return texts;
}

std::wstring Wide(const String &text) {
  return std::wstring(text.GetData(), static_cast<size_t>(text.GetLength()));
}

// The program's own descriptor (from its resources, as the program reads it; its file for the
// tests that change it), and a small one whose drum rows are made last to first.
std::string ProgramDescriptorFolder() {
  ZR::Testing::RegisterProgramResources();
  return "::";
}
std::string FixtureFolder() { return std::string(ZR_TRX88_UI_FIXTURES) + "/globalSettings"; }

class GlobalSettingsDialogTest : public ZR::Testing::TControlBaseTest<CSettingsServicesDouble> {
 protected:
  void SetUp() override {
    TControlBaseTest::SetUp();
    mServices.mRootWindowRenderer = mRenderer;
    mServices.mTextOverrides = BoxTexts();
    mEngine = ZR::LPresetEditorAppEngine::Create();
    ASSERT_EQ(mEngine->Initialize(0), 0);
    mServices.mEngine = mEngine;
    auto backend = std::make_unique<ZR::Platform::LScriptedFileDialogBackend>();
    mFileDialogs = backend.get();
    ZR::Platform::SetFileDialogBackend(std::move(backend));
  }

  void TearDown() override {
    if (!mDialog.IsNull()) mDialog->EndDialog(2);
    mDialog.Reset();
    mServices.ReleaseWindowsByName();
    TControlBaseTest::TearDown();
    mServices.mMidiManager.Reset();
    mController.Release();
    mServices.mControlFactory = nullptr;
    mServices.mEngine.Reset();
    mEngine.Reset();
    ZR::Platform::SetFileDialogBackend(nullptr);
    if (mStore != nullptr) mStore->CloseAllFiles();
    ZR::GetApplicationNotificationCenter()->DiscardAll();
  }

  // The descriptor of a folder, with the standard classes and the application's, and a window
  // for the dialogs to belong to when the descriptor names one.
  // The program's own is read once per process and shared (ProgramFactoryTestSupport.h says why
  // that is safe); any other folder is read into a factory of the test's own.
  void LoadDescriptor(const std::string &folder, const wchar_t *owner = nullptr) {
    ZR::ControlFactoryRCPtr factory;
    if (folder == ProgramDescriptorFolder()) {
      factory = ZR::Testing::ProcessProgramFactory(
          L"Tests", ZR::Testing::RegisterStandardAndEditorClasses, ZR::Testing::ELookSource::kNone);
      ASSERT_FALSE(factory.IsNull());
    } else {
      ZR::LControlFactory::Create(factory, L"Tests");
      ASSERT_EQ(factory->LoadApplicationDescriptor(ZR::FromUtf8(folder), ZR::kStringTableEnglish),
                S_OK);
      ASSERT_NO_FATAL_FAILURE(ZR::Testing::RegisterStandardAndEditorClasses(*factory));
    }
    mServices.mControlFactory = factory;
    if (owner != nullptr) {
      const RCPtr<ZR::LRootWindow> window = MakeRootWindow({800, 700});
      ASSERT_GE(window->CreateRootControl(owner), 0);
    }
  }

  // The manager, with the controller plugged in or not, then the dialog, bound into a
  // parameter tree as the device view binds it.
  void Open(bool plugged = true) {
    ASSERT_NO_FATAL_FAILURE(LoadDescriptor(ProgramDescriptorFolder()));
    if (!plugged) mController.Device().Unplug();
    mServices.mMidiManager = mController.CreateManager();
    OpenDialog();
  }
  void OpenDialog() {
    const RCPtr<ZR::LDialog> dialog = ZR::LDialog::CreateDialog(DescriptorNames::kGlobalSettingsDialogName);
    mDialog = RCPtr<LGlobalSettingsDialog>(dynamic_cast<LGlobalSettingsDialog *>(dialog.Get()));
    ASSERT_FALSE(mDialog.IsNull());
    mDialog->IGlobalSettings::SetFirstParamID(mTreeRoot.Get(), kFirstSettingsId, 0);
    IdleAll();
  }

  LRecordingMidiManager &Manager() { return *mController.Manager(); }

  void IdleAll(uint32_t advance = 0) {
    if (advance > 0) mClock.Advance(advance);
    for (const RCPtr<ZR::LRootWindow> &window : mServices.mWindowsByName) {
      window->ProcessKeyQueue(true);
    }
    for (const RCPtr<ZR::LRootWindow> &window : mWindows) window->ProcessKeyQueue(true);
  }

  RCPtr<LControl> Find(const std::vector<const wchar_t *> &path) {
    RCPtr<LControl> control(mDialog.Get());
    for (const wchar_t *name : path) {
      control = control->GetChild(name);
      if (control.IsNull()) {
        ADD_FAILURE() << "no " << ZR::ToUtf8(String(name));
        return nullptr;
      }
    }
    return control;
  }
  RCPtr<LComboBox> List(const std::vector<const wchar_t *> &path) {
    const RCPtr<LControl> control = Find(path);
    return RCPtr<LComboBox>(dynamic_cast<LComboBox *>(control.Get()));
  }

  // A click where the dialog's native window feeds it.
  void Click(const RCPtr<LControl> &control) {
    ASSERT_FALSE(control.IsNull());
    ZR::LRootWindow &window = *mDialog->GetRootWindowSlot();
    ZR::Testing::CFakeWindowServices &native = *mServices.mNativesByName.back();
    const ZR::PointT<double> origin = control->GetRootPosition();
    const ZR::PointT<int32_t> point = {static_cast<int32_t>(origin.x + control->GetRect().width / 2),
                                       static_cast<int32_t>(origin.y + control->GetRect().height / 2)};
    native.mCursor = point;
    window.OnMouseMove(point, 0, 0);
    native.mButtons = ZR::kButtonLeft;
    window.OnMouseButton(ZR::kMouseActionPress, ZR::kButtonLeft, 0, point, 0);
    native.mButtons = 0;
    window.OnMouseButton(ZR::kMouseActionRelease, ZR::kButtonLeft, 0, point, 0);
  }

  // The engine's value of an id as a plain number; -1 when it is not one.
  int Value(int32_t id) {
    Variant value;
    mEngine->GetParamValue(ZR::ParamDescriptor(id), value);
    if (ZR::detail::ScalarSize(value.GetType()) == 0) return -1;
    return static_cast<int>(value.GetDouble());
  }
  void SetValue(int32_t id, const Variant &value) {
    ASSERT_GE(mEngine->SetParamValue(ZR::ParamDescriptor(id), value), 0) << id;
  }
  void SetSettings(const Wire::SettingsValues &values) {
    for (int i = 0; i < Wire::kSettingsValueCount; ++i) {
      SetValue(kFirstSettingsId + i, Variant::FromByte(values[static_cast<size_t>(i)]));
    }
  }
  Wire::SettingsValues Settings() {
    Wire::SettingsValues values{};
    for (int i = 0; i < Wire::kSettingsValueCount; ++i) {
      values[static_cast<size_t>(i)] = static_cast<uint8_t>(Value(kFirstSettingsId + i));
    }
    return values;
  }
  // What the device view does with a changed value while the dialog is open.
  void Show(int32_t id, const Variant &value) {
    mDialog->SetParamValueLocal(ZR::ParamDescriptor(id), value, false);
  }

  struct Box {
    std::wstring caption;
    std::wstring text;
  };
  std::vector<Box> TakeBoxes() {
    std::vector<Box> boxes;
    for (const auto &call : mServices.mApplication.GetMessageBoxes()) {
      boxes.push_back({Wide(call.caption), Wide(call.text)});
    }
    mBoxesSeen = boxes.size();
    return boxes;
  }

  // The user settings file in a folder of the test's.
  void UseUserSettings(const std::string &folder) {
    mStore = RCPtr<ZR::LIniFileManager>(new ZR::LIniFileManager());
    ZR::IniFileInfo *file = nullptr;
    ASSERT_GE(mStore->OpenFile(ZR::FromUtf8(folder + "/UserSettings.ini"), L"1_0_0",
                               L"TRX88 Editor", file),
              0);
    mServices.mApplication.mIniFileManager = mStore.Get();
    mServices.mApplication.mSettingsFiles[1] = file;
  }
  std::wstring StoredFolder() {
    String stored;
    mStore->GetString(mServices.mApplication.mSettingsFiles[1], L"PresetLastFolderPath", L"",
                      stored);
    return Wide(stored);
  }

  // Clicks Get while the controller takes every settings request and answers none: each reply
  // wait runs out on the test's clock. The emulator has the first request only once the
  // firmware check (which it answers) is over; from then on every timed wait is Get's.
  void ClickGetRunningOutEveryWait() {
    std::atomic<bool> returned{false};
    std::thread clockDriver([&] {
      if (!mController.Emulator().WaitForReceived(2, ZR::Testing::kWaitLimit)) return;
      while (!returned) {
        if (mClock.WaitForWaiters(1, 10ms)) mClock.Advance(ZR::LMidiManager::kReplyWaitMs);
      }
    });
    Click(Find({L"buttonGet"}));
    returned = true;
    clockDriver.join();
  }
  void SilenceTheSettingsReply() {
    ZR::Trx88ReplyKnobs silent;
    silent.silent = true;
    mController.Emulator().SetKnobs(ZR::Trx88ReplyKind::kSettingsDump, silent);
  }
  std::vector<std::string> Received() {
    std::vector<std::string> received;
    for (const ZR::Trx88ReceivedMessage &message : mController.Emulator().GetReceived()) {
      received.push_back(ZR::Trx88MessageTypeName(message.type));
    }
    return received;
  }

  CRecordingClock mRecordingClock{mClock};
  CCrossingClock mCrossingClock{mRecordingClock};
  ZR::CAutoClock mCrossingClockGuard{mCrossingClock};
  RCPtr<ZR::LPresetEditorAppEngine> mEngine;
  CEmulatedController mController;
  RCPtr<LTestRootModule> mTreeRoot{new LTestRootModule()};
  RCPtr<LGlobalSettingsDialog> mDialog;
  ZR::Platform::LScriptedFileDialogBackend *mFileDialogs = nullptr;
  RCPtr<ZR::LIniFileManager> mStore;
  size_t mBoxesSeen = 0;
};

// ---- Opening ----

TEST_F(GlobalSettingsDialogTest, AMissingChildOrRegistrationStopsItWithTheLineOfItsLookUp) {
  struct Case {
    std::vector<std::string> path;  // the child removed from the descriptor
    std::string text;
  };
  const std::string site = " : ZR::LGlobalSettingsDialog::Initialize : Panel/UI/GlobalSettingsDialog.cpp : Line ";
  const std::string missing = "Runtime Error : Null Pointer : Child Control Not Found" + site;
  const std::string refused = "Failed Result : ZRRESULT = 80070057" + site;
  const Case cases[] = {
      {{"buttonOK"}, missing + "48"},
      {{"velocityCurvePanel"}, missing + "49"},
      {{"velocityCurvePanel", "comboBox"}, missing + "50"},
      {{"ledBrightness"}, missing + "52"},
      {{"currentMode", "comboBox"}, missing + "53"},
      {{"syncSource"}, missing + "54"},
      {{"syncDestinations", "sendToUSBButton"}, refused + "67"},
      {{"showCVSettingsButton"}, refused + "85"},
      {{"showDrumSettingsButton"}, refused + "116"},
      {{"buttonLoad"}, refused + "126"},
  };
  // The fixture, changed: a descriptor read from a folder takes its images from there, and the
  // program's images are only among its resources.
  std::ifstream in(FixtureFolder() + "/Application.dsc");
  const nlohmann::ordered_json fixture = nlohmann::ordered_json::parse(in);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path.back());
    ZR::Platform::Testing::TempFolder folder;
    nlohmann::ordered_json descriptor = fixture;
    // Children belong to their class and skin's entry among the descriptor's controls.
    auto childrenOf = [&](const std::string &cls, const std::string &skin) {
      for (auto &control : descriptor["controls"]) {
        if (control["class"] == cls && control["skin"] == skin) return &control["subControls"];
      }
      return static_cast<nlohmann::ordered_json *>(nullptr);
    };
    nlohmann::ordered_json *list = nullptr;
    for (auto &control : descriptor["controls"]) {
      if (control["class"] == "VXEL.GlobalSettingsDialog") list = &control["subControls"];
    }
    for (size_t i = 0; list != nullptr && i + 1 < c.path.size(); ++i) {
      nlohmann::ordered_json *next = nullptr;
      for (auto &child : *list) {
        if (child["name"] == c.path[i]) next = childrenOf(child["class"], child["skin"]);
      }
      list = next;
    }
    ASSERT_NE(list, nullptr);
    auto &children = *list;
    const size_t before = children.size();
    for (auto it = children.begin(); it != children.end(); ++it) {
      if ((*it)["name"] == c.path.back()) {
        children.erase(it);
        break;
      }
    }
    ASSERT_EQ(children.size(), before - 1);
    ZR::Platform::Testing::WriteText(folder / "Application.dsc", descriptor.dump());
    mServices.ReleaseWindowsByName();
    ASSERT_NO_FATAL_FAILURE(LoadDescriptor(folder.Path()));
    if (mServices.mMidiManager.IsNull()) mServices.mMidiManager = mController.CreateManager();
    try {
      ZR::LDialog::CreateDialog(DescriptorNames::kGlobalSettingsDialogName);
      ADD_FAILURE() << "the dialog opened";
    } catch (const std::exception &error) {
      EXPECT_EQ(std::string(error.what()), c.text);
    }
  }
}

TEST_F(GlobalSettingsDialogTest, OpenDialogShowsItsRowsLabelsAndSections) {
  SetSettings(Wire::PatternSettingsValues(8));
  ASSERT_NO_FATAL_FAILURE(Open());
  // Filling and selecting its lists wrote nothing into the engine.
  EXPECT_EQ(Settings(), Wire::PatternSettingsValues(8));
  const RCPtr<LComboBox> drum1 = List({L"drumNotes", L"drum1Note", L"comboBox"});
  ASSERT_FALSE(drum1.IsNull());
  ASSERT_EQ(drum1->GetListBox()->GetItemCount(), 128);
  const struct {
    int row;
    const wchar_t *text;
  } notes[] = {{0, L"C (-2)"}, {1, L"C# (-2)"}, {60, L"C (3)"}, {127, L"G (8)"}};
  for (const auto &note : notes) {
    EXPECT_EQ(Wide(drum1->GetItemData(note.row)->ToString()), note.text) << note.row;
  }
  EXPECT_EQ(drum1->GetSelectedIndex(), 0);
  EXPECT_EQ(Wide(Find({L"cvSources", L"cvSource3", L"label"})->GetText()), L"CV 3:");
  EXPECT_EQ(Wide(Find({L"drumNotes", L"drum16Note", L"label"})->GetText()), L"Drum 16:");
  EXPECT_EQ(List({L"cvSources", L"cvSource1", L"sourceComboBox"})->GetListBox()->GetItemCount(), 45);
  EXPECT_GE(Find({L"showCVSettingsButton"})->GetValue(), 0.5);
  EXPECT_GE(Find({L"showDrumSettingsButton"})->GetValue(), 0.5);
  EXPECT_TRUE(Find({L"buttonSend"})->IsEnabled(true));
  EXPECT_TRUE(Find({L"buttonGet"})->IsEnabled(true));
  // The file dialogs start in the user presets without a stored folder.
  EXPECT_EQ(mServices.mFoldersAsked, std::vector<int32_t>{7});
  // Asked for an idle pass for as long as it receives.
  EXPECT_EQ(mDialog->GetIdleRequestCount(), 1);
}

TEST_F(GlobalSettingsDialogTest, DrumRowsAreNumberedByZOrderWhateverTheOrderTheyWereMadeIn) {
  // The fixture makes "drum16Note" first and "drum1Note" last.
  ASSERT_NO_FATAL_FAILURE(LoadDescriptor(FixtureFolder(), L"owner"));
  mServices.mMidiManager = mController.CreateManager();
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  for (int drum = 1; drum <= 16; ++drum) {
    const std::wstring row = L"drum" + std::to_wstring(drum) + L"Note";
    EXPECT_EQ(Wide(Find({L"drumNotes", row.c_str(), L"label"})->GetText()),
              L"Drum " + std::to_wstring(drum) + L":");
    Show(605 + drum, Variant::FromByte(static_cast<uint8_t>(40 + drum)));
    EXPECT_EQ(List({L"drumNotes", row.c_str(), L"comboBox"})->GetSelectedIndex(), 40 + drum);
  }
  List({L"drumNotes", L"drum2Note", L"comboBox"})->SetSelectedIndex(77);
  EXPECT_EQ(Value(607), 77);
}

// ---- Showing values ----

TEST_F(GlobalSettingsDialogTest, AValueSelectsItsRowAndAValueWithoutARowSelectsNothing) {
  ASSERT_NO_FATAL_FAILURE(Open());
  struct Case {
    int32_t id;
    Variant value;
    std::vector<const wchar_t *> list;
    int row;  // -1: none, and no text shown
    const wchar_t *text;
  };
  const Case cases[] = {
      {597, Variant::FromByte(2), {L"velocityCurvePanel", L"comboBox"}, 2, L"High"},
      {597, Variant::FromByte(3), {L"velocityCurvePanel", L"comboBox"}, -1, L""},
      {592, Variant::FromByte(1), {L"currentMode", L"comboBox"}, 1, L"Standalone Mode"},
      {593, Variant::FromByte(2), {L"syncSource", L"comboBox"}, 2, L"DIN"},
      {596, Variant::FromByte(0), {L"ledBrightness", L"comboBox"}, 0, L"25 %"},
      {596, Variant(int32_t{256}), {L"ledBrightness", L"comboBox"}, -1, L""},
      {596, Variant(2.5), {L"ledBrightness", L"comboBox"}, -1, L""},
      {603, Variant::FromByte(44), {L"cvSources", L"cvSource6", L"sourceComboBox"}, 44, L"None"},
      {603, Variant::FromByte(45), {L"cvSources", L"cvSource6", L"sourceComboBox"}, -1, L""},
      {629, Variant::FromByte(15), {L"cvSources", L"cvSource8", L"channelComboBox"}, 15, L"Channel 16"},
      {622, Variant::FromByte(255), {L"cvSources", L"cvSource1", L"channelComboBox"}, -1, L""},
      {606, Variant::FromByte(36), {L"drumNotes", L"drum1Note", L"comboBox"}, 36, L"C (1)"},
      {621, Variant::FromByte(128), {L"drumNotes", L"drum16Note", L"comboBox"}, -1, L""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    const RCPtr<LComboBox> list = List(c.list);
    ASSERT_FALSE(list.IsNull());
    // A row shown before, which must not stay.
    Show(c.id, Variant::FromByte(1));
    SetValue(c.id, c.value);
    Show(c.id, c.value);
    EXPECT_EQ(list->GetSelectedIndex(), c.row);
    EXPECT_EQ(Wide(list->GetText()), c.text);
    // Nothing is written back: the engine keeps what it holds.
    Variant stored;
    mEngine->GetParamValue(ZR::ParamDescriptor(c.id), stored);
    EXPECT_TRUE(stored.IsEqual(c.value));
  }
  // A drum note's tool tip names the note; a note without a row leaves none.
  EXPECT_EQ(Wide(List({L"drumNotes", L"drum1Note", L"comboBox"})->LControl::GetToolTipText()),
            L"36 C (1)");
  EXPECT_EQ(Wide(List({L"drumNotes", L"drum16Note", L"comboBox"})->LControl::GetToolTipText()), L"");
}

TEST_F(GlobalSettingsDialogTest, SyncTogglesFollowTheirValuesWithoutWritingThemBack) {
  ASSERT_NO_FATAL_FAILURE(Open());
  const RCPtr<LControl> usb = Find({L"syncDestinations", L"sendToUSBButton"});
  const RCPtr<LControl> midi = Find({L"syncDestinations", L"sendToMIDIButton"});
  SetValue(594, Variant::FromByte(7));
  Show(594, Variant::FromByte(7));
  Show(595, Variant::FromByte(0));
  EXPECT_EQ(usb->GetValue(), 1.0);
  EXPECT_EQ(midi->GetValue(), 0.0);
  EXPECT_EQ(Value(594), 7);
  Show(594, Variant::FromByte(0));
  EXPECT_EQ(usb->GetValue(), 0.0);
  EXPECT_EQ(Value(594), 7);
}

// ---- Editing ----

TEST_F(GlobalSettingsDialogTest, AChoiceIsWrittenIntoTheEngineAtOnce) {
  ASSERT_NO_FATAL_FAILURE(Open());
  SetSettings(Wire::DefaultSettingsValues());
  struct Case {
    std::vector<const wchar_t *> list;
    int row;
    int32_t id;
  };
  const Case cases[] = {
      {{L"velocityCurvePanel", L"comboBox"}, 2, 597},
      {{L"currentMode", L"comboBox"}, 1, 592},
      {{L"syncSource", L"comboBox"}, 2, 593},
      {{L"ledBrightness", L"comboBox"}, 1, 596},
      {{L"cvSources", L"cvSource2", L"sourceComboBox"}, 30, 599},
      {{L"cvSources", L"cvSource8", L"channelComboBox"}, 15, 629},
      {{L"drumNotes", L"drum3Note", L"comboBox"}, 40, 608},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    List(c.list)->SetSelectedIndex(c.row);
    EXPECT_EQ(Value(c.id), c.row);
  }
  // The toggles, clicked: each writes its own parameter only.
  Click(Find({L"syncDestinations", L"sendToMIDIButton"}));
  EXPECT_EQ(Value(595), 1);
  EXPECT_EQ(Value(594), 0);
  Click(Find({L"syncDestinations", L"sendToUSBButton"}));
  EXPECT_EQ(Value(594), 1);
  Click(Find({L"syncDestinations", L"sendToMIDIButton"}));
  EXPECT_EQ(Value(595), 0);
  EXPECT_EQ(Value(594), 1);
  // Closing keeps what was written.
  mDialog->EndDialog(2);
  EXPECT_EQ(Value(597), 2);
}

TEST_F(GlobalSettingsDialogTest, TheSectionButtonsCloseAndOpenTheirSections) {
  ASSERT_NO_FATAL_FAILURE(Open());
  const RCPtr<LControl> cvSources = Find({L"cvSources"});
  const RCPtr<LControl> drumButton = Find({L"showDrumSettingsButton"});
  for (int i = 0; i < 50; ++i) IdleAll(20);
  const double openHeight = cvSources->GetRect().height;
  const double drumButtonY = drumButton->GetRect().y;
  ASSERT_GT(openHeight, 0);

  Click(Find({L"showCVSettingsButton"}));
  for (int i = 0; i < 50; ++i) IdleAll(20);
  EXPECT_EQ(cvSources->GetRect().height, 0);
  EXPECT_EQ(drumButton->GetRect().y, drumButtonY - openHeight);

  Click(Find({L"showCVSettingsButton"}));
  for (int i = 0; i < 50; ++i) IdleAll(20);
  EXPECT_EQ(cvSources->GetRect().height, openHeight);
  EXPECT_EQ(drumButton->GetRect().y, drumButtonY);
}

TEST_F(GlobalSettingsDialogTest, SendAndGetAreEnabledWhileTheControllersInputIsThere) {
  ASSERT_NO_FATAL_FAILURE(Open(false));
  const RCPtr<LControl> send = Find({L"buttonSend"});
  const RCPtr<LControl> get = Find({L"buttonGet"});
  EXPECT_FALSE(send->IsEnabled(true));
  EXPECT_FALSE(get->IsEnabled(true));
  const struct {
    int32_t status;
    bool enabled;
  } steps[] = {{0, true}, {2, true}, {1, false}, {7, false}, {0, true}};
  for (const auto &step : steps) {
    ZR::GetApplicationNotificationCenter()->PostNotification(ZR::LNotification::Create(
        ZR::kNidMidiInputDeviceConnectionStatusChanged,
        ZR::ConstRCPtr<ZR::LRefCountedObject>(
            ZR::LMidiDeviceConnectionStatusChangedNotification::Create(L"TRX88", step.status)
                .Get())));
    ZR::LNotificationCenterManager::GetInstance()->ProcessAllQueues(false);
    EXPECT_EQ(send->IsEnabled(true), step.enabled) << step.status;
    EXPECT_EQ(get->IsEnabled(true), step.enabled) << step.status;
  }
}

// ---- The exchange with the controller ----

TEST_F(GlobalSettingsDialogTest, TransferOutcomes) {
  const std::wstring midiSend = BoxTexts().at(L"LABEL_SEND_PRESET_FAILED_MIDI_ERROR_MSGBOX_TEXT");
  const std::wstring midiGet =
      BoxTexts().at(L"LABEL_GET_GLOBAL_SETTINGS_FAILED_MIDI_ERROR_MSGBOX_TEXT");
  const std::wstring firmware =
      BoxTexts().at(L"LABEL_SEND_PRESET_FAILED_FW_COMPATIBILITY_ERROR_MSGBOX_TEXT");
  struct Case {
    const char *name;
    bool send;
    bool unplug;                            // the controller goes away first (for good)
    const char *firmwareVersion;            // the emulator's
    std::optional<int32_t> firmwareAnswer;  // scripted in place of the manager's
    std::optional<int32_t> sendAnswer;
    int checks;
    std::vector<uint32_t> sleeps;
    int32_t result;
    std::vector<Box> boxes;
    bool sent;  // the dump or the request reached the manager
  };
  const std::vector<uint32_t> four = {250, 250, 250, 250};
  const Case cases[] = {
      // A sent dump answers its byte count.
      {"send", true, false, "11.13", {}, {}, 1, {}, 72, {}, true},
      {"get", false, false, "11.13", {}, {}, 1, {}, E_FAIL, {}, true},
      {"send, firmware 11.12", true, false, "11.12", {}, {}, 1, {}, -2,
       {{L"Send Global Settings Error", firmware}}, false},
      {"get, firmware 11.12", false, false, "11.12", {}, {}, 1, {}, E_FAIL,
       {{L"Retrieve Global Settings Error", firmware}}, false},
      {"send, no reply", true, false, "11.13", -3, {}, 4, four, E_FAIL,
       {{L"Send Project Error", midiSend}}, false},
      {"send, bad argument", true, false, "11.13", E_INVALIDARG, {}, 4, four, E_FAIL,
       {{L"Send Project Error", midiSend}}, false},
      {"send, the dump not sent", true, false, "11.13", {}, -1, 1, {}, -1,
       {{L"Send Project Error", midiSend}}, true},
      {"get, the request not sent", false, false, "11.13", {}, -1, 1, {}, E_FAIL,
       {{L"Retrieve Global Settings Error", midiGet}}, true},
      {"send, no controller", true, true, "11.13", {}, {}, 4, four, E_FAIL,
       {{L"Send Project Error", midiSend}}, false},
      {"get, no controller", false, true, "11.13", {}, {}, 4, four, E_FAIL,
       {{L"Retrieve Global Settings Error", midiGet}}, false},
  };
  ASSERT_NO_FATAL_FAILURE(Open());
  SetSettings(Wire::PatternSettingsValues(4));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    mController.Emulator().SetFirmware(*Wire::FirmwareVersion::Parse(c.firmwareVersion));
    if (c.unplug && mController.Device().IsPlugged()) {
      mController.Device().Unplug();
      Manager().ClosePorts();
    }
    Manager().mFirmwareAnswer = c.firmwareAnswer;
    Manager().mSendAnswer = c.sendAnswer;
    Manager().mFirmwareChecks = 0;
    Manager().mSent.clear();
    mController.Emulator().ClearReceived();
    mRecordingClock.TakeSleeps();
    const size_t boxesBefore = mServices.mApplication.GetMessageBoxes().size();

    const int32_t result = c.send ? mDialog->SendSettingsToDevice() : mDialog->GetSettingsFromDevice();
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Manager().mFirmwareChecks, c.checks);
    EXPECT_EQ(mRecordingClock.TakeSleeps(), c.sleeps);
    std::vector<Box> boxes = TakeBoxes();
    boxes.erase(boxes.begin(), boxes.begin() + static_cast<std::ptrdiff_t>(boxesBefore));
    ASSERT_EQ(boxes.size(), c.boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_EQ(boxes[i].caption, c.boxes[i].caption);
      EXPECT_EQ(boxes[i].text, c.boxes[i].text);
    }
    ASSERT_EQ(Manager().mSent.size(), c.sent ? 1u : 0u);
    if (c.sent) {
      const Bytes expected =
          c.send ? Wire::BuildSettingsDump(Wire::MakeSettingsBlock(Wire::PatternSettingsValues(4)))
                 : Wire::BuildSettingsRequest();
      EXPECT_EQ(Manager().mSent[0], expected);
    }
    if (c.send && c.result >= 0) {
      // The emulator stored what it was sent: the inquiry, then the dump.
      ASSERT_TRUE(mController.Emulator().WaitForReceived(2, ZR::Testing::kWaitLimit));
      EXPECT_EQ(mController.Emulator().GetSettings(),
                Wire::MakeSettingsBlock(Wire::PatternSettingsValues(4)));
    }
    // The controller's answer to a request is taken before the next case.
    if (!c.send && c.sent && !c.sendAnswer) {
      ASSERT_TRUE(mServices.mWakes.WaitFor(1));
    }
    IdleAll();
    // The dialog stays open either way.
    EXPECT_TRUE(mDialog->GetCapture()->IsAttached());
  }
}

TEST_F(GlobalSettingsDialogTest, WithoutAMidiManagerItOpensReceivesNothingAndTransfersFail) {
  ASSERT_NO_FATAL_FAILURE(LoadDescriptor(ProgramDescriptorFolder()));
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  EXPECT_FALSE(mDialog->GetCapture()->IsAttached());
  EXPECT_EQ(mDialog->GetIdleRequestCount(), 0);
  EXPECT_FALSE(Find({L"buttonSend"})->IsEnabled(true));
  EXPECT_EQ(mDialog->SendSettingsToDevice(), E_FAIL);
  EXPECT_EQ(mDialog->GetSettingsFromDevice(), E_FAIL);
  const std::vector<Box> boxes = TakeBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, L"Send Project Error");
  EXPECT_EQ(boxes[1].caption, L"Retrieve Global Settings Error");
  // Editing goes on.
  List({L"velocityCurvePanel", L"comboBox"})->SetSelectedIndex(2);
  EXPECT_EQ(Value(597), 2);
}

TEST_F(GlobalSettingsDialogTest, GetAppliesTheControllersSettingsInTheNextIdlePass) {
  ASSERT_NO_FATAL_FAILURE(Open());
  mController.Emulator().SetSettings(Wire::MakeSettingsBlock(Wire::PatternSettingsValues(9)));
  SetSettings(Wire::DefaultSettingsValues());
  ASSERT_NE(Settings(), Wire::PatternSettingsValues(9));
  Click(Find({L"buttonGet"}));
  ASSERT_TRUE(mServices.mWakes.WaitFor(1)) << "no dump arrived";
  // Stored on the MIDI thread, applied only here.
  EXPECT_EQ(Settings(), Wire::DefaultSettingsValues());
  IdleAll();
  EXPECT_EQ(Settings(), Wire::PatternSettingsValues(9));
  EXPECT_TRUE(TakeBoxes().empty());
}

// Get with a controller that takes the request and never answers it: once the wait of a project
// get has passed (four requests, each given the reply wait, a pause after each) a box says so
// under the settings' caption, the values stay, and an answer that comes after the box changes
// nothing either.
TEST_F(GlobalSettingsDialogTest, AGetTheControllerNeverAnswersSaysSoAndALateAnswerChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(Open());
  SetSettings(Wire::PatternSettingsValues(4));
  mController.Emulator().SetSettings(Wire::MakeSettingsBlock(Wire::PatternSettingsValues(9)));
  SilenceTheSettingsReply();
  mController.Emulator().ClearReceived();
  mRecordingClock.TakeSleeps();
  const size_t boxesBefore = TakeBoxes().size();
  const int wakesBefore = mServices.mWakes.Count();

  ClickGetRunningOutEveryWait();

  EXPECT_EQ(Received(), (std::vector<std::string>{"device-inquiry", "settings-request",
                                                  "settings-request", "settings-request",
                                                  "settings-request"}));
  EXPECT_EQ(mRecordingClock.TakeSleeps(), std::vector<uint32_t>(4, 250));
  std::vector<Box> boxes = TakeBoxes();
  boxes.erase(boxes.begin(), boxes.begin() + static_cast<std::ptrdiff_t>(boxesBefore));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, L"Retrieve Global Settings Error");
  EXPECT_EQ(boxes[0].text, BoxTexts().at(L"LABEL_GET_GLOBAL_SETTINGS_NO_REPLY_ERROR_MSGBOX_TEXT"));
  IdleAll();
  EXPECT_EQ(Settings(), Wire::PatternSettingsValues(4));

  // The controller answers after all. The firmware check asked for after it gets its reply
  // after the dump, through the same one delivery thread: once it has it, the dump has reached
  // the dialog.
  mController.Emulator().SetKnobs(ZR::Trx88ReplyKind::kSettingsDump, ZR::Trx88ReplyKnobs{});
  ZR::MidiMessage request;
  ZR::BuildGlobalSettingsRequest(request);
  ASSERT_GE(Manager().SendMidiMessage(request), 0);
  bool usable = false;
  ASSERT_EQ(Manager().IsDeviceFirmwareVersionUseable(usable), 0);
  ASSERT_EQ(mController.Emulator().GetReceivedCount(), 7u);
  IdleAll();
  EXPECT_EQ(Settings(), Wire::PatternSettingsValues(4)) << "the late answer was applied";
  EXPECT_EQ(mServices.mWakes.Count(), wakesBefore);
  EXPECT_EQ(TakeBoxes().size(), boxesBefore + 1) << "a box for the late answer";
}

// A dump that lands after a request's wait ran out, before the dialog closed the wait, is the
// answer: nothing more is asked, no box says that none came, and the next idle pass applies it
// as any answer. Crossing the first wait or the last.
TEST_F(GlobalSettingsDialogTest, ADumpThatCrossesTheTimeOutIsTheAnswer) {
  ASSERT_NO_FATAL_FAILURE(Open());
  SilenceTheSettingsReply();
  const Bytes dump =
      Wire::BuildSettingsDump(Wire::MakeSettingsBlock(Wire::PatternSettingsValues(9)));
  for (const int crossed : {1, 4}) {
    SCOPED_TRACE("crossing the wait of request " + std::to_string(crossed));
    SetSettings(Wire::PatternSettingsValues(4));
    mController.Emulator().ClearReceived();
    mRecordingClock.TakeSleeps();
    const size_t boxesBefore = TakeBoxes().size();
    int ranOut = 0;
    mCrossingClock.mOnRanOut = [&] {
      if (++ranOut == crossed) {
        EXPECT_TRUE(mDialog->GetCapture()->OnMidiDataCaptured(dump));
      }
    };

    ClickGetRunningOutEveryWait();
    mCrossingClock.mOnRanOut = nullptr;

    std::vector<std::string> requests(static_cast<size_t>(crossed), "settings-request");
    requests.insert(requests.begin(), "device-inquiry");
    EXPECT_EQ(Received(), requests);
    EXPECT_EQ(mRecordingClock.TakeSleeps(), std::vector<uint32_t>(crossed - 1, 250));
    EXPECT_EQ(TakeBoxes().size(), boxesBefore) << "a box said that no answer came";
    IdleAll();
    EXPECT_EQ(Settings(), Wire::PatternSettingsValues(9));
  }
}

// The settings Get's failures in the program's own texts: each names the global settings, and
// the request that failed is told apart from the one that was never answered.
TEST_F(GlobalSettingsDialogTest, TheSettingsGetsBoxesNameTheGlobalSettings) {
  ASSERT_NO_FATAL_FAILURE(Open());
  mServices.mDescriptorTexts = true;
  mServices.mTextOverrides.clear();
  struct Case {
    const char *name;
    std::optional<int32_t> firmwareAnswer;
    std::optional<int32_t> sendAnswer;
  };
  const Case cases[] = {
      {"no controller", -1, {}},
      {"the request not sent", {}, -1},
      {"no reply", {}, {}},
  };
  SilenceTheSettingsReply();
  std::vector<std::wstring> texts;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Manager().mFirmwareAnswer = c.firmwareAnswer;
    Manager().mSendAnswer = c.sendAnswer;
    mController.Emulator().ClearReceived();
    const size_t boxesBefore = TakeBoxes().size();
    if (c.firmwareAnswer || c.sendAnswer) {
      Click(Find({L"buttonGet"}));
    } else {
      ClickGetRunningOutEveryWait();
    }
    const std::vector<Box> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), boxesBefore + 1);
    EXPECT_EQ(boxes.back().caption, L"Retrieve Global Settings Error");
    const std::wstring &text = boxes.back().text;
    EXPECT_NE(text.find(L"Global Settings"), std::wstring::npos) << testing::PrintToString(text);
    EXPECT_EQ(text.find(L"Project"), std::wstring::npos) << testing::PrintToString(text);
    texts.push_back(text);
  }
  EXPECT_EQ(texts[0], texts[1]);
  EXPECT_NE(texts[1], texts[2]);
}

TEST_F(GlobalSettingsDialogTest, OnlyADumpInItsExactFrameChangesValuesAndABadChannelIsLeftAlone) {
  ASSERT_NO_FATAL_FAILURE(Open());
  SetSettings(Wire::DefaultSettingsValues());
  // The dumps come while the dialog awaits one, as during a Get.
  mDialog->GetCapture()->BeginAwaiting();
  const Wire::SettingsValues pattern = Wire::PatternSettingsValues(2);
  const Bytes dump = Wire::BuildSettingsDump(Wire::MakeSettingsBlock(pattern));
  Bytes shorter(dump.begin(), dump.end() - 2);
  shorter.push_back(0xF7);
  Bytes longer = dump;
  longer.insert(longer.end() - 1, 0x00);
  Bytes otherHeader = dump;
  otherHeader[2] = 0x01;
  for (const Bytes &bytes : {shorter, longer, otherHeader}) {
    EXPECT_FALSE(mDialog->GetCapture()->OnMidiDataCaptured(bytes));
    IdleAll();
    EXPECT_EQ(Settings(), Wire::DefaultSettingsValues());
  }
  // CV output 3's channel byte 0 names no channel: that channel stays, the rest is applied.
  Wire::SettingsBytes block = Wire::MakeSettingsBlock(pattern);
  block[31 + 3] = 0;
  ASSERT_TRUE(mDialog->GetCapture()->OnMidiDataCaptured(Wire::BuildSettingsDump(block)));
  IdleAll();
  Wire::SettingsValues expected = pattern;
  expected[622 - 592 + 3] = Wire::DefaultSettingsValues()[622 - 592 + 3];
  EXPECT_EQ(Settings(), expected);
}

TEST_F(GlobalSettingsDialogTest, AClosedDialogTakesNoMoreDumps) {
  ASSERT_NO_FATAL_FAILURE(Open());
  SetSettings(Wire::DefaultSettingsValues());
  const RCPtr<ZR::LGlobalSettingsCapture> capture = mDialog->GetCapture();
  mDialog->EndDialog(2);
  EXPECT_FALSE(capture->IsAttached());
  EXPECT_EQ(capture->GetRegistrationCount(), 0);
  EXPECT_EQ(mDialog->GetIdleRequestCount(), 0);
  EXPECT_FALSE(capture->OnMidiDataCaptured(
      Wire::BuildSettingsDump(Wire::MakeSettingsBlock(Wire::PatternSettingsValues(1)))));
  IdleAll();
  EXPECT_EQ(Settings(), Wire::DefaultSettingsValues());
}

// ---- Files ----

TEST_F(GlobalSettingsDialogTest, SaveWritesTheSettingsAndLoadBringsThemBack) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ZR::Platform::Testing::TempFolder folder;
  ASSERT_NO_FATAL_FAILURE(UseUserSettings(folder.Path()));
  const std::string path = folder / "mine.TRX88GlobalSettings";
  SetSettings(Wire::PatternSettingsValues(6));

  mFileDialogs->QueueChosen({path});
  Click(Find({L"buttonSave"}));
  ASSERT_EQ(mFileDialogs->GetRequests().size(), 1u);
  const ZR::Platform::FileDialogRequest &save = mFileDialogs->GetRequests()[0];
  EXPECT_EQ(save.kind, ZR::Platform::FileDialogKind::Save);
  EXPECT_EQ(save.title, "Select Save Location");
  EXPECT_EQ(save.filter,
            "TRX88 Global Settings (*.TRX88GlobalSettings)|*.TRX88GlobalSettings|All Files (*.*)|*.*");
  EXPECT_EQ(save.defaultExtension, "*.TRX88GlobalSettings");
  EXPECT_EQ(StoredFolder(), ZR::FromUtf8(folder.Path()).GetData());
  // 38 records, ids 592 to 629.
  const std::string text = ZR::Platform::Testing::ReadText(path);
  ZR::Array<ZR::ParamValue> records;
  ZR::Array<ZR::ParamRange> everything;
  everything.AddItem(ZR::ParamRange{0, 630});
  ASSERT_EQ(ZR::ReadPresetFile(std::span(reinterpret_cast<const uint8_t *>(text.data()), text.size()),
                               ZR::GetPresetFileDeviceIds(0), everything, records),
            0);
  ASSERT_EQ(records.GetCount(), 38);
  for (int32_t i = 0; i < 38; ++i) EXPECT_EQ(records.GetConstData()[i].id, 592 + i);

  SetSettings(Wire::DefaultSettingsValues());
  mFileDialogs->QueueChosen({path});
  Click(Find({L"buttonLoad"}));
  ASSERT_EQ(mFileDialogs->GetRequests().size(), 2u);
  const ZR::Platform::FileDialogRequest &open = mFileDialogs->GetRequests()[1];
  EXPECT_EQ(open.kind, ZR::Platform::FileDialogKind::Open);
  EXPECT_EQ(open.title, "Select Global Settings File");
  EXPECT_EQ(open.initialFolder, folder.Path());
  EXPECT_EQ(Settings(), Wire::PatternSettingsValues(6));
  EXPECT_TRUE(TakeBoxes().empty());

  // Cancelled dialogs change nothing.
  SetSettings(Wire::DefaultSettingsValues());
  mFileDialogs->QueueCancelled();
  EXPECT_LT(mDialog->LoadSettingsFromFile(), 0);
  EXPECT_EQ(Settings(), Wire::DefaultSettingsValues());
}

TEST_F(GlobalSettingsDialogTest, ARefusedFileChangesNothingAndSaysSo) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ZR::Platform::Testing::TempFolder folder;
  SetSettings(Wire::PatternSettingsValues(3));
  struct Case {
    const char *name;
    std::vector<uint8_t> bytes;
  };
  // A project file, sound but with no value of the settings.
  ZR::Array<ZR::ParamValue> project;
  ASSERT_GE(mEngine->GetParamValues(ZR::ParamRange{0, 592}, project, 0), 0);
  ASSERT_EQ(project.GetCount(), 592);
  std::vector<uint8_t> projectFile;
  ASSERT_TRUE(ZR::WritePresetFile(project, ZR::GetPresetFileDeviceIds(0), projectFile));
  // A valid header is version 2 and the device ids (0, 0), little-endian.
  const Case cases[] = {
      {"newer", {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"another device", {2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
      {"damaged", {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9}},
      {"pipe", {}},  // a named pipe, which must not hold the dialog
      {"header only", {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"a project", projectFile},
  };
  ZR::Platform::Testing::CNamedPipe pipe(folder / "pipe.TRX88GlobalSettings");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder / (std::string(c.name) + ".TRX88GlobalSettings");
    if (path != pipe.Path()) {
      ZR::Platform::Testing::WriteText(path, std::string(c.bytes.begin(), c.bytes.end()));
    }
    mFileDialogs->QueueChosen({path});
    int32_t result = 0;
    EXPECT_TRUE(pipe.FinishesWithin(ZR::Platform::Testing::kNamedPipeLimit,
                                    [&] { result = mDialog->LoadSettingsFromFile(); }));
    EXPECT_LT(result, 0);
    EXPECT_EQ(Settings(), Wire::PatternSettingsValues(3));
    const std::vector<Box> boxes = TakeBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().caption, L"Project File Load");
    EXPECT_EQ(boxes.back().text,
              L"Project file is not compatible with this version of the Project editor");
  }
}

TEST_F(GlobalSettingsDialogTest, AFailedSaveIsReportedAndItsFolderNotRemembered) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ZR::Platform::Testing::TempFolder folder;
  ASSERT_NO_FATAL_FAILURE(UseUserSettings(folder.Path()));
  const std::string kept = folder / "kept.TRX88GlobalSettings";
  ZR::Platform::Testing::WriteText(kept, "old");
  // A folder in place of the file: the new file cannot be renamed over it.
  const std::string blocked = folder / "blocked.TRX88GlobalSettings";
  std::filesystem::create_directory(blocked);
  mStore->SetString(mServices.mApplication.mSettingsFiles[1], L"PresetLastFolderPath",
                    L"/elsewhere");
  mFileDialogs->QueueChosen({blocked});
  EXPECT_LT(mDialog->SaveSettingsToFile(), 0);
  const std::vector<Box> boxes = TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, L"Save Project Error");
  EXPECT_EQ(boxes[0].text, L"The file could not be saved.");
  EXPECT_EQ(StoredFolder(), L"/elsewhere");
  EXPECT_EQ(ZR::Platform::Testing::ReadText(kept), "old");
  // The save that succeeds remembers its folder.
  mFileDialogs->QueueChosen({kept});
  EXPECT_EQ(mDialog->SaveSettingsToFile(), 0);
  EXPECT_EQ(TakeBoxes().size(), boxes.size());  // no further box
  EXPECT_EQ(StoredFolder(), ZR::FromUtf8(folder.Path()).GetData());
}

// Within one opening of the dialog, a save or a load that failed leaves its file dialogs where
// the last settings file was written or read.
TEST_F(GlobalSettingsDialogTest, TheNextFileDialogOpensWhereTheLastFileWasWrittenOrRead) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ZR::Platform::Testing::TempFolder folder;
  ASSERT_NO_FATAL_FAILURE(UseUserSettings(folder.Path()));
  const std::string start = folder / "start";
  const std::string saved = folder / "saved";
  const std::string broken = folder / "broken";
  for (const std::string &made : {start, saved, broken}) {
    std::filesystem::create_directory(made);
  }
  ZR::Platform::Testing::WriteText(broken + "/bad.TRX88GlobalSettings", "not settings");
  mFileDialogs->QueueChosen({saved + "/one.TRX88GlobalSettings"});
  ASSERT_EQ(mDialog->SaveSettingsToFile(), 0);

  const struct {
    const char *what;
    const wchar_t *button;
    std::string chosen;
    std::string next;  // where the next dialogs open
  } cases[] = {
      {"a save into a folder that takes no file", L"buttonSave", "/proc/x.TRX88GlobalSettings",
       start},
      {"a file that cannot be loaded", L"buttonLoad", broken + "/bad.TRX88GlobalSettings", start},
      {"a save that succeeds", L"buttonSave", saved + "/two.TRX88GlobalSettings", saved},
      {"a file that loads", L"buttonLoad", saved + "/one.TRX88GlobalSettings", saved},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    mFileDialogs->QueueChosen({start + "/first.TRX88GlobalSettings"});
    ASSERT_EQ(mDialog->SaveSettingsToFile(), 0);
    const size_t boxes = TakeBoxes().size();
    mFileDialogs->QueueChosen({c.chosen});
    Click(Find({c.button}));
    const bool failed = c.next == start;
    EXPECT_EQ(TakeBoxes().size(), boxes + (failed ? 1 : 0));
    // Only a save stores its folder for the next start.
    const bool storedHere = !failed && std::wstring(c.button) == L"buttonSave";
    EXPECT_EQ(StoredFolder(), Wide(ZR::FromUtf8(storedHere ? c.next : start)));
    for (const wchar_t *next : {L"buttonLoad", L"buttonSave"}) {
      mFileDialogs->QueueCancelled();
      Click(Find({next}));
      EXPECT_EQ(mFileDialogs->GetRequests().back().initialFolder, c.next);
    }
  }
}

}  // namespace
}  // namespace trx88_ui_settings_test
