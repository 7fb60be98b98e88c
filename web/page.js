// The page around the game: checks that the browser can run it, makes sure no other tab plays on the same saved
// progress, loads juicebar.js with a progress bar, and passes page hide and show on to the game. Around the play
// it starts the sound at the first tap, holds the screen awake while a day is played, asks for the phone to be
// held upright, and installs the service worker (sw.js) that lets the game start offline.
//
// What the game and the page tell each other:
//   the game calls   Module.juicebarFirstFrame()   once its first frame is on the canvas;
//                    Module.juicebarProgress(p)    p = {day, money, fruit}: the stored progress at start, and
//                                                  again after every save once IndexedDB holds it;
//                    Module.juicebarPlaying(on)    whether a day is in play (not the menu, no popup open);
//   the page sets    Module.maxPixelRatio          the most device pixels per CSS pixel the canvas backs;
//   the page calls   jb_web_page_hidden()          when the page is hidden or left (the game pauses and saves),
//                    jb_web_page_shown()           when it is seen again;
//   tests call       jb_web_locate(name)           "" or {"x","y","w","h"}: an object's box in canvas fractions,
//                    jb_web_frame_stats()          {"frames","meanMs","maxMs"} since the last call.
// window.juicebar holds what the page knows, for people and tests alike:
//   state          "checking", "waiting" (another tab has the progress), "loading", "running",
//                  "unsupported" or "error"
//   firstFrameMs   performance.now() at the game's first frame (milliseconds since navigation started)
//   startProgress  the progress the game read at start; progress: the newest one it reported
//   playing        whether a day is in play; wakeLock: "held", "released", "unsupported" or "refused: why"
//   sound()        the state of the game's AudioContext ("none" before the game opened it)
//   sideways       whether the upright hint shows; worker: "registered", "unsupported" or "failed: why"

/* exported Module */
var Module;

(function () {
  'use strict';

  var GAME_SCRIPT = 'juicebar.js';
  // The canvas backs at most this many device pixels per CSS pixel. A phone of 3 would have the game draw nine
  // pixels where 2 draws four, which a weak phone cannot do at full speed and nobody sees at arm's length.
  var MAX_PIXEL_RATIO = 2;
  // Made by the build: every file's size and the version of the whole (files.js); absent on a host that lacks it.
  var FILES = window.JUICEBAR_FILES || null;
  // One name for every page of this game on this origin: whoever holds it may write the saved progress.
  var PROGRESS_LOCK = 'juicebar-progress';

  var page = document.getElementById('page');
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var bar = document.getElementById('bar');
  var fill = document.getElementById('fill');
  var statusLine = document.getElementById('status');
  var fullscreenButton = document.getElementById('fullscreen');
  var uprightHint = document.getElementById('upright');

  var juicebar = window.juicebar = { state: 'checking' };
  var hidden = false;
  // The game's newest line on stderr: the reason, when it fails to start.
  var lastErrorLine = '';
  // From all files loaded to the first frame takes well under a second on a phone.
  var START_TIMEOUT_MS = 30000;

  // ---- The box ---------------------------------------------------------------------------------------------------

  // The stylesheet sizes the page to --page-w x --page-h and the game's 9:16 box to --box-w x --box-h. The inner
  // size is what a phone really shows (the visual viewport, less the browser's bars), in every orientation and in
  // full screen; the box is whole pixels, so the game's canvas maps onto the screen without a blur.
  function fitPage() {
    var view = window.visualViewport;
    var width = Math.floor(view ? view.width : window.innerWidth);
    var height = Math.floor(view ? view.height : window.innerHeight);
    var boxWidth = width * 16 <= height * 9 ? width : Math.floor(height * 9 / 16);
    var boxHeight = width * 16 <= height * 9 ? Math.floor(width * 16 / 9) : height;
    var style = document.documentElement.style;
    style.setProperty('--page-w', width + 'px');
    style.setProperty('--page-h', height + 'px');
    style.setProperty('--box-w', boxWidth + 'px');
    style.setProperty('--box-h', boxHeight + 'px');
    // A phone held sideways: the game is at its smallest, so the free space beside it asks for the phone upright.
    // A desktop window wider than tall is no phone, and gets no hint.
    var touch = navigator.maxTouchPoints > 0 || (window.matchMedia && window.matchMedia('(pointer: coarse)').matches);
    juicebar.sideways = touch && width > height && width - boxWidth >= 160;
    uprightHint.hidden = !juicebar.sideways;
  }
  fitPage();
  window.addEventListener('resize', fitPage);
  window.addEventListener('orientationchange', function () {
    fitPage();
    // Some phones report the turned size only a moment after the event.
    setTimeout(fitPage, 300);
  });
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fitPage);

  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });

  // ---- Sound ---------------------------------------------------------------------------------------------------

  // The game's AudioContext (SDL's), once it has opened its sound.
  function audioContext() {
    return (Module && Module.SDL2 && Module.SDL2.audioContext) || null;
  }
  juicebar.sound = function () {
    var context = audioContext();
    return context ? context.state : 'none';
  };

  // A browser lets sound start only in answer to a player's gesture, and which events count differs: a phone's
  // Chrome takes touchend but not touchstart, others pointerup or click. So every one of them tries, on every
  // such event, until the context runs; a context the browser suspended again (a phone call, the page hidden)
  // is started by the next tap.
  function startSound() {
    var context = audioContext();
    if (!context || hidden || context.state === 'running' || context.state === 'closed') return;
    var result = context.resume();
    if (result && result.catch) result.catch(function () {});
  }
  ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
    window.addEventListener(type, startSound, { capture: true, passive: true });
  });
  // A hidden page is silent at once: the game mutes itself only at its next frame, and a hidden page runs none.
  function stopSound() {
    var context = audioContext();
    if (!context || context.state !== 'running') return;
    var result = context.suspend();
    if (result && result.catch) result.catch(function () {});
  }

  // ---- Keeping the screen on while a day is played ------------------------------------------------------------

  var wakeLock = null;
  var wakeLockPending = false;
  juicebar.playing = false;
  juicebar.wakeLock = navigator.wakeLock && typeof navigator.wakeLock.request === 'function' ? 'released' : 'unsupported';

  // Holds the lock while a day is in play and the page is seen, and lets it go otherwise (the browser drops it
  // by itself when the page is hidden, and it must be asked for again when the page is back).
  function keepAwake() {
    if (juicebar.wakeLock === 'unsupported') return;
    var wanted = juicebar.playing && !hidden && document.visibilityState === 'visible';
    if (!wanted && wakeLock) {
      var held = wakeLock;
      wakeLock = null;
      juicebar.wakeLock = 'released';
      held.release().catch(function () {});
    }
    if (!wanted || wakeLock || wakeLockPending) return;
    wakeLockPending = true;
    navigator.wakeLock.request('screen').then(function (lock) {
      wakeLockPending = false;
      wakeLock = lock;
      juicebar.wakeLock = 'held';
      lock.addEventListener('release', function () {
        if (wakeLock !== lock) return;
        wakeLock = null;
        juicebar.wakeLock = 'released';
      });
      // The day may have ended while the lock was on its way.
      keepAwake();
    }, function (error) {
      wakeLockPending = false;
      // Refused (low battery, a browser's policy): the game plays on, and the screen may dim.
      juicebar.wakeLock = 'refused: ' + ((error && error.message) || error);
    });
  }

  // ---- Full screen -----------------------------------------------------------------------------------------------

  function fullscreenElement() {
    return document.fullscreenElement || document.webkitFullscreenElement || null;
  }
  var requestFullscreen = page.requestFullscreen || page.webkitRequestFullscreen;
  var exitFullscreen = document.exitFullscreen || document.webkitExitFullscreen;
  if (requestFullscreen && (document.fullscreenEnabled || document.webkitFullscreenEnabled)) {
    fullscreenButton.hidden = false;
    fullscreenButton.addEventListener('click', function () {
      var result = fullscreenElement() ? exitFullscreen.call(document) : requestFullscreen.call(page);
      if (result && result.catch) {
        result.catch(function (error) { console.warn('full screen refused:', error && error.message); });
      }
      // Keys go back to the game, not to the button.
      canvas.focus();
    });
    var onFullscreenChange = function () {
      var on = fullscreenElement() !== null;
      fullscreenButton.classList.toggle('on', on);
      fullscreenButton.title = on ? 'Leave full screen' : 'Full screen';
      fullscreenButton.setAttribute('aria-label', fullscreenButton.title);
      fitPage();
    };
    document.addEventListener('fullscreenchange', onFullscreenChange);
    document.addEventListener('webkitfullscreenchange', onFullscreenChange);
  }

  // ---- Messages --------------------------------------------------------------------------------------------------

  // Replaces the loading screen (or the game) with a message; the game is not started, or no longer runs.
  // The titles write the game's name with a no-break space, so a narrow box does not split it.
  function showMessage(state, title, text) {
    juicebar.state = state;
    juicebar.message = title + ' ' + text;
    document.getElementById('message-title').textContent = title;
    document.getElementById('message-text').textContent = text;
    var message = document.getElementById('message');
    message.classList.toggle('error', state === 'error');
    message.hidden = false;
    loading.hidden = true;
  }

  function showError(what) {
    // The first fault is the one worth reading; later ones are usually its echoes.
    if (juicebar.state === 'error') return;
    console.error('juicebar stopped:', what);
    var started = juicebar.firstFrameMs !== undefined;
    showMessage('error', started ? 'The game stopped.' : 'The game could not start.',
      'Something went wrong while ' + (started ? 'playing' : 'loading') + ': ' + String(what) +
      '. Reload the page to try again; your saved progress stays.');
  }

  // ---- What the browser must have --------------------------------------------------------------------------------

  // "none", "old" (WebAssembly without tail calls, which the game is built with) or "ok".
  function webAssemblySupport() {
    try {
      if (typeof WebAssembly !== 'object' || typeof WebAssembly.validate !== 'function') return 'none';
      // One function of type () -> () whose body is `return_call 0`.
      var tailCall = new Uint8Array([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,
        0x01, 0x04, 0x01, 0x60, 0x00, 0x00, 0x03, 0x02, 0x01, 0x00, 0x0a, 0x06, 0x01, 0x04, 0x00, 0x12, 0x00, 0x0b]);
      return WebAssembly.validate(tailCall) ? 'ok' : 'old';
    } catch (e) {
      return 'none';
    }
  }

  // The game draws through WebGL 1; a context on a scratch canvas shows whether it can be had at all.
  function hasWebGL() {
    try {
      var scratch = document.createElement('canvas');
      var gl = scratch.getContext('webgl') || scratch.getContext('experimental-webgl');
      if (!gl) return false;
      var lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      return true;
    } catch (e) {
      return false;
    }
  }

  // ---- Loading ---------------------------------------------------------------------------------------------------

  function showStatus(text) {
    statusLine.textContent = text;
  }

  function megabytes(bytes) {
    return (bytes / 1048576).toFixed(bytes < 10485760 ? 1 : 0);
  }

  // Emscripten reports the data download as "Downloading data... (loaded/total)", then "Running..." and "".
  // Its total is the response's Content-Length, which for data sent compressed is the compressed size while the
  // bytes loaded count the data itself; the data's own size, from files.js, is the true total.
  function setStatus(text) {
    if (juicebar.state !== 'loading') return;
    var download = /\((\d+)\/(\d+)\)/.exec(text || '');
    if (download && /^Downloading/.test(text)) {
      var loaded = Number(download[1]);
      var total = FILES && FILES.sizes['juicebar.data'] > 0 ? FILES.sizes['juicebar.data'] : Number(download[2]);
      loaded = Math.min(loaded, total);
      juicebar.loadedBytes = loaded;
      juicebar.totalBytes = total;
      bar.classList.remove('waiting');
      fill.style.width = (total > 0 ? Math.min(100, 100 * loaded / total) : 0).toFixed(1) + '%';
      showStatus('Loading the fruit… ' + megabytes(loaded) + ' of ' + megabytes(total) + ' MB');
    } else if (/^Running/.test(text || '')) {
      bar.classList.remove('waiting');
      fill.style.width = '100%';
      showStatus('Opening the bar…');
    }
  }

  function callGame(name) {
    if (juicebar.state !== 'running' || !Module.calledRun || typeof Module.ccall !== 'function') return;
    try {
      Module.ccall(name, null, [], []);
    } catch (e) {
      console.error(name + ' failed:', e);
    }
  }

  // Hidden is the game's loss of focus: it pauses and saves, so a phone user who switches away keeps the day.
  function pageHidden() {
    if (hidden) return;
    hidden = true;
    callGame('jb_web_page_hidden');
    stopSound();
    keepAwake();
  }
  function pageShown() {
    if (!hidden) return;
    hidden = false;
    callGame('jb_web_page_shown');
    startSound();
    keepAwake();
  }

  function copyProgress(p) {
    return { day: p.day, money: p.money, fruit: p.fruit };
  }

  Module = {
    canvas: canvas,
    maxPixelRatio: MAX_PIXEL_RATIO,
    print: function (text) { console.log(text); },
    printErr: function (text) {
      console.warn(text);
      lastErrorLine = text;
    },
    setStatus: setStatus,
    monitorRunDependencies: function (left) {
      if (left === 0) setStatus('Running...');
    },
    onAbort: function (what) { showError(what === undefined ? 'the game aborted' : what); },
    onExit: function (code) {
      if (code !== 0) showError('the game ended with code ' + code + (lastErrorLine ? ' (' + lastErrorLine + ')' : ''));
    },
    onRuntimeInitialized: function () {
      // Everything is loaded; a game that draws nothing now has failed to start (its reason is on stderr).
      setTimeout(function () {
        if (juicebar.firstFrameMs === undefined && juicebar.state === 'loading') {
          showError('the game did not start' + (lastErrorLine ? ' (' + lastErrorLine + ')' : ''));
        }
      }, START_TIMEOUT_MS);
    },
    juicebarFirstFrame: function () {
      if (juicebar.firstFrameMs !== undefined) return;
      // A slow start that was taken for a failure is a start all the same.
      document.getElementById('message').hidden = true;
      juicebar.firstFrameMs = performance.now();
      juicebar.state = 'running';
      loading.classList.add('gone');
      setTimeout(function () { loading.hidden = true; }, 400);
      canvas.focus();
      // The page may have been hidden while the game loaded.
      if (document.visibilityState === 'hidden') {
        hidden = false;
        pageHidden();
      }
      // Once the game runs, so the worker's copying of the files does not slow its start.
      registerWorker();
    },
    juicebarPlaying: function (on) {
      juicebar.playing = !!on;
      keepAwake();
    },
    juicebarProgress: function (p) {
      if (!p) return;
      juicebar.progress = copyProgress(p);
      if (juicebar.startProgress === undefined) juicebar.startProgress = copyProgress(p);
    }
  };

  function loadGame() {
    juicebar.state = 'loading';
    showStatus('Loading the game…');
    // Faults while loading (a missing file, a broken download) end up here rather than in onAbort.
    window.addEventListener('error', function (event) {
      if (juicebar.firstFrameMs === undefined && juicebar.state === 'loading') {
        showError(event.message || 'a script failed');
      }
    });
    window.addEventListener('unhandledrejection', function (event) {
      if (juicebar.firstFrameMs === undefined && juicebar.state === 'loading') {
        showError((event.reason && event.reason.message) || event.reason || 'a download failed');
      }
    });
    var script = document.createElement('script');
    script.src = GAME_SCRIPT;
    script.async = true;
    script.onerror = function () {
      showError('could not load ' + GAME_SCRIPT + ' (check that it was uploaded beside this page)');
    };
    document.body.appendChild(script);
  }

  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') pageHidden(); else pageShown();
  });
  window.addEventListener('pagehide', pageHidden);
  // A page brought back from the browser's back-forward cache sees no visibilitychange on every browser.
  window.addEventListener('pageshow', function (event) {
    if (event.persisted && document.visibilityState === 'visible') pageShown();
  });

  // ---- Offline ---------------------------------------------------------------------------------------------------

  // The worker keeps this build's files, so a reload starts from them, with or without the network. Browsers
  // run workers only on secure pages (HTTPS or localhost). Its address carries the version, so a new build is
  // installed at the next visit even where a browser would not look into files.js for a change.
  juicebar.worker = 'serviceWorker' in navigator && window.isSecureContext && FILES ? 'pending' : 'unsupported';
  function registerWorker() {
    if (juicebar.worker !== 'pending') return;
    navigator.serviceWorker.register('sw.js?v=' + encodeURIComponent(FILES.version)).then(function () {
      juicebar.worker = 'registered';
      return navigator.serviceWorker.ready;
    }).then(function () {
      juicebar.worker = 'ready';
    }).catch(function (error) {
      juicebar.worker = 'failed: ' + ((error && error.message) || error);
      console.warn('juicebar: no offline copy of the game (' + juicebar.worker + ')');
    });
  }

  // ---- Start -----------------------------------------------------------------------------------------------------

  function start() {
    var wasm = webAssemblySupport();
    if (wasm === 'none') {
      showMessage('unsupported', 'This browser cannot run Juice\u00a0Bar.',
        'It has no WebAssembly. Update the browser, or open this page in a current Chrome, Firefox, Safari or Edge.');
      return;
    }
    if (wasm === 'old') {
      showMessage('unsupported', 'This browser is too old for Juice\u00a0Bar.',
        'Its WebAssembly lacks tail calls, which the game needs. Update it to Chrome or Edge 112, Firefox 121, ' +
        'Safari 18.2 or newer.');
      return;
    }
    if (!hasWebGL()) {
      showMessage('unsupported', 'This browser cannot draw Juice\u00a0Bar.',
        'WebGL is switched off or not available. Turn on hardware acceleration in the browser\'s settings, ' +
        'or open this page in another browser.');
      return;
    }
    if (!navigator.locks || typeof navigator.locks.request !== 'function') {
      // Without Web Locks (an old browser, or a page served over plain http from another machine) a second tab
      // cannot be told apart; the game starts as it would alone.
      loadGame();
      return;
    }
    navigator.locks.request(PROGRESS_LOCK, { ifAvailable: true }, function (lock) {
      if (lock) return playWhileHolding();
      showMessage('waiting', 'Juice\u00a0Bar is already open in another tab or window.',
        'Close it there, and the game starts here by itself. Two at once would write over each other\'s ' +
        'saved progress.');
      // Queue for the lock: once the other page lets go, this one plays.
      navigator.locks.request(PROGRESS_LOCK, function () {
        document.getElementById('message').hidden = true;
        loading.hidden = false;
        return playWhileHolding();
      });
      return undefined;
    }).catch(function (error) {
      console.warn('no lock on the saved progress (' + (error && error.message) + '); starting anyway');
      if (juicebar.state === 'checking') loadGame();
    });
  }

  // The lock is held until the page goes away, so no other page of this game can start meanwhile.
  function playWhileHolding() {
    loadGame();
    return new Promise(function () {});
  }

  start();
})();
