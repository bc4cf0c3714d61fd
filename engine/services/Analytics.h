// Where an app reports what happens in it: the analytics service (events by an id whose parts are
// separated by ':') and the social network's app events (events by name). No personal data passes
// here. Implementations live with the ad bundle.
#pragma once

#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Analytics {
public:
    virtual ~Analytics() = default;

    // `arguments` is a JSON array (empty when the event has none).
    virtual void CustomEvent(std::string_view eventId, const nlohmann::json& arguments) = 0;
    virtual void AppEvent(std::string_view name) = 0;
    // Makes the events reported so far durable; called with the save's commit at the end of a frame.
    virtual void Flush() {}
};

}  // namespace engine
