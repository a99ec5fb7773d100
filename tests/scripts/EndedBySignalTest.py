#!/usr/bin/env python3
"""scripts/lib/with-xvfb and scripts/lib/gui-tests ended by SIGINT, SIGTERM or SIGHUP: the
processes of their commands are told to end while their X server still answers, and are gone when
the script has ended; the servers are stopped, and gui-tests' locks are removed only after its
passes have ended. The commands stand for a long test run: each starts a child that runs until it
is ended, and says when it is ready and, on SIGTERM, what it found then. gui-tests runs from a copy
of the scripts in which gui-pass (and ctest, for its pass that runs ctest itself) is that command.

Usage: EndedBySignalTest.py <source folder>"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

SOURCE = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else
                         os.path.join(os.path.dirname(__file__), '..', '..'))

# The scripts wait as long for Xvfb to come up.
READY_SECONDS = 60
# The scripts give their commands' processes 10 s to end.
END_SECONDS = 30

# hold <record folder> <name> [<locks folder>]; its child ignores SIGTERM when
# HOLD_CHILD_IGNORES_TERM is set.
HOLD = r'''#!/usr/bin/env bash
record=$1 name=$2 locks=${3:-}
on_term() {
  local server=down lockdir=none
  if xprop -root >/dev/null 2>&1; then server=up; fi
  if [ -n "$locks" ] && [ -d "$locks" ]; then lockdir=present; fi
  echo "server=$server locks=$lockdir" >"$record/$name.ended"
  exit 0
}
trap on_term TERM
if [ -n "${HOLD_CHILD_IGNORES_TERM:-}" ]; then
  (trap '' TERM; exec sleep 1000) &
else
  sleep 1000 &
fi
echo "$$ $! $PPID $XAUTHORITY ${locks:--}" >"$record/$name.part"
mv "$record/$name.part" "$record/$name.ready"
wait
'''


def process_runs(pid):
    """Whether the process exists and has not ended (an ended one not yet reaped has)."""
    try:
        with open(f'/proc/{pid}/stat') as stat:
            return stat.read().rsplit(') ', 1)[1].split()[0] != 'Z'
    except (FileNotFoundError, ProcessLookupError):
        return False


def children_named(parent, name):
    found = []
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open(f'/proc/{entry}/stat') as stat:
                text = stat.read()
        except OSError:
            continue
        command = text[text.index('(') + 1:text.rindex(')')]
        fields = text.rsplit(') ', 1)[1].split()
        if command == name and int(fields[1]) == parent:
            found.append(int(entry))
    return found


def default_end_signals():
    # The script under test must be able to trap them, whatever this process inherited.
    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, signal.SIG_DFL)


class EndedBySignalTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix='ended-by-signal-')
        self.record = os.path.join(self.folder, 'record')
        os.mkdir(self.record)
        self.hold = os.path.join(self.folder, 'hold')
        with open(self.hold, 'w') as out:
            out.write(HOLD)
        os.chmod(self.hold, 0o755)
        self.left = []  # processes to end should a check fail

    def tearDown(self):
        for pid in self.left:
            if process_runs(pid):
                os.kill(pid, signal.SIGKILL)
        shutil.rmtree(self.folder, ignore_errors=True)

    def start(self, command, cwd=None, env=None):
        for name in os.listdir(self.record):
            os.remove(os.path.join(self.record, name))
        # A process group of its own, as a shell's job: a terminal signals the whole group.
        script = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE, preexec_fn=default_end_signals,
                                  start_new_session=True)
        self.addCleanup(lambda: script.poll() is None and script.kill())
        self.addCleanup(script.stderr.close)
        return script

    def wait_for_commands(self, script, names):
        """The records of the commands once all are ready: pid, child pid, parent pid, XAUTHORITY and
        the locks folder ("-" for none)."""
        deadline = time.monotonic() + READY_SECONDS
        paths = {name: os.path.join(self.record, name + '.ready') for name in names}
        while not all(os.path.exists(path) for path in paths.values()):
            if script.poll() is not None:
                self.fail(f'{script.args[0]} ended ({script.returncode}) before its commands were ready: '
                          f'{script.stderr.read().decode()}')
            if time.monotonic() > deadline:
                self.fail(f'the commands were not ready within {READY_SECONDS} s')
            time.sleep(0.02)
        records = {}
        for name, path in paths.items():
            with open(path) as ready:
                pid, child, parent, authority, locks = ready.read().split()
            records[name] = (int(pid), int(child), int(parent), authority, locks)
            self.left += [int(pid), int(child)]
        return records

    def end_and_check(self, script, number, to_group, records, expected_end):
        # The X servers, children of the with-xvfb that runs each command.
        servers = {name: children_named(record[2], 'Xvfb') for name, record in records.items()}
        for name, found in servers.items():
            self.assertEqual(len(found), 1, f'{name}: the X server of its with-xvfb: {found}')
            self.left += found
        if to_group:
            os.killpg(script.pid, number)
        else:
            os.kill(script.pid, number)
        try:
            script.wait(END_SECONDS)
        except subprocess.TimeoutExpired:
            self.fail(f'{script.args[0]} did not end within {END_SECONDS} s of {number.name}')
        self.assertEqual(script.returncode, -number, 'it ends by the signal it got')
        for name, (pid, child, _, authority, locks) in records.items():
            ended = os.path.join(self.record, name + '.ended')
            self.assertTrue(os.path.exists(ended), f'{name} was never told to end')
            with open(ended) as found:
                self.assertEqual(found.read().strip(), expected_end, name)
            self.assertFalse(process_runs(pid), f'{name} still runs')
            self.assertFalse(process_runs(child), f"{name}'s child still runs")
            self.assertFalse(process_runs(servers[name][0]), f"{name}'s X server still runs")
            self.assertFalse(os.path.exists(os.path.dirname(authority)), f"{name}'s server files are left")
            if locks != '-':
                self.assertFalse(os.path.exists(locks), f"{name}'s locks are left")

    # The signal to the script alone (kill), or to its process group (a terminal's Ctrl+C or
    # hang-up, which would reach an X server of that group at once).
    SIGNALS = [(signal.SIGTERM, False), (signal.SIGHUP, False), (signal.SIGINT, False),
               (signal.SIGHUP, True), (signal.SIGINT, True)]

    def test_with_xvfb_ends_its_command_before_its_server(self):
        for number, to_group in self.SIGNALS:
            with self.subTest(f'{number.name}{" to the group" if to_group else ""}'):
                script = self.start([os.path.join(SOURCE, 'scripts/lib/with-xvfb'),
                                     self.hold, self.record, 'command'])
                records = self.wait_for_commands(script, ['command'])
                self.end_and_check(script, number, to_group, records, 'server=up locks=none')

    def test_with_xvfb_kills_what_outlives_sigterm_by_its_bound_before_its_server(self):
        env = dict(os.environ, HOLD_CHILD_IGNORES_TERM='1')
        script = self.start([os.path.join(SOURCE, 'scripts/lib/with-xvfb'), self.hold, self.record, 'command'],
                            env=env)
        records = self.wait_for_commands(script, ['command'])
        self.end_and_check(script, signal.SIGTERM, False, records, 'server=up locks=none')
        self.assertIn("the command's processes still ran 10 s after SIGTERM: killing them",
                      script.stderr.read().decode())

    def test_gui_tests_ends_its_passes_before_it_removes_their_locks(self):
        # A copy of the scripts with the test's command as gui-pass, and as ctest on the path.
        root = os.path.join(self.folder, 'tree')
        lib = os.path.join(root, 'scripts', 'lib')
        os.makedirs(lib)
        for name in ('gui-tests', 'with-xvfb'):
            shutil.copy2(os.path.join(SOURCE, 'scripts/lib', name), lib)
        tools = os.path.join(self.folder, 'bin')
        os.mkdir(tools)
        stubs = {os.path.join(lib, 'gui-pass'): f'exec {self.hold} {self.record} "$3" "$2"\n',
                 os.path.join(tools, 'ctest'): f'exec {self.hold} {self.record} ctest\n'}
        for path, body in stubs.items():
            with open(path, 'w') as out:
                out.write('#!/usr/bin/env bash\n' + body)
            os.chmod(path, 0o755)
        env = dict(os.environ, PATH=tools + os.pathsep + os.environ['PATH'])
        # Its passes, started in the background, ignore SIGINT: a terminal's Ctrl+C reaches them
        # only through it.
        together = [(signal.SIGTERM, False), (signal.SIGHUP, False), (signal.SIGINT, True)]
        cases = [('together', number, to_group, ['forward', 'reverse'], 'server=up locks=present')
                 for number, to_group in together]
        cases.append(('apart', signal.SIGTERM, False, ['ctest'], 'server=up locks=none'))
        for mode, number, to_group, passes, expected_end in cases:
            with self.subTest(f'{mode} {number.name}{" to the group" if to_group else ""}'):
                # Not the default preset: its second pass would run under a window manager.
                script = self.start([os.path.join(lib, 'gui-tests'), 'asan', mode, '-R', 'x'],
                                    cwd=self.folder, env=env)
                records = self.wait_for_commands(script, passes)
                self.end_and_check(script, number, to_group, records, expected_end)


if __name__ == '__main__':
    unittest.main()
