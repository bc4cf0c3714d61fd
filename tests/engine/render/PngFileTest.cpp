#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/PngFile.h"
#include "tests/support/TempDir.h"

namespace {

// A 2 x 2 PNG as the game writes it.
std::string SmallPng(const TempDir& dir) {
    const std::vector<std::uint8_t> rgba(2 * 2 * 4, 200);
    EXPECT_TRUE(engine::WritePng(dir / "small.png", 2, 2, rgba));
    return ReadBytes(dir / "small.png");
}

std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBigEndian(std::string& bytes, size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
}

// The same file with its header claiming another size (and a checksum that matches the claim).
std::string ClaimingSize(std::string png, std::uint32_t width, std::uint32_t height) {
    PutBigEndian(png, 16, width);
    PutBigEndian(png, 20, height);
    PutBigEndian(png, 29, Crc32(std::string_view(png).substr(12, 17)));  // "IHDR" and its 13 bytes
    return png;
}

// A damaged or hostile image claims any size in its header: past the bound it is refused with a line
// saying so before anything is allocated, and the atlas falls back to plain sprites.
TEST(PngFileTest, AnImageClaimingMoreThanTheBoundIsRefusedBeforeItsPixels) {
    TempDir dir;
    const std::string png = SmallPng(dir);
    struct Case {
        std::uint32_t width, height;
        bool tooLarge;
    };
    const Case cases[] = {
        {0x7fffffffu, 0x7fffffffu, true},
        {engine::kMaxImageSide + 1, 1, true},
        {1, engine::kMaxImageSide + 1, true},
        {engine::kMaxImageSide, 2, false},  // not refused for its size; its pixels do not match it
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        engine::RgbaImage image;
        EXPECT_FALSE(engine::DecodePng(ClaimingSize(png, c.width, c.height), "atlas.png", image));
        EXPECT_EQ(log.Contains("image atlas.png claims"), c.tooLarge) << c.width << " x " << c.height;
        EXPECT_TRUE(image.pixels.empty());
    }
    engine::RgbaImage image;
    ASSERT_TRUE(engine::DecodePng(png, "small.png", image));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.pixels.size(), 16u);
}

}  // namespace
