// Keeps the site for offline use: every request goes to the network first
// and what it gives is kept; without a network the kept copy answers.
const cacheName = "antifleet";
const site = ["./", "index.html", "page.js", "page.css", "antifleet.js", "antifleet.wasm",
              "manifest.webmanifest", "icon.svg"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(site)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(request, response.clone());
      return response;
    } catch (failure) {
      const kept = await cache.match(request, {ignoreSearch: true});
      if (kept) return kept;
      throw failure;
    }
  })());
});
