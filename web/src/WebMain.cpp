// The browser build's program: boots one game session on the preloaded data and the page's storage,
// then lets the browser's animation frame drive it. Nothing blocks and nothing runs on a thread; the
// game stands still while the page is hidden or its WebGL context is lost. The save commits once a
// second, and at once whenever the page may be going away and after every purchase. The page reads the
// game through two hooks: game_report() (the --report JSON) and game_analytics() (the analytics lines
// kept in memory).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "BrowserSave.h"
#include "BrowserStorage.h"
#include "ConsoleAnalytics.h"
#include "PublisherPage.h"
#include "WebCanvas.h"
#include "WebRecording.h"
#include "ads/SDKBundle.h"
#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/look/Camera.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Store.h"
#include "engine/ui/PointerInput.h"
#include "framework/bus/Send.h"

namespace {

constexpr double kMaxFrameSeconds = 0.1;  // a long frame, or the first after the tab returns, is not played out
constexpr float kAdSeconds = 5;

struct WebGame {
    GameSession* session = nullptr;
    WebCanvas* canvas = nullptr;
    engine::GlesRenderer* renderer = nullptr;
    ConsoleAnalytics* analytics = nullptr;
    double lastFrameMs = 0;
    double stepMs = 0;  // the game's own work per frame (step and GL calls), smoothed
    double mainMs = 0, bootedMs = 0;  // when main() began and when the session was booted
    bool drawnFirst = false;
    bool hidden = false;
};

WebGame game;  // lives as long as the page: the main loop outlives main()

// A purchase is committed when its frame ends, with everything else the frame changed.
struct PurchaseWatch {
    bool purchased = false;
    Send::Connections bus;
    void OnPurchase(const Args&) { purchased = true; }
    void Listen() {
        bus.Add(Send::RegisterMsg<&PurchaseWatch::OnPurchase>(SendType::OnUpgrade, this));
        bus.Add(Send::RegisterMsg<&PurchaseWatch::OnPurchase>(SendType::WorldChange, this));
    }
    void CommitIfPurchased() {
        if (!purchased) return;
        purchased = false;
        CommitBrowserSaveNow();
    }
};

PurchaseWatch purchases;

EM_JS(void, th_page_no_webgl2, (), {
    if (Module['noWebGL2']) Module['noWebGL2']();
});

EM_JS(void, th_page_first_frame, (double ms), {
    Module['firstFrameMs'] = ms;
    if (Module['onFirstFrame']) Module['onFirstFrame'](ms);
});

std::unique_ptr<engine::KeyValueStore> OpenStore() {
    if (auto save = OpenBrowserSave()) return save;
    if (auto area = OpenBrowserStorage()) return std::make_unique<engine::LocalStorageStore>(std::move(area));
    return std::make_unique<engine::MemoryStore>();
}

void Frame() {
    const double now = emscripten_get_now();  // ms since navigation started
    const double seconds = std::min((now - game.lastFrameMs) / 1000.0, kMaxFrameSeconds);
    game.lastFrameMs = now;
    if (PublisherAdOnScreen()) {  // the game stands still under an ad, and what is tapped there is the ad's
        engine::PointerInput::DiscardQueued();
        return;
    }
    game.canvas->Fit(*game.renderer);
    game.session->StepFrame(static_cast<float>(seconds));
    purchases.CommitIfPurchased();
    game.stepMs += (emscripten_get_now() - now - game.stepMs) * 0.05;
    if (game.drawnFirst) return;
    game.drawnFirst = true;
    const double ms = emscripten_get_now();
    engine::Log::Info("first frame drawn {0:.0f} ms after the page was opened (main at {1:.0f} ms, booted at {2:.0f} ms, "
                      "the first frame took {3:.0f} ms)", ms, game.mainMs, game.bootedMs, ms - now);
    th_page_first_frame(ms);
}

// Frames run while the page is shown and has its context; the time without them is not played out.
void PauseOrResume() {
    if (game.hidden || game.renderer->ContextLost()) {
        emscripten_pause_main_loop();
    } else {
        game.lastFrameMs = emscripten_get_now();
        emscripten_resume_main_loop();
    }
}

// A hidden page may be closed without another word (phones do not fire beforeunload reliably).
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    NoteWebVisibility(!e->hidden);
    game.hidden = e->hidden;
    if (game.hidden) CommitBrowserSaveNow();
    PauseOrResume();
    return EM_FALSE;
}

EM_JS(void, th_page_on_hide, (), {
    addEventListener('pagehide', function () { _game_save(); });
});

// True: the default is prevented, which is what lets the browser give the context back.
EM_BOOL OnContextLost(int, const void*, void*) {
    game.renderer->LoseContext();
    CommitBrowserSaveNow();
    PauseOrResume();
    return EM_TRUE;
}

EM_BOOL OnContextRestored(int, const void*, void*) {
    game.renderer->RestoreContext();
    PauseOrResume();
    return EM_TRUE;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* game_report() {
    static std::string text;
    if (!game.session) return "null";
    if (game.drawnFirst) game.session->NoteRenderStats(game.renderer->Stats());
    nlohmann::json report = game.session->Report();
    report["web"] = {{"stepMs", game.stepMs}, {"pixelScale", game.canvas->PixelScale()}, {"save", BrowserSaveReport()}};
    report["publisher"] = PublisherReport();
    if (const nlohmann::json replayed = WebReplayReport(); !replayed.is_null()) report["replay"] = replayed;
    if (const engine::Camera* camera = engine::Camera::Main()) {
        const engine::Color c = camera->Background();
        report["web"]["background"] = {c.r, c.g, c.b};
    }
    text = report.dump();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void game_save() { CommitBrowserSaveNow(); }

EMSCRIPTEN_KEEPALIVE const char* game_analytics() {
    static std::string text;
    text = game.analytics ? game.analytics->Lines().dump() : "[]";
    return text.c_str();
}

}  // extern "C"

int main() {
    game.mainMs = emscripten_get_now();
    auto canvas = WebCanvas::Open("#canvas");
    if (!canvas) {
        th_page_no_webgl2();
        return 1;
    }
    game.canvas = canvas.release();
    if (const auto replayText = RequestedReplay()) {  // unseen, in memory: the page's save is left alone
        game.session = StartWebReplay(*replayText);
        return game.session ? 0 : 1;
    }
    SessionSetup setup;
    setup.dataRoot = "data";
    setup.store = OpenStore();
    setup.seed = std::random_device{}();
    setup.adSeconds = kAdSeconds;
    UsePublisher(setup);
    std::vector<replay::SavedKey> startSave = replay::CaptureSave(*setup.store);
    const std::uint32_t seed = setup.seed;
    game.session = new GameSession(std::move(setup));
    purchases.Listen();
    StartWebRecording(*game.session, std::move(startSave), seed, kAdSeconds);
    auto analytics = std::make_unique<ConsoleAnalytics>();
    game.analytics = analytics.get();
    // The bundle's start may already have reported something: carry it over.
    if (const auto* started = dynamic_cast<const Vexa::AnalyticsLog*>(&SDKBundle::Analytics()))
        for (const Vexa::AnalyticsRecord& record : started->Records()) {
            if (record.kind == Vexa::AnalyticsLog::kAppEventKind) {
                analytics->AppEvent(record.event);
            } else {
                analytics->CustomEvent(record.event, record.args);
            }
        }
    SDKBundle::UseAnalytics(std::move(analytics));
    game.renderer = new engine::GlesRenderer();  // needs the context, made current by Open
    game.session->Driver().SetRenderer(game.renderer);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, OnContextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, OnContextRestored);
    th_page_on_hide();
    game.lastFrameMs = game.bootedMs = emscripten_get_now();
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
