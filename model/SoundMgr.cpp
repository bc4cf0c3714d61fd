#include "model/SoundMgr.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/services/Services.h"
#include "framework/assets/LocalAssetMgr.h"

SoundMgr::SoundMgr(const SoundMgr& other) : SingletonComponent<SoundMgr>(other), playCD(other.playCD) {}

void SoundMgr::OnStart() { MakeSources(); }

// The sources live here; the two child nodes mark where a positional output would put them.
void SoundMgr::MakeSources() {
    if (bgSource_) return;
    engine::AudioOutput& output = engine::Services::Audio();
    if (engine::Node* node = GetNode()) {
        node->CreateChild("musicBg");
        node->CreateChild("soundGo");
    }
    bgSource_ = output.CreateSource();
    bgSource_->SetLoop(true);
    soundSource_ = output.CreateSource();
}

void SoundMgr::PlayMusic(const std::string& name) {
    MakeSources();
    auto clip = LocalAssetMgr::Instance().Load_Music(name);
    if (!clip) return;
    bgSource_->SetClip(std::move(clip));
    bgSource_->Play();
}

// The name is blocked for playCD even when its clip turns out to be missing. The interval is compared
// as a float, like playCD itself, so that starts exactly playCD apart both play.
void SoundMgr::PlaySound(const std::string& name) {
    const double now = engine::Time::time;
    if (const auto it = playRecord.find(name);
        it != playRecord.end() && static_cast<float>(now - it->second) < playCD)
        return;
    playRecord[name] = now;
    MakeSources();
    if (const auto clip = LocalAssetMgr::Instance().Load_Music(name)) soundSource_->PlayOneShot(*clip);
}

void SoundMgr::SetMusicVol(float volume) {
    MakeSources();
    bgSource_->SetVolume(volume);
}

void SoundMgr::SetSoundVo(float volume) {
    MakeSources();
    soundSource_->SetVolume(volume);
}

float SoundMgr::GetMusicLength() const { return bgSource_ ? bgSource_->ClipLength() : 0; }
