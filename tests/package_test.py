#!/usr/bin/env python3
"""Tests of the Debian packages: what lintian and hardening-check say, what each package holds,
that the executable unpacked from it runs with only the libraries the package declares, the ABI
check of the shared library, and the package's own tests (debian/tests).

debian/tests is an autopkgtest suite, which expects the packages installed on the test bed.
Installing them on this machine (autopkgtest's null runner) would change the machine itself, and
a clean test bed of its own (a chroot or a container) is not at hand here; so its scripts run
against the unpacked packages instead, with PATH, LD_LIBRARY_PATH, CMAKE_PREFIX_PATH and
pkg-config's sysroot pointing into them: the same scripts, the same files, another root.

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
ENGINE_LIBRARIES = ["libquorvane-table.so", "libquorvane_base.a", "libquorvane_table.a",
                    "libquorvane_table_render.a", "libquorvane_table_width.a"]
# The SONAME's number is kept once, as QUORVANE_TABLE_SOVERSION in the top CMakeLists.txt.
with open(os.path.join(SOURCE_DIR, "CMakeLists.txt"), encoding="utf-8") as _f:
    SOVERSION = re.search(r"^set\(QUORVANE_TABLE_SOVERSION (\d+)\)$", _f.read(), re.M).group(1)
SONAME = "libquorvane-table.so." + SOVERSION
LIB_PACKAGE = "libquorvane-table" + SOVERSION
SYMBOLS = os.path.join(SOURCE_DIR, "debian", LIB_PACKAGE + ".symbols")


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
        cls.lib_deb = os.path.join(PACKAGE_DIR, "%s_%s_%s.deb"
                                   % (LIB_PACKAGE, cls.version, cls.arch))
        native = run(["dpkg", "--print-architecture"]).stdout.decode("ascii").strip()
        cls.runner = [] if cls.arch == native else [os.path.join(SOURCE_DIR, "tools", "run-i386")]
        cls.workdir = tempfile.mkdtemp(prefix="quorvane-package-")
        cls.root = os.path.join(cls.workdir, "root")
        cls.dev_root = os.path.join(cls.workdir, "dev-root")
        cls.lib_root = os.path.join(cls.workdir, "lib-root")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.root], check=True)
        subprocess.run(["dpkg-deb", "-x", cls.dev_deb, cls.dev_root], check=True)
        subprocess.run(["dpkg-deb", "-x", cls.lib_deb, cls.lib_root], check=True)
        # All three in one root, as installed: the test bed of debian/tests.
        cls.all_root = os.path.join(cls.workdir, "all-root")
        for deb in (cls.deb, cls.dev_deb, cls.lib_deb):
            subprocess.run(["dpkg-deb", "-x", deb, cls.all_root], check=True)
        cls.libdir = "usr/lib/" + MULTIARCH[cls.arch]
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
        # The shared library's copies take sizes known only at run time, so no call of it can
        # become a checked one (debian/libquorvane-table<N>.lintian-overrides).
        libraries = glob.glob(os.path.join(self.lib_root, self.libdir, SONAME + ".*"))
        done = run(["hardening-check", "--nocfprotection", "--nofortify", *libraries])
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
        self.assertIn("%s (= %s)" % (LIB_PACKAGE, self.version),
                      self.field(self.dev_deb, "Depends"))
        self.assertEqual(self.field(self.lib_deb, "Section"), "libs")
        self.assertEqual(self.field(self.lib_deb, "Multi-Arch"), "same")
        # The tool carries its own copy of the engine (README, "The table engine as a library").
        self.assertNotIn(LIB_PACKAGE, self.field(self.deb, "Depends"))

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
            versioned = f.read().replace(b"\n.Os Quorvane\n",
                                         b"\n.Os Quorvane %s\n" % self.version.encode())
        self.assertEqual(page, versioned)
        # As man shows it on Debian: a general commands page, the version in its footer.
        shown = run(["groff", "-mdoc", "-Tutf8"], input=page).stdout.decode("utf-8").split("\n")
        shown = [line for line in shown if line.strip()]
        self.assertRegex(shown[0], r"^QUORVANE\(1\) +General Commands Manual +QUORVANE\(1\)$")
        self.assertTrue(shown[-1].startswith("Quorvane %s " % self.version), shown[-1])
        self.assert_copyright(self.root, "quorvane", ("Expat", "MPL-2.0", "Unicode-3.0"))

    def test_dev_layout(self):
        files = files_under(self.dev_root)
        lib = "usr/lib/" + MULTIARCH[self.arch]
        for wanted in ["usr/include/quorvane/table/table.h", lib + "/pkgconfig/quorvane-table.pc",
                       lib + "/cmake/Quorvane/QuorvaneConfig.cmake",
                       "usr/share/doc/libquorvane-table-dev/THIRD_PARTY_NOTICES.md.gz",
                       "usr/share/doc/libquorvane-table-dev/changelog.gz"]:
            self.assertIn(wanted, files)
        self.assertEqual([f for f in files if f.endswith((".a", ".so"))],
                         [lib + "/" + name for name in ENGINE_LIBRARIES])
        self.assertEqual(os.readlink(os.path.join(self.dev_root, lib, "libquorvane-table.so")),
                         SONAME)
        with open(os.path.join(self.dev_root, lib, "pkgconfig", "quorvane-table.pc"),
                  encoding="utf-8") as f:
            pc = f.read()
        self.assertIn("\nprefix=/usr\n", "\n" + pc)
        self.assertNotIn("-std", pc)
        # Only the engine: nothing of the tool, nothing outside its places.
        for f in files:
            self.assertTrue(f.startswith(("usr/include/quorvane/", lib + "/",
                                          "usr/share/doc/libquorvane-table-dev/")), f)
        self.assert_copyright(self.dev_root, "libquorvane-table-dev", ("Expat", "Unicode-3.0"))

    def test_library_layout_and_abi(self):
        lib = self.libdir
        files = files_under(self.lib_root)
        libraries = [f for f in files if "/libquorvane-table.so" in f
                     and not os.path.islink(os.path.join(self.lib_root, f))]
        self.assertEqual(len(libraries), 1, files)
        library = os.path.join(self.lib_root, libraries[0])
        self.assertTrue(libraries[0].startswith(lib + "/" + SONAME + "."), libraries)
        self.assertEqual(os.readlink(os.path.join(self.lib_root, lib, SONAME)),
                         os.path.basename(library))
        dynamic = run(["readelf", "-d", library]).stdout.decode("utf-8")
        self.assertIn("Library soname: [%s]" % SONAME, dynamic)
        self.assertNotRegex(dynamic, r"NEEDED.*(curl|ssl|crypto|libz\.)")
        self.assert_copyright(self.lib_root, LIB_PACKAGE, ("Expat", "Unicode-3.0"))
        # The symbols file as packaged is the one in debian/.
        control = os.path.join(self.workdir, "lib-control")
        subprocess.run(["dpkg-deb", "-e", self.lib_deb, control], check=True)
        with open(os.path.join(control, "symbols"), encoding="utf-8") as f:
            self.assertIn("%s %s #MINVER#" % (SONAME, LIB_PACKAGE), f.read())
        # The ABI check: the library against the symbols file, strictly; and a symbol that
        # disappears (here: one more in the file than in the library) must fail it.
        def gensymbols(symbols_file):
            return run(["dpkg-gensymbols", "-p" + LIB_PACKAGE, "-v" + self.version,
                        "-a" + self.arch, "-c4", "-e" + library, "-I" + symbols_file,
                        "-O" + os.path.join(self.workdir, "symbols.out")], cwd=SOURCE_DIR)
        done = gensymbols(SYMBOLS)
        self.assertEqual(done.returncode, 0, done.stdout.decode() + done.stderr.decode())
        with open(SYMBOLS, encoding="utf-8") as f:
            text = f.read()
        gone = os.path.join(self.workdir, "gone.symbols")
        with open(gone, "w", encoding="utf-8") as f:
            # Listed since an earlier release: a symbol of this very release that is gone again
            # was never shipped, and dpkg-gensymbols rightly lets it go.
            f.write(text + ' (c++)"quorvane::table::Gone()@QUORVANE_TABLE_%s" 1.0.0\n' % SOVERSION)
        done = gensymbols(gone)
        self.assertNotEqual(done.returncode, 0, done.stdout.decode())
        self.assertIn("quorvane::table::Gone()", done.stdout.decode() + done.stderr.decode())

    def autopkgtest_environment(self):
        """The environment in which debian/tests finds the unpacked packages as installed."""
        root = self.all_root
        libdir = os.path.join(root, self.libdir)
        return dict(os.environ, PATH=os.path.join(root, "usr/bin") + os.pathsep + os.environ["PATH"],
                    LD_LIBRARY_PATH=libdir, CMAKE_PREFIX_PATH=os.path.join(root, "usr"),
                    PKG_CONFIG_SYSROOT_DIR=root, PKG_CONFIG_PATH=os.path.join(libdir, "pkgconfig"),
                    PKG_CONFIG_ALLOW_SYSTEM_CFLAGS="1", PKG_CONFIG_ALLOW_SYSTEM_LIBS="1",
                    AUTOPKGTEST_TMP=tempfile.mkdtemp(dir=self.workdir))

    def test_autopkgtest_tool(self):
        if self.runner:
            self.skipTest("the tests run the programs of the machine's own architecture")
        done = run([os.path.join(SOURCE_DIR, "debian", "tests", "tool")], cwd=SOURCE_DIR,
                   env=self.autopkgtest_environment())
        self.assertEqual((done.returncode, done.stderr), (0, b""), done.stdout.decode())

    def test_autopkgtest_engine(self):
        if self.runner:
            self.skipTest("the consumers are built for the machine's own architecture only")
        done = run([os.path.join(SOURCE_DIR, "debian", "tests", "engine")], cwd=SOURCE_DIR,
                   env=self.autopkgtest_environment())
        self.assertEqual(done.returncode, 0, done.stdout.decode() + done.stderr.decode())
        print(done.stdout.decode(), file=sys.stderr)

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
