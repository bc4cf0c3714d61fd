// PNG decoding for the browser build through stb_image (header-only; libspng has no WebAssembly
// build here). The browser takes no screenshots, so there is no writer.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include "engine/render/PngFile.h"
#define STBI_MAX_DIMENSIONS engine::kMaxImageSide
#include <stb/stb_image.h>

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"

namespace engine {

bool DecodePng(std::string_view bytes, std::string_view source, RgbaImage& out) {
    if (!PngSizeFits(bytes, source)) return false;
    int width = 0, height = 0, channels = 0;
    const int size = static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX));
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), size, &width, &height,
                                            &channels, 4);
    if (!pixels) {
        Log::Error("image {0} is not a readable PNG: {1}", source, stbi_failure_reason());
        return false;
    }
    out.width = width;
    out.height = height;
    out.pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace engine
