// The offscreen mode: plays the game at the fixed step with no display and renders, 750 x 1334, only
// the frames that are captured, each written as a PNG at the first frame that reaches its game time.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "app/CommandLine.h"

class GameSession;

// Adds the series of --shots DIR --every T up to `seconds` (60 when unset).
void AddShotSeries(CommandLine& options);

// Where the offscreen run gets its frames from when it is not the fixed step of a live game: a replay
// plays its recorded frames, at the screen size it recorded.
class FrameSource {
public:
    virtual std::optional<float> NextSeconds() const = 0;  // the next frame's time; nullopt: none left
    virtual void StepFrame(GameSession& session) = 0;

protected:
    ~FrameSource() = default;
};

struct ShotSize {
    int width = 750, height = 1334;
};

// Runs until the last picture and at least `seconds` (or until `source` runs out), or until
// `stopRequested` says so between two frames; false when the offscreen context could not be made or a
// picture could not be written.
bool RunScreenshots(GameSession& session, std::vector<Screenshot> shots, std::optional<double> seconds,
                    const std::function<bool()>& stopRequested, FrameSource* source = nullptr, ShotSize size = {});
