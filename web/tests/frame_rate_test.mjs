// Shaping keeps to real time in the browser whatever the frame rate: the same sweeps of the
// clamp, the finger's height a function of the clock, shape the pot as far when each frame
// takes 50 or 200 ms (20 and 5 frames a second: the page's frame loop made slow on purpose,
// as a slow phone's would be) as at the display's 60.
//   node web/tests/frame_rate_test.mjs SITE_FOLDER
import assert from 'node:assert/strict';
import { openGame } from './browser.mjs';

const site = process.argv[2];
if (!site) {
  console.error('usage: node frame_rate_test.mjs SITE_FOLDER');
  process.exit(2);
}
const kSeconds = 9;  // three seconds up the wall, three down, three up
const kTolerance = 0.05;  // of the progress at 60 frames a second: the clock and the touches' timing vary

async function sweep(frameMs) {
  const game = await openGame(site, { width: 390, height: 844 });
  try {
    await game.waitFor(() => game.shown('StartBtn'), 20000, 'START');
    await game.tap('StartBtn');
    await game.waitForStage('Shaping', 5000);
    await game.tap('StartMask');
    // Every frame of the game takes at least frameMs on the page's main thread.
    await game.page.evaluate((ms) => {
      window.__frames = 0;
      Module.preMainLoop = () => {
        ++window.__frames;
        const until = performance.now() + ms;
        while (performance.now() < until) { /* a slow phone */ }
      };
    }, frameMs);
    const height = (s) => { const phase = (s / 3) % 2; return 0.1 + 2.8 * (phase < 1 ? phase : 2 - phase); };
    const started = Date.now();
    await game.touch('touchStart', await game.worldPoint(0.5, height(0), 0));
    for (;;) {
      const s = (Date.now() - started) / 1000;
      if (s >= kSeconds) break;
      await game.touch('touchMove', await game.worldPoint(0.5, height(s), 0));
    }
    const seconds = (Date.now() - started) / 1000;
    const frames = await game.page.evaluate(() => window.__frames);
    const { progress } = await game.state();
    console.log(`frame_rate_test: frames of at least ${frameMs} ms: ${(frames / seconds).toFixed(1)} fps, progress ${progress.toFixed(3)}`);
    return progress;
  } finally {
    await game.close();
  }
}

const atFull = await sweep(0);
assert.ok(atFull > 0.2, `the sweeps shape the pot (${atFull})`);
for (const ms of [50, 200]) {
  const p = await sweep(ms);
  assert.ok(Math.abs(p - atFull) <= kTolerance * atFull,
            `frames of ${ms} ms shape the pot as far (${p.toFixed(3)} against ${atFull.toFixed(3)})`);
}
console.log('frame_rate_test: passed');
