// Starts the game without a network once it has been opened: every file of this build is kept
// in a cache named after the build. A new build is a new worker, which fetches its files whole
// beside the old cache and drops the old one only once they are all in.
'use strict';
const BUILD = '@BUILD@';
const FILES = [/*FILES*/];
const CACHE = 'quorvant-' + BUILD;

self.addEventListener('install', (event) => {
  // The page and the manifest have no version in their address: ask the server, not a cache.
  const requests = FILES.map((f) => new Request(f, { cache: f.includes('?v=') ? 'default' : 'no-cache' }));
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('quorvant-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  // The game's page is the one page whatever its command line (?arg=...). The variants of an
  // encoding hold the same file, so Vary does not split them.
  const path = new URL(request.url).pathname;
  const page = request.mode === 'navigate' && (path.endsWith('/') || path.endsWith('/quorvant.html'));
  event.respondWith(caches.open(CACHE)
    .then((c) => c.match(page ? 'quorvant.html' : request, { ignoreVary: true }))
    .then((hit) => hit || fetch(request)));
});
