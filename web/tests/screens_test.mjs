// The game on the screens of real phones and tablets, in headless Chromium: one pot played by
// touch on two phones, and the lock screen, the shaping screen and the gallery on the other
// shapes, each upright, with the insets of a notch and a home bar where a phone has them. On
// every screen it visits it checks what a player would see:
//   - the studio is drawn (the wall and the table where the camera puts them, after the
//     frames that start from the kept backdrop);
//   - every button and text the game draws lies inside the viewport and its safe area;
//   - every text stands out at least 4.5:1 from what is behind it, measured on the screenshot;
//   - every button is at least 44 CSS pixels each way, no two overlap, no text is under 14 px;
// and on the played pots that SAVE's picture holds the paint. A phone on its side asks to be
// turned and the game waits; a tablet turned lays the game out again, the dotted outline with it.
//   node web/tests/screens_test.mjs SITE_FOLDER [--shots DIR]
// POTTERY_SCREENS=tablet (a part of the shapes' names) visits only those shapes.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { PNG } from 'pngjs';
import { openGame } from './browser.mjs';

const site = process.argv[2];
const shotsAt = process.argv.indexOf('--shots');
const shots = shotsAt > 0 ? process.argv[shotsAt + 1] : null;
if (!site) {
  console.error('usage: node screens_test.mjs SITE_FOLDER [--shots DIR]');
  process.exit(2);
}
if (shots) fs.mkdirSync(shots, { recursive: true });
const step = (text) => console.log(`screens_test: ${text}`);

// A notch above and a home bar below, as the tall phones have them (CSS pixels).
const kNotch = { top: 47, bottom: 34 };
const kShapes = [
  { name: 'phone-390x844x3', width: 390, height: 844, scale: 3, insets: kNotch, play: true },
  { name: 'phone-360x640x2', width: 360, height: 640, scale: 2, play: true },
  { name: 'phone-412x915x2.625', width: 412, height: 915, scale: 2.625, insets: kNotch },
  { name: 'tablet-820x1180', width: 820, height: 1180, scale: 1, turn: true },
  { name: 'tablet-768x1024', width: 768, height: 1024, scale: 1 },
];
const kBands = [['Red', 1.0, [200, 40, 40]], ['Blue', 1.8, [40, 70, 200]]];

// --- colours ---

function luminance(rgb) {
  const linear = (c) => { const v = c / 255; return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; };
  return 0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2]);
}
function contrast(a, b) {
  const la = luminance(a), lb = luminance(b);
  return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
}
function distance(a, b) { return Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }
function hueDistance(a, b) {
  // Colours compared by their direction from grey, so shading does not matter much.
  const ma = (a[0] + a[1] + a[2]) / 3, mb = (b[0] + b[1] + b[2]) / 3;
  const da = a.map((v) => v - ma), db = b.map((v) => v - mb);
  const la = Math.hypot(...da), lb = Math.hypot(...db);
  if (la < 15) return 2;
  return 1 - (da[0] * db[0] + da[1] * db[1] + da[2] * db[2]) / (la * lb);
}

// --- what the game draws, in CSS pixels of the page ---

async function drawnOnPage(game) {
  const [sw, sh] = (await game.state()).screen;
  const box = await game.page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const kx = box.width / sw, ky = box.height / sh;
  return (await game.query('drawn'))
    .map((d) => ({ ...d, left: box.left + d.x * kx, top: box.top + (sh - d.y - d.h) * ky, width: d.w * kx,
      height: d.h * ky, cssPx: d.px ? d.px * ky : 0 }))
    // What covers the whole screen (the start mask that takes the first tap) is no button to aim at.
    .filter((d) => !(d.w >= sw - 1 && d.h >= sh - 1));
}

// The text's colour against what lies behind it inside its rectangle: samples on a grid over
// the rectangle where the picture is even (no glyph, no edge of the glyphs' smoothing or of a
// button within a few pixels) and not the text's own colour; the tenth percentile of them.
function textContrast(picture, ratio, d) {
  const rgb = d.color.map((c) => Math.round(c * 255));
  const reach = Math.max(2, Math.round(3 * ratio));
  const even = (x, y, p) => {
    for (const [dx, dy] of [[reach, 0], [-reach, 0], [0, reach], [0, -reach], [reach, reach], [-reach, -reach],
      [reach, -reach], [-reach, reach]]) {
      if (distance(picture.at(x + dx, y + dy), p) > 30) return false;
    }
    return true;
  };
  const values = [];
  for (let i = 0; i <= 30; ++i) {
    for (let j = 0; j <= 12; ++j) {
      const x = (d.left + d.width * (0.04 + 0.92 * i / 30)) * ratio, y = (d.top + d.height * (0.04 + 0.92 * j / 12)) * ratio;
      const p = picture.at(x, y);
      if (distance(p, rgb) > 60 && even(x, y, p)) values.push(contrast(p, rgb));
    }
  }
  values.sort((a, b) => a - b);
  return values.length ? values[Math.floor(values.length / 10)] : 0;
}

// The studio: the wall above the wheel, the table in front of it, in their own colours.
async function checkStudio(game, picture, ratio, where) {
  const wallAt = await game.worldPoint(-2.2, 3.6, 3);
  const tableAt = await game.worldPoint(2.0, 0.02, -2.2);
  const wall = picture.at(wallAt.x * ratio, wallAt.y * ratio);
  const table = picture.at(tableAt.x * ratio, tableAt.y * ratio);
  assert.ok(wall[0] > 90 && wall[0] >= wall[1] && wall[1] >= wall[2], `${where}: the wall is drawn (${wall})`);
  assert.ok(table[0] > 50 && table[0] > table[2] + 30, `${where}: the table is drawn (${table})`);
  assert.ok(luminance(wall) > luminance(table) * 1.5, `${where}: the wall is lighter than the table`);
}

// Everything a player would see on this screen, checked against the rules above; the studio
// too unless a screen covers it (the gallery's grid).
async function checkScreen(game, shape, what, { studio = true } = {}) {
  await game.frames(10);
  const file = shots ? path.join(shots, `${shape.name}-${what}.png`) : null;
  const picture = await game.screenshot(file);
  const view = await game.page.evaluate(() => [innerWidth, innerHeight]);
  const ratio = picture.width / view[0];
  const where = `${shape.name} ${what}`;
  if (studio) await checkStudio(game, picture, ratio, where);

  const inset = shape.insets || { top: 0, bottom: 0 };
  const safe = { left: 0, top: inset.top, right: view[0], bottom: view[1] - inset.bottom };
  const drawn = await drawnOnPage(game);
  const buttons = drawn.filter((d) => d.kind === 'button');
  const texts = drawn.filter((d) => d.kind === 'text');
  assert.ok(drawn.length > 0, `${where}: the UI is drawn`);
  let lowest = Infinity, lowestText = '', smallestButton = Infinity, smallestText = Infinity;
  for (const d of drawn) {
    assert.ok(d.left >= safe.left - 1 && d.top >= safe.top - 1 && d.left + d.width <= safe.right + 1 &&
              d.top + d.height <= safe.bottom + 1,
              `${where}: ${d.name} (${[d.left, d.top, d.width, d.height].map(Math.round)}) lies in the safe area`);
  }
  for (const b of buttons) {
    smallestButton = Math.min(smallestButton, b.width, b.height);
    assert.ok(b.width >= 44 && b.height >= 44, `${where}: ${b.name} is ${b.width.toFixed(1)} x ${b.height.toFixed(1)} px`);
    for (const o of buttons) {
      if (o === b || o.name.startsWith(b.name + '/') || b.name.startsWith(o.name + '/')) continue;
      const overlap = Math.min(b.left + b.width, o.left + o.width) - Math.max(b.left, o.left) > 0.5 &&
                      Math.min(b.top + b.height, o.top + o.height) - Math.max(b.top, o.top) > 0.5;
      assert.ok(!overlap, `${where}: ${b.name} and ${o.name} do not overlap`);
    }
  }
  for (const t of texts) {
    smallestText = Math.min(smallestText, t.cssPx);
    assert.ok(t.cssPx >= 14, `${where}: "${t.text}" is ${t.cssPx.toFixed(1)} px high`);
    const c = textContrast(picture, ratio, t);
    if (c < lowest) { lowest = c; lowestText = t.text; }
    assert.ok(c >= 4.5, `${where}: "${t.text}" stands out ${c.toFixed(2)}:1`);
  }
  step(`${where}: ${studio ? "studio drawn, " : ""}${buttons.length} buttons (smallest ${buttons.length ? smallestButton.toFixed(0) : "-"} px), ` +
       `${texts.length} texts (smallest ${smallestText.toFixed(0)} px, lowest contrast ${lowest.toFixed(1)}:1, "${lowestText}")`);
  return picture;
}

// --- playing by touch ---

const kClampX = 0.5, kLow = 0.1, kHigh = 2.9, kStepsPerSweep = 60, kMaxSweeps = 80;

async function shape(game, where) {
  await game.tap('StartBtn');
  await game.waitForStage('Shaping', 5000);
  await game.tap('StartMask');
  await game.frames(2);
  await checkOutline(game, where);
  return game.sweepUntilNext({ x: kClampX, low: kLow, high: kHigh, steps: kStepsPerSweep, maxSweeps: kMaxSweeps });
}

async function paint(game) {
  await game.tap('NextBtn');
  await game.waitForStage('Painting', 5000);
  const brush = await game.query('object Brush');
  const z = brush ? brush.z : -1;
  for (const [colour, height] of kBands) {
    await game.tap(`${colour}Btn`);
    await game.touch('touchStart', await game.worldPoint(1.8, height, z));
    for (let i = 1; i <= 15; ++i) await game.touch('touchMove', await game.worldPoint(1.8 * (1 - i / 15), height, z));
    await game.seconds(360 / 50 + 0.3);  // a turn of the wheel
    await game.touch('touchEnd', await game.worldPoint(0, height, z));
  }
}

// SAVE's download holds the pot's paint.
async function save(game, shape) {
  const downloads = fs.mkdtempSync(path.join(process.env.TMPDIR || '/tmp', 'pottery-downloads-'));
  await game.session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await game.tap('SavePictureBtn');
  await game.waitFor(() => fs.readdirSync(downloads).some((f) => f.endsWith('.png')), 10000, 'the download');
  const [file] = fs.readdirSync(downloads).filter((f) => f.endsWith('.png'));
  const png = PNG.sync.read(fs.readFileSync(path.join(downloads, file)));
  if (shots) fs.copyFileSync(path.join(downloads, file), path.join(shots, `${shape.name}-saved.png`));
  fs.rmSync(downloads, { recursive: true, force: true });
  let white = 0;
  const found = kBands.map(() => 0);
  for (let i = 0; i < png.data.length; i += 4) {
    const p = [png.data[i], png.data[i + 1], png.data[i + 2]];
    if (p[0] > 245 && p[1] > 245 && p[2] > 245) ++white;
    kBands.forEach(([, , rgb], k) => { if (hueDistance(p, rgb) < 0.1) ++found[k]; });
  }
  const all = png.width * png.height;
  assert.ok(white < all * 0.9, `${shape.name}: SAVE's picture is not blank (${(100 * white / all).toFixed(0)}% white)`);
  kBands.forEach(([colour], k) => assert.ok(found[k] > all / 500, `${shape.name}: SAVE's picture shows the ${colour} band (${found[k]} pixels)`));
  step(`${shape.name}: SAVE's ${png.width} x ${png.height} picture shows the paint (${found.join(', ')} pixels)`);
}

// The dotted outline lies where the camera shows the cup's walls.
async function checkOutline(game, where) {
  const dot = await game.query('ui Dot');
  const wall = await game.query('world -0.8 0 0');
  assert.ok(dot && Math.hypot(dot.x - wall.x, dot.y - wall.y) < 2, `${where}: the outline's first dot is on the cup's wall`);
}

async function withInsets(page, insets) {
  const session = await page.createCDPSession();
  await session.send('Emulation.setSafeAreaInsetsOverride', { insets: { ...insets, topMax: insets.top, bottomMax: insets.bottom } });
}

// --- the shapes ---

const started = Date.now();
for (const s of kShapes.filter((k) => k.name.includes(process.env.POTTERY_SCREENS || ''))) {
  const game = await openGame(site, { width: s.width, height: s.height, scale: s.scale,
    beforeLoad: s.insets ? (page) => withInsets(page, s.insets) : undefined });
  try {
    await game.waitFor(() => game.shown('StartBtn'), 20000, 'START');
    await checkScreen(game, s, 'lock-screen');
    if (s.play) {
      const sweeps = await shape(game, s.name);
      await checkScreen(game, s, 'shaped');
      step(`${s.name}: shaped by touch in ${sweeps} sweeps`);
      await paint(game);
      await checkScreen(game, s, 'painting');
      await game.tap('NextBtn');
      await game.waitForStage('Baking', 5000);
      await game.seconds(1);
      await checkScreen(game, s, 'baking');
      await game.waitForStage('Reward', 20000);
      await game.seconds(1);
      await checkScreen(game, s, 'reward');
      await save(game, s);
    } else {
      await game.tap('GalleryBtn');
      await game.waitFor(() => game.shown('GalleryBackBtn'), 5000, 'the gallery');
      await checkScreen(game, s, 'gallery', { studio: false });
      await game.tap('GalleryBackBtn');
      await game.waitFor(() => game.shown('StartBtn'), 5000, 'the lock screen again');
    }
    if (s.turn) {
      // Turned on its side, a tablet is laid out again for its new shape.
      await game.tap('StartBtn');
      await game.waitForStage('Shaping', 5000);
      await game.tap('StartMask');
      await game.frames(2);
      await checkOutline(game, s.name);
      await game.page.setViewport({ width: s.height, height: s.width, deviceScaleFactor: s.scale, isMobile: true, hasTouch: true });
      await game.frames(5);
      const turned = { ...s, name: `${s.name}-turned` };
      await checkOutline(game, turned.name);
      await checkScreen(game, turned, 'shaping');
      step(`${turned.name}: laid out again, the outline followed`);
    }
  } catch (error) {
    console.error(game.lines.slice(-20).join('\n'));
    if (shots) await game.screenshot(path.join(shots, `${s.name}-failed.png`)).catch(() => {});
    throw error;
  } finally {
    await game.close();
  }
}

// A phone on its side is asked to be turned upright, and the game waits until it is.
{
  const game = await openGame(site, { width: 390, height: 844, scale: 3 });
  try {
    await game.waitFor(() => game.shown('StartBtn'), 20000, 'START');
    await game.page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await game.frames(3);
    const before = await game.state();
    await new Promise((r) => setTimeout(r, 500));
    const after = await game.state();
    const asked = await game.page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none' &&
                                                 /upright/.test(document.getElementById('turn').textContent));
    if (shots) await game.screenshot(path.join(shots, 'phone-landscape.png'));
    assert.ok(asked, 'on its side, the page asks for the phone to be turned upright');
    assert.ok(after.paused && after.frames === before.frames, 'on its side, the game waits');
    await game.page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await game.frames(5);
    const again = await game.state();
    assert.ok(!again.paused && again.frames > after.frames, 'upright again, the game goes on');
    step('phone on its side: asked to be turned, the game waited; upright, it went on');
  } finally {
    await game.close();
  }
}
step(`passed in ${((Date.now() - started) / 1000).toFixed(0)} s`);
