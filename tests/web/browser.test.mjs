// The game's page in a real browser: Debian's Chromium, headless, driven through
// puppeteer-core against build-web/ served on a local port (scripts/web.sh
// --build-only builds it). What the page shows is read back from its canvas.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { after, before, test } from 'node:test';

import {
  launchBrowser, loadFont, pageInstruments, pagePoint, readText, repository, shots, site, sleep,
  startGame, startServer, waitForText,
} from './support.mjs';
import { serve } from '../../web/serve.mjs';

// A viewport whose canvas is more than twice the page's size each way (see readPage).
const kViewport = { width: 1400, height: 1100 };
// The ball colour of level 1: attribute 10, colour register 58, light green.
const kBallColour = [85, 255, 85];

let browser;
let server;
let url;
let page;
const problems = [];

async function openPage() {
  const opened = await browser.newPage();
  await opened.setViewport(kViewport);
  await opened.evaluateOnNewDocument(pageInstruments, loadFont());
  opened.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  opened.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  opened.on('response', (response) => {
    if (response.status() >= 400) problems.push(`${response.status()} for ${response.url()}`);
  });
  return opened;
}

// The game draws its own pointer over the picture, so a line may show it too.
const menuShown = (lines) =>
  lines[0].includes('LDROX') && lines[2].includes('START GAME') &&
  lines[8].includes('H I G H    S C O R E S') && lines[24].includes('EXIT');

async function clickAt(x, y, button = 'left') {
  const point = await pagePoint(page, x, y);
  await page.mouse.move(point.x, point.y);
  await page.mouse.down({ button });
  await sleep(60);
  await page.mouse.up({ button });
  // The game's pointer goes where it hides no text.
  await sleep(60);
  const aside = await pagePoint(page, 630, 345);
  await page.mouse.move(aside.x, aside.y);
}

async function typeKeys(keys) {
  for (const key of keys) {
    await page.keyboard.type(key);
    // The game takes one key a frame, and none within 0.01 s of the last.
    await sleep(60);
  }
}

before(async () => {
  mkdirSync(shots, { recursive: true });
  ({ server, url } = await startServer());
  browser = await launchBrowser();
  page = await openPage();
});

after(async () => {
  await browser?.close();
  server?.close();
});

// One answer of the server, its body as sent (not decoded).
function get(path, headers = {}) {
  return new Promise((done, fail) => {
    const asked = request(new URL(path, url), { headers }, (response) => {
      const parts = [];
      response.on('data', (part) => parts.push(part));
      response.on('end', () => done({ status: response.statusCode, headers: response.headers,
                                      body: Buffer.concat(parts) }));
    });
    asked.on('error', fail);
    asked.end();
  });
}

test('the server answers a path that does not decode with 400 and goes on serving', async () => {
  for (const path of ['/%', '/%E0%A4%A', '/veldrox.js%']) assert.equal((await get(path)).status, 400, path);
  const index = await get('/');
  assert.equal(index.status, 200);
  assert.deepEqual(index.body, readFileSync(join(site, 'index.html')));
  assert.equal((await get('/nothing.js')).status, 404);
  assert.equal((await get('/../CMakeLists.txt')).status, 404);
});

test('the server sends the compressed copies the browser accepts, with ETags', async () => {
  const kinds = { 'veldrox.wasm': 'application/wasm', 'veldrox.js': 'text/javascript',
                  'index.html': 'text/html' };
  const decoders = { br: brotliDecompressSync, gzip: gunzipSync };
  for (const [name, type] of Object.entries(kinds)) {
    const raw = readFileSync(join(site, name));
    for (const [accepted, encoding] of [['br, gzip', 'br'], ['gzip, deflate', 'gzip'], ['', undefined]]) {
      const answer = await get(`/${name}`, { 'Accept-Encoding': accepted });
      assert.equal(answer.status, 200);
      assert.match(answer.headers['content-type'], new RegExp(`^${type}`), name);
      assert.equal(answer.headers['content-encoding'], encoding, `${name} for "${accepted}"`);
      const body = encoding ? decoders[encoding](answer.body) : answer.body;
      if (encoding) assert.ok(answer.body.length < raw.length, `${name}: ${answer.body.length} bytes`);
      assert.ok(body.equals(raw), `${name} as ${encoding}`);
      assert.ok(answer.headers.etag, `${name}: no ETag`);
      const again = await get(`/${name}`, { 'Accept-Encoding': accepted, 'If-None-Match': answer.headers.etag });
      assert.equal(again.status, 304, `${name} as ${encoding}`);
      assert.equal(again.body.length, 0);
    }
  }
});

test('the start screen shows the download, then starts the game with its sound on the first tap', async (t) => {
  // A slow link, so that the wasm takes a while to come.
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 20, downloadThroughput: 150 * 1024, uploadThroughput: -1,
  });
  await page.goto(url);
  await page.waitForSelector('#start.ready', { timeout: 20000 });
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1,
  });
  const before = await page.evaluate(() => ({
    progress: window.__veldroxTest.progress,
    say: document.getElementById('say').textContent,
    title: document.querySelector('#start h2').textContent,
    contexts: window.__veldroxTest.contexts.length,
    draws: window.__veldroxTest.draws,
  }));
  t.diagnostic(`progress ${JSON.stringify(before.progress.map(Math.round))}`);
  assert.equal(before.title, 'VELDROX');
  assert.equal(before.say, 'Click or tap to play');
  assert.ok(before.progress.filter((p) => p > 0 && p < 100).length >= 2, JSON.stringify(before.progress));
  assert.deepEqual([...before.progress].sort((a, b) => a - b), before.progress);
  assert.equal(before.progress.at(-1), 100);
  // Nothing plays before the tap: no sound, no picture.
  assert.equal(before.contexts, 0);
  assert.equal(before.draws, 0);
  await page.screenshot({ path: join(shots, 'start-screen.png') });

  const started = Date.now();
  await page.touchscreen.tap(kViewport.width / 2, kViewport.height / 2);
  // The start-up tune comes out of the speaker's worklet.
  await page.waitForFunction(() => window.__veldroxTest.heard > 0.1, { timeout: 3000 });
  t.diagnostic(`sound heard ${Date.now() - started} ms after the tap`);
  const text = await waitForText(page, menuShown, 'the main menu');
  t.diagnostic(`main menu read from the canvas ${Date.now() - started} ms after the tap`);
  assert.equal(await page.evaluate(() => document.getElementById('start').hidden), true);
  await page.screenshot({ path: join(shots, 'menu.png') });
  const { lines } = text;
  assert.match(lines[10], /CUSTOM LEVEL +SCORE +LEVEL +NAME/);
  assert.match(lines[11], /^ {27}1\. 1000000 +100 +\S/);
  assert.match(lines[20], /^ {26}10\. 10000 +10 +\S/);
  assert.equal(await page.title(), 'VELDROX');
  const words = await page.evaluate(() => document.body.innerText.replace(/\s+/g, ' ').trim());
  assert.match(words, /^VELDROX Mouse .*left button.*right button.*Esc.*F2.*Alt\+Enter/);

  // The canvas fills the stage at 4:3 with one pixel of its own per device pixel.
  const layout = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    const stage = document.getElementById('stage').getBoundingClientRect();
    return { width: canvas.width, height: canvas.height, box: box.toJSON(), stage: stage.toJSON(),
             ratio: window.devicePixelRatio, cursor: getComputedStyle(canvas).cursor };
  });
  assert.equal(layout.width, Math.round(layout.box.width * layout.ratio));
  assert.equal(layout.height, Math.round(layout.box.height * layout.ratio));
  assert.ok(Math.abs(layout.width * 3 - layout.height * 4) <= 4, `${layout.width} x ${layout.height}`);
  assert.ok(layout.box.height === layout.stage.height || layout.box.width === layout.stage.width);
  assert.equal(layout.cursor, 'none');

  // While nothing happens on the menu only its pointer changes, so only the few
  // rows under it are drawn again.
  const drawnBefore = await page.evaluate(() => window.__veldroxTest.drawn.length);
  await sleep(1000);
  const drawn = await page.evaluate((n) => window.__veldroxTest.drawn.slice(n), drawnBefore);
  const pointerRows = (16 * layout.height) / 350;
  assert.ok(drawn.every(([, rows]) => rows <= pointerRows), JSON.stringify(drawn));

  // The pointer over CONTROL SETUP lights that item up: the mouse reaches the game
  // at the place of the picture it is over.
  const inkOf = async (row, col) => (await readText(page)).inks[row][col];
  const plain = await inkOf(4, 2);
  const point = await pagePoint(page, 40, 4 * 14 + 7);
  await page.mouse.move(point.x, point.y);
  await sleep(200);
  assert.notDeepEqual(await inkOf(4, 2), plain);
  assert.deepEqual(await inkOf(2, 2), plain);
});

test('a click on START GAME starts level 1, whose two balls move', async (t) => {
  await clickAt(40, 2 * 14 + 7);
  const levelShown = (lines) => lines[2].slice(65).startsWith('LEVEL: 1') &&
    lines[10].slice(65).startsWith('LIVES: 8');
  await waitForText(page, levelShown, 'level 1');
  await page.mouse.move(10, 10);

  const balls = () => page.evaluate((c) => window.__veldroxTest.blobsOf(...c), kBallColour);
  let first = await balls();
  for (let tries = 0; first.length < 2 && tries < 20; ++tries) {
    await sleep(50);
    first = await balls();
  }
  await page.screenshot({ path: join(shots, 'level-1-a.png') });
  await sleep(300);
  const second = await balls();
  await page.screenshot({ path: join(shots, 'level-1-b.png') });
  t.diagnostic(`balls ${JSON.stringify(first)} then ${JSON.stringify(second)}`);
  assert.equal(first.length, 2);
  assert.equal(second.length, 2);
  for (const ball of first) {
    assert.ok(ball.n > 40, `a ball of ${ball.n} pixels`);
    const nearest = Math.min(...second.map((b) => Math.hypot(b.x - ball.x, b.y - ball.y)));
    assert.ok(nearest > 3, `a ball that moved only ${nearest} pixels in 0.3 s`);
  }

  // The click started the sound: the speaker's samples go to the audio worklet.
  const soundNow = () => page.evaluate(() => {
    const seen = window.__veldroxTest;
    return { contexts: seen.contexts.map((c) => c.state), batches: seen.batches, loudest: seen.loudest };
  });
  let sound = await soundNow();
  for (let tries = 0; sound.loudest <= 0.1 && tries < 30; ++tries) {
    await sleep(100);
    sound = await soundNow();
  }
  t.diagnostic(`sound: ${JSON.stringify(sound)}`);
  assert.deepEqual(sound.contexts, ['running']);
  assert.ok(sound.batches > 10, `${sound.batches} batches of samples`);
  assert.ok(sound.loudest > 0.1, `the loudest sample sent was ${sound.loudest}`);
});

test('a lost game with a high score keeps the name through a reload', async (t) => {
  // The cheat keys: two times 10000 points, then nine lives taken.
  await typeKeys('qublimpazo'.split(''));
  await typeKeys(['^', '^']);
  await typeKeys(Array(9).fill('#'));
  await waitForText(page, (lines) => lines[11].includes('G A M E   O V E R'), 'the game over');
  await waitForText(page, (lines) => lines[8].includes('YOU GOT A HIGH SCORE'), 'the name entry');
  await page.screenshot({ path: join(shots, 'name-entry.png') });
  for (const c of 'Zed Quillon') {
    await page.keyboard.type(c);
    await sleep(30);
  }
  await page.keyboard.press('Enter');
  const withName = (lines) => menuShown(lines) && /10\. 20000 +1 +Zed Quillon/.test(lines[20]);
  await waitForText(page, withName, 'the name in the table');

  const stored = await page.evaluate(() => localStorage.getItem('VELDROX.DAT'));
  const storedLines = stored.split('\r\n');
  assert.equal(storedLines.length, 15, JSON.stringify(stored));
  assert.equal(storedLines[14], '');
  assert.match(storedLines[9], /^ ?20000 +1 +Zed Quillon$/);

  await page.reload();
  await startGame(page);
  const text = await waitForText(page, withName, 'the name in the table after a reload');
  t.diagnostic(text.lines[20]);
  await page.screenshot({ path: join(shots, 'menu-after-reload.png') });
});

// The sound setting as the browser keeps it: line 11 of the data file.
const storedSound = async () =>
  (await page.evaluate(() => localStorage.getItem('VELDROX.DAT'))).split('\r\n')[10].trim();

test('leaving the page saves the settings, as closing the window does', async () => {
  // The sound setting is saved only when the program ends: here, when the page goes.
  await clickAt(40, 8 * 14 + 7);
  await waitForText(page, (lines) => lines[8].includes('SOUND: OFF'), 'the sound turned off');
  assert.equal(await storedSound(), '1');
  await page.reload();
  await startGame(page);
  await waitForText(page, (lines) => menuShown(lines) && lines[8].includes('SOUND: OFF'),
                    'the sound still off after a reload');
  assert.equal(await storedSound(), '0');
});

test('EXIT saves and starts the program again', async () => {
  await clickAt(40, 8 * 14 + 7);
  await waitForText(page, (lines) => lines[8].includes('SOUND: ON'), 'the sound turned on');
  await clickAt(24, 24 * 14 + 7);
  await waitForText(page, (lines) => !menuShown(lines), 'the program ending');
  await waitForText(page, (lines) => menuShown(lines) && lines[8].includes('SOUND: ON'),
                    'the main menu again');
  assert.equal(await storedSound(), '1');
});

test('Alt+Enter and F11 turn full screen on and off', async () => {
  const fullScreen = () => page.evaluate(() => document.fullscreenElement?.id ?? null);
  await page.keyboard.down('Alt');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Alt');
  await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 3000 });
  assert.equal(await fullScreen(), 'stage');
  await page.keyboard.press('F11');
  await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 3000 });
  // The Enter of Alt+Enter never reached the game: the menu is still there.
  assert.ok(menuShown((await readText(page)).lines));
});

test('the picture follows the size of the tab and the pixel density of the display', async () => {
  await page.setViewport({ width: 1000, height: 1400, deviceScaleFactor: 2 });
  const fitted = () => page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    return { width: canvas.width, height: canvas.height, cssWidth: box.width, cssHeight: box.height };
  });
  // Shown over 2000 x 1500 device pixels, it has three rows of its own to each screen
  // row, the fewest for which a canvas pixel covers no more than two device pixels.
  await page.waitForFunction(() => document.getElementById('screen').width === 1400, { timeout: 3000 });
  const layout = await fitted();
  assert.deepEqual(layout, { width: 1400, height: 1050, cssWidth: 1000, cssHeight: 750 });
  assert.ok(menuShown((await readText(page)).lines));
  await page.screenshot({ path: join(shots, 'menu-narrow-tab.png') });
  await page.setViewport(kViewport);
  await page.waitForFunction((w) => document.getElementById('screen').width < w, { timeout: 3000 }, 1400);
  assert.ok(menuShown((await readText(page)).lines));
});

test('leaving the tab or the browser window during play opens the pause screen', async () => {
  const paused = (lines) => lines[1].includes('- PAUSED -') && lines[3].includes('RETURN TO GAME');
  const playing = (lines) => lines[2].slice(65).startsWith('LEVEL: 1');
  await clickAt(40, 2 * 14 + 7);
  await waitForText(page, playing, 'level 1');
  // The tab is hidden and shown again.
  await page.evaluate(() => {
    const hide = (hidden) => {
      Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    };
    hide(true);
    return new Promise((done) => setTimeout(() => { hide(false); done(); }, 200));
  });
  await waitForText(page, paused, 'the pause screen after the tab was hidden');
  await page.keyboard.press('Escape');
  await waitForText(page, (lines) => playing(lines) && !paused(lines), 'play again');
  // Another window takes the focus.
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  await waitForText(page, paused, 'the pause screen after the window lost the focus');
  await clickAt(27 * 8, 9 * 14 + 7);
  await waitForText(page, menuShown, 'the main menu after QUIT GAME');
});

test('the page can be installed: its manifest and the game\'s icons', async () => {
  const links = await page.evaluate(() => Object.fromEntries(
    [...document.querySelectorAll('link[rel~=icon], link[rel=manifest]')].map((l) => [l.rel, l.href])));
  const manifestAnswer = await get(new URL(links.manifest).pathname);
  assert.match(manifestAnswer.headers['content-type'], /^application\/manifest\+json/);
  const manifest = JSON.parse(manifestAnswer.body);
  assert.equal(manifest.name, 'VELDROX');
  assert.ok(['fullscreen', 'standalone'].includes(manifest.display));
  assert.equal(manifest.orientation, 'landscape');
  const icons = [...manifest.icons.map((icon) => [icon.src, icon.sizes]), [links.icon, '32x32']];
  assert.ok(icons.some(([, sizes]) => sizes === '512x512') && icons.some(([, sizes]) => sizes === '192x192'));
  for (const [src, sizes] of icons) {
    const png = (await get(new URL(src, url).pathname)).body;
    assert.equal(png.subarray(1, 4).toString(), 'PNG', src);
    assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, sizes, src);
  }
});

test('after one visit the page plays offline, and a new build is taken on the next visit', async () => {
  // A build of its own, served from a folder of its own on a port of its own.
  const folder = mkdtempSync(join(tmpdir(), 'veldrox-site-'));
  cpSync(site, folder, { recursive: true });
  let own = await serve(folder, 0);
  const { port } = own.address();
  const address = `http://localhost:${port}/`;
  const context = await browser.createBrowserContext();
  try {
    const visitor = await context.newPage();
    await visitor.setViewport(kViewport);
    await visitor.evaluateOnNewDocument(pageInstruments, loadFont());
    const menuOf = (lines) => menuShown(lines);
    const waitForMenu = async (what) => {
      const until = Date.now() + 15000;
      while (!menuOf((await readText(visitor)).lines)) {
        if (Date.now() > until) throw new Error(`no main menu ${what}`);
        await sleep(50);
      }
    };
    const kept = () => visitor.evaluate(() => caches.keys());
    await visitor.goto(address);
    await startGame(visitor);
    await waitForMenu('on the first visit');
    await visitor.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });
    const firstCaches = await kept();
    assert.equal(firstCaches.length, 1, JSON.stringify(firstCaches));

    // No network, and no server either.
    const cdp = await visitor.createCDPSession();
    await cdp.send('Network.enable');
    const offline = (on) => cdp.send('Network.emulateNetworkConditions', {
      offline: on, latency: 0, downloadThroughput: -1, uploadThroughput: -1,
    });
    await offline(true);
    await new Promise((done) => own.close(done));
    await visitor.reload();
    await startGame(visitor);
    await waitForMenu('offline');
    await visitor.screenshot({ path: join(shots, 'menu-offline.png') });

    // A new build: another page, its service worker written again by the build's step.
    const index = join(folder, 'index.html');
    writeFileSync(index, readFileSync(index, 'utf8').replace('<title>', '<meta name="build" content="new">\n<title>'));
    const worker = readFileSync(join(folder, 'service_worker.js'), 'utf8');
    const files = JSON.parse(worker.match(/const kFiles = (.*);/)[1]);
    const finish = spawnSync(process.execPath, [join(repository, 'web/finish_site.mjs'), folder, index,
                                                join(repository, 'web/service_worker.js'), ...files]);
    assert.equal(finish.status, 0, String(finish.stderr));
    own = await serve(folder, port);
    await offline(false);
    const isNew = () => visitor.evaluate(() => document.querySelector('meta[name=build]') !== null);
    // The visit after the change still shows the build it kept, and fetches the new one.
    await visitor.reload();
    await startGame(visitor);
    await waitForMenu('on the visit after the change');
    assert.equal(await isNew(), false);
    await visitor.waitForFunction((old) => caches.keys().then((names) => names.length === 1 && names[0] !== old),
                                  { timeout: 10000 }, firstCaches[0]);
    await visitor.reload();
    await startGame(visitor);
    await waitForMenu('on the next visit');
    assert.equal(await isNew(), true);
  } finally {
    await context.close();
    own.close();
    rmSync(folder, { recursive: true, force: true });
  }
});

test('a page that cannot play says so in one sentence', async () => {
  const context = await browser.createBrowserContext();
  try {
    const visitor = await context.newPage();
    const said = () => visitor.$eval('#start.stopped #say', (say) => say.textContent);
    await visitor.goto(`file://${join(site, 'index.html')}`);
    assert.match(await said(), /^The game cannot play from a file .*serve its folder/);
    // A wasm that is no wasm at all.
    await visitor.setRequestInterception(true);
    visitor.on('request', (asked) => {
      if (asked.url().endsWith('/veldrox.wasm')) asked.respond({ status: 200, contentType: 'application/wasm', body: 'not a program' });
      else asked.continue();
    });
    await visitor.goto(url);
    await visitor.waitForSelector('#start.stopped', { timeout: 10000 });
    assert.match(await said(), /^The game could not be loaded: check the connection, then reload the page\.$/);
    await visitor.screenshot({ path: join(shots, 'start-failed.png') });
  } finally {
    await context.close();
  }
});

test('a page whose storage is blocked says so under the picture, and plays', async () => {
  const context = await browser.createBrowserContext();
  try {
    const visitor = await context.newPage();
    await visitor.setViewport(kViewport);
    await visitor.evaluateOnNewDocument(pageInstruments, loadFont());
    await visitor.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'localStorage', {
        get() {
          throw new DOMException('The page may not use its storage', 'SecurityError');
        },
      });
    });
    await visitor.goto(url);
    await startGame(visitor);
    await waitForText(visitor, menuShown, 'the main menu without storage');
    const note = await visitor.$eval('#note', (line) => ({ text: line.textContent, hidden: line.hidden,
                                                          top: line.getBoundingClientRect().top }));
    const bottom = await visitor.$eval('#screen', (canvas) => canvas.getBoundingClientRect().bottom);
    assert.equal(note.hidden, false);
    assert.match(note.text, /^Scores and settings will not be kept/);
    assert.ok(note.top >= bottom, `${note.top} above ${bottom}`);
  } finally {
    await context.close();
  }
});

// A phone held upright, touched through the browser's own touch input.
const kPhone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 4 };
const kGunColour = [170, 170, 170];
const kLaserColour = [85, 85, 255];

test('on a phone the game is played with touches: drag, FIRE, TURN, PAUSE and the name entry', async (t) => {
  const context = await browser.createBrowserContext();
  try {
    const phone = await context.newPage();
    await phone.setViewport(kPhone);
    await phone.evaluateOnNewDocument(pageInstruments, loadFont());
    phone.on('pageerror', (error) => problems.push(`phone page error: ${error.message}`));
    const cdp = await phone.createCDPSession();
    const touch = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
    const tap = async ({ x, y }) => {
      await touch('touchStart', [{ x, y }]);
      await sleep(60);
      await touch('touchEnd', []);
      await sleep(60);
    };
    const drag = async ({ x, y }, dx, dy) => {
      await touch('touchStart', [{ x, y }]);
      for (let i = 1; i <= 10; ++i) {
        await touch('touchMove', [{ x: x + (dx * i) / 10, y: y + (dy * i) / 10 }]);
        await sleep(20);
      }
      await touch('touchEnd', []);
      await sleep(100);
    };
    const button = (name) => phone.$eval(`[data-hold=${name}]`, (b) => {
      const box = b.getBoundingClientRect();
      return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    });
    // The gun's box on the page and the laser's pixels.
    const field = () => phone.evaluate((gun, laser) => {
      const page = window.__veldroxTest.readPage();
      const box = { left: 640, top: 350, right: -1, bottom: -1 };
      let lasers = 0;
      for (let y = 1; y < 349; ++y) {
        for (let x = 1; x < 518; ++x) {
          const i = (y * 640 + x) * 3;
          const is = (c) => page[i] === c[0] && page[i + 1] === c[1] && page[i + 2] === c[2];
          if (is(laser)) lasers += 1;
          if (!is(gun)) continue;
          box.left = Math.min(box.left, x);
          box.right = Math.max(box.right, x);
          box.top = Math.min(box.top, y);
          box.bottom = Math.max(box.bottom, y);
        }
      }
      return { x: (box.left + box.right) / 2, y: (box.top + box.bottom) / 2,
               width: box.right - box.left + 1, height: box.bottom - box.top + 1, lasers };
    }, kGunColour, kLaserColour);
    const scrolled = [];
    const noteScroll = async () => scrolled.push(await phone.evaluate(() => window.scrollY));

    await phone.goto(url);
    await phone.waitForSelector('#start.ready', { timeout: 15000 });
    await tap({ x: 195, y: 200 });
    await waitForText(phone, menuShown, 'the main menu on the phone');
    await noteScroll();

    // The picture on top at the screen's width, 4:3, its 1560 x 1170 device pixels
    // drawn from three canvas rows a screen row; the buttons below it, each large
    // enough for a thumb; the hint line fits.
    const layout = await phone.evaluate(() => {
      const canvas = document.getElementById('screen');
      const hint = document.getElementById('hint');
      return {
        canvas: canvas.getBoundingClientRect().toJSON(), width: canvas.width, height: canvas.height,
        buttons: [...document.querySelectorAll('.pad button')].map((b) => b.getBoundingClientRect().toJSON()),
        hint: hint.innerText, hintFits: hint.scrollWidth <= hint.clientWidth && hint.getClientRects().length > 0,
      };
    });
    t.diagnostic(JSON.stringify(layout.canvas));
    assert.equal(layout.canvas.width, 390);
    assert.equal(layout.width, 1400);
    assert.ok(Math.abs(layout.width * 3 - layout.height * 4) <= 4, `${layout.width} x ${layout.height}`);
    assert.equal(layout.buttons.length, 5);
    for (const b of layout.buttons) {
      assert.ok(b.width >= 44 && b.height >= 44, JSON.stringify(b));
      assert.ok(b.top >= layout.canvas.bottom && b.bottom <= kPhone.height, JSON.stringify(b));
    }
    assert.match(layout.hint, /^Drag moves the gun/);
    assert.ok(layout.hintFits);
    await phone.screenshot({ path: join(shots, 'phone-menu.png') });

    // A tap on START GAME is a click there.
    await tap(await pagePoint(phone, 40, 2 * 14 + 7));
    await waitForText(phone, (lines) => lines[2].slice(65).startsWith('LEVEL: 1'), 'level 1 on the phone');
    await sleep(300);

    // A drag moves the gun by the finger's way, in the picture's scale, and fires nothing.
    const before = await field();
    await drag({ x: 195, y: 200 }, 60, 50);
    const after = await field();
    t.diagnostic(`gun ${JSON.stringify(before)} -> ${JSON.stringify(after)}`);
    assert.ok(Math.abs(after.x - before.x - (60 * 640) / 390) <= 2, `moved ${after.x - before.x} across`);
    assert.ok(Math.abs(after.y - before.y - (50 * 350) / 292.5) <= 2, `moved ${after.y - before.y} down`);
    assert.equal(after.lasers, 0);
    await noteScroll();

    // TURN stands the gun up.
    assert.ok(after.width > after.height);
    await tap(await button('turn'));
    await sleep(150);
    const turned = await field();
    assert.ok(turned.height > turned.width, JSON.stringify(turned));

    // FIRE fires: a laser grows, and becomes a wall that scores (a ball may break
    // the laser first: then the next one).
    const walled = (lines) => /SCORE: [1-9]/.test(lines[6].slice(65));
    assert.match((await readText(phone)).lines[6].slice(65), /^SCORE: 0 /);
    // Each shot from the column farthest from the balls, which the gun is dragged to.
    const aim = async () => {
      const balls = await phone.evaluate((c) => window.__veldroxTest.blobsOf(...c), kBallColour);
      const gun = await field();
      let best = gun.x;
      let room = -1;
      for (let x = 20; x <= 500; x += 10) {
        const nearest = Math.min(...balls.map((ball) => Math.abs(ball.x - x)));
        if (nearest > room) [best, room] = [x, nearest];
      }
      await drag({ x: 195, y: 200 }, ((best - gun.x) * 390) / 640, 0);
    };
    let lasersSeen = 0;
    for (let shot = 1; ; ++shot) {
      await aim();
      await tap(await button('fire'));
      for (let look = 0; look < 10 && lasersSeen === 0; ++look) lasersSeen = (await field()).lasers;
      try {
        await waitForText(phone, walled, 'a wall built', 4000);
        break;
      } catch (error) {
        if (shot === 5) throw error;
      }
    }
    assert.ok(lasersSeen > 0, 'no laser seen after FIRE');
    await phone.screenshot({ path: join(shots, 'phone-wall.png') });
    await noteScroll();

    // PAUSE pauses; a tap on RETURN TO GAME plays on.
    const paused = (lines) => lines[1].includes('- PAUSED -') && lines[3].includes('RETURN TO GAME');
    await tap(await button('pause'));
    await waitForText(phone, paused, 'the pause screen');
    const back = (await readText(phone)).lines[3].indexOf('RETURN TO GAME');
    await tap(await pagePoint(phone, (back + 3) * 8, 3 * 14 + 7));
    await waitForText(phone, (lines) => !paused(lines) && lines[2].slice(65).startsWith('LEVEL: 1'), 'play again');

    // The name entry, reached here by the cheat keys (two times 10000 points, nine
    // lives), brings up the input element; a device keyboard's text reaches the game.
    for (const key of [...'qublimpazo', '^', '^', ...Array(9).fill('#')]) {
      await phone.keyboard.type(key);
      await sleep(60);
    }
    await waitForText(phone, (lines) => lines[8].includes('YOU GOT A HIGH SCORE'), 'the name entry');
    await phone.waitForFunction(() => document.activeElement === document.getElementById('name'), { timeout: 5000 });
    for (const word of ['Ada', ' Lo', 'vel']) {
      await cdp.send('Input.insertText', { text: word });
      await sleep(250);
    }
    await phone.screenshot({ path: join(shots, 'phone-name.png') });
    assert.equal(await phone.$eval('#name', (input) => input.value), 'Ada Lovel');
    await phone.keyboard.press('Enter');
    await waitForText(phone, (lines) => menuShown(lines) && /10\. \d+ +1 +Ada Lovel/.test(lines[20]),
                      'the name in the table');
    assert.equal(await phone.$eval('#name', (input) => input.hidden), true);
    await noteScroll();
    assert.deepEqual(scrolled, scrolled.map(() => 0));

    // Held sideways, the buttons go to the picture's sides.
    await phone.setViewport({ ...kPhone, width: 844, height: 390 });
    await phone.waitForFunction(() => document.getElementById('screen').getBoundingClientRect().height > 300, { timeout: 3000 });
    const sideways = await phone.evaluate(() => ({
      canvas: document.getElementById('screen').getBoundingClientRect().toJSON(),
      buttons: [...document.querySelectorAll('.pad button')].map((b) => b.getBoundingClientRect().toJSON()),
    }));
    for (const b of sideways.buttons) {
      assert.ok(b.right <= sideways.canvas.left || b.left >= sideways.canvas.right, JSON.stringify(b));
      assert.ok(b.width >= 44 && b.height >= 44 && b.bottom <= 390, JSON.stringify(b));
    }
    await phone.screenshot({ path: join(shots, 'phone-landscape.png') });
  } finally {
    await context.close();
  }
});

test('the page reports no errors', () => {
  assert.deepEqual(problems, []);
});
