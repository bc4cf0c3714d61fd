// windowshots OUTDIR [WxH]: plays a new game through every window (taps through the hit test where a
// player would tap, the model's own calls where the tour needs a moment quickly) and writes one PNG per
// window into OUTDIR/WxH, for a phone of W x H points drawn at two pixels a point. Without a shape it
// tours the three phone shapes players have, each in a run of its own (one game per process). For
// looking at the layout and the sprites; no game logic of its own.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/Loops.h"
#include "engine/platform/Offscreen.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/UiLayout.h"
#include "framework/bus/Send.h"
#include "model/CurrencyMgr.h"
#include "model/ModelTypes.h"
#include "ui/window/UiQuery.h"
#include "ui/window/WindowMgr.h"
#include "ui/windows/ADWindow.h"
#include "ui/windows/VexaMsgTipWindow.h"

namespace {

// Plays one scripted game session at a given phone shape and saves a PNG at chosen moments. With
// no shape on the command line, main starts this same program again for each shape and reports
// whether any run failed. With a shape, it creates the offscreen target, sets the screen size,
// binds the target and only then builds the Tour that owns the session. The script in main is one
// continuous game, so each step relies on the windows, gold and levels the earlier steps left
// behind.
constexpr const char* kPhoneShapes[] = {"375x667", "390x844", "430x932"};
// Shapes are given in points and everything drawn is in pixels: 375x667 is rendered and saved as
// 750x1334.
constexpr int kPixelsPerPoint = 2;

class Tour {
public:
    Tour(std::filesystem::path out, engine::Offscreen& offscreen, int width, int height)
        : out_(std::move(out)), offscreen_(offscreen) {
        SessionSetup setup;
        setup.dataRoot = GAME_SOURCE_DATA_DIR;
        setup.store = std::make_unique<engine::MemoryStore>();
        session_ = std::make_unique<GameSession>(std::move(setup));
        renderer_.SetTargetSize(width, height);
    }

    // Advances game time without drawing, since no renderer is attached between shots. Steps are
    // whole, so a wait that is no multiple of the step runs slightly over.
    void Wait(double seconds) {
        for (double t = 0; t < seconds; t += engine::kFixedStep) session_->StepFrame(engine::kFixedStep);
    }
    void Tap(const std::string& path) {
        // Brings the layout up to date first, so the rectangle read below is where the node stands
        // now, even if a window has just opened or moved.
        engine::UiLayout::ResolveAll();
        const engine::Node* node = UiQuery::Find(path);
        const auto rect = node ? UiQuery::ScreenRect(*node) : std::nullopt;
        if (!rect) {
            // A missing node is only logged and the tour goes on, so later shots may show a
            // different window than their names say.
            engine::Log::Error("windowshots: cannot tap {0}", path);
            return;
        }
        engine::PointerInput::Tap(rect->Center());
        // Exactly one step, so the game gets a frame with the tap before the script continues.
        Wait(engine::kFixedStep);
    }
    void Shot(const std::string& name) {
        // The renderer is attached for this one frame only. Taking a shot therefore also moves the
        // game on by one step.
        session_->Driver().SetRenderer(&renderer_);
        session_->StepFrame(engine::kFixedStep);
        session_->Driver().SetRenderer(nullptr);
        const auto file = (out_ / (name + ".png")).string();
        if (offscreen_.SavePng(file)) std::printf("%s\n", file.c_str());
    }

private:
    std::filesystem::path out_;
    // Borrowed from main, which declares it before the Tour so that it outlives it.
    engine::Offscreen& offscreen_;
    std::unique_ptr<GameSession> session_;
    engine::GlesRenderer renderer_;
};

const std::string kPanel = "Win_MainWindow/Root/UpgradePanel/";

// Every shape in a run of its own: one game session per process.
int TourEveryShape(const char* self, const std::filesystem::path& out) {
    int failures = 0;
    for (const char* shape : kPhoneShapes) {
        // The quotes keep paths with spaces whole. The shape arrives as the child's second
        // argument, which makes it tour that shape instead of starting further runs.
        const std::string command = "\"" + std::string(self) + "\" \"" + out.string() + "\" " + shape;
        // A failed shape does not stop the others; it only turns the final exit code into 1.
        if (std::system(command.c_str()) != 0) ++failures;
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "windowshots";
    if (argc < 3) return TourEveryShape(argv[0], out);
    int points[2] = {};
    if (std::sscanf(argv[2], "%dx%d", &points[0], &points[1]) != 2 || points[0] <= 0 || points[1] <= 0) {
        std::fprintf(stderr, "windowshots: a shape is WIDTHxHEIGHT in points, like 375x667, not %s\n", argv[2]);
        return 2;
    }
    const int width = points[0] * kPixelsPerPoint, height = points[1] * kPixelsPerPoint;
    const std::filesystem::path dir = out / argv[2];
    std::filesystem::create_directories(dir);
    auto offscreen = engine::Offscreen::Create(width, height);
    if (!offscreen) return 1;
    // Set in pixels, and before the Tour exists, so the session never runs a frame at another
    // size.
    engine::Screen::width = width;
    engine::Screen::height = height;
    offscreen->Bind();
    Tour tour(dir, *offscreen, width, height);

    tour.Wait(0.5);
    tour.Shot("01_loading");
    tour.Wait(1.5);
    tour.Shot("02_main_new_game");
    tour.Tap(kPanel + "Add/btnUpgrade");
    tour.Wait(2.0);
    tour.Shot("03_new_tentacle");
    tour.Tap("Win_NewTentacleWindow/Root/BG/btnClose");
    tour.Wait(0.5);
    CurrencyMgr::Instance().SetGold(2000);
    // With the purchase above, these make four taps on Add before the merge.
    for (int i = 0; i < 3; ++i) {
        tour.Tap(kPanel + "Add/btnUpgrade");
        if (i == 0) {
            // Caught 0.3 s after the tap, while the purchase effect is still playing.
            tour.Wait(0.3);
            tour.Shot("03b_purchase_burst");
        }
        tour.Wait(0.4);
    }
    tour.Wait(1.0);
    tour.Shot("04_main_merge_ready");
    tour.Tap(kPanel + "Merge/btnUpgrade");
    tour.Wait(0.8);
    tour.Shot("05_merge");
    tour.Wait(2.5);
    tour.Shot("06_new_tentacle_level2");
    tour.Tap("Win_NewTentacleWindow/Root/BG/btnClose");
    tour.Wait(0.5);
    CurrencyMgr::Instance().SetGold(3);
    tour.Wait(0.2);
    tour.Shot("06b_main_free_levels_for_ads");
    CurrencyMgr::Instance().SetGold(150000);
    tour.Tap("Win_MainWindow/Root/WorldBG/btnMap");
    tour.Wait(0.5);
    tour.Shot("07_map");
    tour.Tap("Win_MapWindow/Root/outline/btnClose");
    tour.Wait(0.5);
    // Opened by a direct call, so the tour need not wait for the game to make the offer.
    ADWindow::Instance()->OpenADWindow(ADType::FreeCash);
    tour.Wait(0.5);
    tour.Shot("08_boost_offer_cash");
    tour.Tap("Win_ADWindow/Root/BG/btnClose");
    tour.Wait(0.5);
    ADWindow::Instance()->OpenADWindow(ADType::Boost);
    tour.Wait(0.5);
    tour.Shot("08b_boost_offer_speed");
    tour.Tap("Win_ADWindow/Root/BG/btnClose");
    tour.Wait(0.5);
    WindowMgr::Instance().OpenWindow("ADFreeWindow");
    tour.Wait(0.5);
    tour.Shot("09_free_tentacle");
    tour.Tap("Win_ADFreeWindow/Root/BG/btnClose");
    tour.Wait(0.5);
    WindowMgr::Instance().OpenWindow("RateWindow");
    tour.Wait(0.5);
    tour.Shot("10_rate");
    tour.Tap("Win_RateWindow/Root/BG/btnNo");
    tour.Wait(0.5);
    Send::SendMsg(SendType::FloorUnlock, {Arg{3}});  // a strong tentacle, so the free-tentacle offer comes
    tour.Wait(2.0);
    tour.Tap("Win_NewTentacleWindow/Root/BG/btnClose");
    tour.Wait(0.5);
    Send::SendMsg(SendType::OnStartADTime, {EnumArg(ADType::Boost)});
    Send::SendMsg(SendType::OnStartADTime, {EnumArg(ADType::DoubleProfit)});
    tour.Wait(60);
    tour.Shot("11_main_boosts_bonus");
    VexaMsgTipWindow::Instance()->ShowTip("Please wait, AD not ready");
    tour.Wait(0.3);
    tour.Shot("12_tip");
    // With the 60 s and 0.3 s above, the last shot comes a little over 110 s of game time after
    // the boosts start.
    tour.Wait(50);
    tour.Shot("13_main_free_tentacle_offer");
    return 0;
}
