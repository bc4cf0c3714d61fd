/*
 * Locates the save file and the data folder, preferring installed data beside the program to the
 * source tree.
 */
#include "app/Paths.h"

#include <system_error>

#include "engine/store/Store.h"

std::filesystem::path DefaultSaveFile() { return engine::Store::DefaultPath(kGameFolder); }

std::filesystem::path DefaultDataRoot(const char* argv0) {
    std::error_code error;
    // Resolves symbolic links, so a link to the program still leads to its real prefix:
    // /usr/bin/game looks in /usr/share. Without /proc, argv0 is used.
    const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", error);
    const std::filesystem::path bin = error ? std::filesystem::path(argv0).parent_path() : exe.parent_path();
    const std::filesystem::path installed = bin.parent_path() / "share" / kGameFolder / "data";
    if (std::filesystem::is_directory(installed, error)) return installed;
    return GAME_SOURCE_DATA_DIR;
}
