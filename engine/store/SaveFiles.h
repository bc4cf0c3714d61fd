// File chores of the save: moving a save and its journal companions (SQLite's and the frame journal)
// aside under a name that is new, finding and removing what was set aside.
// Internal to engine/store; Store::SetAside is the public, logging face.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::savefiles {

// Renames `file`, then "<file>-wal", "<file>-shm" and "<file>.frames" when present, to
// "<file>.<reason>-<time>" (plus the same suffixes, so the moved file still opens with its journals). nullopt with `problem` set when
// `file` is missing or a rename fails.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string_view reason,
                                               std::string& problem);

// Copies `file` alone to "<file>.<reason>-<time>", for a file that stays in use.
std::optional<std::filesystem::path> CopyAside(const std::filesystem::path& file, std::string_view reason,
                                               std::string& problem);

// The files MoveAside made of `file` for `reason`, oldest first (companions not listed).
std::vector<std::filesystem::path> ListAside(const std::filesystem::path& file, std::string_view reason);

// Removes a file set aside and its companions; false with `problem` set when one stays.
bool RemoveAside(const std::filesystem::path& aside, std::string& problem);

}  // namespace engine::savefiles
