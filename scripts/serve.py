#!/usr/bin/env python3
"""Serves the browser build's site folder as a production server would.

Usage: serve.py SITE [--bind ADDR] [--port N] [--https-port N] [--cert-dir DIR] [--quiet]

- Only regular files inside SITE, by their exact names: no directory listings, no dotfiles, no
  '..', no symbolic link that leads outside it.
- A file's .br or .gz sibling goes out instead when the browser takes that encoding.
- A request carrying the file's own content hash (?v=...) may be kept forever; everything else
  (the page, the service worker, the manifest) is revalidated each time against its ETag.
- HTTPS (--https-port) with a certificate made here for this machine's addresses,
  signed by a small local authority limited to those addresses; its certificate, never its key,
  is offered at /quorvant-ca.crt for a phone to trust. The keys stay in --cert-dir, outside SITE.
Port 0 picks a free port; the addresses served are printed one per line.
"""
import argparse
import hashlib
import http.server
import ipaddress
import os
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
    '.png': 'image/png',
    '.txt': 'text/plain; charset=utf-8',
}
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))
CA_PATH = '/quorvant-ca.crt'
FOREVER = 'public, max-age=31536000, immutable'


def resolve(root, url_path):
    """The file under `root` (a real path) that `url_path` names, or None."""
    try:
        path = urllib.parse.unquote(url_path, errors='strict')
    except UnicodeDecodeError:
        return None
    if not path.startswith('/') or '\\' in path or '\0' in path:
        return None
    parts = path[1:].split('/')
    if any(p in ('', '.', '..') or p.startswith('.') for p in parts):
        return None
    file = os.path.realpath(os.path.join(root, *parts))
    if os.path.commonpath([root, file]) != root or not os.path.isfile(file):
        return None
    return file


def accepted(header):
    """The content codings an Accept-Encoding header takes (q > 0)."""
    out = set()
    for item in (header or '').split(','):
        name, _, params = item.partition(';')
        q = 1.0
        for p in params.split(';'):
            k, _, v = p.strip().partition('=')
            if k == 'q':
                try:
                    q = float(v)
                except ValueError:
                    q = 0.0
        if q > 0 and name.strip():
            out.add(name.strip().lower())
    return out


class Digests:
    """Content hashes by file, remade when a file changes (a rebuild while serving)."""

    def __init__(self):
        self._lock = threading.Lock()
        self._known = {}

    def of(self, file):
        st = os.stat(file)
        key = (file, st.st_mtime_ns, st.st_size)
        with self._lock:
            if key in self._known:
                return self._known[key]
        h = hashlib.sha256()
        with open(file, 'rb') as f:
            for chunk in iter(lambda: f.read(1 << 20), b''):
                h.update(chunk)
        with self._lock:
            self._known[key] = h.hexdigest()
        return self._known[key]


class SiteHandler(http.server.BaseHTTPRequestHandler):
    server_version = 'quorvant'
    protocol_version = 'HTTP/1.1'
    timeout = 30  # a silent client does not hold a thread for ever

    def version_string(self):
        return self.server_version

    def setup(self):
        super().setup()
        if isinstance(self.request, ssl.SSLSocket):
            self.request.do_handshake()

    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        if not self.server.quiet:
            sys.stderr.write('serve: %s %s\n' % (self.address_string(), format % args))

    def do_GET(self):
        self.respond(True)

    def do_HEAD(self):
        self.respond(False)

    def respond(self, with_body):
        url = urllib.parse.urlsplit(self.path)
        if url.path == '/':
            self.send_response(302)
            self.send_header('Location', '/quorvant.html' + ('?' + url.query if url.query else ''))
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        if url.path == CA_PATH and self.server.ca_cert:
            return self.send_file(self.server.ca_cert, 'application/x-x509-ca-cert', None, 'no-cache', with_body)
        file = resolve(self.server.root, url.path)
        if file is None:
            return self.send_error(404)
        content_type = TYPES.get(os.path.splitext(file)[1], 'application/octet-stream')
        version = urllib.parse.parse_qs(url.query).get('v', [''])[0]
        digest = self.server.digests.of(file)
        # A stale version in the address must not pin today's file for a year.
        caching = FOREVER if len(version) >= 8 and digest.startswith(version) else 'no-cache'
        codings = accepted(self.headers.get('Accept-Encoding'))
        for coding, suffix in ENCODINGS:
            sibling = file + suffix
            if coding in codings and os.path.isfile(sibling) and os.path.getmtime(sibling) >= os.path.getmtime(file):
                return self.send_file(sibling, content_type, coding, caching, with_body)
        return self.send_file(file, content_type, None, caching, with_body)

    def send_file(self, file, content_type, coding, caching, with_body):
        tag = '"%s%s"' % (self.server.digests.of(file)[:32], '-' + coding if coding else '')
        common = [('Cache-Control', caching), ('ETag', tag), ('Vary', 'Accept-Encoding'),
                  ('X-Content-Type-Options', 'nosniff')]
        if tag in [t.strip() for t in self.headers.get('If-None-Match', '').split(',')]:
            self.send_response(304)
            for k, v in common:
                self.send_header(k, v)
            self.end_headers()
            return
        with open(file, 'rb') as f:
            size = os.fstat(f.fileno()).st_size
            self.send_response(200)
            self.send_header('Content-Type', content_type)
            self.send_header('Content-Length', str(size))
            if coding:
                self.send_header('Content-Encoding', coding)
            for k, v in common:
                self.send_header(k, v)
            self.end_headers()
            if with_body:
                try:
                    shutil.copyfileobj(f, self.wfile, 1 << 16)
                except (BrokenPipeError, ConnectionResetError):
                    self.close_connection = True


class SiteServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, address, root, digests, quiet, ca_cert=None, context=None):
        self.address_family = socket.AF_INET6 if ':' in address[0] else socket.AF_INET
        super().__init__(address, SiteHandler)
        self.root, self.digests, self.quiet, self.ca_cert = root, digests, quiet, ca_cert
        if context:
            # The handshake runs in the request's own thread, not in the accept loop.
            self.socket = context.wrap_socket(self.socket, server_side=True, do_handshake_on_connect=False)

    def handle_error(self, request, client_address):
        # A phone that has not trusted the certificate yet drops the handshake: not our fault.
        if not self.quiet and not isinstance(sys.exc_info()[1], (ssl.SSLError, OSError)):
            super().handle_error(request, client_address)


def machine_addresses():
    """Every address of this machine a phone could reach it at, and the loopback ones."""
    out = ['127.0.0.1', '::1']
    try:
        found = subprocess.run(['hostname', '-I'], capture_output=True, text=True, check=False).stdout.split()
    except OSError:
        found = []
    for a in found:
        try:
            ip = ipaddress.ip_address(a.split('%')[0])
        except ValueError:
            continue
        if not ip.is_link_local and str(ip) not in out:
            out.append(str(ip))
    return out


def host_names():
    name = socket.gethostname()
    ok = name and all(c.isalnum() or c in '-.' for c in name)
    return ['localhost'] + ([name, name + '.local'] if ok and name != 'localhost' else [])


def openssl(*args):
    try:
        subprocess.run(['openssl', *args], check=True, capture_output=True)
    except FileNotFoundError:
        sys.exit('serve: openssl missing (apt-get install openssl); HTTPS needs it to make the certificate')
    except subprocess.CalledProcessError as e:
        sys.exit('serve: openssl %s failed: %s' % (args[0], e.stderr.decode(errors='replace').strip()))


def make_certificate(cert_dir):
    """Leaf certificate and key for this machine's names, remade when they change."""
    names, ips = host_names(), machine_addresses()
    wanted = '\n'.join(names + ips) + '\n'
    files = {k: os.path.join(cert_dir, k) for k in ('ca.key', 'quorvant-ca.crt', 'server.key', 'server.crt', 'names')}
    try:
        with open(files['names']) as f:
            if f.read() == wanted and all(os.path.isfile(p) for p in files.values()):
                return files, False
    except OSError:
        pass
    os.makedirs(cert_dir, mode=0o700, exist_ok=True)
    old = os.umask(0o077)  # the keys are readable by this user alone
    try:
        # The authority may only vouch for these names: should its key ever leak, a phone that
        # trusts it can be fooled about this machine and nothing else.
        limits = ','.join(['permitted;DNS:' + n for n in names] +
                          ['permitted;IP:%s/%s' % (ip, 'ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff' if ':' in ip
                                                   else '255.255.255.255') for ip in ips])
        subject = 'Quorvant on ' + socket.gethostname()[:40]
        openssl('req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
                '-keyout', files['ca.key'], '-out', files['quorvant-ca.crt'], '-days', '825', '-subj', '/CN=' + subject,
                '-addext', 'basicConstraints=critical,CA:TRUE,pathlen:0',
                '-addext', 'keyUsage=critical,keyCertSign,cRLSign',
                '-addext', 'nameConstraints=critical,' + limits)
        with tempfile.TemporaryDirectory() as tmp:
            csr, ext = os.path.join(tmp, 'server.csr'), os.path.join(tmp, 'server.ext')
            with open(ext, 'w') as f:
                f.write('basicConstraints=critical,CA:FALSE\nkeyUsage=critical,digitalSignature\n'
                        'extendedKeyUsage=serverAuth\nsubjectAltName=' +
                        ','.join(['DNS:' + n for n in names] + ['IP:' + ip for ip in ips]) + '\n')
            openssl('req', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
                    '-keyout', files['server.key'], '-out', csr, '-subj', '/CN=' + names[-1])
            openssl('x509', '-req', '-in', csr, '-CA', files['quorvant-ca.crt'], '-CAkey', files['ca.key'],
                    '-CAcreateserial', '-CAserial', os.path.join(tmp, 'ca.srl'), '-days', '825', '-sha256',
                    '-extfile', ext, '-out', files['server.crt'])
        with open(files['names'], 'w') as f:
            f.write(wanted)
    finally:
        os.umask(old)
    return files, True


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('site')
    ap.add_argument('--bind', default='0.0.0.0')
    ap.add_argument('--port', type=int, default=8080)
    ap.add_argument('--https-port', type=int)
    ap.add_argument('--cert-dir')
    ap.add_argument('--quiet', action='store_true')
    a = ap.parse_args()
    root = os.path.realpath(a.site)
    if not os.path.isfile(os.path.join(root, 'quorvant.html')):
        sys.exit('serve: no quorvant.html in %s (build it first: scripts/web.sh --build-only)' % root)
    digests = Digests()
    local = '127.0.0.1' if a.bind in ('0.0.0.0', '127.0.0.1') else a.bind
    files, context = None, None
    if a.https_port is not None:
        cert_dir = os.path.realpath(a.cert_dir or os.path.join(root, '..', 'cert'))
        if os.path.commonpath([root, cert_dir]) == root:
            sys.exit('serve: the certificate folder must not lie inside the site')
        files, made = make_certificate(cert_dir)
        if made:
            print('serve: made a new certificate authority for this machine (%s); a phone that trusted an '
                  'older one must trust this one instead' % files['quorvant-ca.crt'], flush=True)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.minimum_version = ssl.TLSVersion.TLSv1_2
        context.load_cert_chain(files['server.crt'], files['server.key'])
    ca = files['quorvant-ca.crt'] if files else None
    servers = [SiteServer((a.bind, a.port), root, digests, a.quiet, ca)]
    print('serve: http://%s:%d/quorvant.html' % (local, servers[0].server_address[1]), flush=True)
    if context:
        servers.append(SiteServer((a.bind, a.https_port), root, digests, a.quiet, ca, context))
        port = servers[1].server_address[1]
        for ip in (machine_addresses() if a.bind in ('0.0.0.0', '::') else [local]):
            if ip != '::1':
                print('serve: https://%s:%d/quorvant.html' % ('[%s]' % ip if ':' in ip else ip, port), flush=True)
    for s in servers[1:]:
        threading.Thread(target=s.serve_forever, daemon=True).start()
    try:
        servers[0].serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
