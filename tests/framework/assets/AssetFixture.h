// A private data root and an active scene for each test of the asset managers.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "tests/support/TempDir.h"

class AssetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(root_.Path());
        engine::Scene::SetActive(&scene_);
    }
    void TearDown() override { engine::Scene::SetActive(nullptr); }

    void Write(const std::string& relative, const std::string& text) const { root_.Write(relative, text); }

    TempDir root_;
    engine::Scene scene_;
};
