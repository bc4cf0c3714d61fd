// The page as a phone game: the offline worker, no browser gestures on the game, and a line when the
// graphics were lost for good. The game itself pauses and rebuilds on a lost context (WebMain.cpp).
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');

  // The worker is registered once the game shows, so its precache does not compete with the start.
  window.addEventListener('gamestarted', function () {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('The game cannot be kept for offline play: ' + error);
    });
  });

  // No selection, long-press menu, double-tap or pinch zoom, nor pull-to-refresh on the game (the
  // styles stop the rest).
  document.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  document.addEventListener('selectstart', function (e) { e.preventDefault(); });
  ['gesturestart', 'gesturechange', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });

  // A context the browser has not given back after five seconds of the page being shown is taken as
  // gone for good: the line says so; the save is kept, and a reload brings the game back.
  var kStepMs = 250, kGiveUpMs = 5000;
  var watch = 0, shownMs = 0;
  function showLine(text) {
    document.getElementById('message').textContent = text;
    document.getElementById('bar').classList.add('hidden');
    document.getElementById('overlay').classList.remove('hidden');
  }
  canvas.addEventListener('webglcontextlost', function () {
    shownMs = 0;
    clearInterval(watch);
    watch = setInterval(function () {
      if (!document.hidden) shownMs += kStepMs;
      if (shownMs < kGiveUpMs) return;
      clearInterval(watch);
      showLine('The graphics of this page stopped and did not come back. Reload to play on: your progress is kept.');
    }, kStepMs);
  });
  canvas.addEventListener('webglcontextrestored', function () {
    clearInterval(watch);
    document.getElementById('overlay').classList.add('hidden');
  });
})();
