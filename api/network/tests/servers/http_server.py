"""Loopback HTTP(S) server for the network wrapper tests and benchmarks.

Prints its port on the first line of standard output, then serves until it
is terminated. Every request path is appended, as received, to --log.

--routes names a JSON scenario table, read anew for every request and
looked up before the fixed routes below: the request path with its query, then without it, maps to
{"status": 200, "body": "text", "repeat": 1, "gzip": false,
 "gzip_zeros": 0, "location": "...", "stall": false,
 "content_type": "application/xml"}; every key is optional.
"""
import argparse
import functools
import gzip
import http.server
import json
import ssl
import sys
import time
import zlib

XML = (b'<?xml version="1.0" encoding="UTF-8"?>\n'
       b'<updates version="1"><item name="core">0.3.2</item></updates>\n')
NOT_FOUND = b'<html><body><h1>404 Not Found</h1></body></html>\n'


@functools.lru_cache(maxsize=8)
def pattern(size):
    line = b'<line>the quick brown fox jumps over the lazy dog</line>\n'
    return (line * (size // len(line) + 1))[:size]


@functools.lru_cache(maxsize=8)
def packed(size):
    return gzip.compress(pattern(size), mtime=0)


@functools.lru_cache(maxsize=4)
def zeros_packed(size):
    """gzip of `size` zero bytes, made in pieces (a small answer that
    inflates to a large one)."""
    packer = zlib.compressobj(9, zlib.DEFLATED, 31)
    chunk = b'\0' * (1 << 20)
    parts = [packer.compress(chunk) for _ in range(size >> 20)]
    parts.append(packer.flush())
    return b''.join(parts)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    log_path = None
    routes_path = None

    def serve_route(self, route):
        if route.get('stall'):
            self.send_response(200)
            self.send_header('Content-Type', 'application/xml')
            self.send_header('Content-Length', '100')
            self.end_headers()
            self.wfile.flush()
            time.sleep(60)
            return
        if 'location' in route:
            self.redirect(route['location'])
            return
        if route.get('gzip_zeros'):
            body = zeros_packed(route['gzip_zeros'])
        else:
            body = route.get('body', '').encode('utf-8') * route.get('repeat', 1)
            if route.get('gzip'):
                body = gzip.compress(body, mtime=0)
        self.send_body(route.get('status', 200), body, route.get('content_type', 'application/xml'))

    def log_message(self, *args):
        pass

    def send_body(self, status, body, content_type='application/xml'):
        self.send_response(status)
        self.send_header('Content-Type', content_type)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def send_open_ended(self):
        self.send_response(200)
        self.send_header('Content-Type', 'application/octet-stream')
        self.send_header('Connection', 'close')
        self.end_headers()
        self.close_connection = True

    def redirect(self, location):
        self.send_response(302)
        self.send_header('Location', location)
        self.send_header('Content-Length', '0')
        self.end_headers()

    def do_GET(self):
        with open(self.log_path, 'a', encoding='ascii', errors='backslashreplace') as log:
            log.write(self.path + '\n')
        routes = {}
        if self.routes_path:
            with open(self.routes_path, encoding='utf-8') as table:
                routes = json.load(table)
        route = routes.get(self.path) or routes.get(self.path.split('?')[0])
        if route is not None:
            self.serve_route(route)
            return
        parts = self.path.strip('/').split('/')
        route, arg = parts[0], (parts[1] if len(parts) > 1 else '')
        if route == 'xml':
            self.send_body(200, XML)
        elif route == 'gzip':
            self.send_body(200, gzip.compress(XML, mtime=0), 'application/octet-stream')
        elif route == 'one':
            self.send_body(200, b'x', 'text/plain')
        elif route == 'empty':
            self.send_body(200, b'', 'text/plain')
        elif route == 'redirect':
            left = int(arg)
            self.redirect('/redirect/%d' % (left - 1)) if left > 0 else self.send_body(200, XML)
        elif route == 'to-file':
            self.redirect('file:///etc/hostname')
        elif route == 'to-ftp':
            self.redirect('ftp://127.0.0.1:1/file')
        elif route == 'badgzip':
            self.send_body(200, b'\x1f\x8b\x08\x00' + b'not deflate' * 8, 'application/octet-stream')
        elif route == 'bytes':
            self.send_body(200, pattern(int(arg)), 'application/octet-stream')
        elif route == 'gzbytes':
            self.send_body(200, packed(int(arg)), 'application/octet-stream')
        elif route == 'slow':
            self.send_open_ended()
            for _ in range(50):
                self.wfile.write(b'.')
                self.wfile.flush()
                time.sleep(0.1)
        elif route == 'endless':
            self.send_open_ended()
            chunk = b'\0' * 65536
            deadline = time.monotonic() + 20
            while time.monotonic() < deadline:
                self.wfile.write(chunk)
        else:
            self.send_body(404, NOT_FOUND, 'text/html')


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # clients that hang up early are expected


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--log', required=True)
    parser.add_argument('--cert')
    parser.add_argument('--key')
    parser.add_argument('--routes')
    options = parser.parse_args()
    Handler.log_path = options.log
    Handler.routes_path = options.routes
    server = Server(('127.0.0.1', 0), Handler)
    if options.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(options.cert, options.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == '__main__':
    sys.exit(main())
