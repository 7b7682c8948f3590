// The served site (build-web/site through scripts/serve.py) as an installed game meets it:
// installable, started again with the server gone, and replaced whole by a new build.
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { appDir, launch, phone, root, started, until } from './harness.mjs';

const siteDir = process.env.QV_WEB_SITE || path.join(root, 'build-web/site');

// scripts/serve.py on a free port, by default of the loopback address (a secure context, like
// HTTPS); resolves with the first address it prints for `scheme`.
async function serveSite(dir, { bind = '127.0.0.1', scheme = 'http', args = [] } = {}) {
  const child = spawn('python3', [path.join(root, 'scripts/serve.py'), dir, '--bind', bind, '--port', '0', '--quiet', ...args],
                      { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(new RegExp(`${scheme}://[^/\\s]+`));
      if (m) resolve(m[0]);
    });
    child.on('exit', (code) => reject(new Error(`serve.py ended (${code}): ${out}`)));
  });
  return { url, close: () => child.kill() };
}

// The site from the linked page, as the build makes it (uncompressed: the worker is the point).
function makeSite(out, web) {
  execFileSync('python3', [path.join(root, 'app/web/site.py'), '--app', appDir, '--web', web,
                           '--icons', path.join(appDir, 'web/icons'), '--out', out, '--no-compress']);
}

const workerReady = (page) => page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
const caches = (page) => page.evaluate(() => caches.keys());

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

describe('the served site', () => {
  test('is installable, and with the server gone starts from its cache with the saved progress', async (t) => {
    const server = await serveSite(siteDir);
    t.after(() => server.close());
    // Chromium installs nothing from a private window, which every other context is.
    const page = await browser.defaultBrowserContext().newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.setViewport(phone);
    const encodings = {};
    page.on('response', (r) => { encodings[new URL(r.url()).pathname] = r.headers()['content-encoding']; });
    await page.goto(`${server.url}/quorvant.html?arg=--pref&arg=Coins=4321`);
    await started(page);
    await workerReady(page);
    for (const file of ['/quorvant.html', '/quorvant.js', '/quorvant.wasm', '/quorvant.data'])
      assert.match(encodings[file] ?? 'none', /^(br|gzip)$/, `${file} arrives compressed`);

    const cdp = await page.createCDPSession();
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, [], 'the manifest reads cleanly');
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], 'Chromium offers to install it');
    // Each icon is a picture of the size the manifest says.
    const sizes = await page.evaluate(async (icons) => Promise.all(icons.map(async (i) => {
      const b = await createImageBitmap(await (await fetch(i.src)).blob());
      return [i.sizes, `${b.width}x${b.height}`];
    })), JSON.parse(manifest.data).icons);
    assert.ok(sizes.some(([s]) => s === '512x512'), 'a large icon for the splash screen');
    for (const [declared, drawn] of sizes) assert.equal(drawn, declared);

    await until(page, 'the coins saved', (s) => s.keys.Coins === 4321 && !s.pending);
    await page.waitForFunction(() => !Module.qvSyncBusy(), { polling: 20, timeout: 10000 });

    server.close();
    await page.setOfflineMode(true);
    // A plain start, without the command line that set the coins.
    await page.goto(`${server.url}/quorvant.html`);
    await started(page);
    const s = await until(page, 'the menu', (x) => x.scene === 'MainMenu');
    assert.equal(s.keys.Coins, 4321);
    assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('a new build served replaces the cached one on the next start', async (t) => {
    const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvant-site-'));
    t.after(() => fs.rmSync(tmp, { recursive: true, force: true }));
    const web = path.join(tmp, 'web'), out = path.join(tmp, 'site');
    fs.cpSync(path.join(root, 'app/web'), web, { recursive: true });
    makeSite(out, web);
    const server = await serveSite(out);
    t.after(() => server.close());
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(`${server.url}/quorvant.html`);
    await started(page);
    await workerReady(page);
    const [first] = await caches(page);

    fs.appendFileSync(path.join(web, 'quorvant-page.js'), '\nwindow.qvBuildMark = 2;\n');
    makeSite(out, web);
    const next = 'quorvant-' + fs.readFileSync(path.join(out, 'build.txt'), 'utf8').trim();
    assert.notEqual(next, first);
    // This start still runs the cached build while the new one is fetched beside it.
    await page.reload();
    await started(page);
    assert.equal(await page.evaluate(() => window.qvBuildMark), undefined);
    await page.waitForFunction((n) => caches.keys().then((k) => k.length === 1 && k[0] === n), { timeout: 30000, polling: 200 }, next);
    await page.reload();
    await started(page);
    assert.equal(await page.evaluate(() => window.qvBuildMark), 2);
    await context.close();
  });

  // What a phone on the same network meets: over HTTP no tilt events and no secure context; over
  // HTTPS, even with the warning accepted, both.
  const lanAddress = os.networkInterfaces() && Object.values(os.networkInterfaces()).flat()
    .find((i) => i.family === 'IPv4' && !i.internal)?.address;
  test('at this machine\'s network address only HTTPS makes a secure page', { skip: !lanAddress && 'no network address' }, async (t) => {
    const certs = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvant-cert-'));
    t.after(() => fs.rmSync(certs, { recursive: true, force: true }));
    const https = await serveSite(siteDir, { bind: lanAddress, scheme: 'https', args: ['--https-port', '0', '--cert-dir', certs] });
    t.after(() => https.close());
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const cdp = await page.createCDPSession();
    const secure = async (url) => {
      await page.goto(`${url}/quorvant.html`);
      return page.evaluate(() => [window.isSecureContext, typeof DeviceOrientationEvent !== 'undefined']);
    };
    await cdp.send('Security.setIgnoreCertificateErrors', { ignore: true });
    try {
      assert.deepEqual(await secure(https.url), [true, true]);
    } finally {
      await cdp.send('Security.setIgnoreCertificateErrors', { ignore: false });
    }
    const http = await serveSite(siteDir, { bind: lanAddress });
    t.after(() => http.close());
    assert.deepEqual(await secure(http.url), [false, false]);
    await context.close();
  });
});
