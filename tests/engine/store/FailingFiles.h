// Opens, reads and writes of one file made to fail as a failing disk fails them. This test program
// is linked with --wrap=open,--wrap=read,--wrap=pwrite (tests/CMakeLists.txt), so the store's own
// calls come here first; a call on any other file, or once disarmed, goes straight through.
#pragma once

#include <cstddef>
#include <filesystem>

namespace failingfiles {

constexpr int kAlways = -1;

// The next `times` opens of `file` fail with `error`.
void FailOpens(const std::filesystem::path& file, int error, int times = 1);
// Reads of `file`, opened from now on, fail with `error` once `afterBytes` of it have been read, as at
// a bad sector; `times` of them, or every one.
void FailReads(const std::filesystem::path& file, int error, std::size_t afterBytes = 0, int times = kAlways);
// Positioned writes of `file`, opened from now on, fail with `error`: `times` of them, or every one.
void FailWrites(const std::filesystem::path& file, int error, int times = kAlways);
void Disarm();

}  // namespace failingfiles
