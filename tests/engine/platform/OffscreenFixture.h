// A small offscreen scene for the renderer's tests: a 375 x 667 target on Mesa's software
// rasteriser, calls to add a camera, meshes and UI nodes, and the frame's pixels read back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/look/Camera.h"
#include "engine/look/MeshRenderer.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/Offscreen.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace offscreen_test {

using namespace engine;

constexpr int kWidth = 375, kHeight = 667;

struct Rgb {
    int r, g, b;
    // Integer average, rounded down: 255, 255 and 254 give 254.
    int Brightness() const { return (r + g + b) / 3; }
};

// A test adds its nodes, calls Draw once they are in place, and then reads colours with Pixel or
// PixelAtPoint.
class OffscreenPixels : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(GAME_SOURCE_DATA_DIR);
        Scene::SetActive(&scene_);
        Screen::width = kWidth;
        Screen::height = kHeight;
        // The context has to exist before the renderer is built on it. If it cannot be created,
        // the fatal check skips the test body instead of letting it run without a target.
        offscreen_ = Offscreen::Create(kWidth, kHeight);
        ASSERT_NE(offscreen_, nullptr) << "no EGL surfaceless context (Mesa's EGL and DRI drivers)";
        renderer_ = std::make_unique<GlesRenderer>();
        ASSERT_TRUE(renderer_->Ready());
        renderer_->SetTargetSize(kWidth, kHeight);
    }
    void TearDown() override {
        // Released while offscreen_ is still alive, since the renderer's GL objects need their
        // context to be freed. After a failed SetUp the pointer is null and the reset does
        // nothing.
        renderer_.reset();
        Scene::SetActive(nullptr);
    }

    Node* AddCamera(Color background) {
        Node* node = scene_.CreateNode("Camera");
        node->SetTag("MainCamera");
        node->SetLocalPosition({0, 7.5f, -10});
        node->SetLocalEulerAngles({35, 0, 0});
        node->AddComponent<Camera>()->SetBackground(background);
        return node;
    }

    Node* AddMesh(const char* primitive, Vec3 position, Vec3 scale, Color color) {
        Node* node = scene_.CreateNode(primitive);
        node->SetLocalPosition(position);
        node->SetLocalScale(scale);
        auto* renderer = node->AddComponent<MeshRenderer>();
        renderer->SetPrimitive(primitive);
        renderer->SetColor(color);
        return node;
    }

    // A UI layer filling the screen, and a node on it with a rect of `size` points at `position`.
    Node* AddUiNode(Vec2 position, Vec2 size) {
        // The layer is built on first use and shared by later items, so tests without UI carry no
        // canvas.
        if (!layer_) {
            Node* root = scene_.CreateNode("UIRoot");
            root->AddComponent<CanvasScaler>();
            layer_ = root->CreateChild("Layer");
            auto* rect = layer_->AddComponent<RectTransform>();
            // Anchors at opposite corners with a zero size delta make the rect exactly as large as
            // its parent.
            rect->SetAnchorMin({0, 0});
            rect->SetAnchorMax({1, 1});
            rect->SetSizeDelta({0, 0});
            layer_->AddComponent<Canvas>();
        }
        Node* node = layer_->CreateChild("Item");
        auto* rect = node->AddComponent<RectTransform>();
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(size);
        return node;
    }

    // Runs a whole driver frame, so components update as well as draw. Binding comes first so that
    // the frame lands in the offscreen target, and pixels_ holds that frame until the next call.
    void Draw() {
        offscreen_->Bind();
        driver_.SetRenderer(renderer_.get());
        driver_.StepFrame(1.0f / 60);
        offscreen_->ReadPixels(pixels_);
    }

    // Valid only after Draw, for x below 375 and y below 667. Rows are packed at four bytes a
    // pixel, so (1, 2) starts at (2 * 375 + 1) * 4 = 3004; the fourth byte is ignored.
    Rgb Pixel(int x, int y) const {  // from the top left
        const size_t at = (static_cast<size_t>(y) * kWidth + x) * 4;
        return {pixels_[at], pixels_[at + 1], pixels_[at + 2]};
    }
    // Reference points (750 across, origin at the centre, y up) to pixels.
    Rgb PixelAtPoint(float x, float y) const {
        // Here 0.5 pixels per point, so (100, 200) maps to 237.5 and 233.5, cut to pixel (237,
        // 233).
        const float k = kWidth / 750.0f;
        return Pixel(static_cast<int>(kWidth * 0.5f + x * k), static_cast<int>(kHeight * 0.5f - y * k));
    }

    // Declared before driver_, which is constructed from it and is destroyed first.
    Scene scene_;
    FrameDriver driver_{scene_};
    std::unique_ptr<Offscreen> offscreen_;
    std::unique_ptr<GlesRenderer> renderer_;
    std::vector<std::uint8_t> pixels_;
    Node* layer_ = nullptr;
};

}  // namespace offscreen_test
