// The get-project and send-project dialogs, made and run as the device view does (4 tries, 250 ms
// apart), against the controller emulator behind the MIDI manager: what a click or keys alone
// transfer, how often it tries and pauses, the one box that reports the outcome and whether the
// dialog closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Panel/UI/PresetEditorCommon/GetPresetFromMidiDeviceDlg.h"
#include "Panel/UI/PresetEditorCommon/SendPresetToMidiDeviceDlg.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "tests/trx88_ui/DialogsTestSupport.h"
#include "tests/support/WaitLimits.h"

namespace ZR::Testing {
namespace {

// RunModal gives this back when the scripted step has run and the dialog is still open, so it
// can't be confused with the end codes 0 (after a success) and 2 (Cancel).
constexpr int32_t kStaysOpen = CFakeWindowServices::kModalLoopNotEnded;

// The box texts are compared in full, line breaks included, so a change of wording in a dialog
// must be repeated here.
const wchar_t kNotConnected[] =
    L"No TRX88 device was found.\nPlease turn on and connect your TRX88 and try again.";
// Expected when the manager answers -4. That answer ends the transfer after one try, with no
// pause.
const wchar_t kPortNotAvailable[] =
    L"The TRX88 device was found, but the MIDI ports could not be opened.\nPlease close any "
    L"applications that are using MIDI and try again.";
// Firmware 11.12 brings this box up. The other rows of the outcome table run with 11.13, which
// passes the check.
const wchar_t kFirmware[] =
    L"The firmware version of your Tavik TRX88 needs to be updated. Visit the Tavik website for "
    L"the latest firmware updates.";
// The two spaces after "device." are part of the expected text.
const wchar_t kGetMidiError[] =
    L"Error retrieving Project from device.  Connect controller and try again.";
const wchar_t kRetrieved[] = L"The Project has been successfully retrieved.";
// Shown once all tries of a send are used up, whether the controller stayed silent or the manager
// refused the argument.
const wchar_t kSendMidiError[] =
    L"Error connecting to device. Verify your Tavik TRX88 is connected to the computer and try "
    L"again.";

enum class Kind { kGet, kSend };

// The words double as the start of the calls the manager records, such as "get 2", so they must
// stay the same as what it writes.
const char *KindName(Kind kind) { return kind == Kind::kGet ? "get" : "send"; }

// The program's descriptor, over its main window.
class TransferDialogsTest : public DialogsTest {
 protected:
  // A fatal failure inside a helper returns from that helper only. The macro makes SetUp stop as
  // well, so no later step runs on a half-made fixture.
  void SetUp() override {
    DialogsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadProgramDescriptor());
    ASSERT_NO_FATAL_FAILURE(OpenOwner(DescriptorNames::kMainControlName));
    ASSERT_NO_FATAL_FAILURE(StartMidi());
  }

  // The dialog as the device view makes it: by descriptor name, then 4 tries 250 ms apart.
  RCPtr<LDialog> Open(Kind kind, const wchar_t *name = nullptr, bool deviceViewRetries = true) {
    // SetRetryParams is called on the concrete dialog classes, so each kind is made and set up
    // through its own type before it is handed out as an LDialog. The result is null if the dialog
    // could not be made, and callers check that first.
    if (kind == Kind::kGet) {
      const RCPtr<LGetPresetFromMidiDeviceDlg> dialog = Create<LGetPresetFromMidiDeviceDlg>(
          name != nullptr ? name : DescriptorNames::kGetPresetDialogName);
      // Skipped when deviceViewRetries is false, which leaves the dialog with its built-in values
      // for the test that sets its own.
      if (!dialog.IsNull() && deviceViewRetries) dialog->SetRetryParams(4, 250);
      return RCPtr<LDialog>(dialog.Get());
    }
    const RCPtr<LSendPresetToMidiDeviceDlg> dialog = Create<LSendPresetToMidiDeviceDlg>(
        name != nullptr ? name : DescriptorNames::kSendPresetDialogName);
    if (!dialog.IsNull() && deviceViewRetries) dialog->SetRetryParams(4, 250);
    return RCPtr<LDialog>(dialog.Get());
  }
  // Child names as the descriptor spells them. The keyboard test also compares them, narrowed,
  // with the name of the focused child.
  static const wchar_t *ActionButton(Kind kind) {
    return kind == Kind::kGet ? L"getButton" : L"send";
  }

  // Runs the dialog modally; its one step picks the row (unless -1) and presses the action
  // button. The end code, or kStaysOpen.
  int32_t RunAndPress(Kind kind, LDialog &dialog, int32_t row) {
    // The step has to be in place before RunModal, which runs it. It refers to this call's
    // parameters, so it must not outlive the call: a later RunModal needs a step of its own.
    DialogNative().mModalStep = [&] {
      // With -1 the list keeps whatever selection it has, which is also the way to run a dialog
      // without a slot list.
      if (row >= 0) ChooseSlot(dialog, row);
      ClickIn(dialog, ActionButton(kind));
    };
    return dialog.RunModal();
  }

  // Lists the boxes since the start of the test as "caption | text | type". Nothing here empties
  // the application's list, so a test that loops over cases sees the earlier boxes too.
  std::vector<std::string> Boxes() {
    std::vector<std::string> boxes;
    for (const auto &box : mServices.mApplication.GetMessageBoxes()) {
      boxes.push_back(Narrow(box.caption) + " | " + Narrow(box.text) + " | " +
                      std::to_string(box.type));
    }
    return boxes;
  }
  // Must build the same string as Boxes does. The type is fixed at 0, so a box of another type
  // fails the comparison even if its words are right.
  static std::string Box(const wchar_t *caption, const wchar_t *text) {
    return Narrow(caption) + " | " + Narrow(text) + " | 0";
  }
};

// ---- Outcomes ----

enum class Controller { kPlugged, kUnplugged, kFirmware1112, kSilent };

// Failures fall into two groups. A missing controller, old firmware or closed ports end the
// transfer after one call without a pause; silence or a refused argument is tried again until the
// tries run out.
struct OutcomeCase {
  const char *name;
  Kind kind;
  Controller controller;
  std::vector<int32_t> script;  // the manager's first answers; then the emulator's
  // Counts scripted and emulated answers together: with the script {-3} the first call gets -3 and
  // the second reaches the emulator, which makes 2.
  size_t calls;
  // A pause follows each try that may be repeated, even the last one. Four failed tries therefore
  // sleep 4 times, 1000 ms in total, while one failure followed by a success sleeps once.
  size_t sleeps;  // of 250 ms
  const wchar_t *caption;
  const wchar_t *text;
  int32_t end;  // 0 closed after a success, or kStaysOpen
};

// Each row: one click on "Project 2" with the device view's 4 tries 250 ms apart.
const OutcomeCase kOutcomes[] = {
    {"get, controller unplugged", Kind::kGet, Controller::kUnplugged, {}, 1, 0,
     L"Retrieve Project Error", kNotConnected, kStaysOpen},
    {"get, firmware 11.12", Kind::kGet, Controller::kFirmware1112, {}, 1, 0,
     L"Retrieve Project Error", kFirmware, kStaysOpen},
    {"get, ports not available", Kind::kGet, Controller::kPlugged, {-4}, 1, 0,
     L"Retrieve Project Error", kPortNotAvailable, kStaysOpen},
    {"get, controller silent", Kind::kGet, Controller::kSilent, {}, 4, 4,
     L"Retrieve Project Error", kGetMidiError, kStaysOpen},
    // Never reported as a success: the manager refused every try.
    {"get, argument refused", Kind::kGet, Controller::kPlugged,
     {E_INVALIDARG, E_INVALIDARG, E_INVALIDARG, E_INVALIDARG}, 4, 4, L"Retrieve Project Error",
     kGetMidiError, kStaysOpen},
    {"get, no reply then the project", Kind::kGet, Controller::kPlugged, {-3}, 2, 1,
     L"Retrieve Project", kRetrieved, 0},
    {"get, a refusal then the project", Kind::kGet, Controller::kPlugged, {E_INVALIDARG}, 2, 1,
     L"Retrieve Project", kRetrieved, 0},
    {"send, controller unplugged", Kind::kSend, Controller::kUnplugged, {}, 1, 0,
     L"Send Project Error", kNotConnected, kStaysOpen},
    {"send, firmware 11.12", Kind::kSend, Controller::kFirmware1112, {}, 1, 0,
     L"Send Project Error", kFirmware, kStaysOpen},
    {"send, ports not available", Kind::kSend, Controller::kPlugged, {-4}, 1, 0,
     L"Send Project Error", kPortNotAvailable, kStaysOpen},
    {"send, controller silent", Kind::kSend, Controller::kSilent, {}, 4, 4, L"Send Project Error",
     kSendMidiError, kStaysOpen},
    {"send, argument refused", Kind::kSend, Controller::kPlugged,
     {E_INVALIDARG, E_INVALIDARG, E_INVALIDARG, E_INVALIDARG}, 4, 4, L"Send Project Error",
     kSendMidiError, kStaysOpen},
    {"send, no reply then sent", Kind::kSend, Controller::kPlugged, {-3}, 2, 1,
     L"Send Project Success", L"Project has been sent successfully to the device.", 0},
};

// All rows share one fixture, so each pass first puts the call list, script, sleeps, firmware and
// knobs into a known state. Without that, a row would depend on the one before it.
TEST_F(TransferDialogsTest, EachOutcomeTriesPausesAndReportsAsTheTableSays) {
  for (const OutcomeCase &c : kOutcomes) {
    SCOPED_TRACE(c.name);
    mManager->mCalls.clear();
    // Replaces the whole script, so answers an earlier row left unused can't leak into this one.
    mManager->mScript.assign(c.script.begin(), c.script.end());
    // The result is dropped on purpose: the call empties the record, so the later check sees only
    // this row's pauses.
    mSleeper.TakeSleeps();
    // Boxes pile up over the rows, so the row is judged by the growth of the list and by its last
    // entry.
    const size_t boxesBefore = mServices.mApplication.GetMessageBoxes().size();
    // Set for every row, not only the 11.12 ones, because the emulator would otherwise keep the
    // old version for the rows that follow.
    Emulator().SetFirmware(*Trx88Wire::FirmwareVersion::Parse(
        c.controller == Controller::kFirmware1112 ? "11.12" : "11.13"));
    // Fresh knobs also undo the silence of an earlier row.
    Trx88ReplyKnobs knobs;
    knobs.silent = c.controller == Controller::kSilent;
    Emulator().SetAllKnobs(knobs);
    if (c.controller == Controller::kUnplugged) mTrx88->Unplug();

    const RCPtr<LDialog> dialog = Open(c.kind);
    ASSERT_FALSE(dialog.IsNull());
    EXPECT_EQ(RunAndPress(c.kind, *dialog, 2), c.end);

    // Repeats one call string c.calls times, so a retry that asked for another slot would fail
    // too. For the silent get this is "get 2" four times.
    EXPECT_EQ(mManager->mCalls,
              std::vector<std::string>(c.calls, std::string(KindName(c.kind)) + " 2"));
    // Count and value: 4 sleeps give {250, 250, 250, 250}, and 0 gives an empty list.
    EXPECT_EQ(mSleeper.TakeSleeps(), std::vector<uint32_t>(c.sleeps, 250u));
    const std::vector<std::string> boxes = Boxes();
    // Exactly one new box, however many tries were made. It is an ASSERT because the checks below
    // read the last element.
    ASSERT_EQ(boxes.size(), boxesBefore + 1);
    EXPECT_EQ(boxes.back(), Box(c.caption, c.text));
    // The tries are over when the box comes, and the cursor says so.
    EXPECT_FALSE(mServices.mWaitCursorAtBoxes.back()) << "the box came under the wait cursor";
    // Beyond the return value, this makes sure that no end code was requested for the dialog.
    if (c.end == kStaysOpen) {
      EXPECT_TRUE(DialogNative().mEndModalResults.empty());
    }
    // Undoes the unplugging above, so that the next row finds the controller again.
    if (c.controller == Controller::kUnplugged) mTrx88->Plug();
  }
}

// ---- Transfers with the emulator ----

TEST_F(TransferDialogsTest, GettingProject3PutsSlot3IntoTheEngineAndCloses) {
  // If the engine already held slot 3's project, the comparison after the transfer would prove
  // nothing.
  ASSERT_NE(EngineProject(), Emulator().GetSlot(3));
  const RCPtr<LDialog> dialog = Open(Kind::kGet);
  ASSERT_FALSE(dialog.IsNull());
  EXPECT_EQ(RunAndPress(Kind::kGet, *dialog, 3), 0);
  EXPECT_EQ(mManager->mCalls, std::vector<std::string>{"get 3"});
  EXPECT_EQ(EngineProject(), Emulator().GetSlot(3));
  EXPECT_EQ(Boxes(), std::vector<std::string>{
                         Box(L"Retrieve Project", kRetrieved)});
  // A first try that succeeds is not followed by a pause, although the dialog has a delay of 250
  // ms set.
  EXPECT_TRUE(mSleeper.TakeSleeps().empty());
  // The box came once the busy indicator had gone: it waits for the user.
  ASSERT_EQ(mServices.mStatusAtBoxes.size(), 1u);
  // The same two entries at the box and at the end of the test show that the reset was queued
  // before the box and that nothing touched the indicator afterwards.
  EXPECT_EQ(mServices.mStatusAtBoxes[0], (std::vector<std::string>{"set   now", "reset queued"}));
  EXPECT_EQ(mServices.mStatus, (std::vector<std::string>{"set   now", "reset queued"}));
}

TEST_F(TransferDialogsTest, SendingToProject5PutsTheEngineIntoSlot5AndCloses) {
  // Pattern 77 makes the engine's project differ from what slot 5 holds, which the next line
  // confirms.
  SetEngineProject(Trx88Wire::MakePatternProject(77));
  ASSERT_NE(Emulator().GetSlot(5), EngineProject());
  const RCPtr<LDialog> dialog = Open(Kind::kSend);
  ASSERT_FALSE(dialog.IsNull());
  EXPECT_EQ(RunAndPress(Kind::kSend, *dialog, 5), 0);
  EXPECT_EQ(mManager->mCalls, std::vector<std::string>{"send 5"});
  // The dialog may close before the emulator has taken in everything, so both waits must come
  // before the slots are read. The limit turns a lost message into a failure instead of a hang.
  ASSERT_TRUE(mTrx88->WaitUntilIdle(Testing::kWaitLimit));
  ASSERT_TRUE(Emulator().WaitForReceived(2, Testing::kWaitLimit));
  EXPECT_EQ(Emulator().GetSlot(5), EngineProject());
  // The neighbouring slot still has its own pattern, which would catch a slot number that is one
  // too low.
  EXPECT_EQ(Emulator().GetSlot(4), Trx88Wire::MakePatternProject(4));
  EXPECT_EQ(Boxes(), std::vector<std::string>{Box(
                         L"Send Project Success",
                         L"Project has been sent successfully to the device.")});
}

// ---- Slots ----

TEST_F(TransferDialogsTest, TheRowIsTheSlotAndAnUntouchedListAsksForRam) {
  // Rows 1 and 24 check that the row number is passed on unchanged, without an offset, and -1
  // shows that the list opens with row 0 chosen.
  const struct {
    Kind kind;
    int32_t row;  // -1: the list as it opened
    const char *call;
  } cases[] = {
      {Kind::kGet, -1, "get 0"},   {Kind::kGet, 24, "get 24"},   {Kind::kGet, 1, "get 1"},
      {Kind::kSend, -1, "send 0"}, {Kind::kSend, 24, "send 24"}, {Kind::kSend, 1, "send 1"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.call);
    mManager->mCalls.clear();
    const RCPtr<LDialog> dialog = Open(c.kind);
    ASSERT_FALSE(dialog.IsNull());
    EXPECT_EQ(RunAndPress(c.kind, *dialog, c.row), 0);
    EXPECT_EQ(mManager->mCalls, std::vector<std::string>{c.call});
  }
}

// The slot list and the action button worked with keys alone: Down opens the list on "Ram", the
// keys move the highlighted row, which stays in view, Enter chooses it, Tab goes on to the
// action button and Enter presses it. The slot transferred is the row that was highlighted.
TEST_F(TransferDialogsTest, WithKeysAloneTheHighlightedSlotIsTransferred) {
  constexpr uint32_t kTab = 0x09, kReturn = 0x0D, kEnd = 0x23, kHome = 0x24, kUp = 0x26,
                     kDown = 0x28;
  // The list opens on row 0, so 12 times Down ends on 12. End goes to the last row, 24, and two
  // Ups from there give 22.
  const struct {
    const char *name;
    Kind kind;
    std::vector<uint32_t> keys;  // in the open list
    int32_t slot;
  } cases[] = {
      {"send, Down 12 times", Kind::kSend, std::vector<uint32_t>(12, kDown), 12},
      {"send, End", Kind::kSend, {kEnd}, 24},
      {"send, End, Up twice", Kind::kSend, {kEnd, kUp, kUp}, 22},
      {"get, Down 5 times", Kind::kGet, std::vector<uint32_t>(5, kDown), 5},
      {"get, End, Home", Kind::kGet, {kEnd, kHome}, 0},
  };
  const Trx88Wire::ProjectBytes sent = Trx88Wire::MakePatternProject(77);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    mManager->mCalls.clear();
    // The wait further down counts messages, so those of an earlier case must not be included.
    Emulator().ClearReceived();
    // Set again for each case because a get replaces the engine's project. Otherwise the next get
    // would start from a slot's contents instead of the pattern.
    SetEngineProject(sent);
    // Taken anew for each case, since earlier sends leave their mark: when "send, End" runs, slot
    // 12 already holds pattern 77 from the first case and must keep it.
    const std::vector<Trx88Wire::ProjectBytes> slotsBefore = [&] {
      std::vector<Trx88Wire::ProjectBytes> slots;
      for (int32_t slot = 0; slot <= 24; ++slot) slots.push_back(Emulator().GetSlot(slot));
      return slots;
    }();
    const RCPtr<LDialog> dialog = Open(c.kind);
    ASSERT_FALSE(dialog.IsNull());
    const RCPtr<LComboBox> combo = SlotList(*dialog);
    ASSERT_FALSE(combo.IsNull());
    // Written only inside the step. If the step stops before the first key, it stays -1 and the
    // comparison with the expected slot fails.
    int32_t highlighted = -1;
    DialogNative().mModalStep = [&] {
      // An ASSERT in this lambda leaves only the lambda, not the test. The checks after RunModal
      // still run and may report follow-up failures.
      ASSERT_EQ(FocusIn(*dialog), "comboBox");
      PressKeyIn(*dialog, kDown);
      ASSERT_TRUE(combo->IsDropDownShown());
      LListBox &list = *combo->GetListBox();
      // The scroll bar shows that not every row fits, without which the test for a highlighted row
      // out of view would say little.
      ASSERT_TRUE(list.IsScrollBarShown(1));
      for (const uint32_t key : c.keys) {
        PressKeyIn(*dialog, key);
        // Overwritten after each key, so the value left at the end is the row that Enter chooses.
        highlighted = list.GetCaretRow();
        ASSERT_EQ(list.GetSelectedCount(), 1);
        ASSERT_TRUE(list.IsItemSelected(highlighted));
        ASSERT_TRUE(ShownRowCentre(*combo, highlighted).has_value())
            << "row " << highlighted << " is highlighted out of view";
      }
      // With the list open, Enter only takes the row and closes the list. The action button needs
      // an Enter of its own later.
      PressKeyIn(*dialog, kReturn);
      ASSERT_FALSE(combo->IsDropDownShown());
      const wchar_t *action = ActionButton(c.kind);
      // At most 4 Tabs, so a button that can't be reached by keyboard fails the next check instead
      // of looping for ever.
      for (int i = 0; i < 4 && FocusIn(*dialog) != Narrow(action); ++i) PressKeyIn(*dialog, kTab);
      ASSERT_EQ(FocusIn(*dialog), Narrow(action));
      PressKeyIn(*dialog, kReturn);
      // The button's pressed look flashes before the click lands, in the next idle pass.
      mClock.Advance(1000);
    };
    EXPECT_EQ(dialog->RunModal(), 0);
    EXPECT_EQ(highlighted, c.slot);
    ASSERT_EQ(mManager->mCalls,
              std::vector<std::string>{std::string(KindName(c.kind)) + " " +
                                       std::to_string(c.slot)});
    // A get has filled the engine by the time the dialog closes, so it needs no wait, and the slot
    // checks below concern sends only.
    if (c.kind == Kind::kGet) {
      EXPECT_EQ(EngineProject(), Emulator().GetSlot(c.slot));
      continue;
    }
    // The inquiry and the project.
    ASSERT_TRUE(Emulator().WaitForReceived(2, Testing::kWaitLimit));
    // All 25 slots are compared: for slot 22, that one must hold pattern 77 and the other 24 their
    // contents from before the case.
    for (int32_t slot = 0; slot <= 24; ++slot) {
      EXPECT_EQ(Emulator().GetSlot(slot), slot == c.slot ? sent : slotsBefore[slot]) << slot;
    }
  }
}

// No slot is no transfer: no call, no box, the dialog stays open.
TEST_F(TransferDialogsTest, WithoutASelectedRowNothingIsTransferred) {
  for (Kind kind : {Kind::kGet, Kind::kSend}) {
    const RCPtr<LDialog> dialog = Open(kind);
    ASSERT_FALSE(dialog.IsNull());
    ASSERT_FALSE(SlotList(*dialog).IsNull());
    // The list opens with row 0 chosen, so the selection has to be removed explicitly. The -1
    // passed below then keeps RunAndPress from choosing a row again.
    SlotList(*dialog)->SetSelectedIndex(-1);
    EXPECT_EQ(RunAndPress(kind, *dialog, -1), kStaysOpen) << KindName(kind);
  }
  EXPECT_TRUE(mManager->mCalls.empty());
  EXPECT_TRUE(Boxes().empty());
  // Not even an inquiry reached the controller.
  EXPECT_EQ(Emulator().GetReceivedCount(), 0u);
}

// ---- Retries ----

TEST_F(TransferDialogsTest, RetryParamsOfZeroTriesKeepThePreviousOnes) {
  // A call with zero tries is ignored as a whole, delay included: after {4, 250} and {0, 10} there
  // are still 4 tries with pauses of 250, not 10.
  const struct {
    const char *name;
    std::vector<std::pair<uint32_t, int32_t>> calls;  // SetRetryParams
    size_t tries;
    std::vector<uint32_t> sleeps;
  } cases[] = {
      {"never set: one try, no pause", {}, 1, {}},
      {"4 and 250, then 0 and 10", {{4, 250}, {0, 10}}, 4, {250, 250, 250, 250}},
      {"2 and 40", {{2, 40}}, 2, {40, 40}},
  };
  for (Kind kind : {Kind::kGet, Kind::kSend}) {
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(KindName(kind)) + ", " + c.name);
      mManager->mCalls.clear();
      // Eight failures are more than the largest number of tries here, 4, so no try reaches the
      // emulator and the dialog alone decides when to stop.
      mManager->mScript.assign(8, -3);
      mSleeper.TakeSleeps();
      // Without the device view's values, or the "never set" case would run with 4 tries.
      const RCPtr<LDialog> dialog = Open(kind, nullptr, false);
      ASSERT_FALSE(dialog.IsNull());
      for (const auto &[count, delay] : c.calls) {
        if (kind == Kind::kGet) {
          // The cast is valid because Open made the dialog of the class that belongs to this kind.
          static_cast<LGetPresetFromMidiDeviceDlg &>(*dialog).SetRetryParams(count, delay);
        } else {
          static_cast<LSendPresetToMidiDeviceDlg &>(*dialog).SetRetryParams(count, delay);
        }
      }
      EXPECT_EQ(RunAndPress(kind, *dialog, 1), kStaysOpen);
      EXPECT_EQ(mManager->mCalls.size(), c.tries);
      EXPECT_EQ(mSleeper.TakeSleeps(), c.sleeps);
    }
  }
}

// Each click is a transfer of its own: after a failure the user may try again.
TEST_F(TransferDialogsTest, AfterAFailureTheUserCanTryAgain) {
  // The same dialog object is run twice, with the controller plugged in between, so the test also
  // covers what the dialog keeps from its first run.
  mTrx88->Unplug();
  const RCPtr<LDialog> dialog = Open(Kind::kGet);
  ASSERT_FALSE(dialog.IsNull());
  EXPECT_EQ(RunAndPress(Kind::kGet, *dialog, 6), kStaysOpen);
  mTrx88->Plug();
  // Only a click, with no row chosen: the second "get 6" shows that the selection survived the
  // failure.
  DialogNative().mModalStep = [&] { ClickIn(*dialog, L"getButton"); };
  EXPECT_EQ(dialog->RunModal(), 0);
  EXPECT_EQ(mManager->mCalls, (std::vector<std::string>{"get 6", "get 6"}));
  EXPECT_EQ(EngineProject(), Emulator().GetSlot(6));
  EXPECT_EQ(Boxes(), (std::vector<std::string>{
                         Box(L"Retrieve Project Error", kNotConnected),
                         Box(L"Retrieve Project", kRetrieved)}));
}

TEST_F(TransferDialogsTest, CancelClosesWithoutATransfer) {
  for (Kind kind : {Kind::kGet, Kind::kSend}) {
    const RCPtr<LDialog> dialog = Open(kind);
    ASSERT_FALSE(dialog.IsNull());
    DialogNative().mModalStep = [&] { ClickIn(*dialog, L"buttonCancel"); };
    // Cancel ends with 2, which keeps it apart from the 0 of a finished transfer.
    EXPECT_EQ(dialog->RunModal(), 2) << KindName(kind);
  }
  EXPECT_TRUE(mManager->mCalls.empty());
  EXPECT_TRUE(Boxes().empty());
}

// Without a MIDI manager the controller cannot be reached: the not-connected box.
TEST_F(TransferDialogsTest, WithoutAMidiManagerTheControllerIsNotConnected) {
  // Removed before the dialogs are made. The recorded calls are not checked here, as there is no
  // manager left to be called.
  mServices.mMidiManager.Reset();
  for (Kind kind : {Kind::kGet, Kind::kSend}) {
    const RCPtr<LDialog> dialog = Open(kind);
    ASSERT_FALSE(dialog.IsNull());
    EXPECT_EQ(RunAndPress(kind, *dialog, 1), kStaysOpen);
  }
  EXPECT_EQ(Boxes(), (std::vector<std::string>{Box(L"Retrieve Project Error", kNotConnected),
                                               Box(L"Send Project Error", kNotConnected)}));
  // The dialogs have 4 tries set, yet there is no pause: a missing manager is final, like an
  // unplugged controller.
  EXPECT_TRUE(mSleeper.TakeSleeps().empty());
}

// ---- Dialogs the program's descriptor does not describe ----

// A small descriptor with dialogs that lack what the program's have.
class BrokenTransferDialogsTest : public TransferDialogsTest {
 protected:
  // Calls DialogsTest's SetUp and skips the direct base class, whose SetUp would load the
  // program's descriptor and open its main window instead of the fixture's owner.
  void SetUp() override {
    DialogsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadFixture("brokenDialogs"));
    ASSERT_NO_FATAL_FAILURE(OpenOwner(L"owner"));
    ASSERT_NO_FATAL_FAILURE(StartMidi());
  }
};

// The dialogs are still made without their list and the button still works, but the click has no
// slot to use. Row -1 is needed because there is no list to choose from.
TEST_F(BrokenTransferDialogsTest, WithoutASlotListNothingIsTransferred) {
  const struct {
    Kind kind;
    const wchar_t *dialog;
  } cases[] = {
      {Kind::kGet, L"getDialogWithoutSlot"},
      {Kind::kSend, L"sendDialogWithoutSlot"},
  };
  for (const auto &c : cases) {
    const RCPtr<LDialog> dialog = Open(c.kind, c.dialog);
    ASSERT_FALSE(dialog.IsNull());
    EXPECT_EQ(RunAndPress(c.kind, *dialog, -1), kStaysOpen) << Narrow(c.dialog);
  }
  EXPECT_TRUE(mManager->mCalls.empty());
  EXPECT_TRUE(Boxes().empty());
}

// Here a child has the button's name but is of another kind, and the dialog's creation fails
// instead of a later click. The expected texts contain the source line of the error, so moving
// that line in a dialog's Initialize means changing the number here.
TEST_F(BrokenTransferDialogsTest, AnActionButtonThatIsNoButtonIsARuntimeError) {
  const struct {
    const wchar_t *dialog;
    const char *text;
  } cases[] = {
      {L"getDialogLabelForButton",
       "Runtime Error : Null Pointer : Cannot find child getButton : "
       "LGetPresetFromMidiDeviceDlg::Initialize : "
       "Panel/UI/PresetEditorCommon/GetPresetFromMidiDeviceDlg.cpp : Line 49"},
      {L"sendDialogLabelForButton",
       "Runtime Error : Null Pointer : Cannot find child send : "
       "LSendPresetToMidiDeviceDlg::Initialize : "
       "Panel/UI/PresetEditorCommon/SendPresetToMidiDeviceDlg.cpp : Line 48"},
  };
  for (const auto &c : cases) {
    try {
      LDialog::CreateDialog(c.dialog);
      // Reached only if creation did not throw. The loop goes on, so the other dialog is checked
      // as well.
      ADD_FAILURE() << Narrow(c.dialog) << " was made";
    } catch (const std::runtime_error &error) {
      EXPECT_EQ(std::string(error.what()), c.text);
    }
  }
}

}  // namespace
}  // namespace ZR::Testing
