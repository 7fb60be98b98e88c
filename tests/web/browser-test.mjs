// Plays the web build in headless Chromium, as a phone user would: the first frame, the box on a turned phone and
// the full-screen button, the gift (saved when the page is hidden), a few seconds of a day, a tab switch and a
// reload that must bring the same progress back, and a second tab that must wait while the first plays.
//
// node tests/web/browser-test.mjs [--web DIR] [--out DIR] [--modules DIR]
//   --web      the built page (build/web)
//   --out      where day.png and second-tab.png go (build/web-test)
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

async function openPhonePage(label) {
  const page = await browser.newPage();
  watch(page, label);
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

  for (const file of ['index.html', 'juicebar.js', 'juicebar.wasm', 'juicebar.data']) {
    if (!fs.existsSync(path.join(options.web, file))) {
      throw new Error(`${path.join(options.web, file)} is missing; build the page with ./play --web --no-serve`);
    }
  }
  fs.mkdirSync(options.out, { recursive: true });

  const executablePath = process.env.CHROMIUM || findOnPath('chromium');
  if (!executablePath) throw new Error('no Chromium: set CHROMIUM or install Debian\'s chromium package');

  ({ server } = await startServer(options.web));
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
    protocolTimeout: 120_000 });
  const version = await browser.version();

  const game = await openPhonePage('game');

  await step('first frame', async () => {
    await game.goto(url, { waitUntil: 'domcontentloaded' });
    const state = await waitForFirstFrame(game, 60_000);
    figures.firstFrameMs = state.firstFrameMs;
    figures.firstStart = state.startProgress;
    const rect = await canvasRect(game);
    // The game draws at the canvas's size on the screen (its box times the pixel ratio), so it is sharp on
    // every phone, and letterboxes its 9:16 picture into it.
    const dpr = await game.evaluate(() => window.devicePixelRatio);
    if (Math.abs(rect.backingWidth - rect.width * dpr) > 2 || Math.abs(rect.backingHeight - rect.height * dpr) > 2) {
      throw new Error(`the canvas draws at ${rect.backingWidth} x ${rect.backingHeight}, not at its size on the ` +
        `screen, ${Math.round(rect.width * dpr)} x ${Math.round(rect.height * dpr)}`);
    }
    // The page's box: the whole width of a phone held upright, 9:16, centred.
    if (Math.abs(rect.width - 412) > 1 || Math.abs(rect.width / rect.height - 9 / 16) > 0.01 ||
        Math.abs(rect.y + rect.height / 2 - 915 / 2) > 1) {
      throw new Error(`the canvas's box is ${JSON.stringify(rect)}, not 412 wide, 9:16 and centred`);
    }
    return `${Math.round(state.firstFrameMs)} ms after navigation, ${version}, started with ` +
      showProgress(state.startProgress);
  });

  await step('the box follows a turned phone; the full-screen button', async () => {
    // The largest 9:16 box of a phone held sideways: the whole height, centred.
    await game.setViewport({ width: 915, height: 412, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    const fits = (r) => Math.abs(r.height - 412) <= 1 && Math.abs(r.width / r.height - 9 / 16) < 0.01 &&
      Math.abs(r.x + r.width / 2 - 915 / 2) <= 1;
    let turned = null;
    await waitUntil(async () => fits(turned = await canvasRect(game)), 5000,
      () => `held sideways (915 x 412) the canvas's box is ${JSON.stringify(turned)}`);
    await game.setViewport({ width: 412, height: 915, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    await waitUntil(async () => Math.abs((await canvasRect(game)).width - 412) <= 1, 5000,
      'held upright again the canvas did not fill the width');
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
    return `sideways ${Math.round(turned.width)} x ${Math.round(turned.height)}; the page goes full screen and back`;
  });

  await step('the gift, opened by touch and collected by mouse, saved when the page is hidden', async () => {
    const before = (await pageState(game)).progress;
    const open = await settledTarget(game, 'OpenGiftButton', 20_000);
    await touchTap(game, open);
    const collect = await settledTarget(game, 'CollectButton', 15_000).catch((e) => {
      throw new Error(`a touch tap on OpenGiftButton at (${open.x.toFixed(0)}, ${open.y.toFixed(0)}) ` +
        `opened no gift: ${e.message}`);
    });
    await mouseClick(game, collect);
    await waitUntil(async () => (await locate(game, 'CollectButton')) === null, 10_000,
      `a mouse click on CollectButton at (${collect.x.toFixed(0)}, ${collect.y.toFixed(0)}) did not close the gift`);
    // The counters credit the gift in small steps of real time.
    await sleep(3000);
    // The session keeps money in memory until it saves: at its end, or when the player switches away.
    const away = await switchAway(game);
    await waitUntil(async () => !sameProgress((await pageState(game)).progress, before), 15_000,
      `hiding the page after the gift saved no new progress: it stayed ${showProgress(before)}`);
    const after = await settledProgress(game, 1000, 15_000);
    await away.back();
    return `${showProgress(before)} -> ${showProgress(after)}`;
  });

  await step('a day in play, pressed through the canvas', async () => {
    const menu = await canvasPicture(game);
    const play = await settledTarget(game, 'StartButton', 20_000);
    await touchTap(game, play);
    // The menu's objects may stay active behind the play, so the picture tells that the day began.
    await waitUntil(async () => changedShare(menu, await canvasPicture(game)) > 0.3, 10_000,
      `a touch tap on StartButton at (${play.x.toFixed(0)}, ${play.y.toFixed(0)}) left the menu's picture as it was`);
    await callGame(game, 'jb_web_frame_stats');
    await sleep(3000);
    const stats = JSON.parse(await callGame(game, 'jb_web_frame_stats'));
    if (!(stats.frames > 0) || !Number.isFinite(stats.meanMs) || !Number.isFinite(stats.maxMs)) {
      throw new Error(`jb_web_frame_stats answered ${JSON.stringify(stats)} after 3 s of play`);
    }
    figures.frames = stats;
    const file = path.join(options.out, 'day.png');
    const picture = await canvasPicture(game, file);
    if (picture.distinct < 24 || picture.topShare > 0.9) {
      throw new Error(`the screenshot ${file} looks blank: ${picture.distinct} colours, ` +
        `${(100 * picture.topShare).toFixed(0)} % of the canvas one colour`);
    }
    return `${stats.frames} frames in 3 s, ${picture.distinct} colours in ${path.relative(repo, file)}`;
  });

  await step('switching away in the day, back, and a reload brings the same progress back', async () => {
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
    return 'the "already open" message, no game, then the game once the first tab closed';
  });

  const f = figures.frames;
  console.log(`web figures: first frame ${Math.round(figures.firstFrameMs)} ms after navigation ` +
    `(${Math.round(figures.reloadFirstFrameMs)} ms after a reload); while playing ${f.frames} frames in 3 s, ` +
    `mean ${f.meanMs.toFixed(2)} ms, max ${f.maxMs.toFixed(2)} ms per frame`);
}

async function cleanUp() {
  if (browser) await browser.close().catch(() => {});
  if (server) server.close();
  if (userDataDir) fs.rmSync(userDataDir, { recursive: true, force: true });
}

// The whole run is bounded: a hung browser fails the test instead of the CI job.
const deadline = setTimeout(() => {
  console.error(`browser-test: still running after 5 minutes, at step ${stepNumber} (${stepName})`);
  cleanUp().finally(() => process.exit(1));
}, 300_000);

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
