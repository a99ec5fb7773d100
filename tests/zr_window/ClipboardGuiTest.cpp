// The clipboard service on GTK's clipboard, with xclip as the other program: text crosses both
// ways intact, an image reads as nothing, and the program's own value goes when xclip takes the
// clipboard. GTK runs in a child process; xclip runs beside it and is ended by its process id.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "WindowGuiSupport.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"
#include "ZRFramework/Platform/SystemClipboard.h"
#include "ZRFramework/System/ClipBoard.h"

namespace ZR::Testing {
namespace {

const char *const kToXclip = "h\xC3\xA9llo \xE2\x82\xAC\n\tzwei \xF0\x9F\x98\x80";
const char *const kFromXclip = "from xclip \xE2\x9C\x93 \xC3\xBC";

// A program run beside the child's main loop, so that the child can answer it.
struct SSpawned {
  GPid pid = 0;
  bool ended = false;
  int status = 0;
  std::string output;
};

// Starts argv with the input on its standard input; its output is collected when collect.
bool Spawn(const std::vector<std::string> &args, const std::string &input, bool collect,
           SSpawned &spawned) {
  std::vector<gchar *> argv;
  for (const std::string &arg : args) argv.push_back(const_cast<gchar *>(arg.c_str()));
  argv.push_back(nullptr);
  gint in = -1;
  gint out = -1;
  GError *error = nullptr;
  if (!g_spawn_async_with_pipes(nullptr, argv.data(), nullptr,
                                static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH |
                                                         G_SPAWN_DO_NOT_REAP_CHILD |
                                                         G_SPAWN_STDERR_TO_DEV_NULL),
                                nullptr, nullptr, &spawned.pid, &in, collect ? &out : nullptr,
                                nullptr, &error)) {
    g_clear_error(&error);
    return false;
  }
  if (!input.empty()) {
    ssize_t written = write(in, input.data(), input.size());
    (void)written;
  }
  close(in);
  g_child_watch_add(
      spawned.pid,
      [](GPid pid, gint status, gpointer data) {
        auto *s = static_cast<SSpawned *>(data);
        s->status = status;
        s->ended = true;
        g_spawn_close_pid(pid);
      },
      &spawned);
  if (collect) {
    GIOChannel *channel = g_io_channel_unix_new(out);
    g_io_channel_set_close_on_unref(channel, TRUE);
    g_io_channel_set_encoding(channel, nullptr, nullptr);
    g_io_add_watch(channel, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP),
                   [](GIOChannel *source, GIOCondition, gpointer data) -> gboolean {
                     char buffer[4096];
                     gsize read = 0;
                     const GIOStatus status =
                         g_io_channel_read_chars(source, buffer, sizeof buffer, &read, nullptr);
                     static_cast<SSpawned *>(data)->output.append(buffer, read);
                     return status == G_IO_STATUS_NORMAL || status == G_IO_STATUS_AGAIN;
                   },
                   &spawned);
    g_io_channel_unref(channel);
  }
  return true;
}

// Ends a program that serves the clipboard until it is told to stop.
void End(SSpawned &spawned) {
  if (spawned.pid <= 0 || spawned.ended) return;
  kill(spawned.pid, SIGTERM);
  PumpUntil([&] { return spawned.ended; });
}

// Waits until the desktop's clipboard has changed owner since sequence.
bool WaitForNewOwner(uint32_t sequence) {
  return PumpUntil([&] { return Platform::GetSystemClipboard().GetSequenceNumber() != sequence; });
}

std::string TextOf(const RCPtr<LRefCountedObject> &value) {
  if (value.IsNull()) return "<null>";
  const auto *text = dynamic_cast<const LStringableString *>(value.Get());
  return text != nullptr ? ToUtf8(*text) : "<own value>";
}

class LOwnValue final : public LRefCountedObject {};

TEST(ClipboardGui, TextCrossesToAndFromAnotherProgramAndItsImageReadsAsNothing) {
  if (!HasDisplay()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
  char pngPath[] = "/tmp/zr_clipboard_XXXXXX";
  const int fd = mkstemp(pngPath);
  ASSERT_GE(fd, 0);
  const char pngBytes[] = "\x89PNG\r\n\x1a\n not really an image";
  ASSERT_EQ(write(fd, pngBytes, sizeof pngBytes - 1), static_cast<ssize_t>(sizeof pngBytes - 1));
  close(fd);
  const std::string png = pngPath;

  const std::string text = RunWindowChild([&png] {
    std::string out;
    RCPtr<LClipboard> clipboard = LClipboard::Create();

    // Out: xclip reads exactly what the program put there.
    if (clipboard->SetText(RCPtr<LRefCountedObject>(LStringableString::Create(
            FromUtf8(kToXclip)).Get())) != S_OK) {
      return std::string("set failed");
    }
    SSpawned reader;
    if (!Spawn({"xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING"}, "", true, reader)) {
      return std::string("no xclip");
    }
    PumpUntil([&] { return reader.ended; });
    PumpPending();
    out += std::string("out ") + (reader.output == kToXclip ? "intact" : "[" + reader.output + "]") +
           "\n";

    // In: xclip's text, once it owns the clipboard.
    uint32_t sequence = Platform::GetSystemClipboard().GetSequenceNumber();
    SSpawned writer;
    Spawn({"xclip", "-quiet", "-selection", "clipboard", "-i"}, kFromXclip, false, writer);
    WaitForNewOwner(sequence);
    out += std::string("in ") +
           (TextOf(clipboard->GetText()) == kFromXclip ? "intact" : TextOf(clipboard->GetText())) +
           "\n";
    End(writer);

    // An image is no text.
    sequence = Platform::GetSystemClipboard().GetSequenceNumber();
    SSpawned image;
    Spawn({"xclip", "-quiet", "-selection", "clipboard", "-t", "image/png", "-i", png}, "", false,
          image);
    WaitForNewOwner(sequence);
    out += "image " + TextOf(clipboard->GetText()) + "\n";
    End(image);

    // The program's own value stays its own until xclip takes the clipboard.
    const RCPtr<LRefCountedObject> own(new LOwnValue());
    clipboard->SetText(own);
    out += std::string("own ") + (clipboard->GetText().Get() == own.Get() ? "kept" : "lost") + "\n";
    sequence = Platform::GetSystemClipboard().GetSequenceNumber();
    SSpawned taker;
    Spawn({"xclip", "-quiet", "-selection", "clipboard", "-i"}, "taken", false, taker);
    WaitForNewOwner(sequence);
    out += "after " + TextOf(clipboard->GetText()) + "\n";
    End(taker);
    return out;
  });
  unlink(pngPath);
  EXPECT_EQ(text, "out intact\nin intact\nimage <null>\nown kept\nafter taken\n");
}

}  // namespace
}  // namespace ZR::Testing
