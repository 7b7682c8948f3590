#!/usr/bin/env python3
"""Makes the served site from the linked page: the installable, offline-capable version.

Usage: site.py --app DIR --web DIR --icons DIR --out DIR [--no-compress]
--app holds the linker's quorvant.html/.js/.wasm/.data, --web the page's own files
(quorvant-page.js and the templates), --icons the drawn icons. OUT receives:
- every file the game loads, addressed with its content hash (?v=...), so a server may keep it
  for ever and a new build is never mixed with an old one;
- the manifest, the icons, and a service worker that keeps this build's files in a cache named
  after the build (a new build, a new cache);
- .gz and .br siblings of what compresses, for the server to hand out as they are.
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

ICON_SIZES = (192, 512)
THEME = '#1d3557'
COMPRESSED = ('.html', '.js', '.wasm', '.data', '.webmanifest')


def digest(data):
    return hashlib.sha256(data).hexdigest()[:16]


def replace_once(text, old, new, what):
    if text.count(old) != 1:
        sys.exit('site: the page has no single %r for %s' % (old, what))
    return text.replace(old, new)


class Site:
    def __init__(self, out):
        self.out = out
        self.written = set()
        self.urls = {}  # name -> address with its version

    def put(self, name, data, versioned=True):
        path = os.path.join(self.out, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as f:
            f.write(data)
        self.written.add(name)
        self.urls[name] = name + '?v=' + digest(data) if versioned else name
        return self.urls[name]

    def compress(self):
        brotli = shutil.which('brotli')  # Debian's brotli; without it, gzip alone
        names = [n for n in sorted(self.written) if n.endswith(COMPRESSED)]
        # Brotli's best setting takes seconds on the game: one process per file, beside the gzip.
        # -n: not the source's time stamp, which would make the sibling look older than its file.
        running = [(n, subprocess.Popen([brotli, '-n', '-q', '11', '-f', '-o', os.path.join(self.out, n + '.br'),
                                         os.path.join(self.out, n)])) for n in names] if brotli else []
        for name in names:
            path = os.path.join(self.out, name)
            with open(path, 'rb') as f, open(path + '.gz', 'wb') as g:
                g.write(gzip.compress(f.read(), 9, mtime=0))
            self.keep_if_smaller(name + '.gz', os.path.getsize(path))
        for name, p in running:
            if p.wait() != 0:
                sys.exit('site: brotli failed on ' + name)
            os.chmod(os.path.join(self.out, name + '.br'), 0o644)  # it makes its output private
            self.keep_if_smaller(name + '.br', os.path.getsize(os.path.join(self.out, name)))

    def keep_if_smaller(self, name, original):
        path = os.path.join(self.out, name)
        if os.path.getsize(path) < original * 0.95:
            self.written.add(name)
        else:
            os.remove(path)

    def drop_stale(self):
        for folder, _, files in os.walk(self.out):
            for f in files:
                name = os.path.relpath(os.path.join(folder, f), self.out)
                if name not in self.written:
                    os.remove(os.path.join(folder, f))


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def main():
    ap = argparse.ArgumentParser()
    for arg in ('--app', '--web', '--icons', '--out'):
        ap.add_argument(arg, required=True)
    ap.add_argument('--no-compress', action='store_true')
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    site = Site(a.out)

    for name in ('quorvant.js', 'quorvant.wasm', 'quorvant.data'):
        site.put(name, read(os.path.join(a.app, name)))
    site.put('quorvant-page.js', read(os.path.join(a.web, 'quorvant-page.js')))
    icons = []
    for size in ICON_SIZES:
        for purpose, suffix in (('any', ''), ('maskable', '-maskable')):
            name = 'icons/icon-%d%s.png' % (size, suffix)
            icons.append({'src': site.put(name, read(os.path.join(a.icons, os.path.basename(name)))),
                          'sizes': '%dx%d' % (size, size), 'type': 'image/png', 'purpose': purpose})

    manifest = json.loads(read(os.path.join(a.web, 'quorvant.webmanifest')))
    manifest.update(theme_color=THEME, icons=icons)
    # Its address stays put: an installed game finds its updates there.
    site.put('quorvant.webmanifest', (json.dumps(manifest, indent=1) + '\n').encode(), versioned=False)

    loaded = {n: site.urls[n] for n in ('quorvant.wasm', 'quorvant.data')}
    page = read(os.path.join(a.web, 'quorvant-site.js')).decode()
    page = replace_once(page, '{/*FILES*/}', json.dumps(loaded), 'the loaded files')
    site.put('quorvant-site.js', page.encode())

    html = read(os.path.join(a.app, 'quorvant.html')).decode()
    head = ('<link rel="manifest" href="quorvant.webmanifest">\n'
            '<meta name="theme-color" content="%s">\n'
            '<link rel="icon" type="image/png" sizes="192x192" href="%s">\n'
            '<link rel="apple-touch-icon" href="%s">' % (THEME, site.urls['icons/icon-192.png'],
                                                         site.urls['icons/icon-192.png']))
    html = replace_once(html, '<!-- site head -->', head, 'the manifest and icons')
    html = replace_once(html, '<link rel="icon" href="data:,">\n', '', 'the empty icon')
    html = replace_once(html, 'src="quorvant-page.js"></script>',
                        'src="%s"></script>\n<script src="%s"></script>' % (site.urls['quorvant-page.js'],
                                                                           site.urls['quorvant-site.js']),
                        'the page script')
    html = replace_once(html, 'src="quorvant.js"', 'src="%s"' % site.urls['quorvant.js'], 'the game script')
    for name in loaded:
        html = replace_once(html, 'href="%s"' % name, 'href="%s"' % site.urls[name], 'the preloaded ' + name)
    site.put('quorvant.html', html.encode(), versioned=False)

    # The worker changes with any file, so the browser sees a new build as a new worker.
    files = ['quorvant.html', 'quorvant.webmanifest'] + sorted(
        u for n, u in site.urls.items() if n not in ('quorvant.html', 'quorvant.webmanifest'))
    build = digest('\n'.join(files).encode() + html.encode() + read(os.path.join(a.out, 'quorvant.webmanifest')))
    worker = read(os.path.join(a.web, 'sw.js')).decode()
    worker = replace_once(worker, "'@BUILD@'", json.dumps(build), 'the build')
    worker = replace_once(worker, '[/*FILES*/]', json.dumps(files, indent=1), 'the cached files')
    site.put('sw.js', worker.encode(), versioned=False)
    with open(os.path.join(a.out, 'build.txt'), 'w') as f:
        f.write(build + '\n')
    site.written.add('build.txt')

    if not a.no_compress:
        site.compress()
    site.drop_stale()


if __name__ == '__main__':
    main()
