#!/usr/bin/env python3
"""A table fitted to the terminal (WithFitWidth(kTerminalWidth)) under a real pseudo-terminal.

Runs the probe program with its standard output on a pty whose size is set with TIOCSWINSZ, or
on a pipe, with and without COLUMNS, and checks the width of every line it draws.
"""
import fcntl
import os
import pty
import struct
import subprocess
import sys
import termios
import unittest

PROBE = []  # the probe program, after the emulator that runs it where there is one


def run(columns_env=None, pty_cols=None):
    """The probe's output lines; on a pty of `pty_cols` columns when given, else on a pipe."""
    env = {k: v for k, v in os.environ.items() if k != "COLUMNS"}
    env["RUNEWIDTH_EASTASIAN"] = "0"
    if columns_env is not None:
        env["COLUMNS"] = columns_env
    if pty_cols is None:
        out = subprocess.run(PROBE, env=env, stdout=subprocess.PIPE, check=True, timeout=60).stdout
        return out.decode().split("\n")[:-1]
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, pty_cols, 0, 0))
    proc = subprocess.Popen(PROBE, env=env, stdout=slave, stdin=subprocess.DEVNULL)
    os.close(slave)
    chunks = []
    while True:
        try:
            data = os.read(master, 65536)
        except OSError:  # EIO: the program ended and the terminal's other side is closed
            break
        if not data:
            break
        chunks.append(data)
    os.close(master)
    assert proc.wait(timeout=60) == 0
    # The terminal turns each line feed into CR LF.
    return b"".join(chunks).decode().replace("\r\n", "\n").split("\n")[:-1]


class TerminalWidthTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.natural = run()
        cls.natural_width = max(len(l) for l in cls.natural)
        assert cls.natural_width > 60, cls.natural

    def widest(self, lines):
        self.assertTrue(lines)
        return max(len(l) for l in lines)

    def test_fits_the_terminal(self):
        for cols in (40, 55):
            lines = run(pty_cols=cols)
            self.assertLessEqual(self.widest(lines), cols, "\n".join(lines))
            self.assertGreater(len(lines), len(self.natural))  # wrapped, not cut

    def test_a_wide_terminal_keeps_the_natural_width(self):
        self.assertEqual(run(pty_cols=200), self.natural)

    def test_columns_wins_over_the_terminal(self):
        lines = run(columns_env="50", pty_cols=40)
        self.assertLessEqual(self.widest(lines), 50)
        self.assertGreater(self.widest(lines), 40)

    def test_invalid_columns_leaves_the_terminal(self):
        for bad in ("", "0", "-3", "wide", "40x"):
            self.assertLessEqual(self.widest(run(columns_env=bad, pty_cols=45)), 45, bad)

    def test_no_terminal(self):
        # A pipe: the natural width, unless COLUMNS says otherwise.
        self.assertLessEqual(self.widest(run(columns_env="30")), 30)
        self.assertEqual(run(columns_env="nope"), self.natural)

    def test_a_terminal_without_a_size(self):
        self.assertEqual(run(pty_cols=0), self.natural)


if __name__ == "__main__":
    # The probe, then the emulator that runs it (empty when it runs natively).
    PROBE = sys.argv[2].split(";") + [sys.argv[1]] if len(sys.argv) > 2 and sys.argv[2] else [sys.argv[1]]
    del sys.argv[1:]
    unittest.main()
