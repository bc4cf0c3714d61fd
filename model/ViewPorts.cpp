/*
 * Routes the model's outward calls to whichever port is installed. Each port has one file-local
 * pointer that starts at a do-nothing object, is swapped by its Use function and is dereferenced
 * by its getter. The pointers are never null, so callers need no check and may call before
 * anything is installed.
 */
#include "model/ViewPorts.h"

namespace {

struct NullSynthesisWindow final : SynthesisWindowPort {
    void SetData(int, int) override {}
} nullSynthesisWindow;
struct NullNewTentacleWindow final : NewTentacleWindowPort {
    void SetData(int, int) override {}
    void OnWorldChange() override {}
} nullNewTentacleWindow;
struct NullMainWindow final : MainWindowPort {
    void ADUnlockCheck() override {}
} nullMainWindow;
struct NullGameState final : GameStatePort {
    void SwitchToLoading() override {}
} nullGameState;
struct NullAnalytics final : AnalyticsPort {
    void TrackCustomEvent(const std::string&, const Args&) override {}
} nullAnalytics;

// Keep these initialised to the null objects: the getters dereference them unchecked.
SynthesisWindowPort* synthesisWindow = &nullSynthesisWindow;
NewTentacleWindowPort* newTentacleWindow = &nullNewTentacleWindow;
MainWindowPort* mainWindow = &nullMainWindow;
GameStatePort* gameState = &nullGameState;
AnalyticsPort* analytics = &nullAnalytics;

}  // namespace

SynthesisWindowPort& ViewPorts::SynthesisWindow() { return *synthesisWindow; }
NewTentacleWindowPort& ViewPorts::NewTentacleWindow() { return *newTentacleWindow; }
MainWindowPort& ViewPorts::MainWindow() { return *mainWindow; }
GameStatePort& ViewPorts::GameState() { return *gameState; }
AnalyticsPort& ViewPorts::Analytics() { return *analytics; }

// A swap affects later getter calls only; a reference fetched earlier still names the old port,
// which is not deleted here.
void ViewPorts::UseSynthesisWindow(SynthesisWindowPort* port) { synthesisWindow = port ? port : &nullSynthesisWindow; }
void ViewPorts::UseNewTentacleWindow(NewTentacleWindowPort* port) { newTentacleWindow = port ? port : &nullNewTentacleWindow; }
void ViewPorts::UseMainWindow(MainWindowPort* port) { mainWindow = port ? port : &nullMainWindow; }
void ViewPorts::UseGameState(GameStatePort* port) { gameState = port ? port : &nullGameState; }
void ViewPorts::UseAnalytics(AnalyticsPort* port) { analytics = port ? port : &nullAnalytics; }
