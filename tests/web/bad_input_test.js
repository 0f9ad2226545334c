#!/usr/bin/env node
// The browser build when things go wrong around it: a pack that is missing, not a pack at all
// or cut short, a browser that keeps no IndexedDB or refuses it, and gamepads with and without
// the browser's standard mapping. Each case runs in a page of its own; screenshots are kept in
// the artefact folder.
//
// Usage: bad_input_test.js WEB_BUILD_FOLDER ARTEFACT_FOLDER
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const page_tools = require('./page_tools');

const NO_SAVING = 'This browser does not let the page keep data';

// A copy of the page with the pack replaced (or left out when Pack is null).
function pageWithPack(webFolder, pack) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'grimhollow-page-'));
  for (const file of ['index.html', 'index.js', 'index.wasm']) fs.copyFileSync(path.join(webFolder, file), path.join(folder, file));
  if (pack) fs.writeFileSync(path.join(folder, 'Grimhollow.scd'), pack(fs.readFileSync(path.join(webFolder, 'Grimhollow.scd'))));
  return folder;
}

const overlayText = (page) => page.evaluate(() => {
  const overlay = document.getElementById('overlay');
  return overlay.hidden || overlay.className !== 'failed' ? '' : document.getElementById('status').textContent;
});

// How many times the page has shown each notice text, counted from its first line of script.
function countNotices() {
  window.noticesShown = [];
  document.addEventListener('DOMContentLoaded', () => {
    const notice = document.getElementById('notice');
    new MutationObserver(() => window.noticesShown.push(notice.textContent)).observe(notice, { childList: true });
  });
}

// A gamepad the page's navigator.getGamepads lists, whose buttons the test holds.
function fakeGamepad(mapping) {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  const pad = { id: 'Test Pad (Vendor: 1234 Product: 5678)', index: 0, mapping, connected: true, timestamp: 1,
                axes: [0, 0, 0, 0], buttons };
  navigator.getGamepads = () => [pad, null, null, null];
  window.holdPadButton = (button, held) => {
    buttons[button].pressed = held;
    buttons[button].value = held ? 1 : 0;
    pad.timestamp += 1;
  };
  window.connectPad = () => {
    const event = new Event('gamepadconnected');
    Object.defineProperty(event, 'gamepad', { value: pad });
    window.dispatchEvent(event);
  };
}

const PACK_CASES = [
  { name: 'no pack', pack: null, allow: [/Grimhollow\.scd/, /404/], says: /resource pack \/Grimhollow\.scd is missing/ },
  { name: 'not a pack', pack: () => Buffer.from('<html>Not found</html>'), allow: [/not a valid zlib stream/],
    says: /Grimhollow\.scd is damaged: it is not a valid zlib stream/ },
];

async function packCase(webFolder, artefacts, c) {
  const folder = pageWithPack(webFolder, c.pack);
  const session = await page_tools.open(folder, artefacts, c.name.replace(/ /g, '-'));
  try {
    for (const pattern of c.allow) session.allow(pattern);
    await session.page.goto(session.url);
    const text = await page_tools.waitFor('the message in the page', () => overlayText(session.page), 15000);
    session.check(c.says.test(text), `the page says ${JSON.stringify(text)}`);
    await session.shot(`web-bad-${c.name.replace(/ /g, '-')}`);
  } finally {
    await session.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
  return session.failures.map((f) => `${c.name}: ${f}`);
}

// A pack whose compressed stream ends early: the game plays on with what it could read and
// the page shows the first thing it says about the rest.
async function cutPack(webFolder, artefacts) {
  const folder = pageWithPack(webFolder, (pack) => pack.subarray(0, Math.floor(pack.length / 4)));
  const session = await page_tools.open(folder, artefacts, 'cut-pack');
  try {
    session.allow(/runs past the end of the pack|error!|Error code/);
    await session.page.goto(session.url);
    await session.waitForScreen('intro', 'the intro from what the pack still holds', 15000);
    const notice = await page_tools.waitFor('the game\'s word on the pack', () => session.page.evaluate(() => {
      const element = document.getElementById('notice');
      return element.hidden ? '' : element.textContent;
    }), 10000);
    session.check(/runs past the end of the pack/.test(notice), `the notice says ${JSON.stringify(notice)}`);
    await session.shot('web-bad-cut-pack');
  } finally {
    await session.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
  return session.failures.map((f) => `a pack cut short: ${f}`);
}

const STORAGE_CASES = [
  { name: 'no IndexedDB', deny: () => Object.defineProperty(window, 'indexedDB', { value: undefined }) },
  { name: 'IndexedDB refused', deny: () => {
    const refuse = () => {
      const request = {};
      setTimeout(() => {
        request.error = new DOMException('The user denied permission', 'SecurityError');
        if (request.onerror) request.onerror({ target: request, preventDefault() {} });
      }, 0);
      return request;
    };
    Object.defineProperty(window, 'indexedDB', { value: { open: refuse, deleteDatabase: refuse } });
  } },
];

// The game plays and saves into the page's memory; the page says once that nothing lasts.
async function storageCase(webFolder, artefacts, c) {
  const session = await page_tools.open(webFolder, artefacts, c.name.replace(/ /g, '-'));
  const { page } = session;
  try {
    await page.evaluateOnNewDocument(countNotices);
    await page.evaluateOnNewDocument(c.deny);
    await page.goto(session.url + '?level=1');
    await session.waitForScreen('level', 'level 1', 15000);
    // Each language switch is a saved setting.
    for (let i = 0; i < 2; ++i) {
      await session.press('KeyL');
      await page_tools.sleep(300);
    }
    const stored = await page.evaluate(() => FS.readFile('/home/web_user/.config/Grimhollow/Settings.ini', { encoding: 'utf8' }));
    session.check(/Language=/.test(stored), `the settings were not written: ${JSON.stringify(stored)}`);
    const shown = (await page.evaluate(() => window.noticesShown)).filter((text) => text.startsWith(NO_SAVING));
    session.check(shown.length === 1, `the page said ${shown.length} times that it cannot save`);
    await session.shot(`web-bad-${c.name.replace(/ /g, '-')}`);
  } finally {
    await session.close();
  }
  return session.failures.map((f) => `${c.name}: ${f}`);
}

// Holding the D-pad right in level 1 walks the hero onto the first heart, with a pad the
// browser maps as standard; a pad it cannot map is ignored, with one line that says so.
async function gamepadCase(webFolder, artefacts, mapping) {
  const name = mapping ? `a "${mapping}" gamepad` : 'a gamepad without a mapping';
  const session = await page_tools.open(webFolder, artefacts, mapping ? 'gamepad' : 'gamepad-unmapped');
  const { page } = session;
  const ignoredLine = /the game controller "Test Pad.*" has no known button mapping; it is ignored/;
  try {
    if (!mapping) session.allow(ignoredLine);
    await page.evaluateOnNewDocument(fakeGamepad, mapping);
    await page.goto(session.url + '?level=1');
    const before = await session.waitForScreen('level', 'level 1', 15000);
    await page.evaluate(() => window.connectPad());
    await page.evaluate(() => window.holdPadButton(15, true));
    let taken = false;
    const end = Date.now() + 4000;
    while (!taken && Date.now() < end) {
      await page_tools.sleep(100);
      taken = page_tools.differ((await session.look()).heartText, before.heartText);
    }
    await page.evaluate(() => window.holdPadButton(15, false));
    const ignored = session.log.filter((line) => ignoredLine.test(line)).length;
    if (mapping) {
      session.check(taken, 'the D-pad did not walk the hero onto the heart');
    } else {
      session.check(!taken, 'a pad without a mapping moved the hero');
      session.check(ignored === 1, `the ignored pad was reported ${ignored} times`);
    }
  } finally {
    await session.close();
  }
  return session.failures.map((f) => `${name}: ${f}`);
}

async function main() {
  const [webFolder, artefacts] = process.argv.slice(2);
  if (!webFolder || !artefacts) {
    console.error('usage: bad_input_test.js WEB_BUILD_FOLDER ARTEFACT_FOLDER');
    return 2;
  }
  fs.mkdirSync(artefacts, { recursive: true });
  const runs = [
    ...PACK_CASES.map((c) => [c.name, () => packCase(webFolder, artefacts, c)]),
    ['a pack cut short', () => cutPack(webFolder, artefacts)],
    ...STORAGE_CASES.map((c) => [c.name, () => storageCase(webFolder, artefacts, c)]),
    ['a standard gamepad', () => gamepadCase(webFolder, artefacts, 'standard')],
    ['a gamepad without a mapping', () => gamepadCase(webFolder, artefacts, '')],
  ];
  const failures = [];
  for (const [name, run] of runs) {
    console.log(`-- ${name}`);
    try {
      failures.push(...await run());
    } catch (error) {
      failures.push(`${name}: ${error && error.message || error}`);
    }
  }
  return page_tools.report(failures, 'browser bad input: missing and damaged packs, no IndexedDB, gamepads: ok');
}

page_tools.run(main);
