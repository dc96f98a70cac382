// What a frame of the page costs, measured in headless Chromium (a benchmark, not a
// test; run by hand):
//   node tests/web/frame_cost.mjs [SECONDS] [SITE ...]
// For each built page (default build-web/site; more folders, such as an older build,
// are measured in the same run, one after the other) and for a page doing only
// requestAnimationFrame beside them, while level 1 is played for SECONDS (default
// 30): the display's frames and the game's pictures a second, the main thread's
// time a display frame (the tasks the renderer's main thread ran, from the DevTools
// protocol's Performance metrics) and the CPU time of the renderer and GPU processes.
// Each is measured in a 1400 x 1100 window (the page's canvas 1390 x 1043), and at
// 1920 x 1080 with device-pixel ratio 2 as it is and under 4x CPU throttling, each
// in a browser of its own; SIZES=WIDTHxHEIGHTxRATIO[xTHROTTLE],... chooses other
// windows, RUNS=N measures each N times, the pages taking turns, and gives medians.
// (Under throttling the CPU figure is mostly the throttling's own.)
import { readFileSync, readdirSync } from 'node:fs';
import { resolve } from 'node:path';

import { serve } from '../../web/serve.mjs';
import { countFrames, instrumentFrames, startLevelOne } from './frame_support.mjs';
import { launchBrowser, loadFont, site } from './support.mjs';

const seconds = Number(process.argv[2] ?? 30);
const sites = process.argv.length > 3 ? process.argv.slice(3).map((folder) => resolve(folder)) : [site];
const sizes = (process.env.SIZES ?? '1400x1100x1x1,1920x1080x2x1,1920x1080x2x4').split(',').map((size) => {
  const [width, height, ratio, throttle] = size.split('x').map(Number);
  return { width, height, ratio, throttle: throttle || 1 };
});
const font = loadFont();

// The CPU time so far (s) of the browser's renderer and GPU processes.
function renderCpuSeconds(browser) {
  const root = browser.process().pid;
  const processes = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const type = readFileSync(`/proc/${entry}/cmdline`, 'utf8').match(/--type=([a-z-]+)/)?.[1];
      processes.set(Number(entry), { parent: Number(fields[1]), cpu: Number(fields[11]) + Number(fields[12]), type });
    } catch {
      // gone meanwhile
    }
  }
  const inTree = (pid) => {
    for (let p = pid; p > 1; p = processes.get(p)?.parent ?? 0) if (p === root) return true;
    return false;
  };
  let ticks = 0;
  for (const [pid, { cpu, type }] of processes) {
    if ((type === 'renderer' || type === 'gpu-process') && inTree(pid)) ticks += cpu;
  }
  return ticks / 100;
}

async function mainThreadSeconds(session) {
  const { metrics } = await session.send('Performance.getMetrics');
  return metrics.find((metric) => metric.name === 'TaskDuration').value;
}

// A page of the same size that does nothing but ask for animation frames.
const rafOnly = '<!doctype html><body style="margin:0;background:#000"><script>' +
  'const frame = () => requestAnimationFrame(frame); frame();</script></body>';

async function measure(folder, size) {
  const browser = await launchBrowser();
  const server = folder ? await serve(folder, 0) : null;
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: size.width, height: size.height, deviceScaleFactor: size.ratio });
    const session = await page.createCDPSession();
    await session.send('Performance.enable');
    let canvas = '';
    if (server) {
      await instrumentFrames(page, font);
      await page.goto(`http://localhost:${server.address().port}/`);
      await startLevelOne(page);
      canvas = await page.evaluate(() => {
        const screen = document.getElementById('screen');
        return `${screen.width} x ${screen.height}`;
      });
    } else {
      await page.setContent(rafOnly);
    }
    if (size.throttle > 1) await session.send('Emulation.setCPUThrottlingRate', { rate: size.throttle });
    await new Promise((done) => setTimeout(done, 1000));
    const cpuBefore = renderCpuSeconds(browser);
    const mainBefore = await mainThreadSeconds(session);
    const frames = await countFrames(page, seconds);
    const main = (await mainThreadSeconds(session)) - mainBefore;
    const cpu = renderCpuSeconds(browser) - cpuBefore;
    return { canvas, ...frames, main: (1000 * main) / (frames.display * seconds), cpu: (100 * cpu) / seconds };
  } finally {
    await browser.close();
    server?.close();
  }
}

const runs = Number(process.env.RUNS ?? 1);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const figure = (values, digits, unit) =>
  values.length > 1
    ? `${median(values).toFixed(digits)}${unit} (${Math.min(...values).toFixed(digits)}-${Math.max(...values).toFixed(digits)})`
    : `${values[0].toFixed(digits)}${unit}`;

console.log(`${seconds} s of level 1 each, in a browser of its own; ${runs > 1 ? `medians of ${runs} runs (range)` : 'one run'}`);
console.log('| window | page | canvas | display frames/s | pictures/s | main thread a frame | renderer + GPU CPU |');
console.log('|---|---|---|---:|---:|---:|---:|');
for (const size of sizes) {
  const window = `${size.width} x ${size.height} x ${size.ratio}${size.throttle > 1 ? `, ${size.throttle}x throttled` : ''}`;
  const pages = [null, ...sites];
  const measured = pages.map(() => []);
  // The pages take turns, so that what else the machine does falls on all of them.
  for (let run = 0; run < runs; ++run) {
    for (const [i, folder] of pages.entries()) measured[i].push(await measure(folder, size));
  }
  for (const [i, folder] of pages.entries()) {
    const all = measured[i];
    const of = (key) => all.map((figures) => figures[key]);
    console.log(`| ${window} | ${folder ?? 'requestAnimationFrame only'} | ${all[0].canvas} | ` +
      `${figure(of('display'), 1, '')} | ${folder ? figure(of('shown'), 1, '') : '-'} | ` +
      `${figure(of('main'), 2, ' ms')} | ${figure(of('cpu'), 1, ' %')} |`);
  }
}
