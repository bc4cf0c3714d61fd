// Stand-in of a consent platform for the browser test, written from the IAB TCF v2.2 API's public
// documentation: __tcfapi(command, 2, callback[, parameter]) with 'ping', 'getTCData',
// 'addEventListener' and 'removeEventListener'; the TC data's eventStatus and purpose.consents.
// window.standIns.consent: 'given' (every purpose), 'refused' (none) or 'silent' (never answers).
(function () {
  var answer = (window.standIns || {}).consent || 'given';
  var consents = {};
  for (var purpose = 1; purpose <= 11; ++purpose) consents[purpose] = answer === 'given';
  var listeners = 0;
  function tcData(status, listenerId) {
    return { tcfPolicyVersion: 5, cmpId: 1, gdprApplies: true, eventStatus: status, listenerId: listenerId,
             tcString: 'stand-in', purpose: { consents: consents, legitimateInterests: {} }, vendor: { consents: {} } };
  }
  window.__tcfapi = function (command, version, callback, parameter) {
    if (version !== 2 || typeof callback !== 'function') return;
    if (command === 'ping') { callback({ gdprApplies: true, cmpLoaded: true, cmpStatus: 'loaded', apiVersion: '2.2' }, true); return; }
    if (answer === 'silent') return;
    if (command === 'getTCData') { callback(tcData('tcloaded'), true); return; }
    if (command === 'addEventListener') {
      var id = ++listeners;
      setTimeout(function () { callback(tcData('cmpuishown', id), true); }, 50);
      setTimeout(function () { callback(tcData('useractioncomplete', id), true); }, 300);
      return;
    }
    if (command === 'removeEventListener') callback(true);
  };
})();
