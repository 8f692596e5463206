// The page in Türkçe: its words in index.html (filled in by the
// build), the words that change as it runs, and what each report the
// program can write means and what to do about it. The dialogue in the
// terminal is the program's and stays as it writes it.

import { LIMITS } from '../program_facts.js';

// The page's Enter adds carriage return and line feed to the typed line.
const LINE_BYTES = LIMITS.lineBytesBeforeCrLf;

export default {
  code: 'tr',
  // index.html's words by the name of their place there; text but for the
  // markup of a command to type.
  page: {
    heading: 'kokbul: denklemlerin reel kökleri',
    intro:
      'Bu program 1., 2. ya da 3. dereceden bir denklemin reel köklerini bulur. Terminale önce denklemin derecesini yazıp Enter’a basın, sonra program sorunca katsayıları aralarında boşluk bırakarak yazıp yine Enter’a basın. Örnek: 2, sonra 1 -3 2. Program kökleri yazar ve bitmek için bir Enter bekler. Shift+Tab terminalden düğmelere geçer.',
    fileMessage:
      'Bu sayfa bir dosya olarak açıldı ve tarayıcı, dosyadan açılan bir sayfada programı çalıştırmaz. Sayfayı bir sunucudan açın: kaynak klasöründe <code>python3 web/serve.py build-browser/page</code> komutunu çalıştırıp http://127.0.0.1:8000/ adresine gidin. Sunucudan bir kez açılan sayfayı tarayıcının menüsünden uygulama olarak kurabilirsiniz; sonra ağ olmadan da açılır.',
    copy: 'Kopyala',
    download: 'İndir',
    newRun: 'Yeni çalıştırma',
    toPlot: 'Çizim aşağıda: köklerin çizimine git',
    loading: 'Yükleniyor',
  },
  // How a voice of this language says a number's sign and power of ten,
  // and the decimal mark of the page's own words.
  spoken: { minus: 'eksi', power: 'çarpı on üzeri', mark: ',' },
  texts: {
    title: 'kokbul: 1., 2. ve 3. dereceden denklemlerin reel kökleri',
    terminal: 'Programın terminali',
    running: 'Çalışıyor',
    exitStatus: (status) => `Çıkış durumu ${status}`,
    stopped: (reason) => `Program durdu: ${reason}`,
    copied: 'Kopyalandı',
    dropTypedLine: 'Yarım yazılmış satır silinip yeni bir çalıştırma başlasın mı?',
    copyFailed: 'Kopyalanamadı',
    plotTitle: 'Köklerin çizimi',
    roots: (list) => `Kökler: ${list}.`,
    noRoot: 'Reel kök yok.',
    terminalInput: 'Programa yazılan satır',
    banner: (credit) => (credit ? `KOKBUL başlığı, ${credit}` : 'KOKBUL başlığı'),
    equationRead: (equation) => `Okunan denklem: ${equation} = 0`,
    commaHint: (meant) =>
      'Virgül değerleri ayırır, ondalık kesirde nokta kullanılır: ' +
      `belki ${meant} yazmak istediniz.`,
    plotDrawn: (count) =>
      count === 0 ? 'Grafik çizildi: reel kök yok' : `Grafik çizildi: ${count} kök`,
    foundRoots: (list) => `Denklemin kökleri bulundu: ${list}.`,
    foundNoRoot: 'Denklemin reel kökü yok.',
    solvedNothing:
      'Program bir denklem çözmeden bitti: derece 1, 2 ya da 3 olmalı, 0 ise programdan çıkar.',
    nextRun: 'Yeni bir denklem için “Yeni çalıştırma” düğmesine basın.',
    listen: 'Dinle',
    plotKeys:
      'Sol ve sağ ok tuşları eğri boyunca ilerler, Page Up ve Page Down birer aralık, ' +
      'Home ve End uçlara gider; Ctrl ile sol ve sağ ok bir sonraki köke, dönüm noktasına ' +
      'ya da y eksenini kestiği noktaya atlar. H ya da Dinle eğriyi sesle çalar, Escape durdurur; ' +
      'eğrinin eksenin altında kalan yerlerinde bir hışırtı duyulur.',
    walkName: 'Eğri üzerindeki nokta',
    listSeparator: '; ',
    point: (x, y) => `x = ${x}; y = ${y}`,
    pointOutside: (x) => `x = ${x}; y çizimin dışında`,
    pointKinds: (kinds) => {
      const names = {
        root: 'kök',
        maximum: 'yerel en büyük',
        minimum: 'yerel en küçük',
        yIntercept: 'y eksenini kestiği nokta',
      };
      const text = kinds.map((kind) => names[kind]).join(' ve ');
      return text.charAt(0).toLocaleUpperCase('tr') + text.slice(1);
    },
    noMorePoints: (direction) =>
      direction > 0
        ? 'Sağda başka kök, dönüm noktası ya da kesim noktası yok.'
        : 'Solda başka kök, dönüm noktası ya da kesim noktası yok.',
    longLine: (length, beginning) => `${length} karakterlik bir satır, başı: ${beginning}`,
    linesLeftOut: (count) => `ve ${count} satır daha, terminalde`,
    awaited: (read, next) => `${read.join(', ')} okundu; sıradaki ${next}.`,
    unread: (statement) =>
      statement === 'degree'
        ? 'Dereceden sonra yazılan değerler okunmadan atıldı.'
        : 'Gereken katsayılardan sonra yazılan değerler okunmadan atıldı.',
  },
  // One sentence on what went wrong and one on the fix, by the report's
  // code as the program writes it; where a report means another thing in
  // another statement, by the statement too.
  reports: {
    F6100: {
      degree: ['Derece çok büyük bir tam sayı.', 'Derece olarak 1, 2 ya da 3 yazın.'],
      coefficients: [
        'Yıldızdan önceki tekrar sayısı çok büyük bir tam sayı.',
        'Tekrar sayısını küçük yazın, örneğin 2*1.5, ya da değerleri tek tek yazın.',
      ],
    },
    F6101: {
      degree: [
        'Derece bir tam sayı olmalı, örneğin 2.',
        'Dereceyi nokta, virgül ya da harf olmadan yalnız rakamla yazın.',
      ],
      coefficients: [
        'Yıldızdan önceki tekrar sayısı bir tam sayı olmalı, örneğin 2*1.5.',
        'Tekrar sayısını yalnız rakamla yazın, ya da değerleri tek tek yazın.',
      ],
    },
    F6102: [
      'Katsayılardan biri çok büyük ya da çok küçük bir sayı.',
      'Katsayıların büyüklüğü en çok 3.4e38 olabilir; daha küçük sayılar yazın.',
    ],
    F6103: [
      'Katsayılardan biri sayı olarak okunamadı.',
      'Katsayıları rakamla yazın; ondalık kesir için nokta kullanın (2.5), virgül değerleri ayırır.',
    ],
    F6104: [
      'Katsayılardan biri tek duyarlıklı sayıların sınırını aşıyor.',
      'Katsayıların büyüklüğü en çok 3.4e38 olabilir; daha küçük sayılar yazın.',
    ],
    F6302: {
      degree: [
        'Dereceyi taban#rakamlar biçiminde yazarken ikinci bir # kullanıldı.',
        'Dereceyi yalnız rakamla yazın, örneğin 2.',
      ],
      coefficients: [
        'Yıldızdan önceki tekrar sayısında ikinci bir # var.',
        'Tekrar sayısını yalnız rakamla yazın, örneğin 2*1.5.',
      ],
    },
    F6303: {
      degree: [
        '# işaretinden önceki taban 2 ile 36 arasında değil.',
        'Dereceyi yalnız rakamla yazın, örneğin 2.',
      ],
      coefficients: [
        'Yıldızdan önceki tekrar sayısında # işaretinden önceki taban 2 ile 36 arasında değil.',
        'Tekrar sayısını yalnız rakamla yazın, örneğin 2*1.5.',
      ],
    },
    F6407: [
      `Yazılan satır çok uzun: bir satıra en çok ${LINE_BYTES} bayt sığar (Türkçe bir harf iki bayttır).`,
      'Değerleri daha kısa satırlara bölün.',
    ],
    F6421: ['Programın çıktısı yazılamadı: yazma reddedildi.', 'Yeni bir çalıştırma başlatın.'],
    F6422: ['Programın çıktısı saklanamadı: yer kalmadı.', 'Yeni bir çalıştırma başlatın.'],
    F6500: ['Yazılanlar okunamadı.', 'Yeni bir çalıştırma başlatın.'],
    F6501: [
      'Program bir değer beklerken giriş bitti (Ctrl+Z ve Enter).',
      'Yeni bir çalıştırmada Ctrl+Z yerine istenen değeri yazın.',
    ],
    F6502: [
      'Yıldızdan önceki tekrar sayısı 1’den küçük.',
      'Tekrar sayısını en az 1 yazın, örneğin 2*1.5, ya da değerleri tek tek yazın.',
    ],
    F6503: [
      'Bir değerde ikinci bir tekrar sayısı var.',
      'Bir değere tek bir tekrar sayısı yazın, örneğin 2*1.5.',
    ],
    F6504: [
      'Tırnak ya da parantez içindeki bir değer sayı olarak okunamaz.',
      'Sayıları tırnak ve parantez olmadan yazın.',
    ],
    F6700: ['Programa yetecek bellek yoktu.', 'Sayfayı yeniden yükleyin.'],
    M6101: [
      'Hesap tanımsız bir sonuca vardı (sıfırın sıfıra bölümü); bu, çoğunlukla baş katsayı (A) sıfır olduğunda olur.',
      'Baş katsayıyı sıfırdan farklı yazın ya da denklemin gerçek derecesini seçin.',
    ],
    M6103: [
      'Hesapta sıfıra bölme oldu; bu, çoğunlukla baş katsayı (A) sıfır olduğunda olur.',
      'Baş katsayıyı sıfırdan farklı yazın ya da denklemin gerçek derecesini seçin.',
    ],
    M6104: [
      'Hesabın bir ara sonucu tek duyarlıklı sayıların sınırını aştı.',
      'Daha küçük katsayılar deneyin, örneğin hepsini aynı sayıya bölerek.',
    ],
  },
};
