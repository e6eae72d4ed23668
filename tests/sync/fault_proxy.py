#!/usr/bin/python3
"""An HTTP proxy in front of the test server that can spoil the next write.

fault_proxy.py LISTEN_PORT TARGET_PORT CONTROL_FILE

Before each PUT or DELETE the proxy reads CONTROL_FILE (and empties it):
  "500"        the write is answered 500 and never reaches the server;
  "race:TEXT"  another writer changes the object's DESCRIPTION to TEXT first,
               then the write goes on (so its If-Match no longer holds).
"""
import http.client
import http.server
import re
import sys

LISTEN, TARGET, CONTROL = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]


def forward(method, path, headers, body):
    conn = http.client.HTTPConnection("127.0.0.1", TARGET, timeout=30)
    conn.request(method, path, body=body, headers=headers)
    resp = conn.getresponse()
    data = resp.read()
    conn.close()
    return resp, data


class Proxy(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else None
        headers = {k: v for k, v in self.headers.items() if k.lower() != "host"}
        if self.command in ("PUT", "DELETE"):
            with open(CONTROL, "r+") as f:
                rule = f.read()
                f.seek(0)
                f.truncate()
            if rule == "500":
                self.send_response(500)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            if rule.startswith("race:"):
                auth = {"Authorization": self.headers["Authorization"]}
                resp, data = forward("GET", self.path, auth, None)
                text = rule[len("race:"):]
                changed = re.sub(rb"DESCRIPTION[^\r\n]*(\r\n [^\r\n]*)*",
                                 b"DESCRIPTION:" + text.encode(), data)
                forward("PUT", self.path,
                        dict(auth, **{"Content-Type": "text/calendar"}), changed)
        resp, data = forward(self.command, self.path, headers, body)
        self.send_response(resp.status, resp.reason)
        for k, v in resp.getheaders():
            if k.lower() not in ("content-length", "transfer-encoding", "connection"):
                self.send_header(k, v)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    do_GET = do_PUT = do_DELETE = do_PROPFIND = do_REPORT = do_MKCALENDAR = handle_any
    do_OPTIONS = do_HEAD = handle_any


http.server.ThreadingHTTPServer(("127.0.0.1", LISTEN), Proxy).serve_forever()
