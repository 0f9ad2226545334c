#!/usr/bin/env node
// The browser build on a phone held sideways (844 x 390 CSS pixels at density 2, a touch
// screen emulated through the DevTools protocol): the canvas has the device's pixels, taps
// move through the intro and the about screen, the touch pad walks the hero into the New Game
// door, a tap on the picture fires, the pause button, the options by tap and the pause
// screen's Continue work, walking on takes the first heart (the HUD changes, LastLevel=1 is
// saved), and the first key hides the controls again; in the editor a finger chooses from the palette and paints, and
// the Save and Play buttons save the level and play it; held upright, the page asks to turn
// the phone. Screenshots are kept in the artefact folder.
//
// Usage: touch_test.js WEB_BUILD_FOLDER ARTEFACT_FOLDER
'use strict';
const page_tools = require('./page_tools');

const USER_FOLDER = '/home/web_user/.config/Grimhollow';
const SETTINGS = USER_FOLDER + '/Settings.ini';
const PHONE = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// The controls in CSS pixels of this phone, where the layout puts them: the pad in the left
// bar (three buttons of 48 across, its lowest row 8 above the bottom), reload and pause in
// the right bar.
const PAD = { size: 48, left: 9, bottom: 382 };
const padButton = (column, row) => [PAD.left + PAD.size * column + PAD.size / 2,
                                    PAD.bottom - PAD.size * (3 - row) + PAD.size / 2];
const WALK_RIGHT = padButton(2, 1);
const PAUSE = [763, 8 + 36];
const CONTINUE_ROW = 0, OPTIONS_ROW = 2;  // the pause screen's buttons: Continue, Menu, Options, Edit
// Two rows of the options in the game's 640 x 480 units: the music volume's and Back.
const MUSIC_ROW = [317, 135], BACK_ROW = [317, 331];
// The editor's Save and Play buttons, where reload and pause stand in a level.
const SAVE = [763, 390 - 8 - 36];
const PLAY = PAUSE;
// The picture: 520 x 390 CSS pixels from x 162; a point of the game's 640 x 480 screen on it.
const onPicture = (x, y) => [162 + x * 520 / 640, y * 390 / 480];
// The editor's palette: rows of 18 units from y 20 in the column from x 480.
const PALETTE_X = 560, PALETTE_TOP = 20, PALETTE_STEP = 18;
const PALETTE = { rock: 1, heart: 6, spawn: 7 };
// The left bar around the pad, in CSS pixels.
const LEFT_BAR = { x: 0, y: 200, width: 160, height: 190 };

// The mean brightness (0 to 255) of a part of the page as the screen shows it.
async function meanOfClip(page, clip) {
  const png = await page.screenshot({ clip, encoding: 'base64' });
  return page.evaluate((png) => new Promise((resolve, reject) => {
    const image = new Image();
    image.onerror = () => reject(new Error('the screenshot did not decode'));
    image.onload = () => {
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const data = context.getImageData(0, 0, image.width, image.height).data;
      let sum = 0;
      for (let i = 0; i < data.length; i += 4) sum += (data[i] + data[i + 1] + data[i + 2]) / 3;
      resolve(sum / (data.length / 4));
    };
    image.src = 'data:image/png;base64,' + png;
  }), png);
}

// A page of its own on the phone, with its fingers: Touch sends the points down now (an empty
// list lifts them all), Tap holds one for Ms (long enough for a slow frame to see it).
async function phone(webFolder, artefacts, name) {
  const session = await page_tools.open(webFolder, artefacts, name, PHONE);
  const cdp = await session.page.createCDPSession();
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 10 });
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y, id]) => ({ x, y, id })),
  });
  const tap = async (x, y, ms = 120) => {
    await touch('touchStart', [[x, y, 1]]);
    await page_tools.sleep(ms);
    await touch('touchEnd', []);
  };
  return { session, touch, tap };
}

async function editorByTouch(webFolder, artefacts) {
  const { session, touch, tap } = await phone(webFolder, artefacts, 'touch-editor');
  const { page, check, step } = session;
  try {
    step('the editor by touch: the palette, a finger painting, Save and Play');
    await page.goto(session.url + '?edit=99');
    await page_tools.waitFor('the editor drawn', async () => (await session.look()).whole.spread > 10, 15000);
    const choose = (row) => tap(...onPicture(PALETTE_X, PALETTE_TOP + PALETTE_STEP * row + PALETTE_STEP / 2), 150);
    const cell = (column, row) => onPicture(column * 32 + 16, row * 32 + 16);
    await choose(PALETTE.spawn);
    await tap(...cell(3, 13), 150);
    await choose(PALETTE.rock);
    await touch('touchStart', [[...cell(5, 10), 5]]);
    for (let column = 5; column <= 9; ++column) {
      await page_tools.sleep(120);
      await touch('touchMove', [[...cell(column, 10), 5]]);
    }
    await page_tools.sleep(120);
    await touch('touchEnd', []);
    await choose(PALETTE.heart);
    await tap(...cell(10, 13), 150);
    await session.shot('web-touch-6-editor');
    await tap(SAVE[0], SAVE[1], 150);
    const saved = await page_tools.waitFor('Level99 saved by the Save button',
                                           () => page_tools.fileInPage(page, USER_FOLDER + '/mods/Level99'), 5000);
    const grid = saved.split(/\r?\n/);
    check(grid[10] === '#....#####.........#' && grid[13] === '#..@......*........#',
          `the level saved by touch is not the one painted:\n${saved}`);
    await tap(PLAY[0], PLAY[1], 150);
    await session.waitForScreen('level', 'the play test started by the Play button', 15000);
    await session.shot('web-touch-7-play-test');

  } finally {
    await session.close();
  }
  return session.failures;
}

async function main() {
  const { code, webFolder, artefacts } = page_tools.testFolders('touch_test.js');
  if (code) return code;
  const { session, touch, tap } = await phone(webFolder, artefacts, 'touch');
  const { page, check, step } = session;
  const settings = () => page_tools.fileInPage(page, SETTINGS);
  try {

    // A software WebGL (as here) draws the picture at its own 640 x 480 and the browser scales
    // the canvas up with nearest pixels; 844 x 390 at a ratio of 2 is 1.625 times, no whole factor.
    step('the canvas holds the picture\'s own pixels, scaled up sharp to the phone\'s height');
    await page.goto(session.url + '?fps');
    await session.waitForScreen('intro', 'the intro', 20000);
    const size = await page.$eval('#canvas', (c) =>
      [c.width, c.height, c.clientWidth, c.clientHeight, getComputedStyle(c).imageRendering]);
    check(size[1] === 480 && Math.abs(size[0] - Math.floor(2 * PHONE.width / 1.625)) <= 1 &&
          Math.abs(size[3] - PHONE.height) <= 1 && size[4] === 'pixelated', `the canvas is ${size}`);
    check(await page.$eval('header', (e) => getComputedStyle(e).display) === 'none',
          'the header still takes part of the phone\'s height');

    step('a tap moves on from the intro, another from the about screen');
    await page_tools.sleep(500);
    await tap(420, 200);
    await session.waitForScreen('about', 'the about screen after a tap', 15000);
    await session.shot('web-touch-1-about');
    await tap(420, 200);
    await page_tools.waitFor('ShowIntro=0 saved', async () => /ShowIntro=0/.test(await settings()), 10000);
    await session.waitForScreen('menu', 'the menu', 15000);

    step('the pad walks the hero into the New Game door');
    await touch('touchStart', [[WALK_RIGHT[0], WALK_RIGHT[1], 2]]);
    await session.shot('web-touch-2-menu');
    await page_tools.waitFor('LastLevel=1 saved by the New Game door', async () => /LastLevel=1/.test(await settings()),
                             15000);
    await touch('touchEnd', []);
    const before = await session.waitForScreen('level', 'level 1', 15000);

    step('a tap on the picture fires one shot');
    await tap(600, 120, 60);
    await page_tools.waitFor('a shell gone from the magazine', async () => {
      const now = await session.look();
      return now.magazine.red < before.magazine.red - 0.02 ? now : null;
    }, 5000);
    await session.shot('web-touch-3-fired');

    step('the pause button and the pause screen\'s Continue');
    await tap(PAUSE[0], PAUSE[1]);
    // The help over the dimmed level: the HUD is no longer the level's.
    await page_tools.waitFor('the pause screen', async () => (await session.look()).kind !== 'level', 5000);
    await session.shot('web-touch-4-pause');
    // The buttons stand in a column in the right bar, centred on the height.
    const buttons = 4, side = 72, gap = 8;
    const top = (390 - buttons * side - (buttons - 1) * gap) / 2;
    const button = (row) => [PAUSE[0], top + row * (side + gap) + side / 2];

    step('the pause screen\'s Options button; a tap on a row of the options changes it, Back leaves');
    const music = async () => (/Music=(\d+)/.exec(await settings()) || [])[1];
    const musicBefore = await music();
    await tap(...button(OPTIONS_ROW), 150);
    await page_tools.sleep(500);
    await tap(...onPicture(...MUSIC_ROW), 150);
    await page_tools.waitFor('the music volume changed by a tap', async () => await music() !== musicBefore, 5000);
    await session.shot('web-touch-4b-options');
    await tap(...onPicture(...BACK_ROW), 150);
    // Esc (and so Continue) answers a second after it opened the pause screen, not sooner.
    await page_tools.sleep(1100);
    await tap(...button(CONTINUE_ROW));
    await session.waitForScreen('level', 'level 1 again after Continue', 5000);

    step('walking on with the pad takes the first heart, while a second finger aims');
    // Both fingers at once; the aiming one fires, whose recoil would hold the hero back, so it
    // lets go after a moment while the thumb walks on.
    await touch('touchStart', [[WALK_RIGHT[0], WALK_RIGHT[1], 3], [700, 100, 4]]);
    await page_tools.sleep(300);
    await touch('touchMove', [[WALK_RIGHT[0], WALK_RIGHT[1], 3]]);
    const taken = await page_tools.waitFor('the heart counter changed', async () => {
      const now = await session.look();
      return page_tools.differ(now.heartText, before.heartText) ? now : null;
    }, 10000);
    await touch('touchEnd', []);
    // The HUD's heart icon, not the screen's kind, tells that the level goes on: on a slow
    // machine the aiming finger may fire the magazine empty, and the kind needs it loaded.
    check(taken.heartIcon.red > 0.2, `the heart ended the level: the screen is ${taken.kind}`);
    await session.shot('web-touch-5-heart');
    check(/LastLevel=1/.test(await settings()), 'LastLevel=1 is not saved');
    session.figures.fps = await page_tools.frameRate(page, 3000);
    console.log(`frame rate on the phone (a canvas of ${size[0]} x ${size[1]} pixels): ${session.figures.fps} frames per second`);

    step('a key hides the controls');
    check(await meanOfClip(page, LEFT_BAR) > 5, 'the pad is not drawn in the left bar');
    await session.press('KeyD');
    await page_tools.waitFor('the pad hidden', async () => await meanOfClip(page, LEFT_BAR) < 1, 5000);
    check(await page.title() === 'Grimhollow', `the title reads ${JSON.stringify(await page.title())}`);

    step('held upright, the page asks to turn the phone');
    await page.setViewport({ ...PHONE, width: PHONE.height, height: PHONE.width });
    await page_tools.waitFor('the request to turn the phone', () =>
      page.$eval('#turn', (e) => getComputedStyle(e).display !== 'none'), 5000);
    await session.shot('web-touch-6-upright');

    step('drawn straight at the canvas\'s size, the canvas has the phone\'s pixels');
    await page.setViewport(PHONE);
    await page.evaluate((file) => {
      const text = FS.readFile(file, { encoding: 'utf8' });
      FS.writeFile(file, /\[Window\]/.test(text) ? text.replace(/\[Window\]\r?\n/, '$&RenderScale=0\r\n')
                                                  : text + '\r\n[Window]\r\nRenderScale=0\r\n');
      Module.page.saveUserFiles();
    }, SETTINGS);
    await page_tools.waitFor('RenderScale=0 stored', async () =>
      /RenderScale=0/.test(await page_tools.storedFile(page, USER_FOLDER, SETTINGS)), 10000);
    await page.reload();
    const full = await page_tools.waitFor('the canvas at the phone\'s pixels', () => page.$eval('#canvas', (c) =>
      (c.width === 2 * c.clientWidth && c.height === 2 * c.clientHeight ? [c.width, c.height] : null)), 20000);
    check(full[0] === 2 * PHONE.width && full[1] === 2 * PHONE.height, `the canvas is ${full}`);
    await session.waitForScreen('menu', 'the menu drawn at the phone\'s pixels', 20000);
  } finally {
    await session.close();
  }
  const failures = session.failures.concat(await editorByTouch(webFolder, artefacts));
  return page_tools.report(failures,
                           'touch: intro, about screen, the pad into New Game, a shot, pause, a heart, the editor: ok');
}

page_tools.run(main);
