/*
 * Writes and decodes PNG files with libspng, a fresh context for each call. The unique_ptrs carry
 * the library's and stdio's release functions, so each early return cleans up. Both functions
 * follow the order libspng needs: file or buffer and limits first, then the header, then the
 * pixels.
 */
#include "engine/render/PngFile.h"

#include <spng.h>

#include <cstdio>
#include <memory>

#include "engine/core/Log.h"

namespace engine {

// rgba must hold exactly width * height * 4 bytes, so 4,002,000 for 750 x 1334; the encoder
// refuses another size.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (file.has_parent_path()) {
        std::error_code ec;
        // The error code only keeps this from throwing; a folder that could not be made shows up
        // as a failing fopen.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(file.c_str(), "wb"), &std::fclose);
    if (!out) {
        Log::Error("cannot write the picture {0}", file.string());
        return false;
    }
    // Declared after the file, so it is freed before the file it writes to is closed.
    std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(SPNG_CTX_ENCODER), &spng_ctx_free);
    spng_set_png_file(ctx.get(), out.get());
    // Level 1 with the SUB filter: four times faster than trying every filter, files about as small.
    spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 1);
    spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_SUB);
    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(width);
    header.height = static_cast<std::uint32_t>(height);
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(ctx.get(), &header);
    // SPNG_FMT_PNG takes the pixels in the header's own format, and FINALIZE adds the closing
    // chunk.
    const int error = spng_encode_image(ctx.get(), rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    if (error) {
        Log::Error("cannot write the picture {0}: {1}", file.string(), spng_strerror(error));
        return false;
    }
    return true;
}

bool DecodePng(std::string_view bytes, std::string_view source, RgbaImage& out) {
    // Turns down an oversized image, say 5000 wide, before anything is allocated; out is then
    // untouched.
    if (!PngSizeFits(bytes, source)) return false;
    std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(0), &spng_ctx_free);
    // Text and profile chunks are skipped by the game: a few MiB bound what a file can make them take.
    constexpr size_t kMaxChunkBytes = 8u << 20;
    spng_set_chunk_limits(ctx.get(), kMaxChunkBytes, kMaxChunkBytes);
    spng_set_image_limits(ctx.get(), kMaxImageSide, kMaxImageSide);
    spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
    spng_ihdr header{};
    size_t size = 0;
    // Each step runs only if the one before succeeded, and the first error is the one logged.
    int error = spng_get_ihdr(ctx.get(), &header);
    if (!error) error = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size);
    if (!error) {
        out.pixels.resize(size);
        // Applies a transparency chunk, so images without an alpha channel keep their see-through
        // parts.
        error = spng_decode_image(ctx.get(), out.pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    }
    if (error) {
        // Drops a half-decoded picture; width and height are written only on success.
        out.pixels = {};
        Log::Error("image {0} is not a readable PNG: {1}", source, spng_strerror(error));
        return false;
    }
    out.width = static_cast<int>(header.width);
    out.height = static_cast<int>(header.height);
    return true;
}

}  // namespace engine
