// The native window on a fake backend: how the backend's events reach the root window, the
// window services, painting, sizing, the modal loop, file drags and the window's lifetime.
#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/Notification/NotificationClient.h"
#include "ZRFramework/Renderer/Gdi/GDIRenderer.h"
#include "ZRFramework/System/OSWindow.h"
#include "tests/support/FakeWindowBackend.h"
#include "tests/support/RecordingRootWindow.h"
#include "tests/support/WindowAppServicesDouble.h"

namespace ZR {
namespace {

using Testing::CFakeWindowBackend;
using Testing::CWindowAppServicesDouble;
using Testing::LRecordingRootWindow;
using Calls = std::vector<std::string>;

// GDK's modifier state bits and key values, as the backend passes them on.
constexpr uint32_t kGdkShift = 1 << 0;
constexpr uint32_t kGdkControl = 1 << 2;
// GDK reports the Alt key as its Mod1 bit, which is bit 3.
constexpr uint32_t kGdkAlt = 1 << 3;
constexpr uint32_t kGdkSuper = 1 << 26;
// Key values of the modifier keys on the left-hand side; the key test presses them to see which
// side the window records.
constexpr uint32_t kShiftL = 0xffe1;
constexpr uint32_t kControlL = 0xffe3;
constexpr uint32_t kAltL = 0xffe9;

Platform::SGdkKeyInput Key(uint32_t keyval, uint16_t keycode, uint32_t state, bool pressed,
                           uint32_t virtualKey) {
  return {keyval, keycode, state, pressed, virtualKey};
}

// Starts every test with one complete window, made first and without an owner, which the tests
// below treat as the main window. Events go in through the backend's sink, and what they cause is
// read from the root window's recorded calls, the backend's fields and the services double.
class OSWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<CFakeWindowBackend>();
    // Taken before the move: the window owns the backend from then on, so this pointer is good
    // only as long as the window lives.
    mBackend = backend.get();
    mWindow = RCPtr<OSWindow>(new OSWindow(std::move(backend)));
    SWindowCreateParams params;
    params.title = L"Fenêtre";
    ASSERT_TRUE(mWindow->CreateEx(params));
    ASSERT_EQ(mWindow->Create(nullptr), S_OK);
    ASSERT_EQ(mServices.mMade.size(), 1U);
    // The services double makes the root window while Create runs and keeps it in mMade, so the
    // newest entry belongs to the window just created.
    mRoot = mServices.mMade.back();
    // Drops what creation itself recorded, so that tests can compare the whole list with the calls
    // they cause.
    mRoot->mCalls.clear();
  }
  void TearDown() override {
    // DeleteWindow only lists the window for release, so the references are dropped next and the
    // list is emptied last. The list and the count of live windows belong to the process, and a
    // window left behind would upset the counts in the next test.
    mWindow->DeleteWindow();
    mWindow = nullptr;
    mRoot = nullptr;
    OSWindow::ReleaseDeletedWindows();
  }

  Platform::IWindowEventSink &Sink() { return *mBackend->mSink; }
  // A second window, owned by the first unless told otherwise.
  RCPtr<OSWindow> MakeWindow(CFakeWindowBackend *&backend, void *parent) {
    // The process's list holds the window too, so letting go of the returned reference does not
    // end it. A caller has to delete it or let a close or a modal loop do so.
    auto owned = std::make_unique<CFakeWindowBackend>();
    backend = owned.get();
    RCPtr<OSWindow> window(new OSWindow(std::move(owned)));
    SWindowCreateParams params;
    params.parent = parent;
    EXPECT_TRUE(window->CreateEx(params));
    window->Create(nullptr);
    return window;
  }

  CWindowAppServicesDouble mServices;
  // Placed after mServices, whose address it takes, and before mWindow, so that the services are
  // installed while a window is made.
  CAutoApplicationServices mInstalled{&mServices};
  CFakeWindowBackend *mBackend = nullptr;
  RCPtr<OSWindow> mWindow;
  RCPtr<LRecordingRootWindow> mRoot;
};

TEST_F(OSWindowTest, CreationMakesTheRootWindowListsItAndReportsTheWindowsPlace) {
  auto backend = std::make_unique<CFakeWindowBackend>();
  CFakeWindowBackend *fake = backend.get();
  RCPtr<OSWindow> window(new OSWindow(std::move(backend)));
  SWindowCreateParams params;
  params.title = L"Fenêtre";
  params.frame = {10, 20, 300, 200};
  ASSERT_TRUE(window->CreateEx(params));
  EXPECT_EQ(fake->mRequest.title, "Fenêtre");
  EXPECT_EQ(fake->mRequest.frame.width, 300);
  EXPECT_EQ(ToUtf8(window->GetClassName()), "ZRFrameworkWindow");
  // The fixture's window and this one.
  EXPECT_EQ(OSWindow::GetLiveWindowCount(), 2U);

  RegisterGDIRenderer();
  // Takes the place of the Create call used in the fixture: it makes the root window as well, and
  // a renderer with its context.
  ASSERT_EQ(window->CreateRenderer(kRendererTypeGDI), S_OK);
  EXPECT_EQ(fake->mTimerPeriod, 0U) << "a timer without timed work";
  EXPECT_TRUE(fake->mFileDropEnabled);
  ASSERT_FALSE(window->GetRenderer().IsNull());
  ASSERT_FALSE(window->GetRenderContext().IsNull());
  // 400 is the fake's own client width, not the 300 asked for above: the viewport follows what the
  // backend reports and not the request.
  EXPECT_EQ(window->GetRenderContext()->GetViewport().width, 400);
  EXPECT_EQ(window->GetRenderContext()->GetWindowHandle(), static_cast<void *>(fake));
  ASSERT_EQ(mServices.mRootWindows.size(), 2U);
  EXPECT_EQ(mServices.mRootWindows[1].Get(), window->GetRootWindow().Get());
  EXPECT_EQ(mServices.mMade.back()->mCalls,
            Calls({"window-rect (100,200,420,330) (0,0,1600,1200)"}));

  // Deleting lists the window for release; letting go of it takes its root window out of the
  // application's list.
  IRootWindow *root = window->GetRootWindow().Get();
  window->DeleteWindow();
  window = nullptr;
  // The backend can still be read although the local reference is gone, because the deleted window
  // stays alive in the release list until ReleaseDeletedWindows runs.
  EXPECT_EQ(fake->mDestroyCount, 1);
  EXPECT_EQ(OSWindow::ReleaseDeletedWindows(), 1U);
  ASSERT_EQ(mServices.mRemoved.size(), 1U);
  // The root window may be gone by now, so the pointer is compared and not followed.
  EXPECT_EQ(mServices.mRemoved[0], root);
  EXPECT_EQ(OSWindow::GetLiveWindowCount(), 1U);
}

TEST_F(OSWindowTest, AWindowThatCannotBeMadeIsNotListed) {
  auto backend = std::make_unique<CFakeWindowBackend>();
  backend->mCreateSucceeds = false;
  RCPtr<OSWindow> window(new OSWindow(std::move(backend)));
  EXPECT_FALSE(window->CreateEx(SWindowCreateParams()));
  // Only the fixture's window is counted: a failed CreateEx must not leave an entry behind.
  EXPECT_EQ(OSWindow::GetLiveWindowCount(), 1U);
  // Without a system window the services answer as for a window that is gone.
  EXPECT_EQ(window->SetTitle(L"x"), E_FAIL);
  EXPECT_EQ(window->BringToTop(), E_FAIL);
  EXPECT_EQ(window->SetTopMost(true), E_FAIL);
  EXPECT_EQ(window->SetFocus(), E_FAIL);
  EXPECT_EQ(window->Redraw(), E_FAIL);
  EXPECT_EQ(window->GetNativeHandle(), nullptr);
  EXPECT_FALSE(window->IsActive());
  // Filled beforehand so that an untouched rectangle can be told from an emptied one:
  // GetClientArea reports success, yet the width is still 3.
  RectT<int32_t> area{1, 2, 3, 4};
  EXPECT_EQ(window->GetClientArea(area), S_OK);
  EXPECT_EQ(area.width, 3);
}

TEST_F(OSWindowTest, WheelTurnsGiveOneEventPerCollectedNotchAndKeepTheRest) {
  struct Case {
    const char *label;
    bool horizontal;
    std::vector<int32_t> deltas;
    Calls wheels;
  };
  // A notch is 120. A single event of 240 gives one wheel call, not two; 50 + 50 + 50 = 150 passes
  // the mark once; 100 - 100 + 100 ends at 100 and gives none. The first number of a call is the
  // direction: 1 and 0 for vertical turns with positive and negative deltas, 3 and 2 for
  // horizontal ones.
  const Case cases[] = {
      {"two notches in one event", false, {240}, {"wheel 1 (5,6) 0x8"}},
      {"three small turns", false, {50, 50, 50}, {"wheel 1 (5,6) 0x8"}},
      {"down", false, {-120, -130}, {"wheel 0 (5,6) 0x8", "wheel 0 (5,6) 0x8"}},
      {"left", true, {-240}, {"wheel 2 (5,6) 0x8"}},
      {"right", true, {120}, {"wheel 3 (5,6) 0x8"}},
      {"back and forth", false, {100, -100, 100}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    CFakeWindowBackend *backend = nullptr;
    // A new window for each case, since a window keeps the part of a notch left over and would
    // carry it into the next case.
    RCPtr<OSWindow> window = MakeWindow(backend, nullptr);
    LRecordingRootWindow *root = mServices.mMade.back().Get();
    for (int32_t delta : c.deltas) backend->mSink->OnScroll(c.horizontal, delta, {5, 6}, 0x8);
    EXPECT_EQ(root->CallsOf("wheel"), c.wheels);
    window->DeleteWindow();
  }
}

TEST_F(OSWindowTest, TheWheelKeepsTheRemainderOfThreeSmallTurns) {
  for (int i = 0; i < 3; ++i) Sink().OnScroll(false, 50, {1, 1}, 0);
  // 30 were left: 90 more make the next notch.
  Sink().OnScroll(false, 89, {1, 1}, 0);
  // 3 x 50 = 150 gave one notch and left 30; 30 + 89 = 119 is still one short, so the count stays
  // at one.
  EXPECT_EQ(mRoot->CallsOf("wheel").size(), 1U);
  Sink().OnScroll(false, 1, {1, 1}, 0);
  // 119 + 1 = 120 completes the second notch.
  EXPECT_EQ(mRoot->CallsOf("wheel").size(), 2U);
}

TEST_F(OSWindowTest, KeysBecomeKeyCodesWithSidesAndRepeats) {
  struct Step {
    Platform::SGdkKeyInput key;
    const char *dispatched;  // nullptr: nothing
  };
  struct Case {
    const char *label;
    std::vector<Step> steps;
  };
  // In the expected codes the virtual key sits in bits 16 to 23, 0x20000000 marks a press with a
  // virtual key, and 0x02000000, 0x01000000 and 0x04000000 stand for Shift, Ctrl and Alt. The
  // second number collects the sides: 0x1, 0x4 and 0x10 for the left keys, so left Ctrl with left
  // Alt gives 0x14. The last number is 1 for a repeat and for a release. A modifier's own press
  // comes with a state that lacks it, yet its code already has its bit.
  const Case cases[] = {
      {"a first press, its repeat and its release",
       {{Key('a', 38, 0, true, 0x41), "key 0x20410000 0x0 0"},
        {Key('a', 38, 0, true, 0x41), "key 0x20410000 0x0 1"},
        {Key('a', 38, 0, false, 0x41), "key 0x410000 0x0 1"}}},
      {"left Shift with a letter",
       {{Key(kShiftL, 50, 0, true, 16), "key 0x22100000 0x1 0"},
        {Key('A', 38, kGdkShift, true, 0x41), "key 0x22410000 0x1 0"}}},
      {"Ctrl and Alt with a key without virtual key",
       {{Key(kControlL, 37, 0, true, 17), "key 0x21110000 0x4 0"},
        {Key(kAltL, 64, kGdkControl, true, 18), "key 0x25120000 0x14 0"},
        {Key(0xfe03, 92, kGdkControl | kGdkAlt, true, 0), "key 0x5000000 0x14 0"}}},
      {"Ctrl alone with a key without virtual key",
       {{Key(kControlL, 37, 0, true, 17), "key 0x21110000 0x4 0"},
        {Key(0xfe03, 92, kGdkControl, true, 0), nullptr}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    CFakeWindowBackend *backend = nullptr;
    // Held keys and their sides are remembered per window, so each case needs one without history.
    RCPtr<OSWindow> window = MakeWindow(backend, nullptr);
    LRecordingRootWindow *root = mServices.mMade.back().Get();
    for (const Step &step : c.steps) {
      // The size before the event shows that a step causes exactly one call, or none where nullptr
      // is expected.
      const size_t before = root->mCalls.size();
      backend->mSink->OnKey(step.key);
      if (step.dispatched == nullptr) {
        EXPECT_EQ(root->mCalls.size(), before);
      } else {
        ASSERT_EQ(root->mCalls.size(), before + 1);
        EXPECT_EQ(root->mCalls.back(), step.dispatched);
      }
    }
    window->DeleteWindow();
  }
}

TEST_F(OSWindowTest, TypedTextGivesOneCharacterEventPerCodePoint) {
  struct Case {
    const char *label;
    const char *text;
    uint32_t state;
    std::vector<uint32_t> codes;
  };
  // The low 16 bits hold the character and the high ones the modifiers: C3 A9 becomes 0xE9, E2 82
  // AC becomes 0x20AC, and Shift with Q gives 0x02000000 + 0x51. With Ctrl, the letter a (0x61)
  // turns into the control character 1. The four-byte character at the end of the first text is
  // left out, without disturbing those before it.
  const Case cases[] = {
      // Above U+FFFF nothing fits the 16-bit character of a key code.
      {"plain, accented, euro and beyond the basic plane", "h\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
       0, {0x68, 0xE9, 0x20AC}},
      {"with Shift", "Q", kGdkShift, {0x02000051}},
      {"a control character with Ctrl", "a", kGdkControl, {0x01000001}},
      {"nothing with the Windows key", "a", kGdkSuper, {}},
      {"nothing with Alt", "a", kGdkAlt, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    mRoot->mKeys.clear();
    Sink().OnText(c.text, c.state);
    std::vector<uint32_t> codes;
    for (const KeyCode &key : mRoot->mKeys) codes.push_back(key.code);
    EXPECT_EQ(codes, c.codes);
  }
}

TEST_F(OSWindowTest, ASecondPressWithinTheLimitsIsADoubleClickAndAThirdStartsOver) {
  struct Press {
    uint32_t button;
    PointT<int32_t> point;
    uint32_t time;
    int32_t action;
  };
  struct Case {
    const char *label;
    std::vector<Press> presses;
  };
  // The last number is the expected action, 0 for a plain press and 2 for a double click. 300 ms
  // and a shift of (2,3) still count as double; 401 ms, or 6 pixels sideways, do not. The third
  // press comes only 200 ms after the second and is plain all the same, because a double click
  // uses up the press before it.
  const Case cases[] = {
      {"double then plain", {{1, {10, 10}, 1000, 0}, {1, {12, 13}, 1300, 2}, {1, {12, 13}, 1500, 0}}},
      {"too late", {{1, {10, 10}, 1000, 0}, {1, {10, 10}, 1401, 0}}},
      {"too far", {{1, {10, 10}, 1000, 0}, {1, {16, 10}, 1100, 0}}},
      {"another button", {{1, {10, 10}, 1000, 0}, {4, {10, 10}, 1100, 0}}},
      {"middle button", {{2, {10, 10}, 1000, 0}, {2, {10, 10}, 1100, 2}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    CFakeWindowBackend *backend = nullptr;
    RCPtr<OSWindow> window = MakeWindow(backend, nullptr);
    LRecordingRootWindow *root = mServices.mMade.back().Get();
    root->mCalls.clear();
    Calls expected;
    for (const Press &press : c.presses) {
      backend->mSink->OnButtonPress(press.button, press.point, 0x1, press.time);
      backend->mSink->OnButtonRelease(press.button, press.point, 0x1);
      expected.push_back("button " + std::to_string(press.action) + " " +
                         std::to_string(press.button) + " 0x1 (" + std::to_string(press.point.x) +
                         "," + std::to_string(press.point.y) + ")");
    }
    Calls presses;
    for (const std::string &call : root->CallsOf("button")) {
      // Drops the releases, which are recorded as action 1. The action comes right after the word,
      // so eight characters tell a release from a press whatever the button is.
      if (call.compare(0, 8, "button 1") != 0) presses.push_back(call);
    }
    EXPECT_EQ(presses, expected);
    window->DeleteWindow();
  }
}

TEST_F(OSWindowTest, APressTakesTheFocusWhenNoControlHasIt) {
  Sink().OnButtonPress(1, {1, 1}, 0, 10);
  EXPECT_EQ(mBackend->mGrabFocusCount, 1);
  mRoot->mHasFocusControl = true;
  Sink().OnButtonPress(1, {1, 1}, 0, 1000);
  // Still one: once a control has the focus, a press must not ask for the window's focus again.
  EXPECT_EQ(mBackend->mGrabFocusCount, 1);
}

TEST_F(OSWindowTest, TheCaptureStaysAfterAReleaseInsideAndGoesWhenThePointerLeaves) {
  // Lets the window count as the active one, which matters further down when the pointer comes
  // back and the capture is taken again.
  mBackend->mActiveWindow = mBackend->Handle();
  Sink().OnButtonPress(1, {50, 60}, 0, 10);
  EXPECT_TRUE(mWindow->IsCaptured());
  Sink().OnButtonRelease(1, {50, 60}, 0);
  EXPECT_TRUE(mWindow->IsCaptured());
  // Moving off the window with no button held lets go.
  Sink().OnMotion({450, 60}, 0);
  EXPECT_FALSE(mWindow->IsCaptured());
  // The client area is 400 wide, so x = 450 is outside. The root window hears of the lost capture
  // before it gets the move, and the release inside at (50,60) brought no loss.
  EXPECT_EQ(mRoot->mCalls, Calls({"button 0 1 0x0 (50,60)", "button 1 1 0x0 (50,60)",
                                  "capture-lost", "move (450,60) 0x0"}));
  // Back over the active window: the window takes the capture again.
  Sink().OnMotion({40, 60}, 0);
  EXPECT_TRUE(mWindow->IsCaptured());
  // A leave with no button held lets go as well.
  Sink().OnLeave({-1, 60});
  EXPECT_FALSE(mWindow->IsCaptured());
}

TEST_F(OSWindowTest, AReleaseOutsideReportsTheReleaseThenLetsGo) {
  Sink().OnButtonPress(4, {50, 60}, 0, 10);
  Sink().OnMotion({500, 70}, 0);  // a button is held: the capture stays
  EXPECT_TRUE(mWindow->IsCaptured());
  Sink().OnButtonRelease(4, {500, 70}, 0);
  EXPECT_FALSE(mWindow->IsCaptured());
  // The reverse order of a move outside: the release is delivered while the capture still holds,
  // so the control that got the press also sees its end, and only then is the capture lost.
  EXPECT_EQ(mRoot->mCalls, Calls({"button 0 4 0x0 (50,60)", "move (500,70) 0x0",
                                  "button 1 4 0x0 (500,70)", "capture-lost"}));
}

TEST_F(OSWindowTest, WhileCapturedThePointerAndButtonsAreThoseOfTheLastEvent) {
  // Deliberately differs from the press below, so that the answers show their source: 20 comes
  // from the event, 300 from the system.
  mBackend->mPointer = {300, 300};
  mBackend->mPointerButtons = 0;
  Sink().OnButtonPress(1, {20, 30}, 0, 10);
  PointT<int32_t> position;
  EXPECT_EQ(mWindow->GetCursorPosition(position).x, 20);
  // The pressed button counts as held although the backend reports none.
  EXPECT_EQ(mWindow->GetMouseButtons(), 1U);
  Sink().OnGrabBroken();
  EXPECT_FALSE(mWindow->IsCaptured());
  EXPECT_EQ(mRoot->mCalls.back(), "capture-lost");
  // Without the capture the system says.
  EXPECT_EQ(mWindow->GetCursorPosition(position).x, 300);
  EXPECT_EQ(mWindow->GetMouseButtons(), 0U);
}

TEST_F(OSWindowTest, LosingTheFocusLetsGoOfCaptureHoverAndHeldKeys) {
  // Its release never arrives in this test, as happens when the focus moves away while the key is
  // down.
  Sink().OnKey(Key(kShiftL, 50, 0, true, 16));
  Sink().OnButtonPress(1, {5, 5}, 0, 10);
  mRoot->mCalls.clear();
  Sink().OnFocusChange(false);
  EXPECT_EQ(mRoot->mCalls, Calls({"capture-lost", "reset-hover"}));
  // The Shift release went to another window: the sides start afresh.
  Sink().OnKey(Key('b', 56, kGdkShift, true, 0x42));
  // GDK's state still says Shift, but sides are learned from the key presses themselves and were
  // forgotten with the focus, so no side is claimed.
  EXPECT_EQ(mRoot->mKeys.back().sides, 0U);
  Sink().OnFocusChange(true);
  EXPECT_EQ(mRoot->mCalls.back(), "restore-focus");
}

TEST_F(OSWindowTest, APressMakesTheWindowActiveBeforeTheSystemSaysSo) {
  CFakeWindowBackend *backend = nullptr;
  RCPtr<OSWindow> second = MakeWindow(backend, nullptr);
  // Just an address that belongs to neither window. With no active window at all, the main window
  // would count as active by a rule of its own, which would blur this test.
  void *somethingElse = &mServices;
  mBackend->mActiveWindow = somethingElse;
  backend->mActiveWindow = somethingElse;
  EXPECT_FALSE(second->IsActive());
  backend->mSink->OnButtonPress(1, {1, 1}, 0, 10);
  // The backend still names something else as active: the press itself is what makes the window
  // count as active.
  EXPECT_TRUE(second->IsActive());
  // A press on another window moves it there.
  Sink().OnButtonPress(1, {1, 1}, 0, 20);
  EXPECT_FALSE(second->IsActive());
  EXPECT_TRUE(mWindow->IsActive());
  backend->mSink->OnFocusChange(false);
  second->DeleteWindow();
}

TEST_F(OSWindowTest, TheMainWindowWithoutOwnerCountsAsActiveWhileNothingIs) {
  CFakeWindowBackend *backend = nullptr;
  RCPtr<OSWindow> second = MakeWindow(backend, nullptr);
  // No backend has named an active window yet, so the main window stands in; the second window,
  // though it has no owner either, does not.
  EXPECT_TRUE(mWindow->IsActive());
  EXPECT_FALSE(second->IsActive());
  backend->mActiveWindow = backend->Handle();
  EXPECT_TRUE(second->IsActive());
  second->DeleteWindow();
}

TEST_F(OSWindowTest, ServicesConvertPointsAndPassRequestsOn) {
  PointT<int32_t> out;
  // The client area's origin is at (110,220) on the screen, the frame's (100,200) plus a border of
  // 10 and a top of 20, so (115,230) becomes (5,10).
  EXPECT_EQ(mWindow->ScreenToClientPoint(out, {115, 230}).y, 10);
  EXPECT_EQ(out.x, 5);
  // The same variable is source and target, so the conversion must read the point before it
  // overwrites it.
  mWindow->ClientToScreenPoint(out, out);
  EXPECT_EQ(out.x, 115);
  EXPECT_EQ(out.y, 230);

  RectT<int32_t> area;
  EXPECT_EQ(mWindow->GetClientArea(area), S_OK);
  EXPECT_EQ(area.width, 400);
  EXPECT_EQ(area.height, 300);
  // An iconified window has an empty client area, whatever size the backend still reports.
  mBackend->mState.iconified = true;
  mWindow->GetClientArea(area);
  EXPECT_EQ(area.width, 0);
  EXPECT_EQ(area.height, 0);
  mBackend->mState.iconified = false;

  EXPECT_EQ(mWindow->SetTitle(L"Titel ü"), S_OK);
  EXPECT_EQ(mBackend->mTitle, "Titel ü");
  mWindow->InvalidateAll();
  mWindow->InvalidateArea({1, 2, 3, 4});
  EXPECT_EQ(mBackend->mInvalidations, Calls({"all", "(1,2,3,4)"}));
  EXPECT_EQ(mWindow->SetTopMost(true), S_OK);
  EXPECT_TRUE(mBackend->mKeepAbove);
  // The answer tells whether the window was visible before the call, not whether the call worked:
  // false at the first show, then true when the shown window is hidden.
  EXPECT_FALSE(mWindow->Show(Platform::SW_SHOWNORMAL));
  EXPECT_TRUE(mWindow->Show(Platform::SW_HIDE));
  mBackend->mDpi = 144;
  uint32_t dpiX = 0;
  uint32_t dpiY = 0;
  EXPECT_EQ(mWindow->GetDpi(dpiX, dpiY), S_OK);
  EXPECT_EQ(dpiX, 144U);
  EXPECT_EQ(mWindow->GetNativeHandle(), mBackend->Handle());
}

TEST_F(OSWindowTest, SettingTheCursorAlreadySetChangesNothing) {
  // The window treats a cursor as an opaque handle, so two distinct addresses are all that is
  // needed.
  int wait = 0;
  int hand = 0;
  EXPECT_EQ(mWindow->SetCursor(&wait), nullptr);
  // Returns the cursor that was set before, here the same one, and the backend's count stays at 1
  // because nothing had to change.
  EXPECT_EQ(mWindow->SetCursor(&wait), &wait);
  EXPECT_EQ(mBackend->mCursorCalls, 1);
  EXPECT_EQ(mWindow->SetCursor(&hand), &wait);
  EXPECT_EQ(mBackend->mCursor, &hand);
  EXPECT_EQ(mBackend->mCursorCalls, 2);
}

// Paints into an image surface standing for the window, through the cairo renderer.
class OSWindowPaintTest : public OSWindowTest {
 protected:
  void SetUp() override {
    OSWindowTest::SetUp();
    // The renderer type has to be registered before MakeWindowWithRenderer asks for it by its
    // number.
    RegisterGDIRenderer();
    mTarget = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 300);
    mContext = cairo_create(mTarget);
    // A window made with a renderer; its root window paints red.
    CFakeWindowBackend *backend = nullptr;
    mPainted = MakeWindowWithRenderer(backend);
    mPaintedBackend = backend;
    mPaintedRoot = mServices.mMade.back().Get();
    mPaintedRoot->mPaintColor = true;
    // Matches the surface and the backend's client area, so that a paint of the root window fills
    // the whole target.
    mPaintedRoot->mClientSize = {400, 300};
  }
  void TearDown() override {
    // The window goes before the cairo objects, and the base class comes last because its TearDown
    // empties the release list in which this window now waits.
    mPainted->DeleteWindow();
    mPainted = nullptr;
    cairo_destroy(mContext);
    cairo_surface_destroy(mTarget);
    OSWindowTest::TearDown();
  }
  RCPtr<OSWindow> MakeWindowWithRenderer(CFakeWindowBackend *&backend) {
    auto owned = std::make_unique<CFakeWindowBackend>();
    backend = owned.get();
    RCPtr<OSWindow> window(new OSWindow(std::move(owned)));
    EXPECT_TRUE(window->CreateEx(SWindowCreateParams()));
    // Replaces the plain Create of the other helper, since OnDraw needs a renderer to paint with.
    EXPECT_EQ(window->CreateRenderer(kRendererTypeGDI), S_OK);
    return window;
  }
  void Draw(const RectT<int32_t> &extents) {
    // Sends one rectangle both as the region to draw and as its extents, as for a simple expose.
    mPaintedBackend->mSink->OnDraw({extents}, extents, mContext);
  }
  uint32_t Pixel(int x, int y) {
    // Cairo may still hold back drawing, so the surface is flushed before its memory is read. Rows
    // are a stride apart, which can be more than 4 x width, and a pixel is a 32-bit number in the
    // order alpha, red, green, blue: opaque red is 0xFFFF0000.
    cairo_surface_flush(mTarget);
    const unsigned char *data = cairo_image_surface_get_data(mTarget);
    return *reinterpret_cast<const uint32_t *>(data + y * cairo_image_surface_get_stride(mTarget) +
                                               4 * x);
  }

  cairo_surface_t *mTarget = nullptr;
  cairo_t *mContext = nullptr;
  RCPtr<OSWindow> mPainted;
  CFakeWindowBackend *mPaintedBackend = nullptr;
  LRecordingRootWindow *mPaintedRoot = nullptr;
};

TEST_F(OSWindowPaintTest, AWholeAreaPaintDrawsEverythingAndAnExposeAloneDrawsNothing) {
  Draw({0, 0, 400, 300});
  ASSERT_EQ(mPaintedRoot->mPaints.size(), 1U);
  EXPECT_EQ(mPaintedRoot->mPaints[0], "(0,0,400,300)");
  EXPECT_EQ(Pixel(200, 150), 0xFFFF0000U);

  // Uncovering a part of the window: nothing is drawn, the part is copied from the surface.
  cairo_set_source_rgb(mContext, 0, 0, 1);
  // Covers the target in blue, so that pixels copied from the window's own surface stand out from
  // those left alone.
  cairo_paint(mContext);
  // If the root window did paint during the expose, green would show up in place of red.
  mPaintedRoot->mColor = ColorRGBA(0.0F, 1.0F, 0.0F, 1.0F);
  Draw({10, 10, 50, 50});
  ASSERT_EQ(mPaintedRoot->mPaints.size(), 2U);
  // The root window is called, but with an empty dirty area, because the program invalidated
  // nothing.
  EXPECT_EQ(mPaintedRoot->mPaints[1], "");
  EXPECT_EQ(Pixel(20, 20), 0xFFFF0000U);
  // Outside the exposed rectangle the blue stays: the copy is limited to what the system asked
  // for.
  EXPECT_EQ(Pixel(100, 100), 0xFF0000FFU);
  EXPECT_EQ(mPaintedRoot->mPaints.size(), 2U);
}

TEST_F(OSWindowPaintTest, WhatTheProgramMadeDirtyIsPaintedAndCopied) {
  Draw({0, 0, 400, 300});
  mPaintedRoot->mColor = ColorRGBA(0.0F, 1.0F, 0.0F, 1.0F);
  mPaintedRoot->InvalidateRect({30, 40, 20, 10});
  EXPECT_EQ(mPaintedBackend->mInvalidations.back(), "(30,40,20,10)");
  Draw({30, 40, 20, 10});
  // The rectangle is given as x, y, width and height but recorded by its edges: 30 + 20 = 50 and
  // 40 + 10 = 50.
  EXPECT_EQ(mPaintedRoot->mPaints.back(), "(30,40,50,50)");
  EXPECT_EQ(Pixel(35, 45), 0xFF00FF00U);
  // Five pixels left of the dirty rectangle the old red remains, although the root window now
  // paints green.
  EXPECT_EQ(Pixel(25, 45), 0xFFFF0000U);
}

TEST_F(OSWindowPaintTest, AfterAResizeTheWholeAreaIsPainted) {
  Draw({0, 0, 400, 300});
  // The backend's size is changed along with the event, so that a window asking for its client
  // area gets the same answer as the event gave.
  mPaintedBackend->mClientSize = {500, 350};
  mPaintedBackend->mSink->OnSize({500, 350});
  EXPECT_EQ(mPaintedRoot->CallsOf("relayout"), Calls({"relayout 500x350"}));
  EXPECT_TRUE(mPaintedRoot->GetRepaintAllFlag());
  EXPECT_EQ(mPainted->GetRenderContext()->GetViewport().width, 500);
  // The system asks for the new strip only; the program paints everything.
  mPaintedBackend->mSink->OnDraw({{400, 0, 100, 350}}, {400, 0, 100, 350}, mContext);
  // The strip starts at x = 400, beyond the 400 pixels of the test's target, so the recorded area
  // is compared here and no pixels.
  EXPECT_EQ(mPaintedRoot->mPaints.back(), "(0,0,500,350)");
  EXPECT_FALSE(mPaintedRoot->GetRepaintAllFlag());
}

TEST_F(OSWindowTest, SizesOutsideTheRootControlsLimitsAreAskedBack) {
  mRoot->mMinSize = {200, 150};
  mRoot->mMaxSize = {800, 600};
  Sink().OnSize({100, 400});
  // The window is laid out at the size it has got, 100 x 400, even though another size is being
  // asked for.
  EXPECT_EQ(mRoot->mCalls, Calls({"relayout 100x400", "repaint-all 1"}));
  ASSERT_EQ(mBackend->mSizeRequests.size(), 1U);
  // Only the side outside its limits changes: 100 is raised to the minimum of 200, while 400 lies
  // between 150 and 600 and stays.
  EXPECT_EQ(mBackend->mSizeRequests[0].width, 200);
  EXPECT_EQ(mBackend->mSizeRequests[0].height, 400);
  Sink().OnSize({300, 400});
  // 300 x 400 is within the limits. Asking again here would make each size event cause another
  // one.
  EXPECT_EQ(mBackend->mSizeRequests.size(), 1U);

  // An iconified window is not laid out.
  mRoot->mCalls.clear();
  mBackend->mState.iconified = true;
  Sink().OnSize({300, 400});
  EXPECT_TRUE(mRoot->mCalls.empty());
}

TEST_F(OSWindowTest, AdjustingASizingRectKeepsLeftAndTopAndTheFrame) {
  // Frame 420 x 330 around a client of 400 x 300.
  mRoot->mMinSize = {250, 200};
  RectT<int32_t> rect{30, 40, 120, 90};
  mWindow->AdjustSizingRect(rect);
  EXPECT_EQ(rect.x, 30);
  EXPECT_EQ(rect.y, 40);
  // The limits apply to the client area, so the frame's share is added: 420 - 400 = 20 across and
  // 330 - 300 = 30 down turn the minimum of 250 x 200 into 270 x 230.
  EXPECT_EQ(rect.width, 270);
  EXPECT_EQ(rect.height, 230);
  RectT<int32_t> inside{30, 40, 500, 400};
  mWindow->AdjustSizingRect(inside);
  EXPECT_EQ(inside.width, 500);
}

TEST_F(OSWindowTest, AMoveFromPartlyOffTheScreenRepaintsEverythingAtTheNextMove) {
  // Fifty pixels lie left of the screen, whose area starts at 0.
  mBackend->mFrame = {-50, 10, 420, 330};
  Sink().OnMove();
  EXPECT_EQ(mRoot->mCalls, Calls({"window-rect (-50,10,420,330) (0,0,1600,1200)"}));
  mBackend->mFrame = {50, 10, 420, 330};
  Sink().OnMove();
  // The repaint is decided by where the window came from: it was partly off the screen at the move
  // before.
  EXPECT_EQ(mRoot->CallsOf("repaint-all"), Calls({"repaint-all 1"}));
  mRoot->mCalls.clear();
  Sink().OnMove();
  // The previous place was wholly on the screen, so this move repaints nothing.
  EXPECT_TRUE(mRoot->CallsOf("repaint-all").empty());
}

// Receives what the application's notification centre delivers.
class LNameRecorder final : public LNotificationClient {
 public:
  void ReceiveNotification(const NotificationDistributorRCPtr &,
                           const ConstNotificationRCPtr &notification) override {
    mNames.push_back(ToUtf8(notification->GetName()));
  }
  std::vector<std::string> mNames;
};

TEST_F(OSWindowTest, ClosingTheMainWindowAsksTheApplicationToEndAndKeepsTheWindow) {
  const RCPtr<LNameRecorder> recorder(new LNameRecorder());
  const NotificationCenterRCPtr center = GetApplicationNotificationCenter();
  recorder->RegisterNotification(center, L"NID_APP_EXIT_REQ");
  Sink().OnCloseRequest();
  // The main window's root window is not told to close; the request goes to the application, which
  // decides.
  EXPECT_TRUE(mRoot->mCalls.empty());
  EXPECT_TRUE(mBackend->Exists());
  // No loop runs in this test, so the centre's waiting notifications are delivered by hand.
  center->ProcessNotifications(false);
  EXPECT_EQ(recorder->mNames, std::vector<std::string>({"NID_APP_EXIT_REQ"}));
  recorder->UnregisterAll();

  // Another window's root window is asked to close.
  CFakeWindowBackend *backend = nullptr;
  RCPtr<OSWindow> second = MakeWindow(backend, nullptr);
  backend->mSink->OnCloseRequest();
  EXPECT_EQ(mServices.mMade.back()->mCalls.back(), "close");
  EXPECT_TRUE(backend->Exists());
  second->DeleteWindow();
}

TEST_F(OSWindowTest, AWindowClosingItselfFromACallbackStaysUntilTheCallbackEnds) {
  CFakeWindowBackend *backend = nullptr;
  RCPtr<OSWindow> second = MakeWindow(backend, nullptr);
  LRecordingRootWindow *root = mServices.mMade.back().Get();
  // Kept as an address only, to recognise the root window in mRemoved after it has been taken out.
  IRootWindow *rootWindow = second->GetRootWindow().Get();
  second = nullptr;  // only the process's list holds it now
  bool rootStillListed = false;
  root->mOnCall = [&](const std::string &call) {
    if (call != "close") return;
    // As the control base's root window does: it ends the window, which runs no modal loop.
    root->GetWindowServices()->EndModal(0);
    // The callback is still running inside the window, so nothing may be released yet.
    EXPECT_TRUE(mServices.mRemoved.empty());
    // A null handle shows that the system window is already destroyed, while the window object
    // still answers calls.
    rootStillListed = root->GetWindowServices()->GetNativeHandle() == nullptr;
  };
  backend->mSink->OnCloseRequest();
  EXPECT_TRUE(rootStillListed);
  // No ReleaseDeletedWindows call is needed here: the release happens as the outermost callback
  // ends. The backend belongs to the window, so it must not be used after this point either.
  ASSERT_EQ(mServices.mRemoved.size(), 1U);
  EXPECT_EQ(mServices.mRemoved[0], rootWindow);
  EXPECT_EQ(OSWindow::GetLiveWindowCount(), 1U);
}

TEST_F(OSWindowTest, ProblemsOfTheRootWindowStayInsideTheCallback) {
  // An exception that left OnMotion would end this test; in the program it would have to pass
  // through the toolkit's C code.
  mRoot->mOnCall = [](const std::string &call) {
    if (call == "move") throw std::runtime_error("broken control");
  };
  Sink().OnMotion({3, 4}, 0);
  Sink().OnButtonPress(1, {3, 4}, 0, 10);
  // The failed move leaves the window working: the press that follows is delivered as usual.
  EXPECT_EQ(mRoot->CallsOf("button").size(), 1U);
}

TEST_F(OSWindowTest, DpiMonitorAndPowerChangesReachTheRootWindow) {
  mBackend->mDpi = 192;
  Sink().OnDpiChange();
  Sink().OnMonitorChange();
  Sink().OnPowerResume();
  // A new monitor and a resume from sleep both end in a refresh, while a change of resolution has
  // a call of its own with both axes.
  EXPECT_EQ(mRoot->mCalls, Calls({"dpi 192 192", "refresh", "refresh"}));
  ASSERT_EQ(mServices.mPowerEvents.size(), 1U);
  EXPECT_EQ(mServices.mPowerEvents[0].first, PBT_APMRESUMEAUTOMATIC);

  // Not the main window: no power hook, but the refresh.
  CFakeWindowBackend *backend = nullptr;
  RCPtr<OSWindow> second = MakeWindow(backend, nullptr);
  backend->mSink->OnPowerResume();
  EXPECT_EQ(mServices.mPowerEvents.size(), 1U);
  EXPECT_EQ(mServices.mMade.back()->mCalls.back(), "refresh");
  second->DeleteWindow();
}

TEST_F(OSWindowTest, TheTimerRunsOnlyForTimedWorkOrWhileTheIdlePassWantsMore) {
  struct Case {
    bool timedWork;
    bool idleWantsMore;
    uint32_t period;
  };
  // The rows run in this order on the same windows, so they also test the change from one state to
  // the next; the last one stops a timer that the row before had running.
  const Case cases[] = {
      {false, false, 0},
      {true, false, 33},
      {false, true, 33},
      {true, true, 33},
      {false, false, 0},  // at rest again: stopped
  };
  CFakeWindowBackend *backend = nullptr;
  RCPtr<OSWindow> second = MakeWindow(backend, nullptr);
  for (const Case &c : cases) {
    mRoot->mTimedWork = c.timedWork;
    OSWindow::UpdateTimers(c.idleWantsMore);
    // Timed work of the root window or an unfinished idle pass is enough by itself; the period is
    // the same 33 for both.
    EXPECT_EQ(mBackend->mTimerPeriod, c.period) << c.timedWork << " " << c.idleWantsMore;
    EXPECT_EQ(mWindow->IsTimerRunning(), c.period != 0);
    // Each window for its own timed work.
    EXPECT_EQ(backend->mTimerPeriod, c.idleWantsMore ? 33U : 0U);
  }

  // A running timer is left to run, not started over at every pass (its next tick would be put
  // off each time).
  mRoot->mTimedWork = true;
  const int starts = mBackend->mTimerStarts;
  for (int pass = 0; pass < 3; ++pass) OSWindow::UpdateTimers(false);
  // The table left the timer stopped, so the first pass starts it and the other two find it
  // running.
  EXPECT_EQ(mBackend->mTimerStarts, starts + 1);

  // A destroyed window's timer went with it and does not start again.
  mWindow->DestroyWindow();
  EXPECT_FALSE(mWindow->IsTimerRunning());
  OSWindow::UpdateTimers(true);
  // Even an idle pass that wants more does not bring this timer back, while the second window,
  // which still exists, gets one from the same call.
  EXPECT_EQ(mBackend->mTimerPeriod, 0U);
  EXPECT_EQ(backend->mTimerPeriod, 33U);
  second->DeleteWindow();
}

TEST_F(OSWindowTest, TheTimerAndEventsWakeTheIdlePass) {
  const int before = mServices.mWakeCount;
  Sink().OnTimer();
  Sink().OnMotion({1, 1}, 0);
  // One wake for the timer and one for the motion.
  EXPECT_EQ(mServices.mWakeCount, before + 2);
  // A motion to the same place is nothing new.
  Sink().OnMotion({1, 1}, 0);
  EXPECT_EQ(mServices.mWakeCount, before + 2);
}

TEST_F(OSWindowTest, TheMainWindowStoresItsPlacementWhenDestroyed) {
  mBackend->mFrame = {-8, 1000, 640, 480};
  mWindow->DestroyWindow();
  ASSERT_EQ(mServices.mProfileWrites.size(), 1U);
  const auto &write = mServices.mProfileWrites[0];
  EXPECT_EQ(write.section, L"TestMainWindowClass");
  EXPECT_EQ(write.entry, L"WP");
  // The 44 bytes are little-endian 32-bit numbers in the layout of the Windows WINDOWPLACEMENT
  // structure. The last two are edges, not sizes: -8 + 640 = 632 = 0x278 and 1000 + 480 = 1480 =
  // 0x5C8.
  const std::vector<uint8_t> expected = {
      44, 0, 0, 0,  0, 0, 0, 0,  1, 0, 0, 0,                   // length, flags, shown normally
      0xFF, 0xFF, 0xFF, 0xFF,  0xFF, 0xFF, 0xFF, 0xFF,         // no minimised place
      0xFF, 0xFF, 0xFF, 0xFF,  0xFF, 0xFF, 0xFF, 0xFF,         // no maximised place
      0xF8, 0xFF, 0xFF, 0xFF,  0xE8, 0x03, 0, 0,               // left -8, top 1000
      0x78, 0x02, 0, 0,  0xC8, 0x05, 0, 0};                    // right 632, bottom 1480
  EXPECT_EQ(write.bytes, expected);

  // Other windows store nothing.
  CFakeWindowBackend *backend = nullptr;
  RCPtr<OSWindow> second = MakeWindow(backend, nullptr);
  second->DestroyWindow();
  EXPECT_EQ(mServices.mProfileWrites.size(), 1U);
  second->DeleteWindow();
}

TEST_F(OSWindowTest, AMaximisedWindowStoresThePlaceItHadBefore) {
  mBackend->mFrame = {10, 20, 300, 200};
  // Moving while in the normal state is what makes the window remember this place. The second
  // move, made while maximised, must not overwrite it with the full screen.
  Sink().OnMove();
  mBackend->mState.maximized = true;
  mBackend->mFrame = {0, 0, 1600, 1200};
  Sink().OnMove();
  const std::vector<uint8_t> placement = mWindow->GetWindowPlacement();
  ASSERT_EQ(placement.size(), 44U);
  EXPECT_EQ(placement[8], 3);   // shown maximised
  EXPECT_EQ(placement[28], 10);  // the normal place's left edge
  // 10 + 300 = 310 = 1 x 256 + 54, stored with the low byte first.
  EXPECT_EQ(placement[36], 54);  // right: 310
  EXPECT_EQ(placement[37], 1);
}

TEST_F(OSWindowTest, AHandedOverCommandLineIsBoundedAndDecodedLeniently) {
  struct Case {
    const char *label;
    uint32_t id;
    std::string bytes;
    size_t count;  // how many bytes the sender counted
    std::vector<std::wstring> received;
  };
  // More than the limit of 64 x 1024 = 65536, so the text is cut to that length rather than
  // refused.
  const std::string huge(70000, 'x');
  // The explicit length of 12 keeps the closing NUL in the first string: six characters for "-open
  // ", five bytes for the accented word and the NUL, which does not show up in the received text.
  // In the second row the count of 3 ends the text before the bytes that follow it.
  const Case cases[] = {
      {"text with its NUL", 1125, std::string("-open \xC3\xA9t\xC3\xA9\0", 12), 12,
       {L"-open été"}},
      {"no NUL: the count bounds it", 1125, "abcdef", 3, {L"abc"}},
      {"ill-formed bytes", 1125, "a\xFF" "b", 3, {L"a\uFFFDb"}},
      {"longer than a command line can be", 1125, huge, huge.size(),
       {std::wstring(64 * 1024, L'x')}},
      {"another data id", 1126, "abc", 3, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    mServices.mCommandLines.clear();
    // The return value has to agree with the outcome: true exactly when a command line was passed
    // on.
    EXPECT_EQ(mWindow->OnCopyData(c.id, c.bytes.data(), c.count), !c.received.empty());
    EXPECT_EQ(mServices.mCommandLines, c.received);
  }
  // While a modal dialog is open above the window the text is dropped.
  mServices.mCommandLines.clear();
  // Stands for what the modal loop of an owned dialog does to its owner.
  mBackend->SetSensitive(nullptr, false);
  EXPECT_FALSE(mWindow->OnCopyData(1125, "abc", 3));
  EXPECT_TRUE(mServices.mCommandLines.empty());
}

TEST_F(OSWindowTest, DraggedFilesReachTheRootWindowWhole) {
  // 311 characters, more than the 260 of the classic Windows path limit, so a fixed path buffer
  // would cut it.
  const std::string longName = "/tmp/" + std::string(300, 'n') + ".TRX88";
  Sink().OnDragEnter({"/tmp/a.TRX88", "", longName, "/tmp/c d.TRX88"});
  ASSERT_EQ(mRoot->mDragData.size(), 1U);
  // The empty name is left out and the order of the others is kept; the recorded count is 3 for
  // the four names given.
  EXPECT_EQ(mRoot->mDragData[0],
            std::vector<std::string>({"/tmp/a.TRX88", longName, "/tmp/c d.TRX88"}));
  EXPECT_FALSE(Sink().OnDragOver({7, 8}));
  mRoot->mAcceptsFiles = true;
  EXPECT_TRUE(Sink().OnDragOver({7, 8}));
  mRoot->mDropResult = S_OK;
  EXPECT_TRUE(Sink().OnDrop({7, 8}));
  mRoot->mDropResult = 1;
  // Only S_OK counts as a taken drop; the 1 set above is a success code too, but it means the
  // files were not taken.
  EXPECT_FALSE(Sink().OnDrop({7, 8}));
  Sink().OnDragLeave();
  EXPECT_EQ(mRoot->mCalls, Calls({"drag-data 3", "drag-over (7,8)", "drag-over (7,8)", "drop",
                                  "drop", "drag-clear"}));

  // Only empty names: no drag data.
  mRoot->mCalls.clear();
  Sink().OnDragEnter({"", ""});
  EXPECT_TRUE(mRoot->mCalls.empty());
}

class OSWindowModalTest : public OSWindowTest {
 protected:
  void SetUp() override {
    OSWindowTest::SetUp();
    // The handle of the first window makes it the dialog's owner, which the modal loop blocks
    // while it runs.
    mDialog = MakeWindow(mDialogBackend, mBackend->Handle());
    mDialogRoot = mServices.mMade.back().Get();
  }
  void TearDown() override {
    // Only lets go of the reference: each test has to end with the dialog deleted, by its loop, by
    // EndModal or directly.
    mDialog = nullptr;
    OSWindowTest::TearDown();
  }

  RCPtr<OSWindow> mDialog;
  CFakeWindowBackend *mDialogBackend = nullptr;
  LRecordingRootWindow *mDialogRoot = nullptr;
};

TEST_F(OSWindowModalTest, AModalLoopReturnsWhatEndModalGaveAndFreesItsOwner) {
  bool ownerInsensitiveDuring = false;
  // Script entries are the events that the fake hands to the loop one by one. Returning true lets
  // the loop go on, and false stands for the program quitting.
  mDialogBackend->mScript.push_back([&] {
    ownerInsensitiveDuring = !mDialogBackend->IsSensitive(mBackend->Handle());
    EXPECT_TRUE(mDialog->IsModal());
    mDialog->EndModal(7);
    return true;
  });
  // The dialog holds the focus: the owner is to take it back, dated when that was found.
  mDialogBackend->mFindFocusHeir = [&]() -> void * { return mBackend->Handle(); };
  mDialogBackend->mFocusHeirTime = 4711;
  EXPECT_EQ(mDialog->RunModalLoop(), 7);
  EXPECT_TRUE(ownerInsensitiveDuring);
  // Blocked during the loop and free after it: the loop undoes its own change.
  EXPECT_TRUE(mDialogBackend->IsSensitive(mBackend->Handle()));
  EXPECT_FALSE(mDialog->IsModal());
  // The loop destroyed and deleted the dialog, and gave the activation back to its owner.
  EXPECT_FALSE(mDialogBackend->Exists());
  EXPECT_EQ(mDialogBackend->mPresented, std::vector<void *>({mBackend->Handle()}));
  // Dated at the time the heir was found, not later: a focus change of another program in
  // between wins.
  EXPECT_EQ(mDialogBackend->mPresentedTimes, std::vector<uint32_t>{4711});
  // mDialog still holds the object here, but a deleted window no longer counts as live.
  EXPECT_EQ(OSWindow::GetLiveWindowCount(), 1U);
}

TEST_F(OSWindowModalTest, AnOwnerDestroyedWhileTheLoopRunsIsNotTouchedAgain) {
  // The exit request ends the dialog and closes the main window in one idle pass: the owner's
  // native window is gone when the loop ends, and is neither made sensitive nor activated.
  void *owner = mBackend->Handle();
  // Kept because the owner's backend may no longer be asked for its handle once the window is
  // deleted.
  mDialogBackend->mScript.push_back([&] {
    mDialog->EndModal(2);
    mWindow->DeleteWindow();
    return true;
  });
  mDialogBackend->mActiveWindow = mDialogBackend->Handle();
  EXPECT_EQ(mDialog->RunModalLoop(), 2);
  // The owner is still marked as blocked, which shows that the ending loop did not touch the
  // handle again.
  EXPECT_FALSE(mDialogBackend->IsSensitive(owner));
  EXPECT_TRUE(mDialogBackend->mPresented.empty());
  EXPECT_FALSE(mDialogBackend->Exists());
}

TEST_F(OSWindowModalTest, AHiddenDialogShowsAtTheFirstIdleMoment) {
  mDialogBackend->mScript.push_back([&] {
    mDialog->EndModal(1);
    return true;
  });
  // Events wait: the loop handles them before it is idle.
  EXPECT_EQ(mDialog->RunModalLoop(), 1);
  // The waiting event ended the loop before it was ever idle, so the dialog was not shown at all.
  EXPECT_TRUE(mDialogBackend->mShowCommands.empty());

  CFakeWindowBackend *backend = nullptr;
  // A new dialog, because the first one was destroyed by its own loop.
  RCPtr<OSWindow> hidden = MakeWindow(backend, mBackend->Handle());
  mServices.mOnIdle = [&] {
    // The idle hook runs only when nothing waits, and by then the dialog has to be shown. Queuing
    // the end here gives the loop one idle pass before it finishes.
    if (backend->mScript.empty()) {
      backend->mScript.push_back([&] {
        hidden->EndModal(2);
        return true;
      });
    }
  };
  EXPECT_EQ(hidden->RunModalLoop(), 2);
  EXPECT_EQ(backend->mShowCommands, std::vector<int32_t>({Platform::SW_SHOWNORMAL}));
  // The hook refers to locals of this test by reference, so it is removed before they go.
  mServices.mOnIdle = nullptr;
}

TEST_F(OSWindowModalTest, AtMostThreeIdlePassesFollowEachBurstOfEvents) {
  // More answers asking for another pass than the test can use up, so that the limit of three
  // comes from the loop and not from the idle work running out.
  mServices.mIdleAnswers = std::deque<bool>(20, true);
  mServices.mOnIdle = [&] {
    if (mServices.mIdlePasses.size() == 3) {
      // An event of the dialog: the idle passes start afresh.
      mDialogBackend->mScript.push_back([&] {
        mDialogBackend->mSink->OnMotion({9, 9}, 0);
        return true;
      });
    }
    if (mServices.mIdlePasses.size() == 6) {
      // A paint is nothing new.
      mDialogBackend->mScript.push_back([&] {
        mDialogBackend->mSink->OnDraw({}, {0, 0, 1, 1}, nullptr);
        return true;
      });
    }
  };
  // Reached when no event is left and no idle pass is due, which is the point where a real loop
  // would sleep.
  mDialogBackend->mWhenNothingWaits = [&] {
    mDialog->EndModal(0);
    return true;
  };
  mDialog->RunModalLoop();
  // True marks the first pass after an event. The motion queued in the third pass starts a second
  // group of three; the paint queued in the sixth starts none, or else there would be nine
  // entries.
  EXPECT_EQ(mServices.mIdlePasses, std::vector<bool>({true, false, false, true, false, false}));
  mServices.mOnIdle = nullptr;
}

TEST_F(OSWindowModalTest, APostWakesTheWaitingLoopButOneMadeByItsOwnIdlePassDoesNot) {
  // Every pass queues more work; the passes' answers, not their posts, decide what follows.
  mServices.mOnIdle = [] { OSWindow::NotePosted(); };
  int waits = 0;
  mDialogBackend->mWhenNothingWaits = [&] {
    ++waits;
    // Joining makes sure that the post has been made before the wait returns, so the result does
    // not depend on the timing of the thread.
    if (waits == 1) std::thread([] { OSWindow::NotePosted(); }).join();
    if (waits == 3) mDialog->EndModal(0);
    return true;
  };
  mDialog->RunModalLoop();
  // The first pass, then one for the post from the other thread; the second wait brings none.
  EXPECT_EQ(mServices.mIdlePasses, std::vector<bool>({true, true}));
  EXPECT_EQ(waits, 3);
  mServices.mOnIdle = nullptr;
}

TEST_F(OSWindowModalTest, QuittingEndsTheLoopWithoutTouchingOwnerOrWindow) {
  mDialogBackend->mScript.push_back([] { return false; });
  // -1 is no result of the dialog: EndModal was not called.
  EXPECT_EQ(mDialog->RunModalLoop(), -1);
  // The owner stays blocked and the dialog stays in place, as the program is ending anyway; the
  // test therefore deletes the dialog itself.
  EXPECT_FALSE(mDialogBackend->IsSensitive(mBackend->Handle()));
  EXPECT_TRUE(mDialogBackend->Exists());
  mDialog->DeleteWindow();
}

TEST_F(OSWindowModalTest, EndModalWithoutALoopClosesTheWindow) {
  EXPECT_EQ(mDialog->EndModal(3), S_OK);
  EXPECT_FALSE(mDialogBackend->Exists());
  EXPECT_EQ(OSWindow::GetLiveWindowCount(), 1U);
  // The release waits for the main loop, or the end of the current callback.
  ASSERT_EQ(mDialogBackend->mDeferred.size(), 1U);
  mDialog = nullptr;
  // The last reference of the test is gone, yet the root window is still listed, because the
  // release has only been queued.
  EXPECT_TRUE(mServices.mRemoved.empty());
  // Plays the part of the main loop, which runs the queued release.
  mDialogBackend->RunDeferred();
  EXPECT_EQ(mServices.mRemoved.size(), 1U);
}

}  // namespace
}  // namespace ZR
