// File chores of the save: moving a save and its journal companions (SQLite's and the frame journal)
// aside under a name that is new, finding and removing what was set aside.
// Internal to engine/store; Store::SetAside is the public, logging face.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace engine::savefiles {

// The save's one table. No declared type on value: SQLite keeps each value's own type (integer, real,
// text).
inline constexpr const char* kSaveTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// Renames `file`, then "<file>-wal", "<file>-shm" and "<file>.frames" when present, to
// "<file>.<reason>-<time>" (plus the same suffixes, so the moved file still opens with its journals). nullopt with `problem` set when
// `file` is missing or a rename fails.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string_view reason,
                                               std::string& problem);

// MoveAside with its line in the log: "<what> <why>; kept it as <aside>" (a warning), or "<what> <why>
// and cannot be moved aside (<problem>)<after>" (an error). True when it was moved.
bool MoveAsideLogged(const std::filesystem::path& file, std::string_view reason, std::string_view what,
                     std::string_view why, std::string_view after = {});

// Copies `file` alone to "<file>.<reason>-<time>", for a file that stays in use. The copy is written
// under a temporary name and renamed once whole, so a kill never leaves a part that looks whole.
std::optional<std::filesystem::path> CopyAside(const std::filesystem::path& file, std::string_view reason,
                                               std::string& problem);

// Writes every key of `game` as a fresh save, "<file>.unsaved-<time>" beside `file` or, when that
// cannot be written, in the temp folder: for a run whose save would not take its last play. The
// place written, or nullopt with `problem` naming each place tried and why it failed.
std::optional<std::filesystem::path> KeepElsewhere(const std::filesystem::path& file, const KeyValueStore& game,
                                                   std::string& problem);

// The files MoveAside made of `file` for `reason`, oldest first (companions not listed).
std::vector<std::filesystem::path> ListAside(const std::filesystem::path& file, std::string_view reason);

// Removes a file set aside and its companions; false with `problem` set when one stays.
bool RemoveAside(const std::filesystem::path& aside, std::string& problem);

}  // namespace engine::savefiles
