// The game's service worker: the whole page (the files below) is kept in one cache named after the
// build's content, and every request is answered from it first, so the game starts offline after one
// visit. The build (web/phone/pack.mjs) fills in the two lines below. A new build's worker fills its
// own cache and then waits: it takes over at the next start, once no page of the old one is open
// (never skipWaiting: a version must not change under a game in play), and then drops the old cache.
const CACHE = 'tentacle-hole-' + '@CONTENT_HASH@';
const FILES = ['./', ...'@FILES@'.split(' ')];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) =>
    Promise.all(names.filter((name) => name.startsWith('tentacle-hole-') && name !== CACHE).map((name) => caches.delete(name)))));
});

// Another origin's request (a publisher's scripts and their ads) is left to the browser: never
// cached, never answered here.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request))));
});
