// The page around the game: downloads the pack with a progress bar, keeps the per-user
// folder (settings and progress) in IndexedDB, and shows what the game has to say in the page.
(function () {
  'use strict';
  var userFolder = '/home/web_user/.config/Grimhollow';
  var packName = 'Grimhollow.scd';
  var stage = document.getElementById('stage');
  var overlay = document.getElementById('overlay');
  var statusLine = document.getElementById('status');
  var bar = document.querySelector('#bar div');
  var notice = document.getElementById('notice');
  var canSave = true;
  var saving = false;
  var saveAgain = false;
  var noticeTimer = 0;
  var gameRunning = false;
  var unsavedEdits = false;

  function showOverlay(text, failed) {
    overlay.hidden = false;
    overlay.className = failed ? 'failed' : '';
    statusLine.textContent = text;
    document.getElementById('bar').hidden = true;
    notice.hidden = true;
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

  function toggleFullScreen(wanted) {
    var isFull = !!document.fullscreenElement;
    if (wanted === undefined) wanted = !isFull;
    if (wanted && !isFull && stage.requestFullscreen) {
      stage.requestFullscreen().catch(function () {});
    } else if (!wanted && isFull) {
      document.exitFullscreen().catch(function () {});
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
    link.href = URL.createObjectURL(new Blob([data], { type: 'image/bmp' }));
    link.download = path.substring(path.lastIndexOf('/') + 1);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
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

  // Without the pack the game starts all the same and says in its own words what is wrong.
  function fetchPack() {
    addRunDependency('pack');
    var request = new XMLHttpRequest();
    request.open('GET', packName);
    request.responseType = 'arraybuffer';
    request.onprogress = function (event) {
      if (event.lengthComputable) bar.style.width = (100 * event.loaded / event.total).toFixed(1) + '%';
    };
    request.onloadend = function () {
      if (request.status === 200 && request.response) {
        bar.style.width = '100%';
        FS.writeFile('/' + packName, new Uint8Array(request.response));
      } else {
        console.info('The pack did not download (' + (request.status || 'no answer') + ')');
      }
      removeRunDependency('pack');
    };
    request.send();
  }

  // The page's address stands in for the command line: ?level=N starts in level N and ?edit=N
  // opens level N in the editor, read by the game's own parser as --level N and --edit N are.
  function argumentsFromAddress() {
    var list = [];
    var query = new URLSearchParams(window.location.search);
    if (query.has('level')) list.push('--level', query.get('level'));
    if (query.has('edit')) list.push('--edit', query.get('edit'));
    return list;
  }

  // What the game writes to stderr (a damaged pack, an ignored gamepad, a bad argument) is
  // shown in the page too, as a notice while it plays or in place of the game when it ends
  // with an error. The runtime's own warnings stay in the console.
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
    ended: function () {
      gameRunning = false;
      unsavedEdits = false;
      showOverlay('Grimhollow has ended. Reload the page to play again.', false);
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
    Module['preRun'] = [mountUserFolder, fetchPack];
  }
  Module['onAbort'] = function (what) {
    gameRunning = false;
    unsavedEdits = false;
    showOverlay('Grimhollow stopped because of an internal error:\n' + what, true);
  };

  document.getElementById('fullscreen').addEventListener('click', function () { toggleFullScreen(); });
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
    Module['canvas'].focus();
    if (event.button !== 0) event.preventDefault();
  });
  stage.addEventListener('auxclick', function (event) { event.preventDefault(); });
  stage.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  stage.addEventListener('wheel', function (event) {
    if (gameRunning) event.preventDefault();
  }, { passive: false });

  // Closing or reloading the page with edits not saved asks first.
  window.addEventListener('beforeunload', function (event) {
    if (!unsavedEdits) return;
    event.preventDefault();
    event.returnValue = '';
  });
})();
