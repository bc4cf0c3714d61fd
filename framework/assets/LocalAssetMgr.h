// LocalAssetMgr: loads every asset of the game by name from the packaged resources (engine::Resources)
// and fixes the folder layout: tables under "refdata/", windows under "ui/Win_", templates under
// "Prefab/", sounds under "Sound/". Plain singleton; all loads are synchronous and log what they miss.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "engine/assets/AudioClip.h"
#include "engine/assets/TextAsset.h"
#include "framework/singleton/Singleton.h"

namespace engine {
class Node;
struct Sprite;
}  // namespace engine

class LocalAssetMgr : public Singleton<LocalAssetMgr> {
public:
    static constexpr const char* basic_ui = "ui/";
    static constexpr const char* basic_refdata = "refdata/";
    static constexpr const char* basic_music = "Sound/";

    // The asset is only valid during the call; nullptr when the table is missing.
    using RefDataCallback = std::function<void(const engine::TextAsset*)>;
    using SceneLoader = std::function<void(const std::string& sceneName)>;

    std::string EditorFilePath;  // for development file tools only; the game never reads it

    void Init() {}
    void Clear() {}

    // Template loads return the cached prototype: owned by the template cache, valid until the data
    // root changes. Never attach it to a scene; copy it with Clone(). nullptr (logged) when missing.
    void Load_RefData(const std::string& name, const RefDataCallback& callback) const;
    // A missing window is logged at its first miss only: the game asks again at every opening.
    const engine::Node* Load_UI(const std::string& name) const;
    const engine::Node* Load_Prefab(const std::string& name) const;
    const engine::Node* Load_UIPrefab(const std::string& name) const;
    const engine::Node* Load_Avatar(const std::string& name) const;
    const engine::Node* Load_Anim(const std::string& name) const;
    // A sprite of the atlas data/Atlas/<pack>: owned by the atlas cache, valid for the process.
    const engine::Sprite* Load_UISprite(const std::string& pack, const std::string& name) const;
    std::optional<engine::AudioClip> Load_Music(const std::string& name) const;
    // Logs the warning and hands the name to the frame driver's scene loader, if one is set.
    void Load_Scene(const std::string& name) const;
    void SetSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }

private:
    const engine::Node* LoadTemplate(const std::string& path, const char* failure) const;

    SceneLoader sceneLoader_;
    mutable std::set<std::string> missedWindows_;
};
