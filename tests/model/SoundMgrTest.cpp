// The sound player over a recording audio output and a temporary data root.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/services/Services.h"
#include "model/SoundMgr.h"
#include "tests/support/TempDir.h"

namespace {

// Runs SoundMgr against an audio output that records instead of playing: the sources it creates
// push the name of each one-shot clip through this pointer into the running fixture's list. PlayAt
// sets the engine time by hand before each call, so the cooldown results depend on the listed
// times and not on how fast the test runs.
std::vector<std::string>* g_played = nullptr;

struct RecordingSource : engine::SilentAudioSource {
    void PlayOneShot(const engine::AudioClip& clip) override { g_played->push_back(clip.name); }
};

struct RecordingOutput : engine::AudioOutput {
    std::unique_ptr<engine::AudioSource> CreateSource() override { return std::make_unique<RecordingSource>(); }
};

class SoundMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_played = &played;
        root.Write("Sound/click.wav", "RIFF");
        engine::Resources::SetRoot(root.Path());
        // The output and the active scene are set before UpdateComponents, because the sources are
        // created from that output when the component starts.
        engine::Services::UseAudio(std::make_unique<RecordingOutput>());
        engine::Scene::SetActive(&scene);
        node = scene.CreateNode("Launch");
        sound = node->AddComponent<SoundMgr>();
        scene.UpdateComponents();  // creation and start
    }
    void TearDown() override {
        engine::Services::UseAudio(nullptr);
        // Unset here because the scene is a member and is destroyed with the fixture after this
        // call.
        engine::Scene::SetActive(nullptr);
    }

    // Plays `name` at each of the given game times.
    void PlayAt(const std::string& name, std::initializer_list<double> times) {
        for (const double t : times) {
            engine::Time::time = t;
            sound->PlaySound(name);
        }
    }

    std::vector<std::string> played;
    TempDir root;
    engine::Scene scene;
    engine::Node* node = nullptr;
    SoundMgr* sound = nullptr;
};

TEST_F(SoundMgrTest, StartMakesALoopingMusicSourceAndAnEffectSource) {
    EXPECT_NE(node->Find("musicBg"), nullptr);
    EXPECT_NE(node->Find("soundGo"), nullptr);
    ASSERT_NE(sound->bgSource(), nullptr);
    ASSERT_NE(sound->soundSource(), nullptr);
    EXPECT_TRUE(sound->bgSource()->Loop());
    EXPECT_FALSE(sound->soundSource()->Loop());
    EXPECT_EQ(sound->GetMusicLength(), 0.0f);
}

TEST_F(SoundMgrTest, TheSameSoundStartsAtMostOncePerCooldown) {
    const struct {
        std::initializer_list<double> times;
        std::size_t plays;
    } cases[] = {{{1.0, 1.05}, 1}, {{2.0, 2.1}, 2}, {{3.0, 3.05, 3.1}, 2}, {{4.0, 4.3, 4.6}, 3}};
    for (const auto& c : cases) {
        played.clear();
        PlayAt("click", c.times);
        EXPECT_EQ(played.size(), c.plays) << "first start at " << *c.times.begin();
    }
}

TEST_F(SoundMgrTest, DifferentSoundsDoNotBlockEachOther) {
    engine::LogCapture log;
    PlayAt("click", {1.0});
    PlayAt("missing", {1.0});
    PlayAt("click", {1.2});
    EXPECT_EQ(played, (std::vector<std::string>{"Sound/click", "Sound/click"}));
}

// Each sound has a cooldown of its own: one started a moment ago holds back only itself.
TEST_F(SoundMgrTest, TwoSoundsStartTogetherEachWithinItsOwnCooldown) {
    root.Write("Sound/pop.wav", "RIFF");
    PlayAt("click", {1.0});
    PlayAt("pop", {1.0, 1.05});
    // Refused although pop was the last sound started: remembering only the latest name would let
    // click through here.
    PlayAt("click", {1.05});
    EXPECT_EQ(played, (std::vector<std::string>{"Sound/click", "Sound/pop"}));
}

// The log line counts attempts to load. The call at 1.05 adds none, so a failed start also begins
// the cooldown, and 1.1 tries the load again.
TEST_F(SoundMgrTest, MissingClipStillBlocksItsName) {
    engine::LogCapture log;
    PlayAt("missing", {1.0, 1.05});
    EXPECT_EQ(log.Count("Failed Load_Music from Sound/missing"), 1);
    PlayAt("missing", {1.1});
    EXPECT_EQ(log.Count("Failed Load_Music from Sound/missing"), 2);
    EXPECT_TRUE(played.empty());
}

TEST_F(SoundMgrTest, MusicTakesTheClipAndVolumesReachTheirSources) {
    sound->PlayMusic("click");
    ASSERT_NE(sound->bgSource()->Clip(), nullptr);
    EXPECT_EQ(sound->bgSource()->Clip()->name, "Sound/click");
    // The two volumes differ so that a mix-up of the sources would show, and both are exact in
    // binary, which makes plain equality sound.
    sound->SetMusicVol(0.25f);
    sound->SetSoundVo(0.5f);
    EXPECT_EQ(sound->bgSource()->Volume(), 0.25f);
    EXPECT_EQ(sound->soundSource()->Volume(), 0.5f);
}

}  // namespace
