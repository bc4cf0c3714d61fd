// Store: the process-wide current KeyValueStore and the save file's place on disk. The app picks the
// store at start-up (Use(OpenFile(path, lock))); until then it is an empty MemoryStore. The frame driver calls
// EndFrame() as the last step of every frame. Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/store/KeyValueStore.h"
#include "engine/store/SaveLock.h"

namespace engine {

class Store {
public:
    // Commits and closes the previous store; nullptr installs a fresh MemoryStore.
    static void Use(std::unique_ptr<KeyValueStore> store);
    // Closes the current store (KeyValueStore::Close) and installs a fresh MemoryStore; false when
    // the closed store could not keep all it held (it logged what and where it kept it).
    static bool Close();
    // Valid until the next Use().
    static KeyValueStore& Current();
    static void EndFrame() { Current().Commit(); }

    // Something of the save could not be read when it opened and was set aside (a value, a file): the
    // stores note it, the game tells the player.
    static void NoteSetAside();
    static bool SetAsideAtStart();

    // A SqliteStore on `file` under `lock`; when the file cannot be written or another copy of the
    // game holds the lock, a MemoryStore with what the save holds on disk (the file, SQLite's journal
    // and the frame journal), read without writing a byte beside the save. `newGame` first folds the
    // save's journals into it and sets it aside as "<name>.old-<time>", keeping the kNewGameBackups
    // newest of those; a copy without the lock leaves the save alone and plays the new game in memory.
    static std::unique_ptr<KeyValueStore> OpenFile(const std::filesystem::path& file, SaveLock lock,
                                                   bool newGame = false);
    static std::unique_ptr<KeyValueStore> OpenFile(const std::filesystem::path& file) {
        return OpenFile(file, TakeLock(file));
    }
    // SaveLock::Take, after setting aside a folder found where the lock file goes (logged).
    static SaveLock TakeLock(const std::filesystem::path& file);
    static constexpr int kNewGameBackups = 3;

    // $XDG_DATA_HOME/<game>/save.db, else ~/.local/share/<game>/save.db; the folder is created.
    static std::filesystem::path DefaultPath(std::string_view gameName);

    // Renames `file` and its -wal/-shm/.frames companions to "<name>.<reason>-<time>" (never over an existing
    // file) and logs the new name. nullopt when there is no such file or it cannot be renamed (logged).
    // The file must not be open.
    static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file,
                                                         std::string_view reason = "old");
};

}  // namespace engine
