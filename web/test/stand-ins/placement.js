// Stand-in of the ad placement API's script for the browser test, written from the API's public
// documentation: adConfig({preloadAdBreaks, sound, onReady}) and adBreak({type, name, beforeAd,
// afterAd, beforeReward, adDismissed, adViewed, adBreakDone}); one break at a time, adBreakDone last
// with its placementInfo. A test sets window.standIns before the page loads:
//   reward: 'viewed' | 'dismissed' | 'nofill'     next: 'viewed' | 'capped'     adSeconds: length of an ad
// What it was asked is kept in window.standInAds for the test to read.
(function () {
  var switches = window.standIns || {};
  var log = window.standInAds = { config: null, breaks: [], shown: [], consent: null,
                                  testAds: document.currentScript && document.currentScript.getAttribute('data-adbreak-test') };
  var offered = null;  // the reward break whose showAdFn waits
  var showing = false;
  var later = function (fn, ms) { setTimeout(fn, ms === undefined ? 50 : ms); };

  // The ads read the player's choice from the consent platform themselves.
  if (typeof window.__tcfapi === 'function')
    window.__tcfapi('getTCData', 2, function (tcData, success) {
      var consents = (success && tcData && tcData.purpose && tcData.purpose.consents) || {};
      log.consent = consents[3] && consents[4] ? 'personalised' : 'non-personalised';
    });

  function done(placement, status) {
    later(function () {
      if (placement.adBreakDone)
        placement.adBreakDone({ breakType: placement.type, breakName: placement.name || '',
                                breakFormat: placement.type === 'reward' ? 'reward' : 'interstitial', breakStatus: status });
    }, 0);
  }

  function show(placement, outcome) {
    showing = true;
    log.shown.push(placement.type);
    if (placement.beforeAd) placement.beforeAd();
    var card = document.createElement('div');
    card.id = 'stand-in-ad';
    card.textContent = 'Test advertisement';
    card.style.cssText = 'position:fixed;inset:0;z-index:10;background:#fff;color:#000;display:flex;align-items:center;justify-content:center';
    document.body.appendChild(card);
    later(function () {
      card.remove();
      if (outcome === 'viewed' && placement.adViewed) placement.adViewed();
      if (outcome === 'dismissed' && placement.adDismissed) placement.adDismissed();
      if (placement.afterAd) placement.afterAd();
      showing = false;
      done(placement, outcome);
    }, switches.adSeconds || 1000);
  }

  window.adConfig = function (config) {
    log.config = { preloadAdBreaks: config.preloadAdBreaks, sound: config.sound };
    if (config.onReady) later(config.onReady);
  };

  window.adBreak = function (placement) {
    log.breaks.push([placement.type, placement.name]);
    if (showing) { done(placement, 'notReady'); return; }
    if (offered) {  // a new break ends the offer the player let pass
      done(offered, 'ignored');
      offered = null;
    }
    if (placement.type === 'reward') {
      if (switches.reward === 'nofill' || !placement.beforeReward) { done(placement, 'noAdPreloaded'); return; }
      offered = placement;
      later(function () {
        if (offered !== placement) return;
        placement.beforeReward(function showAdFn() {
          if (offered !== placement) return;
          offered = null;
          show(placement, switches.reward === 'dismissed' ? 'dismissed' : 'viewed');
        });
      });
      return;
    }
    if (switches.next === 'capped') { done(placement, 'frequencyCapped'); return; }
    later(function () { show(placement, 'viewed'); });
  };
})();
