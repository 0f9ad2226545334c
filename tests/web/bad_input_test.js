#!/usr/bin/env node
// The browser build when things go wrong around it: a pack that is missing, empty, not a pack,
// cut short or damaged, or served without the build's checksum, a lost WebGL context (kept
// lost a while, then given back), an address the game cannot use, a browser that keeps no
// IndexedDB or refuses it, and gamepads with and without the browser's standard mapping. Each
// case runs in a page of its own; screenshots are kept in the artefact folder.
//
// Usage: bad_input_test.js WEB_BUILD_FOLDER ARTEFACT_FOLDER
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const page_tools = require('./page_tools');

const NO_SAVING = 'This browser does not let the page keep data';
const SETTINGS = '/home/web_user/.config/Grimhollow/Settings.ini';

// A copy of the page with the pack replaced (or left out when Pack is null), and without the
// build's list of lengths and checksum when List is false.
function pageWithPack(webFolder, pack, list = true) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'grimhollow-page-'));
  const files = ['index.html', 'index.js', 'index.wasm'].concat(list ? ['files.json'] : []);
  for (const file of files) fs.copyFileSync(path.join(webFolder, file), path.join(folder, file));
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

const RELOAD_MESSAGE = 'The game\'s data did not download completely \u2014 reload the page';

// Every broken pack gives the same message, whatever broke it, and the game never starts.
const PACK_CASES = [
  { name: 'no pack', pack: null, allow: [/Grimhollow\.scd/, /404/] },
  { name: 'an empty pack', pack: () => Buffer.alloc(0) },
  { name: 'not a pack', pack: () => Buffer.from('<html>Not found</html>') },
  { name: 'a pack cut to a quarter', pack: (p) => p.subarray(0, Math.floor(p.length / 4)) },
  { name: 'a pack without its last kilobyte', pack: (p) => p.subarray(0, p.length - 1024) },
  { name: 'a damaged pack', pack: (p) => {
    const damaged = Buffer.from(p);
    damaged[Math.floor(damaged.length / 2)] ^= 0x55;
    return damaged;
  } },
  { name: 'no checksum', pack: (p) => p, list: false, allow: [/files\.json/, /404/] },
];

async function packCase(webFolder, artefacts, c) {
  const folder = pageWithPack(webFolder, c.pack, c.list !== false);
  const session = await page_tools.open(folder, artefacts, c.name.replace(/ /g, '-'));
  try {
    for (const pattern of c.allow || []) session.allow(pattern);
    await session.page.goto(session.url);
    const text = await page_tools.waitFor('the message in the page', () => overlayText(session.page), 15000);
    session.check(text === RELOAD_MESSAGE, `the page says ${JSON.stringify(text)}`);
    const button = await session.page.$eval('#again', (b) => (b.hidden ? '' : b.textContent));
    session.check(button === 'Reload', `the button under the message is ${JSON.stringify(button)}`);
    // Long enough for a game that should not start to have started.
    await page_tools.sleep(1000);
    session.check(!await session.page.evaluate(() => !!(window.Module && Module.calledRun)), 'the game started');
    await session.shot(`web-bad-${c.name.replace(/ /g, '-')}`);
  } finally {
    await session.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
  return session.failures.map((f) => `${c.name}: ${f}`);
}

// Draw calls that reach WebGL in the next Ms, and the frames the page's main loop ran then.
const drawsIn = (page, ms) => page.evaluate((ms) => new Promise((resolve) => {
  let count = 0;
  const proto = WebGLRenderingContext.prototype;
  const real = {};
  for (const name of ['drawArrays', 'drawElements', 'clear']) {
    real[name] = proto[name];
    proto[name] = function (...args) {
      count += 1;
      return real[name].apply(this, args);
    };
  }
  const frame = Browser.mainLoop.currentFrameNumber;
  setTimeout(() => {
    Object.assign(proto, real);
    resolve({ draws: count, frames: Browser.mainLoop.currentFrameNumber - frame });
  }, ms);
}), ms);

// Where the hero of level 1 stands once he has walked from the door against the first block
// (taking a heart on his way).
const HERO_AT_BLOCK = { hero: [278, 368, 44, 52] };
const LOST_MESSAGE = 'The graphics were reset \u2014 reload to go on';

// A lost WebGL context stops the game with its message and a Reload button for as long as the
// browser keeps the context; given back, the game goes on where it stood, twice over.
async function lostContext(webFolder, artefacts) {
  const session = await page_tools.open(webFolder, artefacts, 'lost-context');
  const { page } = session;
  try {
    await page.goto(session.url + '?level=1');
    await session.waitForScreen('level', 'level 1', 15000);
    const start = await session.look(HERO_AT_BLOCK);
    await page.keyboard.down('d');
    await page_tools.sleep(2000);
    await page.keyboard.up('d');
    await page_tools.sleep(300);
    const before = await session.look(HERO_AT_BLOCK);
    session.check(page_tools.differ(start.heartText, before.heartText), 'the hero took no heart on his way');
    session.check(page_tools.differ(start.hero, before.hero), 'the hero did not walk to the block');
    await session.shot('web-bad-lost-context-before');
    const audioState = () => page.evaluate(() => {
      const audio = Module.SDL2 && Module.SDL2.audioContext;
      return audio ? audio.state : 'missing';
    });
    const playing = await audioState();
    for (const round of [1, 2]) {
      const failures = session.failures.length;
      await page.evaluate(() => {
        window.loseContext = document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context');
        window.loseContext.loseContext();
      });
      const text = await page_tools.waitFor('the message in the page', () => overlayText(page), 5000);
      session.check(text === LOST_MESSAGE, `the page says ${JSON.stringify(text)}`);
      const button = await page.$eval('#again', (b) => (b.hidden ? '' : b.textContent));
      session.check(button === 'Reload', `the button under the message is ${JSON.stringify(button)}`);
      // Until the browser gives the context back the game neither draws nor runs its frames,
      // and the message stays.
      const lost = await drawsIn(page, 1000);
      session.check(lost.draws === 0 && lost.frames === 0,
                    `the game made ${lost.draws} draw calls in ${lost.frames} frames after the context was lost`);
      session.check(await overlayText(page) === LOST_MESSAGE, 'the message went away with the context still lost');
      const silent = await audioState();
      session.check(silent === 'suspended', `the sound is ${silent} with the context lost`);
      if (round === 1) await session.shot('web-bad-lost-context');

      await page.evaluate(() => window.loseContext.restoreContext());
      await page_tools.waitFor('the message to go', async () => !await overlayText(page), 5000);
      const back = await drawsIn(page, 1000);
      session.check(back.draws > 0 && back.frames > 5,
                    `the game made ${back.draws} draw calls in ${back.frames} frames once the context came back`);
      await session.waitForScreen('level', 'the level again', 5000);
      const after = await session.look(HERO_AT_BLOCK);
      session.check(!page_tools.differ(before.heartText, after.heartText), 'the heart count changed');
      session.check(!page_tools.differ(before.hero, after.hero), 'the hero is not where he stood');
      const focused = await page.evaluate(() => document.activeElement === Module['canvas']);
      session.check(focused, 'the canvas lost the keyboard');
      const sound = await audioState();
      session.check(sound === playing, `the sound is ${sound} once the context came back, ${playing} before`);
      await session.shot(`web-bad-lost-context-restored-${round}`);
      if (session.failures.length > failures) break;
    }
  } finally {
    await session.close();
  }
  return session.failures.map((f) => `a lost context: ${f}`);
}

// The browser's full screen entered by the page's button, left by the browser itself (its
// Esc or F11, here document.exitFullscreen): the game's setting follows both, and one
// Alt+Enter then enters it again.
async function fullScreenLeftByTheBrowser(webFolder, artefacts) {
  const session = await page_tools.open(webFolder, artefacts, 'full-screen');
  const { page } = session;
  const setting = async () => (/FullScreen=(\d)/.exec(await page_tools.fileInPage(page, SETTINGS)) || [])[1];
  const isFull = () => page.evaluate(() => !!document.fullscreenElement);
  try {
    await page.goto(session.url + '?level=1');
    await session.waitForScreen('level', 'level 1', 15000);
    await page.click('header button.fullscreen');
    await page_tools.waitFor('full screen, and FullScreen=1 saved', async () => await isFull() && await setting() === '1',
                             5000);
    await page.evaluate(() => document.exitFullscreen());
    await page_tools.waitFor('FullScreen=0 saved once the browser left', async () => await setting() === '0', 5000);
    await page.keyboard.down('Alt');
    await session.press('Enter');
    await page.keyboard.up('Alt');
    await page_tools.waitFor('full screen again after one Alt+Enter', async () => await isFull() && await setting() === '1',
                             5000);
    await session.shot('web-bad-full-screen');
  } finally {
    await session.close();
  }
  return session.failures.map((f) => `full screen: ${f}`);
}

// An address the game cannot use starts the game all the same, with a notice line at the
// top of the screen, never the command line's usage.
const ADDRESS_CASES = ['?level=abc', '?edit=x', '?level=2&edit=3'];

async function badAddress(webFolder, artefacts, query) {
  const session = await page_tools.open(webFolder, artefacts, 'address');
  const { page } = session;
  try {
    await page.goto(session.url + query);
    await page_tools.waitFor('the notice line at the top', async () =>
      (await session.look({ noticeLine: [0, 0, 640, 18] })).noticeLine.bright > 0.02, 15000);
    await session.waitForScreen('intro', 'the game\'s first screen', 15000);
    session.check(!await overlayText(page), `the page shows ${JSON.stringify(await overlayText(page))}`);
    session.check(!session.log.some((line) => /usage:/.test(line)), 'the usage was printed');
    await session.shot(`web-bad-address-${query.replace(/[^a-z0-9]+/gi, '-')}`);
  } finally {
    await session.close();
  }
  return session.failures.map((f) => `${query}: ${f}`);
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
    ['a lost context, kept and given back', () => lostContext(webFolder, artefacts)],
    ['full screen left by the browser', () => fullScreenLeftByTheBrowser(webFolder, artefacts)],
    ...ADDRESS_CASES.map((query) => [query, () => badAddress(webFolder, artefacts, query)]),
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
  return page_tools.report(failures, 'browser bad input: broken packs, a lost context, bad addresses, no IndexedDB, gamepads: ok');
}

page_tools.run(main);
