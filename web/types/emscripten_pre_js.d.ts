// The names Emscripten's output gives the code linked in front of the
// program (--pre-js), which node_console_host.js is.
declare const Module: Record<string, unknown>;
declare function addRunDependency(id: string): void;
declare function removeRunDependency(id: string): void;
