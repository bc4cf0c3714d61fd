/*
 * Gives the engine's save code access to the page's localStorage. OpenBrowserStorage first probes
 * whether the storage can be written and only then creates a BrowserStorage, whose methods each
 * make one call into JavaScript. Texts coming back are malloc'd there, then copied and freed by
 * TakeText.
 */
#include "BrowserStorage.h"

#include <emscripten.h>


#include <nlohmann/json.hpp>

#include "PageText.h"
#include "engine/core/Log.h"

namespace {

// Strings cross as UTF-8 in memory the JS side allocates with malloc; the caller frees them.
EM_JS(int, th_storage_usable, (), {
    try {
        const probe = '__tentacle_hole_probe__';
        // A real write is tried because a browser may expose localStorage and still throw when it
        // is used; the probe key is removed again at once.
        window.localStorage.setItem(probe, '1');
        window.localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});

// Null means the key is absent, which keeps it apart from a stored empty text.
EM_JS(char*, th_storage_get, (const char* key), {
    const value = window.localStorage.getItem(UTF8ToString(key));
    if (value === null) return 0;
    const size = lengthBytesUTF8(value) + 1;
    const text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
});

// A write can throw, for example when the quota is used up; the exception is caught here and
// becomes 0, so SetItem returns false.
EM_JS(int, th_storage_set, (const char* key, int keySize, const char* value, int valueSize), {
    try {
        window.localStorage.setItem(UTF8ToString(key, keySize), UTF8ToString(value, valueSize));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, th_storage_remove, (const char* key, int keySize), {
    window.localStorage.removeItem(UTF8ToString(key, keySize));
});

// Lists the keys of the whole origin, not just the game's. They cross as one JSON array, so no
// character in a key can be mistaken for a separator.
EM_JS(char*, th_storage_keys, (), {
    const keys = [];
    for (let i = 0; i < window.localStorage.length; ++i) keys.push(window.localStorage.key(i));
    const json = JSON.stringify(keys);
    const size = lengthBytesUTF8(json) + 1;
    const text = _malloc(size);
    stringToUTF8(json, text, size);
    return text;
});

class BrowserStorage final : public engine::StorageArea {
public:
    std::optional<std::string> GetItem(std::string_view key) const override {
        // The copy adds the closing zero byte: this call passes no length, and a string_view may
        // lack one.
        return TakeText(th_storage_get(std::string(key).c_str()));
    }
    bool SetItem(std::string_view key, std::string_view value) override {
        return th_storage_set(key.data(), static_cast<int>(key.size()), value.data(), static_cast<int>(value.size())) != 0;
    }
    void RemoveItem(std::string_view key) override { th_storage_remove(key.data(), static_cast<int>(key.size())); }
    std::vector<std::string> Keys() const override {
        const auto json = TakeText(th_storage_keys());
        // Does not throw on bad text; the result is then no array and the list stays empty.
        const auto keys = nlohmann::json::parse(json.value_or("[]"), nullptr, false);
        std::vector<std::string> result;
        if (keys.is_array())
            for (const auto& key : keys)
                if (key.is_string()) result.push_back(key.get<std::string>());
        return result;
    }
};

}  // namespace

std::unique_ptr<engine::StorageArea> OpenBrowserStorage(bool sayWhenMissing) {
    if (th_storage_usable()) return std::make_unique<BrowserStorage>();
    if (sayWhenMissing) engine::Log::Error("The browser gives this page no storage; this run keeps its progress in memory only");
    return nullptr;
}
