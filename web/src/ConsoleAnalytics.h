// The analytics sink of the browser build: every event is kept in the log's in-memory list (which
// the page reads through game_analytics) and printed to the browser console as one JSON line; a
// publisher's analytics tag and pixel get it too.
#pragma once

#include <string>

#include "ads/vexa/AnalyticsLog.h"

class ConsoleAnalytics final : public engine::Analytics {
public:
    void CustomEvent(std::string_view eventId, const nlohmann::json& arguments) override;
    void AppEvent(std::string_view name) override;

    const Vexa::AnalyticsLog& Log() const { return log_; }
    // The in-memory list, as the JSON lines the desktop build appends to its file.
    nlohmann::json Lines() const;

private:
    void Print() const;

    Vexa::AnalyticsLog log_;  // memory only
};
