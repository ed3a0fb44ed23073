#!/usr/bin/env python3
"""The promotion server: serves a folder of static files laid out as the game
asks for them (<root>/ANDROID/<version>/ANDROID.manifest, <name>.manifest,
<name>, and the items' files), on a loopback port.

    scripts/promo_server.py --root build/release/promo_site --port 8765
    scripts/promo_server.py --root DIR --port 0 --port-file PORT --log REQUESTS

With --port 0 a free port is taken; --port-file receives it once the server
listens. --log appends one line per request ("GET <path> <status>").

--hostile CASE answers badly, to test the game against a hostile server:
  traversal   main manifests list bundles named "../escape", "/abs/name",
              "..\\up" and ".hidden" besides their own
  oversize    bundle bodies far over any sane size (1 GiB announced, streamed)
  truncated   bundle bodies cut short (half of the announced length)
  stall       bundle requests get their headers, then nothing for --stall s
  status      bundle requests answer 500
  malformed   main manifests are cut to a first line without a version
  unknown     bundle bodies name a component type that does not exist
A bundle request is one for a file without the ".manifest" extension. With
--target NAME only the bundle (or manifest) whose file name is NAME is hit.
"""

import argparse
import http.server
import json
import os
import posixpath
import socketserver
import struct
import sys
import threading
import time
import urllib.parse

CASES = ("traversal", "oversize", "truncated", "stall", "status", "malformed", "unknown")


def bundle(entries):
    """The bytes of an asset bundle (docs/asset_bundles.md) holding `entries`."""
    names = [name.encode("utf-8") for name in entries]
    offset = 16 + sum(4 + len(n) + 16 for n in names)
    index = b""
    data = b""
    for name, body in zip(names, entries.values()):
        index += struct.pack("<I", len(name)) + name + struct.pack("<QQ", offset + len(data), len(body))
        data += body
    return b"TUMBOBDL" + struct.pack("<II", 1, len(names)) + index + data


class Handler(http.server.SimpleHTTPRequestHandler):
    server_version = "PromoServer/1"

    def log_message(self, fmt, *args):
        pass

    def record(self, status):
        log = self.server.options.log
        if log:
            with self.server.log_lock, open(log, "a", encoding="utf-8") as out:
                out.write(f"GET {self.path} {status}\n")

    def send_response(self, code, message=None):
        self.record(code)
        super().send_response(code, message)

    def file_name(self):
        path = urllib.parse.urlsplit(self.path).path
        return posixpath.basename(urllib.parse.unquote(path))

    def hit(self):
        options = self.server.options
        if not options.hostile:
            return None
        name = self.file_name()
        if options.target and name != options.target:
            return None
        is_manifest = name.endswith(".manifest")
        if options.hostile in ("traversal", "malformed"):
            return options.hostile if is_manifest else None
        return None if is_manifest else options.hostile

    def do_GET(self):
        case = self.hit()
        if case is None:
            return super().do_GET()
        getattr(self, "hostile_" + case)()

    def body(self, data, length=None):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(data) if length is None else length))
        self.end_headers()
        self.wfile.write(data)

    def original(self):
        path = self.translate_path(self.path)
        if not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def hostile_traversal(self):
        data = self.original()
        if data is None or not self.file_name().startswith("ANDROID"):
            return super().do_GET()
        lines = data.decode("utf-8").rstrip("\n").split("\n")
        for i, bad in enumerate(["../escape", "/abs/name", "..\\up", ".hidden"]):
            lines += ["Bundle:", f"Name: {bad}", "Hash:", f"Value: {90 + i}"]
        self.body(("\n".join(lines) + "\n").encode("utf-8"))

    def hostile_malformed(self):
        if not self.file_name().startswith("ANDROID"):
            return super().do_GET()
        self.body(b"ManifestFileVersion: x\nnot a manifest\n")

    def hostile_oversize(self):
        size = 1 << 30
        self.send_response(200)
        self.send_header("Content-Length", str(size))
        self.end_headers()
        chunk = b"\0" * 65536
        try:
            for _ in range(size // len(chunk)):
                self.wfile.write(chunk)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def hostile_truncated(self):
        data = self.original() or b"x" * 4096
        self.body(data[: len(data) // 2], length=len(data))
        self.close_connection = True

    def hostile_stall(self):
        self.send_response(200)
        self.send_header("Content-Length", "100")
        self.end_headers()
        self.wfile.flush()
        time.sleep(self.server.options.stall)

    def hostile_status(self):
        self.send_error(500, "hostile")

    def hostile_unknown(self):
        obj = {"name": "Broken", "components": [{"type": "NoSuchComponentAnywhere"}]}
        self.body(bundle({"Broken.prefab": json.dumps(obj).encode("utf-8")}))


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", required=True, help="folder to serve")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8765, help="0 takes a free port")
    parser.add_argument("--port-file", help="write the port here once listening")
    parser.add_argument("--log", help="append one line per request to this file")
    parser.add_argument("--hostile", choices=CASES)
    parser.add_argument("--target", help="hit only this file name")
    parser.add_argument("--stall", type=float, default=30.0, help="seconds a stalled answer waits")
    options = parser.parse_args()

    root = os.path.abspath(options.root)

    def handler(*args, **kwargs):
        return Handler(*args, directory=root, **kwargs)

    server = Server((options.host, options.port), handler)
    server.options = options
    server.log_lock = threading.Lock()
    port = server.server_address[1]
    if options.port_file:
        scratch = options.port_file + ".tmp"
        with open(scratch, "w", encoding="utf-8") as out:
            out.write(f"{port}\n")
        os.replace(scratch, options.port_file)
    print(f"promo server: http://{options.host}:{port}/ serving {root}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
