// trx88_peer: the controller's stand-in on a JACK server, for end-to-end tests. Prints
// "READY <client name>" once its ports exist and ends cleanly on SIGTERM or SIGINT.
#include <signal.h>
#include <time.h>

#include <cstdio>
#include <memory>
#include <string>

#include "tests/support/trx88_peer/Trx88Peer.h"

int main(int argc, char **argv) {
  ZR::Trx88PeerOptions options;
  std::string error;
  if (!ZR::ParseTrx88PeerOptions(argc, argv, options, error)) {
    std::fputs(error.c_str(), stderr);
    return 2;
  }
  // Blocked before any thread starts, so that only the wait below ever takes these signals.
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
  if (!options.startupMessage.empty()) {
    peer->SendWhenConnected(options.startupMessage);
  }
  std::printf("READY %s\n", peer->GetName().c_str());
  std::fflush(stdout);

  for (;;) {
    const timespec slice{0, 200 * 1000 * 1000};
    const int signal = sigtimedwait(&stopSignals, nullptr, &slice);
    if (signal == SIGTERM || signal == SIGINT) {
      break;
    }
    if (peer->IsServerGone()) {
      std::fprintf(stderr, "trx88_peer: the JACK server went away\n");
      return 1;
    }
  }
  peer.reset();
  return 0;
}
