// The page as a player uses it beyond one tab at one size: two tabs of the game, a
// tab the browser discards once hidden, real full screen, the pointer outside the
// picture, keyboards of other layouts, a smaller window, storage that is full or
// blocked, and the speaker's sound as its worklet puts it out. Headless Chromium
// against build-web/ (scripts/web.sh --build-only builds it), as browser.test.mjs.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  launchBrowser, loadFont, pageInstruments, pagePoint, readText, sleep, startGame, startServer,
  waitForText,
} from './support.mjs';

// A viewport whose canvas is more than twice the page's size each way (see readPage).
const kLarge = { width: 1400, height: 1100 };
const font = loadFont();

let browser;
let server;
let url;
const problems = [];

before(async () => {
  ({ server, url } = await startServer());
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  server?.close();
});

const menuShown = (lines) =>
  lines[0].includes('LDROX') && lines[2].includes('START GAME') &&
  lines[8].includes('H I G H    S C O R E S') && lines[24].includes('EXIT');
const playing = (lines) => lines[2].slice(65).startsWith('LEVEL: 1');
const paused = (lines) => lines[1].includes('- PAUSED -') && lines[3].includes('RETURN TO GAME');

// Installed before the page's own script, beside pageInstruments: what the speaker's
// worklet puts out, measured in the worklet itself, and the keys Keyboard Lock was
// asked to keep.
function moreInstruments() {
  const seen = window.__veldroxTest;
  seen.worklet = 0;
  seen.sentToWorklet = 0;
  seen.locked = [];
  // A module added before the page's own wraps every processor it registers: the
  // loudest sample of each output block goes back to the page.
  const wrapper = `
    const register = globalThis.registerProcessor;
    globalThis.registerProcessor = (name, Processor) => register(name, class extends Processor {
      process(inputs, outputs, parameters) {
        const going = super.process(inputs, outputs, parameters);
        let loudest = 0;
        for (const output of outputs) for (const channel of output) for (const s of channel)
          loudest = Math.max(loudest, Math.abs(s));
        this.blocks = (this.blocks || 0) + 1;
        this.loudest = Math.max(this.loudest || 0, loudest);
        if (this.blocks % 32 === 0) {
          this.port.postMessage({ workletLoudest: this.loudest });
          this.loudest = 0;
        }
        return going;
      }
    });`;
  const wrapperUrl = URL.createObjectURL(new Blob([wrapper], { type: 'text/javascript' }));
  // Pages that are no secure context (about:blank) have no worklets.
  const addModule = window.AudioWorklet?.prototype.addModule;
  if (addModule) {
    AudioWorklet.prototype.addModule = async function (...args) {
      await addModule.call(this, wrapperUrl);
      return addModule.apply(this, args);
    };
  }
  const Node = window.AudioWorkletNode ?? class {};
  if (window.AudioWorkletNode) window.AudioWorkletNode = class extends Node {
    constructor(...args) {
      super(...args);
      const post = this.port.postMessage.bind(this.port);
      this.port.postMessage = (...message) => {
        seen.sentToWorklet += 1;
        return post(...message);
      };
      this.port.addEventListener('message', (event) => {
        if (event.data && typeof event.data.workletLoudest === 'number') {
          seen.worklet = Math.max(seen.worklet, event.data.workletLoudest);
        }
      });
      this.port.start();
    }
  };
  if (navigator.keyboard?.lock) {
    const lock = navigator.keyboard.lock.bind(navigator.keyboard);
    navigator.keyboard.lock = (keys) => {
      seen.locked.push(keys);
      return lock(keys);
    };
  }
  // The page's text read from a canvas of any size, down to one and a half canvas
  // pixels a page pixel: each page pixel is the canvas pixel under its centre, which
  // is at least three quarters that page pixel.
  seen.readAnySize = () => {
    const canvas = document.getElementById('screen');
    const { width, height } = canvas;
    const data = canvas.getContext('2d').getImageData(0, 0, width, height).data;
    const light = (x, y) => {
      const at = (Math.floor(((y + 0.5) * height) / 350) * width + Math.floor(((x + 0.5) * width) / 640)) * 4;
      return data[at] + data[at + 1] + data[at + 2];
    };
    // Ink is what is brighter than half the brightest pixel of its cell and the cells
    // beside it, so that what a glyph's edge lends a blank cell stays dark.
    const cellBrightest = (row, col) => {
      let brightest = 0;
      for (let y = 0; y < 14; ++y) for (let x = 0; x < 8; ++x) brightest = Math.max(brightest, light(col * 8 + x, row * 14 + y));
      return brightest;
    };
    return { lines: [...Array(25).keys()].map((row) => {
      const brightest = [...Array(80).keys()].map((col) => cellBrightest(row, col));
      return [...Array(80).keys()].map((col) => {
        const near = Math.max(brightest[col], brightest[col - 1] ?? 0, brightest[col + 1] ?? 0);
        const bits = [];
        for (let y = 0; y < 14; ++y) {
          let b = 0;
          for (let x = 0; x < 8; ++x) if (near > 0 && light(col * 8 + x, row * 14 + y) * 2 > near) b |= 0x80 >> x;
          bits.push(b);
        }
        return seen.characterOf(bits);
      }).join('');
    }) };
  };
}

// Waits until `check` holds for the text lines the canvas shows at any size.
async function waitForAnySize(page, check, what, timeout = 15000) {
  const until = Date.now() + timeout;
  let lines = [];
  while (Date.now() < until) {
    lines = await page.evaluate(() => window.__veldroxTest.readAnySize().lines);
    if (check(lines)) return lines;
    await sleep(50);
  }
  throw new Error(`the screen never showed ${what}; it showed:\n${lines.join('\n')}`);
}

// A tab of a browser context (each context has storage of its own), its game
// started and its main menu shown.
async function openGame(context, viewport = kLarge, setUp = null) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(pageInstruments, font);
  await page.evaluateOnNewDocument(moreInstruments);
  if (setUp) await page.evaluateOnNewDocument(setUp);
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  await page.goto(url);
  await startGame(page);
  await waitForAnySize(page, menuShown, 'the main menu');
  return page;
}

async function clickAt(page, x, y) {
  const point = await pagePoint(page, x, y);
  await page.mouse.move(point.x, point.y);
  await page.mouse.down();
  await sleep(60);
  await page.mouse.up();
  await sleep(60);
  const aside = await pagePoint(page, 630, 345);
  await page.mouse.move(aside.x, aside.y);
}

// Waits for the picture to be placed in the stage as it is now (after a change of
// full screen, say).
async function settled(page) {
  await page.waitForFunction(() => {
    const canvas = document.getElementById('screen').getBoundingClientRect();
    const stage = document.getElementById('stage').getBoundingClientRect();
    return canvas.width > 0 && canvas.top >= stage.top && canvas.bottom <= stage.bottom + 1 &&
      canvas.left >= stage.left && canvas.right <= stage.right + 1;
  }, { timeout: 3000 });
  await sleep(100);
}

async function startLevel(page) {
  await clickAt(page, 40, 2 * 14 + 7);
  await waitForText(page, playing, 'level 1');
}

const storedLines = (page) =>
  page.evaluate(() => (localStorage.getItem('VELDROX.DAT') ?? '').split('\r\n'));

// Leaves the page as closing its tab does (pagehide, and the game saves).
async function leave(page) {
  await page.goto('about:blank');
  await page.close();
}

test('two tabs of the game: a high score entered in one survives the other closing later', async () => {
  const context = await browser.createBrowserContext();
  try {
    const first = await openGame(context);
    const second = await openGame(context);
    await first.bringToFront();
    await startLevel(first);
    // The cheat keys: two times 10000 points, then nine lives taken.
    for (const key of [...'qublimpazo', '^', '^', ...Array(9).fill('#')]) {
      await first.keyboard.type(key);
      await sleep(60);
    }
    await waitForText(first, (lines) => lines[8].includes('YOU GOT A HIGH SCORE'), 'the name entry');
    for (const c of 'Zed Quillon') {
      await first.keyboard.type(c);
      await sleep(30);
    }
    await first.keyboard.press('Enter');
    await waitForText(first, (lines) => menuShown(lines) && lines[20].includes('Zed Quillon'), 'the name');
    await leave(first);
    // The second tab still shows the table as it read it, and saves it on leaving;
    // before that its EXIT, which starts its program again, reads the stored table.
    await second.bringToFront();
    assert.ok(!(await readText(second)).lines[20].includes('Zed Quillon'));
    await clickAt(second, 24, 24 * 14 + 7);
    await waitForText(second, (lines) => menuShown(lines) && lines[20].includes('Zed Quillon'),
                      'the name in the second tab after its EXIT');
    await leave(second);
    const third = await openGame(context);
    assert.match((await storedLines(third))[9], /^ ?20000 +1 +Zed Quillon$/);
    assert.match((await readText(third)).lines[20], /10\. 20000 +1 +Zed Quillon/);
  } finally {
    await context.close();
  }
});

test('two tabs: the sound turned off in one stays off when the other, untouched, closes later', async () => {
  const context = await browser.createBrowserContext();
  try {
    const first = await openGame(context);
    const second = await openGame(context);
    await first.bringToFront();
    await clickAt(first, 40, 8 * 14 + 7);
    await waitForText(first, (lines) => lines[8].includes('SOUND: OFF'), 'the sound turned off');
    await leave(first);
    await leave(second);
    const third = await openGame(context);
    assert.equal((await storedLines(third))[10].trim(), '0');
    assert.ok((await readText(third)).lines[8].includes('SOUND: OFF'));
  } finally {
    await context.close();
  }
});

test('a setting is saved when the tab is hidden, so a tab the browser then discards keeps it', async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await openGame(context);
    await clickAt(page, 40, 8 * 14 + 7);
    await waitForText(page, (lines) => lines[8].includes('SOUND: OFF'), 'the sound turned off');
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await sleep(200);
    // The browser discards the hidden tab: its renderer ends without another event.
    const crashed = new Promise((done) => page.once('error', done));
    const cdp = await page.createCDPSession();
    cdp.send('Page.crash').catch(() => {});
    await crashed;
    const again = await openGame(context);
    assert.equal((await storedLines(again))[10].trim(), '0');
    assert.ok((await readText(again)).lines[8].includes('SOUND: OFF'));
  } finally {
    await context.close();
  }
});

test('full screen: the button, Keyboard Lock for Esc, and play pausing when the browser ends it', async (t) => {
  const context = await browser.createBrowserContext();
  try {
    const page = await openGame(context);
    const fullScreen = () => page.evaluate(() => document.fullscreenElement?.id ?? null);
    const button = await page.$('#full');
    assert.ok(button, 'no full-screen button');
    await button.click();
    await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 3000 });
    assert.equal(await fullScreen(), 'stage');
    const locked = await page.evaluate(() => window.__veldroxTest.locked);
    t.diagnostic(`Keyboard Lock asked for ${JSON.stringify(locked)}`);
    if (await page.evaluate(() => Boolean(navigator.keyboard?.lock))) assert.deepEqual(locked.at(-1), ['Escape']);
    // The page's own way out does not pause.
    await page.keyboard.press('F11');
    await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 3000 });
    await settled(page);
    await startLevel(page);
    await page.keyboard.press('F11');
    await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 3000 });
    await sleep(300);
    assert.ok(!paused((await readText(page)).lines), 'paused on entering full screen');
    // Esc in full screen, where the browser lets the page have it, pauses.
    await page.keyboard.press('Escape');
    await waitForText(page, paused, 'the pause screen after Esc in full screen');
    await page.keyboard.press('Escape');
    await waitForText(page, (lines) => playing(lines) && !paused(lines), 'play again');
    // The browser's own Esc (or its own controls) ends full screen without a key for
    // the page: play pauses all the same.
    await page.evaluate(() => document.exitFullscreen());
    await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 3000 });
    await waitForText(page, paused, 'the pause screen after the browser left full screen');
  } finally {
    await context.close();
  }
});

test('the pointer belongs to the picture: a click on the heading does nothing, and it is taken up again inside', async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await openGame(context);
    // Above the picture's top left corner, on the heading's line.
    const heading = await page.evaluate(() => {
      const canvas = document.getElementById('screen').getBoundingClientRect();
      const title = document.querySelector('h1').getBoundingClientRect();
      return { x: canvas.left + 3, y: title.top + title.height / 2, above: title.bottom <= canvas.top };
    });
    assert.ok(heading.above);
    await page.mouse.move(heading.x, heading.y);
    await page.mouse.down();
    await sleep(60);
    await page.mouse.up();
    await sleep(500);
    const text = await readText(page);
    assert.ok(menuShown(text.lines), `the click on the heading left the menu:\n${text.lines.join('\n')}`);
    // Back into the picture: the game's pointer is where the system's comes in.
    const start = await pagePoint(page, 40, 2 * 14 + 7);
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    await sleep(60);
    await page.mouse.up();
    await waitForText(page, playing, 'level 1');
  } finally {
    await context.close();
  }
});

// A key as a keyboard of another layout sends it: what it means there, and its place.
async function pressLayoutKey(page, key, code, keyCode) {
  const cdp = await page.createCDPSession();
  const event = { key, code, text: key, unmodifiedText: key, windowsVirtualKeyCode: keyCode };
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', ...event });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code, windowsVirtualKeyCode: keyCode });
  await cdp.detach();
}

test('on a Russian or Greek layout a control key is the key at its place on a US keyboard', async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await openGame(context);
    await clickAt(page, 40, 4 * 14 + 7);
    await waitForText(page, (lines) => lines[4].includes('Turbo: W'), 'the control set-up');
    const cases = [
      { row: 4, key: '\u0439', code: 'KeyQ', keyCode: 81, shows: 'Turbo: Q' }, // Russian
      { row: 6, key: '\u03c1', code: 'KeyR', keyCode: 82, shows: 'Magnets: R' }, // Greek
      { row: 4, key: '\u03b4', code: 'KeyD', keyCode: 68, shows: 'Turbo: D' }, // Greek, in the code page
    ];
    // The last one's D is the magnet key no longer.
    for (const { row, key, code, keyCode, shows } of cases) {
      await clickAt(page, 30, row * 14 + 7);
      await waitForText(page, (lines) => lines[row].includes('Press desired key'), 'the prompt');
      await pressLayoutKey(page, key, code, keyCode);
      await waitForText(page, (lines) => lines[row].includes(shows), `${shows} after ${key}`);
    }
  } finally {
    await context.close();
  }
});

test('the speaker\'s output, measured in its worklet, is not silent; a quiet menu sends it nothing', async (t) => {
  const context = await browser.createBrowserContext();
  try {
    const page = await openGame(context);
    // The start-up tune plays from the first tap on.
    await page.waitForFunction(() => window.__veldroxTest.worklet > 0.1, { timeout: 5000 }).catch(() => {});
    const loudest = await page.evaluate(() => window.__veldroxTest.worklet);
    t.diagnostic(`the worklet's loudest sample: ${loudest}`);
    assert.ok(loudest > 0.1, `the worklet put out at most ${loudest}`);
    // The tune lasts under two seconds; the menu after it is quiet.
    const sent = () => page.evaluate(() => window.__veldroxTest.sentToWorklet);
    await new Promise((done) => setTimeout(done, 3000));
    const before = await sent();
    await new Promise((done) => setTimeout(done, 1000));
    const quiet = (await sent()) - before;
    t.diagnostic(`batches sent for the tune: ${before}; in a second of the quiet menu: ${quiet}`);
    assert.ok(before > 0, 'the tune was never sent to the worklet');
    assert.equal(quiet, 0, `a second of the quiet menu sent the worklet ${quiet} batches`);
  } finally {
    await context.close();
  }
});

test('the page reads back at 1280 x 800 as at a large size', async (t) => {
  const context = await browser.createBrowserContext();
  try {
    for (const viewport of [{ width: 1280, height: 800 }, { width: 2560, height: 1440 }]) {
      const page = await openGame(context, viewport, null);
      const lines = await page.evaluate(() => window.__veldroxTest.readAnySize().lines);
      const size = await page.evaluate(() => [document.getElementById('screen').width, document.getElementById('screen').height]);
      t.diagnostic(`${viewport.width} x ${viewport.height}: canvas ${size.join(' x ')}`);
      assert.ok(menuShown(lines), `${viewport.width} x ${viewport.height}:\n${lines.join('\n')}`);
      if (size[0] > 1280 && size[1] > 700) assert.deepEqual(lines, (await readText(page)).lines);
      await page.close();
    }
  } finally {
    await context.close();
  }
});

const kStorage = [
  {
    what: 'blocked',
    setUp: () => {
      Object.defineProperty(window, 'localStorage', {
        get() {
          throw new DOMException('The page may not use its storage', 'SecurityError');
        },
      });
    },
  },
  {
    what: 'full',
    setUp: () => {
      Storage.prototype.setItem = () => {
        throw new DOMException('The quota has been exceeded', 'QuotaExceededError');
      };
    },
  },
];

for (const { what, setUp } of kStorage) {
  test(`storage that is ${what} gives the page's one line, and the game plays`, async () => {
    const context = await browser.createBrowserContext();
    try {
      const page = await openGame(context, kLarge, setUp);
      const notes = await page.$$eval('#note', (lines) => lines.map((line) => ({ text: line.textContent, hidden: line.hidden })));
      assert.equal(notes.length, 1);
      assert.equal(notes[0].hidden, false);
      assert.match(notes[0].text, /^Scores and settings will not be kept: /);
      await startLevel(page);
      await page.keyboard.press('F2');
      await sleep(100);
      await page.keyboard.press('Escape');
      await waitForText(page, paused, 'the pause screen');
    } finally {
      await context.close();
    }
  });
}

test('the pages reported no errors', () => {
  assert.deepEqual(problems, []);
});
