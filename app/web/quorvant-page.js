// The page around the game on a phone: full screen and landscape on the first tap, its own few
// words in the player's language, the screen's safe area passed to the game, the game held while
// the phone is upright, and tilt steering from the device's orientation once the player allows it.
(function () {
  'use strict';
  var root = document.documentElement;
  var coarse = window.matchMedia('(pointer: coarse)');
  var running = function () { return window.Module && Module.calledRun; };
  var whenRunning = function (fn) { if (running()) fn(); else setTimeout(function () { whenRunning(fn); }, 100); };

  // The page's words, written in from po/ by the build: English is the text itself.
  var words = {} /* page words */;
  var language = function () {
    if (running()) {
      var chosen = Module.qvState().language;
      if (chosen) return chosen;
    }
    var langs = navigator.languages || [navigator.language || 'en'];
    for (var i = 0; i < langs.length; i++) {
      var code = String(langs[i]).slice(0, 2).toLowerCase();
      if (code === 'en' || words[code]) return code;
    }
    return 'en';
  };
  var say = function (text) { var t = words[language()]; return (t && t[text]) || text; };
  var sayAll = function () {
    var r = document.getElementById('rotate-text');
    if (r) r.textContent = say('Rotate your phone to drive in landscape');
    root.lang = language();
  };
  // The loader's own progress lines ("Downloading data... (3/9)") become one translated line.
  window.qvPageStatus = function (line) {
    var s = document.getElementById('status');
    if (!s) return;
    var m = /\((\d+)\/(\d+)\)/.exec(line || '');
    s.textContent = say('Loading…') + (m && +m[2] > 0 ? ' ' + Math.floor(100 * m[1] / m[2]) + ' %' : '');
  };
  window.qvPageStatus('');
  sayAll();

  // Full screen needs a gesture, so it waits for the first tap; a browser that refuses leaves
  // the page as it is. The landscape lock only works in full screen, and only on some browsers:
  // elsewhere the "rotate your phone" notice covers the page while it is held upright.
  var firstTap = function () {
    document.removeEventListener('pointerdown', firstTap, true);
    document.removeEventListener('touchend', firstTap, true);
    if (!coarse.matches) return;  // desktops keep their window
    var fs = root.requestFullscreen || root.webkitRequestFullscreen;
    var locked = function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape').catch(function () {});
    };
    if (fs && !document.fullscreenElement) {
      try { Promise.resolve(fs.call(root, {navigationUI: 'hide'})).then(locked, function () {}); } catch (e) { /* refused */ }
    } else {
      locked();
    }
  };
  document.addEventListener('pointerdown', firstTap, true);
  document.addEventListener('touchend', firstTap, true);

  // Notches and rounded corners: the game keeps its controls inside env(safe-area-inset-*).
  var probe = document.getElementById('safe-area');
  var tellSafeArea = function () {
    if (!probe || !running()) return;
    var cs = getComputedStyle(probe), px = function (v) { return parseFloat(v) || 0; };
    Module.ccall('qv_set_safe_area', null, ['number', 'number', 'number', 'number'],
                 [px(cs.paddingTop), px(cs.paddingRight), px(cs.paddingBottom), px(cs.paddingLeft)]);
  };
  window.addEventListener('resize', tellSafeArea);
  whenRunning(tellSafeArea);

  // Upright on a touch screen the notice covers the game, which stands still behind it.
  var upright = window.matchMedia('(orientation: portrait) and (pointer: coarse)');
  var holdIfUpright = function () {
    if (!running()) return;
    sayAll();
    Module.ccall('qv_hold_for_rotate', null, ['number'], [upright.matches ? 1 : 0]);
  };
  if (upright.addEventListener) upright.addEventListener('change', holdIfUpright);
  else upright.addListener(holdIfUpright);
  whenRunning(holdIfUpright);

  // Tilt: the gravity along the device's long axis, which the game steers with (as it reads an
  // accelerometer elsewhere). From the orientation angles, that is g * sin(beta).
  var listening = false;
  var onOrientation = function (e) {
    if (e.beta === null || !running()) return;
    Module.ccall('qv_set_gravity_y', null, ['number'], [9.80665 * Math.sin(e.beta * Math.PI / 180)]);
  };
  var listen = function () {
    if (listening) return;
    listening = true;
    window.addEventListener('deviceorientation', onOrientation);
  };
  if (typeof DeviceOrientationEvent === 'undefined') return;
  if (typeof DeviceOrientationEvent.requestPermission !== 'function') { listen(); return; }
  // Browsers that ask first ask only from a tap: the game shows its own button while tilt
  // steering is chosen and says where it is; a tap there asks.
  whenRunning(function () { Module.ccall('qv_set_tilt_ask', null, ['number'], [1]); });
  var asking = false;
  var onTap = function (e) {
    var at = Module.qvTiltAskAt, p = e.changedTouches ? e.changedTouches[0] : e;
    if (asking || !at || !p || p.clientX < at.x || p.clientY < at.y || p.clientX > at.x + at.w || p.clientY > at.y + at.h) return;
    asking = true;
    var answered = function (answer) {
      asking = false;
      if (answer === 'granted') listen();
      Module.ccall('qv_set_tilt_ask', null, ['number'], [0]);  // either way it is not asked again
    };
    DeviceOrientationEvent.requestPermission().then(answered, function () { answered('denied'); });
  };
  document.addEventListener('touchend', onTap, true);
  document.addEventListener('click', onTap, true);
})();
