// What the browser tests share: a static server for the built page, headless Chromium from
// Debian with software WebGL 2, and ways to read the game's state and wait on it.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const appDir = process.env.QV_WEB_APP || path.join(root, 'build-web/app');
export const referenceDir = path.join(here, 'reference');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png' };

export function serve(dir = appDir) {
  const server = http.createServer((req, res) => {
    const file = path.join(dir, path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)));
    if (!file.startsWith(dir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    resolve({ url: `http://127.0.0.1:${server.address().port}`, close: () => server.close() });
  }));
}

export function launch() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // Root in CI needs --no-sandbox; SwiftShader is Chromium's own software GL, as on a machine
    // without a GPU.
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--disable-dev-shm-usage'],
  });
}

export const desktop = { width: 1280, height: 720 };
export const phone = { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 1 };

// A fresh page in its own browser context (its own IndexedDB), started at the first game frame.
export async function openGame(context, server, { args = [], viewport = desktop } = {}) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.errors = errors;
  await page.setViewport(viewport);
  const query = args.map((a) => 'arg=' + encodeURIComponent(a)).join('&');
  await page.goto(`${server.url}/quorvant.html${query ? '?' + query : ''}`);
  await started(page);
  return page;
}

export async function started(page, timeout = 30000) {
  await page.waitForFunction(() => window.Module && Module.qvFrames > 0, { timeout, polling: 50 });
}

export const state = (page) => page.evaluate(() => Module.qvState());

// A live UI element by name, in CSS px: its rectangle, where a finger presses it, its text size.
export const find = (page, name) =>
  page.evaluate((n) => JSON.parse(Module.ccall('qv_find', 'string', ['string'], [n])), name);
export async function centre(page, name) {
  const f = await find(page, name);
  if (!f) throw new Error(`${name} is not on the screen`);
  return [f.rect.x + f.rect.w / 2, f.rect.y + f.rect.h / 2];
}

// Polls the game's state until `pred` holds; fails with the last state seen.
export async function until(page, what, pred, timeout = 30000) {
  const end = Date.now() + timeout;
  let s;
  while (Date.now() < end) {
    s = await state(page);
    if (pred(s)) return s;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(s)}`);
}

// Game time passes at the page's own pace; waits until `seconds` more of it have gone by.
export async function gameSeconds(page, seconds, timeout = 30000) {
  const t0 = (await state(page)).time;
  return until(page, `${seconds} s of game time`, (s) => s.time >= t0 + seconds, timeout);
}

// Share of pixels that differ by more than `threshold` in any channel, compared in the page.
export async function pixelDifference(page, pngA, pngB, threshold = 48) {
  return page.evaluate(async (a, b, threshold) => {
    const load = (b64) => new Promise((res, rej) => {
      const img = new Image();
      img.onload = () => res(img);
      img.onerror = rej;
      img.src = 'data:image/png;base64,' + b64;
    });
    const [ia, ib] = await Promise.all([load(a), load(b)]);
    if (ia.width !== ib.width || ia.height !== ib.height) return 1;
    const pixels = (img) => {
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, c.width, c.height).data;
    };
    const pa = pixels(ia), pb = pixels(ib);
    let differ = 0;
    for (let i = 0; i < pa.length; i += 4)
      if (Math.abs(pa[i] - pb[i]) > threshold || Math.abs(pa[i + 1] - pb[i + 1]) > threshold ||
          Math.abs(pa[i + 2] - pb[i + 2]) > threshold) differ++;
    return differ / (pa.length / 4);
  }, pngA.toString('base64'), pngB.toString('base64'), threshold);
}
