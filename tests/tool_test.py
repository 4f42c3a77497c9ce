#!/usr/bin/env python3
"""End-to-end tests of the quorvane executable against the fake rate service on loopback.

The executable under test is built to send its request to 127.0.0.1:<port> and to trust only the
test authority in <ca dir>; every case runs it as a separate process and checks its standard
output, standard error and exit status, and what the service received.

Environment: QUORVANE_TOOL (the executable), QUORVANE_LOOPBACK_CA_DIR, QUORVANE_LOOPBACK_PORT,
QUORVANE_SOURCE_DIR; QUORVANE_TOOL_ABSENT_CURL (optional, a copy that cannot load libcurl);
QUORVANE_TOOL_SHORT_LIMIT (optional, a copy with a time limit of SHORT_LIMIT_MS);
QUORVANE_TOOL_RUNNER (optional, see RUNNER); QUORVANE_TOOL_GNUTLS_CURL (optional, a copy that
loads libcurl built on GnuTLS); QUORVANE_MARKER_MODULE (optional, tests/openssl_marker_module.c
built as a loadable module).
"""

import array
import datetime
import fcntl
import json
import os
import re
import resource
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import termios
import time
import unittest
import warnings

TOOL = os.environ.get("QUORVANE_TOOL", "")
# Runs the programs when they are not for this machine (a cross build's emulator; optional). It
# takes "-0 ARGV0 PROGRAM ARGUMENTS...".
RUNNER = os.environ.get("QUORVANE_TOOL_RUNNER", "")
# The same program with a time limit of SHORT_LIMIT_MS instead of 5 s (optional).
TOOL_SHORT_LIMIT = os.environ.get("QUORVANE_TOOL_SHORT_LIMIT", "")
SHORT_LIMIT_MS = 1500
# The same program with libcurl's name changed to one that no machine has (optional).
TOOL_ABSENT_CURL = os.environ.get("QUORVANE_TOOL_ABSENT_CURL", "")
# The same program loading a libcurl that refuses the TLS context callback (optional).
TOOL_GNUTLS_CURL = os.environ.get("QUORVANE_TOOL_GNUTLS_CURL", "")
# A module that leaves the file QUORVANE_MARKER_FILE names when it is loaded (optional).
MARKER_MODULE = os.environ.get("QUORVANE_MARKER_MODULE", "")
CA_DIR = os.environ.get("QUORVANE_LOOPBACK_CA_DIR", "")
PORT = int(os.environ.get("QUORVANE_LOOPBACK_PORT", "0"))
SOURCE_DIR = os.environ.get("QUORVANE_SOURCE_DIR",
                            os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SERVICE = os.path.join(SOURCE_DIR, "tools", "fake_rate_service.py")


def runs_emulated():
    """True when RUNNER runs the programs under an emulator (tools/run-i386 does where the
    kernel runs no 32-bit code) rather than on this machine's kernel."""
    if not RUNNER:
        return False
    try:
        native = subprocess.run(["/lib/ld-linux.so.2", "--help"], capture_output=True).returncode
    except OSError:
        return True
    return native != 0


EMULATED = runs_emulated()

# The run's own time-out line: on a slow or loaded machine it may come before another bound.
TIMED_OUT = r"timed out: .* past (its|the) limit of 5000 milliseconds\Z"

# The name the tool is invoked by; the usage text repeats it.
ARGV0 = "./bin/quorvane-e2e"

FOOTNOTES = ("备注：\n"
             "1. 单位：人民币/100外币。\n"
             "2. 本牌价展示的汇率仅供参考，成交价以各地分行实际交易汇率为准。\n")


def record(name, en, foreign_buy, cash_buy, foreign_sell, cash_sell, date, time_of_day):
    return {"currencyType": "x", "currencyCHName": name, "currencyENName": en,
            "reference": "r", "foreignBuy": foreign_buy, "foreignSell": foreign_sell,
            "cashBuy": cash_buy, "cashSell": cash_sell, "publishDate": date,
            "publishTime": time_of_day}


TWO_RECORDS = json.dumps({"code": 0, "message": "success", "data": [
    record("美元", "USD", "709.23", "709.23", "712.21", "712.21", "2025-11-04", "10:30:00"),
    record("日元", "JPY", "4.6012", "4.6012", "4.6320", "4.6320", "2025-11-04", "10:30:00"),
]}, ensure_ascii=False)

TWO_RECORDS_TABLE = (
    "+------+------+------------+------------+------------+------------+---------------------+\n"
    "| 币种 | 缩写 | 现汇买入价 | 现钞买入价 | 现汇卖出价 | 现钞卖出价 |      发布时间       |\n"
    "+------+------+------------+------------+------------+------------+---------------------+\n"
    "| 美元 | USD  | 709.23     | 709.23     | 712.21     | 712.21     | 2025-11-04 10:30:00 |\n"
    "| 日元 | JPY  | 4.6012     | 4.6012     | 4.6320     | 4.6320     | 2025-11-04 10:30:00 |\n"
    "+------+------+------------+------------+------------+------------+---------------------+\n"
    + FOOTNOTES)

EMPTY_TABLE = (
    "+------+------+------------+------------+------------+------------+----------+\n"
    "| 币种 | 缩写 | 现汇买入价 | 现钞买入价 | 现汇卖出价 | 现钞卖出价 | 发布时间 |\n"
    "+------+------+------------+------------+------------+------------+----------+\n"
    + FOOTNOTES)

USAGE = "Usage of %s:\n  -author\n    \t\n" % ARGV0

# Matches one failure record; group 1 is the stamp, group 2 the error text.
FAILURE_RECORD = re.compile(
    r"\A(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d) 获取工商银行牌价错误：(.*)\r\n\Z", re.DOTALL)


class Service:
    """The fake rate service on the tool's port, recording the requests it gets."""

    def __init__(self, workdir, mode="board", body=None, extra=()):
        self.record = os.path.join(workdir, "requests.jsonl")
        port_file = os.path.join(workdir, "port")
        for path in (self.record, port_file):
            if os.path.exists(path):
                os.remove(path)
        args = [sys.executable, SERVICE, "--ca-dir", CA_DIR, "--port", str(PORT),
                "--wait-port", "20", "--lifetime", "300", "--mode", mode,
                "--record", self.record, "--write-port-file", port_file, *extra]
        if body is not None:
            body_file = os.path.join(workdir, "body")
            with open(body_file, "wb") as f:
                f.write(body if isinstance(body, bytes) else body.encode("utf-8"))
            args += ["--body-file", body_file]
        self.process = subprocess.Popen(args)
        deadline = time.monotonic() + 60
        while not os.path.exists(port_file):
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("the fake rate service did not start")
            time.sleep(0.05)

    def requests(self):
        if not os.path.exists(self.record):
            return []
        with open(self.record, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]

    def forget_requests(self):
        if os.path.exists(self.record):
            os.remove(self.record)

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=30)


def tool_command(args, tool=None):
    """subprocess arguments that run the tool (or `tool`) as ARGV0 with `args`."""
    if RUNNER:
        return dict(args=[RUNNER, "-0", ARGV0, tool or TOOL, *args])
    return dict(args=[ARGV0, *args], executable=tool or TOOL)


def run_tool(*args, env_extra=None, tool=None, cwd=None, cwd_fd=None):
    """Runs the tool in `cwd`, or in the directory open as `cwd_fd`."""
    env = dict(os.environ)
    env.update(env_extra or {})
    done = subprocess.run(**tool_command(args, tool), capture_output=True, timeout=60, env=env,
                          cwd=cwd, preexec_fn=None if cwd_fd is None else lambda: os.fchdir(cwd_fd))
    return done.stdout.decode("utf-8"), done.stderr.decode("utf-8"), done.returncode


def run_tool_limited(address_space, *args, env_extra=None):
    """Runs the tool with its address space limited to `address_space` bytes; returns (stdout
    bytes, stderr bytes, status; a negative status is the signal that ended it)."""
    def limit():
        resource.setrlimit(resource.RLIMIT_AS, (address_space, address_space))
    env = dict(os.environ)
    env.update(env_extra or {})
    # The runner is a shell script that holds the arguments itself: under the limit it would be
    # the one measured. Where the kernel runs the program itself, it runs without the runner.
    command = tool_command(args) if EMULATED else dict(args=[ARGV0, *args], executable=TOOL)
    done = subprocess.run(**command, capture_output=True, timeout=60, preexec_fn=limit, env=env)
    return done.stdout, done.stderr, done.returncode


# Starts a program and writes its peak resident set (KiB) to a file. A process of its own, and a
# small one: a child's peak counts whatever its parent held when it forked.
PEAK_RSS_STARTER = """
import os, sys
pid = os.fork()
if pid == 0:
    os.execv(sys.argv[2], sys.argv[3:])
_, status, usage = os.wait4(pid, 0)
with open(sys.argv[1], "w") as f:
    f.write(str(usage.ru_maxrss))
sys.exit(os.WEXITSTATUS(status) if os.WIFEXITED(status) else 128 + os.WTERMSIG(status))
"""


def run_tool_peak_rss(workdir, *args):
    """Runs the tool; returns (stdout bytes, stderr bytes, status, its peak resident set in
    bytes)."""
    command = tool_command(args)
    program = command.get("executable", command["args"][0])
    rss_file = os.path.join(workdir, "peak-rss")
    done = subprocess.run([sys.executable, "-c", PEAK_RSS_STARTER, rss_file, program,
                           *command["args"]], capture_output=True, timeout=60)
    with open(rss_file) as f:
        return done.stdout, done.stderr, done.returncode, int(f.read()) * 1024


def run_tool_raw(*args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, close_fds_in_child=(),
                 env_extra=None):
    """Runs the tool with the given standard output and error, closing the listed descriptors in
    the child first; returns (stdout bytes or None, stderr bytes or None, status)."""
    env = dict(os.environ)
    env.update(env_extra or {})

    def close_in_child():
        for fd in close_fds_in_child:
            os.close(fd)
    done = subprocess.run(**tool_command(args), stdout=stdout, stderr=stderr,
                          stdin=subprocess.DEVNULL, timeout=60, env=env,
                          preexec_fn=close_in_child if close_fds_in_child else None)
    return done.stdout, done.stderr, done.returncode


# What a terminal would act on: C0 controls other than TAB and LF, DEL and the C1 controls.
TERMINAL_CONTROLS = re.compile("[\x00-\x08\x0b-\x1f\x7f-\x9f]")


def terminal_controls(output):
    """The controls in `output` (bytes that must be well-formed UTF-8), or None."""
    found = TERMINAL_CONTROLS.findall(output.decode("utf-8", "strict"))
    return found or None


class ToolTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not (TOOL and CA_DIR and PORT):
            raise unittest.SkipTest("QUORVANE_TOOL, QUORVANE_LOOPBACK_CA_DIR and "
                                    "QUORVANE_LOOPBACK_PORT must be set")
        cls.workdir = tempfile.mkdtemp(prefix="quorvane-e2e-")

    def serve(self, mode="board", body=None, extra=()):
        service = Service(self.workdir, mode, body, extra)
        self.addCleanup(service.stop)
        return service

    def assert_failure_record(self, stderr, error_text=None):
        match = FAILURE_RECORD.match(stderr)
        self.assertIsNotNone(match, repr(stderr))
        if error_text is not None:
            self.assertEqual(match.group(2), error_text)
        return match

    def test_command_line(self):
        service = self.serve(body=TWO_RECORDS)
        author = "welcome to our website "
        bad = lambda message: message + "\n" + USAGE
        cases = [
            # arguments, standard output, standard error, status, requests sent
            ([], TWO_RECORDS_TABLE, "", 0, 1),
            (["-author"], author, "", 0, 0),
            (["--author"], author, "", 0, 0),
            (["-author=1"], author, "", 0, 0),
            (["-author=True"], author, "", 0, 0),
            (["-author", "extra", "-bogus"], author, "", 0, 0),
            (["-author=false"], TWO_RECORDS_TABLE, "", 0, 1),
            (["-author=0"], TWO_RECORDS_TABLE, "", 0, 1),
            (["-author=F"], TWO_RECORDS_TABLE, "", 0, 1),
            (["extra", "-author"], TWO_RECORDS_TABLE, "", 0, 1),
            (["-", "-author"], TWO_RECORDS_TABLE, "", 0, 1),
            (["--", "-author"], TWO_RECORDS_TABLE, "", 0, 1),
            (["-author", "-author=false"], TWO_RECORDS_TABLE, "", 0, 1),
            (["-author=false", "-author"], author, "", 0, 0),
            (["-h"], "", USAGE, 0, 0),
            (["--help"], "", USAGE, 0, 0),
            (["-help=0"], "", USAGE, 0, 0),
            (["-author=yes"], "",
             bad('invalid boolean value "yes" for -author: parse error'), 2, 0),
            (["-author="], "", bad('invalid boolean value "" for -author: parse error'), 2, 0),
            (["-author=是\t"], "",
             bad('invalid boolean value "是\\t" for -author: parse error'), 2, 0),
            (["-Author"], "", bad("flag provided but not defined: -Author"), 2, 0),
            (["-x=1"], "", bad("flag provided but not defined: -x"), 2, 0),
            (["--x"], "", bad("flag provided but not defined: -x"), 2, 0),
            (["---author"], "", bad("bad flag syntax: ---author"), 2, 0),
            (["-=1"], "", bad("bad flag syntax: -=1"), 2, 0),
        ]
        for args, want_out, want_err, want_status, want_requests in cases:
            with self.subTest(args=args):
                service.forget_requests()
                out, err, status = run_tool(*args)
                if want_out == author:
                    self.assertTrue(out.startswith(author), out)
                    self.assertEqual(len(out.splitlines()), 6, out)
                else:
                    self.assertEqual(out, want_out)
                self.assertEqual(err, want_err)
                self.assertEqual(status, want_status)
                self.assertEqual(len(service.requests()), want_requests)

    def test_author_screen(self):
        out, err, status = run_tool("-author")
        lines = out.split("\n")
        self.assertEqual(lines[-1], "", "the screen ends with a line feed")
        lines = lines[:-1]
        self.assertEqual(len(lines), 6)
        self.assertRegex(lines[0], r"^welcome to our website \S+$")
        self.assertEqual(lines[1], "-" * 40)
        self.assertEqual(lines[2], "软件名称：Quorvane")
        self.assertRegex(lines[3], r"^腾讯扣扣：\S+$")
        self.assertRegex(lines[4], r"^电子邮箱：\S+@\S+$")
        self.assertEqual(lines[5], "-" * 40)
        self.assertEqual((err, status), ("", 0))

    def test_boards_that_print(self):
        cases = [
            ("board", TWO_RECORDS, TWO_RECORDS_TABLE),
            ("gzip", TWO_RECORDS, TWO_RECORDS_TABLE),
            ("status500", TWO_RECORDS, TWO_RECORDS_TABLE),
            ("board", '{"code":0,"message":"x","data":[]}', EMPTY_TABLE),
            ("board", "null", EMPTY_TABLE),
            ("board", json.dumps({"code": 0, "data": [
                record("美元", "USD", " 1.5", "2", "3", "4", "", "")]}, ensure_ascii=False),
             "+------+------+------------+------------+------------+------------+----------+\n"
             "| 币种 | 缩写 | 现汇买入价 | 现钞买入价 | 现汇卖出价 | 现钞卖出价 | 发布时间 |\n"
             "+------+------+------------+------------+------------+------------+----------+\n"
             "| 美元 | USD  |  1.5       | 2          | 3          | 4          |          |\n"
             "+------+------+------------+------------+------------+------------+----------+\n"
             + FOOTNOTES),
        ]
        for mode, body, want in cases:
            with self.subTest(mode=mode, body=body):
                service = self.serve(mode, body)
                out, err, status = run_tool()
                service.stop()
                self.assertEqual((out, err, status), (want, "", 0))

    def test_failures_log_one_record(self):
        url = "https://127.0.0.1:%d/exchanges/ns/getLatest" % PORT
        body_with_breaks = '{"code": 7,\n "message": "维护中",\n "data": null}\n'
        cases = [
            # mode, body, extra service options, exact error text or a prefix of it
            ("code", None, (), 'resp code is 1, body is '
             '{"code": 1, "message": "failure", "data": null}'),
            ("raw", body_with_breaks, ("--status", "503"),
             "resp code is 7, body is " + body_with_breaks),
            ("raw", '{"code":0}x', (), None),
            ("raw", '{"code":0,"data":[{"cashBuy":1}]}', (), None),
            (None, None, (), 'Post "%s": ' % url),  # nobody listens
            ("board", TWO_RECORDS, ("--cert", "untrusted"), 'Post "%s": ' % url),
            ("board", TWO_RECORDS, ("--cert", "wrong-host"), 'Post "%s": ' % url),
        ]
        for mode, body, extra, error in cases:
            with self.subTest(mode=mode, body=body, extra=extra):
                if mode is not None:
                    service = self.serve(mode, body, extra)
                before = datetime.datetime.now(datetime.timezone(datetime.timedelta(hours=8)))
                out, err, status = run_tool(env_extra={"TZ": "CST-8"})
                if mode is not None:
                    service.stop()
                self.assertEqual((out, status), ("", 0))
                match = self.assert_failure_record(err)
                if error is not None and error.endswith(": "):
                    self.assertTrue(match.group(2).startswith(error), match.group(2))
                elif error is not None:
                    self.assertEqual(match.group(2), error)
                # Stamped with the local time of the moment it was written.
                stamp = datetime.datetime.strptime(match.group(1), "%Y/%m/%d %H:%M:%S")
                stamp = stamp.replace(tzinfo=before.tzinfo)
                self.assertLessEqual(abs((stamp - before).total_seconds()), 30)

    def test_missing_libcurl_names_what_to_install(self):
        if not TOOL_ABSENT_CURL:
            self.skipTest("QUORVANE_TOOL_ABSENT_CURL not set")
        service = self.serve(body=TWO_RECORDS)
        out, err, status = run_tool(tool=TOOL_ABSENT_CURL)
        self.assertEqual((out, status), ("", 0))
        self.assert_failure_record(
            err, 'Post "https://127.0.0.1:%d/exchanges/ns/getLatest": cannot load libcurl; '
            "install libcurl with OpenSSL (Debian: libcurl4): libquorvane-absent-curl.so.4: "
            "cannot open shared object file: No such file or directory" % PORT)
        self.assertEqual(service.requests(), [])
        # The roads that send nothing do not need it.
        out, err, status = run_tool("-author", tool=TOOL_ABSENT_CURL)
        self.assertEqual((len(out.splitlines()), err, status), (6, "", 0))


    def test_outside_text_is_shown_not_obeyed(self):
        hostile = record("\u001b]0;PWNED\u0007美元", "\u001b]52;c;aGk=\u0007",
                         "\u001b[2J1", "2\r3", "\u009b31m", "\u007f", "2025-11-04\u0000",
                         "\u0008")
        service = self.serve(body=json.dumps({"code": 0, "data": [hostile]}))
        out, err, status = run_tool()
        service.stop()
        self.assertEqual((err, status), ("", 0))
        self.assertIsNone(terminal_controls(out.encode("utf-8")), repr(out))
        row = out.splitlines()[3]
        self.assertEqual(
            row, "| \ufffd]0;PWNED\ufffd美元 | \ufffd]52;c;aGk=\ufffd | \ufffd[2J1      | 2\ufffd3"
            "        | \ufffd31m       | \ufffd          | 2025-11-04\ufffd \ufffd |")

        # A "resp code" body goes to standard error as received, but shown, not obeyed: CR, DEL,
        # U+009B and a lone 0x9B; its line feeds and tabs stay.
        body = b'{"code": 1,\r"message": "\x7f\xc2\x9b\x9b"\n,\t"data": null}'
        service = self.serve("raw", body)
        out, err, status = run_tool_raw()
        service.stop()
        self.assertEqual((out, status), (b"", 0))
        self.assertIsNone(terminal_controls(err[:-2]), repr(err))
        self.assert_failure_record(
            err.decode("utf-8"), 'resp code is 1, body is {"code": 1,\ufffd"message": '
            '"\ufffd\ufffd\ufffd"\n,\t"data": null}')

    def test_outside_text_cannot_reorder_or_break_lines(self):
        # Bidirectional controls and the line and paragraph separators show as U+FFFD, in a cell
        # exactly as if the service had sent U+FFFD; a joiner and a variation selector stay.
        def board(name, en, buy, time_of_day):
            return json.dumps({"code": 0, "data": [
                record(name, en, buy, "2", "3", "4", "2025-11-04", time_of_day)]},
                ensure_ascii=False)
        hostile = board("\u202e美元", "USD\u2066\u2069", "1\u200e.5\u061c",
                        "10:30\u2028\u2029\u200f\u202a\u202d")
        shown = board("\ufffd美元", "USD\ufffd\ufffd", "1\ufffd.5\ufffd",
                      "10:30\ufffd\ufffd\ufffd\ufffd\ufffd")
        tables = []
        for body in (hostile, shown):
            service = self.serve(body=body)
            tables.append(run_tool())
            service.stop()
        self.assertEqual(tables[0], tables[1])
        self.assertEqual(tables[0][1:], ("", 0))
        self.assertIn("\ufffd美元", tables[0][0])

        body = '{"code": 1, "message": "\u202eUSD 1.5\u2029\u200d\ufe0f\u00ad"}'
        service = self.serve("raw", body)
        out, err, status = run_tool()
        service.stop()
        self.assertEqual((out, status), ("", 0))
        self.assert_failure_record(
            err, 'resp code is 1, body is {"code": 1, "message": "\ufffdUSD 1.5\ufffd'
            '\u200d\ufe0f\u00ad"}')

    def test_editorconfig_that_is_no_regular_file_is_skipped(self):
        # The table's tab width is read from .editorconfig only when a cell holds a tab.
        body = json.dumps({"code": 0, "data": [
            record("美元", "USD", "1\t2", "2", "3", "4", "d", "t")]}, ensure_ascii=False)
        service = self.serve(body=body)
        env = {"TABWIDTH": "", "TS": "", "VIM_TABSTOP": "", "TERM": "dumb"}
        for kind in ("fifo", "endless device", "directory"):
            with self.subTest(kind=kind):
                cwd = tempfile.mkdtemp(dir=self.workdir)
                path = os.path.join(cwd, ".editorconfig")
                if kind == "fifo":
                    os.mkfifo(path)
                elif kind == "endless device":
                    os.symlink("/dev/zero", path)
                else:
                    os.mkdir(path)
                out, err, status = run_tool(env_extra=env, cwd=cwd)
                self.assertEqual((err, status), ("", 0))
                # No answer from the file or anything else: a tab is 8 columns.
                self.assertIn("| 1        2 |", out)

    def make_deep_tree(self, levels, editorconfig=None):
        """An open descriptor of a directory `levels` deep below a fresh one (made through
        descriptors: its path may be longer than any path the system opens), each level holding
        a hard link to a file of `editorconfig` when given."""
        top = tempfile.mkdtemp(dir=self.workdir)
        self.addCleanup(subprocess.run, ["rm", "-rf", top], check=True)
        source = os.path.join(top, "editorconfig")
        if editorconfig is not None:
            with open(source, "wb") as f:
                f.write(editorconfig)
        fd = os.open(top, os.O_RDONLY | os.O_DIRECTORY)
        for _ in range(levels):
            os.mkdir("d", dir_fd=fd)
            below = os.open("d", os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
            os.close(fd)
            fd = below
            if editorconfig is not None:
                os.link(source, ".editorconfig", dst_dir_fd=fd)
        self.addCleanup(os.close, fd)
        return fd

    def test_a_deep_working_directory_cannot_hold_the_run(self):
        # 1900 levels, each with a 1 MiB .editorconfig that gives no answer (hard links: one file
        # on disk), and 3000 levels, a path longer than any that can be opened. A board
        # without a tab never looks; one with a tab climbs a bounded way.
        tab_free = TWO_RECORDS
        with_tab = json.dumps({"code": 0, "data": [
            record("美元", "USD", "1\t2", "2", "3", "4", "d", "t")]}, ensure_ascii=False)
        env = {"TABWIDTH": "", "TS": "", "VIM_TABSTOP": "", "TERM": "dumb"}
        for levels, editorconfig in ((1900, (b"#" * 1023 + b"\n") * 1024), (3000, None)):
            deep = self.make_deep_tree(levels, editorconfig)
            for body, want in ((tab_free, TWO_RECORDS_TABLE), (with_tab, "| 1        2 |")):
                with self.subTest(levels=levels, tab="\\t" in body):
                    service = self.serve(body=body)
                    out, err, status = run_tool(env_extra=env, cwd_fd=deep)
                    service.stop()
                    self.assertEqual((err, status), ("", 0))
                    self.assertIn(want, out)

    def test_time_zone_that_could_block_falls_back_to_the_system_zone(self):
        # The C library opens the file TZ names, blocking, even for UTC (OpenSSL's certificate
        # check). A FIFO nobody writes to, a directory or an oversized file is left alone; both
        # roads end as usual.
        fifo = os.path.join(self.workdir, "tz-fifo")
        if not os.path.exists(fifo):
            os.mkfifo(fifo)
        big = os.path.join(self.workdir, "tz-big")
        with open(big, "wb") as f:
            f.write(b"TZif" + b"\0" * (1 << 20))
        for tz in (fifo, ":" + fifo, self.workdir, big):
            for body, want in ((TWO_RECORDS, TWO_RECORDS_TABLE), ('{"code": 1}', None)):
                with self.subTest(tz=tz, board=want is not None):
                    service = self.serve("raw" if want is None else "board", body)
                    out, err, status = run_tool(env_extra={"TZ": tz})
                    service.stop()
                    if want is None:
                        self.assertEqual((out, status), ("", 0))
                        self.assert_failure_record(err, 'resp code is 1, body is {"code": 1}')
                    else:
                        self.assertEqual((out, err, status), (want, "", 0))
        # A zone name or a zone file works as before: the failure line is stamped in it.
        service = self.serve("code")
        zone = "/usr/share/zoneinfo/Asia/Shanghai"
        for tz in ("CST-8", ":Asia/Shanghai", zone):
            with self.subTest(tz=tz):
                if tz != "CST-8" and not os.path.exists(zone):
                    self.skipTest("no zone files on this machine")
                before = datetime.datetime.now(datetime.timezone(datetime.timedelta(hours=8)))
                out, err, status = run_tool(env_extra={"TZ": tz})
                stamp = datetime.datetime.strptime(
                    self.assert_failure_record(err).group(1), "%Y/%m/%d %H:%M:%S")
                stamp = stamp.replace(tzinfo=before.tzinfo)
                self.assertLessEqual(abs((stamp - before).total_seconds()), 600)
        service.stop()

    def test_output_that_cannot_be_written(self):
        service = self.serve(body=TWO_RECORDS)
        full = "quorvane: write error: No space left on device\n".encode()
        closed = "quorvane: write error: Bad file descriptor\n".encode()
        for args in ([], ["-author"]):
            with self.subTest(args=args, stdout="/dev/full"):
                with open("/dev/full", "wb") as dev_full:
                    _, err, status = run_tool_raw(*args, stdout=dev_full)
                self.assertEqual((err, status), (full, 1))
            with self.subTest(args=args, stdout="closed"):
                # With descriptor 1 closed, nothing the program opens may take its place: the
                # table must not end up in a socket or file of its own.
                _, err, status = run_tool_raw(*args, stdout=None, close_fds_in_child=(1,))
                self.assertEqual((err, status), (closed, 1))
            with self.subTest(args=args, stdout="read-only"):
                with open(os.devnull, "rb") as read_only:
                    _, err, status = run_tool_raw(*args, stdout=read_only)
                self.assertEqual((err, status), (closed, 1))
            with self.subTest(args=args, stdout="broken pipe"):
                # As any filter: SIGPIPE ends the process, nothing is said.
                read_end, write_end = os.pipe()
                os.close(read_end)
                try:
                    _, err, status = run_tool_raw(*args, stdout=write_end)
                finally:
                    os.close(write_end)
                self.assertEqual((err, status), (b"", -signal.SIGPIPE))

        with self.subTest("all three closed, board road"):
            _, _, status = run_tool_raw(stdout=None, stderr=None, close_fds_in_child=(0, 1, 2))
            self.assertEqual(status, 1)
        with self.subTest("standard error and input closed: the board still prints"):
            out, _, status = run_tool_raw(stderr=None, close_fds_in_child=(0, 2))
            self.assertEqual((out.decode("utf-8"), status), (TWO_RECORDS_TABLE, 0))
        service.stop()
        with self.subTest("a failed fetch writes nothing to standard output and keeps status 0"):
            _, err, status = run_tool_raw(stdout=None, close_fds_in_child=(1,))
            self.assertEqual(status, 0)
            self.assert_failure_record(err.decode("utf-8"))

    def test_non_blocking_output_waits_for_a_slow_reader(self):
        # A table larger than the pipe (shrunk to one page): the tool meets a full pipe.
        body = json.dumps({"code": 0, "data": [
            record("美元", "USD", str(i), "2", "3", "4", "d", "t") for i in range(100)]},
            ensure_ascii=False)
        service = self.serve(body=body)
        want, _, _ = run_tool()
        self.assertGreater(len(want.encode()), 8192)
        read_end, write_end = os.pipe()
        fcntl.fcntl(write_end, fcntl.F_SETPIPE_SZ, 4096)
        os.set_blocking(write_end, False)
        process = subprocess.Popen(**tool_command([]), stdout=write_end, stderr=subprocess.PIPE,
                                   stdin=subprocess.DEVNULL)
        os.close(write_end)

        def pending():
            count = array.array("i", [0])
            fcntl.ioctl(read_end, termios.FIONREAD, count)
            return count[0]
        # The slow reader: nothing is read until the table has begun to arrive and the pipe has
        # had time to fill, then a little at a time.
        while pending() < 2048 and process.poll() is None:
            time.sleep(0.01)
        time.sleep(0.2)
        out = b""
        while chunk := os.read(read_end, 512):
            out += chunk
            time.sleep(0.001)
        os.close(read_end)
        err = process.stderr.read()
        process.stderr.close()
        status = process.wait(timeout=60)
        service.stop()
        self.assertEqual((out.decode("utf-8"), err, status), (want, b"", 0))

    def test_replies_past_the_size_limit_end_at_once(self):
        # Nothing larger than the limit is held, whether the body is plain, chunked without end,
        # delimited by the connection's close, or a small gzip body that inflates to 8 GiB.
        limit = "reply body larger than 16 MiB (16777216 bytes) after decoding"
        cases = [("gzip-bomb", ("--inflated-mib", "8192")), ("huge", ()),
                 ("endless-chunked", ()), ("endless-close", ())]
        for mode, extra in cases:
            with self.subTest(mode=mode):
                if RUNNER and mode != "gzip-bomb":
                    # An emulated 32-bit TLS stack moves 16 MiB in more than the 5-second limit,
                    # so the time limit ends these first; the machine's own build checks them.
                    self.skipTest("16 MiB through an emulator exceeds the time limit")
                service = self.serve(mode, extra=extra)
                out, err, status = run_tool()
                service.stop()
                self.assertEqual((out, status), ("", 0))
                # A loaded machine may move 16 MiB more slowly than the time limit allows.
                self.assertRegex(self.assert_failure_record(err).group(2),
                                 r"\A(%s\Z|%s)" % (re.escape(limit), TIMED_OUT))
        # Just under the limit is a body like any other: here, not JSON.
        service = self.serve("huge", extra=("--body-mib", "16"))
        out, err, status = run_tool()
        service.stop()
        self.assertEqual((out, status), ("", 0))
        self.assertNotIn("16 MiB", self.assert_failure_record(err).group(2))

    def test_redirects_stay_on_https(self):
        with socket.socket() as plain:
            plain.bind(("127.0.0.1", 0))
            plain.listen(5)
            plain.setblocking(False)
            target = "http://127.0.0.1:%d/plain" % plain.getsockname()[1]
            cases = [
                (target, 'Post "%s": redirect to a URL that is not https refused' % target),
                ("HTTP://127.0.0.1:%d/x" % plain.getsockname()[1], None),
                ("ftp://127.0.0.1/x", None),
                # What the service names is shown, not obeyed.
                ("http://x/\x1b]0;PWNED\x07\x1b[2J", 'Post "http://x/\ufffd]0;PWNED\ufffd\ufffd[2J": '
                 "redirect to a URL that is not https refused"),
            ]
            for location, error in cases:
                with self.subTest(location=location):
                    service = self.serve("redirect-to", TWO_RECORDS, ("--location", location))
                    out, err, status = run_tool()
                    service.stop()
                    self.assertEqual((out, status), ("", 0))
                    match = self.assert_failure_record(err, error)
                    self.assertTrue(match.group(2).endswith("not https refused"), err)
                    self.assertEqual(len(service.requests()), 1)
            with self.assertRaises(BlockingIOError):
                plain.accept()  # no connection was made to the plain-text server
        # A redirect status without a Location, or with an empty one, is the reply itself.
        for mode, extra in (("redirect-to", ("--location", "")),
                            ("raw", ("--status", "302")), ("raw", ("--status", "301"))):
            with self.subTest(mode=mode, extra=extra):
                service = self.serve(mode, TWO_RECORDS, extra)
                out, err, status = run_tool()
                service.stop()
                self.assertEqual((out, err, status), (TWO_RECORDS_TABLE, "", 0))

    def test_tls_takes_its_policy_from_the_program(self):
        # A certificate that names the host only in its common name is not accepted.
        service = self.serve("board", TWO_RECORDS, ("--cert", "cn-only"))
        out, err, status = run_tool()
        service.stop()
        self.assertEqual((out, status), ("", 0))
        self.assertTrue(self.assert_failure_record(err).group(2).startswith(
            'Post "https://127.0.0.1:%d/exchanges/ns/getLatest": ' % PORT), err)
        self.assertEqual([r for r in service.requests() if r["event"] == "request"], [])
        # The environment cannot make it publish the session keys.
        key_log = os.path.join(self.workdir, "keys")
        service = self.serve("board", TWO_RECORDS)
        out, err, status = run_tool(env_extra={"SSLKEYLOGFILE": key_log})
        service.stop()
        self.assertEqual((out, err, status), (TWO_RECORDS_TABLE, "", 0))
        self.assertFalse(os.path.exists(key_log))

    def test_time_limit_covers_the_whole_exchange(self):
        # Redirects that each take a while: the text gives the whole exchange's time.
        ran = re.compile(r"timed out: the exchange ran (\d+) milliseconds, past its limit of "
                         r"5000 milliseconds\Z")
        service = self.serve("redirect-loop", extra=("--hop-delay", "0.7"))
        out, err, status = run_tool()
        service.stop()
        self.assertEqual((out, status), ("", 0))
        text = self.assert_failure_record(err).group(2)
        self.assertRegex(text, r'\APost "https://127\.0\.0\.1:%d/loop/\d+": ' % PORT)
        self.assertGreaterEqual(int(ran.search(text).group(1)), 5000)
        # A body that trickles past the limit fails while it is read.
        service = self.serve("trickle", TWO_RECORDS, ("--trickle-seconds", "8"))
        out, err, status = run_tool()
        service.stop()
        self.assertEqual((out, status), ("", 0))
        self.assertRegex(self.assert_failure_record(err).group(2), ran)

    def test_time_limit_covers_the_run_up_to_the_table(self):
        # A body sent late that still takes a while to decode and prepare: the 5 s limit covers
        # everything before the first byte of the table, so a run past it writes nothing. (The
        # exchange's own limit may end it first on a slow build; either way it is a time-out.) A
        # fast build may prepare the table within the limit: then the table is whole. Never a
        # part of the table together with the time-out line.
        cell = "8" * 2000
        body = json.dumps({"code": 0, "data": [
            record(cell, cell, cell, cell, cell, cell, cell, cell)] * 1000})
        service = self.serve("late", body, ("--late-seconds", "4.8"))
        out, err, status = run_tool()
        service.stop()
        self.assertEqual(status, 0)
        if out:
            self.assertEqual(err, "")
            self.assertEqual(len(out.splitlines()), 1000 + 4 + 3)
            return
        self.assertRegex(self.assert_failure_record(err).group(2),
                         r"\Atimed out: .* past (its|the) limit of 5000 milliseconds\Z")

    def test_replies_that_would_flood_memory_or_output_are_refused(self):
        too_large = r"\Atable of at least \d+ bytes, past the limit of 16777216 bytes\Z"
        cases = [
            # mode, what the service generates, the failure text, the environment
            ("gzip", "records:5590000", r"\Areply holds more than 1000 quotations\Z", {}),
            ("gzip", "records:1001", r"\Areply holds more than 1000 quotations\Z", {}),
            ("gzip", "line-feeds:1000000", too_large, {}),
            ("board", "wide-cell:20000", too_large, {}),
            # Its lines at their column widths fit; with the borders and separators drawn, not.
            ("board", "wide-cell:16650", too_large, {}),
            # Tabs expanded 32 wide would be 64 MiB: refused before they are. (A cell of bytes
            # that are no UTF-8, each shown as 3, is the board's unit test: under a sanitizer
            # the 6 MB it takes would use most of the time limit.)
            ("gzip", "tabs:2000000", too_large, {"TABWIDTH": "32"}),
        ]
        # Drawing a table of 16 MiB into memory under an emulator takes much of the time limit;
        # there the cases at the limit are left to the board's unit tests.
        at_limit = ("wide-cell:16650", "wide-cell:16600")
        for mode, generate, error, env in cases:
            with self.subTest(generate=generate):
                if RUNNER and generate in at_limit:
                    self.skipTest("16 MiB drawn under an emulator nears the time limit")
                service = self.serve(mode, extra=("--generate", generate))
                out, err, status = run_tool(env_extra=env)
                service.stop()
                self.assertEqual((out, status), ("", 0))
                # Which bound is reached first depends on the machine's speed: either ends the
                # run before anything is written.
                self.assertRegex(self.assert_failure_record(err).group(2),
                                 r"(%s)|\A%s" % (error, TIMED_OUT))
        # Just under the size limit, drawn: a table like any other.
        if not RUNNER:
            service = self.serve("board", extra=("--generate", at_limit[1]))
            out, err, status = run_tool()
            service.stop()
            self.assertEqual((err, status), ("", 0))
            self.assertLessEqual(len(out.encode("utf-8")), 16777216)
            self.assertEqual(out.count("\n"), 1000 + 4 + 3)
        # At the limits: 1000 records print.
        service = self.serve("gzip", extra=("--generate", "records:1000"))
        out, err, status = run_tool()
        service.stop()
        self.assertEqual((err, status), ("", 0))
        self.assertEqual(out.count("\n"), 1000 + 4 + 3)

    def test_peak_memory_is_bounded(self):
        # A 16 KiB gzip reply whose text is 16 MiB of a byte that is no UTF-8, each shown as the
        # three bytes of U+FFFD: in a shown field it is refused once its decoded text passes the
        # table limit, before any copy; in a field never shown it is held once, never copied.
        # The bound is 96 MB for the program; a sanitizer or an emulator adds its own to the
        # small board's peak, so the growth over that peak is what is held to it.
        service = self.serve("gzip", TWO_RECORDS)
        out, err, status, baseline = run_tool_peak_rss(self.workdir)
        service.stop()
        self.assertEqual((out.decode("utf-8"), status), (TWO_RECORDS_TABLE, 0))
        growth_bound = (96 - 15) * 1000 * 1000
        refused = r"\Atable of at least \d+ bytes, past the limit of 16777216 bytes\Z"
        timed_out = r"\Atimed out: .* past (its|the) limit of 5000 milliseconds\Z"
        for field, error in (("publishDate", refused), ("cashSell", refused),
                             ("reference", None)):
            with self.subTest(field=field):
                head, tail = b'{"code":0,"data":[{"%s":"' % field.encode(), b'"}]}'
                body = head + b"\x80" * ((16 << 20) - len(head) - len(tail)) + tail
                service = self.serve("gzip", body)
                out, err, status, peak = run_tool_peak_rss(self.workdir)
                service.stop()
                self.assertEqual(status, 0)
                self.assertLess(peak - baseline, growth_bound, (peak, baseline))
                # A slow build may reach the time limit first; that bound holds as well.
                if out:
                    self.assertIsNone(error)
                    self.assertEqual(len(out.decode("utf-8").splitlines()), 5 + 3)
                else:
                    self.assertRegex(self.assert_failure_record(err.decode("utf-8")).group(2),
                                     "(%s)|(%s)" % (error or timed_out, timed_out))

    def test_deadline_holds_inside_each_step(self):
        # A build whose limit is SHORT_LIMIT_MS: a 16 MiB body arriving shortly before the limit
        # ends with the time-out line soon after it, whatever the body holds, because decoding,
        # making the text safe and preparing the table each look at the deadline as they go.
        if not TOOL_SHORT_LIMIT:
            self.skipTest("QUORVANE_TOOL_SHORT_LIMIT not set")
        # On a loaded machine the transfer itself may outlast the limit: then the client's own
        # time-out line, after the request's method and address.
        timed_out = re.compile(r"\A(?:\w+ \"[^\"]*\": )?timed out: .* ran (\d+) milliseconds, "
                               r"past (its|the) limit of %d milliseconds\Z" % SHORT_LIMIT_MS)
        too_large = r"\Atable of at least \d+ bytes, past the limit of 16777216 bytes\Z"
        size = 16 << 20
        unknown_keys = b",".join(b'"k%07d":1' % i for i in range(size // 13 - 8))
        bodies = {
            "no UTF-8 in a shown field": b'{"code":0,"data":[{"publishDate":"%s"}]}' % (
                b"\x80" * (size - 64)),
            "no UTF-8 in a field never shown": b'{"code":0,"data":[{"reference":"%s"}]}' % (
                b"\x80" * (size - 64)),
            "unknown keys": b'{"code":0,"data":[{%s}]}' % unknown_keys,
        }
        for name, body in bodies.items():
            with self.subTest(body=name):
                self.assertLessEqual(len(body), size)
                service = self.serve("late-gzip", body,
                                     ("--late-seconds", str(SHORT_LIMIT_MS * 0.8 / 1000)))
                out, err, status = run_tool(tool=TOOL_SHORT_LIMIT)
                service.stop()
                self.assertEqual(status, 0)
                # A fast build may finish within the limit: the table whole (the field never
                # shown) or the shown text refused by its size. Otherwise the time-out line.
                if out:
                    self.assertEqual(err, "")
                    self.assertEqual(len(out.splitlines()), 5 + 3)
                    continue
                text = self.assert_failure_record(err).group(2)
                if re.match(too_large, text):
                    continue
                match = timed_out.match(text)
                self.assertIsNotNone(match, text)
                ran = int(match.group(1))
                if not RUNNER:
                    # Wide: the work left when the limit passes takes seconds in a sanitizer
                    # build; a step between two looks at the clock takes milliseconds.
                    self.assertLess(ran, SHORT_LIMIT_MS + 2000)

    def test_running_out_of_memory_is_reported(self):
        if EMULATED:
            self.skipTest("an emulator's own memory counts against the address-space limit, "
                          "and it runs the large cases past the time limit")
        # AddressSanitizer's shadow memory and an emulator need far more address space than the
        # program itself: such a build cannot run under a limit at all.
        service = self.serve("board", TWO_RECORDS)
        out, err, status = run_tool_limited(1 << 30)
        service.stop()
        if (out.decode("utf-8", "replace"), status) != (TWO_RECORDS_TABLE, 0):
            self.skipTest("this build does not run under an address-space limit")
        # A 16 MiB cell of bytes that are no UTF-8 is held up to the table limit and refused
        # there; under a range of address-space limits the tool ends with a line every time,
        # never a signal, and at some limit it is the board road's own "out of memory".
        service = self.serve("board", extra=("--generate", "ff-cell:16000000"))
        texts = []
        for mib in (32, 48, 64, 96, 128, 160, 192, 256):
            with self.subTest(mib=mib):
                out, err, status = run_tool_limited(mib << 20)
                self.assertIn(status, (0, 1), err)
                if status == 1:
                    self.assertEqual(err, b"quorvane: out of memory\n")
                elif out == b"":
                    texts.append(self.assert_failure_record(err.decode("utf-8")).group(2))
        service.stop()
        self.assertIn("out of memory", texts)
        # A command line too large for the memory left: the same one line, never an abort. Below
        # some limit the loader cannot even map the libraries, which is its own message.
        statuses = set()
        # At 8 MiB and below the kernel cannot even lay out the 32-bit program's arguments and
        # environment and ends it with SIGSEGV before its first instruction; where that floor
        # lies moves with the environment's size, so the sweep starts 4 MiB above it, where the
        # loader still fails with its own message.
        for mib in range(12, 50, 2):
            with self.subTest(command_line_mib=mib):
                out, err, status = run_tool_limited(mib << 20, "-x", *["a"] * 200000)
                if status == 127 and b"error while loading shared libraries" in err:
                    continue
                self.assertIn(status, (1, 2), err[:200])
                if status == 1:
                    self.assertEqual(err, b"quorvane: out of memory\n")
                statuses.add(status)
        self.assertIn(1, statuses)
    def test_failure_line_is_bounded_whatever_the_service_sends(self):
        # A caller that reads standard output to its end before standard error would wait for
        # ever on a line past a pipe's buffer: the line, header included, is at most 16 KiB as
        # written, and outside text in it is cut with its whole size given.
        number = b"9" * ((16 << 20) - 64)
        body = b'{"code":1,"message":"' + b"\x80" * ((16 << 20) - 64) + b'"}'
        location = os.path.join(self.workdir, "location")
        with open(location, "wb") as f:
            f.write(b"http://x/" + b"\x80" * 100000)
        cases = [
            # mode, body, extra service options, the text around the cut
            ("gzip", b'{"data":[],"code":' + number + b"}", (),
             r"\Ajson: cannot decode number 9+… \(%d bytes\) into field code of type int32\Z"
             % len(number)),
            ("gzip", body, (), r"\Aresp code is 1, body is \{.*… \(%d bytes\)\Z" % len(body)),
            ("redirect-to", TWO_RECORDS, ("--location-file", location),
             r'\APost "http://x/.*… \(\d+ bytes\)": redirect to a URL that is not https refused\Z'),
        ]
        for mode, reply, extra, text in cases:
            with self.subTest(mode=mode, text=text[:30]):
                service = self.serve(mode, reply, extra)
                out, err, status = run_tool_raw()
                service.stop()
                self.assertEqual((out, status), (b"", 0))
                self.assertLessEqual(len(err), 16384)
                error = self.assert_failure_record(err.decode("utf-8")).group(2)
                # A machine too slow to read 16 MiB in time gives the time-out line instead.
                if not error.startswith("timed out: "):
                    self.assertRegex(error, re.compile(text, re.DOTALL))

    def assert_runs_or_reports_memory(self, out, err, status, product):
        """The outcomes allowed under an address-space limit: the product, or out of memory in
        the documented words and status, or the loader's own failure. Returns which."""
        if status == 127:
            return "loader"  # the dynamic loader's own failure, before the program runs
        # GnuTLS, which Debian's libcurl loads for RTMP, says this from its own initialisation
        # when memory is short; the tool's own report follows it.
        err = re.sub(rb"\AError in GnuTLS initialization: [^\n]*\n", b"", err)
        self.assertIn(status, (0, 1), err[:300])
        if status == 1:
            self.assertEqual((out, err), (b"", b"quorvane: out of memory\n"))
            return "out of memory, status 1"
        if err == b"":
            self.assertEqual(out, product)
            return "ran"
        self.assertEqual(out, b"")
        text = self.assert_failure_record(err.decode("utf-8")).group(2)
        self.assertRegex(text, r'\A(Post "[^"]*": )?out of memory\Z')
        return "out of memory, failure line"

    def test_running_out_of_memory_at_start_up_or_in_libcurl(self):
        # An emulator or AddressSanitizer needs far more address space than the program.
        if RUNNER:
            self.skipTest("an emulator cannot run under the program's address-space limit")
        author, _, _ = run_tool_limited(1 << 30, "-author")
        if not author.startswith(b"welcome"):
            self.skipTest("this build does not run under an address-space limit")
        # Before main: the East Asian decision reads these, a copy at a time.
        huge = {name: "x" * 100000 for name in
                ("TERM", "LC_ALL", "TERM_PROGRAM", "RUNEWIDTH_EASTASIAN")}
        outcomes = set()
        for kib in range(2048, 24576, 256):
            with self.subTest(start_up_kib=kib):
                out, err, status = run_tool_limited(kib << 10, "-author", env_extra=huge)
                outcomes.add(self.assert_runs_or_reports_memory(out, err, status, author))
        self.assertIn("ran", outcomes)
        # Around libcurl's and OpenSSL's start and the exchange: found where the board first
        # prints, then swept below it in fine steps.
        service = self.serve("board", TWO_RECORDS)
        table = TWO_RECORDS_TABLE.encode("utf-8")
        lowest = None
        for mib in range(8, 129, 4):
            out, err, status = run_tool_limited(mib << 20)
            if (out, status) == (table, 0):
                lowest = mib << 10
                break
        self.assertIsNotNone(lowest, "the board never printed under a limit")
        outcomes = set()
        for kib in range(lowest - 8192, lowest + 1, 64):
            with self.subTest(board_kib=kib):
                out, err, status = run_tool_limited(kib << 10)
                outcomes.add(self.assert_runs_or_reports_memory(out, err, status, table))
        service.stop()
        self.assertIn("ran", outcomes)
        self.assertTrue({"out of memory, failure line", "out of memory, status 1"} & outcomes,
                        outcomes)

    def write_openssl_conf(self, name, text):
        path = os.path.join(self.workdir, name)
        with open(path, "w") as f:
            f.write("openssl_conf = openssl_init\n[openssl_init]\n" + text)
        return path

    def test_openssl_configuration_loads_no_code(self):
        if not MARKER_MODULE:
            self.skipTest("QUORVANE_MARKER_MODULE not set")
        conf = self.write_openssl_conf(
            "provider.cnf", "providers = provider_sect\n[provider_sect]\nmarker = marker_sect\n"
            "[marker_sect]\nmodule = %s\nactivate = 1\n" % MARKER_MODULE)
        marker = os.path.join(self.workdir, "marker")
        if not RUNNER:
            # The file does load the module into a program that reads it.
            subprocess.run(["openssl", "list", "-providers"], capture_output=True,
                           env=dict(os.environ, OPENSSL_CONF=conf, QUORVANE_MARKER_FILE=marker))
            self.assertTrue(os.path.exists(marker))
            os.remove(marker)
        service = self.serve(body=TWO_RECORDS)
        for env in ({}, {"OPENSSL_CONF": conf}):
            with self.subTest(env=env):
                out, err, status = run_tool(env_extra=dict(env, QUORVANE_MARKER_FILE=marker))
                self.assertEqual((out, err, status), (TWO_RECORDS_TABLE, "", 0))
                self.assertFalse(os.path.exists(marker))

    def test_tls_floor_is_the_programs(self):
        # A configuration that would let OpenSSL speak TLS 1.0 with SHA-1 signatures.
        conf = self.write_openssl_conf(
            "legacy.cnf", "ssl_conf = ssl_sect\n[ssl_sect]\nsystem_default = legacy_sect\n"
            "[legacy_sect]\nMinProtocol = TLSv1\nCipherString = DEFAULT@SECLEVEL=0\n")
        service = self.serve("board", TWO_RECORDS, ("--tls-max", "1.1"))
        # The server does speak TLS 1.1 to a client that accepts it.
        legacy = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
        legacy.check_hostname, legacy.verify_mode = False, ssl.CERT_NONE
        legacy.set_ciphers("DEFAULT:@SECLEVEL=0")
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", DeprecationWarning)  # that is the point here
            legacy.minimum_version = ssl.TLSVersion.TLSv1
        with socket.create_connection(("127.0.0.1", PORT)) as raw:
            with legacy.wrap_socket(raw) as tls:
                self.assertEqual(tls.version(), "TLSv1.1")
        for env in ({}, {"OPENSSL_CONF": conf}):
            with self.subTest(env=env):
                out, err, status = run_tool(env_extra=env)
                self.assertEqual((out, status), ("", 0))
                self.assertTrue(self.assert_failure_record(err).group(2).startswith(
                    'Post "https://127.0.0.1:%d/exchanges/ns/getLatest": ' % PORT), err)
        self.assertEqual([r for r in service.requests() if r["event"] == "request"], [])

    def test_an_option_libcurl_refuses_stops_the_exchange(self):
        if not TOOL_GNUTLS_CURL:
            self.skipTest("QUORVANE_TOOL_GNUTLS_CURL not set")
        service = self.serve(body=TWO_RECORDS)
        out, err, status = run_tool(tool=TOOL_GNUTLS_CURL)
        self.assertEqual((out, status), ("", 0))
        self.assertTrue(self.assert_failure_record(err).group(2).startswith(
            'Post "https://127.0.0.1:%d/exchanges/ns/getLatest": libcurl refused '
            "CURLOPT_SSL_CTX_FUNCTION: " % PORT), err)
        self.assertEqual(service.requests(), [])  # not even a handshake

    def test_reply_headers_are_bounded_and_may_be_folded(self):
        url = "https://127.0.0.1:%d/exchanges/ns/getLatest" % PORT
        line_refused = 'Post "%s": reply header line of 100 KiB (102400 bytes) or more' % url
        cases = [
            # extra service options, the failure text (None: the board prints)
            (("--header-kib", "400"), 'Post "%s": reply headers larger than 200 KiB' % url),
            (("--header-kib", "120", "--header-line-kib", "120"), line_refused),
            # Each bound at its figure and one byte past it: a line with its CR LF, and the
            # whole block with the status line and the blank line that ends it.
            (("--header-kib", "100", "--header-line-bytes", "102399"), None),
            (("--header-kib", "100", "--header-line-bytes", "102400"), line_refused),
            (("--header-total-bytes", "204800"), None),
            (("--header-total-bytes", "204801"),
             'Post "%s": reply headers larger than 200 KiB' % url),
        ]
        for extra, error in cases:
            with self.subTest(extra=extra):
                service = self.serve("header-flood", TWO_RECORDS, extra)
                out, err, status = run_tool()
                service.stop()
                if error is None:
                    self.assertEqual((out, err, status), (TWO_RECORDS_TABLE, "", 0))
                    continue
                self.assertEqual((out, status), ("", 0))
                self.assert_failure_record(err, error)
        # A Location and a Content-Encoding continued on a line of their own.
        service = self.serve("folded", TWO_RECORDS)
        out, err, status = run_tool()
        service.stop()
        self.assertEqual((out, err, status), (TWO_RECORDS_TABLE, "", 0))
        self.assertEqual(len(service.requests()), 2)


if __name__ == "__main__":
    unittest.main(verbosity=2)
