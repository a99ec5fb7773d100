// The main window as the program opens it: "mainControl" of the program's descriptor in a root
// window over fake native windows, with the engine, the controller emulator behind the MIDI
// manager, scripted file dialogs and message boxes and a clock that records the pauses. The menu
// is driven through the window's pointer entry points; the dialogs it opens are run by scripts.
// Also the children the view requires, from a small descriptor that lacks them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "DeviceControl/GeneratedCode/Engine/Src/RootModuleEngine.h"
#include "Panel/UI/ChromaticKeyboardEditPanel.h"
#include "Panel/UI/CustomFadersPanel.h"
#include "Panel/UI/CustomPadsPanel.h"
#include "Panel/UI/DeviceView.h"
#include "Panel/UI/DriverCommon/PresetFileFormat.h"
#include "Panel/UI/DrumGroupEditPanel.h"
#include "Panel/UI/FaderEditPanel.h"
#include "Panel/UI/GlobalSettingsDialog.h"
#include "Panel/UI/MainControl.h"
#include "Panel/UI/PadEditPanel.h"
#include "Panel/UI/ScaledKeyboardEditPanel.h"
#include "ZRFramework/Controls/ComboMenu.h"
#include "ZRFramework/Controls/MainMenu.h"
#include "ZRFramework/Controls/PopupMenu.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/Notification/NotificationCenter.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/Platform/AtomicFile.h"
#include "ZRFramework/Platform/FileDialogBackend.h"
#include "ZRFramework/Platform/UriLauncher.h"
#include "ZRFramework/System/IniFileManager.h"
#include "tests/support/FakeUriLauncher.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/ScriptedFileDialogBackend.h"
#include "tests/support/TempFolder.h"
#include "tests/trx88_ui/DialogsTestSupport.h"
#include "tests/support/WaitLimits.h"

namespace ZR::Testing {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kDialogStaysOpen = CFakeWindowServices::kModalLoopNotEnded;

// The rows of the "File" menu.
enum EFileRow : int32_t {
  // Rows 2, 5 and 7 have no name here. ChooseMenu hands these numbers to GetItemControlIndex to
  // find the control of a row, so they have to follow the menu's own row numbering.
  kRowSendProject = 0,
  kRowGetProject = 1,
  kRowOpenProject = 3,
  kRowSaveProject = 4,
  kRowGlobalSettings = 6,
  kRowExit = 8,
};

// A file that cannot be opened gives an empty vector, not an error, so the tests check the size
// before they rely on the bytes.
std::vector<uint8_t> ReadBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Listens to one notification on a distributor and counts it.
class LCountingClient : public LNotificationClient {
 public:
  void ReceiveNotification(const NotificationDistributorRCPtr &,
                           const ConstNotificationRCPtr &) override {
    ++mCount;
  }
  int mCount = 0;
};

// Each test starts with the program's main window open, the MIDI side started and its own
// temporary folders. A test queues answers for the file dialogs and sets mDialogScript, then
// triggers a command; AppIdle delivers it and runs the dialog to its end, after which the test
// compares the engine, the boxes and the recorded calls.
class DeviceViewTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    // Ownership moves to the platform layer, and the raw pointer kept beside it is how the tests
    // queue answers and read requests. It is valid until TearDown replaces the backend; the
    // launcher below is handled the same way.
    auto backend = std::make_unique<Platform::LScriptedFileDialogBackend>();
    mFileDialogs = backend.get();
    Platform::SetFileDialogBackend(std::move(backend));
    auto launcher = std::make_unique<CFakeUriLauncher>();
    mLauncher = launcher.get();
    Platform::SetUriLauncher(std::move(launcher));
    // Entry 0 is the folder in which the user guide is looked for, and entry 7 the one where the
    // file dialogs start while no folder has been stored.
    mServices.mFolders[0] = FromUtf8((mFolder / "program").string());
    mServices.mFolders[7] = FromUtf8((mFolder / "User Presets").string());
    fs::create_directories(mFolder / "program");
    fs::create_directories(mFolder / "User Presets");
    // The settings have to be in place before OpenMain, because a new main window takes the start
    // folder of its file dialogs from them.
    UseUserSettings();
    // Runs when a window is created by name, which is how the dialogs come up. Its idle pass is
    // AppIdle, so notifications and the other windows keep being served while a dialog is modal.
    mServices.mOnWindowByName = [this](LRootWindow &window, CFakeWindowServices &native) {
      native.mIdlePass = [this] { AppIdle(); };
      native.mModalPassLimit = 3;
      // Whether there is a script is decided when the window is made, so a test has to set
      // mDialogScript before it triggers the command. The step calls through the member, so it
      // runs the script held at that moment.
      if (mDialogScript) {
        native.mModalStep = [this, &window] {
          auto *dialog = dynamic_cast<LDialog *>(window.GetRootControl().Get());
          // A failed assertion here leaves just this lambda; the script is then not run on a root
          // control that is no dialog.
          ASSERT_NE(dialog, nullptr);
          mDialogScript(*dialog);
        };
      }
      // Recorded in order of creation, with or without a script, so that index 0 is the first
      // dialog a test opened and back() the latest.
      mDialogNatives.push_back(&native);
    };
    // An ASSERT inside a helper returns from that helper alone. The wrapper makes SetUp stop too,
    // so the main window is not opened on a descriptor or MIDI side that failed to start.
    ASSERT_NO_FATAL_FAILURE(LoadProgramDescriptor());
    ASSERT_NO_FATAL_FAILURE(StartMidi());
    ASSERT_NO_FATAL_FAILURE(OpenMain());
  }

  void TearDown() override {
    // The reference to the main control is dropped first so that it does not outlive the windows
    // that the base class takes down.
    mMain.Reset();
    // The hook captures this fixture, so it is cleared before the base class tears down.
    mServices.mOnWindowByName = nullptr;
    DialogsTest::TearDown();
    Platform::SetFileDialogBackend(nullptr);
    Platform::SetUriLauncher(nullptr);
    // The store is closed after the windows that use it are gone. It is null when SetUp ended
    // before UseUserSettings, and TearDown runs even then.
    if (!mStore.IsNull()) mStore->CloseAllFiles();
  }

  void OpenMain() {
    // This is the first root window of a test, which MainWindow and MainNative rely on when they
    // take the front of their lists.
    const RCPtr<LRootWindow> window = MakeRootWindow({1190, 725});
    ASSERT_GE(window->CreateRootControl(DescriptorNames::kMainControlName), 0);
    // The controls need their rectangles before CentreOf can give points to click on.
    window->ProcessLayoutQueue(INT32_MAX);
    mMain = RCPtr<LMainControl>(dynamic_cast<LMainControl *>(window->GetRootControl().Get()));
    ASSERT_FALSE(mMain.IsNull());
    ASSERT_FALSE(View().IsNull());
    // The engine's first announcement of every value, and the pad editor's own.
    AppIdle();
  }

  void UseUserSettings() {
    mStore = RCPtr<LIniFileManager>(new LIniFileManager());
    IniFileInfo *file = nullptr;
    ASSERT_GE(mStore->OpenFile(FromUtf8((mFolder / "UserSettings.ini").string()), L"1_0_0",
                               L"TRX88 Editor", file),
              0);
    // The application double gets a plain pointer, while mStore holds the reference that keeps the
    // manager alive. Entry 1 of the settings files is the one StoredFolder reads.
    mServices.mApplication.mIniFileManager = mStore.Get();
    mServices.mApplication.mSettingsFiles[1] = file;
  }
  // Gives an empty string while no save has stored a folder, since that is the default passed to
  // GetString.
  std::string StoredFolder() {
    StringT<wchar_t, char> stored;
    mStore->GetString(mServices.mApplication.mSettingsFiles[1], L"PresetLastFolderPath", L"",
                      stored);
    return ToUtf8(stored);
  }

  // One idle pass of the application: the notification centres, then every root window.
  void AppIdle() {
    // The order matters: what a centre delivers can still be handled by the windows in the same
    // pass, while something a window posts to a centre waits for the next pass. The exit test
    // needs a second AppIdle for that reason.
    LNotificationCenterManager::GetInstance()->ProcessAllQueues(true);
    IdleAll();
  }

  const RCPtr<LDeviceView> &View() { return mMain->GetDeviceView(); }
  // Tests that open a second main window still reach the one from OpenMain here, because it stays
  // at the front.
  LRootWindow &MainWindow() { return *mWindows.front(); }
  CFakeWindowServices &MainNative() { return *mNative.front(); }

  void MainClickAt(PointT<int32_t> point) {
    // The fake window's cursor and button state are set along with each event, so code that asks
    // the window sees the same as code that reads the event: the button is down during the press
    // and already up during the release.
    MainNative().mCursor = point;
    MainWindow().OnMouseMove(point, 0, 0);
    MainNative().mButtons = kButtonLeft;
    MainWindow().OnMouseButton(kMouseActionPress, kButtonLeft, 0, point, 0);
    MainNative().mButtons = 0;
    MainWindow().OnMouseButton(kMouseActionRelease, kButtonLeft, 0, point, 0);
  }
  void MainClick(const RCPtr<LControl> &control) {
    // A failure ends this helper but not the test that called it.
    ASSERT_FALSE(control.IsNull());
    MainClickAt(CentreOf(*control));
  }

  // Chooses a row of a menu of the menu bar with the pointer; the command reaches the view in
  // the next idle pass, which also runs the dialog it opens.
  void ChooseMenu(int32_t menu, int32_t row) {
    auto *bar = dynamic_cast<LMainMenu *>(mMain->GetChild(L"mainMenu").Get());
    ASSERT_NE(bar, nullptr);
    const RCPtr<LComboMenu> title = bar->GetComboMenuAt(menu);
    ASSERT_FALSE(title.IsNull());
    MainClick(RCPtr<LControl>(title.Get()));
    // The popup has just been opened by the click, so a layout pass is needed before its items
    // have positions to click on.
    MainWindow().ProcessLayoutQueue(INT32_MAX);
    const RCPtr<LPopupMenu> popup = title->GetPopupMenu();
    ASSERT_TRUE(popup->IsShown(false));
    // Row numbers and control indexes are separate counts in the popup, so the row is translated
    // before the item control is fetched.
    const RCPtr<LMenuListBoxItem> item = popup->GetMenuItemControl(popup->GetItemControlIndex(row));
    ASSERT_FALSE(item.IsNull()) << "row " << row;
    MainClickAt(CentreOf(*item));
    // The popup closes on the release, but the command is still waiting at this point.
    ASSERT_FALSE(popup->IsShown(false));
    // A modal dialog runs inside this call, with mDialogScript as its step, so when ChooseMenu
    // returns the dialog has ended and its results can be checked.
    AppIdle();
  }

  // The boxes shown so far, as "caption | text".
  std::vector<std::string> Boxes() {
    // The list grows over the whole test and is not cleared, so tests with several cases compare
    // its size before and after each one.
    std::vector<std::string> boxes;
    for (const auto &box : mServices.mApplication.GetMessageBoxes()) {
      boxes.push_back(Narrow(box.caption) + " | " + Narrow(box.text));
    }
    return boxes;
  }

  // The editors of the parameter edit view that are shown, by name.
  std::vector<std::string> ShownEditors() {
    std::vector<std::string> shown;
    const RCPtr<LControl> &editView = View()->GetChild(L"parameterEditView");
    // The names come in child order, not in the order in which the editors were shown.
    for (int32_t i = 0; i < editView->GetChildCount(); ++i) {
      const RCPtr<LControl> &editor = editView->GetChildAt(static_cast<uint32_t>(i));
      if (editor->IsShown(false)) shown.push_back(Narrow(editor->GetName()));
    }
    return shown;
  }
  // The checked buttons of the pad grid and the fader strip, by name.
  std::vector<std::string> Checked(const wchar_t *panel) {
    std::vector<std::string> checked;
    const RCPtr<LControl> &strip = View()->GetChild(panel);
    for (int32_t i = 0; i < strip->GetChildCount(); ++i) {
      const RCPtr<LControl> &button = strip->GetChildAt(static_cast<uint32_t>(i));
      // The value is normalised, so 0.5 is the limit between unchecked (0) and checked (1).
      if (button->GetValue() >= 0.5) checked.push_back(Narrow(button->GetName()));
    }
    return checked;
  }
  std::string PadEditorTitle() {
    return Narrow(View()->GetPadEditor()->GetChild(L"padNameLabel")->GetText());
  }
  RCPtr<LComboBox> PadEditorList(const wchar_t *name) {
    // Null when the child is not a combo box, so a caller can tell a wrong control from one with
    // no selection.
    return RCPtr<LComboBox>(
        dynamic_cast<LComboBox *>(View()->GetPadEditor()->GetChild(name).Get()));
  }

  int EngineByte(int32_t id) {
    Variant value;
    mServices.mEngine->GetParamValue(ParamDescriptor(id), value);
    // A value of another type gives -1, which no byte can equal, so a comparison with an expected
    // byte fails instead of matching by chance.
    return value.GetType() == VariantType::UInt8 ? value.GetUInt8() : -1;
  }
  void SetEngineByte(int32_t id, uint8_t value) {
    ASSERT_GE(mServices.mEngine->SetParamValue(ParamDescriptor(id), Variant::FromByte(value)), 0);
  }

  // Declared before mFolder, whose initialiser reads it, and destroyed after the members below, so
  // the folder outlasts the settings store that has a file in it.
  Platform::Testing::TempFolder mTemp;
  fs::path mFolder = mTemp.Path();
  // Owned by the platform layer after SetUp, as is mLauncher; the fixture must not delete either.
  Platform::LScriptedFileDialogBackend *mFileDialogs = nullptr;
  CFakeUriLauncher *mLauncher = nullptr;
  RCPtr<LIniFileManager> mStore;
  RCPtr<LMainControl> mMain;
  // Run as the modal step of every dialog the view opens.
  std::function<void(LDialog &)> mDialogScript;
  std::vector<CFakeWindowServices *> mDialogNatives;
};

// ---- Opening ----

TEST_F(DeviceViewTest, OpensOnPad1WithTheOffColoursAndTheTreeNumbered) {
  EXPECT_EQ(ShownEditors(), std::vector<std::string>{"padPanel"});
  EXPECT_EQ(PadEditorTitle(), "PAD 1");
  EXPECT_EQ(View()->GetPadEditor()->GetFirstParamID(), 0);
  EXPECT_EQ(Checked(L"customPadsPanel"), std::vector<std::string>{"pad1"});
  EXPECT_TRUE(Checked(L"customFadersPanel").empty());
  EXPECT_EQ(View()->GetChild(L"showPadColorsOffButton")->GetValue(), 1.0);
  EXPECT_EQ(View()->GetChild(L"showPadColorsOnButton")->GetValue(), 0.0);
  // The user interface's modules have the engine's numbering, with the view as their parent.
  EXPECT_EQ(mMain->GetDevice().Get(), static_cast<const IDevice *>(View().Get()));
  // A pad has 8 parameters, so pad 5 starts at 5 * 8 = 40 and pad 63 at 504. The faders follow
  // from 64 * 8 = 512 with 10 each, so fader 2 starts at 532, and the global settings come after
  // the eighth at 512 + 80 = 592.
  EXPECT_EQ(View()->GetCustomPadModule(5)->GetFirstParamID(), 40);
  EXPECT_EQ(View()->GetCustomPadModule(63)->GetFirstParamID(), 504);
  EXPECT_EQ(View()->GetCustomFaderModule(2)->GetFirstParamID(), 532);
  EXPECT_EQ(View()->GetGlobalSettingsModule()->GetFirstParamID(), 592);
  EXPECT_EQ(View()->GetCustomPadModule(5)->GetParent(), static_cast<IDevice *>(View().Get()));
  // Indexes count from 0, so 64 and 8 are the first ones past the end; they give null instead of a
  // module.
  EXPECT_TRUE(View()->GetCustomPadModule(64).IsNull());
  EXPECT_TRUE(View()->GetCustomFaderModule(8).IsNull());
  EXPECT_EQ(Narrow(View()->GetFileFilter()),
            "TRX88 Project Editor (*.TRX88)|*.TRX88|All Files (*.*)|*.*");
  EXPECT_EQ(Narrow(View()->GetDefaultFileName()), "*.TRX88");
}

// ---- Editor switching and routing ----

TEST_F(DeviceViewTest, ShowEditorShowsOneEditorAndMovesTheSelections) {
  // The cases run on one window and each starts from what the one before left, so their order is
  // part of the test. Indexes count from 0 while the button names count from 1: pad 5 checks pad6.
  // A fader clears the pad grid, a pad clears the fader strip, and the last group editor shows
  // that the fader strip is cleared without a pad being checked again. An unknown kind fails and
  // leaves no editor shown.
  const struct {
    const char *name;
    int32_t kind;
    int32_t index;
    int32_t result;
    std::vector<std::string> shown;
    std::vector<std::string> pads;    // checked after the call
    std::vector<std::string> faders;  // checked after the call
  } cases[] = {
      {"fader 3", kEditorFader, 3, 0, {"faderPanel"}, {}, {"fader4Button"}},
      {"pad 5", kEditorPad, 5, 0, {"padPanel"}, {"pad6"}, {}},
      {"fader 0", kEditorFader, 0, 0, {"faderPanel"}, {}, {"fader1Button"}},
      // A group editor leaves the grid's selection as it was.
      {"pad 18", kEditorPad, 18, 0, {"padPanel"}, {"pad19"}, {}},
      {"drum group at 18", kEditorDrumGroup, 18, 0, {"drumGroupPanel"}, {"pad19"}, {}},
      {"chromatic keyboard",
       kEditorChromaticKeyboard,
       0,
       0,
       {"chromaticKeyboardPanel"},
       {"pad19"},
       {}},
      {"scaled keyboard", kEditorScaledKeyboard, 8, 0, {"scaledKeyboardPanel"}, {"pad19"}, {}},
      {"fader 7", kEditorFader, 7, 0, {"faderPanel"}, {}, {"fader8Button"}},
      {"scaled keyboard after a fader",
       kEditorScaledKeyboard,
       8,
       0,
       {"scaledKeyboardPanel"},
       {},
       {}},
      {"kind 7", 7, 0, E_FAIL, {}, {}, {}},
      {"kind -1", -1, 0, E_FAIL, {}, {}, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(View()->ShowEditor(c.kind, c.index), c.result);
    EXPECT_EQ(ShownEditors(), c.shown);
    EXPECT_EQ(Checked(L"customPadsPanel"), c.pads);
    EXPECT_EQ(Checked(L"customFadersPanel"), c.faders);
  }
  // The editors keep their last binding.
  EXPECT_EQ(View()->GetFaderEditor()->GetFirstParamID(), 582);
  EXPECT_EQ(View()->GetFaderEditor()->GetIndex(), 7);
  EXPECT_EQ(Narrow(View()->GetFaderEditor()->GetChild(L"faderNameLabel")->GetText()), "FADER 8");
  // 18 * 8 = 144, from the pad 18 case. The group and fader editors shown since then did not
  // rebind the pad editor.
  EXPECT_EQ(View()->GetPadEditor()->GetFirstParamID(), 144);
}

TEST_F(DeviceViewTest, ValuesReachOnlyTheEditorOfTheirPad) {
  // The channel is the third value of a pad, at offset 2: 5 * 8 + 2 = 42 for pad index 5, and 6 *
  // 8 + 2 = 50 for index 6.
  SetEngineByte(42, 9);  // pad 5's channel
  SetEngineByte(50, 3);  // pad 6's channel
  ASSERT_EQ(View()->ShowEditor(kEditorPad, 5), 0);
  // The pad's values come in the next idle pass, after the switch.
  const RCPtr<LComboBox> channel = PadEditorList(L"midiChannelComboBox");
  ASSERT_FALSE(channel.IsNull());
  AppIdle();
  EXPECT_EQ(PadEditorTitle(), "PAD 6");
  // The list begins with channel 1, so channel 9 is row 8, and channel 12 further down is row 11.
  EXPECT_EQ(channel->GetSelectedIndex(), 8);
  // A change of another pad is not shown; a change of this pad is.
  SetEngineByte(50, 4);
  AppIdle();
  EXPECT_EQ(channel->GetSelectedIndex(), 8);
  SetEngineByte(42, 12);
  AppIdle();
  EXPECT_EQ(channel->GetSelectedIndex(), 11);
  // Values nobody shows are dropped.
  EXPECT_EQ(View()->SetParamValue(ParamDescriptor(48), Variant::FromByte(1), false), 0);
  // 592 belongs to the global settings, whose dialog is not open, and 520 to the first fader (512
  // + 8), whose editor is hidden. Dropping a value still returns 0, so it is no error for the
  // caller.
  EXPECT_EQ(View()->SetParamValue(ParamDescriptor(592), Variant::FromByte(1), false), 0);
  EXPECT_EQ(View()->SetParamValue(ParamDescriptor(520), Variant::FromByte(1), false), 0);
}

TEST_F(DeviceViewTest, ClickingPad12ShowsItsEditor) {
  // Button names count from 1, so pad12 is index 11 and its first parameter is 11 * 8 = 88.
  MainClick(View()->GetChild(L"customPadsPanel")->GetChild(L"pad12"));
  AppIdle();
  EXPECT_EQ(PadEditorTitle(), "PAD 12");
  EXPECT_EQ(View()->GetPadEditor()->GetFirstParamID(), 88);
  EXPECT_EQ(ShownEditors(), std::vector<std::string>{"padPanel"});
  EXPECT_EQ(Checked(L"customPadsPanel"), std::vector<std::string>{"pad12"});
}

TEST_F(DeviceViewTest, AnEditorWritingBackTheValueShownIsNotEchoedToTheEngine) {
  SetEngineByte(2, 5);  // pad 1's channel
  AppIdle();
  // A change passed down that the engine does not hold: the editor shows it and writes it back
  // from its list's change, which is only an echo of what it was given.
  const RCPtr<ParamModuleStatePair> pair(
      new ParamModuleStatePair(ParamDescriptor(2), Variant::FromByte(9)));
  // The handler is called directly with a value the engine was not given, so the engine's 5 and
  // the editor's 9 can be told apart. Had 9 been set through the engine, an echo would go
  // unnoticed.
  mMain->OnParamModuleStateChange(nullptr,
                                  LNotification::Create(L"NID_PARAM_MODULE_STATE_CHANGE",
                                                        ConstRCPtr<LRefCountedObject>(pair.Get())));
  EXPECT_EQ(PadEditorList(L"midiChannelComboBox")->GetSelectedIndex(), 8);
  EXPECT_EQ(EngineByte(2), 5);
  // -1 means that no value is being passed down. It has to be back before the user's next change,
  // or that change would be taken for an echo and kept from the engine.
  EXPECT_EQ(mMain->GetDispatchingParamID(), -1);
  // The same write outside a dispatch is the user's and reaches the engine.
  EXPECT_GE(mMain->NotifyParamValueChanged(ParamDescriptor(2), Variant::FromByte(9), 0), 0);
  EXPECT_EQ(EngineByte(2), 9);
  // Pseudo-parameters and empty values reach no editor.
  for (int32_t id : {-2, -4, -8}) {
    EXPECT_EQ(mMain->DispatchParamValue(ParamDescriptor(id), Variant::FromByte(1)), 0);
  }
  EXPECT_EQ(mMain->DispatchParamValue(ParamDescriptor(2), Variant()), 0);
  // Still row 8, so neither the pseudo-parameters nor the empty value sent for parameter 2 changed
  // what the list shows.
  EXPECT_EQ(PadEditorList(L"midiChannelComboBox")->GetSelectedIndex(), 8);
}

TEST_F(DeviceViewTest, ResettingAPadWritesItsDefaults) {
  // All 8 values of the last pad are set to 2, which differs from each default checked below, so a
  // value that was not written shows up.
  for (int32_t id = 504; id < 512; ++id) SetEngineByte(id, 2);
  // 64 is one past the last pad. It is refused before anything is written, which the 2 still held
  // by parameter 504 shows.
  EXPECT_EQ(View()->ResetPadToDefaults(64), E_INVALIDARG);
  EXPECT_EQ(EngineByte(504), 2);
  EXPECT_EQ(View()->ResetPadToDefaults(63), 0);
  // Pad 63 plays note 99 by default: D# of octave 8 (row 8).
  EXPECT_EQ(EngineByte(504), 3);
  EXPECT_EQ(EngineByte(505), 1);
  EXPECT_EQ(EngineByte(506), 1);
  // Note 99 is 8 * 12 + 3: the octave row 8 is stored here and the step 3 in parameter 504.
  EXPECT_EQ(EngineByte(507), 8);
  EXPECT_EQ(EngineByte(510), 7);
  EXPECT_EQ(EngineByte(511), 0);
}

// ---- The colour buttons ----

TEST_F(DeviceViewTest, TheColourButtonsActAsAPair) {
  const RCPtr<LControl> &off = View()->GetChild(L"showPadColorsOffButton");
  const RCPtr<LControl> &on = View()->GetChild(L"showPadColorsOnButton");
  auto *pads = dynamic_cast<LCustomPadsPanel *>(View()->GetChild(L"customPadsPanel").Get());
  ASSERT_NE(pads, nullptr);
  // The clicks follow on from each other, starting with the off button checked. Clicking the
  // button that is already checked must leave it checked and not toggle it, and the pad panel has
  // to agree with the pair after each click.
  const struct {
    const char *name;
    const RCPtr<LControl> &clicked;
    bool showOff;
  } clicks[] = {
      {"on", on, false},        {"on again", on, false},     {"off", off, true},
      {"off again", off, true}, {"on after off", on, false},
  };
  for (const auto &c : clicks) {
    SCOPED_TRACE(c.name);
    MainClick(c.clicked);
    EXPECT_EQ(off->GetValue() >= 0.5, c.showOff);
    EXPECT_EQ(on->GetValue() >= 0.5, !c.showOff);
    EXPECT_EQ(pads->GetShowOffColors(), c.showOff);
  }
}

// ---- Projects from and to the controller ----

TEST_F(DeviceViewTest, GetProject3FromTheMenuPutsSlot3IntoTheEngine) {
  // If the engine already held slot 3's project, the equality checked after the transfer would
  // prove nothing.
  ASSERT_NE(EngineProject(), Emulator().GetSlot(3));
  // Set before the menu is used, because the window hook looks for a script when the dialog is
  // created.
  mDialogScript = [this](LDialog &dialog) {
    ChooseSlot(dialog, 3);
    ClickIn(dialog, L"getButton");
  };
  ChooseMenu(0, kRowGetProject);
  ASSERT_EQ(mDialogNatives.size(), 1u);
  EXPECT_EQ(mDialogNatives[0]->mEndModalResults, std::vector<int32_t>{0});
  // A transfer that succeeds at the first try is not repeated.
  EXPECT_EQ(mManager->mCalls, std::vector<std::string>{"get 3"});
  EXPECT_EQ(EngineProject(), Emulator().GetSlot(3));
  EXPECT_EQ(Boxes(), std::vector<std::string>{
                         "Retrieve Project | The Project has been successfully retrieved."});
  // The editor follows the engine: pad 1's channel of slot 3.
  AppIdle();
  const std::vector<uint8_t> channel = Trx88Wire::GetProjectValue(Emulator().GetSlot(3), 2);
  ASSERT_EQ(channel.size(), 1u);
  // Just the values 1 to 16 have a row in the channel list, so the selection is compared for those
  // alone.
  if (channel[0] >= 1 && channel[0] <= 16) {
    EXPECT_EQ(PadEditorList(L"midiChannelComboBox")->GetSelectedIndex(), channel[0] - 1);
  }
}

TEST_F(DeviceViewTest, TransfersFromTheMenuTryFourTimes250MsApart) {
  const struct {
    const char *name;
    int32_t row;
    const wchar_t *action;
    const char *call;
    const char *box;
  } cases[] = {
      {"get", kRowGetProject, L"getButton", "get 2",
       "Retrieve Project Error | Error retrieving Project from device.  Connect controller and try "
       "again."},
      {"send", kRowSendProject, L"send", "send 2",
       "Send Project Error | Error connecting to device. Verify your Tavik TRX88 is connected to "
       "the computer and try again."},
  };
  Trx88ReplyKnobs knobs;
  // The emulator stays connected but gives no reply, so each try fails.
  knobs.silent = true;
  Emulator().SetAllKnobs(knobs);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    mManager->mCalls.clear();
    // Takes out the pauses recorded up to now, so the count below belongs to this case alone.
    mSleeper.TakeSleeps();
    const size_t boxes = Boxes().size();
    // The failure leaves the dialog open; the user closes it.
    mDialogScript = [&](LDialog &dialog) {
      ChooseSlot(dialog, 2);
      ClickIn(dialog, c.action);
      ClickIn(dialog, L"buttonCancel");
    };
    ChooseMenu(0, c.row);
    EXPECT_EQ(mManager->mCalls, std::vector<std::string>(4, c.call));
    // There are as many pauses as tries, so four tries cost 4 * 250 = 1000 ms. The recording clock
    // notes them down without waiting.
    EXPECT_EQ(mSleeper.TakeSleeps(), std::vector<uint32_t>(4, 250u));
    // The four failed tries together bring up a single box.
    ASSERT_EQ(Boxes().size(), boxes + 1);
    EXPECT_EQ(Boxes().back(), c.box);
    // The failed transfer did not end the dialog; the 2 comes from the cancel button, where a
    // successful transfer ends it with 0.
    EXPECT_EQ(mDialogNatives.back()->mEndModalResults, std::vector<int32_t>{2});
  }
}

TEST_F(DeviceViewTest, SendToProject5FromTheMenuPutsTheEngineIntoSlot5) {
  // A known pattern makes the project in the engine recognisable when it is read back from the
  // slot.
  SetEngineProject(Trx88Wire::MakePatternProject(55));
  mDialogScript = [this](LDialog &dialog) {
    ChooseSlot(dialog, 5);
    ClickIn(dialog, L"send");
  };
  ChooseMenu(0, kRowSendProject);
  EXPECT_EQ(mManager->mCalls, std::vector<std::string>{"send 5"});
  // The slot is read once the controller's side has finished with what was sent; read earlier, it
  // could still hold the old project.
  ASSERT_TRUE(mTrx88->WaitUntilIdle(Testing::kWaitLimit));
  EXPECT_EQ(Emulator().GetSlot(5), EngineProject());
  EXPECT_EQ(Boxes(),
            std::vector<std::string>{
                "Send Project Success | Project has been sent successfully to the device."});
}

// ---- Project files ----

TEST_F(DeviceViewTest, SaveChangeOpenBringsTheValuesBack) {
  SetEngineProject(Trx88Wire::MakePatternProject(21));
  const std::string path = (mFolder / "Saved" / "Mine.TRX88").string();
  fs::create_directories(mFolder / "Saved");
  // An answer has to be queued before the command, because the file dialog is answered while
  // ChooseMenu is still running.
  mFileDialogs->QueueChosen({path});
  ChooseMenu(0, kRowSaveProject);
  ASSERT_TRUE(fs::exists(path));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(StoredFolder(), (mFolder / "Saved").string());
  const auto &save = mFileDialogs->GetRequests().back();
  EXPECT_EQ(save.kind, Platform::FileDialogKind::Save);
  EXPECT_EQ(save.title, "Select Save Location");
  // Nothing was stored when this dialog opened, so it started in the user preset folder. The open
  // dialog below starts in the folder this save went to.
  EXPECT_EQ(save.initialFolder, (mFolder / "User Presets").string());
  EXPECT_EQ(save.defaultExtension, "*.TRX88");

  // The engine gets a different pattern, so finding pattern 21 after the load proves that the
  // values came from the file.
  SetEngineProject(Trx88Wire::MakePatternProject(22));
  mFileDialogs->QueueChosen({path});
  ChooseMenu(0, kRowOpenProject);
  EXPECT_EQ(EngineProject(), Trx88Wire::MakePatternProject(21));
  EXPECT_TRUE(Boxes().empty());
  const auto &open = mFileDialogs->GetRequests().back();
  EXPECT_EQ(open.kind, Platform::FileDialogKind::Open);
  EXPECT_EQ(open.title, "Select Project File");
  EXPECT_EQ(open.initialFolder, (mFolder / "Saved").string());
  EXPECT_FALSE(open.multipleSelection);

  // The same load, asked for on the application centre.
  SetEngineProject(Trx88Wire::MakePatternProject(23));
  mFileDialogs->QueueChosen({path});
  // This path skips the menu: the command is posted on the application centre and the load happens
  // within the AppIdle that follows.
  GetApplicationNotificationCenter()->PostNotification(
      LNotification::Create(L"NID_MENU_FILE_LOAD_PRESET_FROM_FILE"));
  AppIdle();
  EXPECT_EQ(EngineProject(), Trx88Wire::MakePatternProject(21));
  // No answer is left over, so the posted command did open the file dialog and take the file from
  // it.
  EXPECT_EQ(mFileDialogs->GetPendingAnswerCount(), 0u);
}

TEST_F(DeviceViewTest, AFileThatCannotBeLoadedShowsItsBoxAndChangesNothing) {
  const std::string good = (mFolder / "Good.TRX88").string();
  SetEngineProject(Trx88Wire::MakePatternProject(31));
  ASSERT_EQ(View()->SaveProjectToFile(), E_FAIL);  // nothing queued: cancelled
  mFileDialogs->QueueChosen({good});
  ASSERT_EQ(View()->SaveProjectToFile(), 0);
  const std::vector<uint8_t> bytes = ReadBytes(good);
  // The cases below change bytes 0 and 4 and cut the file after its first 12 bytes, so it must be
  // at least that long.
  ASSERT_GE(bytes.size(), 12u);
  // Writes a copy of the good file with one byte replaced, so that a refusal can be blamed on that
  // byte alone. The temporary stream is closed at the end of its statement, so the file is
  // complete when its path is returned.
  const auto writeChanged = [&](const std::string &name, size_t at, uint8_t value) {
    std::vector<uint8_t> changed = bytes;
    changed[at] = value;
    std::ofstream(mFolder / name, std::ios::binary)
        .write(reinterpret_cast<const char *>(changed.data()),
               static_cast<std::streamsize>(changed.size()));
    return (mFolder / name).string();
  };
  // Sound files with no value of the project: one cut right after its header, and a
  // global-settings file given the project's extension.
  const auto writeBytes = [&](const std::string &name, const std::vector<uint8_t> &content) {
    std::ofstream(mFolder / name, std::ios::binary)
        .write(reinterpret_cast<const char *>(content.data()),
               static_cast<std::streamsize>(content.size()));
    return (mFolder / name).string();
  };
  Array<ParamValue> settings;
  // The global settings are the 38 parameters 592 to 629, so the file written from them is well
  // formed but has no value in the project's range of 0 to 591.
  ASSERT_GE(mServices.mEngine->GetParamValues(ParamRange{592, 38}, settings, 0), 0);
  ASSERT_EQ(settings.GetCount(), 38);
  std::vector<uint8_t> settingsFile;
  ASSERT_TRUE(WritePresetFile(settings, GetPresetFileDeviceIds(0), settingsFile));
  // Taken after the good save, so it is the folder that save stored.
  const std::string stored = StoredFolder();
  // The engine now differs from the good file, which holds pattern 31. A load that put in even
  // some of the values before refusing the file would be noticed.
  SetEngineProject(Trx88Wire::MakePatternProject(32));
  // Chosen in the dialog, a named pipe must not hold the window: it is refused as a file that
  // cannot be read.
  Platform::Testing::CNamedPipe pipe((mFolder / "Pipe.TRX88").string());
  // The result tells the cause: -4 for the changed byte 4, -2 for the changed byte 0, and -3 for a
  // file that cannot be read or brings no project value. The user sees the same text for all of
  // them.
  const struct {
    const char *name;
    std::string path;
    int32_t result;
    const char *box;
  } cases[] = {
      {"another device", writeChanged("Other.TRX88", 4, 1), -4,
       "Project File Load | Project file is not compatible with this version of the Project "
       "editor"},
      {"a newer format", writeChanged("Newer.TRX88", 0, 9), -2,
       "Project File Load | Project file is not compatible with this version of the Project "
       "editor"},
      {"a named pipe", pipe.Path(), -3,
       "Project File Load | Project file is not compatible with this version of the Project "
       "editor"},
      {"the header only", writeBytes("Header.TRX88", {bytes.begin(), bytes.begin() + 12}), -3,
       "Project File Load | Project file is not compatible with this version of the Project "
       "editor"},
      {"global settings", writeBytes("Settings.TRX88", settingsFile), -3,
       "Project File Load | Project file is not compatible with this version of the Project "
       "editor"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const size_t boxes = Boxes().size();
    mFileDialogs->QueueChosen({c.path});
    // Starts at 0, which none of the cases expects, so a load that did not finish cannot pass for
    // a refusal.
    int32_t result = 0;
    // The load runs under a time limit, since opening a pipe that nobody writes to can block;
    // going over the limit fails the test instead of hanging it.
    EXPECT_TRUE(pipe.FinishesWithin(Platform::Testing::kNamedPipeLimit,
                                    [&] { result = View()->LoadProjectFromFile(); }));
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(EngineProject(), Trx88Wire::MakePatternProject(32));
    ASSERT_EQ(Boxes().size(), boxes + 1);
    EXPECT_EQ(Boxes().back(), c.box);
  }
  // Loading remembers no folder; a cancelled dialog loads nothing and shows nothing.
  EXPECT_EQ(StoredFolder(), stored);
  const size_t boxes = Boxes().size();
  mFileDialogs->QueueCancelled();
  EXPECT_LT(View()->LoadProjectFromFile(), 0);
  EXPECT_EQ(Boxes().size(), boxes);
}

TEST_F(DeviceViewTest, AFailedSaveSaysSoKeepsTheOldFileAndTheStoredFolder) {
  const fs::path folder = mFolder / "Kept";
  fs::create_directories(folder);
  const std::string path = (folder / "Kept.TRX88").string();
  SetEngineProject(Trx88Wire::MakePatternProject(41));
  mFileDialogs->QueueChosen({path});
  ASSERT_EQ(View()->SaveProjectToFile(), 0);
  const std::vector<uint8_t> old = ReadBytes(path);
  ASSERT_FALSE(old.empty());
  // The stored folder is somewhere else until the failing save.
  mStore->SetString(mServices.mApplication.mSettingsFiles[1], L"PresetLastFolderPath",
                    L"/elsewhere");

  SetEngineProject(Trx88Wire::MakePatternProject(42));
  using Step = Platform::AtomicWriteFault::Step;
  {
    // The rename is the step that puts the new content in place of the old file, so failing there
    // with EIO has to leave the old bytes untouched. The fault ends with this block, and the later
    // save to the same path succeeds.
    Platform::ScopedAtomicWriteFault fault({Step::Rename, 1, EIO});
    mFileDialogs->QueueChosen({path});
    ChooseMenu(0, kRowSaveProject);
  }
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Save Project Error | The file could not be saved."});
  EXPECT_EQ(ReadBytes(path), old);
  // The folder of the failed save was not stored, although the user had chosen it.
  EXPECT_EQ(StoredFolder(), "/elsewhere");
  EXPECT_EQ(mServices.mApplication.GetMessageBoxes().back().type, MB_OK | MB_ICONERROR);

  // A save that succeeds there stores the folder, and the next start opens the file dialogs in
  // it.
  mFileDialogs->QueueChosen({path});
  ASSERT_EQ(View()->SaveProjectToFile(), 0);
  EXPECT_EQ(StoredFolder(), folder.string());
  // A second main window on the same settings shows what the next start would do, because its view
  // has no earlier dialog to remember a folder from.
  const RCPtr<LRootWindow> next = MakeRootWindow({1190, 725});
  ASSERT_GE(next->CreateRootControl(DescriptorNames::kMainControlName), 0);
  auto *nextMain = dynamic_cast<LMainControl *>(next->GetRootControl().Get());
  ASSERT_NE(nextMain, nullptr);
  StringT<wchar_t, char> chosen;
  // Cancelling is enough: the request is recorded with its start folder, and no file has to be
  // loaded.
  mFileDialogs->QueueCancelled();
  EXPECT_LT(nextMain->GetDeviceView()->ShowOpenDialog(chosen), 0);
  EXPECT_EQ(mFileDialogs->GetRequests().back().initialFolder, folder.string());
}

// In the same session, a save or a load that failed leaves the file dialogs where the last file
// was written or read: the dialog object lives as long as the view.
TEST_F(DeviceViewTest, TheNextFileDialogOpensWhereTheLastFileWasWrittenOrRead) {
  const fs::path start = mFolder / "Start";
  const fs::path songs = mFolder / "Songs";
  const fs::path broken = mFolder / "Broken";
  // The folders must exist before the saves, and Songs gets a real project that the last case
  // loads.
  for (const fs::path &folder : {start, songs, broken}) fs::create_directories(folder);
  SetEngineProject(Trx88Wire::MakePatternProject(61));
  mFileDialogs->QueueChosen({(songs / "Song.TRX88").string()});
  ASSERT_EQ(View()->SaveProjectToFile(), 0);
  std::ofstream(broken / "Bad.TRX88") << "not a project";

  // In the two failing cases the dialogs have to stay in Start; in the two that succeed they move
  // to Songs. /proc takes no new files, so the first save fails there.
  const struct {
    const char *what;
    int32_t row;
    std::string chosen;
    fs::path next;  // where the next dialogs open
  } cases[] = {
      {"a save into a folder that takes no file", kRowSaveProject, "/proc/x.TRX88", start},
      {"a file that cannot be loaded", kRowOpenProject, (broken / "Bad.TRX88").string(), start},
      {"a save that succeeds", kRowSaveProject, (songs / "New.TRX88").string(), songs},
      {"a file that loads", kRowOpenProject, (songs / "Song.TRX88").string(), songs},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Each case begins with a good save into Start, which puts both the dialog's folder and the
    // stored one back to a known place, whatever the case before did.
    mFileDialogs->QueueChosen({(start / "First.TRX88").string()});
    ASSERT_EQ(View()->SaveProjectToFile(), 0);
    const size_t boxes = Boxes().size();
    mFileDialogs->QueueChosen({c.chosen});
    ChooseMenu(0, c.row);
    // Worked out from the expected folder: staying in Start means that the case failed and showed
    // one box.
    const bool failed = c.next == start;
    EXPECT_EQ(Boxes().size(), boxes + (failed ? 1 : 0));
    // Only a save stores its folder for the next start.
    EXPECT_EQ(StoredFolder(), (c.row == kRowSaveProject && !failed ? c.next : start).string());
    // Both dialogs are tried because they share the folder. Cancelling the first must not move it
    // either, or the second would open elsewhere.
    for (const int32_t next : {kRowOpenProject, kRowSaveProject}) {
      mFileDialogs->QueueCancelled();
      ChooseMenu(0, next);
      EXPECT_EQ(mFileDialogs->GetRequests().back().initialFolder, c.next.string());
    }
  }
}

// ---- Other dialogs and commands ----

TEST_F(DeviceViewTest, AboutAndGlobalSettingsOpenTheirDialogs) {
  std::vector<std::wstring> titles;
  bool settingsBound = false;
  mDialogScript = [&](LDialog &dialog) {
    // The hook adds the native window when the dialog is made, so the last entry belongs to the
    // dialog now running.
    titles.push_back(mDialogNatives.back()->mTitle);
    if (auto *settings = dynamic_cast<LGlobalSettingsDialog *>(&dialog)) {
      // The qualified call asks for the module's parent, which is the view, and not for a parent
      // in the control tree. The first parameter, 592, shows that the dialog took over the
      // numbering of the global settings.
      settingsBound =
          settings->GetFirstParamID() == 592 &&
          settings->LParameterizedModule::GetParent() == static_cast<IDevice *>(View().Get());
      // While it runs, the settings' values are routed to it.
      EXPECT_EQ(View()->SetParamValue(ParamDescriptor(596), Variant::FromByte(2), false), 0);
    }
    // Both dialogs are ended with 1, which is looked for in the results below.
    dialog.EndDialog(1);
  };
  // Row 0 of the second menu opens the about box, and it comes first, so its title is titles[0].
  ChooseMenu(1, 0);
  ChooseMenu(0, kRowGlobalSettings);
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(Narrow(titles[0].c_str()), "About Tavik TRX88 Project Editor");
  EXPECT_TRUE(settingsBound);
  ASSERT_EQ(mDialogNatives.size(), 2u);
  EXPECT_EQ(mDialogNatives[0]->mEndModalResults, std::vector<int32_t>{1});
  EXPECT_EQ(mDialogNatives[1]->mEndModalResults, std::vector<int32_t>{1});
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(DeviceViewTest, ExitAsksTheApplicationToEndAndStopsTheMidiManager) {
  // Registered on the application centre before the command, so the request is counted when it is
  // delivered.
  const RCPtr<LCountingClient> exits(new LCountingClient());
  exits->RegisterNotification(
      NotificationDistributorRCPtr(GetApplicationNotificationCenter().Get()), L"NID_APP_EXIT_REQ");
  // The manager has to be running for the exit command to have something to stop; Stop returning 1
  // at the end is the sign that it did.
  ASSERT_EQ(mManager->Start(), 0);
  ChooseMenu(0, kRowExit);
  // Posted on the application centre: delivered in the pass after the command's.
  AppIdle();
  EXPECT_EQ(exits->mCount, 1);
  // Stopped already: a second stop has nothing to stop.
  EXPECT_EQ(mManager->Stop(), 1);
  // The registration is removed before the client goes out of scope, so the centre has no counter
  // left to notify.
  exits->UnregisterAll();
}

TEST_F(DeviceViewTest, TheUserGuideOpensBesideTheProgramOrSaysItCannot) {
  const std::string guide = (mFolder / "program" / "Orvessa - User Guide - v1.0.pdf").string();
  // The order matters: the second case creates the guide, and the file stays for the third. The
  // missing case therefore has to come first.
  const struct {
    const char *name;
    bool present;
    bool launches;
    size_t boxes;
  } cases[] = {
      {"missing", false, true, 1},
      {"present", true, true, 0},
      {"refused by the desktop", true, false, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    if (c.present) std::ofstream(guide) << "%PDF";
    mLauncher->mSucceeds = c.launches;
    const size_t before = Boxes().size();
    // Posted straight to the window, so this covers the command's handling and not the menu row.
    MainWindow().PostNotification(LNotification::Create(L"NID_MENU_HELP_OPEN_USERGUIDE_REQ"));
    AppIdle();
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), before + c.boxes);
    if (c.boxes == 1) {
      EXPECT_EQ(boxes.back(), "Open User Guide Failed | The user guide failed to open.");
    }
    // A refused launch still counts as an attempt, while for a missing guide the launcher is not
    // called at all.
    EXPECT_EQ(mLauncher->mLaunched.size(), c.present ? 1u : 0u);
    mLauncher->mLaunched.clear();
  }
}

// ---- Children the view needs ----

class DeviceViewChildrenTest : public DialogsTest {};

TEST_F(DeviceViewChildrenTest, MissingChildrenStopTheMainWindowWithTheirLine) {
  // The descriptor is loaded without opening a window, so each test can choose which incomplete
  // main control to build.
  ASSERT_NO_FATAL_FAILURE(LoadFixture("deviceView"));
  // The expected texts include the place in the source where the error is raised, so moving code
  // in the two Initialize methods changes them and this table has to follow.
  const std::string view = " : LDeviceView::Initialize : Panel/UI/DeviceView.cpp : Line ";
  // A pad panel of another class gives the same message as a missing child, from a later check in
  // the view. A missing device view is reported by the main control instead.
  const struct {
    const wchar_t *root;
    std::string text;
  } cases[] = {
      {L"mainNoOnButton", "Runtime Error : Null Pointer : Child Control Not Found" + view + "271"},
      {L"mainPadPanelOfAnotherClass",
       "Runtime Error : Null Pointer : Child Control Not Found" + view + "287"},
      {L"mainNoDeviceView",
       "Runtime Error : Null Pointer : LMainControl couldn't find viewDevice : "
       "LMainControl::Initialize : Panel/UI/MainControl.cpp : Line 101"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Narrow(c.root));
    const RCPtr<LRootWindow> window = MakeRootWindow({400, 300});
    // The exception comes out of CreateRootControl itself. Reaching the next statement means that
    // a required child was not checked, so it counts as a failure.
    try {
      window->CreateRootControl(c.root);
      ADD_FAILURE() << "the main control was made";
    } catch (const std::exception &error) {
      EXPECT_EQ(std::string(error.what()), c.text);
    }
  }
}

TEST_F(DeviceViewChildrenTest, WithoutTheEditViewThereIsNoEditorToShow) {
  ASSERT_NO_FATAL_FAILURE(LoadFixture("deviceView"));
  const RCPtr<LRootWindow> window = MakeRootWindow({400, 300});
  // Unlike the on button or the device view, the edit view may be missing: the main control is
  // still made.
  ASSERT_GE(window->CreateRootControl(L"mainNoEditors"), 0);
  auto *main = dynamic_cast<LMainControl *>(window->GetRootControl().Get());
  ASSERT_NE(main, nullptr);
  const RCPtr<LDeviceView> &view = main->GetDeviceView();
  ASSERT_FALSE(view.IsNull());
  EXPECT_TRUE(view->GetPadEditor().IsNull());
  // The loop needs the editor kinds to be consecutive numbers from the fader to the scaled
  // keyboard; the kind is printed when one does not fail.
  for (int32_t kind = kEditorFader; kind <= kEditorScaledKeyboard; ++kind) {
    EXPECT_EQ(view->ShowEditor(kind, 0), E_FAIL) << kind;
  }
  // With no editor at all, a pad's value is dropped with 0, just as it is when the editor is
  // merely bound to another pad.
  EXPECT_EQ(view->SetParamValue(ParamDescriptor(3), Variant::FromByte(1), false), 0);
}

TEST_F(DeviceViewChildrenTest, ADialogMissingOrOfAnotherClassIsNotRun) {
  ASSERT_NO_FATAL_FAILURE(LoadFixture("deviceView"));
  const RCPtr<LRootWindow> window = MakeRootWindow({400, 300});
  ASSERT_GE(window->CreateRootControl(L"mainNoEditors"), 0);
  window->ProcessLayoutQueue(INT32_MAX);
  // The fixture has no transfer or settings dialogs, and its about box is a plain dialog.
  for (const wchar_t *command :
       {L"NID_MENU_FILE_GET_PRESET_FROM_DEVICE", L"NID_MENU_FILE_SEND_PRESET_TO_DEVICE",
        L"NID_MENU_FILE_SHOW_GLOBAL_SETTINGS_DIALOG", L"NID_MENU_HELP_ABOUT_REQ"}) {
    SCOPED_TRACE(Narrow(command));
    window->PostNotification(LNotification::Create(command));
    // The posted command is handled within this call, so an exception from a dialog that cannot be
    // made would come out here. A dialog that is not there has to be passed over quietly.
    EXPECT_NO_THROW(window->ProcessKeyQueue(true));
  }
  // Only the about box was made, and it was never run.
  ASSERT_EQ(mServices.mNativesByName.size(), 1u);
  // The about box could be created by name, but its class is not the expected one, so its modal
  // loop was not entered. The user gets no message box about it either.
  EXPECT_EQ(mServices.mNativesByName[0]->mModalLoopCount, 0);
  EXPECT_TRUE(mServices.mApplication.GetMessageBoxes().empty());
}

}  // namespace
}  // namespace ZR::Testing
