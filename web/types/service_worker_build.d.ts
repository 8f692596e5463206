// What publish_page.py writes into the service worker: the build's files.
declare const __PAGE_FILES__: string[];
