// The page's languages, each in its module here named by its code; the
// first is the one a reader gets whose browser asks for none of them. A new
// language is its module and its code in this list.
export const LANGUAGE_CODES = ['tr', 'en'];

export const LANGUAGES = (
  await Promise.all(LANGUAGE_CODES.map((code) => import(`./${code}.js`)))
).map((module) => module.default);

// The language of `code`, the first one for a code the page does not have.
export function languageOf(code) {
  return LANGUAGES.find((language) => language.code === code) ?? LANGUAGES[0];
}
