// Makes the served site out of the linked game (pottery.js, .wasm, .data) and the page:
//   - copies the page (web/page/) in, telling pottery-page.js the build's version and sizes;
//   - draws the home-screen icons from a pot the game itself rendered (the pot's snapshot, as
//     shown in the README), on the studio's wall colour, and writes the web app manifest;
//   - writes the service worker with the build's version and every file it keeps offline;
//   - writes a .br and a .gz beside every file, for servers that send them as they are.
//   node web/build_site.mjs SITE_FOLDER PAGE_FOLDER ICON_ART.png
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { readPng, writePng } from './png.mjs';

const [site, pageFolder, iconArt] = process.argv.slice(2);
if (!site || !pageFolder || !iconArt) {
  console.error('usage: node build_site.mjs SITE_FOLDER PAGE_FOLDER ICON_ART.png');
  process.exit(2);
}
const at = (name) => path.join(site, name);

const kWall = [0xae, 0x9f, 0x8c];      // the page's cover and theme colour: the studio's wall
const kIconSizes = [192, 512];
const kGame = ['pottery.js', 'pottery.wasm', 'pottery.data'];

// The snapshot shows the pot on a plain white ground: the ground is what white reaches from the
// picture's edges, made clear, so that the pot's own highlights stay.
function clearTheGround(art) {
  const white = (i) => Math.min(art.data[i * 4], art.data[i * 4 + 1], art.data[i * 4 + 2]) >= 235;
  const seen = new Uint8Array(art.width * art.height);
  const todo = [];
  for (let x = 0; x < art.width; ++x) todo.push(x, (art.height - 1) * art.width + x);
  for (let y = 0; y < art.height; ++y) todo.push(y * art.width, y * art.width + art.width - 1);
  while (todo.length) {
    const i = todo.pop();
    if (seen[i] || !white(i)) continue;
    seen[i] = 1;
    art.data[i * 4 + 3] = 0;
    const x = i % art.width, y = (i - x) / art.width;
    if (x > 0) todo.push(i - 1);
    if (x + 1 < art.width) todo.push(i + 1);
    if (y > 0) todo.push(i - art.width);
    if (y + 1 < art.height) todo.push(i + art.width);
  }
  // A turned pot is one span wide on every row: a highlight that reached the edge is pot again.
  for (let y = 0; y < art.height; ++y) {
    let first = -1, last = -1;
    for (let x = 0; x < art.width; ++x) {
      if (art.data[(y * art.width + x) * 4 + 3]) { if (first < 0) first = x; last = x; }
    }
    for (let x = first; first >= 0 && x <= last; ++x) art.data[(y * art.width + x) * 4 + 3] = 255;
  }
  return art;
}

// The pot, cropped to what is drawn (its alpha), fitted inside the circle a launcher may cut a
// maskable icon to (80% of the side), over the wall. Each icon pixel averages the picture over
// its own footprint, so the small icon is not aliased.
function drawIcon(art, size) {
  let left = art.width, right = -1, top = art.height, bottom = -1;
  for (let y = 0; y < art.height; ++y) {
    for (let x = 0; x < art.width; ++x) {
      if (art.data[(y * art.width + x) * 4 + 3] > 8) {
        left = Math.min(left, x); right = Math.max(right, x);
        top = Math.min(top, y); bottom = Math.max(bottom, y);
      }
    }
  }
  if (right < 0) throw new Error(`${iconArt} draws nothing`);
  const w = right - left + 1, h = bottom - top + 1;
  const scale = (0.78 * size) / Math.hypot(w, h);          // source pixels -> icon pixels
  const x0 = (size - w * scale) / 2, y0 = (size - h * scale) / 2;
  const steps = Math.max(1, Math.ceil(1 / scale));
  const data = Buffer.alloc(size * size * 4);
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      const sum = [0, 0, 0];
      for (let j = 0; j < steps; ++j) {
        for (let i = 0; i < steps; ++i) {
          const sx = Math.floor(left + (x + (i + 0.5) / steps - x0) / scale);
          const sy = Math.floor(top + (y + (j + 0.5) / steps - y0) / scale);
          const inside = sx >= left && sx <= right && sy >= top && sy <= bottom;
          const p = (sy * art.width + sx) * 4, alpha = inside ? art.data[p + 3] / 255 : 0;
          for (let c = 0; c < 3; ++c) sum[c] += alpha * (inside ? art.data[p + c] : 0) + (1 - alpha) * kWall[c];
        }
      }
      const q = (y * size + x) * 4;
      for (let c = 0; c < 3; ++c) data[q + c] = Math.round(sum[c] / (steps * steps));
      data[q + 3] = 255;
    }
  }
  return writePng({ width: size, height: size, data });
}

const art = clearTheGround(readPng(fs.readFileSync(iconArt)));
const icons = kIconSizes.map((size) => {
  const name = `icon-${size}.png`;
  fs.writeFileSync(at(name), drawIcon(art, size));
  return { src: name, sizes: `${size}x${size}`, type: 'image/png', purpose: 'any maskable' };
});

const hex = (c) => '#' + c.map((v) => v.toString(16).padStart(2, '0')).join('');
fs.writeFileSync(at('manifest.webmanifest'), JSON.stringify({
  name: 'Pottery',
  short_name: 'Pottery',
  description: 'Shape a pot on the wheel, paint it and fire it.',
  start_url: './',
  scope: './',
  display: 'standalone',
  orientation: 'portrait',
  background_color: hex(kWall),
  theme_color: hex(kWall),
  icons,
}, null, 2) + '\n');

// The page's own files, then the build's version: a hash of everything the worker keeps.
fs.copyFileSync(path.join(pageFolder, 'index.html'), at('index.html'));
const kept = ['index.html', 'pottery-page.js', ...kGame, 'manifest.webmanifest', ...icons.map((i) => i.src)];
const hash = crypto.createHash('sha256');
for (const name of kept) {
  hash.update(name);
  hash.update(name === 'pottery-page.js' ? fs.readFileSync(path.join(pageFolder, name)) : fs.readFileSync(at(name)));
}
const version = hash.digest('hex').slice(0, 12);
const sizes = Object.fromEntries(kGame.map((name) => [name, fs.statSync(at(name)).size]));
const build = JSON.stringify({ version, sizes });

const fill = (name, values) => {
  let text = fs.readFileSync(path.join(pageFolder, name), 'utf8');
  for (const [key, value] of Object.entries(values)) {
    if (!text.includes(key)) throw new Error(`${name} has no ${key}`);
    text = text.replace(key, value);
  }
  fs.writeFileSync(at(name), text);
};
fill('pottery-page.js', { '/* @BUILD@ */ null': build });
// The worker keeps the page as './' (every navigation is answered with it) and the small icon
// the page shows; the large one is the installer's, fetched when the game is installed.
const offline = ['./', ...kept.filter((name) => name !== 'index.html' && name !== 'icon-512.png')];
fill('service-worker.js', { "'@VERSION@'": JSON.stringify(version), "/* @FILES@ */ []": JSON.stringify(offline) });

// Compressed twins, for a server to send as they are; stale ones of files now gone are removed.
const served = fs.readdirSync(site).filter((name) => !/\.(br|gz)$/.test(name));
for (const name of fs.readdirSync(site)) {
  if (/\.(br|gz)$/.test(name) && !served.includes(name.slice(0, -3))) fs.rmSync(at(name));
}
for (const name of served) {
  const bytes = fs.readFileSync(at(name));
  fs.writeFileSync(at(name + '.gz'), zlib.gzipSync(bytes, { level: 9 }));
  fs.writeFileSync(at(name + '.br'), zlib.brotliCompressSync(bytes, { params: {
    [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
    [zlib.constants.BROTLI_PARAM_LGWIN]: 24,
    [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
  } }));
}
console.log(`build_site: version ${version}, ${served.length} files with their .br and .gz`);
