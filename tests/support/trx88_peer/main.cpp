// trx88_peer: the controller's stand-in on a JACK server, for end-to-end tests. By default it
// sends every System Exclusive message back whole; with any of the emulator's options it is the
// controller emulator (see --help). Prints "READY <client name>" once its ports exist and ends
// cleanly on SIGTERM or SIGINT.
//
// As the emulator it prints, for every message it receives,
//   RECEIVED <ms since start> <type> accepted|rejected|ignored [slot=N] [problem: <why>]
// and answers these lines on standard input with one line each:
//   slot N                 SLOT N <the slot's 880 bytes in hex>
//   settings               SETTINGS <the 56-byte global settings block in hex>
//   fill N:CONTENTS        OK      (contents as for --slot)
//   fill-settings C        OK      (as for --settings)
//   knobs KIND:ITEMS       OK      (as for --knobs)
//   firmware V             OK
//   plug, unplug           OK
// A wrong line is answered "ERROR <why>".
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/support/FatalSignalStack.h"
#include "tests/support/trx88_emulator/EmulatorControlText.h"
#include "tests/support/trx88_emulator/ReplyQueue.h"
#include "tests/support/trx88_emulator/Trx88Emulator.h"
#include "tests/support/trx88_peer/Trx88Peer.h"

namespace {

using namespace ZR;

constexpr size_t kMaxCommandLine = 8192;

// Lines on standard output from several threads, each whole.
class LineWriter {
 public:
  void Print(const std::string &line) {
    std::lock_guard<std::mutex> lock(mMutex);
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }

 private:
  std::mutex mMutex;  // one line at a time
};

// The emulator core driven by the peer's input, its replies sent from a queue of their own.
class EmulatorRunner {
 public:
  EmulatorRunner(LTrx88Peer &peer, const Trx88PeerOptions &options, LineWriter &out)
      : mPeer(peer), mOut(out), mEmulator(MakeOptions(options)) {
    std::string unused;
    // Checked while the command line was read.
    for (const std::string &text : options.slotTexts) {
      ApplyTrx88SlotText(text, mEmulator, unused);
    }
    for (const std::string &text : options.knobTexts) {
      ApplyTrx88KnobsText(text, mEmulator, unused);
    }
    if (!options.settingsText.empty()) {
      ApplyTrx88SettingsText(options.settingsText, mEmulator, unused);
    }
    mPeer.SetRawInputHandler([this](const uint8_t *bytes, size_t count, bool afterLoss) {
      if (afterLoss) {
        Handle(mEmulator.ResetInput());
      }
      Handle(mEmulator.Feed(std::span<const uint8_t>(bytes, count)));
    });
  }

  // Before the peer goes: the queued replies use it.
  void Stop() { mReplies.Stop(); }

  void Command(const std::string &line) {
    const size_t blank = line.find(' ');
    const std::string verb = line.substr(0, blank);
    const std::string argument = blank == std::string::npos ? "" : line.substr(blank + 1);
    std::string error;
    if (verb == "slot") {
      const bool number = !argument.empty() && argument.size() <= 3 &&
                          argument.find_first_not_of("0123456789") == std::string::npos;
      const int slot = number ? std::stoi(argument) : -1;
      if (slot < 0 || slot >= Trx88Wire::kSlotCount) {
        mOut.Print("ERROR slot needs a number 0..127");
        return;
      }
      mOut.Print("SLOT " + std::to_string(slot) + " " + Trx88Wire::ToHex(mEmulator.GetSlot(slot)));
      return;
    }
    if (verb == "settings" && argument.empty()) {
      mOut.Print("SETTINGS " + Trx88Wire::ToHex(mEmulator.GetSettings()));
      return;
    }
    bool done = false;
    if (verb == "fill") {
      done = ApplyTrx88SlotText(argument, mEmulator, error);
    } else if (verb == "fill-settings") {
      done = ApplyTrx88SettingsText(argument, mEmulator, error);
    } else if (verb == "knobs") {
      done = ApplyTrx88KnobsText(argument, mEmulator, error);
    } else if (verb == "firmware") {
      const std::optional<Trx88Wire::FirmwareVersion> firmware =
          Trx88Wire::FirmwareVersion::Parse(argument);
      if (firmware) {
        mEmulator.SetFirmware(*firmware);
      }
      done = firmware.has_value();
      error = "firmware needs AB.CD or A,B,C,D";
    } else if (verb == "unplug" && argument.empty()) {
      mPeer.Unplug();
      Handle(mEmulator.ResetInput());
      done = true;
    } else if (verb == "plug" && argument.empty()) {
      done = mPeer.Plug(&error);
    } else {
      error = "unknown command";
    }
    mOut.Print(done ? std::string("OK") : "ERROR " + error);
  }

 private:
  static Trx88EmulatorOptions MakeOptions(const Trx88PeerOptions &options) {
    Trx88EmulatorOptions emulatorOptions;
    emulatorOptions.firmware = options.firmware;
    emulatorOptions.deviceId = options.deviceId;
    return emulatorOptions;
  }

  void Handle(const LTrx88Emulator::FeedResult &result) {
    for (const Trx88ReceivedMessage &message : result.messages) {
      std::string line = "RECEIVED " + std::to_string(message.timeMs) + " " +
                         Trx88MessageTypeName(message.type) + " " +
                         (message.accepted          ? "accepted"
                          : message.problem.empty() ? "ignored"
                                                    : "rejected");
      if (message.slot >= 0) {
        line += " slot=" + std::to_string(message.slot);
      }
      if (!message.problem.empty()) {
        line += " problem: " + message.problem;
      }
      mOut.Print(line);
    }
    for (const Trx88Transmission &reply : result.replies) {
      std::vector<std::vector<uint8_t>> pieces;
      for (Trx88WirePiece &piece : reply.Pieces()) {
        pieces.push_back(std::move(piece.bytes));
      }
      mReplies.Post(std::chrono::milliseconds(reply.delayMs),
                    [this, pieces = std::move(pieces)] { mPeer.SendPieces(pieces); });
    }
  }

  LTrx88Peer &mPeer;
  LineWriter &mOut;
  LTrx88Emulator mEmulator;
  LReplyQueue mReplies;
};

// Whole lines from standard input, without blocking.
class CommandReader {
 public:
  // Reads what is there (waiting at most timeoutMs) and hands over every complete line, as
  // handler(line, overlong); an overlong line is handed over once, cut off.
  template <class Handler>
  void Poll(int timeoutMs, Handler handler) {
    if (mClosed) {
      const timespec slice{0, static_cast<long>(timeoutMs) * 1000 * 1000};
      nanosleep(&slice, nullptr);
      return;
    }
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (::poll(&input, 1, timeoutMs) <= 0) {
      return;
    }
    char buffer[4096];
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0) {
      mClosed = true;
      return;
    }
    for (ssize_t i = 0; i < count; ++i) {
      const char c = buffer[i];
      if (c == '\n') {
        if (!mOverlong) {
          if (!mLine.empty() && mLine.back() == '\r') {
            mLine.pop_back();
          }
          handler(mLine, false);
        }
        mLine.clear();
        mOverlong = false;
      } else if (mLine.size() >= kMaxCommandLine) {
        if (!mOverlong) {
          handler(mLine, true);
        }
        mOverlong = true;
      } else {
        mLine += c;
      }
    }
  }

 private:
  std::string mLine;
  bool mOverlong = false;
  bool mClosed = false;
};

}  // namespace

int main(int argc, char **argv) {
  ZR::Tools::InstallFatalSignalStack();
  ZR::Trx88PeerOptions options;
  std::string error;
  if (!ZR::ParseTrx88PeerOptions(argc, argv, options, error)) {
    std::fputs(error.c_str(), stderr);
    return 2;
  }
  // Blocked before any thread starts, so that only the checks below ever take these signals.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  std::unique_ptr<ZR::LTrx88Peer> peer = ZR::LTrx88Peer::Open(options.name, &error);
  if (!peer) {
    std::fprintf(stderr, "trx88_peer: %s\n", error.c_str());
    return 1;
  }
  LineWriter out;
  std::unique_ptr<EmulatorRunner> emulator;
  if (options.emulate) {
    emulator = std::make_unique<EmulatorRunner>(*peer, options, out);
    if (options.startUnplugged) {
      peer->Unplug();
    }
  }
  if (!options.startupMessage.empty()) {
    peer->SendWhenConnected(options.startupMessage);
  }
  out.Print("READY " + peer->GetName());

  CommandReader commands;
  int status = 0;
  for (;;) {
    if (emulator) {
      commands.Poll(200, [&](const std::string &line, bool overlong) {
        if (overlong) {
          out.Print("ERROR line too long");
        } else {
          emulator->Command(line);
        }
      });
    }
    const timespec slice{0, emulator ? 0 : 200 * 1000 * 1000};
    const int signal = sigtimedwait(&stopSignals, nullptr, &slice);
    if (signal == SIGTERM || signal == SIGINT) {
      break;
    }
    if (peer->IsServerGone()) {
      std::fprintf(stderr, "trx88_peer: the JACK server went away\n");
      status = 1;
      break;
    }
  }
  if (emulator) {
    emulator->Stop();
  }
  peer.reset();
  return status;
}
