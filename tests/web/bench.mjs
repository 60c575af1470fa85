// The browser build's benchmark, run by hand (node tests/web/bench.mjs, after tools/web.sh): in
// Debian's headless chromium, on localhost and through Chromium's throttling (10 Mbit/s, 40 ms):
// the first screen drawn and the main screen shown after the page was asked for, the bytes
// transferred (compressed, as on the wire) before the main screen; then the page's memory (JS
// heap and wasm memory) after every section of every level, and the frames per second while a song
// plays. Prints a markdown table with the goals.
import { spawn, spawnSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const chromiumPath = process.env.CHROMIUM || spawnSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).stdout.trim();
const flags = ['--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--autoplay-policy=no-user-gesture-required', '--enable-precise-memory-info'];
if (process.getuid?.() === 0) flags.push('--no-sandbox');

const server = spawn('python3', [path.join(root, 'web/serve.py'), '--root', path.join(root, 'build/web'),
  '--videos', path.join(root, 'build/content-server'), '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((resolve) => server.stdout.once('data', (d) => resolve(d.toString().trim())));
const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: flags });

/// Loads the page in a fresh context (an empty cache), throttled or not; gives the times of the
/// first drawn screen and of the main screen, and the bytes on the wire until then.
async function firstScreen(throttle) {
  // No service worker: its requests would pass by the page's throttling and byte count (a first
  // visit has none working yet anyway).
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, serviceWorkers: 'block' });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  if (throttle) {
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8,
    });
  }
  let bytes = 0;
  let counting = true;
  cdp.on('Network.loadingFinished', (e) => { if (counting) bytes += e.encodedDataLength; });
  await page.addInitScript(() => {
    const poll = () => {
      const scene = window.cantaluzScene?.() ?? '';
      if (scene && !window.czFirst) window.czFirst = performance.now();
      if (scene === 'Main') window.czMain = performance.now();
      else requestAnimationFrame(poll);
    };
    requestAnimationFrame(poll);
  });
  await page.goto(url);
  await page.waitForFunction(() => window.czMain, null, { timeout: 60_000, polling: 20 });
  counting = false;
  const [first, main] = await page.evaluate(() => [window.czFirst, window.czMain]);
  await context.close();
  return { first, main, bytes };
}

/// Visits every section of every level with the mouse, reading the memory after each; then
/// counts the frames while a song plays.
async function memoryAndFrames() {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  const page = await context.newPage();
  await page.goto(url);
  const scene = () => page.evaluate(() => window.cantaluzScene());
  const waitScene = async (name) => {
    await page.waitForFunction((n) => window.cantaluzScene() === n, name, { timeout: 20_000, polling: 50 });
    await page.waitForTimeout(1300);
  };
  const click = async (x, y) => {
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.waitForTimeout(60);
    await page.mouse.up();
  };
  await waitScene('Main');
  const sections = [['Karoke', 512, 290], ['Videos', 820, 290], ['Cuentos', 202, 600], ['Oraciones', 512, 600], ['Imagenes', 820, 600]];
  const memory = () => page.evaluate(() => ({ js: performance.memory.usedJSHeapSize, wasm: Module.HEAP8 ? Module.HEAP8.length : wasmMemory.buffer.byteLength }));
  let peak = 0;
  for (const [x, y] of [[262, 433], [512, 433], [762, 433]]) {
    await click(x, y);
    await waitScene('Menu');
    for (const [name, sx, sy] of sections) {
      await click(sx, sy);
      await waitScene(name);
      await click(62, 48);
      await waitScene('Menu');
      const m = await memory().catch(() => null);
      if (m) peak = Math.max(peak, m.js + m.wasm);
    }
    await click(62, 48);
    await waitScene('Main');
  }
  // A song playing: level 1's karaoke, its first song.
  await click(262, 433);
  await waitScene('Menu');
  await click(512, 290);
  await waitScene('Karoke');
  await click(512, 300);
  await page.waitForTimeout(2000);
  const playing = await scene();
  const fps = await page.evaluate(() => new Promise((resolve) => {
    let frames = 0;
    const start = performance.now();
    const tick = () => {
      frames++;
      if (performance.now() - start < 3000) requestAnimationFrame(tick);
      else resolve(frames / ((performance.now() - start) / 1000));
    };
    requestAnimationFrame(tick);
  }));
  await context.close();
  return { peak, fps, playing };
}

const rows = [];
const local = await firstScreen(false);
const slow = await firstScreen(true);
rows.push(['first screen drawn, localhost', `${local.first.toFixed(0)} ms`, '1000 ms']);
rows.push(['first screen drawn, 10 Mbit/s 40 ms', `${slow.first.toFixed(0)} ms`, '3000 ms']);
rows.push(['main screen shown, localhost', `${local.main.toFixed(0)} ms`, '']);
rows.push(['main screen shown, 10 Mbit/s 40 ms', `${slow.main.toFixed(0)} ms`, '']);
rows.push(['transferred before the main screen', `${(local.bytes / 1e6).toFixed(2)} MB`, '5 MB']);
const { peak, fps, playing } = await memoryAndFrames();
rows.push(['JS heap + wasm memory, highest after each section of each level', `${(peak / 2 ** 20).toFixed(0)} MiB`, '256 MiB']);
rows.push([`frames per second, a song playing (${playing})`, fps.toFixed(1), '60']);
console.log('| figure | measured | goal |\n|---|---|---|');
for (const r of rows) console.log(`| ${r.join(' | ')} |`);
await browser.close();
server.kill();
