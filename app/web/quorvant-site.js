// The served site's part of the page: the game's files by their versioned addresses, and the
// service worker that lets it start offline next time.
(function () {
  'use strict';
  var files = {/*FILES*/};
  Module.locateFile = function (path, prefix) { return files[path] || prefix + path; };
  if (!('serviceWorker' in navigator)) return;
  // Registered once the game's files have arrived, so its own fetches of them come from the
  // browser's cache instead of competing with the first start for the network.
  var started = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    if (started) started.apply(this, arguments);
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('quorvant: no offline start: ' + e.message);
    });
  };
})();
