#!/usr/bin/env python3
"""A stand-in for the bank's rate service: a real HTTPS server on loopback.

Tests and demonstrations start it, point the client at it and read back what the client sent.
It answers every request the way --mode says, records each request it receives, and stops by
itself after --lifetime seconds.

Certificates are made with the openssl command. The certificate authority lives in --ca-dir
(ca.pem, ca.key; created there when missing) so that a build can embed ca.pem as its trust
store. Server certificates are issued on first use and kept in --ca-dir/issued/<kind>/ for a
week, so that a start takes well under a second.

Usage:
  fake_rate_service.py --make-ca DIR
      Create DIR/ca.pem and DIR/ca.key (if missing) and exit.

  fake_rate_service.py --ca-dir DIR [options]
      Serve until --lifetime expires (or SIGTERM).

Options:
  --port N              port to listen on; 0 (default) picks a free one
  --bind ADDR           address to listen on (default 127.0.0.1)
  --wait-port SECONDS   when --port N is busy, keep retrying for this long (default 0)
  --write-port-file F   write the chosen port to F once listening (written atomically)
  --lifetime SECONDS    stop after this long (default 30)
  --record F            append one JSON line per request (and per failed handshake) to F
  --cert KIND           good (default): issued by DIR/ca.pem for localhost and 127.0.0.1
                        untrusted: same names, issued by an authority made up on the spot
                        wrong-host: issued by DIR/ca.pem for wrong-host.invalid only
                        expired: issued by DIR/ca.pem, validity ended before it began
                        cn-only: issued by DIR/ca.pem with no subjectAltName, only
                                 CN=127.0.0.1
  --mode MODE           what every request gets:
      board             200 with the board (--body-file, or a built-in two-record board)
      gzip              the same, gzip-compressed, with "Content-Encoding: gzip"
      status500         status 500 with the board (its code is 0)
      code              200 with {"code":<--code>,"message":"failure","data":null}
      raw               --status with the bytes of --body-file exactly
      redirect302       302 to /redirected, which answers with the board (the 302 carries a
                        body marked gzip that is not gzip)
      redirect307       the same with 307
      redirect-loop     302 to a new path, for every request, after --hop-delay seconds
      trickle           200, headers and the first byte at once, the rest of the body spread
                        over --trickle-seconds (default 8)
      redirect-to       --status (default 302 here) to --location exactly (control characters
                        and an empty value included), with the board as its body
      gzip-bomb         200, gzip, a body of 1 MiB gzip members of zeros that inflates to
                        --inflated-mib MiB (default 1024)
      huge              200 with Content-Length --body-mib MiB (default 1024) of "a"
      endless-chunked   200, chunked, chunks of "a" until the client goes away
      endless-close     200, no length, "a" until the client goes away (end = close)
      late              200, headers at once and the whole body after --late-seconds
                        (default 4.5)
      late-gzip         the same, the body gzip-compressed, with "Content-Encoding: gzip"
      folded            302 whose Location is folded onto a second line (obsolete line
                        folding), to /redirected, which answers with the board gzipped and its
                        "Content-Encoding" folded the same way
      header-flood      200 with the board after --header-kib KiB of extra header lines, each
                        --header-line-kib KiB long (default 1), or --header-line-bytes long
                        (CR LF included); with --header-total-bytes N, a header block of N
                        bytes exactly (status line and the blank line included) instead
      header-block      200 with the board, its header block (status line to the empty line,
                        line ends included) exactly --header-block-bytes bytes long
      closed            write the port file for a port that nobody listens on, and exit
  --body-file F         body for board, gzip, status500, raw, trickle and late
  --generate KIND:N     instead of --body-file, a board made to flood the tool, N large:
                        records:N      "data" holding N empty records {}
                        line-feeds:N   one record whose cash selling rate is N line feeds
                        wide-cell:N    one record with a rate of N "8"s, then 999 small ones
                        ff-cell:N      one record with a rate of N bytes 0xFF (no UTF-8)
                        tabs:N         one record with a rate of "a", N tabs and "a"
  --code N              code for mode code (default 1)
  --status N            status for mode raw (default 200) and redirect-to (default 302)
  --location TEXT       Location for mode redirect-to
  --location-file F     Location for mode redirect-to: the bytes of F exactly
  --tls-max VERSION     the newest TLS version offered: 1.1 makes a server that speaks only
                        TLS 1.0 and 1.1 (at OpenSSL security level 0, as such servers need)

Each record line is a JSON object:
  {"event": "request", "request_line": "POST /exchanges/ns/getLatest HTTP/1.1",
   "headers": [["Host", "localhost:4711"], ...],   # names, values and order as received
   "body": "...", "alpn_offered": false, "sni": "localhost"}
  {"event": "handshake-failed", "error": "...", "sni": ...}
"""

import argparse
import gzip
import json
import os
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import warnings
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

SAMPLE_BOARD = {
    "code": 0,
    "message": "success",
    "data": [
        {
            "currencyType": "014",
            "currencyCHName": "美元",
            "currencyENName": "USD",
            "reference": "",
            "foreignBuy": "709.52",
            "foreignSell": "712.48",
            "cashBuy": "703.86",
            "cashSell": "712.48",
            "publishDate": "2025-11-04",
            "publishTime": "10:00:00",
        },
        {
            "currencyType": "038",
            "currencyCHName": "欧元",
            "currencyENName": "EUR",
            "reference": "",
            "foreignBuy": "818.77",
            "foreignSell": "824.52",
            "cashBuy": "793.32",
            "cashSell": "828.11",
            "publishDate": "2025-11-04",
            "publishTime": "10:00:00",
        },
    ],
}


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.PIPE)


def make_key_and_csr(key, csr, subject):
    openssl("req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
            "-keyout", key, "-out", csr, "-subj", subject)


def make_ca(directory, name="Quorvane Test Authority"):
    """Creates directory/ca.pem and directory/ca.key unless both exist."""
    os.makedirs(directory, exist_ok=True)
    cert, key = os.path.join(directory, "ca.pem"), os.path.join(directory, "ca.key")
    if os.path.exists(cert) and os.path.exists(key):
        return cert, key
    # Written under temporary names first so that parallel starts never see half a pair.
    tmp = tempfile.mkdtemp(dir=directory)
    openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
            "-keyout", os.path.join(tmp, "ca.key"), "-out", os.path.join(tmp, "ca.pem"),
            "-days", "3650", "-subj", "/CN=" + name,
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    os.replace(os.path.join(tmp, "ca.key"), key)
    os.replace(os.path.join(tmp, "ca.pem"), cert)
    os.rmdir(tmp)
    return cert, key


def issue_server_cert(work, ca_cert, ca_key, names, days, alt_names=True):
    key, csr = os.path.join(work, "server.key"), os.path.join(work, "server.csr")
    cert, ext = os.path.join(work, "server.pem"), os.path.join(work, "server.ext")
    make_key_and_csr(key, csr, "/CN=" + names[0])
    alt = ",".join(("IP:" if n[0].isdigit() else "DNS:") + n for n in names)
    with open(ext, "w") as f:
        if alt_names:
            f.write("subjectAltName=%s\n" % alt)
        f.write("basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
    openssl("x509", "-req", "-in", csr, "-CA", ca_cert, "-CAkey", ca_key,
            "-set_serial", str(int.from_bytes(os.urandom(8), "big")),
            "-days", str(days), "-extfile", ext, "-out", cert)
    return cert, key


def server_certificate(kind, ca_dir, work):
    """The server certificate and key of `kind`, issued once and kept under ca_dir/issued."""
    ca_cert, ca_key = make_ca(ca_dir)
    kept = os.path.join(ca_dir, "issued", kind)
    cert, key = os.path.join(kept, "server.pem"), os.path.join(kept, "server.key")
    fresh = time.time() - 7 * 86400
    if (os.path.exists(cert) and os.path.exists(key) and os.path.getmtime(cert) > fresh
            and os.path.getmtime(cert) >= os.path.getmtime(ca_cert)):
        return cert, key
    loopback = ["localhost", "127.0.0.1"]
    if kind == "good":
        issued = issue_server_cert(work, ca_cert, ca_key, loopback, 365)
    elif kind == "untrusted":
        other_cert, other_key = make_ca(os.path.join(work, "other-ca"), "Unknown Authority")
        issued = issue_server_cert(work, other_cert, other_key, loopback, 365)
    elif kind == "wrong-host":
        issued = issue_server_cert(work, ca_cert, ca_key, ["wrong-host.invalid"], 365)
    elif kind == "cn-only":
        issued = issue_server_cert(work, ca_cert, ca_key, ["127.0.0.1"], 365, alt_names=False)
    elif kind == "expired":
        # openssl takes a negative day count: the validity ends a day before it begins.
        issued = issue_server_cert(work, ca_cert, ca_key, loopback, -1)
    else:
        raise ValueError("unknown certificate kind " + kind)
    # Renamed into place, key first, so that parallel starts only ever see a whole pair.
    os.makedirs(kept, exist_ok=True)
    tmp = tempfile.mkdtemp(dir=kept)
    for src, dst in ((issued[1], key), (issued[0], cert)):
        staged = os.path.join(tmp, os.path.basename(dst))
        with open(src, "rb") as f, open(staged, "wb") as g:
            g.write(f.read())
        os.replace(staged, dst)
    os.rmdir(tmp)
    return cert, key


class Recorder:
    def __init__(self, path):
        self.path = path
        self.lock = threading.Lock()

    def write(self, entry):
        if not self.path:
            return
        with self.lock, open(self.path, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry, ensure_ascii=False) + "\n")
            f.flush()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):  # quiet: tests read the record instead
        pass

    def handle_any(self):
        server = self.server
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        server.recorder.write({
            "event": "request",
            "request_line": self.requestline,
            "headers": [[k, v] for k, v in self.headers.raw_items()],
            "body": body.decode("utf-8", "replace"),
            "alpn_offered": self.connection.selected_alpn_protocol() is not None,
            "sni": getattr(self.connection, "sni_name", None),
        })
        opts = server.options
        mode = opts.mode
        if mode in ("redirect302", "redirect307") and self.path != "/redirected":
            # A body marked gzip that is not: the client must drop it unread.
            return self.reply(302 if mode == "redirect302" else 307, b"moved",
                              [("Location", "/redirected"), ("Content-Encoding", "gzip")])
        if mode == "redirect-loop":
            time.sleep(opts.hop_delay)
            with server.lock:
                server.hops += 1
                hop = server.hops
            return self.reply(302, b"", [("Location", "/loop/%d" % hop)])
        if mode == "gzip":
            return self.reply(200, gzip.compress(server.board),
                              [("Content-Type", "application/json"),
                               ("Content-Encoding", "gzip")])
        if mode == "status500":
            return self.reply(500, server.board, [("Content-Type", "application/json")])
        if mode == "code":
            body = json.dumps({"code": opts.code, "message": "failure", "data": None})
            return self.reply(200, body.encode(), [("Content-Type", "application/json")])
        if mode == "raw":
            return self.reply(opts.status or 200, server.board, [])
        if mode == "trickle":
            return self.trickle(server.board, opts.trickle_seconds)
        if mode == "redirect-to":
            return self.reply(opts.status or 302, server.board, [("Location", server.location)])
        if mode == "gzip-bomb":
            member = gzip.compress(bytes(1 << 20), compresslevel=9)
            return self.stream(200, member, opts.inflated_mib, [("Content-Encoding", "gzip")])
        if mode == "huge":
            return self.stream(200, b"a" * (1 << 20), opts.body_mib, [])
        if mode == "folded":
            # send_header writes "Name: value"; a value that starts with CRLF and a blank puts
            # the value on a continuation line of its own.
            if self.path != "/redirected":
                return self.reply(302, b"", [("Location", "\r\n /redirected")])
            return self.reply(200, gzip.compress(server.board),
                              [("Content-Type", "application/json"),
                               ("Content-Encoding", "\r\n\tgzip")])
        if mode == "header-flood" and opts.header_total_bytes:
            return self.exact_headers(server.board, opts.header_total_bytes)
        if mode == "header-flood":
            line = opts.header_line_bytes or opts.header_line_kib * 1024
            pad = [("X-Pad-%d" % i, "a" * (line - len("X-Pad-%d: \r\n" % i)))
                   for i in range(max(1, opts.header_kib * 1024 // line))]
            return self.reply(200, server.board, pad + [("Content-Type", "application/json")])
        if mode == "header-block":
            return self.exact_headers(server.board, opts.header_block_bytes)
        if mode == "endless-chunked":
            return self.endless(chunked=True)
        if mode == "endless-close":
            return self.endless(chunked=False)
        if mode == "late":
            return self.late(server.board, opts.late_seconds)
        if mode == "late-gzip":
            return self.late(gzip.compress(server.board), opts.late_seconds,
                             [("Content-Encoding", "gzip")])
        return self.reply(200, server.board, [("Content-Type", "application/json")])

    do_GET = do_POST = do_PUT = do_HEAD = do_DELETE = do_PATCH = handle_any

    def reply(self, status, body, headers):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)
        self.wfile.flush()

    def exact_headers(self, body, total):
        """200 with `body` after a header block of `total` bytes exactly, status line and the
        blank line that ends it included."""
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        left = total - sum(len(b) for b in self._headers_buffer) - 2
        while left > 0:
            # "X-P: " and CR LF take 7 bytes; no line is left shorter than 16.
            size = left if left <= 1024 else min(1000, left - 16)
            self.send_header("X-P", "a" * (size - 7))
            left -= size
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def stream(self, status, block, count, headers):
        """`count` copies of `block` as one body with its length declared."""
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(block) * count))
        self.end_headers()
        try:
            for _ in range(count):
                self.wfile.write(block)
            self.wfile.flush()
        except OSError:
            pass  # the client gave up, as it should

    def endless(self, chunked):
        """A body that never ends, until the client goes away (or a minute has passed)."""
        self.send_response(200)
        if chunked:
            self.send_header("Transfer-Encoding", "chunked")
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        block = b"a" * (1 << 16)
        if chunked:
            block = b"%x\r\n" % len(block) + block + b"\r\n"
        stop = time.monotonic() + 60
        try:
            while time.monotonic() < stop:
                self.wfile.write(block)
        except OSError:
            pass  # the client gave up, as it should

    def late(self, body, seconds, headers=()):
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.flush()
        time.sleep(seconds)
        try:
            self.wfile.write(body)
            self.wfile.flush()
        except OSError:
            pass  # the client gave up, as it should

    def trickle(self, body, seconds):
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body[:1])
        self.wfile.flush()
        rest = body[1:]
        steps = max(1, min(len(rest), int(seconds * 4)))
        per_step = (len(rest) + steps - 1) // steps
        try:
            for i in range(0, len(rest), per_step):
                time.sleep(seconds / steps)
                self.wfile.write(rest[i:i + per_step])
                self.wfile.flush()
        except OSError:
            pass  # the client gave up, as it should


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, address, options, tls, board, recorder, wait_port):
        self.options, self.tls, self.board, self.recorder = options, tls, board, recorder
        self.location = options.location
        if options.location_file:
            # The header goes out in Latin-1: each character is the byte it was read as.
            with open(options.location_file, "rb") as f:
                self.location = f.read().decode("latin-1")
        self.lock = threading.Lock()
        self.hops = 0
        deadline = time.monotonic() + wait_port
        while True:
            try:
                super().__init__(address, Handler)
                return
            except OSError:
                if time.monotonic() >= deadline:
                    raise
                time.sleep(0.1)

    def finish_request(self, request, client_address):
        # The handshake runs on the connection's own thread, so a stalled client blocks no one.
        request.settimeout(30)
        # Headers and body go out in separate writes; without this, Nagle's algorithm holds the
        # body until the client's delayed acknowledgement, adding 40 ms to every exchange.
        request.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        tls = self.tls.wrap_socket(request, server_side=True, do_handshake_on_connect=False)
        try:
            tls.do_handshake()
        except (ssl.SSLError, OSError) as e:
            self.recorder.write({"event": "handshake-failed", "error": str(e),
                                 "sni": getattr(tls, "sni_name", None)})
            tls.close()
            return
        self.RequestHandlerClass(tls, client_address, self)


def tls_context(cert, key, tls_max):
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    if tls_max == "1.1":
        # TLS 1.0 and 1.1 sign the handshake with SHA-1, which only level 0 allows.
        ctx.set_ciphers("DEFAULT:@SECLEVEL=0")
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", DeprecationWarning)  # old on purpose
            ctx.minimum_version = ssl.TLSVersion.TLSv1
            ctx.maximum_version = ssl.TLSVersion.TLSv1_1
    ctx.load_cert_chain(cert, key)
    # Any client that offers ALPN for HTTPS offers http/1.1, so a selection shows an offer.
    # h2 is not accepted: this server speaks HTTP/1.1 only.
    ctx.set_alpn_protocols(["http/1.1"])

    def remember_sni(tls_socket, server_name, _ctx):
        tls_socket.sni_name = server_name
    ctx.sni_callback = remember_sni
    return ctx


def generated_board(what):
    """The body of --generate KIND:N."""
    kind, _, count = what.partition(":")
    n = int(count)
    small = {"currencyCHName": "美元", "currencyENName": "USD", "foreignBuy": "1",
             "cashBuy": "2", "foreignSell": "3", "cashSell": "4"}
    if kind == "records":
        return b'{"code":0,"data":[' + b",".join([b"{}"] * n) + b"]}"
    if kind == "line-feeds":
        record = json.dumps(dict(small, cashSell="\n" * n)).encode()
        return b'{"code":0,"data":[' + record + b"]}"
    if kind == "wide-cell":
        records = [json.dumps(dict(small, cashSell="8" * n))] + [json.dumps(small)] * 999
        return ('{"code":0,"data":[' + ",".join(records) + "]}").encode()
    if kind == "ff-cell":
        return b'{"code":0,"data":[{"cashSell":"' + b"\xff" * n + b'"}]}'
    if kind == "tabs":
        record = json.dumps(dict(small, cashSell="a" + "\t" * n + "a")).encode()
        return b'{"code":0,"data":[' + record + b"]}"
    raise ValueError("unknown --generate kind " + kind)


def write_port_file(path, port):
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        f.write("%d\n" % port)
    os.replace(tmp, path)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--make-ca")
    p.add_argument("--ca-dir")
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--bind", default="127.0.0.1")
    p.add_argument("--wait-port", type=float, default=0)
    p.add_argument("--write-port-file")
    p.add_argument("--lifetime", type=float, default=30)
    p.add_argument("--record")
    p.add_argument("--cert", default="good",
                   choices=["good", "untrusted", "wrong-host", "expired", "cn-only"])
    p.add_argument("--mode", default="board",
                   choices=["board", "gzip", "status500", "code", "raw", "redirect302",
                            "redirect307", "redirect-loop", "trickle", "redirect-to",
                             "gzip-bomb", "huge", "endless-chunked", "endless-close", "late", "late-gzip",
                             "folded", "header-flood", "header-block", "closed"])
    p.add_argument("--body-file")
    p.add_argument("--code", type=int, default=1)
    p.add_argument("--status", type=int, default=0)
    p.add_argument("--location", default="")
    p.add_argument("--location-file")
    p.add_argument("--hop-delay", type=float, default=0)
    p.add_argument("--inflated-mib", type=int, default=1024)
    p.add_argument("--body-mib", type=int, default=1024)
    p.add_argument("--header-block-bytes", type=int, default=16384)
    p.add_argument("--trickle-seconds", type=float, default=8)
    p.add_argument("--late-seconds", type=float, default=4.5)
    p.add_argument("--generate")
    p.add_argument("--header-kib", type=int, default=1024)
    p.add_argument("--header-line-kib", type=int, default=1)
    p.add_argument("--header-line-bytes", type=int, default=0)
    p.add_argument("--header-total-bytes", type=int, default=0)
    p.add_argument("--tls-max", choices=["1.1", "1.3"], default="1.3")
    opts = p.parse_args()

    if opts.make_ca:
        make_ca(opts.make_ca)
        return 0
    if not opts.ca_dir:
        p.error("--ca-dir is required")

    if opts.mode == "closed":
        with socket.socket() as s:
            s.bind((opts.bind, 0))
            port = s.getsockname()[1]
        if opts.write_port_file:
            write_port_file(opts.write_port_file, port)
        return 0

    if opts.generate:
        board = generated_board(opts.generate)
    elif opts.body_file:
        with open(opts.body_file, "rb") as f:
            board = f.read()
    else:
        board = json.dumps(SAMPLE_BOARD, ensure_ascii=False).encode("utf-8")

    # SIGTERM unwinds normally, so the temporary certificates are removed.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    with tempfile.TemporaryDirectory() as work:
        cert, key = server_certificate(opts.cert, opts.ca_dir, work)
        server = Server((opts.bind, opts.port), opts, tls_context(cert, key, opts.tls_max), board,
                        Recorder(opts.record), opts.wait_port)
        if opts.write_port_file:
            write_port_file(opts.write_port_file, server.server_address[1])
        timer = threading.Timer(opts.lifetime, server.shutdown)
        timer.daemon = True
        timer.start()
        try:
            server.serve_forever(poll_interval=0.05)
        finally:
            server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
