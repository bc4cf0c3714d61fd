// BaseRefDataMgr<T>: the table-loading base of RefDataMgr. LoadGeneric reads "refdata/<name>" through
// LocalAssetMgr and fills a record class's cacheMap; `pendings` counts loads begun and not yet done
// (0 again after each load, the loads being synchronous). Main thread, start-up only.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/QuitAtOnce.h"
#include "framework/assets/LocalAssetMgr.h"
#include "framework/singleton/Singleton.h"
#include "refdata/D2TableMgr.h"

template <class T>
class BaseRefDataMgr : public Singleton<T> {
public:
    static inline int pendings = 0;

    // Loads the table of Record ("RefWorld" -> "refdata/world") into `map`. A missing table leaves
    // the map as it was and still ends with the end line.
    template <class Record>
    void LoadGeneric(engine::OrderedMap<typename Record::KeyType, Record>& map) {
        const std::string name = RefResourceName(Record::kTypeName);
        ++pendings;
        engine::Log::Info("LoadTable:<{0}> start ...", name);
        engine::LogLimit faults(fmt::format("table {0}", name), kMostFaultLines);
        const engine::QuitAtOnce quitAtOnce;  // a damaged table may hold millions of rows
        LocalAssetMgr::Instance().Load_RefData(name, [&map](const engine::TextAsset* asset) {
            const RawTable raw = D2TableMgr::LoadTable(asset);
            if (D2TableMgr::LoadByTable<Record>(map, raw)) --pendings;
        });
    }

    // Fault lines written for one table; a damaged table may have a fault a row, millions of them.
    static constexpr std::size_t kMostFaultLines = 50;

protected:
    BaseRefDataMgr() = default;
};
