// Plays the built page by touch from its first start through day 1 into day 2, as a player on a phone would, and
// writes a screenshot at each step: the gift, each day's start, the mix, the day's end, the shop, and day 2 in
// play. Not part of CI (cutting fruit in flight by touch depends on the machine's speed); for looking at the game
// on a phone's screen.
//
// node tests/web/touch-play.mjs [--web DIR] [--out DIR] [--modules DIR] [--phone WxHxR]
//   --web      the built page (build/web)
//   --out      where the screenshots go (build/web-test/touch-play)
//   --modules  the node_modules holding puppeteer-core (build/web-test/node_modules; tools/web/browser-test
//              installs it)
//   --phone    the phone's CSS size and pixel ratio (412x915x1; the browser test's x3 phone is 390x844x3)
// Chromium is $CHROMIUM, or `chromium` on the PATH. Exit 0 once day 2 has been played for a while.

import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const options = { web: path.join(repo, 'build', 'web'), out: path.join(repo, 'build', 'web-test', 'touch-play'),
  modules: path.join(repo, 'build', 'web-test', 'node_modules'), phone: '412x915x1' };
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; i += 2) {
  const name = argv[i].replace(/^--/, '');
  if (!(name in options) || i + 1 >= argv.length) {
    console.error(`touch-play: unknown option or missing value: ${argv[i]}`);
    process.exit(2);
  }
  options[name] = name === 'phone' ? argv[i + 1] : path.resolve(argv[i + 1]);
}
const [width, height, ratio] = options.phone.split('x').map(Number);
if (![width, height, ratio].every((n) => n > 0)) {
  console.error(`touch-play: --phone takes WIDTHxHEIGHTxRATIO, such as 390x844x3, not "${options.phone}"`);
  process.exit(2);
}

const requireHere = createRequire(path.join(path.dirname(options.modules), 'touch-play.cjs'));
const puppeteer = requireHere('puppeteer-core');
const { startServer } = createRequire(import.meta.url)(path.join(repo, 'tools', 'web', 'serve'));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

fs.mkdirSync(options.out, { recursive: true });
const { server, url } = await startServer(options.web);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'juicebar-touch-play-'));
const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--no-first-run', '--disable-background-networking'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const onPath = (process.env.PATH || '').split(path.delimiter).map((dir) => path.join(dir || '.', 'chromium'))
  .find((file) => fs.existsSync(file));
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || onPath, headless: true,
  userDataDir: profile, defaultViewport: null, args });
let status = 1;
try {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
  await page.goto(url);
  await page.waitForFunction(() => window.juicebar?.firstFrameMs !== undefined, { timeout: 60_000 });
  const canvas = await page.$eval('#canvas', (c) => {
    const r = c.getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  const centre = (b) => ({ x: canvas.x + canvas.w * (b.x + b.w / 2), y: canvas.y + canvas.h * (b.y + b.h / 2),
    w: canvas.w * b.w });
  const call = (fn, name) => page.evaluate((f, n) => Module.ccall(f, 'string', ['string'], [n]), fn, name);
  const where = async (name) => {
    const text = await call('jb_web_locate', name);
    return text ? centre(JSON.parse(text)) : null;
  };
  const tap = async (p) => {
    await page.touchscreen.touchStart(p.x, p.y);
    await sleep(80);
    await page.touchscreen.touchEnd();
  };
  // A short slanted stroke through the fruit, as a thumb cuts it.
  const cut = async (p) => {
    const from = { x: Math.max(canvas.x + 2, p.x - 70), y: p.y + 10 };
    const to = { x: Math.min(canvas.x + canvas.w - 2, p.x + 70), y: p.y - 10 };
    await page.touchscreen.touchStart(from.x, from.y);
    for (let i = 1; i <= 6; ++i) {
      await page.touchscreen.touchMove(from.x + (to.x - from.x) * i / 6, from.y + (to.y - from.y) * i / 6);
    }
    await page.touchscreen.touchEnd();
  };
  let shots = 0;
  const shot = async (what) => {
    const file = path.join(options.out, `${String(++shots).padStart(2, '0')}-${what}.png`);
    await page.screenshot({ path: file });
    console.log(`screenshot ${path.relative(repo, file)}`);
  };

  // The fruit of the first two days' recipes; hazards are left alone.
  const fruit = ['Naranja', 'Frutilla', 'Banana'];
  const buttons = ['OpenGiftButton', 'CollectButton', 'InGameOffer0', 'ConfirmBuyButton', 'NextDayButton', 'StartButton'];
  const end = Date.now() + 300_000;
  let wasPlaying = false;
  let daysStarted = 0;
  let nextDay = false;
  let dayTwoSince = 0;
  let lastMix = 0;
  let lastShot = Date.now();
  while (Date.now() < end) {
    const { playing, order } = await page.evaluate(() => ({ playing: window.juicebar.playing,
      order: Module.ccall('jb_web_text', 'string', ['string'], ['OrderText']) }));
    if (playing && !wasPlaying) {
      daysStarted += 1;
      console.log(`in play: ${order}`);
      await sleep(1500);
      await shot(`in-play-${daysStarted}`);
      if (nextDay && !dayTwoSince) dayTwoSince = Date.now();
    }
    wasPlaying = playing;
    if (dayTwoSince && Date.now() - dayTwoSince > 25_000) {
      await shot('day-2-in-play');
      status = 0;
      break;
    }
    if (!playing) {
      // A popup or the menu: the first of its buttons that shows, once it has stopped moving in.
      for (const name of buttons) {
        if (!(await where(name))?.w) continue;
        await sleep(500);
        const button = await where(name);
        if (!button) break;
        await shot(`before-${name}`);
        await tap(button);
        console.log(`tapped ${name}`);
        if (name === 'NextDayButton') nextDay = true;
        await sleep(1000);
        break;
      }
      await sleep(200);
      continue;
    }
    // Day 1's tutorial says when the blender holds enough; the mix button is the blender's own.
    if (Date.now() - lastMix > 3000 && await where('Step3Mix')) {
      const mix = await where('MixButton');
      if (mix) {
        await shot('mix');
        await tap(mix);
        lastMix = Date.now();
        console.log('mixed');
        continue;
      }
    }
    const bodies = await page.evaluate((kinds) => kinds.flatMap((k) =>
      JSON.parse(Module.ccall('jb_web_locate_bodies', 'string', ['string'], [k]))), fruit);
    const target = bodies.map(centre).find((p) => p.y > canvas.y + canvas.h * 0.12 && p.y < canvas.y + canvas.h * 0.62);
    if (target) await cut(target);
    if (Date.now() - lastShot > 15_000) {
      lastShot = Date.now();
      await shot('play');
    }
    await sleep(20);
  }
  if (status !== 0) console.error('touch-play: day 2 was not reached within 5 minutes (see the screenshots)');
} finally {
  await browser.close().catch(() => {});
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(status);
