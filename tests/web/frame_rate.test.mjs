// The game's speed in the browser: level 1 played for 10 s must get a frame of the
// game for nearly every frame of the display (60 a second), on this machine as it is
// and on one four times slower (Chromium's CPU throttling) at 1920 x 1080 with
// device-pixel ratio 2. A machine that cannot keep up slows the game down evenly,
// so a page that misses frames shows here as fewer of the game's frames a second.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { countFrames, instrumentFrames, startLevelOne } from './frame_support.mjs';
import { launchBrowser, loadFont, startServer } from './support.mjs';

const kSeconds = 10;
const kLeastFramesPerSecond = 55;

let browser;
let server;
let url;

before(async () => {
  ({ server, url } = await startServer());
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  server?.close();
});

// Level 1 played for kSeconds in a window of that size, slowed `throttle` times:
// the game's frames and the display's a second, and the canvas's own size.
async function playLevelOne(viewport, throttle) {
  const page = await browser.newPage();
  try {
    await page.setViewport(viewport);
    await instrumentFrames(page, loadFont());
    await page.goto(url);
    await startLevelOne(page);
    const session = await page.createCDPSession();
    await session.send('Emulation.setCPUThrottlingRate', { rate: throttle });
    const frames = await countFrames(page, kSeconds);
    const canvas = await page.evaluate(() => {
      const screen = document.getElementById('screen');
      return { width: screen.width, height: screen.height };
    });
    return { ...frames, canvas };
  } finally {
    await page.close();
  }
}

test('level 1 plays at 60 frames a second, each frame waiting once, for the display', async () => {
  const played = await playLevelOne({ width: 1400, height: 1100 }, 1);
  assert.ok(played.shown >= kLeastFramesPerSecond,
            `${played.shown.toFixed(1)} of the game's frames a second (the display had ${played.display.toFixed(1)})`);
  // The frame's closing 1 ms delay is slept within the wait for the display's frame,
  // not on a timer of its own after it.
  assert.ok(played.timers < 1, `${played.timers.toFixed(1)} timers a second`);
});

test('level 1 plays at 60 frames a second at 1920 x 1080 x 2 on a machine four times slower', async () => {
  const played = await playLevelOne({ width: 1920, height: 1080, deviceScaleFactor: 2 }, 4);
  // Shown over 2728 x 2046 device pixels, the canvas has three rows of its own to a
  // screen row, the fewest for which a canvas pixel covers no more than two device
  // pixels.
  assert.deepEqual(played.canvas, { width: 1400, height: 1050 });
  assert.ok(played.shown >= kLeastFramesPerSecond,
            `${played.shown.toFixed(1)} of the game's frames a second (the display had ${played.display.toFixed(1)})`);
});
