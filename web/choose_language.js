// The page's words are all in index.html in Turkish and in English; the
// browser's languages choose one before anything is drawn, so that no text
// changes under the reader: the first that the page has, Turkish otherwise.
// A page opened from a file cannot load its modules, and says so at once
// instead. A classic script, loaded and run before the page is drawn.
(() => {
  const page = document.documentElement;
  const primary = (tag) => String(tag).toLowerCase().split('-')[0];
  const chosen = (navigator.languages ?? [navigator.language])
    .map(primary)
    .find((language) => language === 'tr' || language === 'en');
  page.lang = chosen ?? 'tr';
  if (window.location.protocol === 'file:') page.classList.add('opened-from-file');
})();
