// libFuzzer entry: any byte sequence through the table parser and into world records. The loader must
// never crash, hang or read out of bounds, whatever a damaged table file holds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "refdata/D2TableMgr.h"
#include "refdata/RefWorld.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const RawTable raw = D2TableMgr::LoadTableByText("world", text);
    RefWorld::cacheMap.clear();
    D2TableMgr::LoadByTable<RefWorld>(RefWorld::cacheMap, raw);
    for (const auto& [id, world] : RefWorld::cacheMap)
        if (RefWorld::GetRef(id) != &world) __builtin_trap();
    return 0;
}
