// The page's own words that change as it runs, in Turkish and English (the
// rest are in index.html); the dialogue in the terminal is the program's and
// stays as it writes it.

const TEXTS = {
  tr: {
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
  },
  en: {
    title: 'kokbul: real roots of equations of degree 1, 2 and 3',
    terminal: 'The program’s terminal',
    running: 'Running',
    exitStatus: (status) => `Exit status ${status}`,
    stopped: (reason) => `The program stopped: ${reason}`,
    copied: 'Copied',
    dropTypedLine: 'Drop the half-typed line and start a new run?',
    copyFailed: 'Could not copy',
    plotTitle: 'Plot of the roots',
    roots: (list) => `Roots: ${list}.`,
    noRoot: 'No real root.',
    terminalInput: 'The line typed to the program',
    banner: (credit) => (credit ? `KOKBUL banner, ${credit}` : 'KOKBUL banner'),
    equationRead: (equation) => `Equation as read: ${equation} = 0`,
    commaHint: (meant) =>
      'A comma separates values and a point marks decimals: ' + `you probably meant ${meant}.`,
    plotDrawn: (count) =>
      count === 0
        ? 'Plot drawn: no real root'
        : `Plot drawn: ${count} ${count === 1 ? 'root' : 'roots'}`,
    foundRoots: (list) => `The equation’s roots were found: ${list}.`,
    foundNoRoot: 'The equation has no real root.',
    solvedNothing:
      'The program ended without solving an equation: the degree must be 1, 2 or 3, and 0 leaves the program.',
    nextRun: 'For another equation, press “New run”.',
    listen: 'Listen',
    plotKeys:
      'Left and Right move along the curve, Page Up and Page Down by a tick, ' +
      'Home and End to the ends; Ctrl with Left or Right jumps to the next root, turning ' +
      'point or y-intercept. H or Listen plays the curve as sound, Escape stops it; ' +
      'static sounds where the curve is below the axis.',
    walkName: 'Point on the curve',
    listSeparator: ', ',
    point: (x, y) => `x = ${x}, y = ${y}`,
    pointOutside: (x) => `x = ${x}, y beyond the plot`,
    pointKinds: (kinds) => {
      const names = {
        root: 'root',
        maximum: 'local maximum',
        minimum: 'local minimum',
        yIntercept: 'y-intercept',
      };
      const text = kinds.map((kind) => names[kind]).join(' and ');
      return text.charAt(0).toUpperCase() + text.slice(1);
    },
    noMorePoints: (direction) =>
      direction > 0
        ? 'No more roots, turning points or intercepts to the right.'
        : 'No more roots, turning points or intercepts to the left.',
    longLine: (length, beginning) => `A line of ${length} characters, beginning: ${beginning}`,
    linesLeftOut: (count) => `and ${count} more lines, in the terminal`,
  },
};

export function textsFor(language) {
  return TEXTS[language];
}
