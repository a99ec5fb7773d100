# A JACK server on the dummy driver for the tests that exchange MIDI through a real transport.
# Synchronous mode (-S): in asynchronous mode the dummy driver loses MIDI events now and then.
# Sourced by scripts/test; jack_start leaves JACK_PID set, jack_stop ends that process only.
JACK_PID=""
jack_start() {
  export JACK_NO_START_SERVER=1
  if ! command -v jackd >/dev/null; then
    echo "jack: jackd not installed" >&2; return 1
  fi
  if jack_lsp >/dev/null 2>&1; then
    echo "jack: a server is already running; using it"
    return 0
  fi
  jackd -r -S -d dummy -r 48000 -p 128 >"${TMPDIR:-/tmp}/trx88-jackd.log" 2>&1 &
  JACK_PID=$!
  for _ in $(seq 1 100); do
    if jack_lsp >/dev/null 2>&1; then echo "jack: server $JACK_PID ready"; return 0; fi
    if ! kill -0 "$JACK_PID" 2>/dev/null; then break; fi
    sleep 0.1
  done
  echo "jack: server did not start" >&2
  cat "${TMPDIR:-/tmp}/trx88-jackd.log" >&2 || true
  return 1
}
jack_stop() {
  if [ -n "$JACK_PID" ]; then
    kill "$JACK_PID" 2>/dev/null || true
    wait "$JACK_PID" 2>/dev/null || true
    JACK_PID=""
  fi
}
