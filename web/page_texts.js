// The page's own words that change as it runs, in Turkish and English (the
// rest are in index.html); the dialogue in the terminal is the program's and
// stays as it writes it.

const TEXTS = {
  tr: {
    title: 'kokbul: 1., 2. ve 3. dereceden denklemlerin reel kökleri',
    terminal: 'Programın terminali',
    log: 'Programın yazdıkları ve sizin yazdıklarınız',
    running: 'Çalışıyor',
    exitStatus: (status) => `Çıkış durumu ${status}`,
    stopped: (reason) => `Program durdu: ${reason}`,
    copied: 'Kopyalandı',
    dropTypedLine: 'Yarım yazılmış satır silinip yeni bir çalıştırma başlasın mı?',
    copyFailed: 'Kopyalanamadı',
    plotTitle: 'Köklerin çizimi',
    roots: (list) => `Kökler: ${list}.`,
    noRoot: 'Reel kök yok.',
  },
  en: {
    title: 'kokbul: real roots of equations of degree 1, 2 and 3',
    terminal: 'The program’s terminal',
    log: 'What the program writes and what you type',
    running: 'Running',
    exitStatus: (status) => `Exit status ${status}`,
    stopped: (reason) => `The program stopped: ${reason}`,
    copied: 'Copied',
    dropTypedLine: 'Drop the half-typed line and start a new run?',
    copyFailed: 'Could not copy',
    plotTitle: 'Plot of the roots',
    roots: (list) => `Roots: ${list}.`,
    noRoot: 'No real root.',
  },
};

export function textsFor(language) {
  return TEXTS[language];
}
