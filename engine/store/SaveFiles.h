// File chores of the save: moving a save and its journal companions (SQLite's and the frame journal)
// aside under a name that is new.
// Internal to engine/store; Store::SetAside is the public, logging face.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::savefiles {

// Renames `file`, then "<file>-wal", "<file>-shm" and "<file>.frames" when present, to
// "<file>.<reason>-<time>" (plus the same suffixes, so the moved file still opens with its journals). nullopt with `problem` set when
// `file` is missing or a rename fails.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string_view reason,
                                               std::string& problem);

}  // namespace engine::savefiles
