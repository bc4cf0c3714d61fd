// The world scene the frame benchmarks measure: the shipped assets, eighteen tentacles and ten
// minutes of play, so the pools and the population are at their late-game size. Made once a program.
#pragma once

#include <memory>

#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/platform/Loops.h"
#include "engine/store/MemoryStore.h"
#include "framework/bus/Send.h"

inline GameSession& LateWorld() {
    static GameSession* session = [] {
        engine::Log::SetConsoleEnabled(false);
        SessionSetup setup;
        setup.dataRoot = GAME_SOURCE_DATA_DIR;
        setup.store = std::make_unique<engine::MemoryStore>();
        auto* s = new GameSession(std::move(setup));
        s->StepFrame(engine::kFixedStep);
        for (int i = 0; i < 18; ++i) Send::SendMsg(SendType::FloorUnlock);
        for (int i = 0; i < 600 * 60; ++i) s->StepFrame(engine::kFixedStep);
        return s;
    }();
    return *session;
}
