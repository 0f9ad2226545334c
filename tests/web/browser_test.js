#!/usr/bin/env node
// The browser build in headless Chromium: the page loads from a local server, the first key
// lets the sound play, Esc skips the intro, the hero walks into the New Game door, level 1 is
// drawn with its HUD, the sight follows the pointer through the letterbox, Print Screen
// downloads a BMP, walking on takes the first heart and is heard, and after a reload the menu
// comes straight back (the settings kept in IndexedDB) and the Continue door leads into
// level 1 again; a window smaller than 640 x 480 still shows the whole screen, scaled down
// smoothly; the tab's title stays "Grimhollow". Any console error or warning but the
// known ones fails the test. Screenshots are kept in the artefact folder.
//
// Usage: browser_test.js WEB_BUILD_FOLDER ARTEFACT_FOLDER
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const page_tools = require('./page_tools');

const USER_FOLDER = '/home/web_user/.config/Grimhollow';
const SETTINGS = USER_FOLDER + '/Settings.ini';

// Walks from the menu's spawn point up to the Continue door, in 16 ms ticks: a jump after 48
// to 92 ticks of walking, held 6 to 14 ticks and followed by 24 to 44 more, lands in that door;
// without a level to continue the same walk stays in the menu, so reaching a level proves the
// Continue door opened. The keys are held long enough to outlast a slow frame, since the game
// reads them once a frame.
const WALK_BEFORE_JUMP_TICKS = 72;
const JUMP_TICKS = 10;
const WALK_AFTER_JUMP_TICKS = 34;
const TICK_MS = 16;
// Where the pointer is put, in screen units: open wall in level 1, far from the hero.
const SIGHT_AT = [560, 80];

const settings = (page) => page_tools.fileInPage(page, SETTINGS);

// The settings file as IndexedDB holds it, which is what a reload finds.
const storedSettings = (page) => page_tools.storedFile(page, USER_FOLDER, SETTINGS);

async function audioState(page) {
  return page.evaluate(() => {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    return context ? context.state : 'none';
  });
}

// Keeps the loudest sample the audio device has played from now on, in window.loudest.
async function listenToSound(page) {
  return page.evaluate(() => {
    const node = Module.SDL2 && Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode;
    if (!node || !node.onaudioprocess) return false;
    const play = node.onaudioprocess;
    window.loudest = 0;
    node.onaudioprocess = (event) => {
      play(event);
      const samples = event.outputBuffer.getChannelData(0);
      for (let i = 0; i < samples.length; ++i) window.loudest = Math.max(window.loudest, Math.abs(samples[i]));
    };
    return true;
  });
}

const loudestSound = (page) => page.evaluate(() => window.loudest);

async function main() {
  const { code, webFolder, artefacts } = page_tools.testFolders('browser_test.js');
  if (code) return code;
  const session = await page_tools.open(webFolder, artefacts, 'browser');
  const { page, check, step } = session;
  try {
    step('first load: the intro');
    const loaded = Date.now();
    await page.goto(session.url + '?fps');
    await session.waitForScreen('intro', 'the intro drawn', 15000);
    console.log(`the intro is drawn ${Date.now() - loaded} ms after the page started loading`);
    await session.shot('web-1-intro');
    // Browsers hold a page's sound until the player presses a key or clicks; headless Chromium
    // does not, so the test holds it as they would and the first key must let it go.
    await page_tools.waitFor('the audio device open', async () => await audioState(page) !== 'none', 5000);
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    check(await audioState(page) === 'suspended', 'the audio context did not stop');

    step('Esc twice: the about screen, then the menu');
    await session.press('Escape');
    await page_tools.waitFor('the audio context resumed by the first key',
                             async () => await audioState(page) === 'running', 5000);
    await session.waitForScreen('about', 'the about screen', 15000);
    await session.shot('web-2-about');
    await session.press('Escape');
    await page_tools.waitFor('ShowIntro=0 saved at the intro\'s end',
                             async () => /ShowIntro=0/.test(await settings(page)), 10000);
    await session.waitForScreen('menu', 'the menu ready (the magazine loaded)', 15000);
    await session.shot('web-3-menu');

    step('walking right into the New Game door');
    await page.keyboard.down('KeyD');
    await page_tools.waitFor('LastLevel=1 saved by the New Game door',
                             async () => /LastLevel=1/.test(await settings(page)), 15000);
    await page.keyboard.up('KeyD');
    await session.waitForScreen('level', 'level 1 with its HUD', 15000);
    const before = await session.look();
    check(before.playArea.mean > 20 && before.playArea.spread > 10,
          `level 1 looks empty: ${JSON.stringify(before.playArea)}`);
    await session.shot('web-4-level1');

    step('the sight follows the pointer through the letterbox; Print Screen downloads the picture');
    await session.pointAt(SIGHT_AT[0], SIGHT_AT[1]);
    await session.waitForScreen('level', 'level 1 still', 5000);
    await page_tools.waitFor('the sight where the pointer is',
                             async () => (await session.look()).sight.green > 0.05, 5000);
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'grimhollow-downloads-'));
    try {
      const cdp = await page.createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
      await session.press('F12');
      const picture = await page_tools.waitFor('the screenshot downloaded', async () =>
        fs.readdirSync(downloads).find((name) => /^Grimhollow .*\.bmp$/.test(name)), 10000);
      const bytes = fs.readFileSync(path.join(downloads, picture));
      check(bytes.subarray(0, 2).toString() === 'BM' && bytes.length > 640 * 480 * 3,
            `the download ${picture} is no screenshot (${bytes.length} bytes)`);
    } finally {
      fs.rmSync(downloads, { recursive: true, force: true });
    }

    step('walking on takes the first heart, and it is heard');
    check(await listenToSound(page), 'SDL\'s audio node was not found');
    await page.keyboard.down('KeyD');
    const taken = await page_tools.waitFor('the heart counter changed', async () => {
      const now = await session.look();
      return now.kind === 'level' && page_tools.differ(now.heartText, before.heartText) ? now : null;
    }, 10000);
    await page.keyboard.up('KeyD');
    check(taken.kind === 'level', 'the heart ended the level');
    await page_tools.waitFor('sound from the page', async () => await loudestSound(page) > 0.05, 3000);
    await session.shot('web-5-heart');

    step('reload: the settings come back from IndexedDB');
    await page_tools.waitFor('the settings synced to IndexedDB',
                             async () => /LastLevel=1/.test(await storedSettings(page)), 10000);
    const reloaded = Date.now();
    await page.reload();
    await session.waitForScreen(['menu', 'menu-starting'], 'the menu drawn without the intro', 15000);
    session.figures.timeToMenuMs = Date.now() - reloaded;
    console.log(`the menu is drawn ${session.figures.timeToMenuMs} ms after the reload started`);
    const kept = await settings(page);
    check(/ShowIntro=0/.test(kept) && /LastLevel=1/.test(kept), `the reload lost the settings: ${JSON.stringify(kept)}`);
    await session.waitForScreen('menu', 'the menu ready', 15000);
    session.figures.fps = await page_tools.frameRate(page, 3000);
    console.log(`frame rate in the menu: ${session.figures.fps.toFixed(1)} frames per second`);
    await session.shot('web-6-menu-again');

    step('the Continue door leads back into level 1');
    await page.keyboard.down('KeyD');
    await page_tools.sleep(WALK_BEFORE_JUMP_TICKS * TICK_MS);
    await page.keyboard.down('KeyW');
    await page_tools.sleep(JUMP_TICKS * TICK_MS);
    await page.keyboard.up('KeyW');
    await page_tools.sleep(WALK_AFTER_JUMP_TICKS * TICK_MS);
    await page.keyboard.up('KeyD');
    await session.waitForScreen('level', 'level 1 again', 15000);
    await session.shot('web-7-continued');
    check(/LastLevel=1/.test(await settings(page)), 'Continue changed the level kept');
    step('a window smaller than the game: its whole screen, scaled down smoothly');
    await page.setViewport({ width: 500, height: 400 });
    const small = await page_tools.waitFor('the canvas fitted to the small window', () => page.$eval('#canvas', (c) =>
      (c.clientHeight < 480 && Math.abs(c.width / c.height - c.clientWidth / c.clientHeight) < 0.02
        ? [c.width, c.height, c.className] : null)), 5000);
    check(small[2] === 'smooth', `the small picture is scaled ${JSON.stringify(small[2])}`);
    check(Math.min(small[0] - 640, small[1] - 480) >= 0 && Math.min(small[0] - 640, small[1] - 480) <= 1,
          `the canvas is ${small[0]} x ${small[1]}, not just large enough for 640 x 480`);
    await session.waitForScreen('level', 'level 1 in the small window', 5000);
    await session.shot('web-8-small-window');
    // The frame rate shows in the page's own counter, never in the tab's title.
    const title = await page.title();
    check(title === 'Grimhollow', `the title reads ${JSON.stringify(title)}`);
  } finally {
    await session.close();
  }
  return page_tools.report(session.failures, 'browser: intro, menu, New Game, level 1 and its HUD, a heart, reload and Continue: ok');
}

page_tools.run(main);
