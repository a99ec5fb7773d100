// What a message-box style offers: its buttons in order, the answer of dismissing it and its
// icon; and the backend that the application's boxes go through.
#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "ZRFramework/Platform/MessageBoxBackend.h"
#include "ZRFramework/System/ApplicationServices.h"
#include "tests/support/ScriptedMessageBoxBackend.h"

namespace ZR::Platform {
namespace {

// One row gives what a style must yield whatever its other bits are; the test adds those itself.
struct StyleCase {
  uint32_t style;
  std::vector<int32_t> answers;  // the buttons' answers, default first
  // Empty when the style has no answer for being dismissed, as with Yes/No, where only a button
  // ends the box.
  std::optional<int32_t> closeAnswer;
};

class MessageBoxStyleTest : public ::testing::TestWithParam<StyleCase> {};

TEST_P(MessageBoxStyleTest, OffersTheButtonsAndTheDismissAnswerOfWindows) {
  const StyleCase &c = GetParam();
  // The icon and default-button bits do not change the buttons.
  for (uint32_t extra : {0u, MB_ICONERROR, MB_ICONQUESTION | 0x100u}) {
    // With MB_YESNO and the last extra the style is 0x124: the low four bits still say Yes/No, so
    // the answers must stay IDYES, IDNO. The comparison covers their order too.
    std::vector<int32_t> answers;
    for (const SMessageBoxButton &button : GetMessageBoxButtons(c.style | extra)) {
      answers.push_back(button.answer);
    }
    EXPECT_EQ(answers, c.answers) << "style " << (c.style | extra);
    EXPECT_EQ(GetMessageBoxCloseAnswer(c.style | extra), c.closeAnswer) << "style " << (c.style | extra);
  }
}

// The last two rows, 0x7 and 0xF, are values of the low four bits that name no set of buttons:
// they give an empty list and no dismiss answer.
INSTANTIATE_TEST_SUITE_P(
    Styles, MessageBoxStyleTest,
    ::testing::Values(
        StyleCase{MB_OK, {IDOK}, IDOK},
        StyleCase{MB_OKCANCEL, {IDOK, IDCANCEL}, IDCANCEL},
        StyleCase{MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, std::nullopt},
        StyleCase{MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
        StyleCase{MB_YESNO, {IDYES, IDNO}, std::nullopt},
        StyleCase{MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDCANCEL},
        StyleCase{MB_CANCELTRYCONTINUE, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, IDCANCEL},
        StyleCase{0x7, {}, std::nullopt},
        StyleCase{0xF, {}, std::nullopt}));

// The icon bits are compared as one value, not bit by bit. 0x50 contains the bits of both
// MB_ICONERROR (0x10) and MB_ICONINFORMATION (0x40), yet must give no icon.
TEST(MessageBoxTest, IconsFollowTheIconBitsOnly) {
  const struct {
    uint32_t style;
    MessageBoxIcon icon;
  } cases[] = {{MB_OK, MessageBoxIcon::None},
               {MB_ICONERROR | MB_YESNO, MessageBoxIcon::Error},
               {MB_ICONQUESTION, MessageBoxIcon::Question},
               {MB_ICONWARNING | MB_OKCANCEL, MessageBoxIcon::Warning},
               {MB_ICONINFORMATION, MessageBoxIcon::Information},
               {0x50, MessageBoxIcon::None},
               {0xF0, MessageBoxIcon::None}};
  for (const auto &c : cases) EXPECT_EQ(GetMessageBoxIcon(c.style), c.icon) << c.style;
}

TEST(MessageBoxTest, TheInstalledBackendAnswersTheApplicationsBoxes) {
  auto scripted = std::make_unique<ZR::Testing::CScriptedMessageBoxBackend>();
  // Installing the backend moves its ownership away, so this plain pointer is kept to script it
  // and to read its requests.
  ZR::Testing::CScriptedMessageBoxBackend *backend = scripted.get();
  std::unique_ptr<IMessageBoxBackend> previous = SetMessageBoxBackend(std::move(scripted));
  // The answer is queued before the box is run, as nobody is there to press a button.
  backend->QueueAnswer(IDNO);
  EXPECT_EQ(GetMessageBoxBackend().RunMessageBox({"Save?", "Save Changes", MB_YESNOCANCEL, nullptr}),
            IDNO);
  ASSERT_EQ(backend->GetRequests().size(), 1u);
  EXPECT_EQ(backend->GetRequests()[0].caption, "Save Changes");
  // Later tests get the former backend back. The scripted one is no longer installed, so its plain
  // pointer must not be used from here on.
  SetMessageBoxBackend(std::move(previous));
}

}  // namespace
}  // namespace ZR::Platform
