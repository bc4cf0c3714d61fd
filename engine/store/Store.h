// Store: the process-wide current KeyValueStore and the save file's place on disk. The app picks the
// store at start-up (Use(OpenFile(path))); until then it is an empty MemoryStore. The frame driver calls
// EndFrame() as the last step of every frame. Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/store/KeyValueStore.h"

namespace engine {

class Store {
public:
    // Commits and closes the previous store; nullptr installs a fresh MemoryStore.
    static void Use(std::unique_ptr<KeyValueStore> store);
    // Valid until the next Use().
    static KeyValueStore& Current();
    static void EndFrame() { Current().Commit(); }

    // A SqliteStore on `file`; when the file cannot be written, a MemoryStore holding whatever of it
    // can still be read, so the run starts from the player's progress without touching the file.
    static std::unique_ptr<KeyValueStore> OpenFile(const std::filesystem::path& file);

    // $XDG_DATA_HOME/<game>/save.db, else ~/.local/share/<game>/save.db; the folder is created.
    static std::filesystem::path DefaultPath(std::string_view gameName);

    // Renames `file` and its -wal/-shm/.frames companions to "<name>.<reason>-<time>" (never over an existing
    // file) and logs the new name. nullopt when there is no such file or it cannot be renamed (logged).
    // The file must not be open.
    static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file,
                                                         std::string_view reason = "old");
};

}  // namespace engine
