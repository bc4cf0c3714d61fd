/*
 * Builds a resource path from a fixed folder prefix and a short name, then asks the template
 * cache, the sprite atlas or the packaged resources for it. Most template loads go through
 * LoadTemplate, which logs each miss; Load_UI queries the cache itself so that it can silence
 * repeats. A miss is passed on to the caller as null or nullopt after the log.
 */
#include "framework/assets/LocalAssetMgr.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"

using engine::Log;
using engine::ResourceKind;
using engine::Resources;

void LocalAssetMgr::Load_RefData(const std::string& name, const RefDataCallback& callback) const {
    const std::string path = basic_refdata + name;
    const std::optional<engine::TextAsset> asset = Resources::LoadText(path);
    if (!asset) Log::Error("Failed Load_RefData from {0}", path);
    // The callback runs before this returns, also after a miss. The pointer aims into the local
    // optional, so it dangles once this function ends.
    if (callback) callback(asset ? &*asset : nullptr);
}

// The path is appended directly to `failure`, so that text must end with its own space.
const engine::Node* LocalAssetMgr::LoadTemplate(const std::string& path, const char* failure) const {
    const engine::Node* prototype = engine::Templates::Load(path);
    if (!prototype) Log::Error("{0}{1}", failure, path);
    return prototype;
}

const engine::Node* LocalAssetMgr::Load_UI(const std::string& name) const {
    const std::string path = std::string(basic_ui) + "Win_" + name;
    const engine::Node* prototype = engine::Templates::Load(path);
    // The insert runs only after a failed load and reports true only for a new path: "Shop" logs
    // "ui/Win_Shop" once, and later misses find it in the set.
    if (!prototype && missedWindows_.insert(path).second) Log::Error("Failed UIPrb_Local from {0}", path);
    return prototype;
}

const engine::Node* LocalAssetMgr::Load_Prefab(const std::string& name) const {
    return LoadTemplate("Prefab/" + name, "Failed Load_UIPrefab from ");
}

const engine::Node* LocalAssetMgr::Load_UIPrefab(const std::string& name) const {
    return LoadTemplate(std::string(basic_ui) + "Prefab/" + name, "Failed Load_UIPrefab from ");
}

const engine::Node* LocalAssetMgr::Load_Avatar(const std::string& name) const {
    return LoadTemplate("Atlas/Avatar/" + name, "Failed Load_UIPrefab from ");
}

const engine::Node* LocalAssetMgr::Load_Anim(const std::string& name) const {
    return LoadTemplate("Atlas/Anim/" + name, "Failed Load_Anim from ");
}

const engine::Sprite* LocalAssetMgr::Load_UISprite(const std::string& pack, const std::string& name) const {
    const engine::Sprite* sprite = engine::SpriteAtlas::Find(pack, name);
    if (!sprite) Log::Error("Load_UISprite: sprite = Atlas/{0}/{1}, failed!", pack, name);
    return sprite;
}

std::optional<engine::AudioClip> LocalAssetMgr::Load_Music(const std::string& name) const {
    const std::string path = basic_music + name;
    if (!Resources::Exists(path, ResourceKind::Audio)) {
        Log::Error("Failed Load_Music from {0}", path);
        return std::nullopt;
    }
    // Dereferencing relies on the Exists check above, so both must use the same path and kind.
    return engine::AudioClip{path, *Resources::FileOf(path, ResourceKind::Audio)};
}

void LocalAssetMgr::Load_Scene(const std::string& name) const {
    Log::Warning("Load_Scene : {0}", name);
    // Calling an empty std::function would throw, hence the test.
    if (sceneLoader_) sceneLoader_(name);
}
