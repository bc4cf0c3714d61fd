// LocalStorageStore: the KeyValueStore of the browser build, kept in a web page's storage area (one
// item per key, "<prefix><key>" = "i:12" | "f:0.5" | "s:text"). Reads come from memory; Commit() writes
// the keys changed since the last commit, so a frame's changes are stored when the frame ends.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/store/KeptValueStore.h"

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

class LocalStorageStore final : public KeptValueStore {
public:
    static constexpr std::string_view kPrefix = "tentacle-hole/";
    // Where an item that cannot be read is kept ("<kDamagedPrefix><time>/<key>"), never overwritten.
    static constexpr std::string_view kDamagedPrefix = "tentacle-hole.damaged-";

    // Reads every item of the game; an item that is not a value of ours is logged, moved aside and
    // left out, so the game uses that key's default and the rest of the save stays.
    explicit LocalStorageStore(std::unique_ptr<StorageArea> area);
    ~LocalStorageStore() override;

    void Commit() override;

    // Value text as stored, and back; nullopt when the text is not one of ours.
    static std::string Encode(const std::variant<int, float, std::string>& value);
    static std::optional<std::variant<int, float, std::string>> Decode(std::string_view text);
    static void EncodeInto(const std::variant<int, float, std::string>& value, std::string& out);  // reuses `out`

private:
    void Load();
    void SetAside(const std::string& item, const std::string& text, std::string_view problem);
    bool Write(const std::string& key, const Entry& entry);

    std::unique_ptr<StorageArea> area_;
    std::string item_, text_;   // reused by every commit
    bool refusedLogged_ = false;  // one line per run of refused writes, not one per frame
};

}  // namespace engine
