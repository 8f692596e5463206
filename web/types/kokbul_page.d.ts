// The program as the page runs it, which the build puts at kokbul_page.js:
// Emscripten's loader of kokbul_page.wasm (-sMODULARIZE -sEXPORT_ES6).
export interface KokbulPageOptions {
  // The console host the program reads from and writes to.
  kokbulHost: object;
  onAbort?: (reason: unknown) => void;
  locateFile?: (name: string, prefix: string) => string;
}

export default function createKokbul(options: KokbulPageOptions): Promise<object>;
