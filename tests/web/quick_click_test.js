#!/usr/bin/env node
// Presses shorter than a frame in the browser build: a mouse button pressed and let go with
// no time between (0 ms, both events reach the page before the next frame) moves on from the
// about screen, fires one shot each in level 1, and a 0 ms R reloads the magazine; entering
// the level has saved LastLevel=1 at once (in the page's files and in IndexedDB).
// Screenshots are kept in the artefact folder.
//
// Usage: quick_click_test.js WEB_BUILD_FOLDER ARTEFACT_FOLDER
'use strict';
const page_tools = require('./page_tools');

const USER_FOLDER = '/home/web_user/.config/Grimhollow';
const SETTINGS = USER_FOLDER + '/Settings.ini';
// Open wall in level 1, far from the hero: a shot there leaves the muzzle.
const AIM = [560, 80];

async function main() {
  const { code, webFolder, artefacts } = page_tools.testFolders('quick_click_test.js');
  if (code) return code;
  const session = await page_tools.open(webFolder, artefacts, 'quick-click');
  const { page, check, step } = session;
  try {
    // Press and release in one go: nothing awaited between them but the events themselves.
    const quickClick = async () => {
      await page.mouse.down();
      await page.mouse.up();
    };
    const quickKey = async (key) => {
      await page.keyboard.down(key);
      await page.keyboard.up(key);
    };

    step('Esc leads to the about screen, a 0 ms click moves on from it');
    await page.goto(session.url);
    await session.waitForScreen('intro', 'the intro', 20000);
    await page_tools.sleep(500);
    await session.press('Escape');
    await session.waitForScreen('about', 'the about screen', 15000);
    await session.shot('web-quick-1-about');
    await session.pointAt(320, 240);
    await quickClick();
    await session.waitForScreen(['menu', 'menu-starting'], 'the menu after a 0 ms click', 15000);

    step('in level 1 three 0 ms clicks fire three shots');
    await page.goto(session.url + '?level=1');
    const full = await session.waitForScreen('level', 'level 1', 20000);
    await page_tools.waitFor('LastLevel=1 in the settings file', async () =>
      /LastLevel=1/.test(await page_tools.fileInPage(page, SETTINGS)), 5000);
    await page_tools.waitFor('LastLevel=1 in IndexedDB', async () =>
      /LastLevel=1/.test(await page_tools.storedFile(page, USER_FOLDER, SETTINGS)), 10000);
    await session.pointAt(...AIM);
    await page_tools.sleep(1500);  // the hero steps out of the door before he may fire
    for (let i = 0; i < 3; ++i) {
      await quickClick();
      await page_tools.sleep(900);  // past the shotgun's pump
    }
    const fired = await session.look();
    await session.shot('web-quick-2-three-shots');
    // Five shells of eight are left: the magazine's red shrinks to five eighths.
    const ratio = fired.magazine.red / full.magazine.red;
    check(ratio > 0.5 && ratio < 0.75, `after three 0 ms clicks the magazine holds ${(8 * ratio).toFixed(1)} of 8 shells`);
    session.figures.shellsAfterClicks = 8 * ratio;

    step('a 0 ms R reloads');
    await quickKey('KeyR');
    await page_tools.waitFor('the magazine full again', async () => {
      const now = await session.look();
      return now.magazine.red > full.magazine.red - 0.02 ? now : null;
    }, 5000);
    await session.shot('web-quick-3-reloaded');
  } finally {
    await session.close();
  }
  return page_tools.report(session.failures, 'quick clicks: the about screen, three shots, a reload, LastLevel=1: ok');
}

page_tools.run(main);
