// The browser test: the built page (build-web/) served on 127.0.0.1, loaded in Debian's Chromium
// through playwright-core, played with a tap through the canvas as a phone would, reloaded, and
// looked at; then the phone platform: installed and played offline, a lost WebGL context, every phone
// shape and sideways, the binary and the download. Exits non-zero with the reason on the first thing
// that goes wrong.
//   node web/test/browser-test.mjs [build-web]             the acceptance run (writes web-*.png)
//   node web/test/browser-test.mjs [build-web] --measure [--ratio=2]   the figures: first frame, late-game frame
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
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
  fs.writeFileSync(path.join(root, 'web-session.rec'), recording);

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
  // No worker: the server sends no-store, so each load is cold.
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: pixelRatio,
                                             serviceWorkers: 'block' });
  const page = await context.newPage();
  console.log(`${pixelRatio} pixels per CSS pixel, ${os.availableParallelism()} cores`);
  const cold = [], tappable = [];
  await page.goto(url.replace('index.html', 'blank.html'));
  await page.evaluate(() => { localStorage.clear(); localStorage.setItem('tentacle-hole/Gold', 's:1000'); });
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

// What the page needs of the browser: no tail calls in the binary; a download within its budget, the
// server sending the precompressed copies.
async function binaryAndDownload(url) {
  const text = execFileSync('wasm-dis', [path.join(root, 'game.wasm')], { maxBuffer: 1 << 30 }).toString();
  const tailCalls = (text.match(/return_call/g) || []).length;
  check(tailCalls === 0, `the binary has no tail-call instruction (${tailCalls})`);
  const packed = (suffix) => ['game.js', 'game.wasm', 'game.data']
    .reduce((sum, file) => sum + fs.statSync(path.join(root, file + suffix)).size, 0);
  check(packed('.gz') <= 520 * 1024, `the download is at most 520 KB gzip (${(packed('.gz') / 1024).toFixed(0)} KB, ` +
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
  await page.goto(url.replace('index.html', 'blank.html'));
  await page.evaluate(() => { localStorage.clear(); localStorage.setItem('tentacle-hole/Gold', 's:4321'); });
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
  await page.goto(url.replace('index.html', 'blank.html'));
  await page.evaluate((items) => { localStorage.clear(); for (const [k, v] of Object.entries(items)) localStorage.setItem(k, v); },
                      lateGameSave());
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
  check(await page.evaluate(() => localStorage.getItem('tentacle-hole/Gold')) !== null, 'and the save is kept');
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
    await page.goto(url.replace('index.html', 'blank.html'));
    await page.evaluate(() => localStorage.clear());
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

const replaced = new Map();
const server = await serve(root, 0, replaced);
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const flags = measure ? [...chromiumFlags, '--disable-frame-rate-limit', '--disable-gpu-vsync'] : chromiumFlags;
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: flags });
try {
  if (measure) {
    await figures(browser, url);
  } else {
    await binaryAndDownload(url);
    await acceptance(browser, url);
    await replayInThePage(browser, url);
    await installedAndOffline(browser, url);
    await lostContext(browser, url);
    await phoneShapes(browser, url);
    await withoutWebGL2(browser, url);
    await loadingBarOnASlowConnection(browser, url);
  }
} catch (error) {
  console.error(`not ok - ${error.message}`);
  process.exitCode = 1;
} finally {
  await browser.close();
  server.close();
  if (!measure) console.log(`${passed} passed, ${process.exitCode ? 1 : 0} failed`);
}
