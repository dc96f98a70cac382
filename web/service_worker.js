// Keeps the page's files so the game starts without the network after one visit.
// The build writes in the files and a hash of their bytes (web/finish_site.mjs): a
// new build is a new worker, which the browser finds on the next visit; it fetches
// the new files whole into a cache of its own before it takes over, then drops the
// old one, so the page always comes from one build.
const kVersion = '@VERSION@';
const kFiles = @FILES@;
const kCache = `veldrox-${kVersion}`;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    // Asked again of the server, never taken from the browser's HTTP cache unchecked.
    await cache.addAll(kFiles.map((name) => new Request(name, { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('veldrox-') && name !== kCache) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The page's own files come from the cache; anything else goes to the network.
self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET') return;
  const scope = new URL(self.registration.scope);
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (!kFiles.includes(name)) return;
  event.respondWith((async () => {
    const kept = await (await caches.open(kCache)).match(name);
    return kept ?? fetch(request);
  })());
});
