// The game offline: this worker keeps one build's files (the site's build writes its version
// and file list in here) and serves them from its cache, so that after one visit the game starts
// with no network at all. A new build is a new worker: it fills a cache of its own beside the old
// one and takes over once no page of the old build is open (a page never mixes two builds' files);
// then the old cache goes.
'use strict';

const kVersion = '@VERSION@';
const kFiles = /* @FILES@ */ [];
const kCache = 'pottery-' + kVersion;

self.addEventListener('install', (event) => {
  // Every file as the server has it now, or the install fails: what the page has just
  // downloaded is only revalidated, not downloaded again.
  event.waitUntil(caches.open(kCache).then((cache) =>
    cache.addAll(kFiles.map((file) => new Request(file, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('pottery-') && n !== kCache)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  // The page's address with any query (?autoplay=1) is the page.
  const key = request.mode === 'navigate' ? './' : url.pathname.slice(url.pathname.lastIndexOf('/') + 1);
  if (request.mode !== 'navigate' && !kFiles.includes(key)) return;
  event.respondWith(caches.open(kCache)
    .then((cache) => cache.match(key))
    .then((kept) => kept || fetch(request)));
});
