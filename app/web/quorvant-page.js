// The page around the game on a phone: full screen and landscape on the first tap, and tilt
// steering from the device's orientation once the player allows it.
(function () {
  'use strict';
  var root = document.documentElement;

  // Full screen needs a gesture, so it waits for the first tap; a browser that refuses leaves
  // the page as it is. The landscape lock only works in full screen, and only on some browsers:
  // elsewhere the "rotate your phone" notice covers the page while it is held upright.
  var firstTap = function () {
    document.removeEventListener('pointerdown', firstTap, true);
    document.removeEventListener('touchend', firstTap, true);
    if (!window.matchMedia('(pointer: coarse)').matches) return;  // desktops keep their window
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

  // Tilt: the gravity along the device's long axis, which the game steers with (as it reads an
  // accelerometer elsewhere). From the orientation angles, that is g * sin(beta).
  var listening = false;
  var onOrientation = function (e) {
    if (e.beta === null || !Module.calledRun) return;
    Module.ccall('qv_set_gravity_y', null, ['number'], [9.80665 * Math.sin(e.beta * Math.PI / 180)]);
  };
  var listen = function () {
    if (listening) return;
    listening = true;
    window.addEventListener('deviceorientation', onOrientation);
  };
  var button = document.getElementById('tilt');
  var touch = window.matchMedia('(pointer: coarse)').matches;
  if (touch && typeof DeviceOrientationEvent !== 'undefined' && typeof DeviceOrientationEvent.requestPermission === 'function') {
    // Browsers that ask first only ask from a tap on the page's own button.
    button.style.display = 'block';
    button.addEventListener('click', function () {
      DeviceOrientationEvent.requestPermission().then(function (answer) {
        if (answer === 'granted') listen();
        button.style.display = 'none';
      }, function () { button.style.display = 'none'; });
    });
  } else if (typeof DeviceOrientationEvent !== 'undefined') {
    listen();
  }
})();
