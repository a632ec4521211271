// Keeps every file of the site, so that the page starts and runs with the network off. The
// build names the version after the files' contents: a new site is a new cache.

const version = '@SITE_VERSION@';
const files = [@SITE_FILES@];
const cacheName = `enchant-calc-${version}`;

self.addEventListener('install', (event) => {
    event.waitUntil((async () => {
        const cache = await caches.open(cacheName);
        // Past the browser's own cache, which may hold files of an older site.
        await cache.addAll(files.map((file) => new Request(file, { cache: 'reload' })));
        await self.skipWaiting();
    })());
});

self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys()) {
            if (name !== cacheName && name.startsWith('enchant-calc-')) {
                await caches.delete(name);
            }
        }
        await self.clients.claim();
    })());
});

self.addEventListener('fetch', (event) => {
    if (event.request.method !== 'GET') {
        return;
    }
    event.respondWith((async () => {
        const cache = await caches.open(cacheName);
        // The page's address with its link after '#' is the page itself.
        const kept = await cache.match(event.request, { ignoreSearch: true });
        return kept ?? fetch(event.request);
    })());
});
