/*
 * Records each analytics event, prints it to the console and forwards it to the publisher's page
 * code. Both event methods keep that order, because Print takes its line from the newest record in
 * the log.
 */
#include "ConsoleAnalytics.h"

#include <emscripten.h>

#include "PublisherPage.h"

namespace {

nlohmann::json Line(const Vexa::AnalyticsRecord& record) {
    return {{"time", record.time}, {"kind", record.kind}, {"event", record.event}, {"args", record.args}};
}

}  // namespace

void ConsoleAnalytics::CustomEvent(std::string_view eventId, const nlohmann::json& arguments) {
    log_.CustomEvent(eventId, arguments);
    Print();
    ForwardToPublisher(Vexa::AnalyticsLog::kAnalyticsKind, eventId, arguments);
}

void ConsoleAnalytics::AppEvent(std::string_view name) {
    log_.AppEvent(name);
    Print();
    ForwardToPublisher(Vexa::AnalyticsLog::kAppEventKind, name, nlohmann::json::array());
}

// Needs at least one record, so it must follow a log_ call.
void ConsoleAnalytics::Print() const {
    // The replace handler swaps invalid UTF-8 for a replacement character, where dump would
    // otherwise throw.
    const std::string text =
        "analytics " + Line(log_.Records().back()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Passed as an argument, so a percent sign in an event is not read as a format.
    emscripten_log(EM_LOG_CONSOLE, "%s", text.c_str());
}

nlohmann::json ConsoleAnalytics::Lines() const {
    nlohmann::json lines = nlohmann::json::array();
    for (const Vexa::AnalyticsRecord& record : log_.Records()) lines.push_back(Line(record));
    return lines;
}
