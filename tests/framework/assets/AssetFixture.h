// A private data root and an active scene for each test of the asset managers.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"

class AssetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                (std::string("fwassets_") + info->test_suite_name() + "_" + info->name() + "_" +
                 std::to_string(::getpid()));
        std::filesystem::create_directories(root_);
        engine::Resources::SetRoot(root_);
        engine::Scene::SetActive(&scene_);
    }
    void TearDown() override {
        engine::Scene::SetActive(nullptr);
        std::filesystem::remove_all(root_);
    }

    void Write(const std::string& relative, const std::string& text) const {
        const auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    std::filesystem::path root_;
    engine::Scene scene_;
};
