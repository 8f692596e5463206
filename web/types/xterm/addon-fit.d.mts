// The terminal widget's add-on that fits it to the page, at xterm/addon-fit.mjs.
export * from '@xterm/addon-fit';
