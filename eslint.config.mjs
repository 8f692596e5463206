// eslint over the page's JavaScript and the page tests' node scripts:
// eslint's recommended rules, each file with the globals of where it runs.
import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['build/', 'build-*/', 'node_modules/', 'obj-*/', 'debian/'] },
  js.configs.recommended,
  {
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    rules: {
      'no-unused-vars': ['error', { caughtErrors: 'none' }],
      eqeqeq: 'error',
      'prefer-const': 'error',
      'no-var': 'error',
    },
  },
  {
    files: ['web/**/*.js', 'web/**/*.mjs'],
    ignores: ['web/fill_page_words.mjs'],
    languageOptions: { globals: globals.browser },
  },
  {
    files: ['web/service_worker.js'],
    languageOptions: {
      sourceType: 'script',
      // publish_page.py writes the build's list of files in its place.
      globals: { ...globals.serviceworker, __PAGE_FILES__: 'readonly' },
    },
  },
  {
    // Linked in front of the node build's program (emcc --pre-js): a part
    // of one CommonJS script, beside Emscripten's own names.
    files: ['web/host/node_console_host.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.node,
        Module: 'readonly',
        addRunDependency: 'readonly',
        removeRunDependency: 'readonly',
      },
    },
  },
  {
    // Run by node at build time, to write the page's words into index.html.
    files: ['web/fill_page_words.mjs'],
    languageOptions: { globals: globals.node },
  },
  {
    files: ['tests/browser/*.mjs', 'eslint.config.mjs'],
    languageOptions: { globals: globals.node },
  },
];
