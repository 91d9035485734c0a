// The browser build's figures, in headless Chromium on SwiftShader:
//   download   what a first visit downloads, raw, gzip and brotli (the build's twins)
//   first frame  from the page's navigation to the game's first frame of the lock screen
//               (the median of three loads, each with an empty cache; then one tab loaded
//               and reloaded five times; then three cold loads on a phone's line)
//   shaping frame  while a finger sweeps the clamp against the clay: the time the game's
//               frame takes on the page's main thread (emscripten's main loop, from its
//               pre- to its post-hook) and the time between two animation frames (the
//               display's 60 Hz at most; more when drawing the frame takes longer)
//   memory     the WebAssembly memory after each of eight pots of the page's scripted
//               player (?autoplay=1&pots=8, played at 10 frames per frame shown): flat once
//               a reload has held two scenes at once
// Run on two cores as `taskset -c 0,1 node bench/web/bench_web.mjs build/web/web/site`
// (scripts/bench web does that).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { openGame } from '../web/tests/browser.mjs';

const site = process.argv[2] || 'build/web/web/site';
const only = process.argv[3];
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;

// What a first visit downloads: the page's files as served, each raw and as the server sends
// it compressed (the build's .gz and .br twins). The service worker's copies are revalidated,
// not downloaded again.
const kFirstVisit = ['index.html', 'pottery-page.js', 'pottery.js', 'pottery.wasm', 'pottery.data',
  'manifest.webmanifest', 'icon-192.png', 'service-worker.js'];
function download() {
  const total = [0, 0, 0];
  for (const name of kFirstVisit) {
    const sizes = ['', '.gz', '.br'].map((twin) => fs.statSync(path.join(site, name + twin)).size);
    sizes.forEach((size, i) => { total[i] += size; });
    const kib = (n) => (n / 1024).toFixed(0).padStart(6);
    console.log(`download  ${name.padEnd(20)} ${kib(sizes[0])} KiB  gzip ${kib(sizes[1])} KiB  brotli ${kib(sizes[2])} KiB`);
  }
  const mb = (n) => `${(n / 1e6).toFixed(2)} MB (${(n / 1048576).toFixed(2)} MiB)`;
  console.log(`download  total  raw ${mb(total[0])}, gzip ${mb(total[1])}, brotli ${mb(total[2])}`);
}

// The first frame: the page watches each animation frame for the game's frame count. Three
// cold loads (each an empty cache, a new browser), then one tab reloaded five times.
const watchForTheFirstFrame = () => {
  const watch = () => {
    if (window.Module && Module.calledRun) {
      const state = JSON.parse(Module.ccall('pottery_query', 'string', ['string'], ['state']));
      if (state && state.frames >= 1 && state.stage === 'LockScreen') {
        window.__firstFrame = performance.now();
        return;
      }
    }
    requestAnimationFrame(watch);
  };
  requestAnimationFrame(watch);
};
async function firstFrameOf(game) {
  await game.waitFor(() => game.page.evaluate(() => window.__firstFrame !== undefined), 30000, 'the first frame');
  return game.page.evaluate(() => window.__firstFrame);
}
async function firstFrame() {
  const times = [];
  for (let i = 0; i < 3; ++i) {
    const game = await openGame(site, { beforeLoad: (page) => page.evaluateOnNewDocument(watchForTheFirstFrame) });
    times.push(await firstFrameOf(game));
    await game.close();
  }
  console.log(`first frame  cold ${median(times).toFixed(0)} ms (loads: ${times.map((t) => t.toFixed(0)).join(', ')} ms)`);
  const game = await openGame(site, { beforeLoad: (page) => page.evaluateOnNewDocument(watchForTheFirstFrame) });
  const reloads = [await firstFrameOf(game)];
  for (let i = 1; i <= 5; ++i) {
    await game.seconds(2);  // the lock screen plays a moment, as a player's would
    await game.page.reload();
    reloads.push(await firstFrameOf(game));
  }
  await game.close();
  console.log(`first frame  one tab, loaded then reloaded five times: ${reloads.map((t) => t.toFixed(0)).join(', ')} ms`);
  // Cold again, on a phone's line (9 Mbit/s down, 60 ms latency), where the bytes count.
  const slow = [];
  for (let i = 0; i < 3; ++i) {
    const phone = await openGame(site, { waitForGame: false, beforeLoad: async (page) => {
      const session = await page.createCDPSession();
      await session.send('Network.enable');
      await session.send('Network.emulateNetworkConditions',
        { offline: false, latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 2e6 / 8 });
      await page.evaluateOnNewDocument(watchForTheFirstFrame);
    } });
    slow.push(await firstFrameOf(phone));
    await phone.close();
  }
  console.log(`first frame  cold on 9 Mbit/s with 60 ms latency ${median(slow).toFixed(0)} ms (loads: ${slow.map((t) => t.toFixed(0)).join(', ')} ms)`);
}

async function shapingFrame() {
  const game = await openGame(site);
  await game.waitFor(() => game.shown('StartBtn'), 20000, 'START');
  await game.tap('StartBtn');
  await game.waitForStage('Shaping', 5000);
  await game.tap('StartMask');
  await game.touch('touchStart', await game.worldPoint(0.5, 0.1, 0));
  await game.page.evaluate(() => {
    window.__work = [];
    window.__gaps = [];
    let started = 0, last = 0;
    Module.preMainLoop = () => {
      started = performance.now();
      if (last) window.__gaps.push(started - last);
      last = started;
    };
    Module.postMainLoop = () => window.__work.push(performance.now() - started);
  });
  // Three seconds up the wall and three down, a step each frame, as the scripted player sweeps.
  for (let sweep = 1; sweep <= 2; ++sweep) {
    for (let i = 0; i <= 180; ++i) {
      const t = i / 180, y = sweep === 1 ? 0.1 + 2.8 * t : 2.9 - 2.8 * t;
      await game.touch('touchMove', await game.worldPoint(0.5, y, 0));
    }
  }
  const { work, gaps } = await game.page.evaluate(() => ({ work: window.__work, gaps: window.__gaps }));
  const settled = (v) => v.slice(20);  // past the first frames' compiles
  const p90 = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length * 0.9)];
  const line = (v) => `median ${median(v).toFixed(1)} ms, mean ${mean(v).toFixed(1)} ms, 90th percentile ${p90(v).toFixed(1)} ms`;
  console.log(`shaping frame  main thread: ${line(settled(work))}`);
  console.log(`shaping frame  between frames: ${line(settled(gaps))} (${(1000 / mean(settled(gaps))).toFixed(0)} fps over ${work.length} frames)`);
  await game.close();
}

async function memory() {
  const game = await openGame(site, { query: '?autoplay=1&pots=8&speed=10' });
  const done = () => game.lines.filter((line) => /^Pot \d+ done:/.test(line));
  await game.waitFor(async () => done().length >= 8, 30 * 60 * 1000, 'eight pots');
  for (const line of done()) {
    const [, pot, mb] = /^Pot (\d+) done: .*resident ([\d.]+) MB/.exec(line);
    console.log(`memory  after pot ${pot}: ${mb} MB of WebAssembly memory`);
  }
  await game.close();
}

const parts = { download, firstFrame, shapingFrame, memory };
for (const [name, run] of Object.entries(parts)) {
  if (!only || only === name) await run();
}
