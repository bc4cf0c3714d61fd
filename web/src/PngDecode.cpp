// PNG decoding for the browser build through stb_image (header-only; libspng has no WebAssembly
// build here). The browser takes no screenshots, so there is no writer.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/PngFile.h"

namespace engine {

bool DecodePng(std::string_view bytes, std::string_view source, RgbaImage& out) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &width, &height, &channels, 4);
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
