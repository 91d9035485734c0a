// The page around the game, in headless Chromium: the canvas's size on phones held either way
// and at a pixel ratio of 2, and the message where WebGL 2 is missing.
//   node web/tests/page_test.mjs SITE_FOLDER
import assert from 'node:assert/strict';
import { openGame } from './browser.mjs';

const site = process.argv[2];
if (!site) {
  console.error('usage: node page_test.mjs SITE_FOLDER');
  process.exit(2);
}

const canvasBox = (game) => game.page.evaluate(() => {
  const c = document.getElementById('canvas');
  const r = c.getBoundingClientRect();
  return { left: r.left, top: r.top, width: r.width, height: r.height, backing: [c.width, c.height],
           viewport: [innerWidth, innerHeight] };
});

const cases = [
  // A phone upright, taller than 9:16: the canvas fills the screen.
  { what: 'portrait', width: 390, height: 844, scale: 2, fills: true },
  // Wider than 9:16: the canvas keeps the game's aspect, centred, with bars beside it.
  { what: 'landscape', width: 844, height: 390, scale: 2, fills: false },
];
for (const c of cases) {
  const game = await openGame(site, { width: c.width, height: c.height, scale: c.scale });
  try {
    await game.frames(5);
    const box = await canvasBox(game);
    if (c.fills) {
      assert.deepEqual([box.width, box.height], box.viewport, `${c.what}: the canvas fills the screen`);
    } else {
      assert.equal(box.height, c.height, `${c.what}: the canvas is as tall as the screen`);
      assert.ok(Math.abs(box.width / box.height - 9 / 16) < 0.01, `${c.what}: the canvas keeps 9:16`);
      assert.ok(Math.abs(box.left - (c.width - box.width) / 2) < 1, `${c.what}: the canvas is centred`);
    }
    assert.ok(Math.abs(box.backing[0] - box.width * c.scale) <= 1 && Math.abs(box.backing[1] - box.height * c.scale) <= 1,
              `${c.what}: the canvas draws at the device's pixel ratio (${box.backing} for ${box.width}x${box.height})`);
    const state = await game.state();
    assert.deepEqual(state.screen, box.backing, `${c.what}: the game's screen is the canvas`);
    console.log(`page_test: ${c.what} ${c.width}x${c.height}: canvas ${box.width}x${box.height} at ${box.backing}`);
  } finally {
    await game.close();
  }
}

// Without WebGL 2 the page says so, and the game is not loaded.
const game = await openGame(site, { flags: ['--disable-webgl2'], waitForGame: false });
try {
  await game.waitFor(() => game.page.evaluate(() => /WebGL 2/.test(document.getElementById('status').textContent)),
                     10000, 'the message');
  assert.equal(await game.page.evaluate(() => document.querySelector('script[src="pottery.js"]')), null,
               'the game is not loaded');
  console.log('page_test: without WebGL 2 the page says so');
} finally {
  await game.close();
}
console.log('page_test: passed');
