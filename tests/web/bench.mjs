// Web build figures on an emulated mid-range phone: the compressed download, time to the first
// menu frame over a slow link, and level 1's frame rate and game clock with the CPU slowed.
// Prints a report (scripts/bench-web.sh writes it to bench/results/web.txt).
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

import { appDir, launch, until } from './harness.mjs';

const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
const pct = (xs, p) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(p * s.length))]; };
const out = [];

// 800x360 CSS px at ratio 3, touch; the CPU 4x slower; 10 Mbit/s each way, 60 ms latency.
const phone = { width: 800, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const cpuSlowdown = 4;
const link = { offline: false, latency: 60, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 };
out.push(`conditions:      ${phone.width}x${phone.height} CSS px at ratio ${phone.deviceScaleFactor}, touch; CPU ${cpuSlowdown}x slower; ` +
         `${link.downloadThroughput * 8 / 1e6} Mbit/s, ${link.latency} ms link`);

// Every file the page loads, compressed as a server would send it.
const files = {};
const sums = { raw: 0, gzip: 0, br: 0 };
for (const f of ['quorvant.html', 'quorvant.js', 'quorvant-page.js', 'quorvant.wasm', 'quorvant.data']) {
  const file = path.join(appDir, f);
  if (!fs.existsSync(file)) continue;
  const raw = fs.readFileSync(file);
  const gzip = zlib.gzipSync(raw, { level: 9 });
  const br = zlib.brotliCompressSync(raw, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
                                                     [zlib.constants.BROTLI_PARAM_SIZE_HINT]: raw.length } });
  files['/' + f] = { raw, gzip, br };
  sums.raw += raw.length, sums.gzip += gzip.length, sums.br += br.length;
  out.push(`${f.padEnd(17)}${mb(raw.length).padStart(9)} raw, ${mb(gzip.length).padStart(8)} gzip, ${mb(br.length).padStart(8)} brotli`);
}
out.push(`download:        ${mb(sums.br)} brotli, ${mb(sums.gzip)} gzip, ${mb(sums.raw)} raw, every file   (target <= 2 MB compressed)`);

// Serves Brotli where the browser takes it, else gzip, as production would.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = await new Promise((resolve) => {
  const s = http.createServer((req, res) => {
    const f = files[new URL(req.url, 'http://x').pathname];
    if (!f) { res.writeHead(404).end(); return; }
    const br = /\bbr\b/.test(req.headers['accept-encoding'] || '');
    res.writeHead(200, { 'Content-Type': types[path.extname(req.url.split('?')[0])] || 'application/octet-stream',
                         'Content-Encoding': br ? 'br' : 'gzip', 'Cache-Control': 'no-store' });
    res.end(br ? f.br : f.gzip);
  });
  s.listen(0, '127.0.0.1', () => resolve({ url: `http://127.0.0.1:${s.address().port}`, close: () => s.close() }));
});

const browser = await launch();
async function phonePage(args = [], viewport = phone) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpuSlowdown });
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', link);
  await page.setViewport(viewport);
  // Start-up's steps for the report: the game compiled and instantiated, its main loop asked for.
  await page.evaluateOnNewDocument(() => {
    window.qvStartup = {};
    const stream = WebAssembly.instantiateStreaming;
    WebAssembly.instantiateStreaming = function (...args) {
      return stream.apply(this, args).then((r) => { qvStartup.instantiated = performance.now(); return r; });
    };
    const raf = window.requestAnimationFrame;
    window.requestAnimationFrame = function (f) {
      qvStartup.mainLoop ??= performance.now();
      return raf.call(this, f);
    };
  });
  const query = args.map((a) => 'arg=' + encodeURIComponent(a)).join('&');
  await page.goto(`${server.url}/quorvant.html${query ? '?' + query : ''}`);
  await page.waitForFunction(() => window.Module && Module.qvFrames > 0, { timeout: 120000, polling: 50 });
  return { context, page };
}

// When the last file was in, beside the first frame: what the link costs and what start-up does.
// QV_BENCH_STARTUP_LOADS=N measures only this, over N loads.
const startupOnly = Number(process.env.QV_BENCH_STARTUP_LOADS || 0);
const loads = startupOnly || 3;
const firsts = [], loaded = [], instantiated = [], mainLoop = [];
for (let i = 0; i < loads; i++) {
  const { context, page } = await phonePage();
  firsts.push(await page.evaluate(() => Module.qvFirstFrameMs));
  loaded.push(await page.evaluate(() => Math.max(...performance.getEntriesByType('resource').map((e) => e.responseEnd))));
  instantiated.push(await page.evaluate(() => qvStartup.instantiated ?? NaN));
  mainLoop.push(await page.evaluate(() => qvStartup.mainLoop ?? NaN));
  await context.close();
}
const s = (ms) => (ms / 1000).toFixed(2) + ' s';
out.push(`first menu frame: median ${s(pct(firsts, 0.5))}, worst ${s(Math.max(...firsts))} after navigation, ${loads} fresh loads ` +
         `(last file in at median ${s(pct(loaded, 0.5))}, game instantiated ${s(pct(instantiated, 0.5))}, ` +
         `main() done ${s(pct(mainLoop, 0.5))})   (target <= 2 s)`);
if (startupOnly) {
  await browser.close();
  server.close();
  console.log(out.join('\n'));
  process.exit(0);
}

// The same phone at ratio 1 as well: what the full-density canvas (HUD and text) costs here.
for (const [quality, ratio] of [['low', 3], ['medium', 3], ['low', 1]]) {
  const { context, page } = await phonePage(['--level', '1', '--autopilot', '--quality', quality],
                                            { ...phone, deviceScaleFactor: ratio });
  await until(page, 'level 1 under way', (s) => s.scene === 'Level1' && s.time > 5, 180000);
  const sample = () => page.evaluate(() => ({ frames: Module.qvFrames, now: performance.now(), s: Module.qvState() }));
  const a = await sample();
  await new Promise((r) => setTimeout(r, 15000));
  const b = await sample();
  const seconds = (b.now - a.now) / 1000;
  const work = await page.evaluate(() => Module.qvFrameWorkMs.slice(-Math.min(600, Module.qvFrames)));
  const view = b.s.canvas.map((n) => Math.round(n * b.s.viewScale)).join('x');
  out.push(`level 1 ${(quality + ' @' + ratio).padEnd(9)} ${((b.frames - a.frames) / seconds).toFixed(1)} frames/s, game clock ` +
           `${((b.s.time - a.s.time) / seconds).toFixed(2)}x real time over ${seconds.toFixed(0)} s, autopilot; ` +
           `${b.s.quality}, 3D view ${view} of ${b.s.canvas.join('x')}; frame work median ${pct(work, 0.5).toFixed(1)} ms, ` +
           `p99 ${pct(work, 0.99).toFixed(1)} ms`);
  await context.close();
}
out.push('targets:         level 1 at low >= 30 frames/s with the game clock at 1.00x real time');

const { context, page } = await phonePage();
const renderer = await page.evaluate(() => {
  const gl = document.createElement('canvas').getContext('webgl2');
  const ext = gl && gl.getExtension('WEBGL_debug_renderer_info');
  return gl ? (ext ? gl.getParameter(ext.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER)) : 'none';
});
await context.close();
out.push(`webgl:           ${renderer}`);
await browser.close();
server.close();
console.log(out.join('\n'));
