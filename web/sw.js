// Cantaluz's service worker: the page starts without the network once it has been opened. The
// page itself is kept at installation; each screen's assets when they are first fetched. A new
// build (a new version below) starts a new cache and drops the old ones.
'use strict';
const VERSION = '@VERSION@';
const CACHE = 'cantaluz-' + VERSION;
const SHELL = ['./', 'index.html', 'index.js', 'index.wasm', 'manifest.webmanifest',
               'icons/cantaluz_48.png', 'icons/cantaluz_192.png', 'icons/cantaluz_512.png', 'assets/index.txt'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SHELL)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('cantaluz-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// What the worker keeps: the page and its assets. Videos go to the app's own storage, and the
// tests' scripts are never kept.
function kept(url) {
  if (url.origin !== self.location.origin) return false;
  const scope = new URL(self.registration.scope);
  if (!url.pathname.startsWith(scope.pathname)) return false;
  const path = url.pathname.slice(scope.pathname.length);
  return path === '' || SHELL.includes(path) || path.startsWith('assets/') || path.startsWith('icons/');
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || !kept(url)) return;
  const key = url.origin + url.pathname;  // the query (a script to run) is not part of the file
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const hit = await cache.match(key);
    if (hit) return hit;
    const response = await fetch(request);
    if (response.ok) cache.put(key, response.clone());
    return response;
  }));
});
