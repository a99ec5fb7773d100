// The comm object over the loopback backend: unique port names and finding ports by name,
// opening (reusing open ports, failures), sending, refreshing, and the process's one instance.
#include "ZRFramework/Midi/MidiComm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ZRFramework/Midi/MidiNotificationNames.h"
#include "ZRFramework/Utilities/Storage/BufferT.h"
#include "ZRFramework/Utilities/Storage/MidiMessage.h"
#include "tests/zr_midi/TransportTestSupport.h"

namespace ZR {
namespace {

using namespace midi_test;
using String = StringT<wchar_t, char>;

// Takes wide literals so that the case tables below can hold names in the form the comm object's
// interface expects.
Array<String> PortNameList(std::initializer_list<const wchar_t *> texts) {
  Array<String> names;
  for (const wchar_t *text : texts) names.AddItem(String(text));
  return names;
}

// Copies the names into plain strings in their order, so that one EXPECT_EQ checks count, order
// and text together and prints both lists when they differ.
std::vector<std::string> Narrowed(const IArray<String> &names) {
  std::vector<std::string> narrowed;
  for (int32_t i = 0; i < names.GetCount(); ++i) {
    narrowed.push_back(Narrow(*names.GetConstPtrAt(static_cast<uint32_t>(i))));
  }
  return narrowed;
}

// ---- Name rules ----

TEST(MidiPortNameRules, RepeatedNamesAreNumberedTogetherWhereTheFirstStood) {
  struct Case {
    std::initializer_list<const wchar_t *> listed;
    std::vector<std::string> unique;
  };
  // Repeats are gathered at the place of the first one, so a position in the result need not be
  // the device's position in the listing: A, B, A becomes A (1), A (2), B, and B moves from index
  // 1 to index 2.
  const Case cases[] = {
      {{L"TRX88"}, {"TRX88"}},
      {{L"TRX88", L"TRX88"}, {"TRX88 (1)", "TRX88 (2)"}},
      {{L"A", L"B", L"A"}, {"A (1)", "A (2)", "B"}},
      {{L"B", L"A", L"B", L"A", L"B"}, {"B (1)", "B (2)", "B (3)", "A (1)", "A (2)"}},
      {{L"trx88", L"TRX88"}, {"trx88", "TRX88"}},  // the comparison keeps case
      {{}, {}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Narrowed(LMidiComm::MakeUniquePortNames(PortNameList(c.listed))), c.unique);
  }
}

TEST(MidiPortNameRules, ANumberInBracketsAtTheEndIsSplitOff) {
  struct Case {
    const wchar_t *name;
    std::string base;
    int32_t index;
  };
  // The number in the name counts from one and the index from zero, so "(12)" gives 11. A name
  // without a number gives 0, the same as "(1)". The suffix is taken as four or five characters,
  // including the one before the bracket: "ab(3)" loses "b(3)" and leaves "a".
  const Case cases[] = {
      {L"TRX88 (2)", "TRX88", 1},
      {L"TRX88 (1)", "TRX88", 0},
      {L"TRX88 (12)", "TRX88", 11},
      {L"TRX88", "TRX88", 0},
      {L"ab(3)", "a", 2},             // only the brackets are looked at
      {L"TRX88 (100)", "TRX88 (100)", 0},  // three digits are no number
      {L"(x)", "(x)", 0},             // too short for " (k)"
      {L"MIDIIN2 (TRX88)", "MIDIIN2 (TRX88)", 0},
  };
  for (const Case &c : cases) {
    String base;
    // No case expects -5, so a call that leaves the index unwritten fails the check below.
    int32_t index = -5;
    LMidiComm::SplitPortNameIndex(c.name, base, index);
    EXPECT_EQ(Narrow(base), c.base) << Narrow(c.name);
    EXPECT_EQ(index, c.index) << Narrow(c.name);
  }
}

TEST(MidiPortNameRules, FindingByNamePrefersAnExactMatchThenTheShortestName) {
  struct Case {
    std::initializer_list<const wchar_t *> names;
    const wchar_t *wanted;
    int32_t count;
    int32_t index;
  };
  // The count says how many names matched and the index which one was picked. "trx88" is part of
  // both "Long TRX88 port" (15 characters) and "TRX88 Pad" (9), so the count is 2 and the shorter
  // one at index 1 wins. An exact match, compared without regard to case, brings the count down to
  // 1 even when longer names contain the text too. Without a match the answer is 0 and -1.
  const Case cases[] = {
      {{L"TRX88 (1)", L"TRX88 (2)"}, L"trx", 2, 0},
      {{L"TRX88 (1)", L"TRX88 (2)"}, L"trx88 (2)", 1, 1},
      {{L"Long TRX88 port", L"TRX88 Pad"}, L"trx88", 2, 1},
      {{L"TRX88 Pad", L"TRX88 Pod"}, L"TRX88", 2, 0},  // equal lengths: the first
      {{L"TRX88 Editor", L"MIDIIN2 (TRX88)", L"trx88"}, L"TRX88", 1, 2},
      {{L"Keyboard", L"Synth"}, L"TRX88", 0, -1},
      {{}, L"TRX88", 0, -1},
  };
  for (const Case &c : cases) {
    // Starts at a value no case expects, so that the -1 for "not found" has to be written by the
    // call.
    int32_t index = 99;
    EXPECT_EQ(LMidiComm::FindMidiPortByName(PortNameList(c.names), c.wanted, index), c.count)
        << Narrow(c.wanted);
    EXPECT_EQ(index, c.index) << Narrow(c.wanted);
  }
}

// ---- Listing and opening ----

class MidiCommTest : public ::testing::Test {
 protected:
  LMidiComm &Comm() { return *mLoopback.Comm(); }
  LLoopbackMidiBackend &Backend() { return mLoopback.Backend(); }

  // GoogleTest builds a new fixture object for each test, so a test begins with its own
  // LoopbackComm and plugs in the devices it needs.
  LoopbackComm mLoopback;
};

TEST_F(MidiCommTest, ListsRepeatedDeviceNamesNumberedAndAUniqueOneUnchanged) {
  Backend().PlugDevice("TRX88");
  // One input and no output: the keyboard has to show up in the capture list and be missing from
  // the render list.
  Backend().PlugDevice("Keyboard", {1, 0, MidiSysExFraming::kStream});
  Backend().PlugDevice("TRX88");
  Array<String> inputs;
  Array<uint32_t> second;
  // A leftover entry, to show that the call replaces the array's contents: afterwards it has three
  // entries, one per input name, and the first is 0 instead of 7.
  second.AddItem(7);
  EXPECT_EQ(Comm().GetCapturePortNames(inputs, second), S_OK);
  EXPECT_EQ(Narrowed(inputs), (std::vector<std::string>{"TRX88 (1)", "TRX88 (2)", "Keyboard"}));
  EXPECT_EQ(second.GetCount(), 3);
  EXPECT_EQ(*second.GetConstPtrAt(0), 0u);
  Array<String> outputs;
  // The array still holds the three entries of the capture call; two afterwards means it was
  // emptied again and not appended to.
  EXPECT_EQ(Comm().GetRenderPortNames(outputs, second), S_OK);
  EXPECT_EQ(Narrowed(outputs), (std::vector<std::string>{"TRX88 (1)", "TRX88 (2)"}));
  EXPECT_EQ(second.GetCount(), 2);
}

TEST_F(MidiCommTest, OpeningANameResolvesItByTheNameRules) {
  Backend().PlugDevice("TRX88");
  Backend().PlugDevice("TRX88");
  Backend().PlugDevice("TRX88 Editor Port");
  struct Case {
    const wchar_t *name;
    bool ambiguityAllowed;
    ZRRESULT result;
    std::string deviceName;
  };
  // The names searched are the numbered ones: "TRX88 (1)", "TRX88 (2)" and "TRX88 Editor Port".
  // Plain "TRX88" therefore equals none of them and matches all three, which is refused with
  // E_INVALIDARG or, where ambiguity is allowed, answered with S_FALSE and a pick. S_OK stands for
  // a single match, and E_FAIL for none.
  const Case cases[] = {
      {L"TRX88", false, E_INVALIDARG, ""},
      {L"TRX88", true, S_FALSE, "TRX88"},  // the shortest of three, the first of two
      {L"trx88 (2)", false, S_OK, "TRX88"},
      {L"editor", false, S_OK, "TRX88 Editor Port"},
      {L"Keyboard", true, E_FAIL, ""},
  };
  for (const Case &c : cases) {
    // Declared inside the loop so that the port is released after each case and the next one does
    // not find it still open.
    RCPtr<LRefCountedObject> port;
    EXPECT_EQ(Comm().OpenCapturePort(c.name, port, c.ambiguityAllowed), c.result)
        << Narrow(c.name);
    // A refused case leaves the port null, and dynamic_cast of a null pointer gives null, so it is
    // compared as the empty name. The device name has no number: the port for "TRX88 (2)" reports
    // "TRX88".
    const auto *capture = dynamic_cast<LMidiCapturePort *>(port.Get());
    EXPECT_EQ(capture != nullptr ? Narrow(capture->GetDeviceName()) : "", c.deviceName)
        << Narrow(c.name);
  }
}

TEST_F(MidiCommTest, ANumberedNameOpensTheDeviceOfThatNumber) {
  // Both devices carry the same name, so a port's device name could not tell which of them was
  // opened. The open counts on the two device objects can.
  const auto first = Backend().PlugDevice("TRX88");
  const auto second = Backend().PlugDevice("TRX88");
  const RCPtr<LRefCountedObject> input = mLoopback.OpenCapture(L"TRX88 (2)");
  const RCPtr<LRefCountedObject> output = mLoopback.OpenRender(L"TRX88 (2)");
  EXPECT_EQ(first->GetOpenInputCount(), 0);
  EXPECT_EQ(first->GetOpenOutputCount(), 0);
  EXPECT_EQ(second->GetOpenInputCount(), 1);
  EXPECT_EQ(second->GetOpenOutputCount(), 1);
}

TEST_F(MidiCommTest, APortNumberCountsEveryDeviceWhoseNameEndsInTheBaseName) {
  // A second device of one kind may be listed under a prefixed name ("2- TRX88"): it counts
  // among the devices of the name, wherever the prefix puts it in the list.
  Backend().PlugDevice("TRX88");
  // Contains the base name but does not end in it, so it takes no number: "TRX88 (2)" passes over
  // this device and reaches "2- TRX88", and there is no third.
  Backend().PlugDevice("TRX88 Editor");
  const auto prefixed = Backend().PlugDevice("2- TRX88");
  struct Case {
    const wchar_t *portName;
    MMRESULT result;
    std::string deviceName;
  };
  const Case cases[] = {
      {L"TRX88 (2)", MMSYSERR_NOERROR, "2- TRX88"},
      {L"trx88", MMSYSERR_NOERROR, "TRX88"},
      {L"TRX88 (3)", MMSYSERR_NODRIVER, ""},
  };
  for (const Case &c : cases) {
    // The port is created directly, without the comm object's search through the list. Creating
    // does not look for the device: "TRX88 (3)" gives a port as well, and it is Open that fails
    // with MMSYSERR_NODRIVER and leaves the device name empty.
    const RCPtr<LMidiCapturePort> port = LMidiCapturePort::Create(c.portName, mLoopback.Comm());
    ASSERT_FALSE(port.IsNull());
    EXPECT_EQ(port->Open(), c.result) << Narrow(c.portName);
    EXPECT_EQ(Narrow(port->GetDeviceName()), c.deviceName) << Narrow(c.portName);
  }
  // An empty name or a missing comm object is refused at creation with a null pointer, so callers
  // have to check the result before opening.
  EXPECT_TRUE(LMidiCapturePort::Create(L"", mLoopback.Comm()).IsNull());
  EXPECT_TRUE(LMidiRenderPort::Create(L"TRX88", nullptr).IsNull());
}

TEST_F(MidiCommTest, OpeningAnOpenDeviceAgainGivesTheSamePortAndOpensNothing) {
  const auto device = Backend().PlugDevice("TRX88");
  const RCPtr<LRefCountedObject> input = mLoopback.OpenCapture(L"TRX88");
  const RCPtr<LRefCountedObject> output = mLoopback.OpenRender(L"TRX88");
  ASSERT_FALSE(input.IsNull());
  ASSERT_FALSE(output.IsNull());
  // The other spellings, one in lower case and one shortened, lead to the same device. What counts
  // is the identity of the port object, hence the comparison of pointers, and the device's open
  // counts staying at one.
  EXPECT_EQ(mLoopback.OpenCapture(L"trx88").Get(), input.Get());
  EXPECT_EQ(mLoopback.OpenRender(L"TRX").Get(), output.Get());
  EXPECT_EQ(device->GetOpenInputCount(), 1);
  EXPECT_EQ(device->GetOpenOutputCount(), 1);
  EXPECT_EQ(Comm().GetCapturePortCount(), 1);
  EXPECT_EQ(Comm().GetRenderPortCount(), 1);
}

TEST_F(MidiCommTest, ReleasingTheLastHolderClosesThePortAndTakesItOffTheList) {
  const auto device = Backend().PlugDevice("TRX88");
  RCPtr<LRefCountedObject> input = mLoopback.OpenCapture(L"TRX88");
  RCPtr<LRefCountedObject> output = mLoopback.OpenRender(L"TRX88");
  // These are the sole holders. The counts drop to zero, which shows that the comm object's list
  // does not itself keep a port alive: whoever opens a port must hold on to it for as long as it
  // is needed.
  input = nullptr;
  output = nullptr;
  EXPECT_EQ(Comm().GetCapturePortCount(), 0);
  EXPECT_EQ(Comm().GetRenderPortCount(), 0);
  EXPECT_EQ(device->GetOpenInputCount(), 0);
  EXPECT_EQ(device->GetOpenOutputCount(), 0);

  // Opening again after the release has to give a working port, not an entry left over from the
  // closed one. A message sent by the device must arrive and name the new port as its source.
  const RecordingReceiverRCPtr receiver = mLoopback.Register();
  input = mLoopback.OpenCapture(L"TRX88");
  ASSERT_FALSE(input.IsNull());
  EXPECT_EQ(device->GetOpenInputCount(), 1) << "no new port was opened";
  device->SendShortMessage(0xF8);
  ASSERT_TRUE(receiver->WaitForCount(1));
  EXPECT_EQ(receiver->Take()[0].source, reinterpret_cast<uintptr_t>(input.Get()));
}

TEST_F(MidiCommTest, APortThatFailsToOpenOrStartIsNotKept) {
  const auto device = Backend().PlugDevice("TRX88");
  struct Case {
    const char *what;
    bool failOpen;
    bool failStart;
  };
  // The two failures come at different stages. When starting fails the device has already been
  // opened, so the port must close it again before giving up. Both are reported as E_FAIL, with a
  // null port and nothing on the list; the device's own error code is not passed on.
  for (const Case c : {Case{"open", true, false}, Case{"start", false, true}}) {
    // Both results are set in every round, so the failure of the first round does not carry over
    // into the second.
    device->SetOpenResult(c.failOpen ? MMSYSERR_ALLOCATED : MMSYSERR_NOERROR);
    device->SetStartResult(c.failStart ? MMSYSERR_NOMEM : MMSYSERR_NOERROR);
    RCPtr<LRefCountedObject> port;
    EXPECT_EQ(Comm().OpenCapturePort(L"TRX88", port, false), E_FAIL) << c.what;
    EXPECT_TRUE(port.IsNull()) << c.what;
    EXPECT_EQ(Comm().GetCapturePortCount(), 0) << c.what;
    EXPECT_EQ(device->GetOpenInputCount(), 0) << c.what << ": the device was left open";
  }
  // Clears the start failure of the last round, so that opening is the one thing that can fail for
  // the render port.
  device->SetStartResult(MMSYSERR_NOERROR);
  device->SetOpenResult(MMSYSERR_ALLOCATED);
  RCPtr<LRefCountedObject> output;
  EXPECT_EQ(Comm().OpenRenderPort(L"TRX88", output, false), E_FAIL);
  EXPECT_EQ(Comm().GetRenderPortCount(), 0);
}

// ---- Sending ----

TEST_F(MidiCommTest, SendsShortMessagesByTheirStatusAndLongOnesWhole) {
  const auto device = Backend().PlugDevice("TRX88");
  const RCPtr<LRefCountedObject> output = mLoopback.OpenRender(L"TRX88");
  struct Case {
    std::vector<uint8_t> bytes;
    int32_t result;
    std::vector<uint8_t> received;
    bool isShort;
  };
  // The result is the number of bytes that went out. The status byte decides the way: 0x90 implies
  // three bytes and 0xC0 two, and both go as short messages. A message that begins with 0xF0, 0xF7
  // or a data byte goes as a long one with its full length, even when it is just one byte, as with
  // the lone 0xF7.
  const Case cases[] = {
      {{0x90, 0x3C, 0x7F}, 3, {0x90, 0x3C, 0x7F}, true},
      {{0xC0, 0x05}, 2, {0xC0, 0x05}, true},
      {{0xF8}, 1, {0xF8}, true},
      {{0xF2, 0x10, 0x00}, 3, {0xF2, 0x10, 0x00}, true},
      // More bytes than the status implies: only what it implies goes, and that is the result.
      {{0xC0, 0x05, 0x06, 0x07}, 2, {0xC0, 0x05}, true},
      {{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0x00, 0x00, 0xF7}, 8,
       {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0x00, 0x00, 0xF7}, false},
      {{0xF7}, 1, {0xF7}, false},
      {{0x12, 0x34}, 2, {0x12, 0x34}, false},  // data bytes go as they are
  };
  for (const Case &c : cases) {
    MidiMessage message;
    // The cast keeps the bits while the value turns negative: 0x90 goes in as -112. The comparison
    // with the received bytes below shows that nothing is lost on the way.
    for (uint8_t byte : c.bytes) message.AddItem(static_cast<signed char>(byte));
    EXPECT_EQ(Comm().SendMidiMessage(output, message), c.result);
    // Taking the messages also empties the device's record, so each case sees its own. Exactly one
    // is expected: a long message must not be split, and surplus bytes must not follow as a second
    // message.
    const std::vector<LoopbackMidiMessage> received = device->TakeReceived();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].bytes, c.received);
    EXPECT_EQ(received[0].isShort, c.isShort);
  }
  const RCPtr<LBufferT<1, 0>> buffer(new LBufferT<1, 0>(3, 0, false));
  const uint8_t noteOff[] = {0x80, 0x3C, 0x00};
  std::memcpy(buffer->GetData(), noteOff, sizeof noteOff);
  // The raw buffer gives the same result as a message object: the count of bytes sent, 3 for a
  // note-off.
  EXPECT_EQ(Comm().SendMidiBuffer(output, *buffer), 3);
  EXPECT_EQ(device->TakeReceived().size(), 1u);
}

TEST_F(MidiCommTest, SendingNothingOrToAnythingButARenderPortIsRefused) {
  const auto device = Backend().PlugDevice("TRX88");
  const RCPtr<LRefCountedObject> output = mLoopback.OpenRender(L"TRX88");
  const RCPtr<LRefCountedObject> input = mLoopback.OpenCapture(L"TRX88");
  MidiMessage note(static_cast<signed char>(0x90), 1, 2, 3, 4, 5, 6, 7);
  // The constructor fills eight bytes; cutting the count to three leaves the note-on 0x90 1 2.
  note.SetCount(3);
  // A capture port, no port and an empty message are all turned down with E_INVALIDARG before
  // anything reaches the device, as the empty record below confirms.
  EXPECT_EQ(Comm().SendMidiMessage(input, note), E_INVALIDARG);
  EXPECT_EQ(Comm().SendMidiMessage(nullptr, note), E_INVALIDARG);
  EXPECT_EQ(Comm().SendMidiMessage(output, MidiMessage()), E_INVALIDARG);
  EXPECT_TRUE(device->TakeReceived().empty());

  // From here the arguments are valid and the device itself refuses. Short and long messages both
  // have to turn that into E_FAIL, so one of each is sent.
  device->SetSendResult(MMSYSERR_NOTENABLED);
  EXPECT_EQ(Comm().SendMidiMessage(output, note), E_FAIL);
  MidiMessage sysex(static_cast<signed char>(0xF0), 1, 2, 3, 4, 5, 6, static_cast<signed char>(0xF7));
  EXPECT_EQ(Comm().SendMidiMessage(output, sysex), E_FAIL);
}

// ---- Refreshing and reopening ----

class MidiCommRefreshTest : public MidiCommTest {
 protected:
  // Sets up the second of two ways a change is reported. mInputChanges and mOutputChanges hear the
  // comm object directly, while mPosted listens on the status centre created here, which the comm
  // object has to be given before a test refreshes ports.
  void SetUp() override {
    mStatusCentre = LNotificationCenter::Create(L"midi status");
    Comm().ExchangeStatusNotificationCenter(mStatusCentre);
    mPosted->RegisterNotification(NotificationDistributorRCPtr(mStatusCentre.Get()),
                                  kNidMidiInputConnectionStatusChanged);
    mPosted->RegisterNotification(NotificationDistributorRCPtr(mStatusCentre.Get()),
                                  kNidMidiOutputConnectionStatusChanged);
  }
  // Runs before the fixture's members are destroyed, so the comm object no longer refers to the
  // status centre when that goes.
  void TearDown() override {
    mPosted->UnregisterAll();
    Comm().ExchangeStatusNotificationCenter(nullptr);
  }

  // The changes delivered directly and those posted to the status centre, which must agree.
  std::vector<Received> Changes() {
    // Posted changes wait in the centre until they are processed, so this has to come before
    // mPosted is read, or the counts would differ.
    mStatusCentre->ProcessNotifications(false);
    std::vector<Received> direct = mInputChanges->Take();
    // Input changes come first and output changes after them, whatever their order in time. The
    // tests rely on this when they take changes[0] for the input and changes[1] for the output.
    // Taking empties the recorders, so a call returns what happened since the previous one.
    for (Received &entry : mOutputChanges->Take()) direct.push_back(entry);
    std::vector<Received> posted = mPosted->Take();
    EXPECT_EQ(posted.size(), direct.size()) << "posted and delivered changes differ";
    return direct;
  }

  NotificationCenterRCPtr mStatusCentre;
  RecordingReceiverRCPtr mPosted = LRecordingReceiver::Create();
  // The initialisers of these two use mLoopback, which belongs to the base class and is therefore
  // already constructed.
  RecordingReceiverRCPtr mInputChanges =
      mLoopback.Register(kNidMidiInputConnectionStatusChanged);
  RecordingReceiverRCPtr mOutputChanges =
      mLoopback.Register(kNidMidiOutputConnectionStatusChanged);
};

TEST_F(MidiCommRefreshTest, ARefreshReportsADeviceThatWentAndCameBackOnceEach) {
  auto device = Backend().PlugDevice("TRX88");
  const RCPtr<LRefCountedObject> input = mLoopback.OpenCapture(L"TRX88");
  const RCPtr<LRefCountedObject> output = mLoopback.OpenRender(L"TRX88");
  // Opening the ports is no change of connection: the first refresh has nothing to report.
  EXPECT_EQ(Comm().RefreshPorts(), S_OK);
  EXPECT_TRUE(Changes().empty()) << "nothing changed";

  Backend().UnplugDevice(device);
  // The loss is met by each port's own refresh, which answers S_FALSE, and then once more by
  // RefreshPorts, which answers S_OK. All three calls together may give one change per port and no
  // more.
  EXPECT_EQ(Comm().RefreshCapturePort(input), S_FALSE);
  EXPECT_EQ(Comm().RefreshRenderPort(output), S_FALSE);
  EXPECT_EQ(Comm().RefreshPorts(), S_OK);
  std::vector<Received> changes = Changes();
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].name, Narrow(kNidMidiInputConnectionStatusChanged));
  EXPECT_EQ(changes[0].connected, 0);
  EXPECT_EQ(changes[0].portName, "TRX88");
  EXPECT_EQ(changes[0].source, reinterpret_cast<uintptr_t>(input.Get()));
  EXPECT_EQ(changes[1].name, Narrow(kNidMidiOutputConnectionStatusChanged));
  EXPECT_EQ(changes[1].connected, 0);

  // A new device object under the old name. The held ports have to find it by that name, and the
  // open count on the new object proves that the refresh really reopened the output.
  device = Backend().PlugDevice("TRX88");
  EXPECT_EQ(Comm().RefreshPorts(), S_OK);
  changes = Changes();
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].connected, 1);
  EXPECT_EQ(changes[1].connected, 1);
  EXPECT_EQ(device->GetOpenOutputCount(), 1);
}

TEST_F(MidiCommRefreshTest, ACapturePortReopenedAfterItsDeviceCameBackDeliversInputAgain) {
  // Reopened by a refresh, or by opening the name again while the application holds the port:
  // either way the port must be started, or the device's input would go nowhere.
  struct Case {
    const char *how;
    bool byRefresh;
  };
  for (const Case c : {Case{"refresh", true}, Case{"open by name", false}}) {
    auto device = Backend().PlugDevice("TRX88");
    const RecordingReceiverRCPtr receiver = mLoopback.Register();
    const RCPtr<LRefCountedObject> input = mLoopback.OpenCapture(L"TRX88");
    // The device goes and returns with no refresh in between, so the held port still belongs to
    // the device object that was unplugged.
    Backend().UnplugDevice(device);
    device = Backend().PlugDevice("TRX88");
    if (c.byRefresh) {
      EXPECT_EQ(Comm().RefreshCapturePort(input), S_OK) << "the device is back: no change";
    } else {
      // The application still holds the port, so opening the name must bring that same object back
      // to life, not hand out a second one.
      EXPECT_EQ(mLoopback.OpenCapture(L"TRX88").Get(), input.Get()) << c.how;
    }
    // The return value tells whether a started port took the message. Checking it first reports a
    // port that is open but not started without waiting for input that cannot come.
    if (device->SendShortMessage(0xF8) == 1) {
      EXPECT_TRUE(receiver->WaitForCount(1)) << c.how;
    } else {
      ADD_FAILURE() << c.how << ": the reopened port is not started";
    }
    // Without this the next round would have two devices named "TRX88", and the plain name would
    // be ambiguous.
    Backend().UnplugDevice(device);
    // Empties the recorders for the next round and, on the way, compares the number of posted and
    // delivered changes.
    Changes();
  }
}

TEST_F(MidiCommRefreshTest, RefreshingAnObjectOfTheWrongKindIsRefused) {
  Backend().PlugDevice("TRX88");
  const RCPtr<LRefCountedObject> input = mLoopback.OpenCapture(L"TRX88");
  const RCPtr<LRefCountedObject> output = mLoopback.OpenRender(L"TRX88");
  // Ports are passed as plain LRefCountedObject pointers, so the compiler cannot catch a mix-up of
  // the two kinds. The call has to find it at run time, and null is refused in the same way.
  EXPECT_EQ(Comm().RefreshCapturePort(output), E_INVALIDARG);
  EXPECT_EQ(Comm().RefreshRenderPort(input), E_INVALIDARG);
  EXPECT_EQ(Comm().RefreshCapturePort(nullptr), E_INVALIDARG);
}

// ---- The process's instance ----

TEST(MidiCommInstance, OneObjectPerProcessOnTheChosenBackendUntilTheLastHolderLetsGo) {
  const auto first = std::make_shared<LLoopbackMidiBackend>();
  first->PlugDevice("First");
  // The backend has to be chosen before the object is first asked for, because the object keeps
  // the one it was made with.
  SetMidiCommBackend(first);
  RCPtr<LMidiCommInterface> comm = GetMidiCommInterface();
  EXPECT_EQ(GetMidiCommInterface().Get(), comm.Get());
  Array<String> names;
  Array<uint32_t> second;
  comm->GetCapturePortNames(names, second);
  EXPECT_EQ(Narrowed(names), (std::vector<std::string>{"First"}));

  // Let go by its last holder, the object goes; the next one comes from the backend chosen now.
  const auto next = std::make_shared<LLoopbackMidiBackend>();
  next->PlugDevice("Next");
  SetMidiCommBackend(next);
  // The reference must be dropped in a statement of its own. In the assignment below the right
  // side is evaluated first, while comm would still hold the old object, so the call would return
  // that one, still on the first backend.
  comm = nullptr;
  comm = GetMidiCommInterface();
  comm->GetCapturePortNames(names, second);
  EXPECT_EQ(Narrowed(names), (std::vector<std::string>{"Next"}));
  // The instance and the chosen backend belong to the whole process, so both are given up here for
  // the sake of tests that run later.
  comm = nullptr;
  SetMidiCommBackend(nullptr);
}

}  // namespace
}  // namespace ZR
