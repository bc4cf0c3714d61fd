// The browser test: the built page (build-web/) served on 127.0.0.1, loaded in Debian's Chromium
// through playwright-core, played with a tap through the canvas as a phone would, reloaded, and
// looked at; recordings: the sessions kept, a native half hour replayed in the page, the page's maths
// against the desktop's, five minutes played on the page's own clock; then the phone platform:
// installed and played offline, a lost WebGL context, every phone shape and sideways, the binary and
// the download. Exits non-zero with the reason on the first thing
// that goes wrong.
//   node web/test/browser-test.mjs [build-web]             the acceptance run (writes web-*.png)
//   node web/test/browser-test.mjs [build-web] --measure [--ratio=2]   the figures: first frame, late-game frame
//   node web/test/browser-test.mjs [build-web] --kills=10 [--idle]   the kill test alone, the seconds lost over ten
//                                                  kills (--idle: a late game's catches, no purchase)
//   node web/test/browser-test.mjs [build-web] --only=twoTabs,damagedSave   some parts alone
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { chromium } from '../node_modules/playwright-core/index.mjs';
import { serve } from './serve.mjs';

const root = path.resolve(process.argv.find((a, i) => i > 1 && !a.startsWith('--')) || 'build-web');
const repository = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const measure = process.argv.includes('--measure');
const only = process.argv.find((a) => a.startsWith('--only='))?.slice(7).split(',');  // some parts, by name
const kills = Number((process.argv.find((a) => a.startsWith('--kills=')) || '--kills=0').slice(8));  // the kill test alone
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

// A save laid down as earlier versions kept it (localStorage items), on an origin without any other:
// the game moves it into its database at the start.
async function layDownSave(page, url, items = {}) {
  await page.goto(url.replace('index.html', 'blank.html'));
  await page.evaluate((items) => new Promise((resolve, reject) => {
    localStorage.clear();
    for (const [key, value] of Object.entries(items)) localStorage.setItem(key, value);
    if (!window.indexedDB) return resolve();
    const request = indexedDB.deleteDatabase('tentacle-hole-save');
    request.onsuccess = resolve;
    request.onerror = () => reject(request.error);
    request.onblocked = () => reject(new Error('the save database is still open'));
  }), items);
}

// What the game's database holds now, by key.
const savedValues = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const request = indexedDB.open('tentacle-hole-save', 1);
  request.onerror = () => reject(request.error);
  request.onsuccess = () => {
    const values = {}, transaction = request.result.transaction('values');
    const cursor = transaction.objectStore('values').openCursor();
    cursor.onsuccess = () => { if (cursor.result) { values[cursor.result.key] = cursor.result.value; cursor.result.continue(); } };
    transaction.oncomplete = () => { request.result.close(); resolve(values); };
  };
}));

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

const phone = (viewport) => ({ viewport, deviceScaleFactor: 2, hasTouch: true, isMobile: true });

// RGBA rows of an 8-bit PNG (what Chromium's screenshots are).
function decodePng(file) {
  let at = 8, width = 0, height = 0, channels = 4;
  const data = [];
  while (at < file.length) {
    const length = file.readUInt32BE(at), type = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') [width, height, channels] = [body.readUInt32BE(0), body.readUInt32BE(4), { 2: 3, 6: 4 }[body[9]]];
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data)), stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      line[i] = (line[i] + predictor) & 255;
    }
    for (let x = 0; x < width; ++x) line.copy(pixels, (y * width + x) * 4, x * channels, x * channels + 3), pixels[(y * width + x) * 4 + 3] = 255;
    previous = line;
  }
  return { width, height, at: (x, y) => [...pixels.subarray((y * width + x) * 4, (y * width + x) * 4 + 3)] };
}

// The share of the canvas' top rows (CSS pixels) that show the camera's flat background colour.
async function topBandOfBackground(page, rows = 3) {
  const background = (await page.evaluate(() => gameReport())).web.background.map((c) => Math.round(c * 255));
  const box = await page.locator('#canvas').boundingBox();
  const shot = decodePng(await page.screenshot({ clip: { x: box.x, y: box.y, width: box.width, height: rows } }));
  let flat = 0;
  for (let y = 0; y < shot.height; ++y)
    for (let x = 0; x < shot.width; ++x) flat += shot.at(x, y).every((c, i) => Math.abs(c - background[i]) <= 6);
  return flat / (shot.width * shot.height);
}

// How many colours a screenshot shows (sampled): a blank or black canvas shows one or two.
async function colourCount(page, file) {
  const shot = decodePng(await page.screenshot({ path: file }));
  const colours = new Set();
  for (let y = 0; y < shot.height; y += 7) for (let x = 0; x < shot.width; x += 7) colours.add(shot.at(x, y).join());
  return colours.size;
}

async function acceptance(browser, url) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2,
                                             hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  page.on('pageerror', (e) => problems.push(e.message));

  // A player with some gold saved: the first tentacle is free, then an upgrade is paid for.
  await layDownSave(page, url, { 'tentacle-hole/Gold': 's:1000' });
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
  check(recording.startsWith('tentacle-hole-recording 3\n') && /\nf [0-9.e-]+\n(s [0-9]+ [0-9]+\n)?p /.test(recording),
        `the session is recorded in memory, taps and all (${recording.split('\n').length} lines)`);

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
  // The session before the reload is kept whole in the page's own database; the corner link gives it.
  const sessions = await page.evaluate(() => gameSessions());
  const previous = await page.evaluate((id) => gameSessionText(id), sessions[0].id);
  check(sessions.length >= 1 && previous.startsWith(recording) && previous.length > recording.length,
        `the session before the reload is kept from its start (${sessions.length} kept, ${previous.length} bytes)`);
  const [download] = await Promise.all([page.waitForEvent('download'),
                                        page.locator('#recording').evaluate((link) => link.click())]);
  check(fs.readFileSync(await download.path(), 'utf8') === previous, 'the corner link downloads that session');
  fs.writeFileSync(path.join(root, 'web-session.rec'), previous);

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

  // Past the bound the oldest sessions go, and the console says which.
  const warnings = [];
  page.on('console', (m) => { if (m.type() === 'warning') warnings.push(m.text()); });
  await page.addInitScript(() => { window.recordingBound = 1; });
  await openGame(page, url);
  await page.waitForFunction(async () => (await gameSessions()).length === 1, null, { timeout: 10000, polling: 200 });
  const dropped = warnings.find((w) => /recordings: dropped the sessions of .* to keep under/.test(w));
  check(dropped && (dropped.match(/MB\)/g) || []).length === 2, `past the bound the older sessions are dropped ("${dropped}")`);
  await context.close();
}

// A recording made natively replays in the page to its recorded end: every second's state checksum,
// the scene's included, the same as the desktop's; the page's maths give the desktop's bits; and a
// recording that cannot be fetched says so on the loading screen.
async function replayInThePage(browser, url) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  const started = Date.now();
  await page.goto(url + '?replay=replays/half-hour.rec');
  await page.waitForFunction(() => window.Module && Module.replayDone, null, { timeout: 300000, polling: 500 });
  const replay = (await page.evaluate(() => gameReport())).replay;
  check(replay.drift === null && replay.framesPlayed === replay.framesRecorded && replay.secondsChecked >= 1800,
        `half an hour recorded natively replays in the page to its end in ${((Date.now() - started) / 1000).toFixed(0)} s: ` +
        `${replay.framesPlayed} of ${replay.framesRecorded} frames, ${replay.secondsChecked} seconds matched` +
        `${replay.drift ? `; drifted at second ${replay.drift.second}: ${replay.drift.what}` : ''}`);
  const table = await page.evaluate(() => Module.ccall('game_portable_maths', 'string', [], []));
  const native = fs.readFileSync(path.join(repository, 'tests/data/portable-maths.txt'), 'utf8');
  const differing = table.split('\n').filter((line, i) => line !== native.split('\n')[i]);
  check(table === native, `the page's maths give the desktop's bits (${native.split('\n').length - 1} values` +
        `${differing.length ? `; differing: ${differing.slice(0, 3).join(' | ')}` : ''})`);
  check(problems.length === 0, `no errors while replaying${problems.length ? ': ' + problems.join(' | ') : ''}`);

  await page.goto(url + '?replay=replays/missing.rec');
  await page.waitForFunction(() => window.Module && Module.replayFailed, null, { timeout: 30000 });
  const message = await page.locator('#message').textContent();
  check(/replays\/missing\.rec could not be loaded: 404/.test(message), `a recording that cannot be fetched says so ("${message}")`);
  await context.close();
}

// Five minutes of play in the page, on the page's own clock run as fast as the page draws: a frame of
// 0.1 s at a time, a tap on Add whenever it can buy (and on a window's close button). The suite replays this recording natively
// (from-browser-long.rec), so the page's maths and the desktop's agree over a long session too.
async function longSessionInThePage(browser, url) {
  // A small screen at one pixel a point: the frames cost the least to draw.
  const context = await browser.newContext({ viewport: { width: 100, height: 216 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.goto(url.replace('index.html', 'blank.html'));
  await page.evaluate(() => { localStorage.clear(); localStorage.setItem('tentacle-hole/Gold', 's:1000'); });
  await page.clock.install();
  await page.goto(url);
  for (let waited = 0; !(await page.evaluate(() => window.Module && Module.firstFrameMs !== undefined)); waited += 100) {
    if (waited > 60000) throw new Error('the game did not start on the page\'s own clock');
    await page.clock.runFor(100);
  }
  const started = Date.now();
  let taps = 0;
  for (let frame = 0; frame < 3010; ++frame) {
    await page.clock.fastForward(100);
    if (frame % 20) continue;
    const report = await page.evaluate(() => gameReport());
    const close = findButton(report, '/btnClose'), add = report.state === 'Main' && findButton(report, '/Add/btnUpgrade');
    const button = close?.interactable ? close : add?.interactable ? add : null;
    if (button) {
      await tapButton(page, button);
      ++taps;
    }
  }
  const report = await page.evaluate(() => gameReport());
  const recording = await page.evaluate(() => gameRecording());
  check(report.seconds >= 300 && taps > 0 && (recording.match(/\nc \d+ /g) || []).length >= 300,
        `five minutes of play in the page on its own clock (${report.seconds.toFixed(0)} s, ${taps} taps, ` +
        `${((Date.now() - started) / 1000).toFixed(0)} s to play)`);
  fs.writeFileSync(path.join(root, 'web-long-session.rec'), recording);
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
  // No worker: the server sends no-store, so each load is cold.
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: pixelRatio,
                                             serviceWorkers: 'block' });
  const page = await context.newPage();
  console.log(`${pixelRatio} pixels per CSS pixel, ${os.availableParallelism()} cores`);
  const cold = [], tappable = [];
  await layDownSave(page, url, { 'tentacle-hole/Gold': 's:1000' });
  for (let i = 0; i < 5; ++i) {
    cold.push(await openGame(page, url));
    // The first tap that can buy: the Add button shown and interactable, looked for every animation frame.
    tappable.push(await page.waitForFunction(() => {
      const report = gameReport();
      const add = report.windows.flatMap((w) => w.buttons).find((b) => b.path.endsWith('/Add/btnUpgrade'));
      return report.state === 'Main' && add?.interactable && performance.now();
    }, null, { polling: 'raf', timeout: 30000 }).then((handle) => handle.jsonValue()));
  }
  const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
  console.log(`first frame after navigation, ms: ${cold.map((ms) => ms.toFixed(0)).join(', ')} ` +
              `(median ${median(cold).toFixed(0)})`);
  console.log(`a tap can buy after navigation, ms: ${tappable.map((ms) => ms.toFixed(0)).join(', ')}`);
  const phases = await page.evaluate(() => {
    const done = (name) => performance.getEntriesByType('resource').find((e) => e.name.endsWith(name))?.responseEnd ?? 0;
    return { js: done('game.js'), wasm: done('game.wasm'), data: done('game.data'), ready: Module.runtimeReadyMs,
             save: gameSave.readMs, first: Module.firstFrameMs };
  });
  console.log(`last load: js ${phases.js.toFixed(0)}, wasm ${phases.wasm.toFixed(0)}, data ${phases.data.toFixed(0)} ms ` +
              `downloaded; save read ${phases.save.toFixed(0)} ms; runtime ready ${phases.ready.toFixed(0)} ms; ` +
              `first frame ${phases.first.toFixed(0)} ms`);
  await layDownSave(page, url, lateGameSave());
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
  const save = report.web.save;
  console.log(`late-game commit on the main thread, ms: last ${save.lastMs.toFixed(2)}, worst ${save.maxMs.toFixed(2)} ` +
              `(${save.commits} commits)`);
  await page.screenshot({ path: path.join(root, 'web-late-game.png') });
  await context.close();
}

// A player of the localStorage version: every key moves into the database, and its items leave
// localStorage only after the move's transaction completed.
async function movedFromLocalStorage(browser, url) {
  const context = await browser.newContext({ serviceWorkers: 'block' });
  await context.addInitScript(() => {
    const events = window.saveEvents = [];
    const removeItem = Storage.prototype.removeItem;
    Storage.prototype.removeItem = function (key) {
      if (String(key).startsWith('tentacle-hole/')) events.push('removed');
      return removeItem.call(this, key);
    };
    const transaction = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
      const t = transaction.call(this, stores, mode, ...rest);
      if (mode === 'readwrite') t.addEventListener('complete', () => events.push('committed'));
      return t;
    };
  });
  const page = await context.newPage();
  const old = { ...lateGameSave(), 'tentacle-hole/Volume': 'f:0.75', 'tentacle-hole/Name': 's:a b: c' };
  await layDownSave(page, url, old);
  await openGame(page, url);
  await page.waitForFunction(() => !Object.keys(localStorage).some((key) => key.startsWith('tentacle-hole/')), null,
                             { timeout: 10000 });
  const values = await savedValues(page);
  const lost = Object.entries(old).filter(([item, text]) => {
    const key = item.slice('tentacle-hole/'.length);
    return key === 'Gold' ? !(Number(values.Gold?.slice(2)) >= 1e12) : values[key] !== text;
  });
  check(lost.length === 0, `a localStorage save moves into the database, all ${Object.keys(old).length} keys kept` +
        (lost.length ? `; lost ${lost.map(([item]) => item).join(', ')}` : ''));
  const events = await page.evaluate(() => window.saveEvents);
  const committed = events.indexOf('committed'), removed = events.indexOf('removed');
  check(committed >= 0 && removed > committed, `the old items are removed only after the move committed (${events.slice(0, 4).join(', ')}, ...)`);
  await context.close();
}

// Without IndexedDB (an old private mode) the game says so once and saves in localStorage as before.
async function withoutIndexedDb(browser, url) {
  const context = await browser.newContext({ serviceWorkers: 'block' });
  await context.addInitScript(() => { Object.defineProperty(window, 'indexedDB', { value: undefined }); });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await layDownSave(page, url, { 'tentacle-hole/Gold': 's:2500' });
  await openGame(page, url);
  const report = await waitForReport(page, (r) => r.state === 'Main' && r.frames > 30, 'the game plays without IndexedDB');
  const stored = await page.evaluate(() => localStorage.getItem('tentacle-hole/Gold'));
  check(report.gold >= 2500 && stored !== null && errors.length === 1 && /cannot hold the save/.test(errors[0]),
        `without IndexedDB the game plays on the localStorage save, told in one line: "${errors[0]}"`);
  await context.close();
}

// Two tabs on one save: the first writes; the second says so in one line and plays without saving.
async function twoTabs(browser, url) {
  const context = await browser.newContext({ serviceWorkers: 'block' });
  const first = await context.newPage();
  await layDownSave(first, url, lateGameSave());  // earning: a change to commit every second
  await openGame(first, url);
  const second = await context.newPage();
  await openGame(second, url);
  await second.waitForSelector('#save-line', { timeout: 5000 });
  const line = await second.locator('#save-line').textContent();
  check(/another tab/.test(line) && (await first.locator('#save-line').count()) === 0,
        `the second tab on the save says so: "${line}"`);
  const commits = (report) => report.web.save.commits;
  const report = (page) => page.evaluate(() => gameReport());
  const secondBefore = await report(second);
  await second.waitForTimeout(2500);
  const secondAfter = await report(second);
  await first.bringToFront();  // a page in the background gets no animation frames
  const firstBefore = await report(first);
  await first.waitForTimeout(4000);
  const firstAfter = await report(first);
  check(commits(secondAfter) === 0 && secondAfter.frames > secondBefore.frames && commits(firstAfter) > commits(firstBefore),
        `it plays without writing (${secondBefore.frames} -> ${secondAfter.frames} frames, no commit) while the first ` +
        `writes on (${commits(firstBefore)} -> ${commits(firstAfter)} commits)`);
  const copy = await first.evaluate(() => gameSave.copy());
  const refused = await second.evaluate((text) => gameSave.takeCopy(text), copy);
  check(/another tab/.test(refused) && !(await second.evaluate(() => gameSave.replacing)),
        `and it loads no copy over the writer's save: "${refused}"`);
  await context.close();
}

// Damaged items are set aside and the player is told over the game; the rest of the save plays on.
async function damagedSave(browser, url) {
  const context = await browser.newContext({ ...phone({ width: 390, height: 844 }), serviceWorkers: 'block' });
  const page = await context.newPage();
  await layDownSave(page, url, { ...lateGameSave(), 'tentacle-hole/World_1_Floor1_Level': 'i:x#', 'tentacle-hole/Gold': 's:4x#' });
  await openGame(page, url);
  const tip = (r) => r.state === 'Main' && r.windows.some((w) => w.name === 'VexaMsgTipWindow');
  const told = await waitForReport(page, tip, 'a damaged save is told of over the game', 5000);
  check(tentacles(told) === 17, `a damaged save is told of over the game, the rest of it kept (${tentacles(told)} tentacles)`);
  await page.screenshot({ path: path.join(root, 'web-damaged.png') });
  await waitForReport(page, (r) => !tip(r), 'the notice goes after a few seconds', 8000);
  const aside = await page.evaluate(() => new Promise((resolve) => {
    const request = indexedDB.open('tentacle-hole-save', 1);
    request.onsuccess = () => {
      const keys = request.result.transaction('aside').objectStore('aside').getAllKeys();
      keys.onsuccess = () => { request.result.close(); resolve(keys.result); };
    };
  }));
  check(aside.some((name) => /^damaged-\d+\/World_1_Floor1_Level$/.test(name)),
        `the notice goes after a few seconds; the damaged value is kept aside (${aside.join(', ')})`);
  await context.close();
}

// A copy of the save as a file, and one taken back: a damaged one is refused, a whole one replaces
// the save (the one before kept aside) and the game starts on it.
async function copyOfTheSave(browser, url) {
  const context = await browser.newContext({ serviceWorkers: 'block' });
  const page = await context.newPage();
  await layDownSave(page, url, { 'tentacle-hole/Gold': 's:7777' });
  await openGame(page, url);
  check((await page.locator('#save-copy a').allTextContents()).join() === 'save a copy,load a copy',
        'the loading screen offers "save a copy" and "load a copy"');
  await waitForReport(page, (r) => r.state === 'Main', 'the game shows');
  const copy = JSON.parse(await page.evaluate(() => gameSave.copy()));
  check(Number(copy.values.Gold.slice(2)) >= 7777, `a copy holds the save (${Object.keys(copy.values).length} values)`);
  const damaged = { ...copy, values: { ...copy.values, World_1_Add_Level: 'i:zz' } };
  const refused = await page.evaluate((text) => gameSave.takeCopy(text), JSON.stringify(damaged));
  const unchanged = await savedValues(page);
  check(/not a whole save/.test(refused) && unchanged.World_1_Add_Level !== 'i:zz', `a damaged copy is refused: "${refused}"`);
  const whole = { ...copy, values: { ...copy.values, Gold: 's:123456789' } };
  const reloaded = page.waitForEvent('load');
  await page.evaluate((text) => { gameSave.takeCopy(text); }, JSON.stringify(whole));
  await reloaded;
  await page.waitForFunction(() => window.Module && Module.firstFrameMs !== undefined, null, { timeout: 30000 });
  const report = await waitForReport(page, (r) => r.state === 'Main', 'the game starts on the copy');
  const aside = await page.evaluate(() => new Promise((resolve) => {
    const request = indexedDB.open('tentacle-hole-save', 1);
    request.onsuccess = () => {
      const keys = request.result.transaction('aside').objectStore('aside').getAllKeys();
      keys.onsuccess = () => { request.result.close(); resolve(keys.result); };
    };
  }));
  check(report.gold >= 123456789 && aside.some((name) => name.startsWith('replaced-')),
        `a whole copy replaces the save, the one before kept aside (${report.gold} gold; ${aside.join(', ')})`);
  await context.close();
}

// Safari outside the home screen is told once, after ten minutes of play, to add the game there (the
// page's wall clock runs a thousand times faster); other browsers never are.
async function homeScreenHint(browser, url) {
  for (const safari of [true, false]) {
    const context = await browser.newContext({ serviceWorkers: 'block' });
    await context.addInitScript((safari) => {
      if (safari) Object.defineProperty(navigator, 'standalone', { value: false });
      const now = Date.now, start = now();
      Date.now = () => start + (now() - start) * 1000;
    }, safari);
    const page = await context.newPage();
    await layDownSave(page, url);
    await openGame(page, url);
    await page.waitForTimeout(4000);
    const hint = await page.locator('#home-hint').count() ? await page.locator('#home-hint').textContent() : null;
    if (safari) {
      await openGame(page, url);
      await page.waitForTimeout(4000);
      const again = await page.locator('#home-hint').count();
      check(/Home Screen/.test(hint) && again === 0, `Safari outside the home screen is told once: "${hint}"`);
    } else {
      check(hint === null, 'other browsers get no home-screen hint');
    }
    await context.close();
  }
}

// The phone's kill: our own Chromium on a profile of its own is killed by its PID (kill -9) at a
// random moment after at least 20 s of buying, and started again. Every level bought 1.5 s before the
// kill must be there, and the gold no lower than it was then less what was spent since.
function browserPid(profile) {
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let args;
    try { args = fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8').split('\0'); } catch { continue; }
    if (args.includes(`--user-data-dir=${profile}`) && !args.some((arg) => arg.startsWith('--type='))) return Number(entry);
  }
  throw new Error(`no browser runs on ${profile}`);
}

const upgradeTypes = ['Add', 'Merge', 'Income', 'Expand'];
function levelsOf(report) {
  const world = report.worlds.find((w) => w.id === report.currentWorldID);
  return Object.fromEntries(upgradeTypes.map((type) => [type, world.upgrades[type].level]));
}

// Looks at the game and taps as often as it can (the canvas does not move: its place is read once);
// an idle player only looks.
async function buyUntil(page, until, idle) {
  const snapshots = [], taps = [];
  const box = await page.locator('#canvas').boundingBox();
  const scale = await page.evaluate(() => document.getElementById('canvas').width / document.getElementById('canvas').clientWidth);
  const tap = ({ rect: [x, y, w, h] }) => page.touchscreen.tap(box.x + (x + w / 2) / scale, box.y + (y + h / 2) / scale);
  while (Date.now() < until) {
    const report = await page.evaluate(() => gameReport());
    const at = Date.now();
    snapshots.push({ at, levels: levelsOf(report), gold: report.gold });
    const close = findButton(report, 'NewTentacleWindow/Root/BG/btnClose');
    const world = report.worlds.find((w) => w.id === report.currentWorldID);
    const type = ['Add', 'Merge', 'Income'].find((t) => findButton(report, `/${t}/btnUpgrade`)?.interactable);
    if (idle) {
      continue;
    } else if (close) {
      await tap(close);
    } else if (type) {
      taps.push({ at, cost: world.upgrades[type].cost });
      await tap(findButton(report, `/${type}/btnUpgrade`));
    }
  }
  return { snapshots, taps };
}

async function killedBrowser(url, kills, idle = false) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tentacle-hole-profile-'));
  const launch = () => chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: chromiumFlags,
    ...phone({ width: 390, height: 844 }), serviceWorkers: 'block' });
  let context = await launch();
  let page = context.pages()[0] || await context.newPage();
  const lost = [];
  try {
    for (let round = 1; round <= kills; ++round) {
      // Gold to buy with in every round; idle, a late game whose catches raise the gold every moment.
      await layDownSave(page, url, idle ? { ...lateGameSave(), 'tentacle-hole/Gold': 's:1000' } : { 'tentacle-hole/Gold': 's:100000000' });
      await openGame(page, url);
      await waitForReport(page, (r) => r.state === 'Main', 'the game shows');
      const started = Date.now();
      const { snapshots, taps } = await buyUntil(page, started + 20000 + Math.random() * 5000, idle);
      const pid = browserPid(profile);
      process.kill(pid, 'SIGKILL');
      const killedAt = Date.now();
      while (fs.existsSync(`/proc/${pid}`) && Date.now() < killedAt + 10000) await new Promise((r) => setTimeout(r, 50));
      context = await launch();
      page = context.pages()[0] || await context.newPage();
      await openGame(page, url);
      const back = await waitForReport(page, (r) => r.state === 'Main', 'the game shows after the kill');
      const levels = levelsOf(back);
      const spentSince = (at) => taps.filter((tap) => tap.at >= at).reduce((sum, tap) => sum + tap.cost, 0);
      // What the restarted game holds of a moment: its levels, and its gold less what was spent after it.
      const held = (snapshot) => upgradeTypes.every((type) => levels[type] >= snapshot.levels[type]) &&
        back.gold >= snapshot.gold - spentSince(snapshot.at);
      const before = snapshots.filter((snapshot) => snapshot.at <= killedAt - 1500).at(-1);
      const newestHeld = snapshots.findLast(held);
      const secondsLost = (killedAt - (newestHeld ? newestHeld.at : started)) / 1000;
      lost.push(secondsLost);
      check(held(before),
            `killed after ${((killedAt - started) / 1000).toFixed(1)} s of buying (${taps.length} taps), the browser keeps ` +
            `every level bought 1.5 s before (${JSON.stringify(levels)}) and the gold (${back.gold.toFixed(0)} >= ` +
            `${(before.gold - spentSince(before.at)).toFixed(0)}); ${secondsLost.toFixed(2)} s lost (looked at every ` +
            `${((snapshots.at(-1).at - snapshots[0].at) / 1000 / (snapshots.length - 1)).toFixed(2)} s)`);
    }
  } finally {
    await context.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  }
  const sorted = [...lost].sort((a, b) => a - b);
  console.log(`seconds lost over ${lost.length} kills: most ${sorted.at(-1).toFixed(2)}, median ` +
              `${sorted[Math.floor(sorted.length / 2)].toFixed(2)} (${lost.map((s) => s.toFixed(2)).join(', ')})`);
}

// What the page needs of the browser: no tail calls in the binary; a download within its budget, the
// server sending the precompressed copies.
async function binaryAndDownload(url) {
  const text = execFileSync('wasm-dis', [path.join(root, 'game.wasm')], { maxBuffer: 1 << 30 }).toString();
  const tailCalls = (text.match(/return_call/g) || []).length;
  check(tailCalls === 0, `the binary has no tail-call instruction (${tailCalls})`);
  const packed = (suffix) => ['game.js', 'game.wasm', 'game.data']
    .reduce((sum, file) => sum + fs.statSync(path.join(root, file + suffix)).size, 0);
  check(packed('.gz') <= 450 * 1024, `the download is at most 450 KB gzip (${(packed('.gz') / 1024).toFixed(0)} KB, ` +
        `brotli ${(packed('.br') / 1024).toFixed(0)} KB)`);
  for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    const response = await fetch(url.replace('index.html', 'game.wasm'), { headers: { 'Accept-Encoding': encoding } });
    const body = Buffer.from(await response.arrayBuffer());  // fetch decodes: the size is the file's own
    check(response.headers.get('content-encoding') === encoding && body.equals(fs.readFileSync(path.join(root, 'game.wasm'))),
          `game.wasm is served as its ${encoding} copy`);
  }
}

// Installed and played offline: the manifest and its icons, the worker, then a reload without the
// network plays on from the save.
async function installedAndOffline(browser, url) {
  const context = await browser.newContext(phone({ width: 390, height: 844 }));
  const page = await context.newPage();
  await layDownSave(page, url, { 'tentacle-hole/Gold': 's:4321' });
  await openGame(page, url);
  const manifest = await page.evaluate(async () => {
    const href = document.querySelector('link[rel="manifest"]').href;
    const manifest = await (await fetch(href)).json();
    const size = (src) => new Promise((resolve) => {
      const image = new Image();
      image.onload = () => resolve(`${image.naturalWidth}x${image.naturalHeight}`);
      image.onerror = () => resolve('broken');
      image.src = new URL(src, href);
    });
    manifest.loaded = await Promise.all(manifest.icons.map((icon) => size(icon.src)));
    manifest.touchIcon = await size(document.querySelector('link[rel="apple-touch-icon"]').href);
    return manifest;
  });
  check(manifest.display === 'standalone' && manifest.orientation === 'portrait' && manifest.start_url === './' &&
        manifest.scope === './' && manifest.short_name && manifest.theme_color && manifest.background_color,
        'the manifest parses: standalone, portrait, relative start URL and scope, name and colours');
  check(manifest.icons.every((icon, i) => manifest.loaded[i] === icon.sizes) &&
        ['192x192', '512x512'].every((size) => manifest.icons.some((icon) => icon.sizes === size)) &&
        manifest.icons.some((icon) => icon.purpose === 'maskable') && manifest.touchIcon === '180x180',
        `its icons load at their sizes (${manifest.loaded.join(', ')}; maskable one; touch icon ${manifest.touchIcon})`);
  const cache = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const names = await caches.keys();
    const files = names.length ? (await (await caches.open(names[0])).keys()).length : 0;
    return { names, files };
  });
  check(cache.names.length === 1 && /^tentacle-hole-[0-9a-f]{16}$/.test(cache.names[0]) && cache.files >= 8,
        `the service worker is active, its cache named after the build (${cache.names.join()}, ${cache.files} files)`);
  await context.setOffline(true);
  await openGame(page, url);
  const offline = await waitForReport(page, (r) => r.state === 'Main' && r.frames > 30, 'the game plays offline');
  check(offline.gold >= 4321, `offline, the game plays on from the save (${offline.gold} gold)`);

  // A new build on the server: its worker fills its own cache and waits while the game plays, then
  // takes over at the next start and drops the old cache.
  await context.setOffline(false);
  const nextWorker = fs.readFileSync(path.join(root, 'sw.js'), 'utf8').replace(/'[0-9a-f]{16}'/, "'0123456789abcdef'");
  replaced.set('/sw.js', nextWorker);
  const playing = await page.evaluate(() => gameReport());
  const waiting = await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
    const worker = registration.installing || registration.waiting;
    if (worker && worker.state !== 'installed')
      await new Promise((resolve) => worker.addEventListener('statechange', () => worker.state === 'installed' && resolve()));
    return { waiting: !!registration.waiting, caches: (await caches.keys()).sort() };
  });
  const during = await page.evaluate(() => gameReport());
  check(waiting.waiting && waiting.caches.length === 2 && during.frames > playing.frames,
        `a new build's worker waits while the game plays (caches ${waiting.caches.join(', ')})`);
  await page.close();
  const next = await context.newPage();
  await openGame(next, url);
  const caches = await next.waitForFunction(async () => {
    const names = await caches.keys();
    return names.length === 1 && names[0].endsWith('0123456789abcdef') && names;
  }, null, { timeout: 10000 }).then((handle) => handle.jsonValue());
  check(caches.length === 1, `at the next start the new build takes over and the old cache is gone (${caches.join()})`);
  replaced.clear();
  await context.close();
}

// Lost mid-game, the context is given up on after a while (the page says so), then comes back: play
// goes on where it was and the picture is whole again.
async function lostContext(browser, url) {
  const context = await browser.newContext({ ...phone({ width: 390, height: 844 }), serviceWorkers: 'block' });
  const page = await context.newPage();
  await layDownSave(page, url, lateGameSave());
  await openGame(page, url);
  await page.waitForTimeout(2000);
  const lose = (how) => page.evaluate((how) => {
    window.loseExtension = window.loseExtension || document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
    loseExtension[how]();
  }, how);
  const before = await page.evaluate(() => gameReport());
  await lose('loseContext');
  await page.waitForTimeout(500);
  const lost = await page.evaluate(() => gameReport());
  await page.waitForTimeout(5500);
  const still = await page.evaluate(() => gameReport());
  check(still.frames === lost.frames, `a lost context stops the frames (${lost.frames} -> ${still.frames})`);
  const line = await page.locator('#message').textContent();
  check(await page.locator('#overlay').isVisible() && /progress is kept/.test(line), `a context not back says so: "${line}"`);
  check((await savedValues(page)).Gold !== undefined, 'and the save is kept');
  await lose('restoreContext');
  const back = await waitForReport(page, (r) => r.frames > still.frames + 60 && r.gold > still.gold, 'frames and gold go on');
  check(back.gold > before.gold, `restored, frames resume and the gold keeps rising (${before.gold} -> ${back.gold})`);
  check(!(await page.locator('#overlay').isVisible()), 'the line is gone once the context is back');
  const colours = await colourCount(page, path.join(root, 'web-restored.png'));
  const top = await topBandOfBackground(page);
  check(colours > 40 && top < 0.05 && findButton(back, '/btnMap'),
        `after the restore the world and the windows are drawn (${colours} colours, web-restored.png)`);
  await context.close();
}

// Every phone shape, from a new game's first frame on, fills to its top edge with the world (the
// camera picks its view for the shape at the start, so each one starts afresh); sideways the hint
// shows and the game goes on; upright again all is as before.
async function phoneShapes(browser, url) {
  const shapes = [[375, 667], [360, 800], [390, 844], [430, 932]];
  const context = await browser.newContext({ ...phone({ width: shapes[0][0], height: shapes[0][1] }), serviceWorkers: 'block' });
  const page = await context.newPage();
  for (const [width, height] of shapes) {
    await page.setViewportSize({ width, height });
    await layDownSave(page, url);
    await page.goto(url);
    await page.waitForFunction(() => window.Module && Module.firstFrameMs !== undefined, null, { timeout: 30000, polling: 'raf' });
    const first = await topBandOfBackground(page);
    await page.waitForTimeout(500);
    const flat = await topBandOfBackground(page);
    const canvas = await page.locator('#canvas').boundingBox();
    await page.screenshot({ path: path.join(root, `web-shape-${width}x${height}.png`) });
    check(first < 0.05 && flat < 0.05 && Math.round(canvas.width) === width && Math.round(canvas.height) === height,
          `${width}x${height}: the world fills the screen to its top edge from the first frame ` +
          `(${(first * 100).toFixed(1)}%, then ${(flat * 100).toFixed(1)}% flat background; web-shape-${width}x${height}.png)`);
  }
  const hint = page.locator('#turn');
  check(!(await hint.isVisible()), 'upright, no hint');
  await page.setViewportSize({ width: 844, height: 390 });
  const sideways = await page.evaluate(() => gameReport());
  await page.waitForTimeout(500);
  const played = await page.evaluate(() => gameReport());
  check(await hint.isVisible() && /turn your phone upright/i.test(await hint.textContent()) && played.frames > sideways.frames &&
        findButton(played, '/btnMap'), 'sideways, the game goes on and the hint shows');
  await page.screenshot({ path: path.join(root, 'web-sideways.png') });
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForTimeout(400);
  const canvas = await page.locator('#canvas').boundingBox();
  check(!(await hint.isVisible()) && canvas.width === 390 && canvas.height === 844 && (await topBandOfBackground(page)) < 0.05,
        'upright again, the game fills the screen as before');
  await context.close();
}

// On a slow connection (throttled through the DevTools protocol) the bar follows the bytes: sampled
// every 50 ms, it never strays far from the share of the loading time gone by, and it is full when the
// game shows.
async function loadingBarOnASlowConnection(browser, url) {
  const context = await browser.newContext({ ...phone({ width: 390, height: 844 }), serviceWorkers: 'block' });
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.barSamples = [];
    const sample = () => {
      const fill = document.getElementById('fill');
      if (fill) window.barSamples.push([performance.now(), parseFloat(fill.style.width) || 0]);
      if (!window.Module || Module.firstFrameMs === undefined) setTimeout(sample, 50);
    };
    sample();
  });
  const network = await context.newCDPSession(page);
  await network.send('Network.enable');
  await network.send('Network.emulateNetworkConditions', { offline: false, latency: 150,
    downloadThroughput: 1600 * 1024 / 8, uploadThroughput: 400 * 1024 / 8 });
  await page.goto(url, { timeout: 60000 });
  await page.waitForFunction(() => window.Module && Module.firstFrameMs !== undefined, null, { timeout: 60000 });
  const samples = await page.evaluate(() => window.barSamples);
  const moving = samples.filter(([, width]) => width > 0 && width < 100);
  const [start, end] = [moving[0][0], samples.find(([, width]) => width >= 99.9)[0]];
  const worst = Math.max(...moving.map(([t, width]) => Math.abs(width - 100 * (t - start) / (end - start))));
  check(samples.at(-1)[1] >= 99.9 && end - start > 1000 && worst < 25,
        `on a slow connection the bar moves evenly: full in ${((end - start) / 1000).toFixed(1)} s, at most ` +
        `${worst.toFixed(0)} points from the time gone by (${moving.length} samples)`);
  await context.close();
}

// A host that serves the code under another type than application/wasm: the page compiles it whole.
async function wasmOfAnotherType(browser, url) {
  const context = await browser.newContext({ serviceWorkers: 'block' });
  await context.route((u) => new URL(u).pathname.endsWith('/game.wasm'), async (route) => {
    const response = await route.fetch();
    await route.fulfill({ response, headers: { ...response.headers(), 'content-type': 'application/octet-stream' } });
  });
  const page = await context.newPage();
  await page.goto(url);
  const started = await page.waitForFunction(() => window.Module && Module.firstFrameMs !== undefined, null, { timeout: 30000 })
    .then(() => true, () => false);
  check(started, 'a host that serves game.wasm as application/octet-stream still gets the game');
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
  const fetched = [];
  page.on('request', (request) => fetched.push(path.basename(new URL(request.url()).pathname)));
  await page.goto(url);
  const message = await page.locator('#message').textContent();
  check(/needs WebGL 2/.test(message), 'a browser without WebGL 2 is told so');
  await page.waitForTimeout(300);
  check(!fetched.some((file) => file.startsWith('game.')), `and the game is not downloaded (${fetched.join(', ')})`);
  await context.close();
}

// The publisher's scripts (web/test/publisher.json) answered by our stand-ins of their documented APIs.
function publisherStandIns() {
  const test = JSON.parse(fs.readFileSync(new URL('publisher.json', import.meta.url), 'utf8'));
  const files = { adScript: 'placement.js', consentScript: 'cmp.js', analyticsScript: 'tag.js', pixelScript: 'pixel.js' };
  const standIns = new Map();
  for (const [field, file] of Object.entries(files)) {
    const address = new URL(test[field]);
    standIns.set(address.hostname, { ...standIns.get(address.hostname), [address.pathname]: new URL(`stand-ins/${file}`, import.meta.url).pathname });
  }
  return { standIns, fetched: new Map(), test };
}

// A player whose Add upgrade costs more than the gold: its advertisement button offers it for an ad.
function adOfferSave() {
  return { 'tentacle-hole/Gold': 's:1', 'tentacle-hole/World_1_Add_Level': 'i:2', 'tentacle-hole/World_1_Merge_Level': 'i:1',
           'tentacle-hole/World_1_Floor1_Level': 'i:1', 'tentacle-hole/World_1_Floor1_Unlock': 'i:1',
           'tentacle-hole/World_1_Floor2_Level': 'i:1', 'tentacle-hole/World_1_Floor2_Unlock': 'i:1' };
}

async function openPublisherPage(browser, url, switches, save, worker = false) {
  const context = await browser.newContext({ ...phone({ width: 390, height: 844 }), serviceWorkers: worker ? 'allow' : 'block' });
  await context.addInitScript((switches) => { window.standIns = switches; }, switches);
  if (switches.blocked) await context.route((u) => new URL(u).hostname === 'ads.example', (route) => route.abort('blockedbyclient'));
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error' && !/ads\.example.*ERR_BLOCKED_BY_CLIENT|Failed to load resource/.test(m.text())) problems.push(m.text()); });
  await page.goto(url.replace('index.html', 'blank.html'));
  await page.evaluate((items) => { localStorage.clear(); for (const [k, v] of Object.entries(items)) localStorage.setItem(k, v); }, save);
  await openGame(page, url);
  return { context, page, problems };
}

const standInState = (page) => page.evaluate(() => ({ ads: window.standInAds || null, tag: window.standInTag || null,
                                                     pixel: window.standInPixel || null }));

// Taps the Add upgrade's ad button; with a reward offered the ad covers the page and the game stands
// still under it until the ad ends.
async function watchRewardedAd(page) {
  const offer = await waitForReport(page, (r) => r.publisher.rewardedReady && findButton(r, '/Add/btnAD'), 'a reward is offered', 15000);
  await tapButton(page, findButton(offer, '/Add/btnAD'));
  const covered = await waitForReport(page, (r) => r.publisher.adOnScreen, 'the rewarded ad covers the game');
  await page.waitForTimeout(400);
  const under = await page.evaluate(() => gameReport());
  check(under.frames === covered.frames && under.seconds === covered.seconds,
        `under the ad the game takes no step (${covered.frames} -> ${under.frames} frames)`);
  return waitForReport(page, (r) => !r.publisher.adOnScreen && r.frames > under.frames + 10, 'the game plays on after the ad');
}

// Closes the new-tentacle window once the interstitial interval (5 s in the test build) has passed:
// the pacing asks for an interstitial there.
async function closeNewTentacleWindow(page, waitMs) {
  await waitForReport(page, (r) => findButton(r, 'NewTentacleWindow/Root/BG/btnClose'), 'the new tentacle is presented');
  await page.waitForTimeout(waitMs);
  await tapButton(page, findButton(await page.evaluate(() => gameReport()), 'NewTentacleWindow/Root/BG/btnClose'));
  return waitForReport(page, (r) => !r.windows.some((w) => w.name === 'NewTentacleWindow'), 'the new-tentacle window closes');
}

// Every event the game recorded reached the analytics tag and the pixel, with the same name and arguments.
function sameEvents(events, sent) {
  return events.length > 0 && events.every((e) => sent.some(([name, params]) => name === e.event &&
                                                               JSON.stringify(params.args) === JSON.stringify(e.args)));
}

async function publisherBundle(browser, url) {
  const { test } = publisherStandIns();
  for (const file of ['game.js', 'game.wasm', 'game.data'])
    replaced.set(`/${file}`, fs.readFileSync(path.join(root, 'publisher-test', file)));
  const page0 = await fetch(url);
  const policy = page0.headers.get('content-security-policy') || '';
  const origins = new Set(policy.split(/[; ]+/).filter((word) => /^https?:/.test(word)));
  check(/script-src 'self'/.test(policy) && [...origins].every((o) => Object.values(test).includes(o) ||
        Object.values(test).some((v) => typeof v === 'string' && v.startsWith(o + '/'))) && origins.size === 4,
        `the page's Content-Security-Policy allows its own origin and the publisher's four only (${[...origins].join(' ')})`);

  // Consent given, a reward viewed, an interstitial shown; the offline worker on.
  {
    const { context, page, problems } = await openPublisherPage(browser, url, { consent: 'given', reward: 'viewed', next: 'viewed' },
                                                                adOfferSave(), true);
    await waitForReport(page, (r) => r.publisher.consent === 1, 'the consent platform answers');
    await page.waitForFunction(() => window.standInAds && window.standInTag && window.standInPixel, null, { timeout: 10000 });
    const loads = await page.evaluate(() => ({ first: Module.firstFrameMs, placement: gameReport().publisher.placement,
      scripts: performance.getEntriesByType('resource').filter((e) => /\.example\//.test(e.name)).map((e) => e.startTime) }));
    check(loads.placement && loads.scripts.length === 4 && loads.scripts.every((t) => t > loads.first),
          `a build with a publisher runs on the ad placement API, its four scripts loaded after the first frame ` +
          `(${loads.first.toFixed(0)} ms; ${loads.scripts.map((t) => t.toFixed(0)).join(', ')} ms)`);
    const after = await watchRewardedAd(page);
    const rewarded = await waitForReport(page, (r) => tentacles(r) === 3 && r.publisher.rewardAds === 1, 'the viewed ad grants the free upgrade');
    check(tentacles(rewarded) === 3 && !(await page.locator('#stand-in-ad').count()), `a viewed reward grants the upgrade (${tentacles(after)} tentacles)`);
    await closeNewTentacleWindow(page, 5500);  // the interval starts again with the reward
    await waitForReport(page, (r) => r.publisher.adOnScreen || r.publisher.interstitialAds === 1, 'an interstitial is asked when the window closes');
    await waitForReport(page, (r) => r.publisher.interstitialAds === 1 && !r.publisher.adOnScreen, 'the interstitial ends');
    const stand = await standInState(page);
    check(stand.ads.shown.join() === 'reward,next' && stand.ads.breaks.some(([type, name]) => type === 'next' && name === 'Interstitial'),
          `the interstitial went through a 'next' break at the pacing's moment (${JSON.stringify(stand.ads.breaks)})`);
    check(stand.ads.config.preloadAdBreaks === 'on' && stand.ads.testAds === 'on' && stand.ads.consent === 'personalised',
          'the ad script got its configuration, test ads on, and the consent the player gave');
    const events = await page.evaluate(() => gameAnalytics());
    check(sameEvents(events, stand.tag.events) && sameEvents(events, stand.pixel.custom) &&
          stand.tag.events.some(([name]) => name === 'ad_FreeUpgrade_Reward_Done') &&
          stand.pixel.custom.some(([name]) => name === 'ad_Reward_Count_1'),
          `every analytics event and app event reached the analytics tag and the pixel too (${events.length} events)`);
    check(stand.tag.config.includes(test.measurementId) && stand.pixel.init.includes(test.pixelId) &&
          stand.tag.consent.some(([what, state]) => what === 'update' && state.analytics_storage === 'granted'),
          'the tag and the pixel started on their ids, the tag with the consent granted');
    // The page hands the recording over once a second: the interstitial's events may still be on their way.
    await page.waitForFunction(() => /\na shown interstitial\n/.test(gameRecording()), null, { timeout: 10000 })
      .catch(() => {});
    const recording = await page.evaluate(() => gameRecording());
    check(/\nad-network placement\n/.test(recording) && /\na reward rewarded\n/.test(recording) && /\na shown interstitial\n/.test(recording),
          `the session is recorded with the ad breaks as the network's events (${recording.match(/\na [a-z]+ [a-z]+/g)?.join('').replaceAll('\n', '; ')})`);
    replaced.set('/replays/publisher.rec', recording);
    const replay = await context.newPage();
    await replay.goto(url + '?replay=replays/publisher.rec');
    await replay.waitForFunction(() => window.Module && Module.replayDone, null, { timeout: 60000, polling: 500 });
    const replayed = (await replay.evaluate(() => gameReport())).replay;
    check(replayed.drift === null && replayed.framesPlayed === replayed.framesRecorded && replayed.secondsChecked > 5,
          `a session with real ads replays to its end (${replayed.framesPlayed} frames, ${replayed.secondsChecked} seconds matched` +
          `${replayed.drift ? `; drifted at second ${replayed.drift.second}: ${replayed.drift.what}` : ''})`);
    await replay.close();
    const cached = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      const names = await caches.keys();
      const urls = [];
      for (const name of names) for (const request of await (await caches.open(name)).keys()) urls.push(request.url);
      return urls;
    });
    const before = fetched.get(test.adScript) || 0;
    await openGame(page, url);
    await waitForReport(page, (r) => r.publisher.interstitialReady, 'the ad script runs again after a reload');
    check(cached.every((u) => u.startsWith(new URL(url).origin)) && (fetched.get(test.adScript) || 0) > before,
          `the offline worker keeps no other origin's file and lets their scripts through (${cached.length} files cached)`);
    check(problems.length === 0, `no errors with real ad breaks${problems.length ? ': ' + problems.join(' | ') : ''}`);
    await context.close();
  }

  // Consent refused, the reward dismissed: no reward, and nothing reaches the tag or the pixel.
  {
    const sentBefore = (fetched.get(test.analyticsScript) || 0) + (fetched.get(test.pixelScript) || 0);
    const { context, page } = await openPublisherPage(browser, url, { consent: 'refused', reward: 'dismissed' }, adOfferSave());
    const after = await watchRewardedAd(page);
    const report = await waitForReport(page, (r) => r.seconds > after.seconds + 0.5, 'the game plays on after the dismissed ad');
    check(tentacles(report) === 2 && report.publisher.rewardAds === 0, `a dismissed reward grants nothing (${tentacles(after)} tentacles)`);
    const stand = await standInState(page);
    const sent = (fetched.get(test.analyticsScript) || 0) + (fetched.get(test.pixelScript) || 0) - sentBefore;
    check(!stand.tag && !stand.pixel && sent === 0 && (await page.evaluate(() => typeof gtag + typeof fbq)) === 'undefinedundefined',
          'with consent refused no call reaches gtag or fbq, and their scripts are never loaded');
    check(stand.ads.consent === 'non-personalised' && report.publisher.consent === 0,
          'the ads and the stored answer carry the refusal');
    await context.close();
  }

  // No fill for rewards, an interstitial frequency-capped: nothing offered, and the capped break is a
  // failed show that does not stop the game.
  {
    const save = { ...adOfferSave(), 'tentacle-hole/Gold': 's:100000' };
    const { context, page } = await openPublisherPage(browser, url, { consent: 'given', reward: 'nofill', next: 'capped' }, save);
    const ready = await waitForReport(page, (r) => r.publisher.interstitialReady && findButton(r, '/Add/btnUpgrade')?.interactable,
                                      'the ad script is ready and Add can be bought');
    await tapCardOf(page, findButton(ready, '/Add/btnUpgrade'));
    await waitForReport(page, (r) => tentacles(r) === 3, 'the Add card buys a tentacle');
    await closeNewTentacleWindow(page, 1500);
    const capped = await waitForReport(page, (r) => r.publisher.interstitialAds === 1, 'an interstitial is asked');
    const report = await waitForReport(page, (r) => r.frames > capped.frames + 10, 'the game plays on after the capped break');
    const stand = await standInState(page);
    check(stand.ads.breaks.some(([type]) => type === 'next') && stand.ads.shown.length === 0 && !report.publisher.adOnScreen &&
          report.publisher.interstitialReady,
          'a frequency-capped interstitial shows nothing, the game plays on, and the next one may be asked');
    check(!report.publisher.rewardedReady && stand.ads.breaks.some(([type]) => type === 'reward'),
          'with no fill a reward is asked and never offered');
    await context.close();
  }

  // The ad script blocked and the consent platform silent: after its wait the game counts no consent;
  // no reward is ever offered, the tip says so, and the local card never shows.
  {
    const { context, page, problems } = await openPublisherPage(browser, url, { consent: 'silent', blocked: true }, adOfferSave());
    const waited = await waitForReport(page, (r) => r.publisher.consent === 0, 'the consent wait ends as not consented', 10000);
    await tapButton(page, findButton(waited, '/Add/btnAD'));
    const tipped = await waitForReport(page, (r) => r.windows.some((w) => w.name === 'VexaMsgTipWindow'), 'the no-ad tip shows');
    const report = await waitForReport(page, (r) => r.frames > tipped.frames + 10, 'the game plays on under the tip');
    const stand = await standInState(page);
    check(!report.publisher.rewardedReady && !report.publisher.interstitialReady && tentacles(report) === 2 &&
          !report.windows.some((w) => w.name === 'AdCard') && !stand.ads && !stand.tag,
          `with the ad script blocked no ad is offered, the tip shows, no local card, no hang ` +
          `(${JSON.stringify(report.publisher)}, ${tentacles(report)} tentacles, ${tipped.frames} -> ${report.frames} frames, ` +
          `stand-ins ${JSON.stringify(stand).slice(0, 200)})`);
    check(problems.length === 0, `no errors with the ad script blocked${problems.length ? ': ' + problems.join(' | ') : ''}`);
    await context.close();
  }
  replaced.clear();
}

const replaced = new Map();
const { standIns, fetched } = publisherStandIns();
const server = await serve(root, 0, replaced, standIns, fetched);
const url = `http://127.0.0.1:${server.address().port}/index.html`;
// The server is the browser's proxy: the publisher's hosts reach the stand-ins, and nothing the
// internet.
const proxy = `--proxy-server=http://127.0.0.1:${server.address().port}`;
const flags = [...(measure ? [...chromiumFlags, '--disable-frame-rate-limit', '--disable-gpu-vsync'] : chromiumFlags), proxy];
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: flags });
try {
  if (measure) {
    await figures(browser, url);
  } else if (kills) {
    await killedBrowser(url, kills, process.argv.includes('--idle'));
  } else {
    const parts = { binaryAndDownload: () => binaryAndDownload(url), acceptance: () => acceptance(browser, url),
      replayInThePage: () => replayInThePage(browser, url), longSessionInThePage: () => longSessionInThePage(browser, url),
      installedAndOffline: () => installedAndOffline(browser, url),
      lostContext: () => lostContext(browser, url), movedFromLocalStorage: () => movedFromLocalStorage(browser, url),
      withoutIndexedDb: () => withoutIndexedDb(browser, url), twoTabs: () => twoTabs(browser, url),
      damagedSave: () => damagedSave(browser, url), copyOfTheSave: () => copyOfTheSave(browser, url),
      homeScreenHint: () => homeScreenHint(browser, url), killedBrowser: () => killedBrowser(url, 3),
      phoneShapes: () => phoneShapes(browser, url), withoutWebGL2: () => withoutWebGL2(browser, url),
      loadingBarOnASlowConnection: () => loadingBarOnASlowConnection(browser, url),
      wasmOfAnotherType: () => wasmOfAnotherType(browser, url),
      publisherBundle: () => publisherBundle(browser, url) };
    for (const [name, run] of Object.entries(parts)) if (!only || only.includes(name)) await run();
  }
} catch (error) {
  console.error(`not ok - ${error.message}`);
  process.exitCode = 1;
} finally {
  await browser.close();
  server.close();
  if (!measure) console.log(`${passed} passed, ${process.exitCode ? 1 : 0} failed`);
}
