// Plays the browser build in the system's headless chromium through real key events: the menu
// comes up, a new game starts, level 1 is won with the level tool's solution of the shipped
// level.txt, the page is reloaded and Continue starts level 2, whose first two steps are taken by
// a mouse click and a touch. Prints the time from page load to the first menu frame and the
// download size, and keeps screenshots of the canvas.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {createRequire} from 'node:module';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const need of ['site', 'leveltool', 'levels', 'shots']) {
  if (!args[need]) {
    console.error(`usage: node play.mjs --site DIR --leveltool PATH --levels level.txt --shots DIR`);
    process.exit(2);
  }
}
const site = path.resolve(args.site);
fs.rmSync(args.shots, {recursive: true, force: true});
fs.mkdirSync(args.shots, {recursive: true});

// The moves of level 1 as the level tool finds them today: another level set brings its own.
const solution = execFileSync(args.leveltool, ['solve', args.levels, '1'], {encoding: 'utf8'}).trim();
if (!/^[RLDU]+$/.test(solution)) throw new Error(`no solution of level 1 from the level tool: "${solution}"`);
const keyOf = {R: 'ArrowRight', L: 'ArrowLeft', D: 'ArrowDown', U: 'ArrowUp'};

// What the desktop layout's player downloads: the page, the program and that layout's media.
const desktopFiles = ['index.html', 'kelvaro.js', 'kelvaro.wasm', 'media-desktop.js', 'media-desktop.data'];
const downloadBytes = desktopFiles.reduce((sum, f) => sum + fs.statSync(path.join(site, f)).size, 0);
const folderBytes = fs.readdirSync(site).reduce((sum, f) => sum + fs.statSync(path.join(site, f)).size, 0);

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream'};
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
  const file = path.join(site, name);
  if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
  fs.createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/index.html`;

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvaro-chromium-'));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'],
});
const failures = [];
let page;
try {
  page = await browser.newPage();
  await page.setViewport({width: 1024, height: 768, hasTouch: true});
  const console_lines = [];
  page.on('console', (m) => console_lines.push(m.text()));
  page.on('pageerror', (e) => failures.push(`page error: ${e.message}`));

  const status = () => page.evaluate(() => Module.kelvaroPage && Module._kelvaro_status ? Module.kelvaroPage.status() : null);
  // Waits for the game to reach a state; the limit is in the game's frames where it can be, so a
  // slow machine is not a failure, with a wall-clock bound only against a game that has stopped.
  async function until(what, test, frames = 600) {
    const started = Date.now();
    let first = null, s = null;
    for (;;) {
      s = await status().catch(() => null);
      if (s && test(s)) return s;
      if (s && first === null) first = s.frames;
      if ((s && s.frames - first > frames) || Date.now() - started > 120000) {
        throw new Error(`${what}: not reached; last status ${JSON.stringify(s)}\n${console_lines.join('\n')}`);
      }
      await new Promise((r) => setTimeout(r, 20));
    }
  }
  // A key held for two of the game's frames, as a player's press is.
  async function press(key) {
    const s = await status();
    await page.keyboard.down(key);
    await until(`${key} held`, (t) => t.frames >= s.frames + 2, 100);
    await page.keyboard.up(key);
  }
  async function shot(name) {
    const canvas = await page.$('#screen');
    await canvas.screenshot({path: path.join(args.shots, name)});
  }
  const menuReady = (s) => s.state === 'intro' && s.phase === 'faza5';
  const playing = (level) => (s) => s.state === 'gra' && s.level === level && s.phase === 'faza6' && s.dir === 0;

  await page.goto(url);
  const menu = await until('the menu', menuReady, 2000);
  await shot('1-menu.png');
  const scrollBefore = await page.evaluate(() => window.scrollY);

  await press('Enter'); // "New game"
  // The level's title zooms in over the first second (20 frames): one picture of it half way.
  const entered = await until('level 1 entered', (s) => s.state === 'gra', 400);
  await until('the zoom half way', (s) => s.frames >= entered.frames + 8, 100);
  await shot('2-level1-zoom.png');
  await until('level 1', playing(1), 400);
  await shot('3-level1.png');

  for (const [i, move] of [...solution].entries()) {
    const before = await status();
    await page.keyboard.down(keyOf[move]);
    const moved = await until(`move ${i + 1} (${move}) started`, (s) => s.steps !== before.steps || s.level !== 1, 100);
    await page.keyboard.up(keyOf[move]);
    if (moved.level !== 1) break;
    await until(`move ${i + 1} (${move}) ended`, (s) => s.dir === 0 || s.level !== 1, 100);
    if (i === Math.floor(solution.length / 2)) await shot('4-level1-half.png');
  }
  await until('level 2 after winning level 1', playing(2), 400);
  await shot('5-level2.png');
  const kept = await page.evaluate(() => localStorage.getItem('kelvaro/desktop/cont.tll'));
  if (kept !== '2') failures.push(`the page's storage holds cont.tll "${kept}", not "2"`);
  if ((await page.evaluate(() => window.scrollY)) !== scrollBefore) failures.push('the arrow keys scrolled the page');
  const sound = await page.evaluate(() => ({blocks: Module.kelvaroPage.audioBlocks, peak: Module.kelvaroPage.audioPeak,
                                            state: Module.kelvaroPage.audioState()}));

  await page.reload();
  await until('the menu after the reload', menuReady, 2000);
  await press('ArrowDown'); // "Continue"
  await press('Enter');
  await until('Continue starting level 2', playing(2), 400);
  await shot('6-continue-level2.png');

  // The first steps of level 2 by pointer, as the desktop layout takes them: a mouse click on the
  // cell next to the marker, then a touch on the next one.
  const steps2 = execFileSync(args.leveltool, ['solve', args.levels, '2'], {encoding: 'utf8'}).trim();
  const toward = {R: [1, 0], L: [-1, 0], D: [0, 1], U: [0, -1]};
  for (const [i, how] of ['mouse', 'touch'].entries()) {
    if (i >= steps2.length || !toward[steps2[i]]) break;
    const before = await status();
    const box = await page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      const c = document.getElementById('screen');
      return {left: r.left, top: r.top, kx: r.width / c.width, ky: r.height / c.height};
    });
    const [dx, dy] = toward[steps2[i]];
    const x = box.left + (before.marker_x + before.cell * dx + before.cell / 2) * box.kx;
    const y = box.top + (before.marker_y + before.cell * dy + before.cell / 2) * box.ky;
    if (how === 'mouse') await page.mouse.click(x, y, {delay: 120});
    else await page.touchscreen.tap(x, y);
    await until(`a ${how} step (${steps2[i]}) on level 2`, (s) => s.steps === before.steps + 1, 100);
    await until(`the ${how} step ended`, (s) => s.dir === 0, 100);
  }
  await shot('7-level2-pointer.png');

  console.log(`web: solution of level 1: ${solution} (${solution.length} moves)`);
  console.log(`web: first menu frame ${menu.first_menu_ms.toFixed(0)} ms after page load, menu taking input at ${menu.menu_ready_ms.toFixed(0)} ms`);
  console.log(`web: download for the desktop layout ${(downloadBytes / 1048576).toFixed(2)} MB, whole folder ${(folderBytes / 1048576).toFixed(2)} MB`);
  console.log(`web: sound: ${sound.blocks} blocks mixed, peak ${sound.peak.toFixed(3)}, audio ${sound.state}`);
  if (!(sound.blocks > 0 && sound.peak > 0)) failures.push('no sound was mixed: the music and effects are silent');
  if (folderBytes > 8 * 1048576) failures.push(`the folder is ${folderBytes} bytes, more than 8 MB`);
} catch (e) {
  failures.push(e.message);
  if (page) await page.screenshot({path: path.join(args.shots, 'failure.png')}).catch(() => {});
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, {recursive: true, force: true});
}
if (failures.length) {
  console.error('web: FAILED\n' + failures.join('\n'));
  process.exit(1);
}
console.log(`web: passed; screenshots in ${args.shots}`);
