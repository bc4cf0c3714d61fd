// Analytics of the game: custom events whose id is the event name and its arguments joined by ':'
// (HoleUpgrade:2:3).
#pragma once

#include <string>

#include "framework/bus/Args.h"

class SDKBundle {
public:
    static constexpr int maxEventCount = 4;
    static void TrackCustomEvent(const std::string& eventName, const Args& args);
    static std::string EventId(const std::string& eventName, const Args& args);
};
