// Writes the page's words into index.html, from the language modules, so
// that they are typed in one place and still there before any module
// loads (a page opened from a file loads none, and says so in words):
//   - each element marked data-words="NAME" becomes one copy for each
//     language, marked data-language="CODE", holding that language's
//     words of that name, for index.html's script to keep one of;
//   - the title is the first language's;
//   - the kokbul-languages meta lists the codes, for that script.
//
//   node fill_page_words.mjs INDEX_HTML    (rewritten in place)
import { readFileSync, writeFileSync } from 'node:fs';
import { LANGUAGES } from './languages/index.js';

const MARKED = /<(\w+)([^>]*?) data-words="(\w+)"([^>]*)><\/\1>/g;

export function filledPage(html) {
  const filled = html
    .replace(MARKED, (marked, tag, before, name, after) =>
      LANGUAGES.map((language) => {
        const words = language.page[name];
        if (words === undefined) throw new Error(`${language.code} has no words for ${name}`);
        return `<${tag}${before} data-language="${language.code}"${after}>${words}</${tag}>`;
      }).join(''),
    )
    .replace('<title></title>', `<title>${LANGUAGES[0].texts.title}</title>`)
    .replace(
      '<meta name="kokbul-languages" content="" />',
      `<meta name="kokbul-languages" content="${LANGUAGES.map(({ code }) => code).join(' ')}" />`,
    );
  if (filled.includes('data-words=') || filled.includes('<title></title>')) {
    throw new Error('index.html has a place for words that was not filled');
  }
  return filled;
}

const [, , index] = process.argv;
if (index !== undefined) writeFileSync(index, filledPage(readFileSync(index, 'utf8')));
