#!/usr/bin/env python3
"""Tests of the Debian packages: what lintian and hardening-check say, what each package holds,
that the executable unpacked from it runs with only the libraries the package declares, and that
a program builds against the unpacked -dev package.

Usage: tests/package_test.py PACKAGE_DIR
  PACKAGE_DIR holds the .deb files of one `make package` (build/package, or build/package-i386
  for `make package ARCH=i386`). Packages for another architecture than the machine's run
  through tools/run-i386 (directly or under qemu-i386).

The board road of the packaged program goes to the bank's real host. It is run in a network and
mount namespace of its own (unshare, so root or user namespaces are needed), where the bank's
host name points at the fake rate service on loopback port 443: the program resolves, connects,
and fails the TLS handshake because the fake service's authority is not among the built-in
roots. That failure line shows that libcurl and OpenSSL were found and loaded; no packet leaves
the machine. Where namespaces are not allowed, that case is skipped and says so.
"""

import glob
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
PACKAGE_DIR = ""

RATE_HOST = "papi.icbc.com.cn"
FAILURE_RECORD = re.compile(
    r"\A\d{4}/\d\d/\d\d \d\d:\d\d:\d\d 获取工商银行牌价错误：(.*)\r\n\Z", re.DOTALL)
MULTIARCH = {"amd64": "x86_64-linux-gnu", "i386": "i386-linux-gnu"}
ENGINE_LIBRARIES = ["libquorvane_base.a", "libquorvane_table.a", "libquorvane_table_render.a",
                    "libquorvane_table_width.a"]


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, timeout=600, **kwargs)


def changelog_version():
    return run(["dpkg-parsechangelog", "-l", os.path.join(SOURCE_DIR, "debian", "changelog"),
                "-S", "Version"], check=True).stdout.decode("utf-8").strip()


def files_under(root):
    return sorted(os.path.relpath(os.path.join(d, f), root)
                  for d, _, names in os.walk(root) for f in names)


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.version = changelog_version()
        tools = glob.glob(os.path.join(PACKAGE_DIR, "quorvane_%s_*.deb" % cls.version))
        if len(tools) != 1:
            raise AssertionError("no single quorvane_%s_*.deb in %s; run make package"
                                 % (cls.version, PACKAGE_DIR))
        cls.deb = tools[0]
        cls.arch = cls.deb[:-len(".deb")].rsplit("_", 1)[1]
        cls.dev_deb = os.path.join(PACKAGE_DIR, "libquorvane-table-dev_%s_%s.deb"
                                   % (cls.version, cls.arch))
        native = run(["dpkg", "--print-architecture"]).stdout.decode("ascii").strip()
        cls.runner = [] if cls.arch == native else [os.path.join(SOURCE_DIR, "tools", "run-i386")]
        cls.workdir = tempfile.mkdtemp(prefix="quorvane-package-")
        cls.root = os.path.join(cls.workdir, "root")
        cls.dev_root = os.path.join(cls.workdir, "dev-root")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.root], check=True)
        subprocess.run(["dpkg-deb", "-x", cls.dev_deb, cls.dev_root], check=True)
        cls.tool = os.path.join(cls.root, "usr", "bin", "quorvane")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.workdir, ignore_errors=True)

    def field(self, deb, name):
        return run(["dpkg-deb", "-f", deb, name]).stdout.decode("utf-8").strip()

    def test_lintian_says_nothing_about_any_package(self):
        # Every tag down to pedantic and informational ones is fixed or overridden with a reason.
        debs = sorted(glob.glob(os.path.join(PACKAGE_DIR, "*.deb")))
        done = run(["lintian", "--pedantic", "-I", "--fail-on", "error,warning,info,pedantic",
                    *debs])
        report = done.stdout.decode("utf-8")
        print("lintian:\n" + (report or "(nothing)\n"), file=sys.stderr)
        self.assertEqual((done.returncode, report), (0, ""), done.stderr.decode("utf-8"))

    def test_hardening_check_passes(self):
        # Control-flow protection (CET) cannot be had on Debian 12: its C start files carry no
        # IBT/SHSTK note, so the linker drops the note from every program.
        done = run(["hardening-check", "--nocfprotection", self.tool])
        self.assertEqual(done.returncode, 0, done.stdout.decode("utf-8"))

    def test_control_fields(self):
        self.assertEqual(self.field(self.deb, "Package"), "quorvane")
        self.assertEqual(self.field(self.deb, "Section"), "utils")
        self.assertEqual(self.field(self.deb, "Multi-Arch"), "foreign")
        self.assertEqual(self.field(self.deb, "Maintainer"),
                         "Quorvane developers <dev@quorvane.example.com>")
        self.assertEqual(self.field(self.deb, "Version"), self.version)
        depends = [d.strip() for d in self.field(self.deb, "Depends").split(",")]
        names = [re.split(r"[\s(]", d)[0] for d in depends]
        # Opened with dlopen, so only the declaration makes a package manager install them, at the
        # lowest versions the code needs; the rest comes from the linker's view.
        self.assertIn("libcurl4 (>= 7.85.0)", depends)
        self.assertIn("libssl3 (>= 3.0.0)", depends)
        for linked in ("zlib1g", "libc6", "libstdc++6"):
            self.assertIn(linked, names, depends)
        self.assertEqual(len(names), len(set(names)), depends)
        description = self.field(self.deb, "Description").split("\n")
        self.assertTrue(description[0] and len(description) > 1, description)

        self.assertEqual(self.field(self.dev_deb, "Section"), "libdevel")
        self.assertEqual(self.field(self.dev_deb, "Multi-Arch"), "same")
        self.assertEqual(self.field(self.dev_deb, "Version"), self.version)

    def assert_copyright(self, root, package, licences):
        with open(os.path.join(root, "usr/share/doc", package, "copyright"),
                  encoding="utf-8") as f:
            copyright_file = f.read()
        self.assertTrue(copyright_file.startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        for licence in licences:
            self.assertIn("License: " + licence, copyright_file)

    def test_tool_layout(self):
        want = [
            "usr/bin/quorvane",
            "usr/share/doc/quorvane/README.md.gz",
            "usr/share/doc/quorvane/THIRD_PARTY_NOTICES.md.gz",
            "usr/share/doc/quorvane/changelog.gz",
            "usr/share/doc/quorvane/copyright",
            "usr/share/man/man1/quorvane.1.gz",
        ]
        if os.path.exists(os.path.join(SOURCE_DIR, "debian", "quorvane.lintian-overrides")):
            want.append("usr/share/lintian/overrides/quorvane")
        self.assertEqual(files_under(self.root), sorted(want))
        with gzip.open(os.path.join(self.root, "usr/share/man/man1/quorvane.1.gz")) as f:
            page = f.read()
        with open(os.path.join(SOURCE_DIR, "docs", "quorvane.1"), "rb") as f:
            self.assertEqual(page, f.read())
        self.assert_copyright(self.root, "quorvane", ("Expat", "MPL-2.0", "Unicode-3.0"))

    def test_dev_layout(self):
        files = files_under(self.dev_root)
        lib = "usr/lib/" + MULTIARCH[self.arch]
        for wanted in ["usr/include/quorvane/table/table.h", lib + "/pkgconfig/quorvane-table.pc",
                       lib + "/cmake/Quorvane/QuorvaneConfig.cmake",
                       "usr/share/doc/libquorvane-table-dev/THIRD_PARTY_NOTICES.md.gz",
                       "usr/share/doc/libquorvane-table-dev/changelog.gz"]:
            self.assertIn(wanted, files)
        self.assertEqual([f for f in files if f.endswith(".a")],
                         [lib + "/" + name for name in ENGINE_LIBRARIES])
        # Only the engine: nothing of the tool, nothing outside its places.
        for f in files:
            self.assertTrue(f.startswith(("usr/include/quorvane/", lib + "/",
                                          "usr/share/doc/libquorvane-table-dev/")), f)
        self.assert_copyright(self.dev_root, "libquorvane-table-dev", ("Expat", "Unicode-3.0"))

    def test_author_screen_and_help(self):
        done = run([*self.runner, self.tool, "-author"])
        lines = done.stdout.decode("utf-8").split("\n")
        self.assertEqual((done.returncode, done.stderr, len(lines)), (0, b"", 7), lines)
        self.assertTrue(lines[0].startswith("welcome to our website "), lines)
        self.assertEqual(lines[2], "软件名称：Quorvane")
        if self.runner:
            done = run([*self.runner, "-0", "quorvane", self.tool, "-h"])
        else:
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
                    "--board-in-namespace", json.dumps([*self.runner, self.tool]), ca_dir,
                    self.workdir])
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

    def test_program_builds_against_the_dev_package(self):
        # The engine consumer (tests/consumer) against the unpacked package, found both ways.
        if self.runner:
            self.skipTest("the consumer is built for the machine's own architecture only")
        prefix = os.path.join(self.dev_root, "usr")
        pcdir = os.path.join(prefix, "lib", MULTIARCH[self.arch], "pkgconfig")
        with open(os.path.join(SOURCE_DIR, "examples", "expected", "first_table.txt"), "rb") as f:
            expected = f.read()
        for via in ("find_package", "pkg-config"):
            build = os.path.join(self.workdir, "consumer-" + via)
            env = dict(os.environ, PKG_CONFIG_PATH=pcdir)
            done = run(["cmake", "-S", os.path.join(SOURCE_DIR, "tests", "consumer"), "-B", build,
                        "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release", "-DCMAKE_PREFIX_PATH=" + prefix,
                        "-DQUORVANE_VIA=" + via,
                        "-DPROGRAM_SOURCE=" + os.path.join(SOURCE_DIR, "examples", "first_table.cc")],
                       env=env)
            self.assertEqual(done.returncode, 0, done.stdout.decode() + done.stderr.decode())
            done = run(["cmake", "--build", build], env=env)
            self.assertEqual(done.returncode, 0, done.stdout.decode() + done.stderr.decode())
            # Widths depend on the East Asian mode and the tab width; fixed as the examples' tests do.
            done = run([os.path.join(build, "consumer")],
                       env=dict(os.environ, RUNEWIDTH_EASTASIAN="0", TABWIDTH="8"))
            self.assertEqual((via, done.returncode, done.stdout), (via, 0, expected))


def board_in_namespace(command, ca_dir, workdir):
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
        done = run(json.loads(command))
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
    PACKAGE_DIR = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
