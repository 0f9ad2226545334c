// The browser page's first load over a slow link: headless Chromium throttles its network to
// 1.6 Mbit/s down (and up) with 150 ms of latency, the page is opened in a fresh profile (no
// cache) from web/serve.py, and the time until the intro is drawn is taken, with the bytes
// that crossed the link. Each run is a new browser; the median of the runs is printed.
//   node web_first_load.js WEB_BUILD_FOLDER [--runs N]
'use strict';
const tools = require('../tests/web/page_tools.js');

const DOWN_BITS_PER_SECOND = 1.6e6;
const LATENCY_MS = 150;

async function once(folder) {
  const session = await tools.open(folder, require('os').tmpdir(), 'first-load');
  try {
    const cdp = await session.page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: LATENCY_MS,
      downloadThroughput: DOWN_BITS_PER_SECOND / 8, uploadThroughput: DOWN_BITS_PER_SECOND / 8,
    });
    const sizes = new Map();
    cdp.on('Network.loadingFinished', (event) => sizes.set(event.requestId, event.encodedDataLength));
    const started = Date.now();
    await session.page.goto(session.url);
    await session.waitForScreen('intro', 'the intro', 120000);
    const ms = Date.now() - started;
    const bytes = [...sizes.values()].reduce((a, b) => a + b, 0);
    return { ms, bytes };
  } finally {
    await session.close();
  }
}

async function main() {
  const args = process.argv.slice(2);
  const folder = args.find((a) => !a.startsWith('--')) || 'build-web';
  const runsAt = args.indexOf('--runs');
  const runs = runsAt >= 0 ? Number(args[runsAt + 1]) : 3;
  const results = [];
  for (let i = 0; i < runs; ++i) {
    const r = await once(folder);
    console.log(`run ${i + 1}: the intro after ${(r.ms / 1000).toFixed(2)} s, ${r.bytes} bytes over the link`);
    results.push(r);
  }
  results.sort((a, b) => a.ms - b.ms);
  const median = results[Math.floor(results.length / 2)];
  console.log(`first load at ${DOWN_BITS_PER_SECOND / 1e6} Mbit/s and ${LATENCY_MS} ms: the intro after ` +
              `${(median.ms / 1000).toFixed(2)} s (median of ${runs}), ${median.bytes} bytes`);
  return 0;
}

tools.run(main);
