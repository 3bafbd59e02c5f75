// The page around the game (included into the generated script before the runtime starts):
// the address becomes the game's options, the profile lives on IndexedDB, a script named in
// the address is fetched first, and the first touch or click unlocks sound and full screen.
(function() {
  var params = new URLSearchParams(location.search);
  var args = [];
  var scriptUrl = null;
  params.forEach(function(value, key) {
    if (key === 'script') { scriptUrl = value; return; }
    if (key === 'dpr') { var r = parseFloat(value); if (r > 0) Module['ridgelineMaxPixelRatio'] = r; return; }
    if (key === 'fullscreen') return;
    args.push('--' + key);
    if (value !== '') args.push(value);
  });
  Module['arguments'] = args;
  Module['canvas'] = document.getElementById('canvas');

  // What a test driver reads (window.ridgeline), and what the page shows the player.
  var state = window.ridgeline = {
    scene: '', scenes: [], firstSceneAt: {}, script: null, failed: null,
    storage: 'pending', syncs: 0, lastSync: 0,
    // '' until the first tap ends; then asked, granted, refused: WHY or unsupported.
    fullscreen: '',
  };
  Module['ridgelineSceneShown'] = function(name) {
    state.scene = name;
    state.scenes.push(name);
    if (!(name in state.firstSceneAt)) state.firstSceneAt[name] = performance.now();
    document.body.classList.add('running');
  };
  Module['ridgelineScriptDone'] = function(passed, output) {
    state.script = {passed: passed, output: output};
    document.title = 'ridgeline: script ' + (passed ? 'passed' : 'failed');
  };
  Module['ridgelineFailed'] = function(message) {
    state.failed = message;
    showNote(message);
  };
  Module['print'] = function(text) { console.log(text); };
  Module['printErr'] = function(text) { console.warn(text); };

  function showNote(text) {
    var note = document.getElementById('note');
    if (!note) return;
    note.textContent = text;
    note.classList.add('shown');
    setTimeout(function() { note.classList.remove('shown'); }, 6000);
  }

  // The profile: loaded from IndexedDB before the game starts, written back at most about a
  // second after a change, and at once when the page is hidden or closed.
  var storage = Module['ridgelineStorage'] = {refused: false, dirty: false, syncing: false, again: false, timer: 0};
  var profile = '/profile';
  function sync() {
    if (storage.refused || !storage.dirty) return;
    if (storage.timer) { clearTimeout(storage.timer); storage.timer = 0; }
    if (storage.syncing) { storage.again = true; return; }
    storage.dirty = false;
    storage.syncing = true;
    FS.syncfs(false, function(err) {
      storage.syncing = false;
      state.syncs++;
      state.lastSync = performance.now();
      if (err) {
        // A full quota: what is in memory stays, and the next change tries again.
        storage.dirty = true;
        console.warn('profile: could not be kept: ' + err);
      }
      if (storage.again) { storage.again = false; storage.dirty = true; sync(); }
    });
  }
  function changed(path) {
    if (storage.refused || !path || path.indexOf(profile + '/') !== 0) return;
    storage.dirty = true;
    // Batched: the frames of one purchase or one settings change go together.
    if (!storage.timer) storage.timer = setTimeout(function() { storage.timer = 0; sync(); }, 500);
  }
  // Every change the game makes to a file passes through these (SQLite's writes and the
  // atomic writer's rename alike); each one under /profile marks the profile for the next sync.
  function watchProfile() {
    function watch(name, pathOf) {
      var original = FS[name];
      FS[name] = function() {
        var result = original.apply(FS, arguments);
        try { changed(pathOf.apply(null, arguments)); } catch (e) {}
        return result;
      };
    }
    watch('write', function(stream) { return stream && stream.path; });
    watch('rename', function(from, to) { changed(from); return to; });
    watch('unlink', function(path) { return path; });
    watch('rmdir', function(path) { return path; });
    watch('mkdir', function(path) { return path; });
    watch('truncate', function(path) { return typeof path === 'string' ? path : null; });
    watch('ftruncate', function(fd) { var s = FS.getStream(fd); return s && s.path; });
  }
  document.addEventListener('visibilitychange', function() { if (document.visibilityState === 'hidden') sync(); });
  window.addEventListener('pagehide', sync);
  state.syncNow = sync;

  function refuse(why) {
    storage.refused = true;
    state.storage = 'refused';
    console.warn('profile: storage refused: ' + why);
    showNote('This browser does not let the game store anything: progress will not be kept.');
  }

  // Added to, never replaced: the packed files (fonts) load in a step of their own.
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function() {
    FS.mkdir(profile);
    var hasIdb = false;
    try { hasIdb = !!window.indexedDB; } catch (e) {}
    if (!hasIdb) { refuse('no IndexedDB'); }
    else {
      FS.mount(IDBFS, {}, profile);
      addRunDependency('profile');
      FS.syncfs(true, function(err) {
        if (err) {
          refuse(err);
        } else {
          state.storage = 'kept';
          watchProfile();
        }
        removeRunDependency('profile');
      });
    }
    if (scriptUrl !== null) {
      // Only a script of this site: the address must not point the game at another server.
      var url = new URL(scriptUrl, location.href);
      var name = url.pathname.split('/').pop() || 'script';
      if (url.origin !== location.origin) {
        args.push('--script', '/nonexistent/' + name);
        return;
      }
      addRunDependency('script');
      fetch(url.href, {cache: 'no-store'}).then(function(r) {
        if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
        return r.text();
      }).then(function(text) {
        FS.mkdir('/scripts');
        FS.writeFile('/scripts/' + name, text);
        // The runtime has taken this very array as the program's arguments.
        args.push('--script', '/scripts/' + name);
        removeRunDependency('script');
      }).catch(function(e) {
        state.failed = 'cannot fetch script ' + scriptUrl + ': ' + e;
        state.script = {passed: false, output: state.failed};
        document.title = 'ridgeline: script failed';
      });
    }
  });

  // Browsers allow sound, full screen and pointer lock only from a touch, click or key, and
  // of a touch only its end counts: a request made as the finger lands is refused.
  function gesture(e) {
    Module['ridgelineUserGesture'] = true;
    // The sound device opens on the frame after the first touch, too late for that touch's
    // own start: its end wakes it, so that the first tap already plays.
    if (e.type !== 'touchstart') {
      var sdl = Module['SDL2'];
      if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
    }
    if (e.type === 'touchend' && !state.fullscreen && params.get('fullscreen') !== '0') {
      // Asked once: a browser that refuses (an embedded view, a desktop's headless run) is
      // not asked again on every touch, and the touch still goes to the game.
      var el = document.documentElement;
      if (!el.requestFullscreen) { state.fullscreen = 'unsupported'; return; }
      if (document.fullscreenElement) { state.fullscreen = 'granted'; return; }
      state.fullscreen = 'asked';
      var asked;
      try { asked = el.requestFullscreen({navigationUI: 'hide'}); } catch (err) { asked = Promise.reject(err); }
      Promise.resolve(asked).then(function() {
        state.fullscreen = 'granted';
        // Phones lock to landscape only in full screen; a refusal keeps the turn prompt.
        if (screen.orientation && screen.orientation.lock)
          return screen.orientation.lock('landscape').catch(function() {});
      }, function(err) {
        state.fullscreen = 'refused: ' + ((err && err.message) || err);
      });
    }
  }
  ['touchstart', 'touchend', 'pointerdown', 'mousedown', 'keydown'].forEach(function(type) {
    window.addEventListener(type, gesture, {capture: true, passive: true});
  });
  if ('serviceWorker' in navigator && location.protocol !== 'file:' && params.get('sw') !== '0') {
    window.addEventListener('load', function() {
      navigator.serviceWorker.register('sw.js').catch(function(e) { console.warn('offline cache: ' + e); });
    });
  }
})();
