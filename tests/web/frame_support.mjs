// What the frame-rate test and the frame-cost benchmark share: level 1 started as a
// player starts it, and its frames counted.
import { pageInstruments, pagePoint, sleep, startGame } from './support.mjs';

// Puts support.mjs's instruments into the pages `page` opens, all but those of the
// sound (the sound's batches looked at and an analyser read every frame), which
// would add their own time to every frame measured.
export async function instrumentFrames(page, glyphs) {
  await page.evaluateOnNewDocument(() => {
    window.__veldroxUnwatched = [
      [MessagePort.prototype, 'postMessage', MessagePort.prototype.postMessage],
      [AudioNode.prototype, 'connect', AudioNode.prototype.connect],
      [window, 'AudioContext', window.AudioContext],
    ];
  });
  await page.evaluateOnNewDocument(pageInstruments, glyphs);
  await page.evaluateOnNewDocument(() => {
    for (const [owner, name, original] of window.__veldroxUnwatched) owner[name] = original;
    // The timers the page sets: the game waits on one only for a wait shorter than
    // the display's next frame.
    const seen = window.__veldroxTest;
    seen.timers = 0;
    const setTimer = window.setTimeout;
    window.setTimeout = function (...args) {
      seen.timers += 1;
      return setTimer.apply(this, args);
    };
  });
}

// From the start screen through the main menu's START GAME to level 1 in play, the
// pointer then left at the field's top left corner. The page has the instruments of
// support.mjs (pageInstruments).
export async function startLevelOne(page) {
  await startGame(page);
  const onScreen = (text) => `window.__veldroxTest.readText(2, 3).lines[2].includes(${JSON.stringify(text)})`;
  await page.waitForFunction(onScreen('START GAME'), { polling: 100, timeout: 30000 });
  const start = await pagePoint(page, 40, 35);
  await page.mouse.click(start.x, start.y);
  await page.waitForFunction(onScreen('LEVEL: 1'), { polling: 100, timeout: 30000 });
  const corner = await pagePoint(page, 2, 2);
  await page.mouse.move(corner.x, corner.y);
  await sleep(500);
}

// Counts, for `seconds`, the display's frames (animation frames), the pictures the
// game handed the canvas (in play the balls move every frame, so every frame of the
// game hands one over: its pictures a second are the game's frames a second) and
// the timers the page set. On a page without the game's instruments only the
// display's frames are counted.
export function countFrames(page, seconds) {
  return page.evaluate(
    (s) =>
      new Promise((done) => {
        const seen = window.__veldroxTest;
        let display = 0;
        let shown = 0;
        let lastDraws = seen?.draws ?? 0;
        let timersAtStart = 0;
        let began = null;
        const frame = (now) => {
          if (began === null) {
            began = now;
            timersAtStart = seen?.timers ?? 0;
          }
          if (now - began >= s * 1000) {
            done({ display: display / s, shown: shown / s, timers: ((seen?.timers ?? 0) - timersAtStart) / s });
            return;
          }
          display += 1;
          const draws = seen?.draws ?? 0;
          if (draws !== lastDraws) shown += 1;
          lastDraws = draws;
          requestAnimationFrame(frame);
        };
        requestAnimationFrame(frame);
      }),
    seconds,
  );
}
