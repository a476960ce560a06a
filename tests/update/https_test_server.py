#!/usr/bin/env python3
"""A local HTTPS update server for the tests, on 127.0.0.1 only.

Makes its own certificate authority in FOLDER (openssl), then serves:
  HTTPS (certificate for 127.0.0.1 and localhost, signed by the test authority):
    /echo              the request as JSON: method, path, headers, body
    /error             500 with a JSON body
    /silent            reads the request and never answers (until the server stops)
    /huge              200 with a 200000-byte body and its length
    /huge-chunked      the same without a length (chunked)
    /redirect-plain    302 to the plain HTTP server's /echo
    /redirect-https    302 to /echo on this server
    /stats             what the plain server and the proxy saw
    /<any>/api/updates the answer stored for the request's app_key in DOCS/answers.json:
                       {"KEY": {"status": 200, "body": "..."}}; 404 with a JSON body when none is stored;
                       the request is appended to DOCS/requests.log. DOCS is the folder the link
                       FOLDER/current points to (each test points it at a folder of its own), else FOLDER
  HTTPS with a certificate for another name (wrong.example), same authority
  plain HTTP: /echo, counting its requests
  an HTTP CONNECT proxy, recording its tunnels
Prints one JSON line with the ports and the authority files, then serves until standard input closes.
"""
import json
import os
import select
import socket
import ssl
import subprocess
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from socketserver import ThreadingTCPServer, StreamRequestHandler
from urllib.parse import parse_qs

HOST = "127.0.0.1"
stopping = threading.Event()
stats = {"plain_hits": 0, "tunnels": []}
stats_lock = threading.Lock()


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_authority(folder, name):
    key, cert = os.path.join(folder, name + ".key"), os.path.join(folder, name + ".pem")
    openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", key, "-out", cert, "-days", "3650", "-subj", "/CN=Tavlin test authority " + name,
            "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    return key, cert


def make_server_certificate(folder, name, alt_names, ca_key, ca_cert):
    key, csr, cert = (os.path.join(folder, name + ext) for ext in (".key", ".csr", ".pem"))
    ext = os.path.join(folder, name + ".ext")
    with open(ext, "w") as f:
        f.write("subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n" % alt_names)
    openssl("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", key, "-out", csr, "-subj", "/CN=" + name)
    openssl("x509", "-req", "-in", csr, "-CA", ca_cert, "-CAkey", ca_key, "-CAcreateserial",
            "-out", cert, "-days", "365", "-extfile", ext)
    return key, cert


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    folder = ""
    plain_port = 0

    def log_message(self, *args):
        pass

    def documents(self):
        current = os.path.join(self.folder, "current")
        return os.path.realpath(current) if os.path.isdir(current) else self.folder

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length else b""

    def answer(self, status, body, content_type="application/json", headers=()):
        data = body.encode() if isinstance(body, str) else body
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)

    def echo(self, body):
        self.answer(200, json.dumps({"method": self.command, "path": self.path,
                                     "headers": {k.lower(): v for k, v in self.headers.items()},
                                     "body": body.decode("latin-1")}))

    def updates(self, body):
        form = parse_qs(body.rstrip(b"\0").decode())
        key = form.get("app_key", [""])[0]
        docs = self.documents()
        with open(os.path.join(docs, "requests.log"), "a") as log:
            log.write(body.decode("latin-1").replace("\0", "\\0") + "\n")
        try:
            with open(os.path.join(docs, "answers.json")) as f:
                stored = json.load(f).get(key)
        except (OSError, ValueError):
            stored = None
        if stored is None:
            return self.answer(404, json.dumps({"message": "no such product"}))
        self.answer(stored.get("status", 200), stored.get("body", ""))

    def do_GET(self):
        self.route(b"")

    def do_POST(self):
        self.route(self.read_body())

    def route(self, body):
        path = self.path
        if path == "/echo":
            return self.echo(body)
        if path == "/error":
            return self.answer(500, json.dumps({"message": "internal error"}))
        if path.startswith("/silent"):
            stopping.wait(120)
            return
        if path == "/huge":
            return self.answer(200, b"x" * 200000, "text/plain")
        if path == "/huge-chunked":
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            for _ in range(50):
                chunk = b"y" * 4096
                self.wfile.write(b"%x\r\n%s\r\n" % (len(chunk), chunk))
            self.wfile.write(b"0\r\n\r\n")
            return
        if path == "/redirect-plain":
            return self.answer(302, "", headers=[("Location", "http://%s:%d/echo" % (HOST, self.plain_port))])
        if path == "/redirect-https":
            return self.answer(302, "", headers=[("Location", "/echo")])
        if path == "/stats":
            with stats_lock:
                return self.answer(200, json.dumps(stats))
        if path.endswith("/api/updates"):
            return self.updates(body)
        self.answer(404, json.dumps({"message": "not found"}))


class PlainHandler(Handler):
    def route(self, body):
        with stats_lock:
            stats["plain_hits"] += 1
        self.echo(body)


class ProxyHandler(StreamRequestHandler):
    def handle(self):
        request = self.rfile.readline().decode("latin-1").split()
        while self.rfile.readline() not in (b"\r\n", b"\n", b""):
            pass
        if len(request) < 2 or request[0] != "CONNECT":
            self.wfile.write(b"HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\n\r\n")
            return
        host, _, port = request[1].rpartition(":")
        if host != HOST:
            self.wfile.write(b"HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n")
            return
        with stats_lock:
            stats["tunnels"].append(request[1])
        upstream = socket.create_connection((host, int(port)))
        self.wfile.write(b"HTTP/1.1 200 Connection established\r\n\r\n")
        self.wfile.flush()
        ends = [self.connection, upstream]
        while not stopping.is_set():
            ready, _, _ = select.select(ends, [], [], 1.0)
            for end in ready:
                data = end.recv(65536)
                if not data:
                    upstream.close()
                    return
                (upstream if end is self.connection else self.connection).sendall(data)
        upstream.close()


def serve(server):
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    return server.server_address[1]


def tls_server(handler, cert, key):
    server = ThreadingHTTPServer((HOST, 0), handler)
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    return server


def main():
    folder = sys.argv[1]
    ca_key, ca_cert = make_authority(folder, "ca")
    _, other_ca = make_authority(folder, "other_ca")
    key, cert = make_server_certificate(folder, "server", "IP:127.0.0.1,DNS:localhost", ca_key, ca_cert)
    wrong_key, wrong_cert = make_server_certificate(folder, "wrong", "DNS:wrong.example", ca_key, ca_cert)

    plain = ThreadingHTTPServer((HOST, 0), PlainHandler)
    plain.daemon_threads = True
    Handler.folder = folder
    Handler.plain_port = serve(plain)
    proxy = ThreadingTCPServer((HOST, 0), ProxyHandler)
    proxy.daemon_threads = True
    ports = {
        "https": serve(tls_server(Handler, cert, key)),
        "mismatch": serve(tls_server(Handler, wrong_cert, wrong_key)),
        "plain": Handler.plain_port,
        "proxy": serve(proxy),
        "ca": ca_cert,
        "other_ca": other_ca,
    }
    print(json.dumps(ports), flush=True)
    sys.stdin.read()  # the test closes it when done
    stopping.set()


if __name__ == "__main__":
    main()
