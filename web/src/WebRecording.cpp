/*
 * Records the live session or replays a recording the page supplies. For recording, a
 * SessionRecorder attached to the session passes its lines to the page through PageSink. For
 * replay, StartWebReplay parses the text, builds a session from it and sets a main loop that plays
 * frames in batches until the replayer is done. Each side has its own static pointer, null until
 * that side starts, which the visibility and report functions test.
 */
#include "WebRecording.h"

#include <emscripten.h>

#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "PageText.h"
#include "ads/SDKBundle.h"
#include "ads/vexa/PlacementAdNetwork.h"
#include "app/GameSession.h"
#include "app/replay/Replayer.h"
#include "app/replay/SessionRecorder.h"
#include "engine/core/Log.h"
#include "engine/math/PortableTable.h"

namespace {

// Every hand-over goes to the page (recording.js), which keeps the whole session in its own storage.
EM_JS(void, th_page_recording_lines, (const char* lines, size_t size), {
    if (Module['onRecordingLines']) Module['onRecordingLines'](UTF8ToString(lines, size));
});

class PageSink final : public replay::RecordingSink {
public:
    // The size goes along because a view need not end in a zero byte.
    void Append(std::string_view lines) override { th_page_recording_lines(lines.data(), lines.size()); }
};

std::unique_ptr<replay::SessionRecorder> recorder;  // lives as long as the page

// Members are destroyed in reverse order: the replayer first, then the session, and last the
// recording both were built from.
struct Replay {
    replay::Recording recording;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<replay::Replayer> replayer;
};
// Stays set after the last frame, so the report can still be read once the replay is done.
Replay* playing = nullptr;

// Returns 0 for missing or empty text. The extra byte holds the closing zero, so "abc" takes 4.
// The copy is on the C heap and the receiver has to free it.
EM_JS(char*, th_page_replay_text, (), {
    const text = Module['replayText'];
    if (!text) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

EM_JS(void, th_page_replay_failed, (const char* why), {
    if (Module['onReplayFailed']) Module['onReplayFailed'](UTF8ToString(why));
});

EM_JS(void, th_page_replay_done, (), {
    Module['replayDone'] = true;
    if (Module['onReplayDone']) Module['onReplayDone']();
});

// Up to 20 ms of recorded frames per animation frame: as fast as the page allows and still responsive.
void PlayReplayFrames() {
    // The clock is read before each frame, so one begun at 19 ms still runs to its end and the
    // batch can exceed 20 ms.
    const double until = emscripten_get_now() + 20;
    while (emscripten_get_now() < until && playing->replayer->PlayFrame(*playing->session)) {
    }
    // The batch also ends when its time is up; then the loop stays set and the next animation
    // frame carries on.
    if (!playing->replayer->Done()) return;
    emscripten_cancel_main_loop();
    engine::Log::Info("{0}", playing->replayer->Summary());
    th_page_replay_done();
}

}  // namespace

void StartWebRecording(GameSession& session, std::vector<replay::SavedKey> save, std::uint32_t seed, float adSeconds) {
    replay::RecordingStart start{replay::DataVersion(), seed, adSeconds, std::move(save)};
    // Read from the running bundle, so the session must already have been built with its network.
    start.placementAds = dynamic_cast<const Vexa::PlacementAdNetwork*>(&SDKBundle::Network()) != nullptr;
    recorder = std::make_unique<replay::SessionRecorder>(std::move(start), std::make_unique<PageSink>());
    recorder->Attach(session);
}

void NoteWebVisibility(bool shown) {
    // There is no recorder before recording starts or during a replay, and the change is then
    // ignored.
    if (recorder) recorder->OnVisibility(shown);
}

std::optional<std::string> RequestedReplay() {
    return TakeText(th_page_replay_text());
}

GameSession* StartWebReplay(const std::string& text) {
    replay::ReadResult read = replay::ReadRecording(text);
    // A recording with cutAt 0 passes; any value above 0 is refused, even though its text parsed.
    if (!read.recording || read.recording->start.cutAt > 0) {
        const std::string why = read.recording ? "only a whole session replays" : read.problem;
        engine::Log::Error("replay: {0}", why);
        th_page_replay_failed(why.c_str());
        return nullptr;
    }
    // The recording moves to its lasting place before the session and the replayer are built from
    // it.
    playing = new Replay{std::move(*read.recording), nullptr, nullptr};
    playing->session = std::make_unique<GameSession>(replay::ReplaySetup(playing->recording, "data"));
    if (const std::string data = replay::DataVersion(); data != playing->recording.start.data)
        engine::Log::Warning("replay: recorded on tables {0}, these are {1}: it may drift", playing->recording.start.data, data);
    playing->replayer = std::make_unique<replay::Replayer>(playing->recording, true);
    playing->replayer->Attach();
    // The last 0 lets this call return, so the session can be handed back to main().
    emscripten_set_main_loop(PlayReplayFrames, 0, 0);
    // `playing` keeps ownership; the caller must not delete the session.
    return playing->session.get();
}

nlohmann::json WebReplayReport() { return playing ? playing->replayer->Report() : nlohmann::json(); }

extern "C" EMSCRIPTEN_KEEPALIVE const char* game_portable_maths() {
    // Built on the first call and kept, so the returned pointer stays valid for the page.
    static const std::string table = engine::portable::Table();
    return table.c_str();
}
