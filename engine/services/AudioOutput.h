// Sound output of the platform: sources (channels) that play clips resolved by the asset loader.
// Owned by engine::Services; the game's sound player asks it for its two sources once, at its start.
// SilentAudioOutput is the local implementation: its sources keep their settings and make no sound.
#pragma once

#include <memory>
#include <optional>

#include "engine/assets/AudioClip.h"

namespace engine {

// One channel: a current clip (music) plus fire-and-forget one-shots (effects) that may overlap.
class AudioSource {
public:
    virtual ~AudioSource() = default;

    virtual void SetClip(std::optional<AudioClip> clip) = 0;
    virtual const AudioClip* Clip() const = 0;  // nullptr when none; valid until the next SetClip
    virtual float ClipLength() const = 0;       // seconds of the current clip; 0 when none or unknown
    virtual void SetLoop(bool loop) = 0;
    virtual bool Loop() const = 0;
    virtual void SetVolume(float volume) = 0;  // 0 to 1
    virtual float Volume() const = 0;
    virtual void Play() = 0;                              // (re)starts the current clip
    virtual void PlayOneShot(const AudioClip& clip) = 0;  // plays once over whatever runs
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // A source stays usable after its output has been replaced; it just keeps the old device.
    virtual std::unique_ptr<AudioSource> CreateSource() = 0;
};

class SilentAudioSource : public AudioSource {
public:
    void SetClip(std::optional<AudioClip> clip) override { clip_ = std::move(clip); }
    const AudioClip* Clip() const override { return clip_ ? &*clip_ : nullptr; }
    float ClipLength() const override { return 0; }  // nothing is decoded
    void SetLoop(bool loop) override { loop_ = loop; }
    bool Loop() const override { return loop_; }
    void SetVolume(float volume) override { volume_ = volume; }
    float Volume() const override { return volume_; }
    void Play() override {}
    void PlayOneShot(const AudioClip&) override {}

private:
    std::optional<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1;
};

class SilentAudioOutput : public AudioOutput {
public:
    std::unique_ptr<AudioSource> CreateSource() override { return std::make_unique<SilentAudioSource>(); }
};

}  // namespace engine
