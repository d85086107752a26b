// The service worker: keeps the whole site in the browser's cache so that the second visit starts
// without the network and the game plays offline. scripts/web.sh fills in the file list; a new
// build has a new list, hence a new cache, and the old one is dropped once the new one is ready.
const site = /*BAGDASH_SITE*/ { version: 'dev', files: ['./'] };
const cacheName = 'bagdash-' + site.version;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(site.files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('bagdash-') && n !== cacheName)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    // The page itself from the network when there is one (a new build names new files), else the
    // cached copy.
    event.respondWith(fetch(request).then((response) => {
      const copy = response.clone();
      if (response.ok) caches.open(cacheName).then((cache) => cache.put('./', copy));
      return response;
    }).catch(() => caches.match('./', { cacheName })));
    return;
  }
  // Everything else has its content in its name, or is the manifest and its icons: cache first.
  event.respondWith(caches.match(request, { cacheName }).then((hit) => hit || fetch(request)));
});
