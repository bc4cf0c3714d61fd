// The session's recording, on the page: gameRecording() returns it (for tests and the curious),
// Alt+Shift+R downloads it, and it is kept in the tab's own storage whenever the page is hidden, so
// after a reload the loading screen's corner link downloads the session before. With ?replay=FILE
// the page replays that recording instead of playing (unseen, as fast as it can: the browser test).
(function () {
  var kept = 'tentacle-hole-recording';
  window.gameRecording = function () { return Module.ccall('game_recording', 'string', [], []); };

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
  function keep() {
    try { if (window.Module && Module.firstFrameMs !== undefined) sessionStorage.setItem(kept, gameRecording()); } catch (e) { /* full */ }
  }
  document.addEventListener('visibilitychange', function () { if (document.hidden) keep(); });
  window.addEventListener('pagehide', keep);
  document.addEventListener('keydown', function (e) {
    if (e.altKey && e.shiftKey && e.code === 'KeyR' && window.Module && Module.firstFrameMs !== undefined)
      download(gameRecording(), 'tentacle-hole-' + stamp() + '.rec');
  });

  // Called by the page once Module exists and before the game is downloaded.
  window.setUpRecording = function (Module) {
    var before = sessionStorage.getItem(kept);
    if (before) {
      var link = document.createElement('a');
      link.id = 'recording';
      link.href = '#';
      link.textContent = 'last session';
      link.style.cssText = 'position:fixed;right:10px;bottom:8px;font:12px system-ui,sans-serif;color:#7d88a6;';
      link.onclick = function (e) { e.preventDefault(); download(before, 'tentacle-hole-' + stamp() + '.rec'); };
      document.getElementById('overlay').appendChild(link);
    }
    var replay = new URLSearchParams(location.search).get('replay');
    if (!replay) return;
    Module.preRun = [function () {
      Module.addRunDependency('replay');
      fetch(replay).then(function (r) { return r.text(); }).then(function (text) {
        Module.replayText = text;
        Module.removeRunDependency('replay');
      });
    }];
  };
})();
