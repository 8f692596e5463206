// The page's words are all in index.html in each of its languages, which
// the build lists in a meta tag; the browser's languages choose one before
// anything is drawn, so that no text changes under the reader: the first
// that the page has, the page's first otherwise. A page opened from a file
// cannot load its modules, and says so at once instead. A classic script,
// loaded and run before the page is drawn.
(() => {
  const page = document.documentElement;
  const primary = (tag) => String(tag).toLowerCase().split('-')[0];
  const listed = document.querySelector('meta[name="kokbul-languages"]');
  const languages = listed ? listed.getAttribute('content').split(' ') : [];
  const chosen = (navigator.languages ?? [navigator.language])
    .map(primary)
    .find((language) => languages.includes(language));
  page.lang = chosen ?? languages[0];
  if (window.location.protocol === 'file:') page.classList.add('opened-from-file');
})();
