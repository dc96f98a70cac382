// Figures of the game's page, measured in headless Chromium (not a test; run by hand):
//   node tests/web/measure.mjs [RUNS]
// the download's size, the time from opening the page to the main menu, and while
// level 1 is played the frames a second and the CPU time of the browser's processes.
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { launchBrowser, loadFont, pageInstruments, pagePoint, site, sleep, startGame, startServer } from './support.mjs';

const runs = Number(process.argv[2] ?? 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The download.
let bytes = 0;
let gzipped = 0;
for (const name of ['index.html', 'veldrox.js', 'veldrox.wasm', 'speaker_worklet.js']) {
  const data = readFileSync(join(site, name));
  bytes += data.length;
  gzipped += gzipSync(data, { level: 9 }).length;
  console.log(`${name}: ${data.length} bytes, ${gzipSync(data, { level: 9 }).length} gzipped`);
}
console.log(`download: ${bytes} bytes (${(bytes / 1048576).toFixed(3)} MiB), ${gzipped} gzipped`);

const { server, url } = await startServer();
const browser = await launchBrowser();
const font = loadFont();

async function openPage() {
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 1100 });
  await page.evaluateOnNewDocument(pageInstruments, font);
  return page;
}

// From the start of the navigation to the first frame whose picture shows the menu,
// checked every frame on the menu's first item.
const startUps = [];
for (let run = 0; run < runs; ++run) {
  const page = await openPage();
  await page.goto(`${url}?run=${run}`);
  // The game starts on the start screen's click, as a player's would.
  const shown = page.evaluate(() => new Promise((done) => {
    const check = () => {
      const seen = window.__veldroxTest;
      if (document.getElementById('screen').width > 0 && seen.readText(2, 3).lines[2].includes('START GAME')) {
        done(performance.now());
      } else {
        requestAnimationFrame(check);
      }
    };
    check();
  }));
  await startGame(page);
  startUps.push(await shown);
  await page.close();
}
console.log(`opening the page to the main menu: ${startUps.map(Math.round).join(', ')} ms (median ${Math.round(median(startUps))})`);

// The CPU time so far of the browser's processes (all of them: browser, renderer,
// GPU, audio and network services), in seconds.
// Also by kind of process (browser, renderer, gpu-process, utility ...).
const cpuByKind = new Map();
function browserCpuSeconds() {
  cpuByKind.clear();
  const ticks = 100;
  const root = browser.process().pid;
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), { parent: Number(fields[1]), cpu: Number(fields[11]) + Number(fields[12]) });
    } catch {
      // gone meanwhile
    }
  }
  const inTree = (pid) => {
    for (let p = pid; p > 1; p = parents.get(p)?.parent ?? 0) if (p === root) return true;
    return false;
  };
  let total = 0;
  for (const [pid, { cpu }] of parents) {
    if (!inTree(pid)) continue;
    total += cpu;
    let kind = 'browser';
    try {
      const line = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      const type = line.match(/--type=([a-z-]+)/);
      const service = line.match(/--utility-sub-type=([A-Za-z.]+)/);
      if (type) kind = type[1] + (service ? ` ${service[1].split('.')[0]}` : '');
    } catch {
      // gone meanwhile
    }
    cpuByKind.set(kind, (cpuByKind.get(kind) ?? 0) + cpu / ticks);
  }
  return total / ticks;
}

// Level 1 played: frames a second from the pictures handed to the canvas (the balls
// move every frame, so every game frame hands one over) and the display's frames.
const page = await openPage();
await page.goto(url);
await startGame(page);
await page.waitForFunction(() => window.__veldroxTest.readText(2, 3).lines[2].includes('START GAME'), { polling: 100 });
const start = await pagePoint(page, 40, 35);
await page.mouse.click(start.x, start.y);
await page.waitForFunction(() => window.__veldroxTest.readText(2, 3).lines[2].includes('LEVEL: 1'), { polling: 100 });
await page.mouse.move(2, 2);
await sleep(1000);
const seconds = 10;
const cpuBefore = browserCpuSeconds();
const kindsBefore = new Map(cpuByKind);
const frames = await page.evaluate((s) => new Promise((done) => {
  const seen = window.__veldroxTest;
  const drawsAtStart = seen.drawn.length;
  const times = [];
  let shown = 0;
  let lastDraws = seen.draws;
  const began = performance.now();
  const frame = (now) => {
    times.push(now);
    if (seen.draws !== lastDraws) shown += 1;
    lastDraws = seen.draws;
    if (now - began < s * 1000) {
      requestAnimationFrame(frame);
    } else {
      const gaps = times.slice(1).map((t, i) => t - times[i]);
      done({ display: times.length / s, shown: shown / s, longestGap: Math.max(...gaps), draws: seen.drawn.length - drawsAtStart });
    }
  };
  requestAnimationFrame(frame);
}), seconds);
const cpu = browserCpuSeconds() - cpuBefore;
console.log(`level 1 for ${seconds} s: ${frames.display.toFixed(1)} display frames/s, ${frames.shown.toFixed(1)} of them with a new picture/s, longest gap ${frames.longestGap.toFixed(1)} ms`);
console.log(`CPU of the browser's processes: ${cpu.toFixed(2)} s in ${seconds} s (${((100 * cpu) / seconds).toFixed(1)} % of one core)`);
const byKind = [...cpuByKind].map(([kind, t]) => `${kind} ${(t - (kindsBefore.get(kind) ?? 0)).toFixed(2)} s`);
console.log(`  by process: ${byKind.join(', ')}`);
await browser.close();
server.close();
