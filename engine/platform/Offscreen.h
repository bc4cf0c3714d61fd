// Offscreen: a GLES 3.0 context with no display at all (EGL on Mesa's surfaceless platform) and a
// framebuffer of a fixed size to draw into, read back as RGBA rows for screenshots and pixel tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/platform/FrameTarget.h"

namespace engine {

class Offscreen {
public:
    // nullptr (and a log line saying why) when no context can be made.
    static std::unique_ptr<Offscreen> Create(int width, int height);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    void Bind() const;  // makes the framebuffer the drawing target
    // The framebuffer's pixels, RGBA8, rows top first.
    void ReadPixels(std::vector<std::uint8_t>& rgba) const;
    // Reads the framebuffer back and writes it as a PNG; false (logged) when the file cannot be written.
    bool SavePng(const std::filesystem::path& file);

private:
    Offscreen(int width, int height) : width_(width), height_(height) {}
    bool Init();

    int width_, height_;
    void* display_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<FrameTarget> target_;
    std::vector<std::uint8_t> pixels_;  // SavePng's read-back, kept for the next picture
};

}  // namespace engine
