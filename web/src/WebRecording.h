// The page's side of recordings: the session recorded from its first frame, each hand-over given to
// the page (Module.onRecordingLines, web/recording.js keeps the whole session); the replay of a
// recording the page was given (index.html?replay=FILE, for the browser test), played as fast as the
// page allows, unseen; and game_portable_maths(), the page's table of engine/math/PortableTable.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/replay/Recording.h"

class GameSession;

// Starts recording `session`; `save` is what the store held before the session began.
void StartWebRecording(GameSession& session, std::vector<replay::SavedKey> save, std::uint32_t seed, float adSeconds);
void NoteWebVisibility(bool shown);

// The recording the page asks to replay (Module.replayText), if any.
std::optional<std::string> RequestedReplay();
// Boots the replay's session and its main loop; nullptr (logged) when the text is not a whole recording.
GameSession* StartWebReplay(const std::string& text);
// "replay" of the report while replaying; null otherwise.
nlohmann::json WebReplayReport();
