// libFuzzer entry for one table: any byte sequence through the table parser and into the records of
// FUZZ_RECORD (the build makes one target per table). The loader must never crash, hang or read out
// of bounds, whatever a damaged table file holds, and every record it keeps must be found by its key.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "refdata/D2TableMgr.h"
#include FUZZ_HEADER

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const RawTable raw = D2TableMgr::LoadTableByText(FUZZ_TABLE, text);
    FUZZ_RECORD::cacheMap.clear();
    D2TableMgr::LoadByTable<FUZZ_RECORD>(FUZZ_RECORD::cacheMap, raw);
    for (const auto& [key, record] : FUZZ_RECORD::cacheMap)
        if (FUZZ_RECORD::GetRef(key) != &record) __builtin_trap();
    return 0;
}
