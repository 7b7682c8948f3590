// The browser's frame set-up is the desktop's: the same rainy still from both builds, and on a
// dense phone screen the canvas and its 3D view held to the quality's pixel ratio.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { promisify } from 'node:util';

import { launch, openGame, root, serve, until } from './harness.mjs';

const desktopExe = process.env.QV_DESKTOP_EXE || path.join(root, 'build/app/quorvant');
// 800x360 CSS px at ratio 3: a mid-range phone held landscape.
const densePhone = { width: 800, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

let server, browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

// The golden-image tool's measure: pixels off by more than `channel` in any channel, and the
// mean channel error, of two same-sized PNGs decoded in the page.
async function compare(page, pngA, pngB, channel = 24) {
  return page.evaluate(async (a, b, channel) => {
    const load = (b64) => new Promise((res, rej) => {
      const img = new Image();
      img.onload = () => res(img);
      img.onerror = rej;
      img.src = 'data:image/png;base64,' + b64;
    });
    const pixels = (img) => {
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, c.width, c.height).data;
    };
    const [ia, ib] = await Promise.all([load(a), load(b)]);
    if (ia.width !== ib.width || ia.height !== ib.height) return { share: 1, mean: 255 };
    const pa = pixels(ia), pb = pixels(ib);
    let differ = 0, total = 0;
    for (let i = 0; i < pa.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; k++) {
        const d = Math.abs(pa[i + k] - pb[i + k]);
        total += d;
        worst = Math.max(worst, d);
      }
      if (worst > channel) differ++;
    }
    const n = pa.length / 4;
    return { share: differ / n, mean: total / (n * 3) };
  }, pngA.toString('base64'), pngB.toString('base64'), channel);
}

// The browser's still: the same fixed steps as the desktop's, read from the page's files.
async function browserStill(args, viewport) {
  const context = await browser.createBrowserContext();
  const page = await openGame(context, server, {
    args: [...args, '--shot', '/tmp/still.png', '--window-size', `${viewport.width}x${viewport.height}`], viewport });
  await page.waitForFunction(() => Module.qvShot, { timeout: 240000, polling: 200 });
  assert.deepEqual(await page.evaluate(() => Module.qvShot), { ok: true });
  const png = Buffer.from(await page.evaluate(() => Array.from(FS.readFile('/tmp/still.png'))));
  return { page, context, png };
}

async function desktopStill(args, size) {
  assert.ok(fs.existsSync(desktopExe), `${desktopExe}: build the desktop game first (scripts/setup.sh build)`);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qv-still-'));
  const file = path.join(dir, 'still.png');
  await promisify(execFile)(path.join(root, 'scripts/with-display.sh'),
    [desktopExe, ...args, '--shot', file, '--window-size', `${size.width}x${size.height}`, '--data-dir', dir],
    { timeout: 120000, env: { ...process.env, LC_ALL: 'C.UTF-8' } });
  const png = fs.readFileSync(file);
  fs.rmSync(dir, { recursive: true, force: true });
  return png;
}

describe('one frame path', () => {
  test('a rainy still in the browser is the desktop\'s: rain, splashes and shadows at high', async () => {
    const size = { width: 640, height: 360 };
    const scene = ['--level', '2', '--weather', 'rain', '--frames', '300'];
    // The desktop's stills are taken while the browser takes its own.
    const desktopHigh = desktopStill([...scene, '--quality', 'high'], size);
    const desktopLow = desktopStill([...scene, '--quality', 'low'], size);
    const { page, context, png } = await browserStill([...scene, '--quality', 'high'], size);
    const desktop = await desktopHigh;
    if (process.env.QV_KEEP_STILLS) {
      fs.writeFileSync(path.join(process.env.QV_KEEP_STILLS, 'rain-desktop.png'), desktop);
      fs.writeFileSync(path.join(process.env.QV_KEEP_STILLS, 'rain-browser.png'), png);
    }
    // The golden tool's channel bar; a looser share and mean, as two software rasterisers edge
    // hair-thin streaks and their wet-road reflections a pixel apart.
    const within = (c) => c.share <= 0.04 && c.mean <= 3;
    const say = (c) => `${(c.share * 100).toFixed(2)}% of pixels, mean ${c.mean.toFixed(2)}`;
    const same = await compare(page, desktop, png);
    assert.ok(within(same), `the browser's still differs from the desktop's: ${say(same)}`);
    // The bar tells the qualities apart: low draws sparser rain, no splashes, blob shadows only.
    const low = await compare(page, await desktopLow, png);
    assert.ok(!within(low), `the desktop's low still passes for the browser's high: ${say(low)}`);
    // The still's own report comes on the error console, as the game's log does on stderr.
    assert.deepEqual(page.errors.filter((e) => !e.startsWith('quorvant: --shot: /tmp/still.png at frame 300')), []);
    await context.close();
  });

  test('on a ratio-3 phone the canvas and the 3D view are held to the quality\'s ratio', async () => {
    // {chosen quality and frame cap, what is in force, the canvas, the 3D view's ceiling share of it}
    const cases = [['auto', 60, 'low (auto), cap 60', [800, 360], 0.5],
                   ['medium', 30, 'medium, cap 30', [1200, 540], 0.75],
                   ['high', 60, 'high, cap 60', [1600, 720], 1]];
    for (const [chosen, cap, shown, canvas, share] of cases) {
      const context = await browser.createBrowserContext();
      const page = await openGame(context, server, {
        args: ['--level', '1', '--quality', chosen, '--pref', `FrameCap=${cap}`], viewport: densePhone });
      const s = await until(page, `level 1 at ${chosen}`, (st) => st.scene === 'Level1' && st.quality !== undefined);
      assert.equal(s.phone, true, 'a touch screen 360 px high is a phone');
      assert.equal(s.quality, shown);
      assert.deepEqual(s.canvas, canvas, 'the compositor stretches the canvas, HUD and all, over the page');
      // The governor may have stepped down since; never above the ceiling.
      assert.ok(s.viewScale <= share + 1e-4 && s.viewScale >= share * 0.5, `${chosen}: view scale ${s.viewScale}`);
      assert.deepEqual(page.errors, []);
      await context.close();
    }
  });
});
