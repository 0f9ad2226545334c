// The page around the game: checks the pack the page's loader downloaded, keeps the per-user
// folder (settings and progress) in IndexedDB, follows the browser's full screen, and shows
// what the game has to say in the page.
(function () {
  'use strict';
  var userFolder = '/home/web_user/.config/Grimhollow';
  var packName = 'Grimhollow.scd';
  var stage = document.getElementById('stage');
  var overlay = document.getElementById('overlay');
  var notice = document.getElementById('notice');
  var frameRateLine = document.getElementById('fps');
  var showFrameRate = new URLSearchParams(window.location.search).has('fps');
  var canSave = true;
  var saving = false;
  var saveAgain = false;
  var noticeTimer = 0;
  var gameRunning = false;
  var unsavedEdits = false;

  function showOverlay(text, failed, button, action) {
    window.grimhollowShow(text, failed, button, action);
  }

  function showNotice(text) {
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function () { notice.hidden = true; }, 8000);
  }

  function cannotSave() {
    if (!canSave) return;
    canSave = false;
    showNotice('This browser does not let the page keep data: the game plays, but settings and ' +
               'progress are lost when the page closes.');
  }

  function saveUserFiles() {
    if (!canSave) return;
    if (saving) {
      saveAgain = true;
      return;
    }
    saving = true;
    FS.syncfs(false, function (error) {
      saving = false;
      if (error) cannotSave();
      if (saveAgain) {
        saveAgain = false;
        saveUserFiles();
      }
    });
  }

  // A change asked for is under way until the browser's promise settles (it may refuse).
  var fullScreenChanging = false;
  function toggleFullScreen(wanted) {
    var isFull = !!document.fullscreenElement;
    if (wanted === undefined) wanted = !isFull;
    var change = null;
    if (wanted && !isFull && stage.requestFullscreen) change = stage.requestFullscreen();
    else if (!wanted && isFull) change = document.exitFullscreen();
    if (change) {
      fullScreenChanging = true;
      change.catch(function () {}).then(function () { fullScreenChanging = false; });
    }
    Module['canvas'].focus();
  }

  function offerFile(path) {
    var data;
    try {
      data = FS.readFile(path);
      FS.unlink(path);
    } catch (e) {
      return;
    }
    var link = document.createElement('a');
    var type = /\.bmp$/i.test(path) ? 'image/bmp' : 'application/octet-stream';
    link.href = URL.createObjectURL(new Blob([data], { type: type }));
    link.download = path.substring(path.lastIndexOf('/') + 1);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }

  // SHA-256 of Bytes as 64 hex digits (crypto.subtle is missing on plain http).
  function sha256Hex(bytes) {
    var k = [];
    var h = [];
    (function primes() {
      var found = 0;
      for (var n = 2; found < 64; ++n) {
        var prime = true;
        for (var d = 2; d * d <= n; ++d) if (n % d === 0) { prime = false; break; }
        if (!prime) continue;
        if (found < 8) h[found] = (Math.pow(n, 1 / 2) * 4294967296) | 0;
        k[found] = (Math.pow(n, 1 / 3) * 4294967296) | 0;
        ++found;
      }
    })();
    var length = bytes.length;
    var blocks = ((length + 9 + 63) >> 6) << 6;
    var padded = new Uint8Array(blocks);
    padded.set(bytes);
    padded[length] = 0x80;
    var view = new DataView(padded.buffer);
    view.setUint32(blocks - 8, Math.floor(length / 0x20000000));
    view.setUint32(blocks - 4, (length << 3) >>> 0);
    var w = new Int32Array(64);
    for (var at = 0; at < blocks; at += 64) {
      for (var i = 0; i < 16; ++i) w[i] = view.getInt32(at + 4 * i);
      for (i = 16; i < 64; ++i) {
        var a = w[i - 15], b = w[i - 2];
        var s0 = ((a >>> 7) | (a << 25)) ^ ((a >>> 18) | (a << 14)) ^ (a >>> 3);
        var s1 = ((b >>> 17) | (b << 15)) ^ ((b >>> 19) | (b << 13)) ^ (b >>> 10);
        w[i] = (w[i - 16] + s0 + w[i - 7] + s1) | 0;
      }
      var v = h.slice();
      for (i = 0; i < 64; ++i) {
        var e = v[4], x = v[0];
        var t1 = (v[7] + (((e >>> 6) | (e << 26)) ^ ((e >>> 11) | (e << 21)) ^ ((e >>> 25) | (e << 7))) +
                  ((e & v[5]) ^ (~e & v[6])) + k[i] + w[i]) | 0;
        var t2 = ((((x >>> 2) | (x << 30)) ^ ((x >>> 13) | (x << 19)) ^ ((x >>> 22) | (x << 10))) +
                  ((x & v[1]) ^ (x & v[2]) ^ (v[1] & v[2]))) | 0;
        v = [(t1 + t2) | 0, v[0], v[1], v[2], (v[3] + t1) | 0, v[4], v[5], v[6]];
      }
      for (i = 0; i < 8; ++i) h[i] = (h[i] + v[i]) | 0;
    }
    return h.map(function (word) { return ('00000000' + (word >>> 0).toString(16)).slice(-8); }).join('');
  }

  // The per-user folder comes back from IndexedDB before the game reads its settings.
  function mountUserFolder() {
    FS.mkdirTree(userFolder);
    try {
      if (!window.indexedDB) throw new Error('no IndexedDB');
      FS.mount(IDBFS, {}, userFolder);
    } catch (e) {
      cannotSave();
      return;
    }
    addRunDependency('user-folder');
    FS.syncfs(true, function (error) {
      if (error) cannotSave();
      removeRunDependency('user-folder');
    });
  }

  // The pack must be whole before the game starts: its length and SHA-256 against what the
  // build wrote into files.json. Anything else (a cut or damaged download, a stale cache, an
  // error page in its place, no list) says so and starts nothing.
  function checkPack() {
    addRunDependency('pack');
    var downloads = window.grimhollowDownloads;
    Promise.all([downloads.list, downloads.pack]).then(function (got) {
      var want = got[0] && got[0][packName];
      var data = new Uint8Array(got[1]);
      if (!want || typeof want.sha256 !== 'string') throw new Error('files.json names no checksum of the pack');
      if (data.length !== want.bytes) throw new Error('the pack has ' + data.length + ' bytes of ' + want.bytes);
      if (sha256Hex(data) !== want.sha256.toLowerCase()) throw new Error('the pack\'s checksum differs');
      FS.writeFile('/' + packName, data);
      removeRunDependency('pack');
    }).catch(window.grimhollowDownloadFailed);
  }

  // The wasm downloaded with the rest (and counted on the bar) is compiled here; a download
  // that failed has said so already.
  Module['instantiateWasm'] = function (imports, receive) {
    window.grimhollowDownloads.wasm.then(function (bytes) {
      return WebAssembly.instantiate(bytes, imports);
    }).then(function (made) {
      receive(made.instance, made.module);
    }, window.grimhollowDownloadFailed);
    return {};
  };

  // A share link, "#level=CODE", hands its code to the game once: the address loses it, so a
  // reload does not ask again.
  var linkFile = '/tmp/shared-link.txt';
  var linkCode = window.location.hash.indexOf('#level=') === 0 ? window.location.hash.substring(7) : '';
  if (linkCode) history.replaceState(null, '', window.location.pathname + window.location.search);
  function writeLinkCode() {
    if (!linkCode) return;
    FS.mkdirTree('/tmp');
    FS.writeFile(linkFile, decodeURIComponent(linkCode));
  }

  // The page's address stands in for the command line: ?level=N starts in level N and ?edit=N
  // opens level N in the editor, read by the game's own parser as --level N and --edit N are.
  function argumentsFromAddress() {
    var list = [];
    var query = new URLSearchParams(window.location.search);
    if (query.has('level')) list.push('--level', query.get('level'));
    if (query.has('edit')) list.push('--edit', query.get('edit'));
    if (linkCode) list.push('--link', linkFile);
    return list;
  }

  // A shared level from the file picker or dropped on the game: written where the game takes
  // it from at its next tick, which installs it as a file dropped on its window.
  var handedFiles = [];
  function handFile(file) {
    file.arrayBuffer().then(function (bytes) {
      var name = '/tmp/handed-' + handedFiles.length + '-' + file.name.replace(/[^A-Za-z0-9._-]/g, '_');
      FS.mkdirTree('/tmp');
      FS.writeFile(name, new Uint8Array(bytes));
      handedFiles.push(name);
      Module['canvas'].focus();
    });
  }

  // What the game writes to stderr (an ignored gamepad, a level it cannot edit) is shown in
  // the page too, as a notice while it plays or in place of the game when it ends with an
  // error. The runtime's own warnings and the renderer's notes stay in the console.
  var gameStarted = false;
  var errorLines = [];
  var lastNoticeAt = 0;
  Module['printErr'] = function (text) {
    console.warn(text);
    if (!gameStarted || /^WARNING: using emscripten/.test(text)) return;
    errorLines.push(text);
    // A fault repeated every frame must not keep replacing what the first line said.
    var now = Date.now();
    if (now - lastNoticeAt > 8000) {
      lastNoticeAt = now;
      showNotice('Grimhollow: ' + text.replace(/^Grimhollow: /, ''));
    }
  };
  Module['quit'] = function (code, toThrow) {
    gameRunning = false;
    unsavedEdits = false;
    if (code !== 0 && overlay.className !== 'failed') {
      showOverlay(errorLines.join('\n') || 'Grimhollow ended with code ' + code + '.', true);
    }
    throw toThrow;
  };

  Module['arguments'] = argumentsFromAddress();
  Module['canvas'] = document.getElementById('canvas');
  Module['page'] = {
    saveUserFiles: saveUserFiles,
    offerFile: offerFile,
    showMessage: function (text) { showOverlay(text, true); },
    fullScreen: function (on) { toggleFullScreen(!!on); },
    warnOnLeave: function (on) { unsavedEdits = !!on; },
    fullScreenState: function () {
      if (fullScreenChanging) return 2;
      return document.fullscreenElement ? 1 : 0;
    },
    frameRate: function (text) {
      if (!showFrameRate) return;
      frameRateLine.hidden = false;
      frameRateLine.textContent = text + ' FPS';
    },
    pictureScaled: function (smooth) {
      Module['canvas'].classList.toggle('smooth', !!smooth);
    },
    handedFiles: handedFiles,
    // Whether the context came back since the game last asked.
    contextRestored: function () {
      var back = contextGivenBack;
      contextGivenBack = false;
      return back;
    },
    ended: function () {
      gameRunning = false;
      unsavedEdits = false;
      showOverlay('Thanks for playing Grimhollow.', false, 'Play again');
    }
  };
  Module['onRuntimeInitialized'] = function () {
    gameStarted = true;
    gameRunning = true;
    if (!window.grimhollowHasWebGL) return;
    overlay.hidden = true;
    Module['canvas'].focus();
  };
  if (!window.grimhollowHasWebGL) {
    Module['noInitialRun'] = true;
  } else {
    Module['preRun'] = [mountUserFolder, checkPack, writeLinkCode];
  }
  Module['onAbort'] = function (what) {
    gameRunning = false;
    unsavedEdits = false;
    showOverlay('Grimhollow stopped because of an internal error:\n' + what, true, 'Reload');
  };

  // A lost WebGL context (a GPU reset, a phone putting the tab away) takes every texture with
  // it: the game stops updating and drawing and says so. Asking the browser for the context
  // back (preventDefault) keeps the way open: where it gives the context back, the game makes
  // its textures again at its next frame and goes on where it stood; where it does not, the
  // message and its Reload button stay.
  var canvas = document.getElementById('canvas');
  var stoppedForContext = false;
  var contextGivenBack = false;
  var audioWasRunning = false;
  canvas.addEventListener('webglcontextlost', function (event) {
    event.preventDefault();
    if (!gameRunning) return;
    gameRunning = false;
    stoppedForContext = true;
    contextGivenBack = false;
    if (Module['pauseMainLoop']) Module['pauseMainLoop']();
    var audio = Module['SDL2'] && Module['SDL2'].audioContext;
    audioWasRunning = !!audio && audio.state === 'running';
    if (audio && audio.suspend) audio.suspend();
    showOverlay('The graphics were reset \u2014 reload to go on', true, 'Reload');
  });
  canvas.addEventListener('webglcontextrestored', function () {
    if (!stoppedForContext) return;
    stoppedForContext = false;
    contextGivenBack = true;
    gameRunning = true;
    overlay.hidden = true;
    var audio = Module['SDL2'] && Module['SDL2'].audioContext;
    if (audioWasRunning && audio && audio.resume) audio.resume().catch(function () {});
    if (Module['resumeMainLoop']) Module['resumeMainLoop']();
    Module['canvas'].focus();
  });

  var fullScreenButtons = document.querySelectorAll('button.fullscreen');
  for (var i = 0; i < fullScreenButtons.length; ++i) {
    fullScreenButtons[i].addEventListener('click', function () { toggleFullScreen(); });
  }
  var menuPanel = document.getElementById('menupanel');
  document.getElementById('menu').addEventListener('click', function () {
    menuPanel.hidden = !menuPanel.hidden;
    if (menuPanel.hidden) Module['canvas'].focus();
  });

  // A phone held upright would show the game as a strip: the page asks to turn it instead.
  function followOrientation() {
    var upright = window.innerHeight > window.innerWidth && window.innerWidth < 700 && navigator.maxTouchPoints > 0;
    document.body.classList.toggle('portrait', upright);
  }
  window.addEventListener('resize', followOrientation);
  followOrientation();

  var picker = document.getElementById('open-level-file');
  document.getElementById('open-level').addEventListener('click', function () { picker.click(); });
  picker.addEventListener('change', function () {
    for (var i = 0; i < picker.files.length; ++i) handFile(picker.files[i]);
    picker.value = '';
  });
  stage.addEventListener('dragover', function (event) { event.preventDefault(); });
  stage.addEventListener('drop', function (event) {
    event.preventDefault();
    var files = event.dataTransfer ? event.dataTransfer.files : [];
    for (var i = 0; i < files.length; ++i) handFile(files[i]);
  });
  // The game has the keyboard while it runs and nothing else on the page (the full-screen
  // button) holds the focus.
  function gameHasKeyboard() {
    var focused = document.activeElement;
    return gameRunning && (!focused || focused === document.body || focused === Module['canvas']);
  }

  // Any key can be bound to a control and the editor uses F1 to F6, Tab, Delete and Ctrl+S, P,
  // Z and Y, so the browser acts on none of them: F5 reloading the page would lose the edits.
  // SDL stops the function keys, Tab and Ctrl with a key itself, but not the letters, Delete,
  // Enter or Alt with a key. Esc is left alone: it ends the browser's full screen.
  function keepKeyFromBrowser(event) {
    if (gameHasKeyboard() && event.key !== 'Escape') event.preventDefault();
  }
  window.addEventListener('keydown', keepKeyFromBrowser, { capture: true, passive: false });
  window.addEventListener('keyup', keepKeyFromBrowser, { capture: true, passive: false });

  // The buttons and the wheel work the editor: the middle button must not start the browser's
  // autoscroll (or paste), the right one must not open its menu, the wheel must not zoom.
  stage.addEventListener('mousedown', function (event) {
    menuPanel.hidden = true;
    Module['canvas'].focus();
    if (event.button !== 0) event.preventDefault();
  });
  stage.addEventListener('auxclick', function (event) { event.preventDefault(); });
  stage.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  stage.addEventListener('wheel', function (event) {
    if (gameRunning) event.preventDefault();
  }, { passive: false });

  // The mouse events a browser makes up after a tap on the canvas would hide the touch
  // controls and click where the finger was: the game never sees them (a real mouse moved a
  // second later does). The page's own buttons get them as usual.
  var lastTouch = 0;
  ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (type) {
    window.addEventListener(type, function () { lastTouch = Date.now(); }, { capture: true, passive: true });
  });
  ['mousedown', 'mouseup', 'mousemove', 'click'].forEach(function (type) {
    window.addEventListener(type, function (event) {
      if (event.target !== Module['canvas']) return;
      var fromTouch = event.sourceCapabilities && event.sourceCapabilities.firesTouchEvents;
      if (fromTouch || Date.now() - lastTouch < 1000) event.stopImmediatePropagation();
    }, true);
  });

  // Closing or reloading the page with edits not saved asks first.
  window.addEventListener('beforeunload', function (event) {
    if (!unsavedEdits) return;
    event.preventDefault();
    event.returnValue = '';
  });
})();
