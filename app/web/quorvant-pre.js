// Page-side start of the game: the saved-progress folder on IndexedDB, mounted and loaded
// before main() runs, and written back after every frame that committed new keys.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('qv-data');
  FS.syncfs(true, function (err) {
    if (err) console.error('quorvant: saved progress could not be read: ' + err);
    removeRunDependency('qv-data');
  });
});

// One sync at a time; a request while one runs is folded into one more after it. A sync the
// browser refuses (storage full, private mode) is told to the game, which shows the same notice
// as for a full disk, and tried again later, waiting longer each time.
(function () {
  var running = false, again = false, retry = null, wait = 500;
  Module.qvSyncs = 0;  // completed syncs
  Module.qvSyncFailures = 0;
  var tell = function (problem) {
    try { Module.ccall('qv_storage_problem', null, ['string'], [problem]); } catch (e) {}
  };
  // False once every commit so far is in IndexedDB: from then on a reload loses nothing.
  Module.qvSyncBusy = function () { return running || again || retry !== null; };
  Module.qvSyncData = function () {
    if (running) { again = true; return; }
    if (retry !== null) { clearTimeout(retry); retry = null; }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) {
        Module.qvSyncFailures++;
        console.warn('quorvant: saved progress not synced: ' + err);
        tell('browser storage refused');
        if (!again) {
          retry = setTimeout(function () { retry = null; Module.qvSyncData(); }, wait);
          wait = Math.min(wait * 2, 30000);
        }
      } else {
        Module.qvSyncs++;
        wait = 500;
        tell('');
      }
      if (again) { again = false; Module.qvSyncData(); }
    });
  };
  // Usage events are appended without a saved-key commit, and a pending retry must not wait
  // for a page that is going away.
  var flush = function () { Module.qvSyncData(); };
  document.addEventListener('visibilitychange', function () { if (document.visibilityState === 'hidden') flush(); });
  window.addEventListener('pagehide', flush);
})();

// The game's sound device is opened by the first touch, click or key, inside that event: a
// context made there starts running at once, and none is made (or paid for) before it.
(function () {
  var events = ['touchstart', 'touchend', 'pointerdown', 'mousedown', 'keydown'];
  var open = function () {
    if (!Module.calledRun || !Module._qv_open_audio()) return;
    events.forEach(function (e) { document.removeEventListener(e, open, true); });
  };
  events.forEach(function (e) { document.addEventListener(e, open, true); });
})();

// Browsers start audio suspended until the player touches the page; SDL's audio backend hands
// its context here. The first touch, click or key resumes it (and keeps trying until it runs).
function autoResumeAudioContext(ctx) {
  var events = ['touchstart', 'touchend', 'pointerdown', 'mousedown', 'keydown'];
  var resume = function () {
    if (ctx.state === 'running') { events.forEach(function (e) { document.removeEventListener(e, resume, true); }); return; }
    ctx.resume().then(function () {
      if (ctx.state === 'running') events.forEach(function (e) { document.removeEventListener(e, resume, true); });
    }, function () {});
  };
  events.forEach(function (e) { document.addEventListener(e, resume, true); });
  Module.qvAudioContext = ctx;
}

// Frame figures for the page and its tests: frames run, when the first one ended (ms after
// navigation), and the CPU time each frame took inside the game.
Module.qvFrames = 0;
Module.qvFrameWorkMs = [];
Module.qvFrameDone = function (workMs) {
  if (++Module.qvFrames === 1) Module.qvFirstFrameMs = performance.now();
  if (Module.qvFrameWorkMs.length >= 600) Module.qvFrameWorkMs.shift();
  Module.qvFrameWorkMs.push(workMs);
};
Module.qvState = function () { return JSON.parse(Module.ccall('qv_state', 'string', [], [])); };

// Command-line options from the address: quorvant.html?arg=--level&arg=3
Module.arguments = Module.arguments || new URLSearchParams(location.search).getAll('arg');

// A file to the player: the share sheet with the file where the browser can share files (1),
// else a download (0). Module.qvLastFile says which happened, for the page's tests.
(function () {
  var download = function (file) {
    var a = document.createElement('a');
    a.href = URL.createObjectURL(file);
    a.download = file.name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 10000);
    Module.qvLastFile = {how: 'download', name: file.name, size: file.size};
  };
  Module.qvShare = function (bytes, name, type, text, title) {
    var file = new File([bytes], name, {type: type});
    var data = {files: [file], text: text, title: title};
    if (navigator.canShare && navigator.canShare(data)) {
      Module.qvLastFile = {how: 'share', name: name, size: file.size};
      navigator.share(data).catch(function (e) { if (e.name !== 'AbortError') download(file); });
      return 1;
    }
    download(file);
    return 0;
  };
  // The usage log (one JSON object per line) as a download.
  Module.qvDownloadEvents = function () {
    try {
      download(new File([FS.readFile('/data/events.jsonl')], 'quorvant-events.jsonl', {type: 'application/x-ndjson'}));
    } catch (e) { console.error('quorvant: no usage log yet'); }
  };
})();
