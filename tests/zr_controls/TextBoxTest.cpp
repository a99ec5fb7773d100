// The text box from fixtures/textbox: the key table, typing with its filter, read-only mode and
// maximum length, mouse selection, the edit commands through the clipboard object, the context
// menu, validation and the focus it may keep, the looks it chooses, the caret's colour and its
// blinking. Characters measure 10 pixels (the fixed-advance measurement renderer); the text area
// of "textBox" starts 4 pixels inside it, at x 14 of the window.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/System/ClipBoard.h"
#include "ZRFramework/System/WindowNotificationNames.h"
#include "tests/support/FakeSystemClipboard.h"
#include "tests/zr_controls/ControlsTestSupport.h"

namespace ZR::Testing {
namespace {

constexpr uint32_t kTbBack = 0x08;
constexpr uint32_t kTbTab = 0x09;
constexpr uint32_t kTbReturn = 0x0D;
constexpr uint32_t kTbSpace = 0x20;
constexpr uint32_t kTbEnd = 0x23;
constexpr uint32_t kTbHome = 0x24;
constexpr uint32_t kTbLeft = 0x25;
constexpr uint32_t kTbUp = 0x26;
constexpr uint32_t kTbRight = 0x27;
constexpr uint32_t kTbDown = 0x28;
constexpr uint32_t kTbDelete = 0x2E;
constexpr uint32_t kTbF5 = 0x74;
constexpr uint32_t kTbCtrl = kModifierCtrl;
constexpr uint32_t kTbShift = kModifierShift;
constexpr uint32_t kTbAlt = kModifierAlt;

// The key codes that reached the parent of the text box, that is, that the text box passed on.
class LPassedKeys : public LNotificationClient {
 public:
  std::vector<uint32_t> mCodes;
  void ReceiveNotification(const NotificationDistributorRCPtr &,
                           const ConstNotificationRCPtr &notification) override {
    const auto *offer = dynamic_cast<const LSiblingKeyParam *>(notification->GetPayload().Get());
    if (offer != nullptr) mCodes.push_back(offer->GetKey().code);
  }
};

class TextBoxTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    mServices.mCursors[L"UI_CURSOR_IBEAM"] = &mIBeam;
    mServices.mClipboard = LClipboard::Create(mSystemClipboard);
    LoadFixture("textbox");
    mRoot = OpenRoot(L"textBoxWindow");
    ASSERT_FALSE(mRoot.IsNull());
    mBox = Box(L"textBox");
    mOther = Box(L"other");
    mPassed = new LPassedKeys();
    mPassed->RegisterNotification(NotificationDistributorRCPtr(mRoot.Get()), kNidSiblingKey);
  }

  void TearDown() override {
    // The clipboard service refers to the fake below, which goes before the services do.
    mServices.mClipboard = nullptr;
    ControlsTest::TearDown();
  }

  RCPtr<LTextBox> Box(const wchar_t *name) {
    RCPtr<LTextBox> box(dynamic_cast<LTextBox *>(mRoot->GetChild(name).Get()));
    EXPECT_FALSE(box.IsNull()) << Narrow(name);
    return box;
  }

  // The window point over character i of "textBox" (left or right half).
  static PointT<int32_t> OverCharacter(int32_t index, bool rightHalf = false) {
    return {14 + 10 * index + (rightHalf ? 6 : 2), 20};
  }
  // Focuses the box with a click at its end.
  void FocusBox(const RCPtr<LTextBox> &box) {
    const PointT<double> origin = box->GetRootPosition();
    Click({static_cast<int32_t>(origin.x) + 95, static_cast<int32_t>(origin.y) + 12});
    ASSERT_TRUE(box->HasFocus());
  }
  void TypeText(const std::wstring &text) {
    for (const wchar_t character : text) {
      Window().DispatchKey(KeyCode::FromCharacter(static_cast<uint16_t>(character), 0));
    }
  }
  void MouseButton(int32_t action, PointT<int32_t> point, uint32_t modifiers) {
    LastNative().mCursor = point;
    if (action == kMouseActionRelease) {
      LastNative().mButtons &= ~kButtonLeft;
    } else {
      LastNative().mButtons |= kButtonLeft;
    }
    Window().OnMouseButton(action, kButtonLeft, modifiers, point, 0);
  }
  // The box's text as UTF-8.
  static std::string TextOf(const RCPtr<LTextBox> &box) { return Narrow(box->GetText()); }
  static std::vector<int32_t> Selection(const RCPtr<LTextBox> &box) {
    return {box->GetCaretPos(), box->GetSelectionStart(), box->GetSelectionLength()};
  }
  // The index of the one look with a weight, or of the two that share the box (first, second).
  static std::vector<int32_t> WeightedLooks(const LControl &control) {
    std::vector<int32_t> looks;
    for (int32_t i = 0; i < control.GetLookCount(); ++i) {
      if (control.GetLookWeight(i) > 0.0f) looks.push_back(i);
    }
    return looks;
  }
  static std::vector<EdgeRect> RegionOf(const LControl &control, int32_t look) {
    return control.GetLook(look)->GetClipRegion().GetRects();
  }
  // The lines the last paint of the window drew.
  std::vector<LRecordingRenderer::Drawing> PaintLines() {
    const RCPtr<LRenderContextInfo> context = mRenderer->MakeContext();
    mRenderer->RenderStart(context);
    RectRegion region;
    region.AddRect(0, 0, 400, 300);
    Window().Paint(region);
    mRenderer->RenderFinish(context);
    std::vector<LRecordingRenderer::Drawing> lines;
    for (const LRecordingRenderer::Drawing &drawing : mRenderer->TakeDrawings()) {
      if (drawing.name == "DrawLine") lines.push_back(drawing);
    }
    return lines;
  }

  int mIBeam = 0;
  CFakeSystemClipboard mSystemClipboard;
  RCPtr<LControl> mRoot;
  RCPtr<LTextBox> mBox;
  RCPtr<LTextBox> mOther;
  RCPtr<LPassedKeys> mPassed;
};

TEST_F(TextBoxTest, TheFixturePassesTheDescriptorLint) {
  for (const DescriptorLint::Finding &finding : LintControlsFixture("textbox")) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(TextBoxTest, TheKeyTable) {
  struct KeyCase {
    const char *label;
    const wchar_t *text;
    int32_t caret;
    int32_t selectFirst;  // -1: no selection
    int32_t selectLast;
    uint32_t virtualKey;  // 0: the character
    uint32_t modifiers;
    wchar_t character;
    const char *expectedText;
    std::vector<int32_t> expected;  // caret, selection start, selection length
    bool passedOn;
  };
  const KeyCase cases[] = {
      {"Left", L"abc", 2, -1, 0, kTbLeft, 0, 0, "abc", {1, 0, 0}, false},
      {"Left at the start", L"abc", 0, -1, 0, kTbLeft, 0, 0, "abc", {0, 0, 0}, false},
      {"Left drops the selection", L"abc", 2, 0, 1, kTbLeft, 0, 0, "abc", {1, 0, 0}, false},
      {"Right", L"abc", 1, -1, 0, kTbRight, 0, 0, "abc", {2, 0, 0}, false},
      {"Right at the end", L"abc", 3, -1, 0, kTbRight, 0, 0, "abc", {3, 0, 0}, false},
      {"Up", L"abc", 1, -1, 0, kTbUp, 0, 0, "abc", {1, 0, 0}, true},
      {"Ctrl+Shift+Down", L"abc", 1, -1, 0, kTbDown, kTbCtrl | kTbShift, 0, "abc", {1, 0, 0}, true},
      {"Shift+Left", L"abc", 2, -1, 0, kTbLeft, kTbShift, 0, "abc", {1, 1, 1}, false},
      {"Shift+Left at the start", L"abc", 0, -1, 0, kTbLeft, kTbShift, 0, "abc", {0, 0, 0}, false},
      {"Shift+Right", L"abc", 1, -1, 0, kTbRight, kTbShift, 0, "abc", {2, 1, 1}, false},
      {"Ctrl+Left to the word start", L"one two three", 6, -1, 0, kTbLeft, kTbCtrl, 0,
       "one two three", {4, 0, 0}, false},
      {"Ctrl+Left from a word start", L"one two three", 4, -1, 0, kTbLeft, kTbCtrl, 0,
       "one two three", {0, 0, 0}, false},
      {"Ctrl+Right", L"one two three", 5, -1, 0, kTbRight, kTbCtrl, 0, "one two three",
       {8, 0, 0}, false},
      {"Ctrl+Right from blanks", L"one  two three", 3, -1, 0, kTbRight, kTbCtrl, 0,
       "one  two three", {9, 0, 0}, false},
      {"Ctrl+Shift+Left", L"one two three", 8, -1, 0, kTbLeft, kTbCtrl | kTbShift, 0,
       "one two three", {4, 4, 4}, false},
      {"Ctrl+Shift+Right", L"one two three", 4, -1, 0, kTbRight, kTbCtrl | kTbShift, 0,
       "one two three", {8, 4, 4}, false},
      {"Home", L"abcd", 3, -1, 0, kTbHome, 0, 0, "abcd", {0, 0, 0}, false},
      {"End", L"abcd", 1, -1, 0, kTbEnd, 0, 0, "abcd", {4, 0, 0}, false},
      {"Shift+Home", L"abcd", 3, -1, 0, kTbHome, kTbShift, 0, "abcd", {0, 0, 3}, false},
      {"Shift+End", L"abcd", 1, -1, 0, kTbEnd, kTbShift, 0, "abcd", {4, 1, 3}, false},
      {"Backspace", L"abcd", 2, -1, 0, kTbBack, 0, 0, "acd", {1, 0, 0}, false},
      {"Backspace at the start", L"abcd", 0, -1, 0, kTbBack, 0, 0, "abcd", {0, 0, 0}, false},
      {"Backspace over a selection", L"abcd", 3, 1, 2, kTbBack, 0, 0, "ad", {1, 0, 0}, false},
      {"Shift+Delete is Backspace", L"abcd", 2, -1, 0, kTbDelete, kTbShift, 0, "acd", {1, 0, 0},
       false},
      {"Delete", L"abcd", 2, -1, 0, kTbDelete, 0, 0, "abd", {2, 0, 0}, false},
      {"Delete at the end", L"abcd", 4, -1, 0, kTbDelete, 0, 0, "abcd", {4, 0, 0}, false},
      {"Ctrl+Delete to the end", L"abcd", 1, -1, 0, kTbDelete, kTbCtrl, 0, "a", {1, 0, 0}, false},
      {"Ctrl+Delete over a selection", L"abcd", 0, 1, 2, kTbDelete, kTbCtrl, 0, "ad", {1, 0, 0},
       false},
      {"Enter on an accepted text", L"abc", 1, -1, 0, kTbReturn, 0, 0, "abc", {1, 0, 0}, true},
      {"Ctrl+A selects and goes on", L"abcd", 2, -1, 0, 'A', kTbCtrl, 0, "abcd", {2, 0, 4}, true},
      {"Space comes as a character", L"abc", 1, -1, 0, kTbSpace, 0, 0, "abc", {1, 0, 0}, false},
      {"Shift+letter comes as a character", L"abc", 1, -1, 0, 'Q', kTbShift, 0, "abc", {1, 0, 0},
       false},
      {"Ctrl+C is a hot key", L"abc", 1, -1, 0, 'C', kTbCtrl, 0, "abc", {1, 0, 0}, true},
      {"Alt+7 is a hot key", L"abc", 1, -1, 0, '7', kTbAlt, 0, "abc", {1, 0, 0}, true},
      {"F5", L"abc", 1, -1, 0, kTbF5, 0, 0, "abc", {1, 0, 0}, true},
      {"a character", L"abc", 1, -1, 0, 0, 0, L'x', "axbc", {2, 0, 0}, false},
      {"a character over a selection", L"abcd", 3, 1, 2, 0, 0, L'x', "axd", {2, 0, 0}, false},
      {"an accented character", L"abc", 3, -1, 0, 0, 0, L'\u00E9', "abc\u00E9", {4, 0, 0},
       false},
      {"an ideograph", L"", 0, -1, 0, 0, 0, L'\u4E2D', "\u4E2D", {1, 0, 0}, false},
      {"a tab character", L"abc", 1, -1, 0, 0, 0, L'\t', "abc", {1, 0, 0}, true},
      {"a line feed", L"abc", 1, -1, 0, 0, 0, L'\n', "abc", {1, 0, 0}, true},
      {"a C1 control", L"abc", 1, -1, 0, 0, 0, L'\x85', "abc", {1, 0, 0}, true},
      {"a backspace character", L"abc", 1, -1, 0, 0, 0, L'\b', "abc", {1, 0, 0}, false},
  };
  for (const KeyCase &c : cases) {
    SCOPED_TRACE(c.label);
    FocusBox(mBox);
    mBox->SetText(c.text);
    mBox->SetCaretPos(c.caret, false);
    if (c.selectFirst >= 0) mBox->SelectRange(c.selectFirst, c.selectLast);
    mPassed->mCodes.clear();
    const KeyCode key = c.virtualKey != 0 ? KeyCode::FromVirtualKey(c.virtualKey, c.modifiers)
                                          : KeyCode::FromCharacter(c.character, 0);
    Window().DispatchKey(key);
    EXPECT_EQ(TextOf(mBox), c.expectedText);
    EXPECT_EQ(Selection(mBox), c.expected);
    EXPECT_EQ(mPassed->mCodes, c.passedOn ? std::vector<uint32_t>{key.code} : std::vector<uint32_t>{});
  }
}

TEST_F(TextBoxTest, UpAndDownAreSwallowedInAMultiLineBox) {
  FocusBox(mBox);
  mBox->SetMultiLine(true);
  PressKey(kTbUp);
  PressKey(kTbDown, kTbCtrl);
  EXPECT_TRUE(mPassed->mCodes.empty());
}

TEST_F(TextBoxTest, ShiftArrowsGrowAndShrinkTheSelectionOnTheCaretSide) {
  FocusBox(mBox);
  mBox->SetText(L"abcdef");
  mBox->SetCaretPos(3, false);
  const std::vector<std::pair<uint32_t, std::vector<int32_t>>> steps = {
      {kTbLeft, {2, 2, 1}},   // grows left
      {kTbLeft, {1, 1, 2}},   // grows left
      {kTbRight, {2, 2, 1}},  // shrinks from the left
      {kTbRight, {3, 0, 0}},  // back at the anchor: nothing selected
      {kTbRight, {4, 3, 1}},  // grows right
      {kTbRight, {5, 3, 2}},  // grows right
      {kTbLeft, {4, 3, 1}},   // shrinks from the right
  };
  for (const auto &[key, expected] : steps) {
    PressKey(key, kTbShift);
    EXPECT_EQ(Selection(mBox), expected);
  }
}

TEST_F(TextBoxTest, TypingObeysTheFilterAndReadOnlyMode) {
  const struct {
    const char *label;
    const wchar_t *filter;
    bool accepts;
    bool readOnly;
    const char *expected;
  } cases[] = {
      {"no filter", L"", true, false, "a1b2"},
      {"digits accepted", L"0123456789", true, false, "12"},
      {"digits rejected", L"0123456789", false, false, "ab"},
      {"read-only", L"", true, true, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    FocusBox(mBox);
    mBox->SetText(L"");
    mBox->characterFilter = c.filter;
    mBox->filterAccepts = c.accepts;
    mBox->SetReadOnly(c.readOnly);
    mPassed->mCodes.clear();
    TypeText(L"a1b2");
    EXPECT_EQ(TextOf(mBox), c.expected);
    // Refused characters count as handled.
    EXPECT_TRUE(mPassed->mCodes.empty());
  }
}

TEST_F(TextBoxTest, TheMaximumLengthStopsTypingButTypingOverASelectionReplacesIt) {
  FocusBox(mBox);
  mBox->SetText(L"abcd");
  mBox->SetMaxLength(4);
  mBox->SetCaretPos(4, false);
  TypeText(L"e");
  EXPECT_EQ(TextOf(mBox), "abcd");

  // The selection goes first, then the length is tested: there is room again.
  mBox->SelectRange(1, 2);
  TypeText(L"x");
  EXPECT_EQ(TextOf(mBox), "axd");
  EXPECT_EQ(Selection(mBox), (std::vector<int32_t>{2, 0, 0}));

  // Still full without the selection: the selection goes, nothing comes, the caret stays at
  // its start.
  mBox->SetMaxLength(2);
  EXPECT_EQ(TextOf(mBox), "ax");
  EXPECT_EQ(mBox->GetCaretPos(), 2);
  mBox->SetMaxLength(1);
  mBox->SetText(L"ab");
  EXPECT_EQ(TextOf(mBox), "ab");
  mBox->SelectRange(1, 1);
  TypeText(L"z");
  EXPECT_EQ(TextOf(mBox), "a");
  EXPECT_EQ(Selection(mBox), (std::vector<int32_t>{1, 0, 0}));
}

TEST_F(TextBoxTest, SettingTheTextCommitsItAndAnnouncesOnlyChanges) {
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(mBox, kNidTextBoxTextChange);
  log->Listen(mBox, kNidClientExtentChange);
  EXPECT_EQ(mBox->SetText(L"abc"), S_OK);
  EXPECT_EQ(log->mNames, (std::vector<std::string>{"textBox NID_CLIENT_EXTENT_CHANGE",
                                                  "textBox NID_TEXTBOX_TEXT_CHANGE"}));
  EXPECT_EQ(mBox->GetClientExtent().x, 30.0);
  EXPECT_EQ(mBox->GetCaretPos(), 0);
  log->mNames.clear();

  // The same text again: nothing sent, but the committed text is overwritten.
  FocusBox(mBox);
  TypeText(L"d");
  EXPECT_EQ(Narrow(mBox->GetCommittedText()), "abc");
  log->mNames.clear();
  EXPECT_EQ(mBox->SetText(L"abcd"), S_FALSE);
  EXPECT_TRUE(log->mNames.empty());
  EXPECT_EQ(Narrow(mBox->GetCommittedText()), "abcd");
}

TEST_F(TextBoxTest, EnterValidatesAndCommits) {
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  for (const wchar_t *name : {kNidTextBoxTextChange, kNidTextBoxValidating, kNidTextBoxValidated}) {
    log->Listen(mBox, name);
  }
  FocusBox(mBox);
  TypeText(L"hi");
  log->mNames.clear();
  PressKey(kTbReturn);
  EXPECT_EQ(log->mNames, (std::vector<std::string>{"textBox NID_TEXTBOX_VALIDATING",
                                                  "textBox NID_TEXTBOX_VALIDATED"}));
  EXPECT_EQ(Narrow(mBox->GetCommittedText()), "hi");
  const auto *params = dynamic_cast<const LTextValidationParams *>(log->mPayloads.back().Get());
  ASSERT_NE(params, nullptr);
  EXPECT_EQ(Narrow(params->text), "hi");
  EXPECT_EQ(Narrow(params->previousText), "");
}

TEST_F(TextBoxTest, ARefusedTextKeepsTheFocusAndMakesEnterHandled) {
  const RCPtr<LValidationHandler> handler(new LValidationHandler());
  handler->mOnValidating = [](LTextValidationParams &params) { params.accept = false; };
  handler->RegisterNotification(NotificationDistributorRCPtr(mBox.Get()), kNidTextBoxValidating);
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(mBox, kNidTextBoxValidated);
  FocusBox(mBox);
  TypeText(L"bad");
  mPassed->mCodes.clear();
  PressKey(kTbReturn);
  EXPECT_TRUE(mPassed->mCodes.empty());

  // Neither a click on the other box nor Tab takes the focus away.
  Click(CentreOf(*mOther));
  EXPECT_TRUE(mBox->HasFocus());
  EXPECT_FALSE(mOther->HasFocus());
  PressKey(kTbTab);
  EXPECT_TRUE(mBox->HasFocus());
  EXPECT_TRUE(log->mNames.empty());
  EXPECT_EQ(Narrow(mBox->GetCommittedText()), "");

  handler->mOnValidating = nullptr;
  Click(CentreOf(*mOther));
  EXPECT_TRUE(mOther->HasFocus());
  EXPECT_EQ(Narrow(mBox->GetCommittedText()), "bad");
}

TEST_F(TextBoxTest, AValidatingHandlerMayRepairTheText) {
  const RCPtr<LValidationHandler> handler(new LValidationHandler());
  handler->mOnValidating = [](LTextValidationParams &params) { params.text = L"7"; };
  handler->RegisterNotification(NotificationDistributorRCPtr(mBox.Get()), kNidTextBoxValidating);
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(mBox, kNidTextBoxTextChange);
  log->Listen(mBox, kNidTextBoxValidated);
  FocusBox(mBox);
  TypeText(L"seven");
  log->mNames.clear();
  PressKey(kTbReturn);
  EXPECT_EQ(log->mNames, (std::vector<std::string>{"textBox NID_TEXTBOX_TEXT_CHANGE",
                                                  "textBox NID_TEXTBOX_VALIDATED"}));
  EXPECT_EQ(TextOf(mBox), "7");
  EXPECT_EQ(Narrow(mBox->GetCommittedText()), "7");
  // The caret stays inside the shorter text, so typing goes on where it ends.
  EXPECT_EQ(mBox->GetCaretPos(), 1);
  TypeText(L"!");
  EXPECT_EQ(TextOf(mBox), "7!");
}

TEST_F(TextBoxTest, PointerPositionsMapToCaretIndexes) {
  mBox->SetText(L"abcd");
  const struct {
    PointT<int32_t> point;
    int32_t caret;
  } cases[] = {
      {{11, 20}, 0},                    // left of the text area
      {OverCharacter(0), 0},            // left half of the first character
      {OverCharacter(0, true), 1},      // right half
      {OverCharacter(2), 2},            //
      {OverCharacter(2, true), 3},      //
      {OverCharacter(3, true), 4},      // right half of the last character
      {{80, 20}, 4},                    // right of the text
      {{60, 12}, 4},                    // above the text area, right of the text
  };
  for (const auto &c : cases) {
    Click(c.point);
    EXPECT_EQ(mBox->GetCaretPos(), c.caret) << c.point.x << "," << c.point.y;
  }
}

TEST_F(TextBoxTest, ShiftClickAndDragSelect) {
  mBox->SetText(L"abcdef");
  Click(OverCharacter(1));
  MouseButton(kMouseActionPress, OverCharacter(4), kTbShift);
  MouseButton(kMouseActionRelease, OverCharacter(4), kTbShift);
  EXPECT_EQ(Selection(mBox), (std::vector<int32_t>{4, 1, 3}));

  Press(OverCharacter(5));
  MoveTo(OverCharacter(3));
  MoveTo(OverCharacter(2));
  EXPECT_EQ(Selection(mBox), (std::vector<int32_t>{2, 2, 3}));
  // Past the text area the pointer counts as on its edge.
  MoveTo({200, 20});
  EXPECT_EQ(Selection(mBox), (std::vector<int32_t>{6, 5, 1}));
  Release({200, 20});
  EXPECT_EQ(Selection(mBox), (std::vector<int32_t>{6, 5, 1}));
}

TEST_F(TextBoxTest, DoubleClickAndCtrlClickSelectAWord) {
  mBox->SetText(L"one two  three");
  const struct {
    const char *label;
    PointT<int32_t> point;
    bool doubleClick;
    std::vector<int32_t> expected;
  } cases[] = {
      {"double click inside a word", OverCharacter(6), true, {7, 4, 3}},
      {"Ctrl+click inside a word", OverCharacter(1), false, {3, 0, 3}},
      // The caret lands before the character, and the word start is searched from the one
      // before it: the previous word.
      {"double click on the left half of a word's first character", OverCharacter(4), true,
       {3, 0, 3}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    Click(OverCharacter(0));
    if (c.doubleClick) {
      MouseButton(kMouseActionDoubleClick, c.point, 0);
      MouseButton(kMouseActionRelease, c.point, 0);
    } else {
      MouseButton(kMouseActionPress, c.point, kTbCtrl);
      MouseButton(kMouseActionRelease, c.point, kTbCtrl);
    }
    EXPECT_EQ(Selection(mBox), c.expected);
  }
}

TEST_F(TextBoxTest, EditCommandsGoThroughTheClipboard) {
  const RCPtr<LClipboard> clipboard = mServices.mClipboard;
  FocusBox(mBox);
  mBox->SetText(L"hello");
  mBox->SelectRange(1, 3);
  EXPECT_TRUE(clipboard->CanPerformEdit(kEditCopy));
  EXPECT_EQ(clipboard->PerformEdit(kEditCopy), S_OK);
  EXPECT_EQ(mSystemClipboard.mText, "ell");

  EXPECT_EQ(clipboard->PerformEdit(kEditCut), S_OK);
  EXPECT_EQ(TextOf(mBox), "ho");
  EXPECT_EQ(Selection(mBox), (std::vector<int32_t>{1, 0, 0}));
  EXPECT_FALSE(clipboard->CanPerformEdit(kEditCut));
  EXPECT_EQ(mBox->PerformEdit(kEditCut), E_FAIL);
  EXPECT_EQ(mBox->PerformEdit(kEditDelete), E_FAIL);

  mSystemClipboard.OtherProgramCopies("EL");
  EXPECT_TRUE(clipboard->CanPerformEdit(kEditPaste));
  EXPECT_EQ(clipboard->PerformEdit(kEditPaste), S_OK);
  EXPECT_EQ(TextOf(mBox), "hELo");
  EXPECT_EQ(mBox->GetCaretPos(), 3);

  mBox->SelectRange(0, 1);
  mSystemClipboard.OtherProgramCopies("J");
  EXPECT_EQ(clipboard->PerformEdit(kEditPaste), S_OK);
  EXPECT_EQ(TextOf(mBox), "JLo");
  EXPECT_EQ(Selection(mBox), (std::vector<int32_t>{1, 0, 0}));

  mBox->SelectRange(0, -1);
  EXPECT_EQ(clipboard->PerformEdit(kEditDelete), S_OK);
  EXPECT_EQ(TextOf(mBox), "");
  EXPECT_EQ(mBox->PerformEdit(7), E_FAIL);
}

TEST_F(TextBoxTest, PastingObeysTheMaximumLength) {
  FocusBox(mBox);
  mBox->SetText(L"abc");
  mBox->SetMaxLength(5);
  mBox->SetCaretPos(3, false);
  mSystemClipboard.OtherProgramCopies("xyz");
  EXPECT_FALSE(mBox->CanPerformEdit(kEditPaste));
  EXPECT_EQ(mBox->PerformEdit(kEditPaste), E_FAIL);
  EXPECT_EQ(TextOf(mBox), "abc");
  // Over a selection the selected characters make room.
  mBox->SelectRange(1, 1);
  EXPECT_TRUE(mBox->CanPerformEdit(kEditPaste));
  EXPECT_EQ(mBox->PerformEdit(kEditPaste), S_OK);
  EXPECT_EQ(TextOf(mBox), "axyzc");
  // A clipboard without text cannot be pasted.
  mSystemClipboard.OtherProgramCopiesImage();
  mBox->SetMaxLength(0);
  EXPECT_FALSE(mBox->CanPerformEdit(kEditPaste));
  EXPECT_EQ(mBox->PerformEdit(kEditPaste), E_FAIL);
}

TEST_F(TextBoxTest, PastedTextObeysTheRulesOfTypedCharacters) {
  const struct {
    const char *label;
    const wchar_t *filter;
    const char *clipboard;
    const char *expected;  // null: nothing can be pasted
  } cases[] = {
      {"a line break does not enter a single-line box", L"", "one\ntwo\tthree", "onetwothree"},
      {"only digits enter a digits-only box", L"0123456789", "1a2 3", "123"},
      {"letters alone cannot be pasted into a digits-only box", L"0123456789", "abc", nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    FocusBox(mBox);
    mBox->SetText(L"");
    mBox->characterFilter = c.filter;
    mSystemClipboard.OtherProgramCopies(c.clipboard);
    EXPECT_EQ(mBox->CanPerformEdit(kEditPaste), c.expected != nullptr);
    EXPECT_EQ(mBox->PerformEdit(kEditPaste), c.expected != nullptr ? S_OK : E_FAIL);
    EXPECT_EQ(TextOf(mBox), c.expected != nullptr ? c.expected : "");
  }
  // The filtered length is what the maximum length sees.
  mBox->characterFilter = L"";
  mBox->SetMaxLength(3);
  mSystemClipboard.OtherProgramCopies("a\n\nbc");
  EXPECT_TRUE(mBox->CanPerformEdit(kEditPaste));
  EXPECT_EQ(mBox->PerformEdit(kEditPaste), S_OK);
  EXPECT_EQ(TextOf(mBox), "abc");
}

TEST_F(TextBoxTest, ATextThatCannotReachTheClipboardIsNotCut) {
  FocusBox(mBox);
  mBox->SetText(L"keep");
  mBox->SelectRange(0, -1);
  mSystemClipboard.mWritable = false;
  EXPECT_EQ(mBox->PerformEdit(kEditCut), E_FAIL);
  EXPECT_EQ(mBox->PerformEdit(kEditCopy), E_FAIL);
  EXPECT_EQ(TextOf(mBox), "keep");
  EXPECT_EQ(mBox->GetSelectionLength(), 4);
}

TEST_F(TextBoxTest, AReadOnlyBoxOnlyCopies) {
  FocusBox(mBox);
  mBox->SetText(L"fixed");
  mBox->SetReadOnly(true);
  mBox->SelectRange(0, 1);
  mSystemClipboard.OtherProgramCopies("x");
  const RCPtr<LClipboard> clipboard = mServices.mClipboard;
  const struct {
    int32_t code;
    const wchar_t *command;
    bool enabled;
  } cases[] = {{kEditDelete, kNidEditDeleteReq, false},
               {kEditCut, kNidEditCutReq, false},
               {kEditCopy, kNidEditCopyReq, true},
               {kEditPaste, kNidEditPasteReq, false}};
  for (const auto &c : cases) {
    EXPECT_EQ(clipboard->CanPerformEdit(c.code), c.enabled) << c.code;
    MenuItemState state;
    EXPECT_EQ(mBox->QueryMenuItemState(mBox->GetContextMenu(), 0, c.command, state), S_OK);
    EXPECT_EQ(state.enabled, c.enabled) << c.code;
    clipboard->PerformEdit(c.code);
  }
  EXPECT_EQ(TextOf(mBox), "fixed");
  EXPECT_EQ(mSystemClipboard.mText, "fi");
  // Keys do not edit either.
  PressKey(kTbDelete);
  PressKey(kTbBack);
  TypeText(L"z");
  EXPECT_EQ(TextOf(mBox), "fixed");
  MenuItemState state;
  EXPECT_EQ(mBox->QueryMenuItemState(mBox->GetContextMenu(), 0, L"NID_OTHER", state), S_FALSE);
}

TEST_F(TextBoxTest, TheContextMenuHoldsTheFourEditCommands) {
  const RCPtr<LMenuDescriptor> &menu = mBox->GetContextMenu();
  ASSERT_FALSE(menu.IsNull());
  std::vector<std::string> items;
  for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
    items.push_back(Narrow(menu->GetItem(i)->GetText()) + " " +
                    Narrow(menu->GetItem(i)->GetNotificationId()));
  }
  EXPECT_EQ(items, (std::vector<std::string>{"Cut NID_EDIT_CUT_REQ", "Copy NID_EDIT_COPY_REQ",
                                             "Paste NID_EDIT_PASTE_REQ",
                                             "Delete NID_EDIT_DELETE_REQ"}));
}

TEST_F(TextBoxTest, TheLooksFollowTheStateTheSelectionAndTheCueText) {
  // Empty and unfocused: look 2 with the cue look over the cue's first line ("Name", 40 pixels).
  Click(CentreOf(*mOther));
  EXPECT_EQ(WeightedLooks(*mOther), (std::vector<int32_t>{4}));
  EXPECT_EQ(WeightedLooks(*mBox), (std::vector<int32_t>{2, 9}));
  EXPECT_EQ(RegionOf(*mBox, 9), (std::vector<EdgeRect>{{4, 2, 44, 22}}));
  EXPECT_EQ(Narrow(mBox->GetLook(9)->GetLabel()->GetText()), "Name");
  MoveTo(CentreOf(*mBox));
  EXPECT_EQ(WeightedLooks(*mOther), (std::vector<int32_t>{3}));
  EXPECT_EQ(WeightedLooks(*mBox), (std::vector<int32_t>{2, 9}));

  // Focused, the cue goes.
  FocusBox(mBox);
  EXPECT_EQ(WeightedLooks(*mBox), (std::vector<int32_t>{4}));
  EXPECT_EQ(WeightedLooks(*mOther), (std::vector<int32_t>{0}));
  MoveTo(CentreOf(*mOther));
  EXPECT_EQ(WeightedLooks(*mOther), (std::vector<int32_t>{1}));
  MoveTo({300, 200});
  EXPECT_EQ(WeightedLooks(*mBox), (std::vector<int32_t>{3}));

  // A selection: look 10 over the selected characters, look 3 elsewhere.
  TypeText(L"abcdef");
  mBox->SelectRange(1, 2);
  EXPECT_EQ(WeightedLooks(*mBox), (std::vector<int32_t>{3, 10}));
  EXPECT_EQ(RegionOf(*mBox, 10), (std::vector<EdgeRect>{{14, 2, 33, 22}}));
  EXPECT_TRUE(mBox->GetLook(3)->GetClipRegion().IntersectsRect({0, 0, 10, 10}, {0, 0}));
  EXPECT_FALSE(mBox->GetLook(3)->GetClipRegion().IntersectsRect({20, 10, 5, 5}, {0, 0}));

  // Beyond the text area the selection is not highlighted.
  mBox->SetText(L"abcdefghijklmnopqrstuvwxyz");
  mBox->SelectRange(0, -1);
  EXPECT_EQ(RegionOf(*mBox, 10), (std::vector<EdgeRect>{{4, 2, 96, 22}}));

  mBox->SetEnabled(false);
  EXPECT_EQ(WeightedLooks(*mBox), (std::vector<int32_t>{6}));
}

TEST_F(TextBoxTest, TheCaretIsWhiteOnDarkLooksAndBlackOnLightOnes) {
  FocusBox(mBox);  // hovered: look 4, grey 0x81 (mean 129)
  TypeText(L"ab");
  std::vector<LRecordingRenderer::Drawing> lines = PaintLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].color.ToARGB(), 0xFF000000u);
  // The caret's line: after two characters, minus one, over the line's height.
  EXPECT_EQ(lines[0].rect.x, 4 + 20 - 1);
  EXPECT_EQ(lines[0].rect.height, 20);

  MoveTo({300, 200});  // look 3, grey 0x80 (mean 128)
  lines = PaintLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].color.ToARGB(), 0xFFFFFFFFu);

  // Unfocused, no caret.
  Click(CentreOf(*mOther));
  EXPECT_FALSE(mBox->HasFocus());
  EXPECT_EQ(PaintLines().size(), 1u);  // the other box's caret
}

TEST_F(TextBoxTest, TheCaretBlinksWhileFocused) {
  FocusBox(mBox);
  EXPECT_TRUE(mBox->IsCaretVisible());
  Idle(499);
  EXPECT_TRUE(mBox->IsCaretVisible());
  Idle(1);
  EXPECT_FALSE(mBox->IsCaretVisible());
  Idle(299);
  EXPECT_FALSE(mBox->IsCaretVisible());
  Idle(1);
  EXPECT_TRUE(mBox->IsCaretVisible());
  // A caret move shows it at once and restarts the half second.
  Idle(400);
  TypeText(L"a");
  Idle(400);
  EXPECT_TRUE(mBox->IsCaretVisible());
  Idle(100);
  EXPECT_FALSE(mBox->IsCaretVisible());

  // The focus leaves: hidden, and no idle work; it comes back by Tab (no caret move): hidden
  // until the first flip half a second later.
  Click(CentreOf(*mOther));
  EXPECT_FALSE(mBox->IsCaretVisible());
  EXPECT_EQ(mBox->GetIdleRequestCount(), 0);
  PressKey(kTbTab);
  ASSERT_TRUE(mBox->HasFocus());
  EXPECT_FALSE(mBox->IsCaretVisible());
  Idle(499);
  EXPECT_FALSE(mBox->IsCaretVisible());
  Idle(1);
  EXPECT_TRUE(mBox->IsCaretVisible());
}

TEST_F(TextBoxTest, TheWindowsTimerBlinksTheCaretWhileTheBoxHasTheFocus) {
  FocusBox(mBox);
  int flips = 0;
  bool shown = mBox->IsCaretVisible();
  // Nothing else happens: the timer alone blinks the caret.
  EXPECT_TRUE(TickUntil([&] {
    if (mBox->IsCaretVisible() != shown) ++flips;
    shown = mBox->IsCaretVisible();
    return flips == 4;
  }));
  Click(CentreOf(*mOther));
  EXPECT_FALSE(mBox->HasTimedIdleWork()) << "the box's timer goes on without the focus" << mBox->GetIdleRequestCount() << mBox->HasFocus() << mOther->HasFocus();
}

TEST_F(TextBoxTest, LosingTheFocusScrollsTheTextBack) {
  FocusBox(mBox);
  TypeText(L"abcdefghijklmnopqrstuvwxyz");
  mBox->SetScrollOffset({60, 0});
  EXPECT_EQ(mBox->GetScrollOffset().x, 60);
  Click(CentreOf(*mOther));
  EXPECT_EQ(mBox->GetScrollOffset().x, 0);
}

TEST_F(TextBoxTest, TheIBeamShowsOverTheBox) {
  MoveTo(CentreOf(*mBox));
  EXPECT_EQ(mBox->GetCursor(), &mIBeam);
}

TEST_F(TextBoxTest, ATruncatedTextIsItsOwnToolTip) {
  mBox->SetToolTipText(L"Your name");
  mBox->SetText(L"short");
  EXPECT_EQ(Narrow(mBox->GetToolTipText()), "Your name");
  mBox->SetText(L"much longer than the box");
  EXPECT_EQ(Narrow(mBox->GetToolTipText()), "much longer than the box");
  mBox->SetMultiLine(true);
  EXPECT_EQ(Narrow(mBox->GetToolTipText()), "Your name");
}

TEST_F(TextBoxTest, CaretAndSelectionRequestsOutsideTheTextChangeNothing) {
  mBox->SetText(L"abc");
  EXPECT_EQ(mBox->SetCaretPos(4, false), E_INVALIDARG);
  EXPECT_EQ(mBox->SetCaretPos(-1, false), E_INVALIDARG);
  EXPECT_EQ(mBox->SetCaretPos(2, false), S_OK);
  EXPECT_EQ(mBox->SetCaretPos(2, false), S_FALSE);
  EXPECT_EQ(mBox->SetCaretPos(2, true), S_FALSE);
  mBox->SelectRange(1, 2);
  for (const auto &[first, last] : std::vector<std::pair<int32_t, int32_t>>{
           {-2, 1}, {3, 3}, {0, 3}, {1, -2}}) {
    mBox->SelectRange(first, last);
    EXPECT_EQ(mBox->GetSelectionStart(), 1);
    EXPECT_EQ(mBox->GetSelectionLength(), 2);
  }
  mBox->SelectRange(-1, 5);
  EXPECT_EQ(mBox->GetSelectionLength(), 0);
}

}  // namespace
}  // namespace ZR::Testing
