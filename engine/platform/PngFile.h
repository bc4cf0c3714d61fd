// PNG files of RGBA8 pixels (rows top first): fast, lightly compressed writes for screenshots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// False (and a log line) when the file cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace engine
