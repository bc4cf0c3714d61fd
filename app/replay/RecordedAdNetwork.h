// The ad network of a replay whose session ran on the ad placement API: what the API did cannot be
// asked again, so each frame's recorded events are played back at the point of the frame where that
// network handles the API's callbacks (Update), with the same calls to the listener. What is loaded
// follows the events; a show takes the loaded ad, as there.
#pragma once

#include <span>

#include "app/replay/Recording.h"
#include "engine/services/AdNetwork.h"

namespace replay {

class RecordedAdNetwork final : public engine::AdNetwork {
public:
    void Initialize(std::string_view, std::string_view) override {}
    void Start(engine::AdNetworkListener* listener) override { listener_ = listener; }
    bool IsLoaded(engine::AdFormat format) const override { return loaded_[static_cast<int>(format)]; }
    void Show(engine::AdFormat format, std::string_view placement) override;
    void Update(float deltaSeconds) override;

    // The events of the frame about to be stepped.
    void PlayFrame(std::span<const AdRecord> events) { events_ = events; }

private:
    void Play(const AdRecord& record);

    engine::AdNetworkListener* listener_ = nullptr;
    bool loaded_[2] = {false, false};
    std::span<const AdRecord> events_;
};

}  // namespace replay
