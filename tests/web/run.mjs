// The browser build in Debian's headless chromium (playwright-core): the e2e scripts in the page,
// its screens against the desktop's, touch, offline start and stored downloads. tools/web.sh test
// runs it after building build/web/; node's test runner prints the summary.
//
//   CANTALUZ_DESKTOP=build/default/cantaluz   the desktop app whose screenshots the page's must match
//   CHROMIUM=/usr/bin/chromium                the browser (default: chromium on PATH)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const work = path.join(root, 'build', 'web-test');
const scriptsDir = path.join(work, 'scripts');
const DT = '0.016666';

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).stdout.trim();
    if (found) return found;
  }
  throw new Error('no chromium on PATH (CHROMIUM names one)');
}

// The flags that keep chromium off the closed network; as root it also needs --no-sandbox.
const flags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'];
if (process.getuid?.() === 0) flags.push('--no-sandbox');

let server, baseUrl, browser;

async function startServer(extra = []) {
  const child = spawn('python3', [path.join(root, 'web/serve.py'), '--root', path.join(root, 'build/web'),
    '--videos', path.join(root, 'build/content-server'), '--tests', scriptsDir, '--port', '0', ...extra],
  { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    child.stdout.once('data', (d) => resolve(d.toString().trim()));
    child.once('exit', (code) => reject(new Error(`the page server ended (${code})`)));
  });
  return { child, url };
}

before(async () => {
  fs.rmSync(work, { recursive: true, force: true });
  fs.mkdirSync(scriptsDir, { recursive: true });
  // Videos at 2 MiB/s, as the desktop's e2e runs get them: a download can be watched rising.
  ({ child: server, url: baseUrl } = await startServer(['--rate', '2048']));
  browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: flags });
});

after(async () => {
  await browser?.close();
  server?.kill();
});

const pageUrl = (query = '') => baseUrl.replace(/index\.html$/, '') + 'index.html' + query;
const videosBase = () => pageUrl().replace(/index\.html$/, 'videos');

/// Writes `text` as a script the page can fetch, with the desktop runner's placeholders filled in.
function stageScript(name, text) {
  const filled = text.replaceAll('${BASE_URL}', videosBase()).replaceAll('${DATA_DIR}', '/data');
  fs.writeFileSync(path.join(scriptsDir, name), filled);
  return name;
}

/// Runs a staged script in `page`; resolves to { status, lines } once window.cantaluzExit is set.
async function runScript(page, name, { shots, timeout = 240_000 } = {}) {
  const lines = [];
  const onConsole = (m) => lines.push(m.text());
  page.on('console', onConsole);
  page.on('pageerror', (e) => lines.push('page error: ' + e.message));
  if (shots) {
    await page.exposeBinding('cantaluzScreenshot', (_source, file, base64) => {
      const target = path.join(shots, file);
      fs.mkdirSync(path.dirname(target), { recursive: true });
      fs.writeFileSync(target, Buffer.from(base64, 'base64'));
    });
  }
  await page.goto(pageUrl(`?script=tests/${encodeURIComponent(name)}&fixed-dt=${DT}`));
  await page.waitForFunction(() => window.cantaluzExit !== undefined, null, { timeout, polling: 100 });
  const status = await page.evaluate(() => window.cantaluzExit);
  page.off('console', onConsole);
  return { status, lines };
}

async function freshPage(options = {}) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, ...options });
  return { context, page: await context.newPage() };
}

// ---- the e2e scripts ----

// Scripts left to the desktop: a window size of the desktop's (--window).
const desktopOnly = new Set(['tour_wide.txt']);

test('the e2e scripts hold in the page as on the desktop', { concurrency: 3 }, async (t) => {
  const e2e = path.join(root, 'tests/e2e');
  for (const file of fs.readdirSync(e2e).filter((f) => f.endsWith('.txt') && !desktopOnly.has(f)).sort()) {
    await t.test(file, async () => {
      const { context, page } = await freshPage();
      try {
        const name = stageScript(file, fs.readFileSync(path.join(e2e, file), 'utf8'));
        const { status, lines } = await runScript(page, name, { shots: path.join(work, 'shots', file) });
        assert.equal(status, 0, `${file} failed in the page:\n${lines.slice(-25).join('\n')}`);
      } finally {
        await context.close();
      }
    });
  }
});

// ---- the page's screens against the desktop's ----

/// Compares two PNG files in the page, in blocks of 8 x 8 pixels (their mean colours): a text set
/// a pixel or two narrower (the desktop's SDL_ttf shapes with HarfBuzz, the page's without) stays
/// near (at most 2.5% of a page of text's blocks), a missing picture, a wrong screen or a moved
/// panel does not (the main screen against its credits panel: over nine in ten). Gives the share of blocks
/// whose colours differ by more than `near` in some channel, and the mean difference (0..255).
async function comparePictures(page, a, b, near = 24) {
  const data = (f) => 'data:image/png;base64,' + fs.readFileSync(f).toString('base64');
  return page.evaluate(async ([a, b, near]) => {
    const load = (src) => new Promise((resolve, reject) => {
      const img = new Image();
      img.onload = () => resolve(img);
      img.onerror = reject;
      img.src = src;
    });
    const [ia, ib] = await Promise.all([load(a), load(b)]);
    if (ia.width !== ib.width || ia.height !== ib.height) return { size: `${ia.width}x${ia.height} vs ${ib.width}x${ib.height}` };
    const B = 8, w = Math.floor(ia.width / B), h = Math.floor(ia.height / B);
    const blocks = (img) => {
      // The browser's own downscaling averages each block.
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      const g = c.getContext('2d');
      g.imageSmoothingQuality = 'high';
      g.drawImage(img, 0, 0, w * B, h * B, 0, 0, w, h);
      return g.getImageData(0, 0, w, h).data;
    };
    const pa = blocks(ia), pb = blocks(ib);
    let far = 0, sum = 0;
    for (let i = 0; i < pa.length; i += 4) {
      const d = Math.max(Math.abs(pa[i] - pb[i]), Math.abs(pa[i + 1] - pb[i + 1]), Math.abs(pa[i + 2] - pb[i + 2]));
      sum += d;
      if (d > near) far++;
    }
    const n = pa.length / 4;
    return { far: far / n, mean: sum / n };
  }, [data(a), data(b), near]);
}

test('every screen of the tour looks in the page as on the desktop', async (t) => {
  const desktop = process.env.CANTALUZ_DESKTOP || path.join(root, 'build/default/cantaluz');
  if (!fs.existsSync(desktop)) return t.skip(`no desktop build at ${desktop}`);
  const desktopShots = path.join(work, 'desktop');
  fs.mkdirSync(desktopShots, { recursive: true });
  // The desktop's tour, headless, against the same server for its videos.
  const script = path.join(desktopShots, 'tour.txt');
  fs.writeFileSync(script, fs.readFileSync(path.join(root, 'tests/e2e/tour.txt'), 'utf8')
    .replaceAll('${BASE_URL}', videosBase()).replaceAll('${DATA_DIR}', path.join(desktopShots, 'data')));
  execFileSync(desktop, ['--headless', '--fixed-dt', DT, '--script', script, '--data-dir', path.join(desktopShots, 'data'),
    '--content-server', videosBase(), '--connectivity-url', pageUrl()],
  { cwd: desktopShots, env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' }, stdio: 'pipe' });
  const webShots = path.join(work, 'shots', 'tour.txt', 'tour');
  if (!fs.existsSync(webShots)) return t.skip('the page\'s tour left no screenshots');
  const { context, page } = await freshPage();
  const report = [];
  try {
    await page.goto(pageUrl().replace('index.html', 'manifest.webmanifest'));
    const names = fs.readdirSync(path.join(desktopShots, 'tour')).filter((f) => f.endsWith('.png')).sort();
    assert.ok(names.length > 10, 'the desktop tour wrote its screenshots');
    // The tolerance still tells two screens apart: the main screen is not its credits panel.
    const other = await comparePictures(page, path.join(desktopShots, 'tour', '02-main.png'), path.join(webShots, '03-credits.png'));
    report.push(`main screen against credits: ${(other.far * 100).toFixed(2)}% of the blocks far`);
    assert.ok(other.far > 0.05, `the comparison cannot tell the main screen from the credits (${other.far})`);
    const differing = [];
    for (const name of names) {
      const web = path.join(webShots, name);
      if (!fs.existsSync(web)) {
        differing.push(`${name}: not written by the page`);
        continue;
      }
      const d = await comparePictures(page, path.join(desktopShots, 'tour', name), web);
      const figures = d.size ?? `${(d.far * 100).toFixed(2)}% of the blocks far, mean ${d.mean.toFixed(2)}`;
      report.push(`${name}: ${figures}`);
      if (d.size || !(d.far < 0.03 && d.mean < 3)) differing.push(`${name}: ${figures}`);
    }
    assert.deepEqual(differing, [], 'screens that differ from the desktop\'s');
  } finally {
    fs.writeFileSync(path.join(work, 'screens.txt'), report.join('\n') + '\n');
    await context.close();
  }
});

// ---- touch, sound, links ----

/// Where a point of the 1024 x 768 design view (y down, as in a screenshot) lies in a viewport
/// that letterboxes it.
function viewPoint(viewport, x, y) {
  const scale = Math.min(viewport.width / 1024, viewport.height / 768);
  return { x: (viewport.width - 1024 * scale) / 2 + x * scale, y: (viewport.height - 768 * scale) / 2 + y * scale };
}

async function waitForScene(page, name, timeout = 15_000) {
  try {
    await page.waitForFunction((n) => window.cantaluzScene?.() === n, name, { timeout, polling: 50 });
  } catch (e) {
    const shot = path.join(work, `waiting-for-${name}.png`);
    await page.screenshot({ path: shot }).catch(() => {});
    throw new Error(`the page never showed ${name} (it shows ${await page.evaluate(() => window.cantaluzScene?.()).catch(() => '?')}; ${shot})`);
  }
  await page.waitForTimeout(1200);  // the fade in, and the screen's buttons taking taps
}

test('a finger works every main-screen and menu button, starts the sound and opens links in a new tab', async () => {
  // A tablet held upright: the view letterboxed above and below.
  const viewport = { width: 800, height: 1280 };
  const { context, page } = await freshPage({ viewport, hasTouch: true, isMobile: true });
  const opened = [];
  await context.route((url) => url.hostname !== '127.0.0.1', (route) => {
    opened.push(route.request().url());
    return route.fulfill({ status: 200, contentType: 'text/html', body: 'ok' });
  });
  const tap = (x, y) => { const p = viewPoint(viewport, x, y); return page.touchscreen.tap(p.x, p.y); };
  try {
    await page.goto(pageUrl());
    await waitForScene(page, 'Main');
    assert.ok((await page.evaluate(() => window.cantaluzAudioStates())).every((s) => s !== 'running'),
      'no sound before the first gesture');
    const main = { level: [[262, 433], [512, 433], [762, 433]], back: [62, 48] };
    const menu = [['Karoke', 512, 290], ['Videos', 820, 290], ['Cuentos', 202, 600], ['Oraciones', 512, 600], ['Imagenes', 820, 600]];
    for (const [i, [x, y]] of main.level.entries()) {
      await tap(x, y);
      await waitForScene(page, 'Menu');
      if (i === 0) {
        assert.ok((await page.evaluate(() => window.cantaluzAudioStates())).includes('running'), 'the first tap started the sound');
        for (const [scene, mx, my] of menu) {
          await tap(mx, my);
          await waitForScene(page, scene);
          await tap(...main.back);
          await waitForScene(page, 'Menu');
        }
      }
      await tap(...main.back);
      await waitForScene(page, 'Main');
    }
    // The books and the publisher's site open in a new tab; the page stays.
    for (const [x, y] of [[98, 684], [512, 684]]) {
      const popup = context.waitForEvent('page', { timeout: 5000 });
      await tap(x, y);
      await (await popup).close();
    }
    assert.equal(opened.length, 2, `two links opened: ${opened.join(', ')}`);
    assert.equal(await page.evaluate(() => window.cantaluzScene()), 'Main');
    await page.screenshot({ path: path.join(work, 'touch-main.png') });
  } finally {
    await context.close();
  }
});

// ---- videos in the <video> element ----

test('a stored video and a streamed one play in the page\'s video element, and its close control returns to the app', async () => {
  const { context, page } = await freshPage({ autoplay: true });
  const click = async (x, y) => {
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.waitForTimeout(50);
    await page.mouse.up();
  };
  const playsThrough = async (kind) => {
    await page.waitForFunction(() => {
      const v = document.querySelector('#movie video');
      return document.getElementById('movie').style.display === 'block' && v.currentTime > 0.2;
    }, null, { timeout: 15_000, polling: 100 });
    const src = await page.evaluate(() => document.querySelector('#movie video').currentSrc);
    assert.match(src, kind === 'stored' ? /^blob:/ : /\/videos\/uploads\//, `the ${kind} video's source`);
    await page.click('#movie button');
    await page.waitForFunction(() => document.getElementById('movie').style.display === 'none', null, { timeout: 5000 });
  };
  try {
    await page.goto(pageUrl());
    await waitForScene(page, 'Main');
    await click(262, 433);
    await waitForScene(page, 'Menu');
    await click(820, 290);
    await waitForScene(page, 'Videos');
    await click(462, 216);  // the second video, not stored: streamed
    await playsThrough('streamed');
    await click(158, 329);  // the first video's download
    await page.waitForTimeout(3000);
    await click(228, 216);  // now stored: played from the browser's storage
    await playsThrough('stored');
    await page.waitForTimeout(500);
    assert.equal(await page.evaluate(() => window.cantaluzScene()), 'Videos');
  } finally {
    await context.close();
  }
});

// ---- offline and installable ----

test('the page is installable and starts offline from its cache', async () => {
  const profile = fs.mkdtempSync(path.join(work, 'profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, args: flags, viewport: { width: 1024, height: 768 },
  });
  try {
    const page = context.pages()[0] ?? await context.newPage();
    await page.goto(pageUrl());
    await waitForScene(page, 'Main');
    await page.evaluate(() => navigator.serviceWorker.ready);
    // Once the worker controls the page, each asset is kept as it is fetched.
    await page.reload();
    await waitForScene(page, 'Main');
    assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'the service worker controls the page');
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], 'Chromium finds the page installable');
    await context.setOffline(true);
    const failed = [];
    page.on('requestfailed', (r) => failed.push(r.url()));
    await page.reload();
    await waitForScene(page, 'Main');
    await page.screenshot({ path: path.join(work, 'offline-main.png') });
    assert.deepEqual(failed, [], 'nothing the page needed was missing offline');
  } finally {
    await context.close();
  }
});

// ---- stored videos ----

test('a downloaded video stays stored across a reload, and its deletion too', async () => {
  const { context, page } = await freshPage();
  const toVideos = 'wait 1\ntap tag:Level1\nwait 1.5\ntap @MenuSceneController.containerMenuItems#1\nwait 2.5\nexpect scene Videos\n';
  const item = '@VideosSceneController.scrollContainer#0';
  const run = async (name, body) => {
    const { status, lines } = await runScript(page, stageScript(name, toVideos + body));
    assert.equal(status, 0, `${name}:\n${lines.slice(-15).join('\n')}`);
  };
  try {
    await run('store_download.txt', `tap ${item}/@VideoItemController.containerDescargar\nwait 0.25\nsleep 3\n` +
      `expect field ${item} VideoItemController.isDownloaded true\n`);
    await run('store_kept.txt', `expect field ${item} VideoItemController.isDownloaded true\n` +
      `expect active ${item}/@VideoItemController.containerDescargar false\n` +
      `mark\ntap DeleteMode/Button\nwait 0.3\ntap ${item}/@VideoItemController.btnBorrar\nwait 0.3\n` +
      'expect log "Borrando video: video1_1.mp4"\n');
    // After a reload the deleted video is still gone.
    await run('store_deleted.txt', `expect field ${item} VideoItemController.isDownloaded false\n`);
  } finally {
    await context.close();
  }
});
