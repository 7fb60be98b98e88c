// Plays the web build in headless Chromium, as a phone user would: the first frame and the loading bar, the sound
// starting at the first touchend, a reload straight after the gift and after a purchase, the box and the upright
// hint on a turned phone, a day in play with the screen kept awake, a hidden page going silent, popups and the
// pause button letting the screen sleep, a reload that brings the same progress back, an offline reload from the
// service worker, the manifest, a second tab that must wait while the first plays, and the figures of a phone at
// x3 under CPU throttling.
//
// node tests/web/browser-test.mjs [--web DIR] [--out DIR] [--modules DIR]
//   --web      the built page (build/web)
//   --out      where day.png, second-tab.png and the x3 phone's x3-<rate>x.png go (build/web-test)
//   --modules  the node_modules holding puppeteer-core (OUT/node_modules; tools/web/browser-test installs it)
// Chromium is $CHROMIUM, or `chromium` on the PATH. Prints one line per step and one line of figures, exit 0;
// on a failure, what failed and the pages' console lines, exit 1.

import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..');

// ---- Options -------------------------------------------------------------------------------------------------

function parseOptions(argv) {
  const options = { web: path.join(repo, 'build', 'web'), out: path.join(repo, 'build', 'web-test'), modules: null };
  for (let i = 0; i < argv.length; ++i) {
    const name = argv[i].replace(/^--/, '');
    if (!(name in options) || i + 1 >= argv.length) {
      console.error(`browser-test: unknown option or missing value: ${argv[i]}`);
      console.error('usage: browser-test.mjs [--web DIR] [--out DIR] [--modules DIR]');
      process.exit(2);
    }
    options[name] = path.resolve(argv[++i]);
  }
  options.modules ??= path.join(options.out, 'node_modules');
  return options;
}

function findOnPath(program) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir || '.', program);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // not in this folder
    }
  }
  return null;
}

// ---- Timing, for waits only: the figures come from the page's own clock ------------------------------------------

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls check() until it returns something other than undefined/null/false; throws what() after timeoutMs.
async function waitUntil(check, timeoutMs, what) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value !== undefined && value !== null && value !== false) return value;
    if (Date.now() > end) throw new Error(typeof what === 'function' ? await what() : what);
    await sleep(100);
  }
}

// ---- The page contract, seen from outside --------------------------------------------------------------------

const pageState = (page) => page.evaluate(() => {
  const jb = window.juicebar || {};
  return { state: jb.state, message: jb.message, firstFrameMs: jb.firstFrameMs,
    progress: jb.progress, startProgress: jb.startProgress };
});

// Waits for the game's first frame; a message the page shows instead (no WebGL, a fault, and unless `waiting` is
// allowed, another tab) fails at once.
async function waitForFirstFrame(page, timeoutMs, { waiting = false } = {}) {
  const stops = waiting ? ['unsupported', 'error'] : ['unsupported', 'error', 'waiting'];
  const state = await waitUntil(async () => {
    const s = await pageState(page);
    if (s.firstFrameMs !== undefined || stops.includes(s.state)) return s;
    return null;
  }, timeoutMs, async () => `no first frame within ${timeoutMs / 1000} s (the page is "${(await pageState(page)).state}", ` +
    `its status line says "${await page.$eval('#status', (e) => e.textContent).catch(() => '?')}")`);
  if (state.firstFrameMs === undefined) throw new Error(`the page showed "${state.message}" instead of the game`);
  // The stored progress the game read may be reported just after its first frame.
  return waitUntil(async () => {
    const s = await pageState(page);
    return s.startProgress ? s : null;
  }, 10_000, 'the game reported no stored progress (Module.juicebarProgress) by 10 s after its first frame');
}

function callGame(page, name, arg) {
  return page.evaluate((fn, a) => (a === undefined
    ? Module.ccall(fn, 'string', [], [])
    : Module.ccall(fn, 'string', ['string'], [a])), name, arg);
}

async function locate(page, objectName) {
  const text = await callGame(page, 'jb_web_locate', objectName);
  if (!text) return null;
  const box = JSON.parse(text);
  for (const key of ['x', 'y', 'w', 'h']) {
    if (typeof box[key] !== 'number' || !Number.isFinite(box[key])) {
      throw new Error(`jb_web_locate("${objectName}") answered ${text}: "${key}" is no number`);
    }
  }
  return box;
}

// The object's box once it has stopped moving (popups scale and slide in), as page pixels of its centre.
async function settledTarget(page, objectName, timeoutMs) {
  let last = null;
  let since = 0;
  const box = await waitUntil(async () => {
    const now = await locate(page, objectName);
    if (!now) {
      last = null;
      return null;
    }
    const same = last && ['x', 'y', 'w', 'h'].every((k) => Math.abs(now[k] - last[k]) < 0.002);
    if (!same) {
      last = now;
      since = Date.now();
      return null;
    }
    return Date.now() - since >= 300 ? now : null;
  }, timeoutMs, `no active, settled ${objectName} within ${timeoutMs / 1000} s (jb_web_locate answered ` +
    `${last ? JSON.stringify(last) : '""'})`);
  if (box.w <= 0 || box.h <= 0 || box.x + box.w < 0 || box.y + box.h < 0 || box.x > 1 || box.y > 1) {
    throw new Error(`${objectName}'s box ${JSON.stringify(box)} is empty or off the canvas`);
  }
  const rect = await canvasRect(page);
  // The centre of the part of the box that is on the canvas.
  const left = Math.max(0, box.x);
  const top = Math.max(0, box.y);
  const right = Math.min(1, box.x + box.w);
  const bottom = Math.min(1, box.y + box.h);
  return { box, x: rect.x + rect.width * (left + right) / 2, y: rect.y + rect.height * (top + bottom) / 2 };
}

const canvasRect = (page) => page.$eval('#canvas', (c) => {
  const r = c.getBoundingClientRect();
  return { x: r.left, y: r.top, width: r.width, height: r.height, backingWidth: c.width, backingHeight: c.height };
});

// A finger's press of a tenth of a second, as a phone delivers it.
async function touchTap(page, point) {
  await page.touchscreen.touchStart(point.x, point.y);
  await sleep(100);
  await page.touchscreen.touchEnd();
}

async function mouseClick(page, point) {
  await page.mouse.move(point.x, point.y);
  await sleep(50);
  await page.mouse.click(point.x, point.y, { delay: 100 });
}

const sameProgress = (a, b) => a && b && a.day === b.day && a.fruit === b.fruit && Math.abs(a.money - b.money) < 0.005;
const showProgress = (p) => (p ? `day ${p.day}, money ${p.money}, fruit ${p.fruit}` : 'none');

// Waits until the page's newest progress report has stood for quietMs (the counters credit a gift in steps).
async function settledProgress(page, quietMs, timeoutMs) {
  let last;
  let since = Date.now();
  return waitUntil(async () => {
    const { progress } = await pageState(page);
    if (JSON.stringify(progress) !== JSON.stringify(last)) {
      last = progress;
      since = Date.now();
      return null;
    }
    return Date.now() - since >= quietMs ? (progress ?? false) : null;
  }, timeoutMs, `the game's progress reports did not stop changing, or never came, within ${timeoutMs / 1000} s`);
}

// A phone user switching to another app: another tab comes to the front and the game's page is hidden.
// back() brings the game's page to the front again.
async function switchAway(page) {
  const other = await browser.newPage();
  await other.bringToFront();
  await waitUntil(() => page.evaluate(() => document.visibilityState === 'hidden'), 5000,
    'the page was not hidden when another tab came to the front');
  return {
    back: async () => {
      await page.bringToFront();
      await other.close();
      await waitUntil(() => page.evaluate(() => document.visibilityState === 'visible'), 5000,
        'the page was not visible again when it came back to the front');
    },
  };
}

// A screenshot of the page (written to file when given) read back as the canvas's part of it: how many colours
// it has, the share of its most common one, and a coarse grid of colours to compare two pictures by.
async function canvasPicture(page, file) {
  const png = await page.screenshot({ type: 'png', ...(file ? { path: file } : {}) });
  return page.evaluate(async (base64, r) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const scale = image.naturalWidth / window.innerWidth;
    const w = Math.max(1, Math.round(r.width * scale));
    const h = Math.max(1, Math.round(r.height * scale));
    const scratch = document.createElement('canvas');
    scratch.width = w;
    scratch.height = h;
    const g = scratch.getContext('2d');
    g.drawImage(image, r.x * scale, r.y * scale, w, h, 0, 0, w, h);
    const data = g.getImageData(0, 0, w, h).data;
    const counts = new Map();
    let top = 0;
    for (let i = 0; i < data.length; i += 4) {
      // 5 bits a channel: the scaling's soft edges do not count as colours of their own.
      const key = ((data[i] >> 3) << 10) | ((data[i + 1] >> 3) << 5) | (data[i + 2] >> 3);
      const n = (counts.get(key) || 0) + 1;
      counts.set(key, n);
      if (n > top) top = n;
    }
    // 27 x 48 cells, each the colour at its centre.
    const grid = [];
    for (let gy = 0; gy < 48; ++gy) {
      for (let gx = 0; gx < 27; ++gx) {
        const i = 4 * (Math.floor((gy + 0.5) * h / 48) * w + Math.floor((gx + 0.5) * w / 27));
        grid.push([data[i], data[i + 1], data[i + 2]]);
      }
    }
    return { distinct: counts.size, topShare: top / (w * h), grid };
  }, png.toString('base64'), await canvasRect(page));
}

// The share of grid cells whose colour moved by more than a blend's worth between two pictures.
function changedShare(a, b) {
  let changed = 0;
  for (let i = 0; i < a.grid.length; ++i) {
    if (a.grid[i].some((c, k) => Math.abs(c - b.grid[i][k]) > 40)) changed += 1;
  }
  return changed / a.grid.length;
}

// ---- What the new checks read ----------------------------------------------------------------------------------

// The state of the game's AudioContext: "none" before the game opened its sound, else "suspended", "running"...
const soundState = (page) => page.evaluate(() => (window.juicebar?.sound ? window.juicebar.sound() : 'none'));

const playState = (page) => page.evaluate(() => ({ playing: window.juicebar.playing, wakeLock: window.juicebar.wakeLock }));

// The number a label shows ("+$ 11", "$31.00", "+ 14"), or NaN.
const shownNumber = (text) => Number(String(text).replace(/[^0-9.-]/g, ''));

async function labelNumber(page, name) {
  const text = await callGame(page, 'jb_web_text', name);
  const value = shownNumber(text);
  if (!text || !Number.isFinite(value)) throw new Error(`the label ${name} shows "${text}", no number`);
  return value;
}

// Waits, one animation frame at a time, until the named object is gone: the game has taken the press that hides
// it. What follows comes within a frame of that.
async function untilGone(page, objectName, timeoutMs) {
  await page.waitForFunction((n) => Module.ccall('jb_web_locate', 'string', ['string'], [n]) === '',
    { polling: 'raf', timeout: timeoutMs }, objectName).catch(() => {
    throw new Error(`${objectName} did not go within ${timeoutMs / 1000} s of being pressed`);
  });
}

// Presses the day's start button by touch and waits until the picture shows the day.
async function startDay(page) {
  const menu = await canvasPicture(page);
  const play = await settledTarget(page, 'StartButton', 20_000);
  await touchTap(page, play);
  // The menu's objects may stay active behind the play, so the picture tells that the day began.
  await waitUntil(async () => changedShare(menu, await canvasPicture(page)) > 0.3, 15_000,
    `a touch tap on StartButton at (${play.x.toFixed(0)}, ${play.y.toFixed(0)}) left the menu's picture as it was`);
}

async function expectPlaying(page, playing, what) {
  // A held lock is asked for and given asynchronously.
  const want = playing ? 'held' : 'released';
  let seen = null;
  await waitUntil(async () => {
    seen = await playState(page);
    return seen.playing === playing && seen.wakeLock === want;
  }, 5000, () => `${what}: the page has playing ${seen?.playing} and its wake lock ${seen?.wakeLock}, not ` +
    `playing ${playing} with the lock ${want}`);
}

// The page's frames and the game's own time per frame over `ms` of play.
async function measurePlay(page, ms) {
  await callGame(page, 'jb_web_frame_stats');
  const start = Date.now();
  await sleep(ms);
  const stats = JSON.parse(await callGame(page, 'jb_web_frame_stats'));
  const seconds = (Date.now() - start) / 1000;
  if (!(stats.frames > 0) || !Number.isFinite(stats.meanMs) || !Number.isFinite(stats.maxMs)) {
    throw new Error(`jb_web_frame_stats answered ${JSON.stringify(stats)} after ${seconds.toFixed(1)} s of play`);
  }
  return { ...stats, fps: stats.frames / seconds };
}

// Reloads the page as a player further on: the progress the game keeps in localStorage (its newest copy, which a
// start takes over IndexedDB's) is given other whole-number values before the game starts, e.g. { Day: 2 }.
async function reloadWithProgress(page, values) {
  const script = await page.evaluateOnNewDocument((changes) => {
    const text = localStorage.getItem('juicebar-progress');
    if (!text) return;
    const lines = text.split('\n').filter((line) => line !== '' && !line.startsWith('end '));
    for (const [key, value] of Object.entries(changes)) {
      const i = lines.findIndex((line) => line.startsWith(`i ${key} `));
      if (i >= 0) lines[i] = `i ${key} ${value}`; else lines.push(`i ${key} ${value}`);
    }
    const [header, ...entries] = lines;
    entries.sort((a, b) => (a.slice(2) < b.slice(2) ? -1 : 1));
    localStorage.setItem('juicebar-progress', [header, ...entries, `end ${entries.length}`, ''].join('\n'));
  }, values);
  await page.reload({ waitUntil: 'domcontentloaded' });
  const state = await waitForFirstFrame(page, 60_000);
  await page.removeScriptToEvaluateOnNewDocument(script.identifier);
  return state;
}

// ---- The run -------------------------------------------------------------------------------------------------

const options = parseOptions(process.argv.slice(2));
const consoleLines = [];
const figures = {};
let browser = null;
let server = null;
let userDataDir = null;
let stepNumber = 0;
let stepName = 'setting up';

function watch(page, label) {
  page.on('console', (m) => consoleLines.push(`[${label}] ${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => consoleLines.push(`[${label}] page error: ${e.message}`));
  page.on('requestfailed', (r) => consoleLines.push(`[${label}] request failed: ${r.url()} ${r.failure()?.errorText}`));
  page.on('response', (r) => {
    if (r.status() >= 400) consoleLines.push(`[${label}] HTTP ${r.status()}: ${r.url()}`);
  });
}

async function step(name, body) {
  stepNumber += 1;
  stepName = name;
  const note = await body();
  console.log(`ok ${stepNumber} - ${name}${note ? ` (${note})` : ''}`);
}

// Chrome's rule for sound, as a phone's Chrome keeps it and headless Chromium does not: an AudioContext starts
// suspended, and runs only once the page has had a user activation, which keydown, mousedown, pointerdown of a
// mouse, pointerup of a finger and touchend give, and touchstart does not. So a page that tries to start its
// sound at touchstart alone stays silent. (navigator.userActivation cannot tell: the test's own page.evaluate
// calls count as gestures.)
function emulateChromesSoundRule() {
  const Native = window.AudioContext;
  if (!Native) return;
  let activated = false;
  const activate = (event) => {
    if (!event.isTrusted) return;
    if (event.type === 'pointerdown' && event.pointerType !== 'mouse') return;
    if (event.type === 'pointerup' && event.pointerType === 'mouse') return;
    activated = true;
  };
  // Registered before any of the page's own listeners, so they run first.
  for (const type of ['keydown', 'mousedown', 'pointerdown', 'pointerup', 'touchend']) {
    window.addEventListener(type, activate, { capture: true });
  }
  const resume = Native.prototype.resume;
  const suspend = Native.prototype.suspend;
  Native.prototype.resume = function () {
    return activated ? resume.call(this) : Promise.resolve();
  };
  window.AudioContext = class extends Native {
    constructor(...options) {
      super(...options);
      if (!activated) suspend.call(this);
    }
  };
}

// A page closed or reloaded while it copies the progress to IndexedDB may lose that copy: the browser need not
// finish it. Once a test sets window.juicebarTestDropIndexedDB, the page's writes to IndexedDB fail, as the copy
// of a page that went away; a new document writes again.
function emulateUnfinishedIndexedDBCopies() {
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (...args) {
    if (window.juicebarTestDropIndexedDB) throw new DOMException('dropped by the test: the page went away', 'AbortError');
    return put.apply(this, args);
  };
}

// Reloads straight after `press` has been taken by the game (its object is gone), with the copy to IndexedDB of
// what it saved lost, so only what the page keeps at once can bring it back.
async function reloadRightAfter(page, objectName, press) {
  await page.evaluate(() => { window.juicebarTestDropIndexedDB = true; });
  await press();
  await untilGone(page, objectName, 10_000);
  await page.reload({ waitUntil: 'domcontentloaded' });
  return waitForFirstFrame(page, 60_000);
}

async function openPhonePage(label) {
  const page = await browser.newPage();
  watch(page, label);
  await page.evaluateOnNewDocument(emulateChromesSoundRule);
  await page.evaluateOnNewDocument(emulateUnfinishedIndexedDBCopies);
  // A mid-sized phone held upright.
  await page.setViewport({ width: 412, height: 915, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  return page;
}

async function main() {
  const requireHere = createRequire(path.join(path.dirname(options.modules), 'browser-test.cjs'));
  let puppeteer;
  try {
    puppeteer = requireHere('puppeteer-core');
  } catch {
    throw new Error(`no puppeteer-core under ${options.modules}; tools/web/browser-test installs it`);
  }
  const { startServer } = createRequire(import.meta.url)(path.join(repo, 'tools', 'web', 'serve'));

  for (const file of ['index.html', 'juicebar.js', 'juicebar.wasm', 'juicebar.data', 'files.js', 'sw.js']) {
    if (!fs.existsSync(path.join(options.web, file))) {
      throw new Error(`${path.join(options.web, file)} is missing; build the page with ./play --web --no-serve`);
    }
  }
  fs.mkdirSync(options.out, { recursive: true });
  const shop = JSON.parse(fs.readFileSync(path.join(repo, 'assets', 'content', 'shop.json'), 'utf8'));

  const executablePath = process.env.CHROMIUM || findOnPath('chromium');
  if (!executablePath) throw new Error('no Chromium: set CHROMIUM or install Debian\'s chromium package');

  const served = [];
  ({ server } = await startServer(options.web, { log: (line) => served.push(line) }));
  const url = `http://127.0.0.1:${server.address().port}/`;

  userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'juicebar-chromium-'));
  const args = [
    // WebGL through SwiftShader, the CPU renderer: headless Chromium has no GPU here.
    '--enable-unsafe-swiftshader',
    '--use-angle=swiftshader',
    // Nothing may reach out of the machine.
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-quic',
  ];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath, headless: true, args, userDataDir, defaultViewport: null,
    protocolTimeout: 180_000 });
  const version = await browser.version();
  // A phone grants the screen's wake lock to a visible page that asks; headless Chromium asks the test.
  const browserSession = await browser.target().createCDPSession();
  await browserSession.send('Browser.grantPermissions', { origin: url.replace(/\/$/, ''), permissions: ['wakeLockScreen'] });

  const game = await openPhonePage('game');

  await step('first frame', async () => {
    await game.goto(url, { waitUntil: 'domcontentloaded' });
    const state = await waitForFirstFrame(game, 60_000);
    figures.firstFrameMs = state.firstFrameMs;
    figures.firstStart = state.startProgress;
    const rect = await canvasRect(game);
    // The game draws at the canvas's size on the screen (its box times the pixel ratio, at most the page's cap),
    // so it is sharp on every phone, and letterboxes its 9:16 picture into it.
    const ratio = await game.evaluate(() => Math.min(window.devicePixelRatio, Module.maxPixelRatio || Infinity));
    if (Math.abs(rect.backingWidth - rect.width * ratio) > 2 || Math.abs(rect.backingHeight - rect.height * ratio) > 2) {
      throw new Error(`the canvas draws at ${rect.backingWidth} x ${rect.backingHeight}, not at its size on the ` +
        `screen, ${Math.round(rect.width * ratio)} x ${Math.round(rect.height * ratio)}`);
    }
    // The loading bar counts the data itself, whatever encoding it came in: its total is the data's own size.
    const bar = await game.evaluate(() => ({ loaded: window.juicebar.loadedBytes, total: window.juicebar.totalBytes,
      size: window.JUICEBAR_FILES?.sizes['juicebar.data'], fill: document.getElementById('fill').style.width }));
    if (bar.total !== bar.size || bar.loaded !== bar.size || bar.fill !== '100%') {
      throw new Error(`the loading bar ended at ${bar.loaded} of ${bar.total} bytes (${bar.fill}), but the data ` +
        `is ${bar.size} bytes`);
    }
    const dataSent = served.find((line) => / \/juicebar\.data/.test(line)) ?? 'no request';
    figures.dataSent = dataSent;
    // The page's box: the whole width of a phone held upright, 9:16, centred.
    if (Math.abs(rect.width - 412) > 1 || Math.abs(rect.width / rect.height - 9 / 16) > 0.01 ||
        Math.abs(rect.y + rect.height / 2 - 915 / 2) > 1) {
      throw new Error(`the canvas's box is ${JSON.stringify(rect)}, not 412 wide, 9:16 and centred`);
    }
    return `${Math.round(state.firstFrameMs)} ms after navigation, ${version}, started with ` +
      `${showProgress(state.startProgress)}; the data: ${dataSent}, the bar at ${bar.loaded} of ${bar.total} bytes`;
  });

  await step('the first tap, by touch only, starts the sound at its touchend', async () => {
    await waitUntil(async () => (await soundState(game)) !== 'none', 15_000, 'the game opened no AudioContext');
    const before = await soundState(game);
    if (before === 'running') {
      throw new Error('the AudioContext runs before any tap: the rule that sound waits for a gesture is not in effect');
    }
    const open = await settledTarget(game, 'OpenGiftButton', 20_000);
    // The gift is the player's from its opening on; from here to the next step's reload the page's copies to
    // IndexedDB are lost, as a reload may lose them, and only what the page keeps at once can bring it back.
    await game.evaluate(() => { window.juicebarTestDropIndexedDB = true; });
    await game.touchscreen.touchStart(open.x, open.y);
    await sleep(300);
    const afterStart = await soundState(game);
    if (afterStart === 'running') {
      throw new Error('the AudioContext started at touchstart, which a phone\'s Chrome takes for no gesture: ' +
        'the emulation of that rule is not in effect');
    }
    await game.touchscreen.touchEnd();
    const released = Date.now();
    await waitUntil(async () => (await soundState(game)) === 'running', 3000,
      async () => `after the first touchend the AudioContext is "${await soundState(game)}", not "running"`);
    return `"${before}" before, "${afterStart}" after touchstart, "running" ${Date.now() - released} ms after touchend`;
  });

  await step('a reload within a frame of collecting the gift keeps its money and fruit, though IndexedDB\'s copy is lost', async () => {
    const collect = await settledTarget(game, 'CollectButton', 15_000).catch((e) => {
      throw new Error(`the touch tap on OpenGiftButton opened no gift: ${e.message}`);
    });
    // A gift without fruit (before day 2) shows no fruit row.
    const gift = { money: await labelNumber(game, 'GiftMoneyText'),
      fruit: (await callGame(game, 'jb_web_text', 'GiftFruitText')) ? await labelNumber(game, 'GiftFruitText') : 0 };
    const before = figures.firstStart;
    const state = await reloadRightAfter(game, 'CollectButton', () => mouseClick(game, collect));
    const expected = { day: before.day, money: before.money + gift.money, fruit: before.fruit + gift.fruit };
    if (!sameProgress(state.startProgress, expected)) {
      throw new Error(`the gift was +${gift.money} money and +${gift.fruit} fruit on ${showProgress(before)}, but ` +
        `after the reload the game read ${showProgress(state.startProgress)}, not ${showProgress(expected)}`);
    }
    // Long enough for a gift still due to be offered again.
    await sleep(2000);
    if (await locate(game, 'OpenGiftButton')) throw new Error('the gift is offered again after the reload');
    figures.afterGift = state.startProgress;
    return `${showProgress(before)} + gift ${gift.money} money, ${gift.fruit} fruit -> ${showProgress(state.startProgress)}`;
  });

  await step('the box follows a turned phone, asking for it upright; the full-screen button', async () => {
    // The largest 9:16 box of a phone held sideways: the whole height, centred.
    await game.setViewport({ width: 915, height: 412, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    const fits = (r) => Math.abs(r.height - 412) <= 1 && Math.abs(r.width / r.height - 9 / 16) < 0.01 &&
      Math.abs(r.x + r.width / 2 - 915 / 2) <= 1;
    let turned = null;
    await waitUntil(async () => fits(turned = await canvasRect(game)), 5000,
      () => `held sideways (915 x 412) the canvas's box is ${JSON.stringify(turned)}`);
    const hint = () => game.$eval('#upright', (e) => {
      const r = e.getBoundingClientRect();
      return { shown: !e.hidden && r.width > 0, text: e.innerText.trim(), right: r.right };
    });
    let sideways = null;
    await waitUntil(async () => (sideways = await hint()).shown, 5000, 'held sideways the page asks nothing');
    if (!/upright/i.test(sideways.text) || sideways.right > turned.x + 1) {
      throw new Error(`the sideways hint says "${sideways.text}" and reaches x ${sideways.right}, over the game's box`);
    }
    await game.setViewport({ width: 412, height: 915, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    await waitUntil(async () => Math.abs((await canvasRect(game)).width - 412) <= 1, 5000,
      'held upright again the canvas did not fill the width');
    await waitUntil(async () => !(await hint()).shown, 5000, 'held upright again the hint stays');
    const button = await game.$eval('#fullscreen', (e) => {
      const r = e.getBoundingClientRect();
      return { hidden: e.hidden, x: r.x + r.width / 2, y: r.y + r.height / 2 };
    });
    if (button.hidden) throw new Error('the page shows no full-screen button, though Chromium has full screen');
    const fullscreen = () => game.evaluate(() => document.fullscreenElement?.id ?? null);
    await touchTap(game, button);
    await waitUntil(async () => (await fullscreen()) === 'page', 5000,
      async () => `a tap on the full-screen button made ${(await fullscreen()) ?? 'nothing'} full screen, not the page`);
    await touchTap(game, button);
    await waitUntil(async () => (await fullscreen()) === null, 5000, 'a second tap did not leave full screen');
    return `sideways ${Math.round(turned.width)} x ${Math.round(turned.height)} with "${sideways.text}"; ` +
      'the page goes full screen and back';
  });

  await step('a day in play, pressed through the canvas, holds the screen awake', async () => {
    await expectPlaying(game, false, 'in the menu');
    await startDay(game);
    await expectPlaying(game, true, 'in a day');
    const stats = await measurePlay(game, 3000);
    figures.frames = stats;
    const file = path.join(options.out, 'day.png');
    const picture = await canvasPicture(game, file);
    if (picture.distinct < 24 || picture.topShare > 0.9) {
      throw new Error(`the screenshot ${file} looks blank: ${picture.distinct} colours, ` +
        `${(100 * picture.topShare).toFixed(0)} % of the canvas one colour`);
    }
    return `${stats.frames} frames in 3 s, ${picture.distinct} colours in ${path.relative(repo, file)}`;
  });

  await step('a hidden page is silent and lets the screen sleep; seen again, both come back', async () => {
    await waitUntil(async () => (await soundState(game)) === 'running', 3000,
      async () => `in the day, after touch taps, the AudioContext is "${await soundState(game)}"`);
    const away = await switchAway(game);
    await waitUntil(async () => (await soundState(game)) === 'suspended', 3000,
      async () => `hidden, the AudioContext is "${await soundState(game)}", not "suspended"`);
    const hiddenLock = (await playState(game)).wakeLock;
    if (hiddenLock === 'held') throw new Error('hidden, the page still holds the screen awake');
    await away.back();
    await waitUntil(async () => (await soundState(game)) === 'running', 5000,
      async () => `seen again, the AudioContext is "${await soundState(game)}", not "running"`);
    await expectPlaying(game, true, 'seen again in the day');
    return `hidden: sound suspended, wake lock ${hiddenLock}; back: running, held`;
  });

  await step('the shop\'s popup lets the screen sleep; a reload within a frame of a purchase keeps it', async () => {
    // The shop opens from day 2 on: the same player, a day further, with fruit enough not to be asked to buy.
    const returning = await reloadWithProgress(game, { Day: 2, FruitAmmount: 40 });
    if (returning.startProgress.day !== 2) {
      throw new Error(`the page started on ${showProgress(returning.startProgress)}, not on the changed day 2`);
    }
    await startDay(game);
    await expectPlaying(game, true, 'in day 3');
    const offer = shop.offers[0];
    const before = { money: await labelNumber(game, 'MoneyText'), fruit: await labelNumber(game, 'FruitText') };
    const buy = await settledTarget(game, 'BuyButton', 10_000);
    await touchTap(game, buy);
    const item = await settledTarget(game, 'ShopOffer0', 10_000);
    await expectPlaying(game, false, 'with the shop open');
    await touchTap(game, item);
    const confirm = await settledTarget(game, 'ConfirmBuyButton', 10_000);
    const state = await reloadRightAfter(game, 'ConfirmBuyButton', () => touchTap(game, confirm));
    // The day itself is taken back by a reload, as by a return to the menu; the purchase is the player's.
    const expected = { money: before.money - offer.price, fruit: before.fruit + offer.ammount };
    const got = state.startProgress;
    if (Math.abs(got.money - expected.money) > 0.005 || got.fruit !== expected.fruit) {
      throw new Error(`bought ${offer.ammount} fruit for ${offer.price} with money ${before.money} and fruit ` +
        `${before.fruit} on the counter, but after the reload the game read ${showProgress(got)}, not money ` +
        `${expected.money}, fruit ${expected.fruit}`);
    }
    await expectPlaying(game, false, 'after the reload, in the menu');
    return `money ${before.money}, fruit ${before.fruit} - ${offer.name} -> ${showProgress(got)}`;
  });

  await step('the pause button lets the screen sleep', async () => {
    await startDay(game);
    await expectPlaying(game, true, 'in a day');
    const pause = await settledTarget(game, 'PauseButton', 10_000);
    await touchTap(game, pause);
    await expectPlaying(game, false, 'after the pause button');
    return 'held in the day, released after the pause button';
  });

  await step('switching away, back, and a reload brings the same progress back', async () => {
    const away = await switchAway(game);
    await settledProgress(game, 1000, 15_000);
    await away.back();
    const before = await settledProgress(game, 1000, 15_000);
    await game.reload({ waitUntil: 'domcontentloaded' });
    const state = await waitForFirstFrame(game, 60_000);
    figures.reloadFirstFrameMs = state.firstFrameMs;
    if (!sameProgress(state.startProgress, before)) {
      throw new Error(`after the reload the game read ${showProgress(state.startProgress)}, but before it the ` +
        `last saved progress was ${showProgress(before)}`);
    }
    if (sameProgress(state.startProgress, figures.firstStart)) {
      throw new Error(`the progress is still the first start's (${showProgress(figures.firstStart)}): ` +
        'the gift did not change what is stored');
    }
    return showProgress(before);
  });

  await step('offline, a reload starts the game from the service worker and plays', async () => {
    const worker = await waitUntil(async () => {
      const s = await game.evaluate(() => ({ worker: window.juicebar.worker,
        controlled: Boolean(navigator.serviceWorker?.controller) }));
      return s.worker === 'ready' && s.controlled ? s : (/^failed|unsupported/.test(s.worker) ? s : null);
    }, 60_000, 'the service worker was not ready, or did not control the page, within 60 s');
    if (worker.worker !== 'ready') throw new Error(`the service worker is "${worker.worker}"`);
    const fromWorker = new Map();
    const onResponse = (r) => fromWorker.set(new URL(r.url()).pathname.replace(/^\//, '') || 'index.html',
      r.fromServiceWorker());
    game.on('response', onResponse);
    const servedBefore = served.length;
    await game.setOfflineMode(true);
    try {
      await game.reload({ waitUntil: 'domcontentloaded' });
      await waitForFirstFrame(game, 60_000);
      const missed = ['index.html', 'juicebar.js', 'juicebar.wasm', 'juicebar.data'].filter((f) => !fromWorker.get(f));
      if (missed.length > 0) throw new Error(`offline, these did not come from the service worker: ${missed.join(', ')}`);
      if (served.length !== servedBefore) {
        throw new Error(`offline, the server was still asked for ${served.slice(servedBefore).join('; ')}`);
      }
      await startDay(game);
      await expectPlaying(game, true, 'offline, in a day');
    } finally {
      game.off('response', onResponse);
      await game.setOfflineMode(false);
    }
    return `${fromWorker.size} files from the service worker, none from the server; a day started`;
  });

  await step('the web app manifest: installable, full screen, upright, with its icons', async () => {
    const manifest = await game.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      if (!link) return { missing: true };
      const response = await fetch(link.href);
      const data = await response.json();
      const icons = [];
      for (const icon of data.icons || []) {
        const image = new Image();
        image.src = new URL(icon.src, link.href).href;
        try {
          await image.decode();
          icons.push({ ...icon, width: image.naturalWidth, height: image.naturalHeight });
        } catch {
          icons.push({ ...icon, width: 0, height: 0 });
        }
      }
      return { type: response.headers.get('content-type'), data, icons };
    });
    if (manifest.missing) throw new Error('the page links no manifest');
    const m = manifest.data;
    const problems = [];
    if (!/manifest\+json|application\/json/.test(manifest.type || '')) problems.push(`served as ${manifest.type}`);
    for (const field of ['name', 'short_name', 'start_url', 'theme_color', 'background_color']) {
      if (typeof m[field] !== 'string' || !m[field]) problems.push(`no ${field}`);
    }
    if (!['fullscreen', 'standalone'].includes(m.display)) problems.push(`display "${m.display}"`);
    if (m.orientation !== 'portrait') problems.push(`orientation "${m.orientation}"`);
    for (const size of [192, 512]) {
      const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}` && i.type === 'image/png');
      if (!icon) problems.push(`no ${size} px PNG icon`);
      else if (icon.width !== size || icon.height !== size) {
        problems.push(`the ${size} px icon ${icon.src} is ${icon.width} x ${icon.height}`);
      }
    }
    if (problems.length > 0) throw new Error(`the manifest: ${problems.join('; ')}`);
    return `"${m.name}" ("${m.short_name}"), ${m.display}, ${m.orientation}, ` +
      `icons ${manifest.icons.map((i) => i.sizes).join(', ')}`;
  });

  await step('a second tab waits while the first plays, then takes over', async () => {
    const second = await openPhonePage('second tab');
    await second.goto(url, { waitUntil: 'domcontentloaded' });
    const state = await waitUntil(async () => {
      const s = await pageState(second);
      return s.state !== 'checking' ? s : null;
    }, 15_000, 'the second tab never decided whether to start');
    if (state.state !== 'waiting') {
      throw new Error(`the second tab is "${state.state}" (${state.message ?? 'no message'}) while the first plays`);
    }
    // Long enough for a game that had started anyway to draw.
    await sleep(1500);
    const seen = await second.evaluate(() => ({
      state: window.juicebar.state,
      firstFrameMs: window.juicebar.firstFrameMs,
      loaded: document.querySelector('script[src$="juicebar.js"]') !== null,
      message: document.getElementById('message').hidden ? '' : document.getElementById('message').innerText,
    }));
    if (seen.state !== 'waiting' || seen.loaded || seen.firstFrameMs !== undefined) {
      throw new Error(`the second tab started the game: ${JSON.stringify(seen)}`);
    }
    if (!/already open in another tab/i.test(seen.message)) {
      throw new Error(`the second tab shows "${seen.message}", not that the game is already open`);
    }
    await second.screenshot({ path: path.join(options.out, 'second-tab.png'), type: 'png' });
    // The first page goes; the second starts by itself, on the same progress.
    const last = await settledProgress(game, 1000, 15_000);
    await game.close({ runBeforeUnload: false });
    const started = await waitForFirstFrame(second, 60_000, { waiting: true });
    if (!sameProgress(started.startProgress, last)) {
      throw new Error(`the second tab started on ${showProgress(started.startProgress)}, not on the ` +
        `first's ${showProgress(last)}`);
    }
    await second.close({ runBeforeUnload: false });
    return 'the "already open" message, no game, then the game once the first tab closed';
  });

  // The figures of a phone with 3 device pixels to a CSS pixel, as a weak phone would play: Chromium's CPU
  // throttling at each rate, the page loaded afresh (from the service worker) and a day played for a while.
  await step('a phone of 390 x 844 at x3, at 1x, 4x and 6x CPU throttling', async () => {
    const phone = await browser.newPage();
    watch(phone, 'x3 phone');
    await phone.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const session = await phone.createCDPSession();
    figures.throttled = [];
    try {
      for (const rate of [1, 4, 6]) {
        await session.send('Emulation.setCPUThrottlingRate', { rate });
        await phone.goto(url, { waitUntil: 'domcontentloaded' });
        const state = await waitForFirstFrame(phone, 120_000);
        if (rate === 1) {
          const rect = await canvasRect(phone);
          const cap = await phone.evaluate(() => Module.maxPixelRatio);
          if (Math.abs(rect.backingWidth - rect.width * cap) > 2 || Math.abs(rect.backingHeight - rect.height * cap) > 2) {
            throw new Error(`at x3 the canvas backs ${rect.backingWidth} x ${rect.backingHeight}, not its box ` +
              `${rect.width} x ${rect.height} times the page's cap of ${cap}`);
          }
          figures.backing = `${rect.backingWidth} x ${rect.backingHeight} for a box of ${rect.width} x ${rect.height}`;
        }
        await startDay(phone);
        const stats = await measurePlay(phone, 4000);
        figures.throttled.push({ rate, firstFrameMs: state.firstFrameMs, ...stats });
        await phone.screenshot({ path: path.join(options.out, `x3-${rate}x.png`), type: 'png' });
      }
    } finally {
      await session.send('Emulation.setCPUThrottlingRate', { rate: 1 }).catch(() => {});
    }
    return `the canvas backs ${figures.backing}`;
  });

  const f = figures.frames;
  console.log(`web figures: first frame ${Math.round(figures.firstFrameMs)} ms after navigation ` +
    `(${Math.round(figures.reloadFirstFrameMs)} ms after a reload); at 412 x 915 x1 while playing ${f.frames} ` +
    `frames in 3 s, mean ${f.meanMs.toFixed(2)} ms, max ${f.maxMs.toFixed(2)} ms per frame`);
  for (const t of figures.throttled) {
    console.log(`web figures at 390 x 844 x3, ${t.rate}x CPU throttling: first frame ${Math.round(t.firstFrameMs)} ms ` +
      `after navigation; in play ${t.fps.toFixed(1)} frames a second, the game's frame mean ${t.meanMs.toFixed(2)} ms, ` +
      `max ${t.maxMs.toFixed(2)} ms`);
  }
}

async function cleanUp() {
  if (browser) await browser.close().catch(() => {});
  if (server) server.close();
  if (userDataDir) fs.rmSync(userDataDir, { recursive: true, force: true });
}

// The whole run is bounded: a hung browser fails the test instead of the CI job.
const deadline = setTimeout(() => {
  console.error(`browser-test: still running after 14 minutes, at step ${stepNumber} (${stepName})`);
  cleanUp().finally(() => process.exit(1));
}, 840_000);

try {
  await main();
  clearTimeout(deadline);
  await cleanUp();
  process.exit(0);
} catch (error) {
  clearTimeout(deadline);
  console.error(stepNumber > 0 ? `not ok ${stepNumber} - ${stepName}: ${error.message}`
    : `browser-test: ${error.message}`);
  if (consoleLines.length > 0) {
    console.error(`the pages' console (${consoleLines.length} lines${consoleLines.length > 200 ? ', the last 200' : ''}):`);
    for (const line of consoleLines.slice(-200)) console.error(`  ${line}`);
  }
  await cleanUp();
  process.exit(1);
}
