// The page's WebGL context lost and given back (WEBGL_lose_context plays what a GPU reset or a
// phone short of memory does): the game lets the loss end, makes every GPU resource again, and
// the studio and the pot are drawn as before; then a pot is started and shaped a little.
//   node web/tests/context_loss_test.mjs SITE_FOLDER [--shots DIR]
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { openGame } from './browser.mjs';

const site = process.argv[2];
const shotsAt = process.argv.indexOf('--shots');
const shots = shotsAt > 0 ? process.argv[shotsAt + 1] : null;
if (!site) {
  console.error('usage: node context_loss_test.mjs SITE_FOLDER [--shots DIR]');
  process.exit(2);
}
if (shots) fs.mkdirSync(shots, { recursive: true });
const shot = (name) => (shots ? path.join(shots, name) : null);
const step = (text) => console.log(`context_loss_test: ${text}`);

const game = await openGame(site);
try {
  await game.waitForStage('LockScreen', 20000);
  await game.waitFor(() => game.shown('StartBtn'), 20000, 'START');
  await game.frames(10);

  // Where the camera puts the pot's clay and the studio beside it, as colours to find again.
  const points = { clay: await game.worldPoint(0, 1.5, -1), beside: await game.worldPoint(2.4, 3.4, 0) };
  const colours = (picture) => Object.fromEntries(Object.entries(points).map(([k, p]) => [k, picture.at(p.x, p.y)]));
  const before = colours(await game.screenshot(shot('context-1-before.png')));
  assert.ok(before.clay[0] > before.clay[2] + 20, `the clay is drawn before the loss (${before.clay})`);

  await game.page.evaluate(() => {
    window.__loseContext = GLctx.getExtension('WEBGL_lose_context');
    window.__loseContext.loseContext();
  });
  await game.waitFor(() => game.page.evaluate(() => GLctx.isContextLost()), 5000, 'the context to be lost');
  await game.waitFor(() => game.lines.some((l) => l.includes('The WebGL context was lost')), 5000,
                     'the game to see the loss');
  await game.frames(5);

  await game.page.evaluate(() => window.__loseContext.restoreContext());
  await game.waitFor(() => game.lines.some((l) => l.includes('The WebGL context is back')), 5000,
                     'the context to come back (the loss\'s default prevented)');
  await game.frames(10);
  const after = colours(await game.screenshot(shot('context-2-after.png')));
  for (const [what, rgb] of Object.entries(before)) {
    assert.ok(after[what].every((v, i) => Math.abs(v - rgb[i]) <= 12),
              `${what} is drawn again after the loss (${after[what]}, before ${rgb})`);
  }
  step('lost and given back, the studio and the pot are drawn as before');

  // The game goes on: START, and the clamp pressed against the clay.
  await game.tap('StartBtn');
  await game.waitForStage('Shaping', 5000);
  await game.tap('StartMask');
  await game.touch('touchStart', await game.worldPoint(0.5, 0.1, 0));
  for (let i = 0; i <= 60; ++i) await game.touch('touchMove', await game.worldPoint(0.5, 0.1 + 2.8 * i / 60, 0));
  await game.touch('touchEnd', await game.worldPoint(0.5, 2.9, 0));
  const state = await game.state();
  assert.ok(state.progress > 0, `the pot is shaped after the loss (progress ${state.progress})`);
  const shaped = colours(await game.screenshot(shot('context-3-shaping.png')));
  // No longer under the lock screen's dimming, the wall is lighter than before the loss; it must
  // not be the dark colour the camera clears to, which shows where the kept studio is lost.
  const [r, g, b] = shaped.beside;
  assert.ok(r > 120 && r >= g && g >= b && r >= before.beside[0], `the studio is still drawn (${shaped.beside})`);
  const errors = game.lines.filter((l) => /^\[error\]|pageerror|WebGL: INVALID/.test(l));
  assert.deepEqual(errors, [], 'no errors');
  step(`shaping goes on (progress ${state.progress.toFixed(2)})`);
  console.log('context_loss_test: passed');
} catch (error) {
  console.error(game.lines.slice(-20).join('\n'));
  throw error;
} finally {
  await game.close();
}
