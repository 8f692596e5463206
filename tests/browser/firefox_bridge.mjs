// Firefox for the page test, through puppeteer-core over WebDriver BiDi (no
// driver binary): one JSON request a line on standard input, one JSON
// answer a line on standard output.
//   node firefox_bridge.mjs NPM_FOLDER
// Requests: {op: "goto", url}, {op: "eval", body} (a function body, whose
// returned value comes back), {op: "type", text}, {op: "press", key},
// {op: "chord", modifier, key}, {op: "click", selector},
// {op: "screenshot", path}, {op: "logs"} (console messages and page errors
// since the last call), {op: "quit"}.
import { createRequire } from 'node:module';
import readline from 'node:readline';

const require = createRequire(process.argv[2] + '/');
// @ts-expect-error: found at run time in NPM_FOLDER, which the type check has not
const puppeteer = require('puppeteer-core');

const browser = await puppeteer.launch({
  browser: 'firefox',
  executablePath: '/usr/bin/firefox-esr',
  headless: true,
  timeout: 20000,
  protocolTimeout: 20000,
});
const page = await browser.newPage();
await page.setViewport({ width: 800, height: 720 });
let logs = [];
page.on('console', (message) => logs.push({ level: message.type(), text: message.text() }));
page.on('pageerror', (error) => logs.push({ level: 'pageerror', text: String(error) }));
// The page asks before a run with typed input is left; the tests leave it.
page.on('dialog', (dialog) => (dialog.type() === 'beforeunload' ? dialog.accept() : null));

const textarea = '.xterm-helper-textarea';
const operations = {
  goto: async ({ url }) => {
    await page.goto(url);
  },
  eval: async ({ body }) => page.evaluate(`(() => { ${body} })()`),
  type: async ({ text }) => {
    await page.focus(textarea);
    await page.keyboard.type(text);
  },
  press: async ({ key }) => {
    await page.focus(textarea);
    await page.keyboard.press(key);
  },
  chord: async ({ modifier, key }) => {
    await page.focus(textarea);
    await page.keyboard.down(modifier);
    await page.keyboard.press(key);
    await page.keyboard.up(modifier);
  },
  click: async ({ selector }) => {
    await page.click(selector);
  },
  screenshot: async ({ path }) => {
    await page.screenshot({ path });
  },
  logs: async () => {
    const taken = logs;
    logs = [];
    return taken;
  },
  quit: async () => {
    await browser.close();
    process.exit(0);
  },
};

process.stdout.write(JSON.stringify({ ready: true }) + '\n');
for await (const line of readline.createInterface({ input: process.stdin })) {
  const request = JSON.parse(line);
  try {
    const value = await operations[request.op](request);
    process.stdout.write(JSON.stringify({ value: value ?? null }) + '\n');
  } catch (error) {
    process.stdout.write(JSON.stringify({ error: String(error) }) + '\n');
  }
}
await browser.close();
