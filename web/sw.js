// The service worker: keeps the page's files (files.js lists them, under a version taken from their contents) so
// the game starts without the network, and without waiting for it.
//
// Requests for those files are answered from the cache of the current version, and only from the network when
// the cache lacks them; anything else goes to the network as usual. A new build is a new version: its worker
// fills a cache of its own, takes over at once and drops the older caches. The page that was open keeps what it
// loaded; the next reload starts the new build.
/* global JUICEBAR_FILES */
'use strict';

importScripts('files.js');

var VERSION = JUICEBAR_FILES.version;
var CACHE = 'juicebar-' + VERSION;
// The page itself under both of its addresses, the list, and every listed file.
var FILES = ['./', 'files.js'].concat(Object.keys(JUICEBAR_FILES.sizes).filter(function (name) {
  return name !== 'sw.js';
}));

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // no-cache: the files of this version, never an older copy from the browser's HTTP cache.
    return cache.addAll(FILES.map(function (name) { return new Request(name, { cache: 'no-cache' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('juicebar-') === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

var scope = new URL(self.registration.scope);

// The name of a listed file that the request asks for, or null.
function listedName(request) {
  if (request.method !== 'GET') return null;
  var url = new URL(request.url);
  if (url.origin !== scope.origin || url.pathname.indexOf(scope.pathname) !== 0) return null;
  var name = url.pathname.slice(scope.pathname.length);
  if (name === '' || name === 'index.html') return './';
  return FILES.indexOf(name) >= 0 ? name : null;
}

self.addEventListener('fetch', function (event) {
  var name = listedName(event.request);
  if (!name) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(name).then(function (cached) {
      return cached || fetch(event.request);
    });
  }));
});
