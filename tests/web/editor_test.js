#!/usr/bin/env node
// The level editor in the browser: ?edit=99 opens a new level 99 (one past the shipped ones),
// the mouse paints a spawn, a row of rock and a heart, the page asks before leaving while that
// is unsaved, Ctrl+S writes mods/Level99 and IndexedDB gets it, F5 starts a play test instead
// of reloading the page (the browser acts on none of the editor's keys and buttons but Esc),
// and after a reload ?edit=99 shows the saved level again. Any console error or warning but the known ones fails the test.
//
// Usage: editor_test.js WEB_BUILD_FOLDER ARTEFACT_FOLDER
'use strict';
const page_tools = require('./page_tools');

const USER_FOLDER = '/home/web_user/.config/Grimhollow';
const LEVEL_FILE = USER_FOLDER + '/mods/Level99';

// Screen points (in the game's 640 x 480 units) of the cells painted: a new level is 20 x 15
// cells of 32 units with rock around the edge, shown from its top-left corner.
const cellCentre = (column, row) => [column * 32 + 16, row * 32 + 16];
const SPAWN = cellCentre(3, 13);
const HEART = cellCentre(10, 13);
const ROCK_FROM = cellCentre(5, 10);
const ROCK_TO = cellCentre(9, 10);
// The row of rock as the screen shows it, and a point away from everything painted for the
// pointer to rest on while the level is looked at.
const ROCK_REGION = [5 * 32, 10 * 32, 5 * 32, 32];
const REST = cellCentre(14, 4);

// Whether the page would ask before being closed now, through its own beforeunload listener.
const asksBeforeLeaving = (page) => page.evaluate(() => {
  const event = new Event('beforeunload', { cancelable: true });
  window.dispatchEvent(event);
  return event.defaultPrevented;
});

// Keeps, for every key and button event from now on, whether the page stopped the browser's
// own action, as seen once every listener has run.
const watchDefaults = (page) => page.evaluate(() => {
  window.defaultsKept = [];
  for (const type of ['keydown', 'mousedown', 'contextmenu', 'wheel']) {
    window.addEventListener(type, (event) => {
      const what = event.code !== undefined ? event.code : `${type} ${event.button}`;
      window.defaultsKept.push({ type, what, prevented: event.defaultPrevented });
    });
  }
});

// Waits for Count frames of the page, each of which runs the game's loop once: the game reads
// the buttons once a frame, so a press, a move and a release each need frames of their own.
const frames = (page, count) => page.evaluate((count) => new Promise((resolve) => {
  let left = count;
  const next = () => (--left <= 0 ? resolve() : requestAnimationFrame(next));
  requestAnimationFrame(next);
}), count);

async function paint(session, key, from, to) {
  const { page } = session;
  await session.press(key);
  await session.pointAt(from[0], from[1]);
  await page.mouse.down();
  await frames(page, 4);
  if (to) {
    await session.pointAt(to[0], to[1]);
    await frames(page, 4);
  }
  await page.mouse.up();
  await frames(page, 4);
}

async function withControl(session, key) {
  await session.page.keyboard.down('Control');
  await session.press(key);
  await session.page.keyboard.up('Control');
}

async function openEditor(session) {
  const { page } = session;
  await page.goto(session.url + '?edit=99');
  await page_tools.waitFor('the game running', () => page.evaluate(
    () => document.getElementById('overlay').hidden && typeof FS !== 'undefined'), 15000);
  // The editor's level is drawn: its rock border left of the map and the palette at the right.
  return page_tools.waitFor('the editor drawn', async () => {
    const m = await session.look({ rock: ROCK_REGION });
    return m.kind !== 'black' && m.whole.spread > 10 ? m : null;
  }, 15000);
}

async function lookAtRock(session) {
  await session.pointAt(REST[0], REST[1]);
  await frames(session.page, 4);
  return session.look({ rock: ROCK_REGION });
}

async function main() {
  const { code, webFolder, artefacts } = page_tools.testFolders('editor_test.js');
  if (code) return code;
  const session = await page_tools.open(webFolder, artefacts, 'editor');
  const { page, check, step } = session;
  // The browser's leave prompts, and whether the test answers them by leaving.
  const prompts = [];
  let leave = true;
  page.on('dialog', async (dialog) => {
    prompts.push(dialog.type());
    await (leave ? dialog.accept() : dialog.dismiss());
  });
  try {
    step('?edit=99 opens the editor on a new level 99');
    await openEditor(session);
    const empty = await session.look({ rock: ROCK_REGION });
    check(await page_tools.fileInPage(page, LEVEL_FILE) === '', 'level 99 was there before the editor saved it');
    check(!await asksBeforeLeaving(page), 'the page asks before leaving with nothing edited');
    await session.shot('web-editor-1-new');

    step('painting a spawn, a row of rock and a heart');
    await paint(session, 'Digit8', SPAWN);
    await paint(session, 'Digit2', ROCK_FROM, ROCK_TO);
    await paint(session, 'Digit7', HEART);
    const painted = await lookAtRock(session);
    check(page_tools.differ(painted.rock, empty.rock), 'the row of rock is not drawn');
    await page_tools.waitFor('the page told of the unsaved edits', () => asksBeforeLeaving(page), 5000);
    await session.shot('web-editor-2-painted');

    step('Ctrl+S saves mods/Level99 into IndexedDB');
    await watchDefaults(page);
    await withControl(session, 'KeyS');
    const saved = await page_tools.waitFor('Level99 in the mod folder', () => page_tools.fileInPage(page, LEVEL_FILE), 5000);
    const grid = saved.split(/\r?\n/);
    check(grid[10] === '#....#####.........#' && grid[13] === '#..@......*........#',
          `the saved level is not the one painted:\n${saved}`);
    const stored = await page_tools.waitFor('Level99 synced to IndexedDB', () => page_tools.storedFile(page, USER_FOLDER, LEVEL_FILE), 10000);
    check(stored === saved, 'IndexedDB holds another Level99 than the one saved');
    await page_tools.waitFor('the leave warning gone once saved', async () => !await asksBeforeLeaving(page), 5000);

    step('F5 plays the level and the page stays');
    await page.evaluate(() => { window.notReloaded = true; });
    await session.press('F5');
    await session.waitForScreen('level', 'the play test with its HUD', 15000);
    await session.shot('web-editor-3-play-test');
    check(await page.evaluate(() => window.notReloaded === true), 'F5 reloaded the page');
    // Each of the editor's keys and buttons, and whether the browser may act on it.
    await session.press('Escape');
    await page_tools.waitFor('the editor back after the play test',
                             async () => (await session.look()).kind !== 'level', 15000);
    for (const key of ['F1', 'F1', 'Tab', 'Tab', 'F6', 'F6', 'Delete', 'Space']) {
      await session.press(key);
      await frames(page, 4);
    }
    await withControl(session, 'KeyP');
    await session.pointAt(REST[0], REST[1]);
    await page.mouse.down({ button: 'middle' });
    await page.mouse.up({ button: 'middle' });
    await page.mouse.down({ button: 'right' });
    await page.mouse.up({ button: 'right' });
    await page.mouse.wheel({ deltaY: 120 });
    const kept = await page.evaluate(() => window.defaultsKept);
    const expected = [
      ['keydown', 'F5', true], ['keydown', 'KeyS', true], ['keydown', 'Tab', true], ['keydown', 'F1', true],
      ['keydown', 'F6', true], ['keydown', 'KeyP', true], ['keydown', 'Delete', true], ['keydown', 'Space', true],
      ['keydown', 'Escape', false],
      ['mousedown', 'mousedown 1', true], ['contextmenu', 'contextmenu 2', true], ['wheel', 'wheel 0', true],
    ];
    for (const [type, what, prevented] of expected) {
      const seen = kept.filter((entry) => entry.type === type && entry.what === what);
      check(seen.length > 0, `no ${type} event for ${what} was seen`);
      for (const entry of seen) {
        check(entry.prevented === prevented,
              `the browser ${prevented ? 'may act' : 'may not act'} on ${what} (${type}) in the editor`);
      }
    }
    await session.shot('web-editor-4-keys');

    step('an edit not saved: a reload asks first, and staying keeps the page');
    await paint(session, 'Digit2', REST);
    await page_tools.waitFor('the page told of the unsaved edit', () => asksBeforeLeaving(page), 5000);
    leave = false;
    await page.evaluate(() => { window.notReloaded = true; });
    await page.evaluate(() => window.location.reload());
    await page_tools.waitFor('the leave prompt', async () => prompts.length > 0, 5000);
    await frames(page, 4);
    check(prompts[0] === 'beforeunload', `the reload asked with a ${prompts[0]} dialog`);
    check(await page.evaluate(() => window.notReloaded === true), 'the page reloaded though the player stayed');

    step('a reload with ?edit=99 brings the saved level back, without the edit not saved');
    leave = true;
    await openEditor(session);
    check(prompts.length === 2, `the reload that left asked ${prompts.length - 1} times`);
    check(await page_tools.fileInPage(page, LEVEL_FILE) === saved, 'the reload lost the saved Level99');
    const after = await lookAtRock(session);
    check(!page_tools.differ(after.rock, painted.rock) && page_tools.differ(after.rock, empty.rock),
          'the editor does not show the saved row of rock after the reload');
    await session.shot('web-editor-5-reloaded');
  } finally {
    await session.close();
  }
  return page_tools.report(session.failures, 'editor: ?edit=99, painting, Ctrl+S into IndexedDB, F5 playing, the keys kept, the reload: ok');
}

page_tools.run(main);
