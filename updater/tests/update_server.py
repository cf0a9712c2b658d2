#!/usr/bin/env python3
"""The update server of the updater's tests, on 127.0.0.1 only.

update_server.py <port file> <request log> <package folder> [--tls cert key]

Serves <scenario>/VTRFreshlinex64/ServerVersion.txt and the packages of the
package folder, each scenario a way a real or a hostile server answers.
Every request's path is appended to the request log, followed by " AUTH"
when it carried credentials. It ends by itself after ten minutes. With
VTR_PLAIN_PORT_FILE set (the HTTPS server), the file holding the plain HTTP
server's port, the target of its redirect to http.
"""
import base64
import http.server
import os
import ssl
import sys
import threading
import urllib.parse
import time

port_file, request_log, packages = sys.argv[1:4]
tls = sys.argv[5:7] if len(sys.argv) > 4 and sys.argv[4] == "--tls" else None

USER, PASSWORD = "updater", "s3cret pass"
VERSION = "99.0.0.1"


def package_bytes(name):
    with open(os.path.join(packages, name), "rb") as f:
        return f.read()


def index(filename, size, version=VERSION):
    return ("[ProductDetails]\r\nVersionNo=%s\r\nUpdateSize=%s\r\nFilename=%s\r\n" % (version, size, filename)).encode()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, body, status=200, length=None, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def authorised(self):
        expected = "Basic " + base64.b64encode(("%s:%s" % (USER, PASSWORD)).encode()).decode()
        return self.headers.get("Authorization") == expected

    def trickle(self, body, status=200, headers=()):
        """Headers at once, then one byte a second: each wait is short, the
        whole answer is not."""
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            for i in range(len(body)):
                self.wfile.write(body[i:i + 1])
                self.wfile.flush()
                time.sleep(1)
        except OSError:
            pass

    def redirect(self, location):
        self.send_body(b"moved", 302, headers=[("Location", location)])

    def do_GET(self):
        with open(request_log, "a") as log:
            log.write(urllib.parse.urlsplit(self.path).path + (" AUTH" if self.headers.get("Authorization") else "") + "\n")
        # A proxy may forward the absolute form (RFC 7230 5.3.2).
        path = urllib.parse.urlsplit(self.path).path if "://" in self.path else self.path
        parts = path.strip("/").split("/")
        if len(parts) != 3 or parts[1] != "VTRFreshlinex64":
            return self.send_body(b"not here", 404)
        scenario, name = parts[0], parts[2]
        good = package_bytes("VeltrixSetup.exe")
        if name == "ServerVersion.txt":
            if scenario == "missing":
                return self.send_body(b"<html>404</html>", 404)
            if scenario == "slowuptodate":
                time.sleep(10)
            if scenario in ("uptodate", "slowuptodate"):
                return self.send_body(index("VeltrixSetup.exe", len(good), self.server.installed))
            if scenario in ("auth", "authalways", "authredirect") and not (scenario != "authalways" and self.authorised()):
                return self.send_body(b"denied", 401, headers=[("WWW-Authenticate", 'Basic realm="updates"')])
            port = self.server.server_address[1]
            if scenario == "authredirect":
                # Another host name for this same server: the credentials are not its.
                return self.redirect("http://localhost:%d/elsewhere/VTRFreshlinex64/ServerVersion.txt" % port)
            if scenario == "samehost":
                return self.redirect("/newer/VTRFreshlinex64/ServerVersion.txt")
            if scenario == "tohttp":
                with open(os.environ["VTR_PLAIN_PORT_FILE"]) as f:
                    plain = int(f.read())
                return self.redirect("http://localhost:%d/elsewhere/VTRFreshlinex64/ServerVersion.txt" % plain)
            if scenario == "maintenance":
                return self.send_body(b"<html><body><h1>Down for maintenance</h1><p>Back soon.</p></body></html>")
            if scenario == "wholeversion":
                return self.send_body(index("VeltrixSetup.exe", len(good), "10.0.0.100"))
            if scenario == "malformedversion":
                return self.send_body(index("VeltrixSetup.exe", len(good), "99.0-beta"))
            if scenario == "longversion":
                return self.send_body(index("VeltrixSetup.exe", len(good), "99" + ".0" * 20))
            if scenario == "trickle":
                return self.trickle(index("VeltrixSetup.exe", len(good)))
            # The body of an answer that is read only to be dropped, trickled.
            if scenario == "trickleredirect":
                return self.trickle(b"moved, " * 3, 302, [("Location", "/newer/VTRFreshlinex64/ServerVersion.txt")])
            if scenario == "slow":
                time.sleep(4)
            if scenario == "errorpage":
                return self.send_body(b"<html>An Error was encountered</html>")
            names = {"dotdot": "..\\Veltrix.exe", "drive": "C:\\Veltrix.exe", "slash": "sub/VeltrixSetup.exe",
                     "noname": "", "device": "NUL.exe", "devicebare": "CON", "trailingdot": "VeltrixSetup.exe.",
                     "trailingblank": '"VeltrixSetup.exe "'}
            if scenario in names:
                return self.send_body(index(names[scenario], len(good)))
            if scenario in ("unsigned", "otherpublisher", "damaged", "badformat", "padded"):
                package = scenario + ".exe"
                return self.send_body(index(package, len(package_bytes(package))))
            if scenario == "bytetoolong":
                return self.send_body(index("VeltrixSetup.exe", len(good) - 1))
            return self.send_body(index("VeltrixSetup.exe", len(good)))
        if scenario == "truncated":
            self.send_body(good[: len(good) // 2], length=len(good))
            self.close_connection = True
            return
        if scenario == "oversized":
            return self.send_body(good + b"\0" * 4096)
        path = os.path.join(packages, os.path.basename(name))
        if not os.path.isfile(path):
            return self.send_body(b"not here", 404)
        return self.send_body(package_bytes(os.path.basename(name)))


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    installed = os.environ.get("VTR_INSTALLED_VERSION", "1.0.0.1")


server = Server(("127.0.0.1", 0), Handler)
if tls:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(tls[0], tls[1])
    server.socket = context.wrap_socket(server.socket, server_side=True)
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(port_file + ".tmp", port_file)
threading.Timer(600, server.shutdown).start()
server.serve_forever()
