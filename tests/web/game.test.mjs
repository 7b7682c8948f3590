// The web build in headless Chromium: the menu as a player sees it, level 1 started by taps and
// won by the autopilot, saved coins through a reload, two fingers on the driving controls, sharing.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { centre, desktop, gameSeconds, launch, openGame, phone, pixelDifference, referenceDir, serve, started,
         state, until } from './harness.mjs';

let server, browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

// Menu taps, in 1280x720 canvas units (the desktop viewport is exactly that).
const PLAY = [1044, 400], SELECT_BUS = [820, 640], LEVEL_1 = [228, 186];
// The full-screen advert's close button (top right).
const CLOSE_ADVERT = [1220, 50];

describe('languages', () => {
  test('a French browser gets the French texts from the page\'s catalogues', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    // The C library's LANG comes from the browser's first language.
    await page.evaluateOnNewDocument(() => Object.defineProperty(navigator, 'languages', { get: () => ['fr-FR'] }));
    await page.setViewport(desktop);
    await page.goto(`${server.url}/quorvant.html`);
    await started(page);
    const s = await state(page);
    assert.equal(s.language, 'fr');
    assert.equal(s.playCaption, 'JOUER');
    await context.close();
  });
});

describe('main menu', () => {
  test('renders like the reference picture, with no page errors', async () => {
    const context = await browser.createBrowserContext();
    const page = await openGame(context, server);
    await until(page, 'the menu scene', (s) => s.scene === 'MainMenu');
    await gameSeconds(page, 7);  // past the loading phase
    const shot = await page.screenshot();
    const reference = path.join(referenceDir, 'menu.png');
    if (process.env.QV_UPDATE_REFERENCE === '1') fs.writeFileSync(reference, shot);
    const diff = await pixelDifference(page, shot, fs.readFileSync(reference));
    assert.ok(diff < 0.04, `menu differs from the reference in ${(diff * 100).toFixed(2)}% of pixels`);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('the settings panel hands over the usage log', async () => {
    const context = await browser.createBrowserContext();
    const page = await openGame(context, server);
    await until(page, 'the menu scene', (s) => s.scene === 'MainMenu');
    await gameSeconds(page, 6.5);
    await page.mouse.click(...await centre(page, 'SettingsButton'));
    await gameSeconds(page, 0.5);
    await page.mouse.click(...await centre(page, 'SettingsUsageLog'));
    const file = await page.waitForFunction(() => Module.qvLastFile, { timeout: 10000, polling: 100 }).then((h) => h.jsonValue());
    assert.equal(file.name, 'quorvant-events.jsonl');
    assert.ok(file.size > 0);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('a phone held upright is asked to rotate; held landscape it is not', async () => {
    const context = await browser.createBrowserContext();
    const page = await openGame(context, server, { viewport: { ...phone, width: 390, height: 844 } });
    const shown = () => page.$eval('#rotate', (e) => getComputedStyle(e).display !== 'none');
    assert.equal(await shown(), true);
    await page.setViewport(phone);
    assert.equal(await shown(), false);
    await context.close();
  });
});

describe('phone page', () => {
  test('the first tap goes full screen; tilt, once allowed, follows the device orientation', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(e.message));
    // A browser that gives tilt without asking (those that ask are in phone.test.mjs).
    await page.evaluateOnNewDocument(() => {
      if (typeof DeviceOrientationEvent !== 'undefined') DeviceOrientationEvent.requestPermission = undefined;
    });
    await page.setViewport(phone);
    await page.goto(`${server.url}/quorvant.html`);
    await started(page);
    assert.equal((await state(page)).tiltSensor, false, 'no tilt before any orientation event');
    await page.touchscreen.tap(10, 200);
    await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
    const lean = async (beta) => {
      await page.evaluate((b) => window.dispatchEvent(new DeviceOrientationEvent('deviceorientation', { alpha: 0, beta: b, gamma: 0 })), beta);
      await gameSeconds(page, 0.1);
      return state(page);
    };
    // Full lock at half a g along the long axis: sin(beta) = 1/4 for half of it.
    const half = await lean(Math.asin(0.25) * 180 / Math.PI);
    assert.equal(half.tiltSensor, true);
    assert.ok(Math.abs(half.tilt - 0.5) < 0.01, `tilt ${half.tilt}`);
    assert.ok(Math.abs((await lean(-60)).tilt + 1) < 1e-6, 'beyond full lock it stays at full lock');
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});

describe('level 1 in the page', () => {
  test('taps start it, the autopilot wins it, and the coins survive a reload', async () => {
    const context = await browser.createBrowserContext();
    const page = await openGame(context, server, { args: ['--autopilot'] });
    await until(page, 'the menu scene', (s) => s.scene === 'MainMenu');
    await gameSeconds(page, 6.5);
    const before = (await state(page)).keys.Coins ?? 0;
    for (const [x, y] of [PLAY, SELECT_BUS]) {
      await page.mouse.click(x, y);
      await gameSeconds(page, 1.2);
    }
    await page.mouse.click(...LEVEL_1);
    await until(page, 'the level scene', (s) => s.scene === 'Level1');
    // The interstitial that comes with the choice holds the level's clock until it is closed.
    await page.mouse.click(...CLOSE_ADVERT);
    await gameSeconds(page, 1.2);
    // Sound is allowed once the page has had a gesture.
    assert.equal(await page.evaluate(() => Module.qvAudioContext?.state), 'running');

    const won = await until(page, 'the autopilot to win level 1', (s) => s.won || s.failed, 240000);
    assert.equal(won.failed, false, 'the autopilot lost level 1');
    const coins = (await until(page, 'the reward saved', (s) => !s.pending && (s.keys.Coins ?? 0) > before)).keys.Coins;
    // Once the frame's commit has synced, a reload loses nothing.
    await page.waitForFunction(() => !Module.qvSyncBusy(), { polling: 20, timeout: 10000 });
    await page.reload();
    await started(page);
    assert.equal((await state(page)).keys.Coins, coins);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('two fingers hold gas and steering at once on a phone, and SHARE hands over the picture', async () => {
    const context = await browser.createBrowserContext();
    const page = await openGame(context, server, { args: ['--level', '1'], viewport: phone });
    // The level's panel takes taps once it has finished opening.
    await until(page, 'the level scene', (s) => s.scene === 'Level1' && s.time > 5);
    // The first tap closes the "How to drive" panel and turns sound on.
    await page.touchscreen.tap(...await centre(page, 'TutorialCloseBtn'));
    await gameSeconds(page, 0.5);
    assert.equal(await page.evaluate(() => Module.qvAudioContext?.state), 'running');
    const gas = await page.touchscreen.touchStart(...await centre(page, 'GasBtn'));
    const steer = await page.touchscreen.touchStart(...await centre(page, 'SteerRightBtn'));
    const held = await until(page, 'both buttons held and the bus moving',
                             (s) => s.pressed.includes('GasBtn') && s.pressed.includes('SteerRightBtn') && s.speedKmh > 3);
    assert.ok(held.speedKmh > 3);
    await gas.end();
    await steer.end();
    await until(page, 'the buttons released', (s) => s.pressed.length === 0);

    // SHARE hands the picture to the share sheet, or downloads it where there is none.
    await page.touchscreen.tap(...await centre(page, 'ShareBtn'));
    const shared = await page.waitForFunction(() => Module.qvLastFile, { timeout: 20000, polling: 100 })
      .then((h) => h.jsonValue());
    assert.match(shared.name, /\.png$/);
    assert.ok(shared.size > 10000, `a ${shared.size}-byte picture`);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});

describe('saved progress in the page', () => {
  test('a save IndexedDB refuses is told and retried, and lands once storage is back', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    // Every write refused from the start, as a full quota or private mode would.
    await page.evaluateOnNewDocument(() => {
      window.qvRefuseStorage = true;
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        if (window.qvRefuseStorage) throw new DOMException('storage full', 'QuotaExceededError');
        return put.apply(this, args);
      };
    });
    await page.setViewport(desktop);
    await page.goto(`${server.url}/quorvant.html?arg=--pref&arg=Coins%3D777`);
    await started(page);
    const told = await until(page, 'the save notice', (s) => s.notice !== '');
    assert.equal(told.notice, 'progress cannot be saved: browser storage refused');
    assert.equal(told.keys.Coins, 777);
    const failures = await page.evaluate(() => Module.qvSyncFailures);
    await page.waitForFunction((n) => Module.qvSyncFailures > n, { polling: 50, timeout: 10000 }, failures);
    // Storage back: the next retry lands without any new key, and the notice goes.
    await page.evaluate(() => { window.qvRefuseStorage = false; });
    await until(page, 'the notice to clear', (s) => s.notice === '', 40000);
    await page.waitForFunction(() => !Module.qvSyncBusy(), { polling: 20, timeout: 10000 });
    // The reload reads what landed (the new page refuses writes again, not reads).
    await page.goto(`${server.url}/quorvant.html`);
    await started(page);
    assert.equal((await state(page)).keys.Coins, 777);
    await context.close();
  });

  test('a page going away syncs at once', async () => {
    const context = await browser.createBrowserContext();
    const page = await openGame(context, server, { args: ['--pref', 'Coins=555'] });
    await page.waitForFunction(() => !Module.qvSyncBusy(), { polling: 20, timeout: 10000 });
    const syncs = await page.evaluate(() => Module.qvSyncs);
    await page.evaluate(() => window.dispatchEvent(new Event('pagehide')));
    await page.waitForFunction((n) => Module.qvSyncs > n, { polling: 20, timeout: 5000 }, syncs);
    await context.close();
  });
});
