// What each report the program can write means, and what to do about it,
// in the page's languages: one sentence on what went wrong and one on the
// fix. The key is the report's code as the program writes it: F and the
// number for a console statement, M and the number for the arithmetic.

import { LIMITS } from './program_facts.js';

// The page's Enter adds carriage return and line feed to the typed line.
const LINE_BYTES = LIMITS.lineBytesBeforeCrLf;

export const REPORT_EXPLANATIONS = {
  F6100: {
    tr: ['Derece çok büyük bir tam sayı.', 'Derece olarak 1, 2 ya da 3 yazın.'],
    en: ['The degree is too large a whole number.', 'Type 1, 2 or 3 as the degree.'],
  },
  F6101: {
    tr: [
      'Derece bir tam sayı olmalı, örneğin 2.',
      'Dereceyi nokta, virgül ya da harf olmadan yalnız rakamla yazın.',
    ],
    en: [
      'The degree must be a whole number such as 2.',
      'Type the degree in digits alone, with no point, comma or letter.',
    ],
  },
  F6102: {
    tr: [
      'Katsayılardan biri çok büyük ya da çok küçük bir sayı.',
      'Katsayıların büyüklüğü en çok 3.4e38 olabilir; daha küçük sayılar yazın.',
    ],
    en: [
      'One of the coefficients is far too large or too small a number.',
      'A coefficient may be at most 3.4e38 in size; type smaller numbers.',
    ],
  },
  F6103: {
    tr: [
      'Katsayılardan biri sayı olarak okunamadı.',
      'Katsayıları rakamla yazın; ondalık kesir için nokta kullanın (2.5), virgül değerleri ayırır.',
    ],
    en: [
      'One of the coefficients could not be read as a number.',
      'Type the coefficients in digits; use a point for decimals (2.5), since a comma separates values.',
    ],
  },
  F6104: {
    tr: [
      'Katsayılardan biri tek duyarlıklı sayıların sınırını aşıyor.',
      'Katsayıların büyüklüğü en çok 3.4e38 olabilir; daha küçük sayılar yazın.',
    ],
    en: [
      'One of the coefficients is beyond the range of single-precision numbers.',
      'A coefficient may be at most 3.4e38 in size; type smaller numbers.',
    ],
  },
  F6302: {
    tr: [
      'Dereceyi taban#rakamlar biçiminde yazarken ikinci bir # kullanıldı.',
      'Dereceyi yalnız rakamla yazın, örneğin 2.',
    ],
    en: [
      'The degree, written as radix#digits, has a second #.',
      'Type the degree in digits alone, such as 2.',
    ],
  },
  F6303: {
    tr: [
      '# işaretinden önceki taban 2 ile 36 arasında değil.',
      'Dereceyi yalnız rakamla yazın, örneğin 2.',
    ],
    en: ['The radix before # is not from 2 to 36.', 'Type the degree in digits alone, such as 2.'],
  },
  F6407: {
    tr: [
      `Yazılan satır çok uzun: bir satıra en çok ${LINE_BYTES} bayt sığar (Türkçe bir harf iki bayttır).`,
      'Değerleri daha kısa satırlara bölün.',
    ],
    en: [
      `The typed line is too long: a line holds at most ${LINE_BYTES} bytes (a letter beyond ASCII takes two).`,
      'Spread the values over shorter lines.',
    ],
  },
  F6421: {
    tr: ['Programın çıktısı yazılamadı: yazma reddedildi.', 'Yeni bir çalıştırma başlatın.'],
    en: ['The program’s output was refused.', 'Start a new run.'],
  },
  F6422: {
    tr: ['Programın çıktısı saklanamadı: yer kalmadı.', 'Yeni bir çalıştırma başlatın.'],
    en: ['The program’s output could not be stored: there was no room left.', 'Start a new run.'],
  },
  F6500: {
    tr: ['Yazılanlar okunamadı.', 'Yeni bir çalıştırma başlatın.'],
    en: ['The typed input could not be read.', 'Start a new run.'],
  },
  F6501: {
    tr: [
      'Program bir değer beklerken giriş bitti (Ctrl+Z ve Enter).',
      'Yeni bir çalıştırmada Ctrl+Z yerine istenen değeri yazın.',
    ],
    en: [
      'The input ended (Ctrl+Z and Enter) while the program waited for a value.',
      'In a new run, type the value asked for instead of Ctrl+Z.',
    ],
  },
  F6502: {
    tr: [
      'Yıldızdan önceki tekrar sayısı 1’den küçük.',
      'Tekrar sayısını en az 1 yazın, örneğin 2*1.5, ya da değerleri tek tek yazın.',
    ],
    en: [
      'The repeat count before * is below 1.',
      'Make the repeat count at least 1, as in 2*1.5, or type each value on its own.',
    ],
  },
  F6503: {
    tr: [
      'Bir değerde ikinci bir tekrar sayısı var.',
      'Bir değere tek bir tekrar sayısı yazın, örneğin 2*1.5.',
    ],
    en: ['One value has a second repeat count.', 'Give a value one repeat count, as in 2*1.5.'],
  },
  F6504: {
    tr: [
      'Tırnak ya da parantez içindeki bir değer sayı olarak okunamaz.',
      'Sayıları tırnak ve parantez olmadan yazın.',
    ],
    en: [
      'A value in quotes or parentheses cannot be read as a number.',
      'Type the numbers without quotes or parentheses.',
    ],
  },
  F6700: {
    tr: ['Programa yetecek bellek yoktu.', 'Sayfayı yeniden yükleyin.'],
    en: ['There was not enough memory for the program.', 'Reload the page.'],
  },
  M6101: {
    tr: [
      'Hesap tanımsız bir sonuca vardı (sıfırın sıfıra bölümü); bu, çoğunlukla baş katsayı (A) sıfır olduğunda olur.',
      'Baş katsayıyı sıfırdan farklı yazın ya da denklemin gerçek derecesini seçin.',
    ],
    en: [
      'The computation reached an undefined result (zero divided by zero), which mostly comes of a leading coefficient (A) of zero.',
      'Give a leading coefficient other than zero, or choose the degree the equation really has.',
    ],
  },
  M6103: {
    tr: [
      'Hesapta sıfıra bölme oldu; bu, çoğunlukla baş katsayı (A) sıfır olduğunda olur.',
      'Baş katsayıyı sıfırdan farklı yazın ya da denklemin gerçek derecesini seçin.',
    ],
    en: [
      'The computation divided by zero, which mostly comes of a leading coefficient (A) of zero.',
      'Give a leading coefficient other than zero, or choose the degree the equation really has.',
    ],
  },
  M6104: {
    tr: [
      'Hesabın bir ara sonucu tek duyarlıklı sayıların sınırını aştı.',
      'Daha küçük katsayılar deneyin, örneğin hepsini aynı sayıya bölerek.',
    ],
    en: [
      'An intermediate result went beyond the range of single-precision numbers.',
      'Try smaller coefficients, for instance all divided by the same number.',
    ],
  },
};

// The code of the report in a run's standard error ("F6101", "M6103"), or
// null when it holds none.
export function reportCode(errorText) {
  const found = /run-time error ([FM]\d{4}):/.exec(errorText);
  return found === null ? null : found[1];
}

// What went wrong and the fix, as one text, or null for an unknown code.
export function reportExplanation(code, language) {
  const sentences = REPORT_EXPLANATIONS[code]?.[language];
  return sentences === undefined ? null : sentences.join(' ');
}
