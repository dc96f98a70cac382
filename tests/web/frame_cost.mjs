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
// Beside them, the floor of drawing such a picture: a page whose canvas has the
// game's size and pixels, on which two balls of the game's size bounce, each frame's
// two boxes put with putImageData as the game puts its changed boxes (it plays no
// sound, where the game's speaker runs an audio thread). (Under throttling the CPU
// figure is mostly the throttling's own.)
// BACKINGS adds floors whose canvases have other backing sizes (see below).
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
// More floors, with canvases of other backing sizes shown at the game's CSS size:
// BACKINGS=WIDTHxHEIGHTxRENDERING,... (RENDERING pixelated or auto).
const backings = (process.env.BACKINGS ?? '').split(',').filter(Boolean).map((backing) => {
  const [, width, height, rendering] = backing.match(/^(\d+)x(\d+)(?:x([a-z-]+))?$/);
  return { width: Number(width), height: Number(height), rendering: rendering || 'pixelated' };
});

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

// Two balls bouncing on a canvas of the given pixels shown at the given CSS size,
// scaled by the browser as `rendering` says (CSS image-rendering).
const canvasFloor = ({ width, height, cssWidth, cssHeight, rendering = 'auto' }) =>
  '<!doctype html><body style="margin:0;background:#000">' +
  `<canvas id="screen" width="${width}" height="${height}" ` +
  `style="position:absolute;left:0;top:0;width:${cssWidth}px;height:${cssHeight}px;` +
  `image-rendering:${rendering}"></canvas><script>` +
  `const W = ${width}, H = ${height}, side = Math.round(16 * W / 640);` +
  "const context = document.getElementById('screen').getContext('2d', {alpha: false, desynchronized: true});" +
  'const box = (r, g, b) => { const image = new ImageData(side + 2, side + 2);' +
  '  for (let i = 0; i < image.data.length; i += 4) image.data.set([r, g, b, 255], i); return image; };' +
  'const black = box(0, 0, 0);' +
  'const balls = [{x: 100, y: 100, dx: 3, dy: 2, image: box(255, 85, 85)},' +
  '               {x: 600, y: 400, dx: -2, dy: 3, image: box(85, 255, 255)}];' +
  'const frame = () => { for (const ball of balls) { context.putImageData(black, ball.x, ball.y);' +
  '  ball.x += ball.dx; ball.y += ball.dy; if (ball.x < 0 || ball.x > W - side - 2) ball.dx = -ball.dx;' +
  '  if (ball.y < 0 || ball.y > H - side - 2) ball.dy = -ball.dy; context.putImageData(ball.image, ball.x, ball.y); }' +
  '  requestAnimationFrame(frame); }; frame();</script></body>';

async function measure(folder, size, floor) {
  const browser = await launchBrowser();
  const server = folder ? await serve(folder, 0) : null;
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: size.width, height: size.height, deviceScaleFactor: size.ratio });
    const session = await page.createCDPSession();
    await session.send('Performance.enable');
    let canvas = '';
    if (floor) {
      await page.setContent(canvasFloor(floor));
      canvas = `${floor.width} x ${floor.height}`;
    } else if (server) {
      await instrumentFrames(page, font);
      await page.goto(`http://localhost:${server.address().port}/`);
      await startLevelOne(page);
      canvas = await page.evaluate(() => {
        const screen = document.getElementById('screen');
        return `${screen.width} x ${screen.height}`;
      });
      gameCanvas = await page.evaluate(() => {
        const screen = document.getElementById('screen');
        const box = screen.getBoundingClientRect();
        return { width: screen.width, height: screen.height, cssWidth: box.width, cssHeight: box.height };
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

// The canvas of the game page measured last: the floor's.
let gameCanvas = null;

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
  // The game's pages first, so that the floor has the canvas of the last.
  const pages = [...sites.map((folder) => ({ folder, name: folder })),
    { name: 'requestAnimationFrame only' }, { floor: true, name: 'canvas floor (two boxes a frame)' },
    ...backings.map((backing) => ({ floor: true, backing, name: `canvas floor, ${backing.width} x ${backing.height} pixels scaled (${backing.rendering})` }))];
  const measured = pages.map(() => []);
  // The pages take turns, so that what else the machine does falls on all of them.
  for (let run = 0; run < runs; ++run) {
    for (const [i, page] of pages.entries()) {
      const floor = page.floor ? { ...gameCanvas, ...page.backing } : null;
      measured[i].push(await measure(page.folder, size, floor));
    }
  }
  for (const [i, page] of pages.entries()) {
    const all = measured[i];
    const of = (key) => all.map((figures) => figures[key]);
    console.log(`| ${window} | ${page.name} | ${all[0].canvas} | ` +
      `${figure(of('display'), 1, '')} | ${page.folder ? figure(of('shown'), 1, '') : '-'} | ` +
      `${figure(of('main'), 2, ' ms')} | ${figure(of('cpu'), 1, ' %')} |`);
  }
}
