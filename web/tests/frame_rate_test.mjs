// Shaping keeps to real time in the browser whatever the frame rate: the same sweeps of the
// clamp, the finger's height a function of the clock, shape the pot as far in the same
// seconds when each frame takes 50, 200 or 280 ms (20, 5 and 3.5 frames a second: the page's
// frame loop made slow on purpose, as a slow phone's would be) as at the display's 60. Played
// in one pass a frame, the clamp overshoots the finger at 5 frames a second and flies off the
// clay at 3.5. The finger is moved through the DevTools protocol once a frame, so at a few
// frames a second its path is coarse and uneven from run to run (at 5 frames a second the
// progress came out between 0.43 and 0.52 against 0.48): the browser holds it to 15%, which
// the clamp flying off at 3.5 frames a second misses by far; the engine's own test
// (tests/scenes/frame_rate_test.cpp) holds the same sweeps to 2%.
//   node web/tests/frame_rate_test.mjs SITE_FOLDER   (POTTERY_FRAME_MS=50,200 chooses the frame times)
import assert from 'node:assert/strict';
import { openGame } from './browser.mjs';

const site = process.argv[2];
if (!site) {
  console.error('usage: node frame_rate_test.mjs SITE_FOLDER');
  process.exit(2);
}
const kSeconds = 9;  // three seconds up the wall, three down, three up
const kTolerance = 0.15;  // of the progress at 60 frames a second

async function sweep(frameMs) {
  const game = await openGame(site, { width: 390, height: 844 });
  try {
    await game.waitFor(() => game.shown('StartBtn'), 20000, 'START');
    await game.tap('StartBtn');
    await game.waitForStage('Shaping', 5000);
    await game.tap('StartMask');
    const height = (s) => { const phase = (s / 3) % 2; return 0.1 + 2.8 * (phase < 1 ? phase : 2 - phase); };
    // Where the finger goes for each height, asked once (the camera stays put while shaping),
    // so that each step of the sweep costs one touch and one frame.
    const points = [];
    for (let i = 0; i <= 56; ++i) points.push(await game.worldPoint(0.5, 0.1 + 0.05 * i, 0));
    const at = (y) => {
      const f = Math.min(Math.max((y - 0.1) / 0.05, 0), 56), i = Math.min(Math.floor(f), 55), t = f - i;
      return { x: points[i].x + (points[i + 1].x - points[i].x) * t, y: points[i].y + (points[i + 1].y - points[i].y) * t };
    };
    // Every frame of the game takes at least frameMs on the page's main thread.
    await game.page.evaluate((ms) => {
      window.__frames = 0;
      window.__long = 0;
      let last = 0;
      Module.preMainLoop = () => {
        ++window.__frames;
        const now = performance.now();
        if (last && now - last > 1000 / 3) ++window.__long;
        last = now;
        const until = performance.now() + ms;
        while (performance.now() < until) { /* a slow phone */ }
      };
    }, frameMs);
    const { time: start, frames: firstPass } = await game.state();
    const wall = Date.now();
    await game.touch('touchStart', at(height(0)));
    for (;;) {
      const s = (Date.now() - wall) / 1000;
      if (s >= kSeconds) break;
      await game.touch('touchMove', at(height(s)));
    }
    const seconds = (Date.now() - wall) / 1000;
    const frames = await game.page.evaluate(() => window.__frames) - 1;  // the one before the clock started
    const long = await game.page.evaluate(() => window.__long);
    const { progress, time, frames: lastPass } = await game.state();
    // Frames shorter than a third of a second are all played: the game keeps to the clock.
    assert.ok(time - start >= 0.9 * seconds, `${frameMs} ms frames: ${(time - start).toFixed(1)} s of play in ${seconds.toFixed(1)} s`);
    console.log(`frame_rate_test: frames of at least ${frameMs} ms: ${(frames / seconds).toFixed(1)} fps, ${((lastPass - firstPass) / frames).toFixed(1)} passes a frame, progress ${progress.toFixed(3)}, ${long} frames over 1/3 s`);
    return progress;
  } finally {
    await game.close();
  }
}

const atFull = await sweep(0);
assert.ok(atFull > 0.2, `the sweeps shape the pot (${atFull})`);
for (const ms of (process.env.POTTERY_FRAME_MS || "50,200,280").split(",").map(Number)) {
  const p = await sweep(ms);
  assert.ok(Math.abs(p - atFull) <= kTolerance * atFull,
            `frames of ${ms} ms shape the pot as far (${p.toFixed(3)} against ${atFull.toFixed(3)})`);
}
console.log('frame_rate_test: passed');
