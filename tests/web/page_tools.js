// What the browser tests share: the page served from a local server (web/serve.py, as
// ./web.sh serve does), headless Chromium through puppeteer-core, the console watched, and the
// canvas read back in the game's own 640 x 480 units to tell its screens apart.
'use strict';
const child_process = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

// Warnings the page prints on every start and that say nothing is wrong: the GL 1.x emulation
// announcing itself, and Chromium's note on the audio node SDL's audio uses.
const KNOWN_WARNINGS = [
  'WARNING: using emscripten GL emulation. This is a collection of limited workarounds, do not expect it to work.',
  'WARNING: using emscripten GL emulation unsafe opts. If weirdness happens, try -s GL_UNSAFE_OPTS=0',
  'WARNING: using emscripten GL immediate mode emulation. This is very limited in what it supports',
  'The ScriptProcessorNode is deprecated. Use AudioWorkletNode instead. (https://bit.ly/audio-worklet)',
];

const SOURCE_DIR = path.resolve(__dirname, '..', '..');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls Probe until it answers something truthy and returns that; fails after TimeoutMs.
async function waitFor(what, probe, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const answer = await probe();
    if (answer) return answer;
    if (Date.now() > end) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
    await sleep(50);
  }
}

// Serves Folder on a free port of 127.0.0.1; resolves with the server process and its address.
function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = child_process.spawn('python3', [path.join(SOURCE_DIR, 'web', 'serve.py'), folder, '--port', '0'],
                                       { stdio: ['ignore', 'pipe', 'inherit'] });
    let output = '';
    server.stdout.on('data', (data) => {
      output += data;
      const address = /http:\/\/127\.0\.0\.1:\d+\//.exec(output);
      if (address) resolve({ server, url: address[0] });
    });
    server.on('exit', (code) => reject(new Error(`the page server ended (${code}): ${output}`)));
  });
}

function chromiumPath() {
  for (const candidate of [process.env.GRIMHOLLOW_CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser']) {
    if (candidate && fs.existsSync(candidate)) return candidate;
  }
  throw new Error('no chromium found (GRIMHOLLOW_CHROMIUM names one)');
}

// Chromium in a profile of its own, drawing WebGL in software, reaching out to nothing but
// the page (a closed network refuses its background connections, which then show as errors).
async function launch(profile, viewport) {
  const args = [
    '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', `--user-data-dir=${profile}`,
  ];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: chromiumPath(), headless: true, args, defaultViewport: viewport || { width: 1280, height: 900 },
  });
}

// Luminance statistics and pixel classes of a few regions of the game's screen, in its
// 640 x 480 units, from a PNG of the canvas (the letterbox taken off as the game draws it).
function measureInPage(png, regions) {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onerror = () => reject(new Error('the screenshot did not decode'));
    image.onload = () => {
      const scale = Math.min(image.width / 640, image.height / 480);
      const left = (image.width - 640 * scale) / 2;
      const top = (image.height - 480 * scale) / 2;
      const canvas = document.createElement('canvas');
      canvas.width = 640;
      canvas.height = 480;
      const context = canvas.getContext('2d', { willReadFrequently: true });
      context.imageSmoothingEnabled = false;
      context.drawImage(image, left, top, 640 * scale, 480 * scale, 0, 0, 640, 480);
      const result = {};
      for (const [name, [x, y, w, h]] of Object.entries(regions)) {
        const data = context.getImageData(x, y, w, h).data;
        const luma = [];
        let sum = 0, bright = 0, red = 0, green = 0;
        for (let i = 0; i < data.length; i += 4) {
          const [r, g, b] = [data[i], data[i + 1], data[i + 2]];
          const l = 0.299 * r + 0.587 * g + 0.114 * b;
          luma.push(Math.round(l));
          sum += l;
          if (l > 150) bright += 1;
          if (r > 80 && r > 2.5 * g && r > 2.5 * b) red += 1;
          if (g > 80 && g > 1.5 * r && g > 1.5 * b) green += 1;
        }
        const count = luma.length;
        const mean = sum / count;
        const spread = Math.sqrt(luma.reduce((s, l) => s + (l - mean) * (l - mean), 0) / count);
        result[name] = { mean, spread, bright: bright / count, red: red / count, green: green / count, luma };
      }
      resolve(result);
    };
    image.src = 'data:image/png;base64,' + png;
  });
}

// Where the screens differ, in screen units: the HUD's row (magazine, heart icon and count)
// and the menu's key line at the bottom, the about screen's logo, the intro's radio box.
const REGIONS = {
  whole: [0, 0, 640, 480],
  playArea: [0, 0, 640, 450],
  magazine: [8, 460, 54, 14],
  heartIcon: [76, 461, 12, 11],
  heartText: [92, 458, 26, 17],
  menuKeys: [420, 458, 140, 16],
  logo: [160, 50, 320, 60],
  bottom: [0, 430, 640, 50],
  sight: [552, 72, 16, 16],
};

// Which screen a measurement shows.
function classify(m) {
  if (m.whole.mean < 2) return 'black';
  const magazineLoaded = m.magazine.red > 0.2;
  if (m.heartIcon.red > 0.2 && magazineLoaded) return 'level';
  if (m.menuKeys.bright > 0.03 && m.heartIcon.red < 0.05) return magazineLoaded ? 'menu' : 'menu-starting';
  if (m.bottom.mean < 6 && m.logo.bright > 0.08) return 'about';
  if (m.bottom.mean > 10 && !magazineLoaded) return 'intro';
  return 'other';
}

function describe(m) {
  if (!m) return 'never read';
  const parts = Object.entries(m).filter(([, v]) => v && v.luma)
    .map(([name, v]) => `${name} mean ${v.mean.toFixed(1)} bright ${v.bright.toFixed(2)} red ${v.red.toFixed(2)}`);
  return `${m.kind} (${parts.join(', ')})`;
}

function differ(a, b) {
  let total = 0;
  for (let i = 0; i < a.luma.length; ++i) total += Math.abs(a.luma[i] - b.luma[i]);
  return total / a.luma.length > 8;
}

// The game's own frame count, which the page shows once a second when its address has ?fps
// (the title stays the game's name): the median over Ms.
async function frameRate(page, ms) {
  const samples = [];
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const fps = /(\d+) FPS/.exec(await page.$eval('#fps', (e) => e.textContent));
    if (fps) samples.push(Number(fps[1]));
    await sleep(250);
  }
  samples.sort((a, b) => a - b);
  return samples.length ? samples[Math.floor(samples.length / 2)] : 0;
}

// The web build folder and the artefact folder of a test's command line, checked: Code is 2
// for a wrong command line and 1 for a build that is not there (said on stderr), else 0.
function testFolders(script) {
  const [webFolder, artefacts] = process.argv.slice(2);
  if (!webFolder || !artefacts) {
    console.error(`usage: ${script} WEB_BUILD_FOLDER ARTEFACT_FOLDER`);
    return { code: 2 };
  }
  for (const file of ['index.html', 'index.js', 'index.wasm', 'Grimhollow.scd']) {
    if (!fs.existsSync(path.join(webFolder, file))) {
      console.error(`${path.join(webFolder, file)} is missing: ./web.sh builds the browser version`);
      return { code: 1 };
    }
  }
  fs.mkdirSync(artefacts, { recursive: true });
  return { code: 0, webFolder, artefacts };
}

// A file of the page's file system as the game sees it; '' when it is not there.
const fileInPage = (page, file) => page.evaluate((file) => {
  try {
    return FS.readFile(file, { encoding: 'utf8' });
  } catch (e) {
    return '';
  }
}, file);

// A file of the IndexedDB store the page keeps Folder in (IDBFS), which is what a reload
// finds; '' when it is not there.
async function storedFile(page, folder, file) {
  return page.evaluate((folder, file) => new Promise((resolve) => {
    const open = indexedDB.open(folder);
    open.onerror = () => resolve('');
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve('');
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(file);
      get.onerror = () => resolve('');
      get.onsuccess = () => {
        const entry = get.result;
        resolve(entry && entry.contents ? new TextDecoder().decode(entry.contents) : '');
        db.close();
      };
    };
  }), folder, file);
}

// Name marks the console log kept in the artefact folder; Viewport replaces the desktop
// window's 1280 x 900 (a phone's, with its pixel density and touch screen).
async function open(webFolder, artefacts, name, viewport) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'grimhollow-chromium-'));
  const { server, url } = await serve(webFolder);
  let browser;
  try {
    browser = await launch(profile, viewport);
  } catch (error) {
    server.kill();
    throw error;
  }
  const page = await browser.newPage();
  const session = {
    browser, page, url, failures: [], figures: {}, log: [], expected: [],
    // Console lines and failed requests matching Pattern are part of what is being tested.
    allow(pattern) {
      session.expected.push(pattern);
    },
    check(condition, message) {
      if (!condition) session.failures.push(message);
    },
    step(name) {
      console.log(`-- ${name}`);
    },
    // Extra: more regions to measure, by name.
    async look(extra = {}) {
      const canvas = await page.$('#canvas');
      const png = await canvas.screenshot({ encoding: 'base64' });
      const m = await page.evaluate(measureInPage, png, { ...REGIONS, ...extra });
      m.kind = classify(m);
      return m;
    },
    // Waits until the canvas shows one of Kinds; on a timeout the last look is described and
    // kept as a screenshot.
    async waitForScreen(kinds, what, timeoutMs) {
      let last = null;
      try {
        return await waitFor(what, async () => {
          last = await session.look();
          return [].concat(kinds).includes(last.kind) ? last : null;
        }, timeoutMs);
      } catch (error) {
        await session.shot(`web-timeout-${what.replace(/[^a-z0-9]+/gi, '-')}`);
        throw new Error(`${error.message}; the screen was ${describe(last)}`);
      }
    },
    // Moves the pointer to a point of the game's screen, through the letterbox around it.
    async pointAt(x, y) {
      const box = await (await page.$('#canvas')).boundingBox();
      const scale = Math.min(box.width / 640, box.height / 480);
      await page.mouse.move(box.x + (box.width - 640 * scale) / 2 + x * scale,
                            box.y + (box.height - 480 * scale) / 2 + y * scale, { steps: 4 });
    },
    async shot(name) {
      await page.screenshot({ path: path.join(artefacts, `${name}.png`) });
    },
    // A key held for a few frames, so that the game sees it down and then up even while
    // software rendering keeps the frame rate low.
    async press(key) {
      await page.keyboard.down(key);
      await sleep(150);
      await page.keyboard.up(key);
    },
    async close() {
      fs.writeFileSync(path.join(artefacts, `web-${name}-console.log`), session.log.join('\n') + '\n');
      await browser.close().catch(() => {});
      server.kill();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
  const fault = (text) => {
    if (!session.expected.some((pattern) => pattern.test(text))) session.failures.push(text);
  };
  page.on('console', (message) => {
    const text = message.text();
    session.log.push(`${message.type()}: ${text}`);
    if (['error', 'warn', 'warning', 'assert'].includes(message.type()) && !KNOWN_WARNINGS.includes(text)) {
      fault(`console ${message.type()}: ${text}`);
    }
  });
  page.on('pageerror', (error) => fault(`page error: ${error.message}`));
  page.on('requestfailed', (request) => fault(`request failed: ${request.url()}`));
  page.on('response', (response) => {
    if (response.status() >= 400) fault(`HTTP ${response.status()} for ${response.url()}`);
  });
  return session;
}

// A test's exit code: every failure on stderr and 1, or the summary and 0.
function report(failures, summary) {
  for (const failure of failures) console.error(`FAILED: ${failure}`);
  if (failures.length) return 1;
  console.log(summary);
  return 0;
}

// Runs a test's main and ends the process with its code; an exception fails the test.
function run(main) {
  main().then((code) => process.exit(code), (error) => {
    console.error(`FAILED: ${error && error.stack || error}`);
    process.exit(1);
  });
}

module.exports = {
  open, waitFor, sleep, differ, frameRate, testFolders, fileInPage, storedFile, report, run, KNOWN_WARNINGS,
};
