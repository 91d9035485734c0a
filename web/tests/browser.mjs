// Headless Chromium with WebGL 2 on SwiftShader, driven through the DevTools protocol, and the
// game's page in it: what the browser tests and the page benchmarks share.
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';
import { PNG } from 'pngjs';
import { serve } from './serve.mjs';

// The system's chromium (on PATH, or POTTERY_CHROMIUM), never a downloaded one.
export function findChromium() {
  if (process.env.POTTERY_CHROMIUM) return process.env.POTTERY_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (set POTTERY_CHROMIUM)');
}

// A phone held upright: 405 x 720 CSS pixels, touch (a desktop's mouse with `hasTouch: false`),
// no device scaling unless asked.
// `uncapped` lifts the display's 60 Hz, so that the time between frames is what a frame costs.
// Sound waits for a gesture, as a phone's browser has it (no autoplay switch).
export async function openGame(site, { query = '', scale = 1, width = 405, height = 720, beforeLoad, uncapped = false,
                                       flags = [], waitForGame = true, mobile = true, hasTouch = mobile } = {}) {
  const server = await serve(site);
  const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic'];
  if (uncapped) args.push('--disable-gpu-vsync', '--disable-frame-rate-limit');
  args.push(...flags);
  // Chromium refuses to start as root with its sandbox; other users keep it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args,
    userDataDir: fs.mkdtempSync(path.join(process.env.TMPDIR || '/tmp', 'pottery-chromium-')) });
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: scale, isMobile: mobile, hasTouch });
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  page.on('pageerror', (error) => lines.push('pageerror: ' + error.message));
  if (beforeLoad) await beforeLoad(page);
  const url = `http://127.0.0.1:${server.address().port}/${query}`;
  const started = Date.now();
  await page.goto(url);
  const game = new Game(page, lines);
  if (waitForGame) await game.waitFor(async () => (await game.state()) !== null, 60000, 'the game to start');
  const session = await page.createCDPSession();
  game.session = session;
  game.startedIn = Date.now() - started;
  game.server = server;
  game.browser = browser;
  game.close = async () => { await browser.close(); server.close(); };
  return game;
}

export class Game {
  constructor(page, lines) {
    this.page = page;
    this.lines = lines;
  }

  async query(what) {
    return JSON.parse(await this.page.evaluate(
      (w) => (window.Module && Module.calledRun ? Module.ccall('pottery_query', 'string', ['string'], [w]) : 'null'),
      what));
  }
  state() { return this.query('state'); }
  async shown(name) { return (await this.query(`ui ${name}`)) !== null; }

  // A screen point of the game (pixels from the bottom left) as a point of the page.
  async toPage(point) {
    const [w, h] = (await this.state()).screen;
    const box = await this.page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    return { x: box.left + point.x * box.width / w, y: box.top + (h - point.y) * box.height / h };
  }
  async uiPoint(name) {
    const point = await this.query(`ui ${name}`);
    if (!point) throw new Error(`the screen shows no ${name}`);
    return this.toPage(point);
  }
  async worldPoint(x, y, z) { return this.toPage(await this.query(`world ${x} ${y} ${z}`)); }

  nextFrame() { return this.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r()))); }
  async frames(count) { for (let i = 0; i < count; ++i) await this.nextFrame(); }
  async seconds(s) {
    const until = Date.now() + s * 1000;
    while (Date.now() < until) await this.nextFrame();
  }

  // One finger, as a phone's touch screen reports it.
  async touch(type, point) {
    await this.session.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x: point.x, y: point.y, id: 1 }],
    });
    await this.nextFrame();
  }
  async tap(name) {
    const point = await this.uiPoint(name);
    await this.touch('touchStart', point);
    await this.touch('touchEnd', point);
  }
  // The clamp taken at the clay's foot and swept up and down its wall by the finger, `steps`
  // touch moves a sweep, until NEXT shows (an error after `maxSweeps`); the number of sweeps.
  async sweepUntilNext({ x = 0.5, low = 0.1, high = 2.9, steps = 60, maxSweeps = 80 } = {}) {
    await this.touch('touchStart', await this.worldPoint(x, low, 0));
    let sweeps = 0;
    while (!(await this.shown('NextBtn'))) {
      if (++sweeps > maxSweeps) throw new Error(`NEXT did not show after ${maxSweeps} sweeps`);
      for (let i = 0; i <= steps; ++i) {
        const t = i / steps;
        const y = sweeps % 2 === 1 ? low + (high - low) * t : high - (high - low) * t;
        await this.touch('touchMove', await this.worldPoint(x, y, 0));
      }
    }
    await this.touch('touchEnd', await this.worldPoint(x, 1.5, 0));
    return sweeps;
  }

  async waitFor(condition, ms, what) {
    const until = Date.now() + ms;
    for (;;) {
      if (await condition()) return;
      if (Date.now() > until) throw new Error(`waited ${ms / 1000} s for ${what}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }
  async waitForStage(stage, ms) {
    await this.waitFor(async () => (await this.state())?.stage === stage, ms, `the stage ${stage}`);
  }

  async screenshot(file) {
    const bytes = await this.page.screenshot({ type: 'png' });
    if (file) fs.writeFileSync(file, bytes);
    return Picture.from(PNG.sync.read(Buffer.from(bytes)));
  }
}

// A screenshot's pixels, row 0 at the top, in page pixels.
export class Picture {
  static from(png) {
    const p = new Picture();
    p.width = png.width;
    p.height = png.height;
    p.data = png.data;
    return p;
  }
  at(x, y) {
    const i = (Math.round(y) * this.width + Math.round(x)) * 4;
    return [this.data[i], this.data[i + 1], this.data[i + 2]];
  }
}
