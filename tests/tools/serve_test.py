#!/usr/bin/env python3
"""scripts/serve.py on a small site: what it refuses, which encoding and caching it answers
with, and its HTTPS certificate for this machine's addresses."""
import gzip
import hashlib
import http.client
import ipaddress
import os
import re
import ssl
import subprocess
import sys
import tempfile
import time
import unittest

SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts', 'serve.py')
sys.path.insert(0, os.path.dirname(SERVE))
import serve  # noqa: E402  (for its own address list)

WASM = b'\0asm' + bytes(range(256)) * 64


def start(site, *args):
    p = subprocess.Popen([sys.executable, SERVE, site, '--bind', '127.0.0.1', '--port', '0', '--quiet', *args],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    urls = {}
    deadline = time.time() + 30
    while time.time() < deadline and len(urls) < (2 if '--https-port' in args else 1):
        line = p.stdout.readline()
        if not line:
            raise RuntimeError('serve.py ended: ' + p.stderr.read())
        m = re.search(r'(https?)://127\.0\.0\.1:(\d+)/', line)
        if m:
            urls[m.group(1)] = int(m.group(2))
    return p, urls


class Served(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        top = cls.tmp.name
        cls.site = os.path.join(top, 'site')
        os.makedirs(os.path.join(cls.site, 'sub'))
        with open(os.path.join(top, 'secret.txt'), 'w') as f:
            f.write('outside')
        files = {'quorvant.html': b'<!doctype html><p>page' * 50, 'quorvant.wasm': WASM, 'sw.js': b'// worker\n' * 40,
                 'quorvant.webmanifest': b'{"name": "Quorvant"}', '.hidden': b'dot', 'sub/x.txt': b'x'}
        for name, data in files.items():
            with open(os.path.join(cls.site, name), 'wb') as f:
                f.write(data)
        for name in ('quorvant.html', 'quorvant.wasm'):
            with open(os.path.join(cls.site, name + '.gz'), 'wb') as f:
                f.write(gzip.compress(files[name]))
        with open(os.path.join(cls.site, 'quorvant.wasm.br'), 'wb') as f:
            f.write(b'brotli bytes')
        # A sibling older than its file is a left-over, not the file.
        with open(os.path.join(cls.site, 'sw.js.gz'), 'wb') as f:
            f.write(b'stale')
        os.utime(os.path.join(cls.site, 'sw.js.gz'), (1, 1))
        os.symlink(os.path.join(top, 'secret.txt'), os.path.join(cls.site, 'link.txt'))
        cls.wasm_version = hashlib.sha256(WASM).hexdigest()[:16]
        cls.certs = os.path.join(top, 'cert')
        cls.proc, cls.ports = start(cls.site, '--https-port', '0', '--cert-dir', cls.certs)

    @classmethod
    def tearDownClass(cls):
        cls.proc.kill()
        cls.proc.wait()
        cls.tmp.cleanup()

    def get(self, path, headers=None, https=False, host='127.0.0.1'):
        if https:
            ctx = ssl.create_default_context(cafile=os.path.join(self.certs, 'quorvant-ca.crt'))
            c = http.client.HTTPSConnection(host, self.ports['https'], context=ctx, timeout=10)
        else:
            c = http.client.HTTPConnection(host, self.ports['http'], timeout=10)
        c.request('GET', path, headers=headers or {})
        r = c.getresponse()
        body = r.read()
        c.close()
        return r, body

    def test_only_plain_files_inside_the_site_are_served(self):
        for path in ('/../secret.txt', '/%2e%2e/secret.txt', '/sub/..%2f..%2fsecret.txt', '/link.txt', '/.hidden',
                     '/sub', '/sub/', '//etc/passwd', '/quorvant.html%00', '/%ff', '/sub\\x.txt', '/ca.key',
                     '/../cert/ca.key'):
            r, body = self.get(path)
            self.assertEqual(r.status, 404, path)
            self.assertNotIn(b'outside', body, path)
        self.assertEqual(self.get('/sub/x.txt')[0].status, 200)
        r, _ = self.get('/?arg=--level')
        self.assertEqual((r.status, r.getheader('Location')), (302, '/quorvant.html?arg=--level'))

    def test_the_encoding_the_browser_takes_and_the_type_of_the_file(self):
        cases = [  # path, Accept-Encoding, expected Content-Encoding, type
            ('/quorvant.wasm', 'gzip, deflate, br', 'br', 'application/wasm'),
            ('/quorvant.wasm', 'gzip, br;q=0', 'gzip', 'application/wasm'),
            ('/quorvant.wasm', '', None, 'application/wasm'),
            ('/quorvant.html', 'br, gzip', 'gzip', 'text/html; charset=utf-8'),
            ('/sw.js', 'gzip', None, 'text/javascript; charset=utf-8'),
            ('/quorvant.webmanifest', 'gzip', None, 'application/manifest+json'),
        ]
        for path, accept, coding, kind in cases:
            r, body = self.get(path, {'Accept-Encoding': accept})
            self.assertEqual(r.getheader('Content-Encoding'), coding, (path, accept))
            self.assertEqual(r.getheader('Content-Type'), kind, path)
            self.assertEqual(r.getheader('Vary'), 'Accept-Encoding', path)
            if coding == 'gzip':
                body = gzip.decompress(body)
            if coding != 'br':
                with open(os.path.join(self.site, path[1:]), 'rb') as f:
                    self.assertEqual(body, f.read(), (path, accept))

    def test_a_versioned_address_is_kept_for_ever_and_the_rest_revalidated(self):
        cases = [('/quorvant.wasm?v=' + self.wasm_version, 'public, max-age=31536000, immutable'),
                 ('/quorvant.wasm?v=0123456789abcdef', 'no-cache'),  # an old build's address
                 ('/quorvant.wasm', 'no-cache'), ('/quorvant.html', 'no-cache'), ('/sw.js', 'no-cache')]
        for path, caching in cases:
            self.assertEqual(self.get(path)[0].getheader('Cache-Control'), caching, path)
        r, _ = self.get('/quorvant.html', {'Accept-Encoding': 'gzip'})
        again, body = self.get('/quorvant.html', {'Accept-Encoding': 'gzip', 'If-None-Match': r.getheader('ETag')})
        self.assertEqual((again.status, body), (304, b''))
        other, _ = self.get('/quorvant.html', {'If-None-Match': r.getheader('ETag')})
        self.assertEqual(other.status, 200, 'the gzip variant\'s tag does not stand for the plain file')

    def test_https_is_trusted_through_the_local_authority_for_every_address(self):
        for host in ('127.0.0.1', 'localhost'):
            r, body = self.get('/quorvant.html', https=True, host=host)
            self.assertEqual(r.status, 200, host)
        # The phone reaches the machine at the addresses hostname -I lists: each is in the certificate.
        text = subprocess.run(['openssl', 'x509', '-noout', '-text', '-in', os.path.join(self.certs, 'server.crt')],
                              capture_output=True, text=True, check=True).stdout
        for ip in map(ipaddress.ip_address, serve.machine_addresses()):
            shown = str(ip) if ip.version == 4 else ':'.join('%X' % int(g, 16) for g in ip.exploded.split(':'))
            self.assertRegex(text, r'IP Address:%s(,|\n)' % re.escape(shown))
        r, body = self.get('/quorvant-ca.crt')
        self.assertEqual(r.getheader('Content-Type'), 'application/x-x509-ca-cert')
        self.assertIn(b'BEGIN CERTIFICATE', body)
        self.assertNotIn(b'PRIVATE KEY', body)
        self.assertEqual(os.stat(os.path.join(self.certs, 'ca.key')).st_mode & 0o077, 0, 'the key is private')

    def test_a_certificate_folder_inside_the_site_is_refused(self):
        p = subprocess.run([sys.executable, SERVE, self.site, '--port', '0', '--https-port', '0',
                            '--cert-dir', os.path.join(self.site, 'sub')], capture_output=True, text=True, timeout=30)
        self.assertNotEqual(p.returncode, 0)
        self.assertIn('must not lie inside the site', p.stderr)


if __name__ == '__main__':
    unittest.main()
