#!/usr/bin/env node
// A shared level in the browser: a page opened with "#level=CODE" (the code scdpack share printed
// for a short corridor of a mod) installs the level into the page's settings folder as proven,
// asks once "Play the shared level ...?" on the Levels screen, Enter plays it, D held takes the
// hero to its exit and the exit comes back to the Levels screen with the best time kept in the
// level's folder; the address no longer holds the code, so a reload does not ask again; and a
// second level given to the page's file picker is installed beside it.
//
// Usage: shared_test.js WEB_BUILD_FOLDER ARTEFACT_FOLDER
'use strict';
const child_process = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const page_tools = require('./page_tools');

const USER_FOLDER = '/home/web_user/.config/Grimhollow';
const LEVELS = USER_FOLDER + '/Levels';
const CORRIDOR = [
  '####################',
  '#..................#',
  '#..................#',
  '#.@.....*.......x..#',
  '####################',
  'Width=20',
  'Height=5',
  '',
].join('\r\n');

// A package made the way a maker's script makes it; answers its file and its code.
function share(webFolder, artefacts, number, title) {
  const mod = fs.mkdtempSync(path.join(os.tmpdir(), 'grimhollow-share-'));
  fs.writeFileSync(path.join(mod, `Level${number}`), CORRIDOR);
  fs.writeFileSync(path.join(mod, `Level${number}.proof`), `# Seed=1\n# Level=${number}\n400 right\n`);
  const out = path.join(artefacts, `${title.replace(/ /g, '-')}.grimlevel`);
  // The tools lie in the native build beside the artefact folder.
  const scdpack = path.join(artefacts, '..', 'tools', 'scdpack');
  const code = child_process.execFileSync(scdpack, [
    'share', '--mod', mod, '--level', String(number), '--pack', path.join(webFolder, 'Grimhollow.scd'),
    '--title', title, '--author', 'Ann', out,
  ], { encoding: 'utf8', env: { ...process.env, APPDATA: mod } }).trim();
  fs.rmSync(mod, { recursive: true, force: true });
  return { file: out, code };
}

const installed = (page) => page.evaluate((folder) => {
  try {
    return FS.readdir(folder).filter((name) => /^[0-9a-f]{16}$/.test(name));
  } catch (e) {
    return [];
  }
}, LEVELS);

async function main() {
  const { code, webFolder, artefacts } = page_tools.testFolders('shared_test.js');
  if (code) return code;
  const first = share(webFolder, artefacts, 77, 'Long Hall');
  const second = share(webFolder, artefacts, 78, 'Short Hall');
  const session = await page_tools.open(webFolder, artefacts, 'shared');
  const { page, check, step } = session;
  // The game says on stderr (the console) where each level went.
  session.allow(/: installed "(Long|Short) Hall" in \/home\/web_user\/.config\/Grimhollow\/Levels\/[0-9a-f]{16}\/ \(proven, /);
  try {
    step('#level=CODE installs the shared level and asks to play it');
    await page.goto(session.url + '#level=' + encodeURIComponent(first.code));
    await page_tools.waitFor('the game running', () => page.evaluate(
      () => document.getElementById('overlay').hidden && typeof FS !== 'undefined'), 15000);
    const ids = await page_tools.waitFor('the level installed', async () => {
      const list = await installed(page);
      return list.length ? list : null;
    }, 15000);
    check(ids.length === 1, `installed: ${ids}`);
    const folder = `${LEVELS}/${ids[0]}`;
    const verdict = await page_tools.fileInPage(page, `${folder}/Check.ini`);
    check(/^Proven=[1-9]/.test(verdict), `the level is not proven: ${verdict}`);
    check(await page.evaluate(() => window.location.hash) === '', 'the address still holds the code');
    await page_tools.sleep(1000);
    await session.shot('web-shared-1-asked');

    step('Enter plays it, D takes the hero to the exit, the exit leads back');
    await session.press('Enter');
    await page_tools.sleep(800);
    await page.keyboard.down('KeyD');
    try {
      await page_tools.waitFor('the best time in the level\'s folder',
                               () => page_tools.fileInPage(page, `${folder}/Best.ini`), 30000);
    } finally {
      await page.keyboard.up('KeyD');
    }
    await page_tools.sleep(800);
    await session.shot('web-shared-2-back');
    check(/^Proven=/.test(await page_tools.storedFile(page, USER_FOLDER, `${folder}/Check.ini`)),
          'IndexedDB does not keep the installed level');
    const stored = await page_tools.waitFor('the best time kept in IndexedDB',
                                            () => page_tools.storedFile(page, USER_FOLDER, `${folder}/Best.ini`), 10000);
    check(/^Best=[1-9]/.test(stored), `IndexedDB keeps no best time: ${stored}`);

    step('a reload does not ask again; the file picker installs another level');
    await page.reload();
    await page_tools.waitFor('the game running again', () => page.evaluate(
      () => document.getElementById('overlay').hidden && typeof FS !== 'undefined'), 15000);
    const picker = await page.$('#open-level-file');
    await picker.uploadFile(second.file);
    await page_tools.waitFor('the second level installed', async () => (await installed(page)).length === 2, 15000);
    await page_tools.sleep(1000);
    await session.shot('web-shared-3-picked');
  } finally {
    await session.close();
  }
  return page_tools.report(session.failures, 'shared: #level= link installed, asked, played to its exit, file picker: ok');
}

page_tools.run(main);
