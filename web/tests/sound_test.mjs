// Sound on a phone: the page's audio starts inside the player's first gesture that phones count.
// Headless Chromium counts any DevTools touch as a gesture at once, so the page is held to a
// phone's rule here: the audio context is made suspended, and resuming it works only inside a
// trusted touchend, pointerup, click or keydown (never a touchstart, nor outside any event).
// Each case gives the first gesture its own way, then taps START, and listens for the hum.
//   node web/tests/sound_test.mjs SITE_FOLDER
import assert from 'node:assert/strict';
import { openGame } from './browser.mjs';

const site = process.argv[2];
if (!site) {
  console.error('usage: node sound_test.mjs SITE_FOLDER');
  process.exit(2);
}

// Runs in the page before its own scripts.
function holdSoundToAPhonesRule() {
  const kCounts = new Set(['touchend', 'pointerup', 'click', 'keydown']);
  const Real = window.AudioContext;
  const realResume = Real.prototype.resume;
  const heard = { refused: [], resumedBy: null, contexts: 0 };
  window.__sound = heard;
  Real.prototype.resume = function () {
    const event = window.event;
    if (!event || !event.isTrusted || !kCounts.has(event.type)) {
      heard.refused.push(event ? event.type : 'no event');
      return Promise.resolve();
    }
    heard.resumedBy = event.type;
    return realResume.call(this);
  };
  function PhoneAudioContext(...args) {
    const context = new Real(...args);
    ++heard.contexts;
    context.suspend();
    return context;
  }
  PhoneAudioContext.prototype = Real.prototype;
  window.AudioContext = PhoneAudioContext;
}

const sound = (game) => game.page.evaluate(() => {
  const context = typeof AL === 'undefined' || !AL.currentCtx ? null : AL.currentCtx;
  const sources = context ? Object.values(context.sources || {}) : [];
  return { ...window.__sound, state: context ? context.audioCtx.state : 'no audio context',
           playing: sources.filter((s) => s.state === 0x1012).length };
});

// The first gesture, each as a player makes it; START is tapped after it in every case.
const cases = [
  { what: 'a tap on START', first: async () => {} },
  { what: 'a tap beside the buttons', first: async (game) => {
    const point = await game.worldPoint(2.4, 3.4, 0);
    await game.touch('touchStart', point);
    await game.touch('touchEnd', point);
  } },
  { what: 'a mouse click', hasTouch: false, first: async (game) => {
    const point = await game.worldPoint(2.4, 3.4, 0);
    await game.page.mouse.click(point.x, point.y);
  } },
  { what: 'a key', first: async (game) => { await game.page.keyboard.press('Space'); } },
];

for (const c of cases) {
  const game = await openGame(site, { hasTouch: c.hasTouch ?? true,
    beforeLoad: (page) => page.evaluateOnNewDocument(holdSoundToAPhonesRule) });
  try {
    await game.waitForStage('LockScreen', 20000);
    await game.waitFor(() => game.shown('StartBtn'), 20000, 'START');
    await game.frames(5);
    const before = await sound(game);
    assert.equal(before.contexts, 1, `${c.what}: the page made one audio context`);
    assert.equal(before.state, 'suspended', `${c.what}: before any gesture the page is silent, as on a phone`);

    await c.first(game);
    if (c.hasTouch === false) {
      const start = await game.uiPoint('StartBtn');
      await game.page.mouse.click(start.x, start.y);
    } else {
      await game.tap('StartBtn');
    }
    await game.waitForStage('Shaping', 5000);
    await game.waitFor(async () => (await sound(game)).state === 'running', 5000, `${c.what}: the audio to run`);
    await game.frames(5);
    const after = await sound(game);
    assert.ok(after.playing >= 1, `${c.what}: the hum plays (${after.playing} sources playing)`);
    console.log(`sound_test: after ${c.what} the audio runs (resumed by ${after.resumedBy}; ` +
                `refused: ${after.refused.join(', ') || 'none'}) and ${after.playing} sources play`);
  } catch (error) {
    console.error(game.lines.slice(-20).join('\n'));
    throw error;
  } finally {
    await game.close();
  }
}
console.log('sound_test: passed');
