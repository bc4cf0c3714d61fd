// Where the program finds its data and keeps the player's save and log.
#pragma once

#include <filesystem>

inline constexpr const char* kGameFolder = "tentacle-hole";

// The save file in the user's data folder ($XDG_DATA_HOME/tentacle-hole/save.db); the folder exists.
std::filesystem::path DefaultSaveFile();
// The installed data (<prefix>/share/tentacle-hole/data next to bin/), else the source tree's data/.
std::filesystem::path DefaultDataRoot(const char* argv0);
