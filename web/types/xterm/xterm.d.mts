// The terminal widget, which the build puts at xterm/xterm.mjs.
export * from '@xterm/xterm';
