// The browser test: the game's page in headless Chromium, played to the reward screen by touch
// events through the DevTools protocol, as a player's finger would: START, the clamp swept up
// and down the spinning clay until NEXT shows, four bands painted, NEXT to bake, the reward.
// Where to touch comes from the game itself (web/page_bridge.cpp), never from fixed pixels;
// the screenshots are probed where the game says its pot and score are.
//   node web/tests/play_test.mjs SITE_FOLDER [--shots DIR]
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { openGame } from './browser.mjs';

const site = process.argv[2];
const shotsAt = process.argv.indexOf('--shots');
const shots = shotsAt > 0 ? process.argv[shotsAt + 1] : null;
if (!site) {
  console.error('usage: node play_test.mjs SITE_FOLDER [--shots DIR]');
  process.exit(2);
}
if (shots) fs.mkdirSync(shots, { recursive: true });
const shot = (name) => (shots ? path.join(shots, name) : null);

// The heights the clamp sweeps between and the x it is aimed at (inside the clay: the rig
// holds it at x = 1), as the scripted player does.
const kClampX = 0.5, kLow = 0.1, kHigh = 2.9, kStepsPerSweep = 90, kMaxSweeps = 80;
const kBands = [['Yellow', 0.6, [230, 200, 40]], ['Green', 1.2, [40, 140, 60]],
  ['Blue', 1.8, [40, 70, 170]], ['Purple', 2.4, [130, 50, 140]]];

function near(a, b, tolerance) { return a.every((v, i) => Math.abs(v - b[i]) <= tolerance); }
function hueDistance(a, b) {
  // Colours compared by their direction from grey, so shading does not matter much.
  const ma = (a[0] + a[1] + a[2]) / 3, mb = (b[0] + b[1] + b[2]) / 3;
  const da = a.map((v) => v - ma), db = b.map((v) => v - mb);
  const la = Math.hypot(...da), lb = Math.hypot(...db);
  if (la < 15) return 2;
  return 1 - (da[0] * db[0] + da[1] * db[1] + da[2] * db[2]) / (la * lb);
}

const step = (name) => console.log(`play_test: ${name}`);
const game = await openGame(site);
try {
  step(`page up in ${game.startedIn} ms`);
  await game.waitForStage('LockScreen', 20000);
  await game.waitFor(() => game.shown('StartBtn'), 20000, 'START');
  await game.seconds(0.5);

  // The lock screen: the pot stands where the camera puts it, in clay colours.
  let picture = await game.screenshot(shot('1-lock-screen.png'));
  const middle = await game.worldPoint(0, 1.5, -1);
  const clay = picture.at(middle.x, middle.y);
  assert.ok(clay[0] > clay[2] + 20 && clay[0] > 60, `the pot's clay at ${JSON.stringify(middle)} is ${clay}`);
  const beside = await game.worldPoint(2.4, 3.4, 0);
  assert.ok(!near(picture.at(beside.x, beside.y), clay, 10), 'beside the pot is not clay');

  // The studio is heard: the page's audio is the browser's, and the wheel hums on it once the
  // player's first tap has let the page make sound (web/tests/sound_test.mjs holds the page to a
  // phone's rule for that).
  const playing = () => game.page.evaluate(() => {
    const context = typeof AL === 'undefined' ? null : AL.currentCtx;
    if (!context) return { state: 'no audio context', playing: 0 };
    const sources = Object.values(context.sources || {});
    return { state: context.audioCtx.state, playing: sources.filter((s) => s.state === 0x1012).length };
  });
  assert.ok(game.lines.some((l) => l.includes("Audio: the browser's audio")), 'the audio device is the browser\'s');
  assert.ok(!game.lines.some((l) => l.includes('The studio is silent')), 'the studio is not silent');

  // Hidden, the page pauses the game and plays no frames; shown again, it goes on.
  const hide = (hidden) => game.page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await hide(true);
  const pausedAt = await game.state();
  await new Promise((r) => setTimeout(r, 500));
  const stillPaused = await game.state();
  assert.ok(pausedAt.paused && stillPaused.paused, 'hidden, the game is paused');
  assert.equal(stillPaused.frames, pausedAt.frames, 'hidden, the game plays no frames');
  assert.equal((await playing()).playing, 0, 'hidden, the game is silent');
  await hide(false);
  await game.frames(3);
  const resumed = await game.state();
  assert.ok(!resumed.paused && resumed.frames > stillPaused.frames, 'shown again, the game goes on');
  step('hidden, the game paused; shown, it went on');

  await game.tap('StartBtn');
  await game.waitForStage('Shaping', 5000);
  await game.waitFor(async () => (await playing()).state === 'running', 5000, 'the audio after the first tap');
  const heard = await playing();
  assert.ok(heard.playing >= 1, `the hum plays (${heard.playing} sources playing)`);
  step(`after the first tap the wheel hums (${heard.playing} source playing, audio ${heard.state})`);
  await game.tap('StartMask');
  step('shaping');
  const sweeps = await game.sweepUntilNext({ x: kClampX, low: kLow, high: kHigh, steps: kStepsPerSweep,
                                            maxSweeps: kMaxSweeps });
  step(`shaped in ${sweeps} sweeps, progress ${(await game.state()).progress.toFixed(2)}`);
  await game.screenshot(shot('2-shaped.png'));

  await game.tap('NextBtn');
  await game.waitForStage('Painting', 5000);
  const brush = await game.query('object Brush');
  const z = brush ? brush.z : -1;
  for (const [colour, height] of kBands) {
    await game.tap(`${colour}Btn`);
    // The finger comes down beside the pot at the band's height (on the screen: the scripted
    // player's mouse may wait off it, a finger may not), slides onto it and holds the brush
    // there for a turn of the wheel.
    await game.touch('touchStart', await game.worldPoint(1.8, height, z));
    await game.seconds(0.6);
    for (let i = 1; i <= 20; ++i) await game.touch('touchMove', await game.worldPoint(1.8 * (1 - i / 20), height, z));
    await game.seconds(360 / 50 + 0.5);
    await game.touch('touchEnd', await game.worldPoint(0, height, z));
    step(`painted a ${colour} band`);
  }
  await game.screenshot(shot('3-painted.png'));

  await game.tap('NextBtn');
  await game.waitForStage('Baking', 5000);
  step('baking');
  await game.waitForStage('Reward', 20000);
  await game.seconds(1);
  picture = await game.screenshot(shot('4-reward.png'));

  // The painted colours are on the pot, each at its band's height.
  for (const [colour, height, rgb] of kBands) {
    let found = false;
    for (let dy = -0.15; dy <= 0.15 && !found; dy += 0.05) {
      for (let x = -0.6; x <= 0.6 && !found; x += 0.1) {
        const p = await game.worldPoint(x, height + dy, -1);
        found = hueDistance(picture.at(p.x, p.y), rgb) < 0.15;
      }
    }
    assert.ok(found, `the ${colour} band is on the pot`);
  }
  // The reward shows the score, drawn where the game lays it out.
  assert.equal(await game.query('text Score'), '200');
  const score = await game.uiPoint('Score');
  let inked = 0;
  for (let dx = -60; dx <= 60; dx += 4) {
    const c = picture.at(score.x + dx, score.y);
    if (c[0] > 120 && c[0] > c[1] + 50 && c[1] > c[2]) ++inked;  // the score's burnt orange on the cream card
  }
  assert.ok(inked >= 3, `the score's digits are drawn (${inked} orange samples)`);
  step('the reward screen shows the score');

  // SAVE: the pot's picture goes into the data folder and the page offers it as a download;
  // the data folder outlives a reload of the page.
  const downloads = fs.mkdtempSync(path.join(process.env.TMPDIR || '/tmp', 'pottery-downloads-'));
  await game.session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await game.tap('SavePictureBtn');
  await game.waitFor(() => fs.readdirSync(downloads).some((f) => f.endsWith('.png')), 10000, 'the download');
  const [saved] = fs.readdirSync(downloads).filter((f) => f.endsWith('.png'));
  assert.ok(fs.readFileSync(path.join(downloads, saved)).subarray(1, 4).toString() === 'PNG', 'the download is a PNG');
  const kept = () => game.page.evaluate(() => (FS.analyzePath('/data/Screenshots').exists ? FS.readdir('/data/Screenshots') : []));
  assert.ok((await kept()).includes(saved), `${saved} is in the data folder`);
  await new Promise((r) => setTimeout(r, 1000));  // the page saves the folder after the write
  await game.page.reload();
  await game.waitFor(async () => (await game.state()) !== null, 60000, 'the game after a reload');
  assert.ok((await kept()).includes(saved), `${saved} is still in the data folder after a reload`);
  step(`SAVE downloaded ${saved}, kept through a reload`);
  console.log('play_test: passed');
} catch (error) {
  console.error(game.lines.slice(-30).join('\n'));
  await game.screenshot(shot('failed.png')).catch(() => {});
  throw error;
} finally {
  await game.close();
}
