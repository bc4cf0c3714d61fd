// LocalStorageStore: the KeyValueStore of the browser build, kept in a web page's storage area (one
// item per key, "<prefix><key>" = "i:12" | "f:0.5" | "s:text"). Reads come from memory; Commit() writes
// the keys changed since the last commit, so a frame's changes are stored when the frame ends.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace engine {

// The page's storage (localStorage in a browser; a map in tests). Synchronous, strings only.
class StorageArea {
public:
    virtual ~StorageArea() = default;
    virtual std::optional<std::string> GetItem(std::string_view key) const = 0;
    virtual bool SetItem(std::string_view key, std::string_view value) = 0;  // false: refused (quota)
    virtual void RemoveItem(std::string_view key) = 0;
    virtual std::vector<std::string> Keys() const = 0;
};

class LocalStorageStore final : public KeyValueStore {
public:
    static constexpr std::string_view kPrefix = "tentacle-hole/";
    // Where an item that cannot be read is kept ("<kDamagedPrefix><time>/<key>"), never overwritten.
    static constexpr std::string_view kDamagedPrefix = "tentacle-hole.damaged-";

    // Reads every item of the game; an item that is not a value of ours is logged, moved aside and
    // left out, so the game uses that key's default and the rest of the save stays.
    explicit LocalStorageStore(std::unique_ptr<StorageArea> area);
    ~LocalStorageStore() override;

    std::optional<int> FindInt(std::string_view key) const override { return Find<int>(key); }
    std::optional<float> FindFloat(std::string_view key) const override { return Find<float>(key); }
    std::optional<std::string> FindString(std::string_view key) const override { return Find<std::string>(key); }

    void SetInt(std::string_view key, int value) override { Set(key, value); }
    void SetFloat(std::string_view key, float value) override { Set(key, value); }
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    std::vector<std::string> Keys() const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Commit() override;

    // Value text as stored, and back; nullopt when the text is not one of ours.
    static std::string Encode(const std::variant<int, float, std::string>& value);
    static std::optional<std::variant<int, float, std::string>> Decode(std::string_view text);
    static void EncodeInto(const std::variant<int, float, std::string>& value, std::string& out);  // reuses `out`

private:
    using Value = std::variant<int, float, std::string>;
    struct Entry {
        Value value;
        bool present = true;  // false: deleted, its item removed at the next commit
        bool dirty = true;
    };

    template <class T>
    std::optional<T> Find(std::string_view key) const {
        const auto it = entries_.find(key);
        if (it == entries_.end() || !it->second.present) return std::nullopt;
        const T* value = std::get_if<T>(&it->second.value);
        return value ? std::optional<T>(*value) : std::nullopt;
    }
    template <class T>
    void Set(std::string_view key, T value) {
        Entry& entry = Slot(key);
        entry.value = value;
        entry.present = entry.dirty = true;
    }
    Entry& Slot(std::string_view key);
    void Load();
    void SetAside(const std::string& item, const std::string& text, std::string_view problem);
    bool Write(const std::string& key, const Entry& entry);

    std::unique_ptr<StorageArea> area_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::string item_, text_;   // reused by every commit
    bool refusedLogged_ = false;  // one line per run of refused writes, not one per frame
};

}  // namespace engine
