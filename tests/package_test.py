#!/usr/bin/env python3
"""Tests of the Debian package: what lintian says, what it holds, and that the executable
unpacked from it runs with only the libraries the package declares.

Usage: tests/package_test.py BUILD_DIR
  BUILD_DIR is a configured Release tree in which the target quorvane_deb has been built; the
  package's name follows from its cache (version and architecture).

The board road of the packaged program goes to the bank's real host. It is run in a network and
mount namespace of its own (unshare, so root or user namespaces are needed), where the bank's
host name points at the fake rate service on loopback port 443: the program resolves, connects,
and fails the TLS handshake because the fake service's authority is not among the built-in
roots. That failure line shows that libcurl and OpenSSL were found and loaded; no packet leaves
the machine. Where namespaces are not allowed, that case is skipped and says so.
"""

import gzip
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SERVICE = os.path.join(SOURCE_DIR, "tools", "fake_rate_service.py")
BUILD_DIR = ""

RATE_HOST = "papi.icbc.com.cn"
FAILURE_RECORD = re.compile(
    r"\A\d{4}/\d\d/\d\d \d\d:\d\d:\d\d 获取工商银行牌价错误：(.*)\r\n\Z", re.DOTALL)


def cache_value(build_dir, name):
    with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith(name + ":"):
                return line.rstrip("\n").split("=", 1)[1]
    raise KeyError(name)


def package_path(build_dir):
    version = cache_value(build_dir, "CMAKE_PROJECT_VERSION")
    arch = cache_value(build_dir, "QUORVANE_DEB_ARCH")
    return os.path.join(build_dir, "quorvane_%s_%s.deb" % (version, arch))


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, timeout=120, **kwargs)


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.deb = package_path(BUILD_DIR)
        if not os.path.exists(cls.deb):
            raise AssertionError("no package at %s; build the target quorvane_deb" % cls.deb)
        cls.workdir = tempfile.mkdtemp(prefix="quorvane-package-")
        cls.root = os.path.join(cls.workdir, "root")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.root], check=True)
        cls.tool = os.path.join(cls.root, "usr", "bin", "quorvane")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.workdir, ignore_errors=True)

    def field(self, name):
        return run(["dpkg-deb", "-f", self.deb, name]).stdout.decode("utf-8").strip()

    def test_lintian_finds_no_error_and_no_unexplained_warning(self):
        done = run(["lintian", "--fail-on", "error,warning", self.deb])
        report = done.stdout.decode("utf-8")
        print("lintian:\n" + (report or "(nothing)\n"), file=sys.stderr)
        self.assertEqual(done.returncode, 0, report + done.stderr.decode("utf-8"))

    def test_control_fields(self):
        self.assertEqual(self.field("Package"), "quorvane")
        self.assertEqual(self.field("Section"), "utils")
        self.assertEqual(self.field("Maintainer"),
                         "Quorvane developers <dev@quorvane.example.com>")
        self.assertEqual(self.field("Version"), cache_value(BUILD_DIR, "CMAKE_PROJECT_VERSION"))
        depends = [d.strip() for d in self.field("Depends").split(",")]
        names = [re.split(r"[\s(]", d)[0] for d in depends]
        # Opened with dlopen, so only the declaration makes a package manager install them.
        for wanted in ("libcurl4", "libssl3", "zlib1g", "libc6"):
            self.assertIn(wanted, names, depends)
        self.assertEqual(len(names), len(set(names)), depends)
        description = self.field("Description").split("\n")
        self.assertTrue(description[0] and len(description) > 1, description)

    def test_layout(self):
        files = sorted(os.path.relpath(os.path.join(d, f), self.root)
                       for d, _, names in os.walk(self.root) for f in names)
        want = [
            "usr/bin/quorvane",
            "usr/share/doc/quorvane/README.md",
            "usr/share/doc/quorvane/THIRD_PARTY_NOTICES.md",
            "usr/share/doc/quorvane/changelog.gz",
            "usr/share/doc/quorvane/copyright",
            "usr/share/man/man1/quorvane.1.gz",
        ]
        if os.path.exists(os.path.join(SOURCE_DIR, "packaging", "deb", "lintian-overrides")):
            want.append("usr/share/lintian/overrides/quorvane")
        self.assertEqual(files, sorted(want))
        with gzip.open(os.path.join(self.root, "usr/share/man/man1/quorvane.1.gz")) as f:
            page = f.read()
        with open(os.path.join(SOURCE_DIR, "docs", "quorvane.1"), "rb") as f:
            self.assertEqual(page, f.read())
        with open(os.path.join(self.root, "usr/share/doc/quorvane/copyright"),
                  encoding="utf-8") as f:
            copyright_file = f.read()
        self.assertTrue(copyright_file.startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        for licence in ("License: Expat", "License: MPL-2.0", "License: Unicode-3.0"):
            self.assertIn(licence, copyright_file)

    def test_author_screen_and_help(self):
        done = run([self.tool, "-author"])
        lines = done.stdout.decode("utf-8").split("\n")
        self.assertEqual((done.returncode, done.stderr, len(lines)), (0, b"", 7), lines)
        self.assertTrue(lines[0].startswith("welcome to our website "), lines)
        self.assertEqual(lines[2], "软件名称：Quorvane")
        done = run(["quorvane", "-h"], executable=self.tool)
        self.assertEqual((done.returncode, done.stdout, done.stderr),
                         (0, b"", b"Usage of quorvane:\n  -author\n    \t\n"))

    def test_board_road_loads_libcurl_and_openssl(self):
        probe = run(["unshare", "--net", "--mount", "true"])
        if probe.returncode != 0:
            self.skipTest("no network namespace here: " + probe.stderr.decode("utf-8").strip())
        ca_dir = os.path.join(self.workdir, "ca")
        subprocess.run([sys.executable, SERVICE, "--make-ca", ca_dir], check=True)
        done = run(["unshare", "--net", "--mount", sys.executable, os.path.abspath(__file__),
                    "--board-in-namespace", self.tool, ca_dir, self.workdir])
        self.assertEqual(done.returncode, 0, done.stderr.decode("utf-8"))
        result = json.loads(done.stdout)
        self.assertEqual((result["stdout"], result["status"]), ("", 0))
        match = FAILURE_RECORD.match(result["stderr"])
        self.assertIsNotNone(match, result["stderr"])
        cause = match.group(1)
        self.assertTrue(cause.startswith('Post "https://%s/exchanges/ns/getLatest": ' % RATE_HOST),
                        cause)
        self.assertNotIn("cannot open shared object", cause)
        # The handshake reached the service and was refused by the client's trust store.
        self.assertIn(RATE_HOST, [r.get("sni") for r in result["records"]], result["records"])


def board_in_namespace(tool, ca_dir, workdir):
    """Runs inside the namespaces: a loopback with the bank's name on it, the service on 443."""
    subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
    hosts = os.path.join(workdir, "hosts")
    with open(hosts, "w", encoding="ascii") as f:
        f.write("127.0.0.1 localhost %s\n" % RATE_HOST)
    subprocess.run(["mount", "--bind", hosts, "/etc/hosts"], check=True)
    record = os.path.join(workdir, "requests.jsonl")
    port_file = os.path.join(workdir, "port")
    service = subprocess.Popen([sys.executable, SERVICE, "--ca-dir", ca_dir, "--port", "443",
                                "--lifetime", "60", "--record", record,
                                "--write-port-file", port_file])
    try:
        deadline = time.monotonic() + 30
        while not os.path.exists(port_file):
            if service.poll() is not None or time.monotonic() > deadline:
                sys.exit("the fake rate service did not start")
            time.sleep(0.05)
        done = run([tool])
    finally:
        service.terminate()
        service.wait(timeout=30)
    records = []
    if os.path.exists(record):
        with open(record, encoding="utf-8") as f:
            records = [json.loads(line) for line in f if line.strip()]
    json.dump({"stdout": done.stdout.decode("utf-8"), "stderr": done.stderr.decode("utf-8"),
               "status": done.returncode, "records": records}, sys.stdout)


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "--board-in-namespace":
        board_in_namespace(*sys.argv[2:])
        sys.exit(0)
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BUILD_DIR = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
