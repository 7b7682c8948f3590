// The page on a phone (800x360 CSS px at ratio 3, touch, and held upright): the HUD at the
// screen's edges at 20:9 and 4:3 with a finger's reach and readable text, the tilt permission
// asked from the game's own button only in tilt mode, the page's words in the player's
// language, no Quit, and the game held behind the rotate notice.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { centre, find, gameSeconds, launch, openGame, serve, started, state, until } from './harness.mjs';

const wide = { width: 800, height: 360, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };  // 20:9
const square = { width: 640, height: 480, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };  // 4:3
const upright = { ...wide, width: 360, height: 800 };
const shots = process.env.QV_WEB_SHOTS;  // a folder: the tests leave their pictures there

let server, browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

async function inLevel(context, viewport, setup) {
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  if (setup) await page.evaluateOnNewDocument(setup);
  await page.setViewport(viewport);
  await page.goto(`${server.url}/quorvant.html?arg=--level&arg=2`);
  await started(page, 60000);
  // Software WebGL at ratio 3 is slow: the loading panel's 4 s may take a minute.
  await until(page, 'the level past its loading', (s) => s.scene === 'Level1' && s.time > 4.5, 180000);
  return page;
}

// A few frames drawn at the page's new size.
async function redrawn(page) {
  const n = await page.evaluate(() => Module.qvFrames);
  await page.waitForFunction((k) => Module.qvFrames >= k + 3, { timeout: 30000, polling: 50 }, n);
}

async function expectPhoneLayout(page, name, viewport) {
  if (shots) fs.writeFileSync(path.join(shots, `phone-${name.replace(':', 'x')}.png`), await page.screenshot());
  const scale = Math.min(viewport.width / 1280, viewport.height / 720);
  const pause = await find(page, 'PauseBtn'), gas = await find(page, 'GasBtn');
  // Where the canvas design puts them from the corners, whatever the shape.
  assert.ok(Math.abs(pause.rect.x - 50 * scale) < 1, `${name}: pause ${JSON.stringify(pause.rect)}`);
  assert.ok(Math.abs(viewport.width - (gas.rect.x + gas.rect.w) - 36 * scale) < 1, `${name}: gas ${JSON.stringify(gas.rect)}`);
  assert.ok(Math.abs(viewport.height - (gas.rect.y + gas.rect.h) - 36 * scale) < 1, `${name}: gas`);
  for (const control of ['PauseBtn', 'CameraBtn', 'ShareBtn', 'GasBtn', 'BrakeBtn', 'HandbrakeBtn', 'HornBtn',
                         'SteerLeftBtn', 'ForwardBtn', 'ReverseBtn', 'RouteMap']) {
    const f = await find(page, control);
    assert.ok(f, `${name}: ${control} shown`);
    assert.ok(f.touch.w >= 44 - 0.01 && f.touch.h >= 44 - 0.01, `${name}: ${control} reach ${JSON.stringify(f.touch)}`);
  }
  for (const label of ['SpeedUnit', 'StopsLeft', 'MapMode', 'HornBtnCaption', 'GearForwardSign']) {
    const f = await find(page, label);
    assert.ok(f && f.textPx >= 12 - 0.01, `${name}: ${label} at ${f?.textPx} px`);
  }
}

// One level page for all of it: at ratio 3 each load costs a minute of software WebGL.
describe('a level on a phone', () => {
  test('HUD at the edges at 20:9 and 4:3 and inside the safe area; tilt asked from the game\'s button in tilt mode only',
       async () => {
    const context = await browser.createBrowserContext();
    // A browser that asks before it gives tilt (this Chromium is one); the player says yes.
    const page = await inLevel(context, wide, () => {
      window.qvAsked = 0;
      if (typeof DeviceOrientationEvent === 'undefined') return;  // a worker's context
      DeviceOrientationEvent.requestPermission = () => { window.qvAsked++; return Promise.resolve('granted'); };
    });
    await expectPhoneLayout(page, '20:9', wide);
    await page.setViewport(square);
    await redrawn(page);
    await expectPhoneLayout(page, '4:3', square);
    await page.setViewport(wide);

    // A notch and a home bar, as such a phone's browser reports them.
    await page.addStyleTag({ content: '#safe-area { padding: 0 40px 20px 40px !important; }' });
    await page.evaluate(() => window.dispatchEvent(new Event('resize')));
    await redrawn(page);
    const pause = await find(page, 'PauseBtn'), gas = await find(page, 'GasBtn');
    assert.ok(pause.rect.x >= 40, `pause at ${pause.rect.x}`);
    assert.ok(gas.rect.x + gas.rect.w <= wide.width - 40, `gas ends at ${gas.rect.x + gas.rect.w}`);
    assert.ok(gas.rect.y + gas.rect.h <= wide.height - 20, `gas ends at ${gas.rect.y + gas.rect.h}`);
    if (shots) fs.writeFileSync(path.join(shots, 'phone-notch.png'), await page.screenshot());

    // Steering by buttons: nothing asks, and no page button covers the game.
    assert.equal(await page.$('#tilt'), null);
    assert.equal(await find(page, 'AllowTiltBtn'), null);
    assert.equal(await page.evaluate(() => Module.qvTiltAskAt ?? null), null);
    // Tilt chosen in the pause panel: the game shows its button; only a tap on it asks.
    const tapOn = async (name) => {
      await page.touchscreen.tap(...await centre(page, name));
      await redrawn(page);
    };
    await tapOn('PauseBtn');
    // The pause brings an interstitial with it; its "X" first.
    if (await find(page, 'AdvertClose')) await tapOn('AdvertClose');
    await tapOn('TiltBtn');
    await tapOn('ResumeBtn');
    await page.waitForFunction(() => Module.qvTiltAskAt, { timeout: 30000, polling: 50 });
    assert.ok(await find(page, 'AllowTiltBtn'));
    assert.equal(await page.evaluate(() => window.qvAsked), 0, 'not before the player taps');
    await tapOn('AllowTiltBtn');
    await page.waitForFunction(() => window.qvAsked === 1 && !Module.qvTiltAskAt, { timeout: 30000, polling: 50 });
    await redrawn(page);
    assert.equal(await find(page, 'AllowTiltBtn'), null, 'gone once answered');
    await page.evaluate(() => window.dispatchEvent(new DeviceOrientationEvent('deviceorientation', { alpha: 0, beta: 10, gamma: 0 })));
    await until(page, 'tilt read', (s) => s.tiltSensor);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});

describe('phone words', () => {
  test('the page speaks French to a French phone, and holds the game behind the rotate notice', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(() => Object.defineProperty(navigator, 'languages', { get: () => ['fr-FR'] }));
    await page.setViewport({ ...upright, deviceScaleFactor: 1 });  // the notice's words and hold need no sharp pixels
    // The loading line goes as soon as the game runs, which may be before a test can look: keep
    // what it said when it went.
    await page.evaluateOnNewDocument(() => {
      new MutationObserver((changes) => {
        for (const c of changes)
          for (const n of c.removedNodes) if (n.id === 'status') window.qvStatusSaid = n.textContent;
      }).observe(document, { childList: true, subtree: true });
    });
    await page.goto(`${server.url}/quorvant.html`);
    await started(page);
    assert.match(await page.evaluate(() => window.qvStatusSaid), /^Chargement…/);
    if (shots) fs.writeFileSync(path.join(shots, 'phone-upright.png'), await page.screenshot());
    assert.equal(await page.$eval('#rotate', (e) => getComputedStyle(e).display), 'flex');
    assert.equal(await page.$eval('#rotate-text', (e) => e.textContent),
                 'Tournez votre téléphone pour conduire à l\'horizontale');
    // Held: the game clock stands still behind the notice, and runs once the phone is turned.
    await new Promise((r) => setTimeout(r, 300));
    const t0 = (await state(page)).time;
    await new Promise((r) => setTimeout(r, 1500));
    assert.ok((await state(page)).time - t0 < 0.05, 'the game ran behind the notice');
    await page.setViewport(wide);
    await gameSeconds(page, 1);
    assert.equal(await page.$eval('#rotate', (e) => getComputedStyle(e).display), 'none');
    await context.close();
  });

  test('a page offers no Quit: it cannot close itself', async () => {
    const context = await browser.createBrowserContext();
    const page = await openGame(context, server, { viewport: { ...wide, deviceScaleFactor: 1 } });
    await until(page, 'the menu scene', (s) => s.scene === 'MainMenu');
    await gameSeconds(page, 7);
    assert.ok(await find(page, 'PrivacyButton'));
    assert.equal(await find(page, 'QuitButton'), null);
    await context.close();
  });
});
