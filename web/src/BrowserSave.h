// The save in the page's IndexedDB: web/save.js opens and reads it while the game downloads, before
// main(); this hands its records to an engine::IndexedDbStore and carries the store's transactions
// back to the page. Main thread only.
#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/store/KeyValueStore.h"

// The store on the database, or nullptr (and one line saying why) when the page could not open it.
std::unique_ptr<engine::KeyValueStore> OpenBrowserSave();
// Sends the changes now when the save is in the database; else the store's own commit.
void CommitBrowserSaveNow();
// What the commits cost the main thread: {"commits", "lastMs", "maxMs"}; null without the database.
nlohmann::json BrowserSaveReport();
