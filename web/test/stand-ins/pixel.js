// Stand-in of the social network's pixel for the browser test, written from its public
// documentation: fbq('init', id) and fbq('trackCustom', name, params). Calls are kept in
// window.standInPixel.
(function () {
  var pixel = window.standInPixel = { init: [], custom: [] };
  window.fbq = function (command, a, b) {
    if (command === 'init') pixel.init.push(a);
    if (command === 'trackCustom') pixel.custom.push([a, b]);
  };
})();
