// The few calls the economy model makes into windows, the game state and the analytics service, as
// narrow interfaces. Start-up installs their implementations; until then (headless model, tests) each
// port is a silent null object. A port installed here must be removed (Use...(nullptr)) before it is destroyed.
#pragma once

#include <string>

#include "framework/bus/Args.h"

// The merge window: shows the kept tentacle's level and the weight of the level it becomes.
class SynthesisWindowPort {
public:
    virtual void SetData(int level, int weight) = 0;

protected:
    ~SynthesisWindowPort() = default;
};

// The new-tentacle window: shown 0.5 s after a slot receives a tentacle; told once at start-up, when
// the current world is known, to read that world's stored presentation level.
class NewTentacleWindowPort {
public:
    virtual void SetData(int level, int weight) = 0;
    virtual void OnWorldChange() = 0;

protected:
    ~NewTentacleWindowPort() = default;
};

// The main window: re-evaluates its tentacle ad-unlock offer when a merge sequence ends.
class MainWindowPort {
public:
    virtual void ADUnlockCheck() = 0;

protected:
    ~MainWindowPort() = default;
};

// The game state machine: a change of world shows the loading window.
class GameStatePort {
public:
    virtual void SwitchToLoading() = 0;

protected:
    ~GameStatePort() = default;
};

// The analytics service: the custom event of an Expand ("HoleUpgrade" with the world and the new level).
class AnalyticsPort {
public:
    virtual void TrackCustomEvent(const std::string& eventName, const Args& args) = 0;

protected:
    ~AnalyticsPort() = default;
};

class ViewPorts {
public:
    static SynthesisWindowPort& SynthesisWindow();
    static NewTentacleWindowPort& NewTentacleWindow();
    static MainWindowPort& MainWindow();
    static GameStatePort& GameState();
    static AnalyticsPort& Analytics();

    // Not owned; nullptr puts the null object back.
    static void UseSynthesisWindow(SynthesisWindowPort* port);
    static void UseNewTentacleWindow(NewTentacleWindowPort* port);
    static void UseMainWindow(MainWindowPort* port);
    static void UseGameState(GameStatePort* port);
    static void UseAnalytics(AnalyticsPort* port);
};
