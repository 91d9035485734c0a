// The page around the game, in headless Chromium: the canvas's size on a phone, a desktop
// window and a phone at a ratio of 3 (within the pixel budget), and the message where WebGL 2
// is missing.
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

const kPixelBudget = 0.75e6;  // as the page has it
const cases = [
  // A phone upright, taller than 9:16: the canvas fills the screen at the device's ratio.
  { what: 'portrait', width: 360, height: 640, scale: 2 },
  // A desktop's window, wider than tall: the canvas fills it too; the game lays out for it.
  { what: 'landscape', width: 1000, height: 700, scale: 1, mobile: false },
  // A ratio of 3 would be 2.96 million pixels: the canvas draws the budget's, scaled up.
  { what: 'portrait at ratio 3', width: 390, height: 844, scale: 3 },
];
for (const c of cases) {
  const game = await openGame(site, { width: c.width, height: c.height, scale: c.scale, mobile: c.mobile });
  try {
    await game.frames(5);
    const box = await canvasBox(game);
    assert.deepEqual([box.width, box.height], box.viewport, `${c.what}: the canvas fills the screen`);
    const ratio = Math.min(c.scale, Math.sqrt(kPixelBudget / (box.width * box.height)));
    assert.ok(Math.abs(box.backing[0] - box.width * ratio) <= 1 && Math.abs(box.backing[1] - box.height * ratio) <= 1,
              `${c.what}: the canvas draws at a ratio of ${ratio.toFixed(2)} (${box.backing} for ${box.width}x${box.height})`);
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
