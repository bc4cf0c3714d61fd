/*
 * Carries the save between the engine's store and the page's JavaScript, which works the database.
 * OpenBrowserSave turns the records the page has read into an IndexedDbStore; that store writes
 * through PageDatabase, whose Put, Remove and SetAside calls build up a transaction that Send
 * hands over under an id. The page reports an outcome through game_save_settled. The pointers
 * store and database are shared by the free functions, own nothing, and are null when the save is
 * not in the database or has been stopped.
 */
#include "BrowserSave.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

#include "BrowserStorage.h"
#include "PageText.h"
#include "engine/core/Log.h"
#include "engine/store/IndexedDbStore.h"
#include "engine/store/Store.h"

namespace {

// Strings come back in memory the JS side allocates with malloc; the caller frees them.
EM_JS(char*, th_save_opened, (), {
    const text = window['gameSave'] ? window['gameSave']['opened']() : '{"refused":"the page has no save script"}';
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

// Sizes travel with the pointers because a string_view need not end in a zero byte.
EM_JS(void, th_save_put, (const char* key, int keySize, const char* text, int textSize), {
    window['gameSave']['put'](UTF8ToString(key, keySize), UTF8ToString(text, textSize));
});

EM_JS(void, th_save_remove, (const char* key, int keySize), {
    window['gameSave']['remove'](UTF8ToString(key, keySize));
});

EM_JS(void, th_save_aside, (const char* name, int nameSize, const char* text, int textSize), {
    window['gameSave']['aside'](UTF8ToString(name, nameSize), UTF8ToString(text, textSize));
});

// Null means the page took the transaction; otherwise the result is the text of the problem, which
// the caller frees.
EM_JS(char*, th_save_send, (double id), {
    const problem = window['gameSave']['send'](id);
    if (problem === null) return 0;
    const size = lengthBytesUTF8(problem) + 1;
    const copy = _malloc(size);
    stringToUTF8(problem, copy, size);
    return copy;
});

EM_JS(int, th_save_may_write, (), { return window['gameSave']['mayWrite']() ? 1 : 0; });

class PageDatabase final : public engine::SaveDatabase {
public:
    void Put(std::string_view key, std::string_view text) override {
        Begin();
        th_save_put(key.data(), Size(key), text.data(), Size(text));
    }
    void Remove(std::string_view key) override {
        Begin();
        th_save_remove(key.data(), Size(key));
    }
    void SetAside(std::string_view name, std::string_view text) override {
        Begin();
        th_save_aside(name.data(), Size(name), text.data(), Size(text));
    }
    // Ends the transaction the earlier calls began. True says only that the page raised no problem
    // at once; whether the data was committed comes later through game_save_settled.
    bool Send(std::uint64_t id, std::string& problem) override {
        Begin();
        // JavaScript numbers are doubles, which hold whole ids exactly up to 2^53.
        const std::optional<std::string> refused = TakeText(th_save_send(static_cast<double>(id)));
        // Covers building and handing over, not the database's own work: a first Put at 100 ms and
        // a Send that returns at 103.5 ms give 3.5. Refused transactions are counted too.
        const double ms = emscripten_get_now() - startMs_;
        // Negative means none under way, so the next call of Begin starts a new measurement.
        startMs_ = -1;
        ++commits_;
        lastMs_ = ms;
        maxMs_ = std::max(maxMs_, ms);
        if (!refused) return true;
        problem = *refused;
        return false;
    }
    bool MayWrite() const override { return th_save_may_write() != 0; }

    nlohmann::json Report() const { return {{"commits", commits_}, {"lastMs", lastMs_}, {"maxMs", maxMs_}}; }

private:
    static int Size(std::string_view text) { return static_cast<int>(text.size()); }
    void Begin() {
        // Only the first call of a transaction sets the start; later ones keep it.
        if (startMs_ < 0) startMs_ = emscripten_get_now();
    }

    double startMs_ = -1;  // when the transaction under way began to be built
    int commits_ = 0;
    double lastMs_ = 0, maxMs_ = 0;
};

engine::IndexedDbStore* store = nullptr;  // the current store while it is the database's
const PageDatabase* database = nullptr;

// Each record is [text, text, flag], and the flag is set only by the number 1. A record of another
// shape, such as one with a number in second place, is skipped and the rest are still read.
std::vector<engine::IndexedDbStore::Record> ReadRecords(const nlohmann::json& records) {
    std::vector<engine::IndexedDbStore::Record> result;
    for (const auto& record : records)
        if (record.is_array() && record.size() == 3 && record[0].is_string() && record[1].is_string())
            result.push_back({record[0].get<std::string>(), record[1].get<std::string>(), record[2] == 1});
    return result;
}

}  // namespace

std::unique_ptr<engine::KeyValueStore> OpenBrowserSave() {
    // Parsing is told not to throw: unreadable text gives a value that is no object and ends in
    // the refusal below.
    const nlohmann::json opened = nlohmann::json::parse(TakeText(th_save_opened()).value_or(""), nullptr, false);
    if (!opened.is_object() || !opened.contains("records") || !opened["records"].is_array()) {
        const std::string why = opened.is_object() && opened.contains("refused") && opened["refused"].is_string()
                                    ? opened["refused"].get<std::string>()
                                    : "the page handed over no records";
        engine::Log::Error("The browser's database cannot hold the save ({0}); the save stays in localStorage", why);
        return nullptr;
    }
    auto pageDatabase = std::make_unique<PageDatabase>();
    // Taken before the database is moved into the store, which owns it from then on.
    database = pageDatabase.get();
    // The store also gets localStorage, which may be null and is then not logged here, and a clock
    // in seconds: 1500 ms becomes 1.5.
    auto opening = std::make_unique<engine::IndexedDbStore>(ReadRecords(opened["records"]), std::move(pageDatabase),
                                                            OpenBrowserStorage(false),
                                                            [] { return emscripten_get_now() / 1000.0; });
    // Not an owner: the caller must keep the returned store alive until game_save_stop clears this
    // pointer.
    store = opening.get();
    return opening;
}

void CommitBrowserSaveNow() {
    if (store) {
        store->CommitNow();
    } else {
        engine::Store::EndFrame();
    }
}

nlohmann::json BrowserSaveReport() { return database ? database->Report() : nlohmann::json(); }

extern "C" {

EMSCRIPTEN_KEEPALIVE void game_save_settled(double id, int committed, const char* problem) {
    // An outcome that arrives after game_save_stop finds no store and is dropped.
    if (store) store->Settle(static_cast<std::uint64_t>(id), committed != 0, problem);
}

// A copy of the save is about to replace this one, and the page reloads: the game writes no more.
EMSCRIPTEN_KEEPALIVE void game_save_stop() {
    // Cleared so that later calls from the page or the game cannot reach the store through these
    // pointers once it is replaced.
    store = nullptr;
    database = nullptr;
    engine::Store::Use(nullptr);
}

}  // extern "C"
