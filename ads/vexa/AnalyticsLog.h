// Our own analytics sink for the analytics service and the social network's app events: every event is
// kept in memory and, when a file is given, appended to it as one JSON line ({"time": game seconds,
// "kind": "analytics" | "appEvent", "event": id, "args": [...]}). Lines wait in memory until Flush (with
// the save, at the end of the frame) and go out whole; a torn last line left by a killed process is cut
// off when the file is opened again. Nothing personal is recorded.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/Analytics.h"

namespace Vexa {

struct AnalyticsRecord {
    double time = 0;    // game time, seconds
    std::string kind;   // "analytics" or "appEvent"
    std::string event;  // the event id or name
    nlohmann::json args = nlohmann::json::array();
};

class AnalyticsLog final : public engine::Analytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";  // next to the save file
    static constexpr const char* kAnalyticsKind = "analytics";
    static constexpr const char* kAppEventKind = "appEvent";

    AnalyticsLog() = default;  // memory only
    explicit AnalyticsLog(std::filesystem::path file);  // a file that cannot be opened is logged; memory goes on
    ~AnalyticsLog() override;
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    void CustomEvent(std::string_view eventId, const nlohmann::json& arguments) override;
    void AppEvent(std::string_view name) override;
    void Flush() override;

    const std::vector<AnalyticsRecord>& Records() const { return records_; }
    int Count(std::string_view kind, std::string_view event) const;
    const std::filesystem::path& File() const { return file_; }  // empty: memory only

private:
    void Add(std::string_view kind, std::string_view event, const nlohmann::json& arguments);
    void CutTornTail();

    std::filesystem::path file_;
    int fd_ = -1;
    std::string pending_;  // whole lines not yet written
    bool reportedWriteError_ = false;
    std::vector<AnalyticsRecord> records_;
};

}  // namespace Vexa
