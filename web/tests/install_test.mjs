// The game as an installed web app, in headless Chromium: what the server sends (each file's
// type, its brotli or gzip twin with the right Content-Encoding), the page fetching its code and
// data at once, the manifest and icons the browser installs it with, the service worker that
// keeps the build, the game starting again with the server stopped, START going fullscreen, and
// downloads typed by what they hold.
//   node web/tests/install_test.mjs SITE_FOLDER
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { openGame } from './browser.mjs';
import { serve } from './serve.mjs';

const site = process.argv[2];
if (!site) {
  console.error('usage: node install_test.mjs SITE_FOLDER');
  process.exit(2);
}
const step = (text) => console.log(`install_test: ${text}`);

// --- what the server sends -------------------------------------------------------------------
function get(port, name, acceptEncoding) {
  return new Promise((resolve, reject) => {
    http.get({ host: '127.0.0.1', port, path: '/' + name, headers: { 'Accept-Encoding': acceptEncoding } }, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => resolve({ headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}
const decode = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, undefined: (b) => b };
{
  const server = await serve(site);
  const port = server.address().port;
  try {
    const cases = [
      ['pottery.wasm', 'application/wasm'], ['pottery.js', 'text/javascript; charset=utf-8'],
      ['pottery.data', 'application/octet-stream'], ['index.html', 'text/html; charset=utf-8'],
      ['manifest.webmanifest', 'application/manifest+json'], ['icon-192.png', 'image/png']];
    for (const [name, type] of cases) {
      const raw = fs.readFileSync(path.join(site, name));
      for (const [accept, coding] of [['br, gzip', 'br'], ['gzip, deflate', 'gzip'], ['identity', undefined], ['br;q=0, gzip', 'gzip']]) {
        const { headers, body } = await get(port, name, accept);
        assert.equal(headers['content-type'], type, `${name}: its type`);
        assert.equal(headers['content-encoding'], coding, `${name} for "${accept}": its encoding`);
        assert.ok(decode[coding](body).equals(raw), `${name} for "${accept}": the file's bytes once decoded`);
      }
    }
  } finally {
    server.close();
  }
  step('every file is sent with its type, as brotli, gzip or as it is, as the browser accepts');
}

// --- the page in the browser -----------------------------------------------------------------
const game = await openGame(site, {
  beforeLoad: async (page) => {
    // A slow line, so that the order of the downloads shows: the data is asked for while the
    // code is still coming.
    const session = await page.createCDPSession();
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions',
      { offline: false, latency: 20, downloadThroughput: 2e6, uploadThroughput: 1e6 });
    const seen = {};
    session.on('Network.requestWillBeSent', (e) => { seen[e.requestId] = { url: e.request.url, asked: e.timestamp }; });
    session.on('Network.responseReceived', (e) => {
      if (seen[e.requestId]) seen[e.requestId].encoding = e.response.headers['content-encoding'] || e.response.headers['Content-Encoding'];
    });
    session.on('Network.loadingFinished', (e) => {
      if (seen[e.requestId]) Object.assign(seen[e.requestId], { done: e.timestamp, bytes: e.encodedDataLength });
    });
    page.__network = { session, seen };
    await page.evaluateOnNewDocument(() => {
      const realCreate = URL.createObjectURL;
      window.__downloads = [];
      URL.createObjectURL = (blob) => { window.__downloads.push(blob.type); return realCreate(blob); };
    });
  },
});
try {
  await game.waitForStage('LockScreen', 30000);
  await game.waitFor(() => game.shown('StartBtn'), 20000, 'START');

  // The code and the data were fetched at once, compressed.
  const { session, seen } = game.page.__network;
  const request = (name) => Object.values(seen).find((r) => r.url.endsWith('/' + name) && r.done);
  const wasm = request('pottery.wasm'), data = request('pottery.data');
  assert.ok(wasm && data, 'the page fetched the code and the data');
  assert.ok(data.asked < wasm.done, 'the data was asked for before the code had come');
  assert.equal(wasm.encoding, 'br', 'the code came as brotli');
  const overTheWire = Object.values(seen).filter((r) => r.done).reduce((sum, r) => sum + r.bytes, 0);
  step(`the code and the data came at once; ${(overTheWire / 1e6).toFixed(2)} MB over the wire`);
  await session.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });

  // Installable: the manifest names the game, stands alone, upright, with the build's icons.
  const manifest = await session.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, [], 'the manifest parses');
  const parsed = JSON.parse(manifest.data);
  assert.equal(parsed.name, 'Pottery');
  assert.equal(parsed.display, 'standalone');
  assert.equal(parsed.orientation, 'portrait');
  for (const icon of parsed.icons) {
    const bytes = fs.readFileSync(path.join(site, icon.src));
    const [w, h] = [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
    assert.equal(`${w}x${h}`, icon.sizes, `${icon.src} is as large as the manifest says`);
  }
  assert.ok(parsed.icons.some((i) => i.sizes === '512x512') && parsed.icons.some((i) => i.sizes === '192x192'),
            'icons for the home screen and the splash');

  // The service worker takes the build in.
  const kept = await game.page.evaluate(async () => {
    // Ready once a worker is active; its activation (the old builds' caches dropped) may still run.
    const registration = await navigator.serviceWorker.ready;
    const worker = registration.active;
    await new Promise((done) => {
      if (worker.state === 'activated') done();
      worker.addEventListener('statechange', () => { if (worker.state === 'activated') done(); });
    });
    const names = await caches.keys();
    const cache = await caches.open(names[0]);
    return { state: registration.active.state, names, files: (await cache.keys()).map((r) => new URL(r.url).pathname) };
  });
  assert.equal(kept.state, 'activated', 'the service worker runs');
  assert.equal(kept.names.length, 1, 'one build is kept');
  for (const name of ['/', '/pottery.js', '/pottery.wasm', '/pottery.data', '/pottery-page.js', '/manifest.webmanifest']) {
    assert.ok(kept.files.includes(name), `${name} is kept for offline`);
  }
  const installability = await session.send('Page.getInstallabilityErrors');
  assert.deepEqual(installability.installabilityErrors.map((e) => e.errorId), [], 'the browser can install the game');
  step(`installable; the service worker keeps ${kept.files.length} files in ${kept.names[0]}`);

  // Downloads are typed by what they hold.
  const types = await game.page.evaluate(() => {
    const offered = [];
    for (const name of ['pot.glb', 'pot.stl', 'pot.png']) {
      FS.writeFile('/data/' + name, new Uint8Array([1, 2, 3]));
      Module.offerDownload('/data/' + name, name);
      FS.unlink('/data/' + name);
    }
    return window.__downloads.slice(-3);
  });
  assert.deepEqual(types, ['model/gltf-binary', 'model/stl', 'image/png'], 'the downloads\' types');
  step(`downloads are offered as ${types.join(', ')}`);

  // No network at all: the server is gone, and the game starts again from what was kept.
  await new Promise((resolve) => { game.server.close(resolve); game.server.closeAllConnections(); });
  game.lines.length = 0;
  await game.page.reload();
  await game.waitFor(async () => (await game.state()) !== null, 30000, 'the game with the server stopped');
  await game.waitForStage('LockScreen', 20000);
  await game.waitFor(() => game.shown('StartBtn'), 20000, 'START with the server stopped');
  await game.frames(10);
  assert.ok((await game.state()).frames >= 10, 'the game plays with no network');
  const picture = await game.screenshot();
  const middle = await game.worldPoint(0, 1.5, -1);
  const clay = picture.at(middle.x, middle.y);
  assert.ok(clay[0] > clay[2] + 20 && clay[0] > 60, `offline, the pot is drawn (${clay})`);
  step('with the server stopped, a reload starts the game from the kept build');

  // START asks for the whole screen (this browser allows it).
  await game.tap('StartBtn');
  await game.waitForStage('Shaping', 5000);
  await game.waitFor(() => game.page.evaluate(() => document.fullscreenElement !== null), 3000, 'fullscreen after START');
  step('START went fullscreen');
  console.log('install_test: passed');
} catch (error) {
  console.error(game.lines.slice(-20).join('\n'));
  throw error;
} finally {
  await game.close().catch(() => {});
}
