// The page's languages, each in its module here named by its code; the
// first is the one a reader gets whose browser asks for none of them. A new
// language is its module and its line in this list. The imports are
// static so that the build can send each to its content-hashed name.
import tr from './tr.js';
import en from './en.js';

export const LANGUAGES = [tr, en];

// The language of `code`, the first one for a code the page does not have.
export function languageOf(code) {
  return LANGUAGES.find((language) => language.code === code) ?? LANGUAGES[0];
}
