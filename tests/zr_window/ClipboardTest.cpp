// The clipboard service on a fake desktop clipboard: text out and in, the program's own values,
// the cache, other programs taking the clipboard, and the edit requests to the focused control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"
#include "ZRFramework/System/ClipBoard.h"
#include "tests/support/FakeSystemClipboard.h"
#include "tests/support/RecordingRootWindow.h"
#include "tests/support/WindowAppServicesDouble.h"

namespace ZR {
namespace {

using Testing::CFakeSystemClipboard;
using Testing::CWindowAppServicesDouble;
using Testing::LRecordingRootWindow;
using Content = CFakeSystemClipboard::Content;

// Hands the string over as the plain base pointer that SetText takes, so tests can later compare
// GetText's answer with it by identity.
RCPtr<LRefCountedObject> Text(const wchar_t *text) {
  return RCPtr<LRefCountedObject>(LStringableString::Create(text).Get());
}

// The dynamic_cast gives nullptr both for a null pointer and for a value of another type, so an
// empty clipboard and an LOwnValue both come out as "<not text>".
std::string TextOf(const RCPtr<LRefCountedObject> &value) {
  const auto *text = dynamic_cast<const LStringableString *>(value.Get());
  return text != nullptr ? ToUtf8(*text) : std::string("<not text>");
}

// Any value of the program's own that is not text.
class LOwnValue final : public LRefCountedObject {};

class ClipboardTest : public ::testing::Test {
 protected:
  CFakeSystemClipboard mSystem;
  // Has to stay below mSystem: members are built in order of declaration, and this initialiser
  // already passes mSystem to the clipboard.
  RCPtr<LClipboard> mClipboard = LClipboard::Create(mSystem);
};

TEST_F(ClipboardTest, TextGoesOutWholeAsUtf8AndComesBackFromTheCache) {
  struct Case {
    const wchar_t *text;
    const char *utf8;
  };
  const Case cases[] = {
      {L"plain text", "plain text"},
      {L"Gr\u00FC\u00DFe \u20AC \U0001F600\r\nline", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80\r\nline"},
  };
  for (const Case &c : cases) {
    const RCPtr<LRefCountedObject> value = Text(c.text);
    EXPECT_EQ(mClipboard->SetText(value), S_OK);
    EXPECT_EQ(mSystem.mContent, Content::Text);
    EXPECT_EQ(mSystem.mText, c.utf8);
    // Nobody else touched the clipboard: the cached object, without a read.
    const int reads = mSystem.mReads;
    // Compares addresses, not text: a string read back from the desktop would be equal but would
    // be another object.
    EXPECT_EQ(mClipboard->GetText().Get(), value.Get());
    EXPECT_EQ(mSystem.mReads, reads);
  }
}

TEST_F(ClipboardTest, TheProgramsOwnValueStaysWhileItsMarkIsOnTheClipboard) {
  const RCPtr<LRefCountedObject> own(new LOwnValue());
  EXPECT_EQ(mClipboard->SetText(own), S_OK);
  EXPECT_EQ(mSystem.mContent, Content::PrivateMark);
  EXPECT_EQ(mClipboard->GetText().Get(), own.Get());
  // Even when the clipboard's number moved on (another instance's change notice), the mark
  // says the value is this program's.
  ++mSystem.mSequence;
  EXPECT_EQ(mClipboard->GetText().Get(), own.Get());
  // The mark alone decided both answers, so the desktop's content was not read even after the
  // number had moved.
  EXPECT_EQ(mSystem.mReads, 0);
}

TEST_F(ClipboardTest, WhatOtherProgramsCopyIsReadOnceTheClipboardChanged) {
  mClipboard->SetText(Text(L"mine"));
  mSystem.OtherProgramCopiesImage();
  // An image gives null rather than the older "mine", so a change of the clipboard also drops
  // cached text.
  EXPECT_TRUE(mClipboard->GetText().IsNull());
  mSystem.OtherProgramCopies("th\xC3\xA9ir text");
  const RCPtr<LRefCountedObject> theirs = mClipboard->GetText();
  EXPECT_EQ(TextOf(theirs), "th\xC3\xA9ir text");
  EXPECT_EQ(mClipboard->GetText().Get(), theirs.Get());
  // One read serves three GetText calls: the image is answered without one, the first call after
  // the foreign copy reads, and the next gets that same object from the cache.
  EXPECT_EQ(mSystem.mReads, 1);
}

TEST_F(ClipboardTest, LosingTheClipboardEmptiesTheProgramsValue) {
  mClipboard->SetText(RCPtr<LRefCountedObject>(new LOwnValue()));
  // Another instance of the program takes the clipboard with a value of its own: the mark is
  // there again, but the value this instance held is gone.
  mSystem.OtherProgramCopies("");
  // Set after the copy, to overwrite the kind of content the copy left behind. The desktop then
  // looks just as it does when the mark is this program's own.
  mSystem.mContent = Content::PrivateMark;
  // The mark is not enough by itself: here another program's copy came in between, while in the
  // test of the kept value only the number moved.
  EXPECT_TRUE(mClipboard->GetText().IsNull());
}

TEST_F(ClipboardTest, ALossThatTheWriteItselfCausesKeepsTheNewValue) {
  mClipboard->SetText(Text(L"first"));
  const RCPtr<LRefCountedObject> second = Text(L"second");
  // Runs in the middle of SetText, when the desktop reports that the old content "first" has lost
  // its place. A handler that emptied the cache at this point would throw away "second".
  mSystem.mDuringWrite = [&] { mClipboard->OnClipboardLost(); };
  EXPECT_EQ(mClipboard->SetText(second), S_OK);
  EXPECT_EQ(mClipboard->GetText().Get(), second.Get());
}

TEST_F(ClipboardTest, AWriteDuringAWriteIsRefusedAndAFailedWriteReportsIt) {
  // Starts as S_OK so that the 1 expected below can only come from the nested call; if the hook
  // never ran, the value would still be S_OK.
  ZRRESULT nested = S_OK;
  mSystem.mDuringWrite = [&] { nested = mClipboard->SetText(Text(L"nested")); };
  EXPECT_EQ(mClipboard->SetText(Text(L"outer")), S_OK);
  EXPECT_EQ(nested, 1);
  // The refused inner call left no trace: the outer text is what reached the desktop.
  EXPECT_EQ(mSystem.mText, "outer");

  // The hook would otherwise start a nested write inside each of the writes below.
  mSystem.mDuringWrite = nullptr;
  mSystem.mWritable = false;
  EXPECT_EQ(mClipboard->SetText(Text(L"refused")), E_FAIL);
  // Text and the program's own values are written in different forms, as text and as a mark, so
  // the failure is checked for both.
  EXPECT_EQ(mClipboard->SetText(RCPtr<LRefCountedObject>(new LOwnValue())), E_FAIL);
  // Not left busy.
  mSystem.mWritable = true;
  EXPECT_EQ(mClipboard->SetText(Text(L"again")), S_OK);
}

TEST_F(ClipboardTest, ANullValueOnlyEmptiesTheCache) {
  mClipboard->SetText(Text(L"kept on the desktop"));
  // Counted after the first write, so that the comparison below shows whether the null value
  // caused another one.
  const int writes = mSystem.mWrites;
  EXPECT_EQ(mClipboard->SetText(nullptr), S_OK);
  EXPECT_EQ(mSystem.mWrites, writes);
  EXPECT_EQ(mSystem.mText, "kept on the desktop");
  // A null value must not leave the clipboard refusing later writes.
  EXPECT_EQ(mClipboard->SetText(Text(L"later")), S_OK);
}

class ClipboardEditTest : public ClipboardTest {
 protected:
  // The same root window is held twice: mRoot gives the tests access to its flags, and the
  // services' list is where the clipboard finds the window when an edit is asked for.
  void SetUp() override {
    mRoot = RCPtr<LRecordingRootWindow>(new LRecordingRootWindow(nullptr, nullptr));
    mServices.mRootWindows.push_back(RCPtr<IRootWindow>(mRoot.Get()));
  }

  CWindowAppServicesDouble mServices;
  // Declared after mServices because it takes its address; it is also destroyed first, so the
  // services are uninstalled while they still exist.
  CAutoApplicationServices mInstalled{&mServices};
  RCPtr<LRecordingRootWindow> mRoot;
};

TEST_F(ClipboardEditTest, EditsGoToTheFocusedControlWhenItCanDoThem) {
  struct Case {
    const char *label;
    bool focus;
    bool supports;
    bool can;
    bool answerCan;
    int32_t result;
  };
  // The first three rows each switch off one condition and leave the later ones on, so each of the
  // three checks must refuse by itself. A refusal answers 1.
  const Case cases[] = {
      {"no control has the focus", false, true, true, false, 1},
      {"the control edits nothing", true, false, true, false, 1},
      {"it cannot do this edit now", true, true, false, false, 1},
      {"it does it", true, true, true, true, 5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    mRoot->mHasFocusControl = c.focus;
    mRoot->mSupportsEdit = c.supports;
    mRoot->mCanEdit = c.can;
    // Any value other than the refusal's 1 would do: getting 5 back shows that PerformEdit returns
    // the control's own answer.
    mRoot->mEditResult = 5;
    mRoot->mEdits.clear();
    EXPECT_EQ(mClipboard->CanPerformEdit(kEditPaste), c.answerCan);
    EXPECT_EQ(mClipboard->PerformEdit(kEditPaste), c.result);
    // The size covers both calls above: CanPerformEdit must only ask, so the single entry comes
    // from PerformEdit.
    EXPECT_EQ(mRoot->mEdits.size(), c.answerCan ? 1U : 0U);
  }
  // No root window at all.
  mServices.mRootWindows.clear();
  EXPECT_EQ(mClipboard->PerformEdit(kEditCut), 1);
  EXPECT_FALSE(mClipboard->CanPerformEdit(kEditCut));
}

TEST_F(ClipboardEditTest, TheEditRequestsReachTheControlOnlyOnceInitialised) {
  mRoot->mHasFocusControl = mRoot->mSupportsEdit = mRoot->mCanEdit = true;
  const NotificationCenterRCPtr center = GetApplicationNotificationCenter();
  const wchar_t *requests[] = {L"NID_EDIT_CUT_REQ", L"NID_EDIT_COPY_REQ", L"NID_EDIT_PASTE_REQ",
                               L"NID_EDIT_DELETE_REQ"};
  for (const wchar_t *request : requests) center->Distribute(LNotification::Create(request));
  // Before Initialize the clipboard is not registered for these names, so the requests pass it by
  // although the control could serve them.
  EXPECT_TRUE(mRoot->mEdits.empty());

  ASSERT_EQ(mClipboard->Initialize(), S_OK);
  EXPECT_TRUE(mClipboard->IsInitialized());
  for (const wchar_t *request : requests) center->Distribute(LNotification::Create(request));
  // The order matches the requests array, and each request arrives once, so no name is registered
  // twice or mapped to another edit.
  EXPECT_EQ(mRoot->mEdits,
            std::vector<int32_t>({kEditCut, kEditCopy, kEditPaste, kEditDelete}));
  // Takes the registrations back out of the application's notification centre before the fixture
  // and its root window go.
  mClipboard->UnregisterAll();
}

}  // namespace
}  // namespace ZR
