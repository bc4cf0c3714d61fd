#include "engine/core/Log.h"
#include "engine/render/PngFile.h"

namespace engine {

bool PngSizeFits(std::string_view bytes, std::string_view source) {
    constexpr std::size_t kWidthAt = 16, kHeightAt = 20;  // in IHDR, the first chunk after the signature
    if (bytes.size() < kHeightAt + 4) return true;         // too short to be a PNG: the decoder says so
    const auto bigEndian = [&bytes](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    const std::uint32_t width = bigEndian(kWidthAt), height = bigEndian(kHeightAt);
    if (width <= kMaxImageSide && height <= kMaxImageSide) return true;
    Log::Error("image {0} claims {1} x {2} pixels, more than the {3} x {3} the game decodes: it is left out",
               source, width, height, kMaxImageSide);
    return false;
}

}  // namespace engine
