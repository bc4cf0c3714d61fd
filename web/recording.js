// The session's recording, on the page, from its first frame however long it runs: the game hands its
// lines over once a second (Module.onRecordingLines) and they are kept in memory and in a database of
// their own (IndexedDB "tentacle-hole-recordings", beside the save), so a reload or a crash loses at
// most the last second. gameRecording() returns this session's, Alt+Shift+R downloads it, and the
// loading screen's corner link downloads the session before. The newest sessions are kept up to
// recordingBound bytes (a window session is about 4 MB an hour): older ones are dropped whole, with a
// console warning naming them. gameSessions() lists what is kept, gameSessionText(id) reads one.
// With ?replay=FILE the page replays that recording instead of playing (unseen, as fast as it can:
// the browser test).
(function () {
  var bound = window.recordingBound || 64 * 1024 * 1024;  // about 16 hours of play
  var lines = [];  // this session's hand-overs, in order
  var session = { id: Date.now() + '-' + Math.random().toString(36).slice(2, 8), started: new Date().toISOString(),
                  bytes: 0, chunks: 0 };
  var database = null, pending = [], unavailable = false, prunedAt = 0;

  window.gameRecording = function () { return lines.join(''); };

  function stamp() { return new Date().toISOString().replace(/[:.]/g, '-'); }
  function download(text, name) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
  }
  document.addEventListener('keydown', function (e) {
    if (e.altKey && e.shiftKey && e.code === 'KeyR' && lines.length) download(gameRecording(), 'tentacle-hole-' + stamp() + '.rec');
  });

  function request(r) {
    return new Promise(function (resolve, reject) {
      r.onsuccess = function () { resolve(r.result); };
      r.onerror = function () { reject(r.error); };
    });
  }
  function done(transaction) {
    return new Promise(function (resolve, reject) {
      transaction.oncomplete = resolve;
      transaction.onerror = transaction.onabort = function () { reject(transaction.error); };
    });
  }
  function open() {
    if (!window.indexedDB) return Promise.reject(new Error('no IndexedDB'));
    var r = indexedDB.open('tentacle-hole-recordings', 1);
    r.onupgradeneeded = function () {
      r.result.createObjectStore('sessions', { keyPath: 'id' });
      r.result.createObjectStore('chunks');  // keyed [session id, hand-over number]
    };
    return request(r);
  }
  var opened = open();

  function giveUp(error) {
    if (unavailable) return;
    unavailable = true;
    pending = [];
    console.warn('recordings: sessions are not kept beyond this page (' + (error && error.message || error) + ')');
  }

  function store(text) {
    var t = database.transaction(['sessions', 'chunks'], 'readwrite');
    t.objectStore('chunks').put(text, [session.id, session.chunks]);
    session.chunks += 1;
    session.bytes += text.length;
    t.objectStore('sessions').put(session);
    done(t).catch(giveUp);
    if (session.bytes - prunedAt > 1024 * 1024) prune();
  }

  window.gameSessions = function () {
    return opened.then(function (db) { return request(db.transaction('sessions').objectStore('sessions').getAll()); })
      .then(function (all) { return all.sort(function (a, b) { return a.started < b.started ? -1 : a.started > b.started ? 1 : 0; }); });
  };
  window.gameSessionText = function (id) {
    return opened.then(function (db) {
      var range = IDBKeyRange.bound([id, 0], [id, Infinity]);
      return request(db.transaction('chunks').objectStore('chunks').getAll(range));
    }).then(function (chunks) { return chunks.join(''); });
  };

  // The oldest sessions go, whole, until the rest fit the bound; this one stays, however long.
  function prune() {
    prunedAt = session.bytes;
    return gameSessions().then(function (all) {
      var total = all.reduce(function (sum, s) { return sum + s.bytes; }, 0), dropped = [];
      var t = database.transaction(['sessions', 'chunks'], 'readwrite');
      for (var i = 0; i < all.length && total > bound; ++i) {
        if (all[i].id === session.id) continue;
        total -= all[i].bytes;
        dropped.push(all[i].started + ' (' + (all[i].bytes / 1048576).toFixed(1) + ' MB)');
        t.objectStore('sessions').delete(all[i].id);
        t.objectStore('chunks').delete(IDBKeyRange.bound([all[i].id, 0], [all[i].id, Infinity]));
      }
      if (dropped.length)
        console.warn('recordings: dropped the sessions of ' + dropped.join(', ') + ' to keep under ' +
                     (bound / 1048576).toFixed(1) + ' MB');
      return done(t);
    }).catch(giveUp);
  }

  function cornerLink(before) {
    var link = document.createElement('a');
    link.id = 'recording';
    link.href = '#';
    link.textContent = 'last session';
    link.style.cssText = 'position:fixed;right:10px;bottom:8px;font:12px system-ui,sans-serif;color:#7d88a6;';
    link.onclick = function (e) {
      e.preventDefault();
      gameSessionText(before.id).then(function (text) { download(text, 'tentacle-hole-' + before.id + '.rec'); });
    };
    document.getElementById('overlay').appendChild(link);
  }

  // Called by the page once Module exists and before the game is downloaded; `fail` puts a message
  // on the loading screen.
  window.setUpRecording = function (Module, fail) {
    var replay = new URLSearchParams(location.search).get('replay');
    if (replay) {
      Module.preRun = [function () {
        Module.addRunDependency('replay');
        fetch(replay).then(function (r) {
          if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
          return r.text();
        }).then(function (text) {
          Module.replayText = text;
          Module.removeRunDependency('replay');
        }).catch(function (error) {
          Module.replayFailed = 'The recording ' + replay + ' could not be loaded: ' + error.message;
          console.error(Module.replayFailed);
          fail(Module.replayFailed);
        });
      }];
      Module.onReplayFailed = function (why) {
        Module.replayFailed = 'The recording ' + replay + ' does not replay here: ' + why;
        fail(Module.replayFailed);
      };
      return;
    }
    Module.onRecordingLines = function (text) {
      lines.push(text);
      if (unavailable) return;  // a hand-over lost would leave a hole in the session: none is kept after it
      if (database) store(text);
      else pending.push(text);
    };
    opened.then(function (db) {
      database = db;
      var waiting = pending;  // before any later hand-over, so the chunks keep their order
      pending = [];
      waiting.forEach(store);
      return gameSessions();
    }).then(function (all) {
      var before = all.filter(function (s) { return s.id !== session.id; }).pop();
      if (before) cornerLink(before);
      return prune();
    }).catch(giveUp);
  };
})();
