// web/sw.js — the page's service worker: keeps the site's files in the browser so the game
// starts again without the network (offline, or from a phone's home screen), and so a second
// visit downloads nothing. The build (web/site.cmake) writes in the site's version, a hash of
// its files, and their names: a new build is a new worker, which fills a cache of its own
// and, once active, drops the old one. The page registers it once the game has started.
"use strict";

const version = "@DER_SITE_VERSION@";
const files = [@DER_SITE_FILES@
];
const prefix = "dead-end-road-";
const cacheName = prefix + version;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    // "no-cache" asks the server whether the browser's own copy is current: what the page has
    // just downloaded comes back as a bodiless 304, not a second download, and nothing stale
    // from an earlier build is kept.
    await cache.addAll(files.map((name) => new Request(name, { cache: "no-cache" })));
    // A running page has every file it needs already, so the new files may take over at once.
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) {
      if (key.startsWith(prefix) && key !== cacheName) await caches.delete(key);
    }
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  // The page under any of its addresses (./, ./index.html, with the game's options after "?")
  // is the one kept as ./.
  const page = request.mode === "navigate" &&
               (url.pathname === scope.pathname || url.pathname === scope.pathname + "index.html");
  event.respondWith((async () => {
    const cached = page ? await caches.match(scope.href, { cacheName })
                        : await caches.match(request, { cacheName });
    return cached || fetch(request);
  })());
});
