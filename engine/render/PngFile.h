// PNG files of RGBA8 pixels (rows top first): fast, lightly compressed writes for screenshots, and
// decoding of the image resources (sprite atlases, textures).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace engine {

// False (and a log line) when the file cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba);

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // rows top first
};
// The widest and tallest image decoded: twice the game's largest atlas, within every phone's texture
// size, and a bound on what a damaged or hostile file can make the decoder allocate (64 MiB).
inline constexpr int kMaxImageSide = 4096;
// Decodes PNG bytes to RGBA8; false (and a log line naming `source`) when they are not a PNG or the
// image is larger than kMaxImageSide either way.
bool DecodePng(std::string_view bytes, std::string_view source, RgbaImage& out);
// False, after a log line naming `source`, when the size PNG bytes claim in their header is larger than
// the game decodes. Both decoders ask before they allocate anything.
bool PngSizeFits(std::string_view bytes, std::string_view source);

}  // namespace engine
