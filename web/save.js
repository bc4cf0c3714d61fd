// The save on the page. The database is opened and read whole while the game downloads, and handed to
// the game before its first step (web/src/BrowserSave.cpp asks for window.gameSave.opened()); each
// commit of the game is one transaction. One tab writes: a lock record with a heartbeat in
// localStorage says which. The loading screen's corner offers a copy of the save as a file and takes
// one back; Safari outside the home screen is told, once, after ten minutes of play, how to keep it.
(function () {
  'use strict';
  var kDatabase = 'tentacle-hole-save', kValues = 'values', kAside = 'aside';
  var kPrefix = 'tentacle-hole/';                       // the save's items in localStorage (earlier versions, or no database)
  var kLock = 'tentacle-hole.writer', kHintShown = 'tentacle-hole.home-hint';
  var kBeatMs = 1000, kStaleMs = 4000, kWatchMs = 1500;  // a writer's heartbeat; a lock this old is a dead tab's
  var kOpenMs = 5000;                                    // a database that has not answered by then is not used
  var kHintAfterSeconds = 600;
  var kCopyFormat = 'tentacle-hole-save';

  var replaying = new URLSearchParams(location.search).has('replay');
  var save = window.gameSave = { db: null, opening: null, result: null, writer: false, second: false, replacing: false,
                                 readMs: undefined };  // when the save was read, ms after navigation
  var batch = emptyBatch();
  var tabId = Date.now().toString(36) + Math.random().toString(36).slice(2);
  var beat = 0;

  function emptyBatch() { return { puts: [], removes: [], asides: [] }; }
  function stamp() { return new Date().toISOString().replace(/[:.]/g, '-'); }
  function problemOf(error) { return error ? (error.name || 'Error') + (error.message ? ': ' + error.message : '') : 'unknown'; }

  // Every record of the values store, as [key, text, isText] (a value that is no text comes as JSON).
  function readAll(db) {
    return new Promise(function (resolve, reject) {
      var records = [];
      var transaction = db.transaction(kValues, 'readonly');
      var cursor = transaction.objectStore(kValues).openCursor();
      cursor.onsuccess = function () {
        var at = cursor.result;
        if (!at) return;
        var text = typeof at.value === 'string';
        records.push([String(at.key), text ? at.value : String(JSON.stringify(at.value)), text ? 1 : 0]);
        at.continue();
      };
      transaction.oncomplete = function () { resolve(records); };
      transaction.onabort = function () { reject(transaction.error); };
    });
  }

  function open() {
    return new Promise(function (resolve, reject) {
      if (!window.indexedDB) return reject(new Error('this browser has no IndexedDB'));
      var request = indexedDB.open(kDatabase, 1);
      request.onupgradeneeded = function () {
        request.result.createObjectStore(kValues);
        request.result.createObjectStore(kAside);
      };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { reject(request.error); };
      request.onblocked = function () { reject(new Error('the database is blocked by another tab')); };
      setTimeout(function () { reject(new Error('the database did not answer')); }, kOpenMs);
    });
  }

  function start() {
    save.opening = open().then(function (db) {
      save.db = db;
      return readAll(db);
    }).then(function (records) {
      save.result = { records: records };
    }, function (error) {
      save.db = null;
      save.result = { refused: problemOf(error) };
    }).then(function () { save.readMs = performance.now(); });
  }

  // What the game reads at start: the records, or why there are none.
  save.opened = function () { return JSON.stringify(save.result || { refused: 'the page did not open it' }); };

  // The game's commit: what it put, removed and set aside since the last, as one transaction.
  save.put = function (key, text) { batch.puts.push([key, text]); };
  save.remove = function (key) { batch.removes.push(key); };
  save.aside = function (name, text) { batch.asides.push([name, text]); };
  save.mayWrite = function () { return save.writer && save.db !== null && !save.replacing; };
  // null once started; else why it could not start.
  save.send = function (id) {
    var sent = batch;
    batch = emptyBatch();
    var transaction;
    try {
      transaction = save.db.transaction([kValues, kAside], 'readwrite');
      var values = transaction.objectStore(kValues), aside = transaction.objectStore(kAside);
      sent.puts.forEach(function (put) { values.put(put[1], put[0]); });
      sent.removes.forEach(function (key) { values.delete(key); });
      sent.asides.forEach(function (put) { aside.put(put[1], put[0]); });
    } catch (error) {
      if (transaction) try { transaction.abort(); } catch (e) { /* already over */ }
      return problemOf(error);
    }
    transaction.oncomplete = function () { settled(id, 1, ''); };
    transaction.onabort = function () { settled(id, 0, problemOf(transaction.error)); };
    return null;
  };
  function settled(id, committed, problem) {
    if (window.Module && Module.ccall) Module.ccall('game_save_settled', null, ['number', 'number', 'string'], [id, committed, problem]);
  }

  // One writer: the lock record names the tab and when it last beat. A tab that finds it fresh watches
  // for a beat before it takes over, so a tab killed a moment ago does not keep its save from the next.
  function readLock() {
    try { return JSON.parse(localStorage.getItem(kLock)); } catch (e) { return null; }
  }
  function writeLock() {
    try { localStorage.setItem(kLock, JSON.stringify({ id: tabId, at: Date.now() })); } catch (e) { /* no storage: alone */ }
  }
  function take() {
    save.writer = true;
    writeLock();
    beat = setInterval(heartbeat, kBeatMs);
    askToPersist();
  }
  function heartbeat() {
    var lock = readLock();
    if (lock && lock.id !== tabId) becomeSecond(); else writeLock();
  }
  function becomeSecond() {
    if (save.second) return;
    save.writer = false;
    save.second = true;
    clearInterval(beat);
    console.warn('Another tab plays this game and writes its save: this tab plays without saving');
    showLine('save-line', 'This game is open in another tab: this tab plays without saving.', 0);
  }
  function claim() {
    var lock = readLock();
    if (!lock || !lock.id || lock.id === tabId || !(Date.now() - lock.at < kStaleMs)) return take();
    var seen = lock.at;
    setTimeout(function () {
      var now = readLock();
      if (now && now.id !== tabId && now.at !== seen) becomeSecond(); else take();
    }, kWatchMs);
  }
  window.addEventListener('storage', function (e) { if (e.key === kLock && save.writer) heartbeat(); });
  document.addEventListener('visibilitychange', function () { if (!document.hidden && save.writer) heartbeat(); });
  window.addEventListener('pagehide', function () {
    var lock = readLock();
    if (save.writer && lock && lock.id === tabId) try { localStorage.removeItem(kLock); } catch (e) { /* gone */ }
  });
  window.addEventListener('pageshow', function (e) {  // back from the page cache: another tab may write now
    if (!e.persisted || !save.writer) return;
    save.writer = false;
    clearInterval(beat);
    claim();
  });

  function askToPersist() {
    if (!navigator.storage || !navigator.storage.persist) return console.log('Persistent storage cannot be asked for in this browser');
    navigator.storage.persist().then(function (granted) {
      console.log('Persistent storage ' + (granted ? 'granted' : 'not granted: the browser may clear the save under pressure'));
    }, function (error) { console.warn('Persistent storage could not be asked for: ' + problemOf(error)); });
  }

  // A line over the game, at the top; `ms` 0 keeps it.
  function showLine(id, text, ms) {
    var line = document.getElementById(id);
    if (!line) {
      line = document.createElement('div');
      line.id = id;
      line.style.cssText = 'position:fixed;left:50%;top:calc(env(safe-area-inset-top) + 8px);transform:translateX(-50%);' +
        'max-width:calc(100vw - 24px);box-sizing:border-box;padding:6px 12px;border-radius:12px;background:rgba(16,21,34,0.88);' +
        'color:#e8ecf4;font:13px/1.35 system-ui,sans-serif;text-align:center;z-index:10;';
      document.body.appendChild(line);
    }
    line.textContent = text;
    line.onclick = function () { line.remove(); };
    if (ms) setTimeout(function () { line.remove(); }, ms);
  }

  // The copy as a file: every value by key. Checked whole before it is taken: every value of ours.
  function valid(text) {
    if (typeof text !== 'string' || text[1] !== ':') return false;
    var body = text.slice(2);
    if (text[0] === 's') return true;
    if (text[0] === 'i') return /^-?\d+$/.test(body) && Math.abs(Number(body)) <= 2147483648 && Number(body) <= 2147483647;
    if (text[0] === 'f') return /^[-+0-9.eE]+$/.test(body) && isFinite(Number(body)) && Math.abs(Number(body)) <= 3.4028235e38;
    return false;
  }
  function checkedCopy(text) {
    var copy;
    try { copy = JSON.parse(text); } catch (e) { return null; }
    if (!copy || copy.format !== kCopyFormat || !copy.values || typeof copy.values !== 'object' || Array.isArray(copy.values))
      return null;
    for (var key in copy.values) if (!valid(copy.values[key])) return null;
    return copy.values;
  }
  function current() {
    if (save.db) {
      return readAll(save.db).then(function (records) {
        var values = {};
        records.forEach(function (r) { values[r[0]] = r[1]; });
        return values;
      });
    }
    var values = {};
    for (var i = 0; i < localStorage.length; ++i) {
      var item = localStorage.key(i);
      if (item.indexOf(kPrefix) === 0) values[item.slice(kPrefix.length)] = localStorage.getItem(item);
    }
    return Promise.resolve(values);
  }
  save.copy = function () {
    return current().then(function (values) { return JSON.stringify({ format: kCopyFormat, version: 1, values: values }); });
  };
  // Puts a checked copy in place of the save (the save before kept aside) and starts again on it.
  // Resolves with what went wrong, or never: the page reloads.
  save.takeCopy = function (text) {
    var values = checkedCopy(text);
    if (!values) return Promise.resolve('That file is not a whole save of this game; your save is unchanged.');
    // The writer would go on sending its own changes over the copy.
    if (save.second) return Promise.resolve('This game is open in another tab: load the copy there.');
    // The game writes no more: the database's commits wait on the flag; localStorage's store is closed.
    save.replacing = true;
    if (!save.db && window.Module && Module.runtimeReadyMs !== undefined) Module.ccall('game_save_stop', null, [], []);
    return current().then(function (before) {
      var aside = JSON.stringify(before), name = 'replaced-' + stamp();
      if (!save.db) {
        try {
          localStorage.setItem('tentacle-hole.' + name, aside);
          Object.keys(before).forEach(function (key) { localStorage.removeItem(kPrefix + key); });
          Object.keys(values).forEach(function (key) { localStorage.setItem(kPrefix + key, values[key]); });
        } catch (error) {  // full: the save as it was goes back (its copy aside stays)
          console.error('save: the copy could not be stored (' + problemOf(error) + '); the save is put back');
          Object.keys(values).forEach(function (key) { localStorage.removeItem(kPrefix + key); });
          Object.keys(before).forEach(function (key) { localStorage.setItem(kPrefix + key, before[key]); });
        }
        return location.reload();
      }
      return new Promise(function (resolve) {
        var transaction = save.db.transaction([kValues, kAside], 'readwrite');
        transaction.objectStore(kAside).put(aside, name);
        var store = transaction.objectStore(kValues);
        store.clear();
        Object.keys(values).forEach(function (key) { store.put(values[key], key); });
        transaction.oncomplete = function () { location.reload(); };
        transaction.onabort = function () {
          save.replacing = false;
          resolve('The copy could not be stored (' + problemOf(transaction.error) + '); your save is unchanged.');
        };
      });
    }).catch(function (error) {
      if (!save.db) return location.reload();  // its store is closed: the game starts again on what is stored
      save.replacing = false;
      return 'The copy could not be stored (' + problemOf(error) + '); your save is unchanged.';
    });
  };

  function download(text, name) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
  }
  function cornerLinks() {
    var corner = document.createElement('div');
    corner.id = 'save-copy';
    corner.style.cssText = 'position:fixed;left:10px;bottom:8px;font:12px system-ui,sans-serif;';
    var picker = document.createElement('input');
    picker.type = 'file';
    picker.accept = '.json,application/json';
    picker.style.display = 'none';
    picker.onchange = function () {
      var file = picker.files[0];
      if (!file) return;
      file.text().then(save.takeCopy).then(function (problem) { if (problem) showLine('save-copy-line', problem, 6000); });
    };
    [['save a copy', function () {
      save.copy().then(function (text) { download(text, 'tentacle-hole-save-' + stamp() + '.json'); });
    }], ['load a copy', function () { picker.click(); }]].forEach(function (entry, i) {
      var link = document.createElement('a');
      link.href = '#';
      link.textContent = entry[0];
      link.style.cssText = 'color:#7d88a6;' + (i ? 'margin-left:14px;' : '');
      link.onclick = function (e) { e.preventDefault(); entry[1](); };
      corner.appendChild(link);
    });
    corner.appendChild(picker);
    document.getElementById('overlay').appendChild(corner);
  }

  // Safari clears a site's storage after seven days without a visit, unless it runs from the home screen.
  function homeScreenHint() {
    if (navigator.standalone !== false) return;
    try { if (localStorage.getItem(kHintShown)) return; } catch (e) { return; }
    var playedMs = 0, lastMs = Date.now(), started = false;
    window.addEventListener('gamestarted', function () { started = true; lastMs = Date.now(); });
    document.addEventListener('visibilitychange', function () { lastMs = Date.now(); });  // hidden time is no play
    var count = setInterval(function () {
      var now = Date.now();
      if (started && !document.hidden) playedMs += now - lastMs;
      lastMs = now;
      if (playedMs < kHintAfterSeconds * 1000) return;
      clearInterval(count);
      try { localStorage.setItem(kHintShown, '1'); } catch (e) { /* shown again next time */ }
      showLine('home-hint', 'To keep your progress, add the game to your Home Screen: tap Share, then Add to Home Screen.', 12000);
    }, 1000);
  }

  // Called by the page once Module exists and before the game is downloaded: the game starts only
  // once the save is read.
  window.setUpSave = function (Module) {
    if (replaying) return;  // a replay plays in memory and leaves the save alone
    cornerLinks();
    Module.preRun = (Module.preRun || []).concat([function () {
      Module.addRunDependency('save');
      save.opening.then(function () { Module.removeRunDependency('save'); });
    }]);
  };

  if (replaying) return;
  start();
  claim();
  homeScreenHint();
})();
