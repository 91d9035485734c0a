// The page around the game: downloads the game with a progress bar, checks for WebGL 2,
// keeps the data folder in IndexedDB, turns URL parameters into the game's command line, and
// offers files the game hands to the player as downloads. The game itself is pottery.js and
// pottery.wasm (emscripten); everything it asks of the page is on `Module`.
(function () {
  'use strict';

  const cover = document.getElementById('cover');
  const bar = document.querySelector('#bar div');
  const status = document.getElementById('status');
  const canvas = document.getElementById('canvas');
  const params = new URLSearchParams(location.search);
  const DATA = '/data';
  // The build's version and its files' sizes, written in by the site's build (web/build_site.mjs).
  const BUILD = /* @BUILD@ */ null;

  function show(text) { status.textContent = text; }
  function progress(fraction) { bar.style.width = Math.round(Math.min(1, fraction) * 100) + '%'; }
  function fail(text) {
    cover.classList.add('failed');
    cover.style.display = '';
    show(text);
  }

  // The code and the data are fetched at once, from the start (beside the WebGL 2 check below:
  // making a context takes a while). The code is compiled as it streams in, and where the
  // browser keeps compiled code it is not compiled again on the next start. The bar counts
  // both against their sizes in the build (a compressed answer's Content-Length is not the
  // size its body reads to).
  const received = {};
  async function readCounted(url, response, keep) {
    const reader = response.body.getReader();
    const chunks = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (keep) chunks.push(value);
      length += value.length;
      received[url] = length;
      if (BUILD) {
        const all = Object.values(BUILD.sizes).reduce((a, b) => a + b, 0);
        progress(Object.values(received).reduce((a, b) => a + b, 0) / all);
      }
    }
    const bytes = new Uint8Array(keep ? length : 0);
    let at = 0;
    for (const chunk of chunks) { bytes.set(chunk, at); at += chunk.length; }
    return bytes;
  }
  async function fetchOk(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status);
    return response;
  }
  const code = fetchOk('pottery.wasm');
  const data = fetchOk('pottery.data').then((response) => readCounted('pottery.data', response, true));
  code.then((response) => readCounted('pottery.wasm', response.clone(), false)).catch(() => {});
  data.catch(() => {});
  let gameData = null;

  if (!document.createElement('canvas').getContext('webgl2')) {
    fail('This game draws with WebGL 2, which this browser does not offer. ' +
         'A more recent browser, or one with hardware acceleration turned on, will show it.');
    return;
  }

  // The game's command line: it plays in the page's canvas, keeps its files in DATA, and with
  // ?autoplay=1 a scripted player makes a pot by itself (?pots=N: N pots, one after another; ?speed=N: N frames of play per frame shown).
  const args = ['--window', '--data', DATA];
  if (params.get('autoplay') === '1') args.push('--autoplay');
  if (/^[1-9][0-9]{0,3}$/.test(params.get('pots') || '')) args.push('--pots', params.get('pots'));
  if (/^[1-9][0-9]?$/.test(params.get('speed') || '')) args.push('--speed', params.get('speed'));

  // The canvas draws at the device's pixel ratio, up to a budget of pixels (what a 390 × 844
  // phone draws at a ratio of 1.5): a phone at a ratio of 3 would otherwise shade nine times
  // the pixels of ratio 1 in software or on a small GPU. Past the budget the canvas draws
  // fewer pixels and the browser scales them up. The
  // game's window (SDL) sizes its canvas from devicePixelRatio, so the page gives it the
  // ratio it may use. The game's own pictures (snapshots, saved pictures) keep their sizes.
  const PIXEL_BUDGET = 0.75e6;
  const deviceRatio = window.devicePixelRatio || 1;
  function budgetRatio() {
    const pixels = window.innerWidth * window.innerHeight * deviceRatio * deviceRatio;
    return pixels > PIXEL_BUDGET ? deviceRatio * Math.sqrt(PIXEL_BUDGET / pixels) : deviceRatio;
  }
  Object.defineProperty(window, 'devicePixelRatio', { configurable: true, get: budgetRatio });

  // The safe area (what no notch, rounded corner or system bar covers) in the canvas's own
  // pixels, for the game to lay its UI out inside.
  const insets = document.getElementById('insets');
  function tellSafeArea() {
    if (!Module.calledRun) return;
    const style = getComputedStyle(insets);
    const scale = canvas.width / (canvas.getBoundingClientRect().width || 1);
    const px = (side) => (parseFloat(style['padding' + side]) || 0) * scale;
    Module.ccall('pottery_set_safe_insets', null, ['number', 'number', 'number', 'number'],
                 [px('Left'), px('Top'), px('Right'), px('Bottom')]);
  }

  // Files the game changed are saved to IndexedDB once per batch.
  let saving = false, again = false;
  function persistFiles() {
    if (saving) { again = true; return; }
    saving = true;
    FS.syncfs(false, (error) => {
      saving = false;
      if (error) console.warn('pottery: the data folder was not saved:', error);
      if (again) { again = false; persistFiles(); }
    });
  }

  // What a download is, by its name: a picture, or a pot to look at (glTF binary) or to print.
  const kDownloadTypes = { png: 'image/png', glb: 'model/gltf-binary', stl: 'model/stl' };
  function offerDownload(path, name) {
    let bytes;
    try { bytes = FS.readFile(path); } catch (error) { return false; }
    const type = kDownloadTypes[name.slice(name.lastIndexOf('.') + 1).toLowerCase()] || 'application/octet-stream';
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
    return true;
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    persistFiles: persistFiles,
    offerDownload: offerDownload,
    print: (line) => console.log(line),
    // The game logs to stderr, each line led by its level: each goes to the console at its own.
    printErr: (line) => {
      const level = /^\[(info|warning|error)\] /.exec(line);
      if (!level) console.warn(line);
      else if (level[1] === 'info') console.info(line);
      else if (level[1] === 'warning') console.warn(line);
      else console.error(line);
    },
    // The data file (the font), fetched by the page beside the code rather than after it.
    getPreloadedPackage: (name) => (name === 'pottery.data' ? gameData : null),
    // The code, compiled from its stream (from its bytes where the server does not say it is
    // WebAssembly, which streaming needs).
    instantiateWasm: (imports, receive) => {
      code.then((response) => WebAssembly.instantiateStreaming(response, imports).catch(() =>
        fetch('pottery.wasm').then((again) => again.arrayBuffer())
          .then((bytes) => WebAssembly.instantiate(bytes, imports))))
        .then((result) => receive(result.instance, result.module))
        .catch((error) => fail('The game could not be loaded: ' + error.message));
      return {};
    },
    preRun: [() => {
      // The data folder as the last visit left it, before the game starts.
      FS.mkdir(DATA);
      FS.mount(IDBFS, {}, DATA);
      addRunDependency('data-folder');
      FS.syncfs(true, (error) => {
        if (error) console.warn('pottery: the saved data folder could not be read:', error);
        removeRunDependency('data-folder');
      });
    }],
    setStatus: (text) => {
      // emscripten reports the data file's download as "... (done/total)".
      const parts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (parts) progress(0.8 + 0.2 * (+parts[1] / +parts[2]));
    },
    onRuntimeInitialized: () => {
      cover.style.display = 'none';
      canvas.focus();
      // After the game's first frame, once its window has sized the canvas.
      requestAnimationFrame(() => { tellSafeArea(); waitWhileTurned(); });
      keepForOffline();
    },
    onAbort: (what) => fail('The game stopped: ' + what),
  };

  // Phones let a page's sound start only inside a gesture that ends: touchend, pointerup, click
  // or keydown (touchstart does not count there, and emscripten's own resume listens to it). The
  // audio context is resumed from those, caught on the way down to the canvas and never
  // prevented, every time it is not running (a phone may also suspend it when a call comes in).
  const kAudioGestures = ['touchend', 'pointerup', 'click', 'keydown'];
  function wakeTheAudio() {
    const context = typeof AL !== 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx : null;
    if (context && context.state !== 'running' && context.state !== 'closed') {
      context.resume().catch(() => {});
    }
  }

  // START goes fullscreen where the browser allows it (a phone's browser tab; the installed game
  // is standalone already). The request needs the tap's activation, which lasts a few seconds:
  // after a tap on the lock screen the page watches the game for a second, and asks once the
  // tap has started shaping.
  const stage = () => JSON.parse(Module.ccall('pottery_query', 'string', ['string'], ['state']))?.stage;
  let watchingForStart = false;
  function fullscreenOnStart() {
    if (watchingForStart || !window.Module || !Module.calledRun) return;
    if (!document.fullscreenEnabled || document.fullscreenElement) return;
    if (matchMedia('(display-mode: standalone), (display-mode: fullscreen)').matches) return;
    if (stage() !== 'LockScreen') return;
    watchingForStart = true;
    const until = performance.now() + 1000;
    const watch = () => {
      if (stage() === 'Shaping') {
        watchingForStart = false;
        document.documentElement.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
      } else if (performance.now() < until) {
        requestAnimationFrame(watch);
      } else {
        watchingForStart = false;
      }
    };
    requestAnimationFrame(watch);
  }

  for (const type of kAudioGestures) {
    window.addEventListener(type, () => {
      wakeTheAudio();
      if (type !== 'keydown') fullscreenOnStart();
    }, { capture: true, passive: true });
  }

  // A hidden page plays no frames, nor does a phone on its side (the page asks for it to be
  // turned upright): the game pauses (its pause hooks run now) and its frame loop stops until
  // the page shows again, upright.
  const turned = window.matchMedia('(orientation: landscape) and (max-height: 540px) and (pointer: coarse)');
  let waiting = false;
  function waitWhileTurned() {
    if (!Module.calledRun) return;
    const wait = document.hidden || turned.matches;
    if (wait === waiting) return;
    waiting = wait;
    Module.ccall('pottery_set_paused', null, ['number'], [wait ? 1 : 0]);
    if (wait) Module.pauseMainLoop();
    else Module.resumeMainLoop();
  }
  document.addEventListener('visibilitychange', waitWhileTurned);
  turned.addEventListener('change', waitWhileTurned);
  window.addEventListener('resize', () => requestAnimationFrame(tellSafeArea));

  // Installed, the game starts with no network: a service worker keeps this build's files. It
  // is registered a moment after the game has started, so that its start-up and its downloads
  // do not hold back the game's first frames.
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    setTimeout(() => navigator.serviceWorker.register('service-worker.js').catch((error) =>
      console.warn('pottery: the game cannot be kept for playing offline:', error)), 1500);
  }

  show('Loading…');
  Promise.all([code, data]).then(([, bytes]) => {
    gameData = bytes.buffer;
    const script = document.createElement('script');
    script.src = 'pottery.js';
    script.onerror = () => fail('The game could not be loaded.');
    document.body.appendChild(script);
  }).catch((error) => fail('The game could not be loaded: ' + error.message));
})();
