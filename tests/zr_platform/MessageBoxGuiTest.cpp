// The GTK message box answered from the keyboard (through xdotool) while it runs modally in a
// child process: Return and Escape give the answers a Windows message box gives.
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZRFramework/Platform/GtkStartup.h"
#include "ZRFramework/Platform/MessageBoxBackend.h"
#include "ZRFramework/System/ApplicationServices.h"
#include "tests/support/GuiChild.h"
#include "tests/support/WaitLimits.h"

namespace ZR::Platform {
namespace {

using Testing::HasDisplay;
using Testing::LGuiChild;
using Testing::PrepareGtkEnvironment;
using Testing::Xdotool;

// This limit goes to Finish wherever an answer is expected; the branch for a box that never showed
// passes 1 instead.
constexpr int kBoxSeconds = ZR::Testing::kWaitLimitSeconds;


// The label goes into the box's caption and, with its spaces turned into underscores, into the
// test's name. It must therefore be unique, and hold only letters, digits and spaces.
struct KeyCase {
  const char *label;
  uint32_t style;
  // Sent in this order, each by its own xdotool call.
  std::vector<std::string> keys;
  int32_t answer;
};

class MessageBoxGuiTest : public ::testing::TestWithParam<KeyCase> {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test's body from running, so no child is started without a
    // display.
    if (!HasDisplay()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
  }
};

TEST_P(MessageBoxGuiTest, KeysGiveTheWindowsAnswer) {
  const KeyCase &c = GetParam();
  const std::string caption = std::string("ZR box ") + c.label;
  // RunMessageBox returns only once the box is answered, so it runs in a child while this process
  // plays the user. The answer comes back as decimal text.
  LGuiChild child([&c, &caption] {
    PrepareGtkEnvironment();
    SMessageBoxRequest request{"Do it?", caption, c.style, nullptr};
    return std::to_string(GetMessageBoxBackend().RunMessageBox(request));
  });
  ASSERT_GT(child.GetPid(), 0);
  std::string window;
  // The search waits for the window to appear. The process id and the anchored caption keep it
  // from picking a window of another program or another case.
  if (!Xdotool({"search", "--sync", "--onlyvisible", "--pid", std::to_string(child.GetPid()),
                "--name", "^" + caption + "$"},
               &window)) {
    // Whatever the child said goes into the failure message, which is the only hint at why no box
    // came up.
    std::string text;
    child.Finish(1, text);
    FAIL() << "the box did not show; the child said: " << text;
  }
  // The keys below name no window and go to whichever has the focus, so the box must have it
  // first.
  ASSERT_TRUE(Xdotool({"windowfocus", "--sync", window}));
  // For "yesno tab", Tab moves from Yes to No and Return presses it, giving IDNO. For "yesno
  // escape", the box must outlive Escape for Return to give IDYES.
  for (const std::string &key : c.keys) ASSERT_TRUE(Xdotool({"key", key})) << key;
  std::string answer;
  ASSERT_TRUE(child.Finish(kBoxSeconds, answer));
  EXPECT_EQ(answer, std::to_string(c.answer));
}

// Where Windows offers no way out but a button, Escape leaves the box up and the Return after
// it gives the default button.
INSTANTIATE_TEST_SUITE_P(
    Styles, MessageBoxGuiTest,
    ::testing::Values(
        KeyCase{"ok return", MB_OK | MB_ICONERROR, {"Return"}, IDOK},
        KeyCase{"ok escape", MB_OK, {"Escape"}, IDOK},
        KeyCase{"okcancel return", MB_OKCANCEL, {"Return"}, IDOK},
        KeyCase{"okcancel escape", MB_OKCANCEL | MB_ICONWARNING, {"Escape"}, IDCANCEL},
        KeyCase{"abortretryignore return", MB_ABORTRETRYIGNORE, {"Return"}, IDABORT},
        KeyCase{"abortretryignore escape", MB_ABORTRETRYIGNORE, {"Escape", "Return"}, IDABORT},
        KeyCase{"yesnocancel return", MB_YESNOCANCEL | MB_ICONQUESTION, {"Return"}, IDYES},
        KeyCase{"yesnocancel escape", MB_YESNOCANCEL, {"Escape"}, IDCANCEL},
        KeyCase{"yesno return", MB_YESNO, {"Return"}, IDYES},
        KeyCase{"yesno escape", MB_YESNO, {"Escape", "Return"}, IDYES},
        KeyCase{"yesno tab", MB_YESNO, {"Tab", "Return"}, IDNO},
        KeyCase{"retrycancel return", MB_RETRYCANCEL, {"Return"}, IDRETRY},
        KeyCase{"retrycancel escape", MB_RETRYCANCEL | MB_ICONINFORMATION, {"Escape"}, IDCANCEL},
        KeyCase{"canceltrycontinue return", MB_CANCELTRYCONTINUE, {"Return"}, IDCANCEL},
        KeyCase{"canceltrycontinue escape", MB_CANCELTRYCONTINUE, {"Escape"}, IDCANCEL}),
    [](const auto &info) {
      // GoogleTest takes no spaces in a parameter's name: "ok return" becomes "ok_return".
      std::string name;
      for (const char *c = info.param.label; *c; ++c) name += *c == ' ' ? '_' : *c;
      return name;
    });

TEST(MessageBoxOwnerGuiTest, TheBoxIsModalAndStaysAboveItsOwner) {
  if (!HasDisplay()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
  LGuiChild child([] {
    PrepareGtkEnvironment();
    if (!StartGtk()) return std::string("no display");
    GtkWidget *owner = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(owner), "ZR box owner");
    gtk_widget_show(owner);
    std::string seen = "not seen";
    // Looks at the box once it is up, then answers it.
    struct SProbe {
      GtkWidget *owner;
      std::string *seen;
    } probe{owner, &seen};
    // The timer is set before the box opens because RunMessageBox blocks; it fires from the loop
    // that the box itself runs.
    guint source = g_timeout_add(
        20,
        [](gpointer data) -> gboolean {
          auto *p = static_cast<SProbe *>(data);
          // The list's links belong to the caller, the windows do not: each step frees one link
          // and moves to the next.
          for (GList *l = gtk_window_list_toplevels(); l != nullptr; l = g_list_delete_link(l, l)) {
            GtkWindow *w = GTK_WINDOW(l->data);
            // A dialog that is not yet visible is passed over and looked at again 20 ms later.
            if (GTK_IS_MESSAGE_DIALOG(w) && gtk_widget_get_visible(GTK_WIDGET(w))) {
              *p->seen = std::string(gtk_window_get_transient_for(w) == GTK_WINDOW(p->owner)
                                         ? "transient"
                                         : "not transient") +
                         (gtk_window_get_modal(w) ? " modal" : " modeless");
              gtk_dialog_response(GTK_DIALOG(w), IDNO);
            }
          }
          // The source has to survive the ticks before the box is up, and to exist still when it
          // is removed by its id below.
          return G_SOURCE_CONTINUE;
        },
        &probe);
    const int32_t answer =
        GetMessageBoxBackend().RunMessageBox({"Owned?", "ZR owned box", MB_YESNO, owner});
    // The probe points at locals of this function, so the timer must be gone before they are.
    g_source_remove(source);
    gtk_widget_destroy(owner);
    return seen + " " + std::to_string(answer);
  });
  std::string text;
  ASSERT_TRUE(child.Finish(kBoxSeconds, text));
  EXPECT_EQ(text, "transient modal " + std::to_string(IDNO));
}

}  // namespace
}  // namespace ZR::Platform
