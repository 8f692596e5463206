// Keeps one build of the page for use without a network: every file of the
// build under a cache named for it, which the build writes in below
// (publish_page.py). A page is served only from its own build's cache, or
// from the network for what that cache lacks, so two builds never mix.
//
// A new build installs beside the old one and waits: a page that the old
// build serves tells it to take over only between runs (take-over), and
// then loads itself again from the new build. The old cache goes once the
// new build is in charge.

// This worker's global scope, which the type check knows only as a worker's.
const worker = /** @type {ServiceWorkerGlobalScope} */ (/** @type {unknown} */ (self));
const CACHE_NAME = '__CACHE_NAME__';
const PAGE_FILES = __PAGE_FILES__;
const TAKE_OVER = 'take-over';

// The build's files come from the browser's own cache where the page has
// already fetched them, so that a first visit moves each file once: a
// file's name carries its content's hash, so the copy kept under that name
// is the right one however old. index.html keeps its name and names its
// build: the copy the page was loaded from is taken if it is of this
// worker's build, else one from the network, and one of another build
// still would mix the two, so the install fails and is tried again at the
// next visit.
async function keepBuild() {
  const cache = await caches.open(CACHE_NAME);
  await cache.addAll(PAGE_FILES.map((name) => new Request(name, { cache: 'force-cache' })));
  if (!(await pageOfThisBuild(cache))) {
    await cache.put('index.html', await fetch('index.html', { cache: 'no-cache' }));
    if (!(await pageOfThisBuild(cache))) {
      await caches.delete(CACHE_NAME);
      throw new Error('index.html is of another build');
    }
  }
}

async function pageOfThisBuild(cache) {
  return (await (await cache.match('index.html')).text()).includes(CACHE_NAME);
}

// The cache of the build before, if any, goes. The first build to come
// takes charge of the open page that installed it, so that a later build
// waits for that page's runs; a build that follows another has its pages
// handed over with the take-over.
async function takeCharge() {
  const names = await caches.keys();
  const others = names.filter((name) => name.startsWith('kokbul-') && name !== CACHE_NAME);
  await Promise.all(others.map((name) => caches.delete(name)));
  if (others.length === 0) await worker.clients.claim();
}

// The name of a request's file inside the page's folder, '' for the folder.
function fileNamed(url) {
  const scope = new URL(worker.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  return decodeURIComponent(url.pathname.slice(scope.pathname.length));
}

async function answer(request, name) {
  const cache = await caches.open(CACHE_NAME);
  return (await cache.match(name)) ?? fetch(request);
}

worker.addEventListener('install', (event) => event.waitUntil(keepBuild()));
worker.addEventListener('activate', (event) => event.waitUntil(takeCharge()));
worker.addEventListener('message', (event) => {
  if (event.data === TAKE_OVER) worker.skipWaiting();
});
worker.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  let name = fileNamed(new URL(request.url));
  if (name === '' && request.mode === 'navigate') name = 'index.html';
  if (name === null || !PAGE_FILES.includes(name)) return;
  event.respondWith(answer(request, name));
});
