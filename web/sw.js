// The service worker that keeps the whole site for playing offline. scripts/web.sh writes the
// build's version (a hash of the module and the bundle) and the site's files into the copy in
// build-web/: each build has a cache of its own, filled on install and served cache-first; the
// caches of older builds are deleted once this one is active.

const VERSION = 'dev';
const FILES = ['./'];
const CACHE = `busride-${VERSION}`;
const CACHE_PREFIX = 'busride-';

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith(CACHE_PREFIX) && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

// The page's URL parameters (?level=3&autoplay) do not change the file, so they do not count.
self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then(async (cache) => (await cache.match(request, { ignoreSearch: true })) ?? fetch(request)),
  );
});
