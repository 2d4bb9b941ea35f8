// The page's side of the game: arguments from the address, the data folder in IndexedDB, the
// input script named by the address, the safe area, the back button and sound on first touch.
(function () {
  if (typeof window === 'undefined') return;  // the game's threads load this file too
  var page = window.hintcubePage || {};
  var params = new URLSearchParams(window.location.search);
  var args = [];
  var script = null;
  params.forEach(function (value, name) {
    // ?input=FILE names a script served beside the page; everything else is a game option.
    if (name === 'input') script = value;
    else if (value === '') args.push('--' + name);
    else args.push('--' + name, value);
  });
  if (script !== null) args.push('--input', '/input/script.txt');
  // The page's console is for whoever opens it: every line goes there.
  args.push('--verbose');
  Module.arguments = args;
  Module.canvas = document.getElementById('canvas');
  Module.hintcubeLog = [];
  var say = function (line) {
    Module.hintcubeLog.push({ time: performance.now(), line: line });
    console.log(line);
  };
  Module.print = say;
  Module.printErr = say;
  Module.setStatus = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (m && page.progress) page.progress(Number(m[1]) / Number(m[2]));
  };
  Module.onAbort = function (what) {
    if (page.fail) page.fail('The game stopped: ' + what);
  };

  var storageKept = true;
  var syncing = false;
  var again = false;
  var refuse = function (why) {
    if (!storageKept) return;
    storageKept = false;
    console.warn('storage refused: ' + why);
    if (page.storageRefused) page.storageRefused();
  };
  var writeOut = function () {
    if (!storageKept) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) refuse(error);
      if (again) {
        again = false;
        writeOut();
      }
    });
  };
  Module.hintcubeKeepStorage = function () {
    writeOut();
    return 1;
  };
  Module.hintcubeStorageKept = function () { return storageKept; };
  Module.hintcubeStorageBusy = function () { return syncing || again; };
  Module.hintcubeReadFile = function (path) { return FS.readFile(path); };
  Module.hintcubeEnded = function (code) {
    Module.hintcubeExitCode = code;
    if (page.ended) page.ended(code);
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // The game keeps its data folder under XDG_DATA_HOME, as on the desktop.
    ENV.XDG_DATA_HOME = '/data';
    FS.mkdir('/data');
    var opened = true;
    try {
      if (!window.indexedDB) throw new Error('no IndexedDB');
      FS.mount(IDBFS, {}, '/data');
    } catch (e) {
      opened = false;
      refuse(e);
    }
    if (opened) {
      addRunDependency('hintcube-storage');
      FS.syncfs(true, function (error) {
        if (error) {
          refuse(error);
          // Play on from memory: unmount what could not be read, keep an empty folder.
          try { FS.unmount('/data'); FS.mkdir('/data'); } catch (e) {}
        }
        removeRunDependency('hintcube-storage');
      });
    }
    if (script !== null) {
      addRunDependency('hintcube-input');
      fetch(script).then(function (response) {
        if (!response.ok) throw new Error(script + ': ' + response.status + ' ' + response.statusText);
        return response.text();
      }).then(function (text) {
        FS.mkdir('/input');
        FS.writeFile('/input/script.txt', text);
        removeRunDependency('hintcube-input');
      }).catch(function (e) {
        if (page.fail) page.fail('The input script could not be read: ' + e.message);
      });
    }
  });

  // Safe-area insets from CSS env(), measured by a probe element, left, bottom, right, top.
  var probe = document.getElementById('safe-area-probe');
  var insets = [0, 0, 0, 0];
  var measure = function () {
    if (!probe) return;
    var style = getComputedStyle(probe);
    insets = [style.paddingLeft, style.paddingBottom, style.paddingRight, style.paddingTop].map(function (v) {
      return parseFloat(v) || 0;
    });
  };
  measure();
  window.addEventListener('resize', measure);
  window.addEventListener('orientationchange', measure);
  Module.hintcubeSafeInset = function (side) { return insets[side]; };

  // A phone's back key goes back in the history: keep one entry to go back from.
  history.pushState({ hintcube: true }, '');
  window.addEventListener('popstate', function () {
    history.pushState({ hintcube: true }, '');
    if (Module._HintcubeBackPressed) Module._HintcubeBackPressed();
  });

  // Browsers start sound only after a touch, a click or a key.
  var wake = function () {
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume();
  };
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, wake, { capture: true });
  });
  // A page being left writes what is not yet in the storage.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') writeOut();
  });
})();
