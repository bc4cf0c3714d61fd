// The page's side of a publisher (data/SDKBundle/Publisher.json, handed over by the game at start
// through publisher.configure): once the first frame is drawn it loads the consent platform, waits
// for its answer (at most consentWaitSeconds; no answer is no consent), then the ad script with the
// ad placement API and, only with consent, the analytics tag and the pixel. Nothing reaches the
// analytics or the pixel before consent, or at all without it; events wait in memory until then.
// Every script is loaded asynchronously and may be blocked: the game plays on without it.
(function () {
  var config = null;
  var started = false;
  var waiting = [];  // events before the consent answer, [kind, name, args]
  var kMaxWaiting = 500;
  var tags = { answered: false, analytics: false, pixel: false };
  var rewardShows = {};  // break id -> the showAdFn of its beforeReward

  function game(name) {
    var fn = window.Module && Module['_' + name];
    if (fn) fn.apply(null, Array.prototype.slice.call(arguments, 1));
  }

  function breakDone(id, status) { Module.ccall('game_ad_break_done', null, ['number', 'string'], [id, status]); }

  function load(src, attributes) {
    return new Promise(function (resolve) {
      if (!src) { resolve(false); return; }
      var script = document.createElement('script');
      script.async = true;
      script.src = src;
      Object.keys(attributes || {}).forEach(function (name) { script.setAttribute(name, attributes[name]); });
      script.onload = function () { resolve(true); };
      script.onerror = function () { console.log('publisher: ' + src + ' could not be loaded'); resolve(false); };
      document.head.appendChild(script);
    });
  }

  // The player's choices as the consent platform holds them (IAB TCF v2.2); outside its scope all is
  // allowed. Purposes: 1 store on the device, 3 and 4 personalised ads, 7 ad measurement, 8 content measurement.
  function choices(tcData) {
    if (tcData && tcData.gdprApplies === false) return { storage: true, personalised: true, adMeasurement: true, measurement: true };
    var allowed = (tcData && tcData.purpose && tcData.purpose.consents) || {};
    return { storage: !!allowed[1], personalised: !!(allowed[3] && allowed[4]), adMeasurement: !!allowed[7],
             measurement: !!(allowed[1] && allowed[8]) };
  }
  var none = { storage: false, personalised: false, adMeasurement: false, measurement: false };

  function askConsent() {
    return load(config.consentScript).then(function () {
      return new Promise(function (resolve) {
        var timer = setTimeout(function () { resolve(none); }, config.consentWaitSeconds * 1000);
        if (typeof window.__tcfapi !== 'function') { clearTimeout(timer); resolve(none); return; }
        window.__tcfapi('addEventListener', 2, function (tcData, success) {
          if (!success || !tcData || (tcData.eventStatus !== 'tcloaded' && tcData.eventStatus !== 'useractioncomplete')) return;
          clearTimeout(timer);
          resolve(choices(tcData));
        });
      });
    });
  }

  function startAnalytics(allowed) {
    if (!config.measurementId || !allowed.measurement) return Promise.resolve();
    window.dataLayer = window.dataLayer || [];
    window.gtag = function () { window.dataLayer.push(arguments); };
    gtag('consent', 'default', { ad_storage: 'denied', analytics_storage: 'denied', ad_user_data: 'denied', ad_personalization: 'denied' });
    gtag('consent', 'update', {
      ad_storage: allowed.storage ? 'granted' : 'denied', analytics_storage: 'granted',
      ad_user_data: allowed.adMeasurement ? 'granted' : 'denied', ad_personalization: allowed.personalised ? 'granted' : 'denied' });
    gtag('js', new Date());
    gtag('config', config.measurementId);
    tags.analytics = true;
    return load(config.analyticsScript);
  }

  function startPixel(allowed) {
    if (!config.pixelId || !(allowed.storage && allowed.personalised)) return Promise.resolve();
    return load(config.pixelScript).then(function (loaded) {
      if (!loaded || typeof window.fbq !== 'function') return;
      fbq('init', config.pixelId);
      tags.pixel = true;
    });
  }

  function send(kind, name, args) {
    var params = { kind: kind, args: args };
    if (tags.analytics) gtag('event', name, params);
    if (tags.pixel) fbq('trackCustom', name, params);
  }

  function startAds() {
    if (!config.adClientId) return;
    var attributes = { 'data-ad-client': config.adClientId };
    if (config.testAds) attributes['data-adbreak-test'] = 'on';
    load(config.adScript, attributes).then(function () {
      if (typeof window.adConfig !== 'function' || typeof window.adBreak !== 'function') {
        console.log('publisher: no ad placement API: no advertisements');
        return;
      }
      adConfig({ preloadAdBreaks: 'on', sound: 'on', onReady: function () { game('game_ad_ready'); } });
    });
  }

  function start() {
    if (started || !config) return;
    started = true;
    askConsent().then(function (allowed) {
      game('game_consent', allowed.personalised ? 1 : 0);
      startAds();
      return Promise.all([startAnalytics(allowed), startPixel(allowed)]);
    }).then(function () {
      tags.answered = true;
      var events = waiting;
      waiting = [];
      events.forEach(function (e) { send(e[0], e[1], e[2]); });
    });
  }

  window.publisher = {
    configure: function (settings) {
      config = settings;
      if (window.Module && Module.firstFrameMs !== undefined) start();
    },
    adBreak: function (id, type, name) {
      if (typeof window.adBreak !== 'function') { breakDone(id, 'error'); return; }
      var placement = {
        type: type, name: name,
        beforeAd: function () { game('game_ad_callback', 1, id); },
        afterAd: function () { game('game_ad_callback', 2, id); },
        adBreakDone: function (info) {
          delete rewardShows[id];
          breakDone(id, (info && info.breakStatus) || 'other');
        }
      };
      if (type === 'reward') {
        placement.beforeReward = function (showAdFn) { rewardShows[id] = showAdFn; game('game_ad_callback', 0, id); };
        placement.adViewed = function () { game('game_ad_callback', 3, id); };
        placement.adDismissed = function () { game('game_ad_callback', 4, id); };
      }
      window.adBreak(placement);
    },
    showAd: function (id) {
      var show = rewardShows[id];
      delete rewardShows[id];
      if (show) show();
    },
    event: function (kind, name, args) {
      if (tags.answered) send(kind, name, args);
      else if (waiting.length < kMaxWaiting) waiting.push([kind, name, args]);
    }
  };
  window.addEventListener('gamestarted', start);
})();
