/*
 * Checks the one-instance rule of a component singleton: asking for the instance builds a node for
 * it, and a second component of the same type takes its own node away again. The fixture makes its
 * scene active before a test and clears it afterwards, because Instance() is given no scene to
 * work in.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/singleton/Singleton.h"

namespace {

class Service : public SingletonComponent<Service> {
public:
    static constexpr const char* kTypeName = "Service";
};

class SingletonComponentTest : public ::testing::Test {
protected:
    engine::Scene scene;
    void SetUp() override { engine::Scene::SetActive(&scene); }
    void TearDown() override { engine::Scene::SetActive(nullptr); }
};

TEST_F(SingletonComponentTest, InstanceCreatesANodeNamedAfterTheType) {
    Service& service = Service::Instance();
    EXPECT_EQ(service.GetNode()->Name(), "Service");
    EXPECT_EQ(&Service::Instance(), &service);
}

TEST_F(SingletonComponentTest, SecondComponentDestroysItselfWithAWarning) {
    Service& first = *scene.CreateNode("first")->AddComponent<Service>();
    engine::LogCapture log;
    engine::Node* second = scene.CreateNode("second");
    second->AddComponent<Service>();
    // Destruction is queued, so the lookup of "second" below means something only after this
    // flush.
    scene.FlushDestroyed();

    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "has instance destory Service"));
    EXPECT_EQ(scene.Find("second"), nullptr);
    EXPECT_EQ(&Service::Instance(), &first);
}

}  // namespace
