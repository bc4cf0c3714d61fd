// The page's localStorage as the save's StorageArea. Open() is nullptr (and, when `sayWhenMissing`, a
// log line) when the browser gives the page no storage (disabled, or a private mode that refuses it).
#pragma once

#include <memory>

#include "engine/store/LocalStorageStore.h"

std::unique_ptr<engine::StorageArea> OpenBrowserStorage(bool sayWhenMissing = true);
