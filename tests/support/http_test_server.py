#!/usr/bin/env python3
"""HTTP server for the engine's tests, on Python's standard library.

Binds a free loopback port, prints it on the first line of its output and
serves until it is terminated. Besides the files of the folder given as the
first argument (the current folder by default) it answers:
  /text            200, "hello, tumbo"
  /missing         404
  /bytes/N         200, N bytes (0, 1, 2, ... 255, 0, ...)
  /stall           200 with a length, one byte, then nothing
  /short           200 announcing 1000 bytes, sends 10, closes
  /unannounced/N   200 without a length, N bytes, then closes
  /redirect/N      N redirects (302) ending at /text
"""
import http.server
import sys
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def send_body(self, status, body, length=None):
        self.send_response(status)
        self.send_header("Content-Type", "application/octet-stream")
        if length is not False:
            self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def do_GET(self):
        parts = self.path.split("?")[0].strip("/").split("/")
        head = parts[0]
        arg = int(parts[1]) if len(parts) > 1 and parts[1].isdigit() else 0
        if head == "text":
            self.send_body(200, b"hello, tumbo")
        elif head == "missing":
            self.send_body(404, b"not here")
        elif head == "bytes":
            self.send_body(200, bytes(i % 256 for i in range(arg)))
        elif head == "unannounced":
            self.send_body(200, bytes(i % 256 for i in range(arg)), length=False)
        elif head == "stall":
            self.send_body(200, b"x", length=100)
            time.sleep(3600)
        elif head == "short":
            self.send_body(200, b"0123456789", length=1000)
        elif head == "redirect":
            self.send_response(302)
            self.send_header("Location", "/text" if arg <= 1 else "/redirect/%d" % (arg - 1))
            self.send_header("Content-Length", "0")
            self.end_headers()
        else:
            super().do_GET()


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    handler = lambda *a, **k: Handler(*a, directory=folder, **k)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
