// The page's copy for use without a network, kept by service_worker.js.
// Where the browser keeps none (a private window, storage refused, a full
// quota, a worker that fails to install) the page simply goes on from the
// network: nothing here may stop or disturb a run.

const TAKE_OVER = 'take-over';

// The browser's service workers, or null: with storage refused, reading
// navigator.serviceWorker may throw (Firefox's SecurityError).
function serviceWorkers() {
  try {
    return navigator.serviceWorker ?? null;
  } catch {
    return null;
  }
}

export class OfflineCopy {
  constructor() {
    this.registration = null;
    this.build = document.querySelector('meta[name=kokbul-build]')?.getAttribute('content');
    this.workers = serviceWorkers();
    this.workers?.register('service_worker.js', { scope: './' }).then(
      (registration) => {
        this.registration = registration;
      },
      () => {},
    );
  }

  // When a newer build has installed and waits, it takes over and the page
  // loads again from it; when another tab let a newer build take over, the
  // page loads again from that. True if so. Called only when no run is in
  // progress, so a run never loses its page under it. The browser itself
  // looks for a newer build only when a page of it is opened: a page left
  // open in its only tab asks here, and waits for a build found to install.
  async replaceIfNewer() {
    const workers = this.workers;
    if (!this.registration || !workers.controller) return false;
    await this.lookForNewer();
    const waiting = this.registration.waiting;
    if (waiting) {
      workers.addEventListener('controllerchange', () => window.location.reload(), { once: true });
      waiting.postMessage(TAKE_OVER);
      return true;
    }
    try {
      if (await caches.has(this.build)) return false;
    } catch {
      return false; // storage refused: nothing is kept, the network serves
    }
    window.location.reload();
    return true;
  }

  // Asks the server for the worker of its build; a newer one found is
  // given UPDATE_MS to install, as is the server to answer. Without a network nothing is found.
  async lookForNewer() {
    try {
      await withTimeLimit(this.registration.update());
      const installing = this.registration.installing;
      if (installing === null || installing.state !== 'installing') return;
      await withTimeLimit(
        new Promise((resolve) => {
          installing.addEventListener('statechange', () => {
            if (installing.state !== 'installing') resolve();
          });
        }),
      );
    } catch {
      // no answer, or no newer build: the page goes on with its own
    }
  }
}

const UPDATE_MS = 10000;

function withTimeLimit(promise) {
  return Promise.race([
    promise,
    new Promise((resolve, reject) => setTimeout(() => reject(new Error('no answer')), UPDATE_MS)),
  ]);
}
