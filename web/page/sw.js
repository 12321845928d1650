// Keeps a copy of the game for offline play. The build writes its version and its file list
// into the two lines below; a new version replaces the old copy once it has all its files.
"use strict";
const VERSION = "@VERSION@";
const FILES = ["./", @FILES@].filter((f) => f !== "index.html"); // the page is kept as "./"
const CACHE = "pinbridge-" + VERSION;

// The page registers the worker once the game shows, so the browser's cache holds what it just
// loaded: each file is only revalidated (a 304, no second download), and a file the browser
// holds from an older build is fetched anew rather than kept under the new version.
self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" }))))
  );
  self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("pinbridge-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim())
  );
});

// The network first (a new build shows up at once), the copy when offline.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok && response.type === "basic") {
          const copy = response.clone();
          caches.open(CACHE).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() =>
        caches
          .match(request, { ignoreSearch: true })
          .then((hit) => hit || (request.mode === "navigate" ? caches.match("./") : undefined))
          .then((hit) => hit || Response.error())
      )
  );
});
