// Web build figures: download size, time to the first menu frame, frame times in level 1 on
// software WebGL. Prints a report (scripts/bench-web.sh writes it to bench/results/web.txt).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { appDir, desktop, launch, openGame, serve, until } from './harness.mjs';

const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
const pct = (xs, p) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(p * s.length))]; };
const out = [];

let total = 0;
for (const f of ['quorvant.wasm', 'quorvant.data', 'quorvant.js', 'quorvant.html']) {
  const raw = fs.readFileSync(path.join(appDir, f));
  const gz = zlib.gzipSync(raw, { level: 9 }).length;
  if (f.endsWith('.wasm') || f.endsWith('.data')) total += gz;
  out.push(`${f.padEnd(17)}${mb(raw.length).padStart(10)} raw, ${mb(gz).padStart(9)} gzip`);
}
out.push(`download:        ${mb(total)} gzip (wasm + data)   (budget <= 12 MB)`);

const server = await serve();
const browser = await launch();
const firsts = [];
for (let i = 0; i < 5; i++) {
  const context = await browser.createBrowserContext();
  const page = await openGame(context, server);
  firsts.push(await page.evaluate(() => Module.qvFirstFrameMs));
  await context.close();
}
out.push(`first menu frame: median ${(pct(firsts, 0.5) / 1000).toFixed(2)} s, worst ${(Math.max(...firsts) / 1000).toFixed(2)} s ` +
         `after navigation, 5 fresh loads   (budget <= 3 s)`);

const context = await browser.createBrowserContext();
const page = await openGame(context, server, { args: ['--level', '1', '--autopilot'], viewport: desktop });
await until(page, 'level 1 under way', (s) => s.scene === 'Level1' && s.time > 5, 60000);
const f0 = await page.evaluate(() => Module.qvFrames), t0 = Date.now();
await new Promise((r) => setTimeout(r, 15000));
const f1 = await page.evaluate(() => Module.qvFrames), t1 = Date.now();
const work = await page.evaluate(() => Module.qvFrameWorkMs.slice(-Math.min(600, Module.qvFrames)));
const renderer = await page.evaluate(() => {
  const gl = document.createElement('canvas').getContext('webgl2');
  const ext = gl && gl.getExtension('WEBGL_debug_renderer_info');
  return gl ? (ext ? gl.getParameter(ext.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER)) : 'none';
});
await context.close();
out.push(`webgl:           ${renderer}`);
out.push(`level 1 page:    ${((f1 - f0) / ((t1 - t0) / 1000)).toFixed(1)} frames/s over 15 s, autopilot driving, 1280x720`);
out.push(`frame work:      median ${pct(work, 0.5).toFixed(2)} ms, p99 ${pct(work, 0.99).toFixed(2)} ms ` +
         `(game frame + WebGL calls, ${work.length} frames)`);
await browser.close();
server.close();
console.log(out.join('\n'));
