#include "ads/SDKBundle.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

std::string SDKBundle::EventId(const std::string& eventName, const Args& args) {
    std::string id = eventName;
    for (const Arg& a : args) {
        id.push_back(':');
        std::visit([&id](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, engine::Vec3>) id += fmt::format("{},{},{}", v.x, v.y, v.z);
            else if constexpr (std::is_same_v<V, engine::Node*>) id += v ? v->Name() : "null";
            else id += fmt::format("{}", v);
        }, a);
    }
    return id;
}

void SDKBundle::TrackCustomEvent(const std::string& eventName, const Args& args) {
    if (static_cast<int>(args.size()) > maxEventCount)
        engine::Log::Error("custom event {0} has {1} arguments, at most {2} are reported", eventName, args.size(), maxEventCount);
    engine::Log::Info("analytics event {0}", EventId(eventName, args));
}
