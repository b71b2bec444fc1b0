// The page's service worker: it keeps the site in a cache, so that after one visit the page
// opens without network and finds the student's archives (they are in the browser's storage),
// and the page can be installed as an app. Every request goes to the network first and what
// comes back replaces the cached copy; only when the network fails does the cache answer. At
// each start the page asks for the whole site to be fetched again (a revalidation, cheap when
// nothing changed), so that files it did not load this time are current too.
'use strict';

const CACHE = 'kinelab-site';
// The site's files besides the shipped data, which data/SHA256SUMS lists.
const FILES = [
  './', 'index.html', 'kinelab-page.js', 'kinelab-store.js', 'kinelab.css', 'manifest.webmanifest',
  'kinelab.svg', 'kinelab-256.png', 'kinelab.js', 'kinelab.wasm', 'kinelabd.js', 'kinelabd.wasm',
  'kineintro.js', 'kineintro.wasm', 'data/SHA256SUMS', 'data/version',
];

async function siteFiles() {
  const response = await fetch('data/SHA256SUMS', { cache: 'no-cache' });
  const sums = response.ok ? await response.text() : '';
  // The site's data folder is flat: the files of the list's folders are not in it.
  const data = sums.split('\n').map(line => line.match(/^[0-9a-f]{64}  ([^/]+)$/)).filter(Boolean)
    .map(match => 'data/' + match[1]);
  return [...FILES, ...data];
}

// Fetch every file of the site into the cache.
async function refresh() {
  const cache = await caches.open(CACHE);
  const files = await siteFiles();
  await Promise.all(files.map(async file => {
    const response = await fetch(file, { cache: 'no-cache' });
    if (response.ok) await cache.put(file, response);
  }));
}

self.addEventListener('install', event => {
  event.waitUntil(refresh().then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('message', event => {
  if (event.data !== 'refresh') return;
  event.waitUntil(refresh().then(() => {
    if (event.source) event.source.postMessage('cached');
  }, () => {}));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then(response => {
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(CACHE).then(cache => cache.put(request, copy)));
    }
    return response;
  }, async () => (await caches.match(request, { ignoreSearch: true })) || Response.error()));
});
