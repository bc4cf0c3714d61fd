// The sound player: a component on the Launch node (one per process, SingletonComponent). At its
// start it makes the music source ("musicBg", looping) and the effect source ("soundGo") from the
// platform's audio output. Clips are loaded from "Sound/<name>". Nothing in the game plays sound yet.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/services/AudioOutput.h"
#include "framework/singleton/Singleton.h"

class SoundMgr : public SingletonComponent<SoundMgr> {
public:
    static constexpr const char* kTypeName = "SoundMgr";

    SoundMgr() = default;
    SoundMgr(const SoundMgr& other);  // copies the settings, not the sources

    float playCD = 0.1f;                        // seconds between two starts of the same sound
    std::map<std::string, double> playRecord;  // sound name -> game time of its last start, seconds

    void PlayMusic(const std::string& name);
    void PlaySound(const std::string& name);
    void SetMusicVol(float volume);
    void SetSoundVo(float volume);
    float GetMusicLength() const;  // seconds; 0 without a clip

    // nullptr before the component has started.
    engine::AudioSource* bgSource() const { return bgSource_.get(); }
    engine::AudioSource* soundSource() const { return soundSource_.get(); }

protected:
    void OnStart() override;

private:
    void MakeSources();

    std::unique_ptr<engine::AudioSource> bgSource_;
    std::unique_ptr<engine::AudioSource> soundSource_;
};
