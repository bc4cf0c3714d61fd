// Stand-in of the analytics tag for the browser test, written from the tag's public documentation:
// the page queues gtag(...) calls in window.dataLayer; the tag takes what is queued and every later
// push. What it would send is kept in window.standInTag.
(function () {
  var tag = window.standInTag = { consent: [], config: [], events: [] };
  function take(call) {
    var args = Array.prototype.slice.call(call);
    if (args[0] === 'consent') tag.consent.push([args[1], args[2]]);
    if (args[0] === 'config') tag.config.push(args[1]);
    if (args[0] === 'event') tag.events.push([args[1], args[2]]);
  }
  var layer = window.dataLayer = window.dataLayer || [];
  layer.forEach(take);
  var push = layer.push;
  layer.push = function (call) { take(call); return push.call(layer, call); };
})();
