// The browser test: the built page (build-web/) served on 127.0.0.1, loaded in Debian's Chromium
// through playwright-core, played with a tap through the canvas as a phone would, reloaded, and
// looked at. Exits non-zero with the reason on the first thing that goes wrong.
//   node web/test/browser-test.mjs [build-web]             the acceptance run (writes web-test.png)
//   node web/test/browser-test.mjs [build-web] --measure [--ratio=2]   the figures: first frame, late-game frame
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { chromium } from '../node_modules/playwright-core/index.mjs';
import { serve } from './serve.mjs';

const root = path.resolve(process.argv.find((a, i) => i > 1 && !a.startsWith('--')) || 'build-web');
const measure = process.argv.includes('--measure');
const pixelRatio = Number((process.argv.find((a) => a.startsWith('--ratio=')) || '--ratio=2').slice(8));
const chromiumFlags = ['--headless', '--disable-gpu', '--enable-unsafe-swiftshader', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

let passed = 0;
function check(condition, what) {
  if (!condition) throw new Error(what);
  ++passed;
  console.log(`ok - ${what}`);
}

// Tentacles stand on the current world's slots: a slot of level above 0 holds one.
function tentacles(report) {
  const world = report.worlds.find((w) => w.id === report.currentWorldID);
  return world.floors.filter((level) => level > 0).length;
}

async function openGame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.firstFrameMs !== undefined, null, { timeout: 30000 });
  return page.evaluate(() => Module.firstFrameMs);
}

async function waitForReport(page, test, what, timeout = 15000) {
  const until = Date.now() + timeout;
  for (;;) {
    const report = await page.evaluate(() => gameReport());
    if (test(report)) return report;
    if (Date.now() > until) throw new Error(`${what} (last report: ${JSON.stringify(report).slice(0, 400)})`);
    await page.waitForTimeout(100);
  }
}

function findButton(report, pathEnd) {
  for (const window of report.windows)
    for (const button of window.buttons) if (button.path.endsWith(pathEnd)) return button;
  return null;
}

// A report rect is in drawing-buffer pixels from the canvas' top left: taps and clicks go to its
// centre in CSS pixels of the page.
async function centreOf(page, button) {
  const box = await page.locator('#canvas').boundingBox();
  const scale = await page.evaluate(() => document.getElementById('canvas').width / document.getElementById('canvas').clientWidth);
  const [x, y, w, h] = button.rect;
  return [box.x + (x + w / 2) / scale, box.y + (y + h / 2) / scale];
}
const tapButton = async (page, button) => page.touchscreen.tap(...(await centreOf(page, button)));
// An upgrade's card stands above its price pill, its middle 190 reference points (of 750 across) higher.
async function tapCardOf(page, pill) {
  const [x, y] = await centreOf(page, pill);
  const cssWidth = await page.evaluate(() => document.getElementById('canvas').clientWidth);
  await page.touchscreen.tap(x, y - 190 * cssWidth / 750);
}
const clickButton = async (page, button) => page.mouse.click(...(await centreOf(page, button)));

async function acceptance(browser, url) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2,
                                             hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  page.on('pageerror', (e) => problems.push(e.message));

  // A player with some gold saved: the first tentacle is free, then an upgrade is paid for.
  await page.goto(url.replace('index.html', 'blank.html'));
  await page.evaluate(() => { localStorage.clear(); localStorage.setItem('tentacle-hole/Gold', 's:1000'); });
  const firstFrame = await openGame(page, url);
  check(firstFrame > 0, `first frame drawn, ${firstFrame.toFixed(0)} ms after navigation`);
  const addable = (r) => r.state === 'Main' && findButton(r, '/Add/btnUpgrade')?.interactable;
  const before = await waitForReport(page, addable, 'the main window shows an Add button that can be pressed');
  check(tentacles(before) === 0 && before.gold === 1000, 'the game starts from the save: 1000 gold, no tentacles');
  await tapCardOf(page, findButton(before, '/Add/btnUpgrade'));
  await waitForReport(page, (r) => tentacles(r) === 1, 'a tap on the Add card buys the first tentacle');
  check(true, 'a tap on the Add card buys the first tentacle');
  // The new tentacle's window: its close button pops in, then a tap on Add's price buys the second.
  await waitForReport(page, (r) => findButton(r, 'NewTentacleWindow/Root/BG/btnClose'), 'the new tentacle is presented');
  await page.waitForTimeout(1500);  // the close button's pop
  await tapButton(page, findButton(await page.evaluate(() => gameReport()), 'NewTentacleWindow/Root/BG/btnClose'));
  await waitForReport(page, (r) => addable(r) && !r.windows.some((w) => w.name === 'NewTentacleWindow'),
                      'the new-tentacle window closes on a tap');
  await page.waitForTimeout(500);  // its closing animation
  await tapButton(page, findButton(await page.evaluate(() => gameReport()), '/Add/btnUpgrade'));
  await waitForReport(page, (r) => tentacles(r) === 2, 'a tap on the Add price buys the second tentacle');
  check(true, 'a tap on the Add price buys the second tentacle');
  const events = await page.evaluate(() => gameAnalytics());
  check(Array.isArray(events), `analytics kept in memory (${events.length} events)`);
  const recording = await page.evaluate(() => gameRecording());
  check(recording.startsWith('tentacle-hole-recording 1\n') && /\nf [0-9.e-]+\n(s [0-9]+ [0-9]+\n)?p /.test(recording),
        `the session is recorded in memory, taps and all (${recording.split('\n').length} lines)`);
  await fs.writeFile(path.join(root, 'web-session.rec'), recording);

  // A hidden page stands still, and its return does not play the hidden time out.
  const setHidden = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  const hidden = await page.evaluate(() => gameReport());
  await page.waitForTimeout(1500);
  const still = await page.evaluate(() => gameReport());
  check(still.frames === hidden.frames, `a hidden page steps no frames (${hidden.frames} -> ${still.frames})`);
  await setHidden(false);
  await waitForReport(page, (r) => r.frames > still.frames, 'the page steps again when shown');
  const back = await page.evaluate(() => gameReport());
  check(back.seconds - still.seconds < 0.5, `the hidden time is not played out (${(back.seconds - still.seconds).toFixed(2)} s)`);

  await page.waitForTimeout(200);  // a few frames: every change stored when its frame ended
  const kept = await page.evaluate(() => gameReport());
  await openGame(page, url);
  const reloaded = await page.evaluate(() => gameReport());
  check(tentacles(reloaded) === tentacles(kept), `a reload keeps the tentacles (${tentacles(reloaded)})`);
  check(reloaded.gold >= kept.gold, `a reload keeps the gold (${kept.gold} -> ${reloaded.gold})`);

  await page.waitForTimeout(1000);
  const shot = path.join(root, 'web-test.png');
  await page.screenshot({ path: shot });
  console.log(`screenshot ${shot}`);
  // The mouse of a desktop browser works as well: a click on the map button opens the map.
  const map = findButton(await page.evaluate(() => gameReport()), '/btnMap');
  await clickButton(page, map);
  await waitForReport(page, (r) => r.windows.some((w) => w.name === 'MapWindow'), 'a mouse click on the map button opens the map');
  check(true, 'a mouse click on the map button opens the map');
  check(problems.length === 0, `no errors in the console${problems.length ? ': ' + problems.join(' | ') : ''}`);
  await context.close();
}

// A recording made natively replays in the page to its recorded end: every second's state checksum
// the same as the desktop's.
async function replayInThePage(browser, url) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  await page.goto(url + '?replay=replays/first-five-minutes.rec');
  await page.waitForFunction(() => window.Module && Module.replayDone, null, { timeout: 180000, polling: 500 });
  const replay = (await page.evaluate(() => gameReport())).replay;
  check(replay.drift === null && replay.framesPlayed === replay.framesRecorded,
        `a native recording replays in the page to its end: ${replay.framesPlayed} of ${replay.framesRecorded} frames, ` +
        `${replay.secondsChecked} seconds matched${replay.drift ? `; drifted at second ${replay.drift.second}: ${replay.drift.what}` : ''}`);
  check(problems.length === 0, `no errors while replaying${problems.length ? ': ' + problems.join(' | ') : ''}`);
  await context.close();
}

// A save far into the game, laid into the page's storage before the game reads it.
function lateGameSave() {
  const items = { 'tentacle-hole/Gold': 's:1000000000000', 'tentacle-hole/World_1_Expand_Level': 'i:10',
                  'tentacle-hole/World_1_Income_Level': 'i:10', 'tentacle-hole/VEXA_AD_CONSENT': 'i:1' };
  for (let floor = 1; floor <= 18; ++floor) {
    items[`tentacle-hole/World_1_Floor${floor}_Level`] = 'i:5';
    items[`tentacle-hole/World_1_Floor${floor}_Unlock`] = 'i:1';
  }
  return items;
}

async function figures(browser, url) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: pixelRatio });
  const page = await context.newPage();
  console.log(`${pixelRatio} pixels per CSS pixel, ${os.cpus().length} cores`);
  const cold = [];
  for (let i = 0; i < 3; ++i) cold.push(await openGame(page, url));  // the server sends no-store: each load is cold
  console.log(`first frame after navigation, ms: ${cold.map((ms) => ms.toFixed(0)).join(', ')}`);
  const phases = await page.evaluate(() => {
    const done = (name) => performance.getEntriesByType('resource').find((e) => e.name.endsWith(name))?.responseEnd ?? 0;
    return { js: done('game.js'), wasm: done('game.wasm'), data: done('game.data'), ready: Module.runtimeReadyMs,
             first: Module.firstFrameMs };
  });
  console.log(`last load: js ${phases.js.toFixed(0)}, wasm ${phases.wasm.toFixed(0)}, data ${phases.data.toFixed(0)} ms ` +
              `downloaded; runtime ready ${phases.ready.toFixed(0)} ms; first frame ${phases.first.toFixed(0)} ms`);
  await page.evaluate((items) => { localStorage.clear(); for (const [k, v] of Object.entries(items)) localStorage.setItem(k, v); },
                      lateGameSave());
  await openGame(page, url);
  await page.waitForTimeout(5000);  // the road fills up
  const intervals = await page.evaluate(() => new Promise((resolve) => {
    const times = [];
    const tick = (t) => { times.push(t); if (times.length < 301) requestAnimationFrame(tick); else resolve(times); };
    requestAnimationFrame(tick);
  }));
  const frames = intervals.slice(1).map((t, i) => t - intervals[i]).sort((a, b) => a - b);
  const at = (q) => frames[Math.min(frames.length - 1, Math.floor(q * frames.length))];
  const report = await page.evaluate(() => gameReport());
  console.log(`late game: ${tentacles(report)} tentacles, ${report.stats.liveObjects} objects, ` +
              `${report.render?.triangles} triangles, ${report.render?.drawCalls} draw calls`);
  console.log(`late-game frame, ms: median ${at(0.5).toFixed(1)}, 90th ${at(0.9).toFixed(1)}, worst ${frames.at(-1).toFixed(1)}` +
              ` (the game's step and GL calls: ${report.web.stepMs.toFixed(1)})`);
  await page.screenshot({ path: path.join(root, 'web-late-game.png') });
  await context.close();
}

// Without WebGL 2 the page says so instead of loading the game.
async function withoutWebGL2(browser, url) {
  const context = await browser.newContext();
  await context.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };
  });
  const page = await context.newPage();
  await page.goto(url);
  const message = await page.locator('#message').textContent();
  check(/needs WebGL 2/.test(message), 'a browser without WebGL 2 is told so');
  check(!(await page.evaluate(() => !!document.querySelector('script[src="game.js"]'))), 'and the game is not downloaded');
  await context.close();
}

const server = await serve(root);
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const flags = measure ? [...chromiumFlags, '--disable-frame-rate-limit', '--disable-gpu-vsync'] : chromiumFlags;
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: flags });
try {
  if (measure) {
    await figures(browser, url);
  } else {
    await acceptance(browser, url);
    await replayInThePage(browser, url);
    await withoutWebGL2(browser, url);
  }
} catch (error) {
  console.error(`not ok - ${error.message}`);
  process.exitCode = 1;
} finally {
  await browser.close();
  server.close();
  if (!measure) console.log(`${passed} passed, ${process.exitCode ? 1 : 0} failed`);
}
