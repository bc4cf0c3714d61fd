// The current store, on every platform; Store.cpp opens the desktop's save file.
#include <memory>
#include <utility>

#include "engine/store/MemoryStore.h"
#include "engine/store/Store.h"

namespace engine {
namespace {

std::unique_ptr<KeyValueStore>& Slot() {
    static std::unique_ptr<KeyValueStore> current = std::make_unique<MemoryStore>();
    return current;
}

bool setAside = false;

}  // namespace

void Store::Use(std::unique_ptr<KeyValueStore> store) {
    Slot() = store ? std::move(store) : std::make_unique<MemoryStore>();
}

bool Store::Close() {
    const bool stored = Slot()->Close();
    Slot() = std::make_unique<MemoryStore>();
    return stored;
}

KeyValueStore& Store::Current() { return *Slot(); }

void Store::NoteSetAside() { setAside = true; }

bool Store::SetAsideAtStart() { return setAside; }

}  // namespace engine
