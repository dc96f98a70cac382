// What the browser tests share: the browser, the served page, and eyes for the canvas
// (the page's pixels read back from it and its text read with the game's own font).
import { accessSync, constants, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

import { serve } from '../../web/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const repository = resolve(here, '../..');
export const site = join(repository, 'build-web/site');
export const shots = join(repository, 'build-web/test-shots');

// The browser found on PATH (or named by CHROMIUM), as a player would have it installed.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const folder of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const path = join(folder, name);
      try {
        accessSync(path, constants.X_OK);
        return path;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no chromium on PATH (apt-get install chromium)');
}

// Headless Chromium with a fresh profile; it fetches nothing from the network.
export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'veldrox-chromium-'));
  const args = [
    '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
  ];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

export async function startServer() {
  const server = await serve(site, 0);
  return { server, url: `http://localhost:${server.address().port}/` };
}

// The game's font, from its source: code -> 14 rows of 8 pixels, bit 7 leftmost.
export function loadFont() {
  const source = readFileSync(join(repository, 'src/machine/font.cpp'), 'utf8');
  const glyphs = new Array(256);
  const line = /\{\{((?:0x[0-9A-Fa-f]{2},?\s*){14})\}\},\s*\/\/\s*(\d+)/g;
  for (const match of source.matchAll(line)) {
    glyphs[Number(match[2])] = match[1].split(',').map((b) => parseInt(b, 16));
  }
  if (glyphs.filter(Boolean).length !== 256) throw new Error('font.cpp: not 256 glyphs');
  return glyphs;
}

// Installed in the page before its own script: counters the tests read (pictures
// handed to the canvas, sound sent to the audio worklet) and the readers of the
// canvas. Nothing of the page itself is changed.
export function pageInstruments(glyphs) {
  const seen = (window.__veldroxTest = {
    draws: 0,
    batches: 0,
    samples: 0,
    loudest: 0,
    contexts: [],
  });
  // Each picture handed to the canvas, as the rows it covers.
  seen.drawn = [];
  const putImageData = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    seen.draws += 1;
    if (seen.drawn.length < 10000) seen.drawn.push(args.length >= 7 ? [args[4], args[6]] : [0, args[0].height]);
    return putImageData.apply(this, args);
  };
  const postMessage = MessagePort.prototype.postMessage;
  MessagePort.prototype.postMessage = function (message, ...rest) {
    if (message && message.samples instanceof Float32Array) {
      seen.batches += 1;
      seen.samples += message.samples.length;
      for (const s of message.samples) seen.loudest = Math.max(seen.loudest, Math.abs(s));
    }
    return postMessage.call(this, message, ...rest);
  };
  const Context = window.AudioContext;
  window.AudioContext = class extends Context {
    constructor(...args) {
      super(...args);
      seen.contexts.push(this);
    }
  };
  // What the speaker's worklet puts out, as an analyser beside the output hears it:
  // the loudest sample heard so far, looked at on each animation frame.
  seen.heard = 0;
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (this instanceof AudioWorkletNode && target === this.context.destination) {
      const analyser = this.context.createAnalyser();
      analyser.fftSize = 2048;
      connect.call(this, analyser);
      const wave = new Float32Array(analyser.fftSize);
      const listen = () => {
        analyser.getFloatTimeDomainData(wave);
        for (const s of wave) seen.heard = Math.max(seen.heard, Math.abs(s));
        requestAnimationFrame(listen);
      };
      listen();
    }
    return connect.call(this, target, ...rest);
  };
  // The start screen's progress bar, each width it is given.
  seen.progress = [];
  document.addEventListener('DOMContentLoaded', () => {
    const bar = document.querySelector('#bar div');
    if (!bar) return;
    new MutationObserver(() => seen.progress.push(parseFloat(bar.style.width))).observe(bar, {
      attributes: true,
      attributeFilter: ['style'],
    });
  });

  // The page as 640 x 350 RGB pixels. The canvas is more than twice as large as the
  // page each way, so the canvas pixel at the centre of a page pixel lies wholly
  // within it and has its colour exactly.
  // Only the page's rows from `first` up to `end` are read; the rest stays black.
  seen.readPage = (first = 0, end = 350) => {
    const canvas = document.getElementById('screen');
    const { width, height } = canvas;
    const top = Math.floor(((first + 0.5) * height) / 350);
    const bottom = Math.floor(((end - 0.5) * height) / 350) + 1;
    const data = canvas.getContext('2d').getImageData(0, top, width, bottom - top).data;
    const page = new Uint8Array(640 * 350 * 3);
    for (let y = first; y < end; ++y) {
      const row = Math.floor(((y + 0.5) * height) / 350) - top;
      for (let x = 0; x < 640; ++x) {
        const from = (row * width + Math.floor(((x + 0.5) * width) / 640)) * 4;
        page.set(data.subarray(from, from + 3), (y * 640 + x) * 3);
      }
    }
    return page;
  };

  const byPattern = new Map();
  // Where glyphs look alike, printable ASCII wins.
  const codes = [...Array(256).keys()];
  const order = [...codes.filter((c) => c >= 32 && c < 127), ...codes.filter((c) => c < 32 || c >= 127)];
  for (const code of order) {
    const key = glyphs[code].join(',');
    if (!byPattern.has(key)) byPattern.set(key, code);
  }
  // The character a cell's 14 rows of bits show: '?' when it is no printable ASCII,
  // '#' when the cell is no glyph.
  seen.characterOf = (bits) => {
    const code = byPattern.get(bits.join(','));
    return code === undefined ? '#' : code === 0 ? ' ' : code >= 32 && code < 127 ? String.fromCharCode(code) : '?';
  };
  // The 25 text rows as the game's font shows them: a cell whose pixels are a glyph's
  // in any colour over black reads as that character ('?' when it is no printable
  // ASCII), a cell that is none as '#'. Also the colour of each cell's ink.
  // Only the text rows from `first` up to `end` are read; the others come out blank.
  seen.readText = (first = 0, end = 25) => {
    const page = seen.readPage(first * 14, end * 14);
    const lines = [];
    const inks = [];
    for (let row = 0; row < 25; ++row) {
      let line = '';
      const inkRow = [];
      for (let col = 0; col < 80; ++col) {
        const bits = [];
        let ink = null;
        for (let y = 0; y < 14; ++y) {
          let b = 0;
          for (let x = 0; x < 8; ++x) {
            const at = ((row * 14 + y) * 640 + col * 8 + x) * 3;
            if (page[at] || page[at + 1] || page[at + 2]) {
              b |= 0x80 >> x;
              ink ??= [page[at], page[at + 1], page[at + 2]];
            }
          }
          bits.push(b);
        }
        line += seen.characterOf(bits);
        inkRow.push(ink);
      }
      lines.push(line);
      inks.push(inkRow);
    }
    return { lines, inks };
  };

  // The blobs of one colour inside the playfield, each with its size and centre.
  seen.blobsOf = (r, g, b) => {
    const page = seen.readPage();
    const mark = new Uint8Array(640 * 350);
    const blobs = [];
    const isColour = (i) => page[i * 3] === r && page[i * 3 + 1] === g && page[i * 3 + 2] === b;
    for (let y = 1; y < 349; ++y) {
      for (let x = 1; x < 518; ++x) {
        const start = y * 640 + x;
        if (mark[start] || !isColour(start)) continue;
        const stack = [start];
        mark[start] = 1;
        let n = 0;
        let sx = 0;
        let sy = 0;
        while (stack.length > 0) {
          const i = stack.pop();
          const px = i % 640;
          const py = (i - px) / 640;
          n += 1;
          sx += px;
          sy += py;
          for (let dy = -1; dy <= 1; ++dy) {
            for (let dx = -1; dx <= 1; ++dx) {
              const qx = px + dx;
              const qy = py + dy;
              if (qx < 1 || qx > 517 || qy < 1 || qy > 348) continue;
              const j = qy * 640 + qx;
              if (!mark[j] && isColour(j)) {
                mark[j] = 1;
                stack.push(j);
              }
            }
          }
        }
        blobs.push({ n, x: sx / n, y: sy / n });
      }
    }
    return blobs;
  };
}

// A point of the page (in screen pixels) in the browser window's coordinates.
export async function pagePoint(page, x, y) {
  return page.evaluate(
    (px, py) => {
      const box = document.getElementById('screen').getBoundingClientRect();
      return { x: box.left + ((px + 0.5) * box.width) / 640, y: box.top + ((py + 0.5) * box.height) / 350 };
    },
    x,
    y,
  );
}

// Waits for the start screen to offer the game, and starts it with a click.
export async function startGame(page) {
  await page.waitForSelector('#start.ready', { timeout: 15000 });
  const box = await page.evaluate(() => document.getElementById('stage').getBoundingClientRect().toJSON());
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
}

export async function readText(page) {
  return page.evaluate(() => window.__veldroxTest.readText());
}

// Waits until `check` (given the screen's text lines) holds; answers the lines.
export async function waitForText(page, check, what, timeout = 15000) {
  const until = Date.now() + timeout;
  let text = null;
  while (Date.now() < until) {
    text = await readText(page);
    if (check(text.lines)) return text;
    await new Promise((done) => setTimeout(done, 50));
  }
  throw new Error(`the screen never showed ${what}; it showed:\n${text?.lines.join('\n')}`);
}

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
