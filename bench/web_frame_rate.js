// The browser page's CPU cost per frame beside a bare WebGL page of the same canvas size, in
// headless Chromium drawing WebGL in software (SwiftShader), as the browser tests run it.
// Each subject (the bare page, the game's menu, a level) runs RUNS times: after a warm-up, the
// CPU time of the whole browser process tree (every renderer, GPU and browser process, from
// /proc) over 5 s is divided by the frames the page drew in them (counted with
// requestAnimationFrame). Medians of the runs are printed, with the ratio to the bare page.
//   node web_frame_rate.js WEB_BUILD_FOLDER [--runs N] [--level N]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const tools = require('../tests/web/page_tools.js');

const MEASURED_MS = 5000;
const TICKS = 100;  // USER_HZ, what /proc counts CPU time in

// Every process below Root (Root included).
function tree(root) {
  const parents = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch (e) { /* gone meanwhile */ }
  }
  const found = [root];
  for (let i = 0; i < found.length; ++i)
    for (const [pid, parent] of parents) if (parent === found[i]) found.push(pid);
  return found;
}

function cpuTicks(pids) {
  let ticks = 0;
  for (const pid of pids) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch (e) { /* gone meanwhile */ }
  }
  return ticks;
}

// Frames drawn and CPU ms per frame over MEASURED_MS.
async function measure(session) {
  const root = session.browser.process().pid;
  await session.page.evaluate(() => {
    window.benchFrames = 0;
    const count = () => { ++window.benchFrames; requestAnimationFrame(count); };
    requestAnimationFrame(count);
  });
  await tools.sleep(500);
  const framesBefore = await session.page.evaluate(() => window.benchFrames);
  const before = cpuTicks(tree(root));
  await tools.sleep(MEASURED_MS);
  const after = cpuTicks(tree(root));
  const frames = (await session.page.evaluate(() => window.benchFrames)) - framesBefore;
  const cpuMs = (after - before) * 1000 / TICKS;
  return { fps: frames * 1000 / MEASURED_MS, msPerFrame: frames > 0 ? cpuMs / frames : 0 };
}

// A page with one WebGL canvas of the game canvas's size on the page, with the device's pixels,
// that clears it and draws one quad a frame.
function barePage(width, height, cssWidth, cssHeight) {
  return `<!doctype html><html><body style="margin:0;background:#000">
<canvas id="c" width="${width}" height="${height}" style="width:${cssWidth}px;height:${cssHeight}px"></canvas>
<script>
const gl = document.getElementById('c').getContext('webgl', { antialias: false });
const vs = gl.createShader(gl.VERTEX_SHADER);
gl.shaderSource(vs, 'attribute vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }');
gl.compileShader(vs);
const fs = gl.createShader(gl.FRAGMENT_SHADER);
gl.shaderSource(fs, 'precision mediump float; void main() { gl_FragColor = vec4(0.6, 0.2, 0.1, 1.0); }');
gl.compileShader(fs);
const program = gl.createProgram();
gl.attachShader(program, vs);
gl.attachShader(program, fs);
gl.linkProgram(program);
gl.useProgram(program);
gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-0.1, -0.1, 0.1, -0.1, -0.1, 0.1, 0.1, 0.1]), gl.STATIC_DRAW);
gl.enableVertexAttribArray(0);
gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
function frame() {
  gl.clearColor(0, 0, 0, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
</script></body></html>`;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function main() {
  const args = process.argv.slice(2);
  const webFolder = args[0];
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i > 0 ? Number(args[i + 1]) : fallback;
  };
  const runs = option('--runs', 3), level = option('--level', 8);
  if (!webFolder || !fs.existsSync(path.join(webFolder, 'index.html'))) {
    console.error('usage: web_frame_rate.js WEB_BUILD_FOLDER [--runs N] [--level N] (./web.sh builds it)');
    return 2;
  }
  const artefacts = fs.mkdtempSync(path.join(os.tmpdir(), 'grimhollow-web-bench-'));
  const results = { bare: [], menu: [], level: [] };
  const load = () => os.loadavg().map((l) => l.toFixed(2)).join(' ');
  const loadBefore = load();
  let canvasSize = '', size = null;
  for (let run = 0; run < runs; ++run) {
    for (const subject of ['menu', 'level', 'bare']) {
      const session = await tools.open(webFolder, artefacts, `bench-${subject}`);
      try {
        await session.page.setViewport({ width: 1280, height: 1032 });
        if (subject === 'bare') {
          // A browser of its own: what the game's page left behind costs nothing here.
          await session.page.setContent(barePage(size.w, size.h, size.cw, size.ch));
          await tools.sleep(1500);
        } else {
          await session.page.goto(subject === 'level' ? `${session.url}?level=${level}` : session.url);
          await tools.sleep(4000);
          if (subject === 'menu') {
            // The intro, then the about screen: Esc passes both.
            await session.press('Escape');
            await tools.sleep(800);
            await session.press('Escape');
          }
          await tools.sleep(4000);  // the menu's door cutscene, the level's get-ready
          size = await session.page.evaluate(() => {
            const c = document.getElementById('canvas');
            const box = c.getBoundingClientRect();
            // A bare page's canvas has the device's pixels, whatever the game's holds.
            const ratio = window.devicePixelRatio || 1;
            return { w: Math.round(box.width * ratio), h: Math.round(box.height * ratio), cw: box.width,
                     ch: box.height, gw: c.width, gh: c.height };
          });
          canvasSize = `${size.w} x ${size.h} (the game's backing store: ${size.gw} x ${size.gh})`;
        }
        results[subject].push(await measure(session));
      } finally {
        await session.close();
      }
    }
  }
  fs.rmSync(artefacts, { recursive: true, force: true });
  console.log(`Medians of ${runs} runs, headless Chromium (SwiftShader WebGL), canvas ${canvasSize}`);
  console.log(`Load average before: ${loadBefore}, after: ${load()}`);
  const bareMs = median(results.bare.map((r) => r.msPerFrame));
  for (const [subject, rows] of Object.entries(results)) {
    const fps = median(rows.map((r) => r.fps)), ms = median(rows.map((r) => r.msPerFrame));
    const name = subject === 'level' ? `level ${level}` : subject;
    console.log(`${name.padEnd(10)} ${fps.toFixed(1).padStart(6)} FPS ${ms.toFixed(2).padStart(8)} CPU ms/frame   x${(ms / bareMs).toFixed(2)}`);
  }
  return 0;
}

main().then((code) => process.exit(code), (error) => {
  console.error(error && error.stack || error);
  process.exit(1);
});
