/*
 * Starts and steps node flights on recycled records. records_ owns them, while the two lists hold
 * plain pointers, and a record moves from one list to the other as flights start and end.
 */
#include "scene/BezierMgr.h"

#include "engine/core/Time.h"

void BezierMgr::AddFollow(engine::Node* item, engine::Vec3 target, float height, float time,
                          std::function<void()> action, bool isLocal) {
    if (!item) return;
    // Runs backwards because MoveToUnUse erases from the list being walked.
    for (std::size_t i = ListUse.size(); i-- > 0;) {
        if (ListUse[i]->item != item) continue;
        ListUse[i]->inUse = false;
        ListUse[i]->action = nullptr;
        MoveToUnUse(i);
    }
    BezierProxy* record = nullptr;
    if (ListUnUse.empty()) {
        records_.push_back(std::make_unique<BezierProxy>());
        record = records_.back().get();
    } else {
        record = ListUnUse.front();
        ListUnUse.erase(ListUnUse.begin());
    }
    ListUse.push_back(record);
    record->SetFollow(item, target, height, time, std::move(action), isLocal);
}

void BezierMgr::Update() {
    const float dt = engine::Time::unscaledDeltaTime;
    for (std::size_t i = 0; i < ListUse.size();) {
        BezierProxy* record = ListUse[i];
        if (record->inUse && record->Step(dt)) {
            // The callback may have started flights; find the record again before moving it.
            for (std::size_t j = 0; j < ListUse.size(); ++j)
                if (ListUse[j] == record && !record->inUse) { MoveToUnUse(j); break; }
            // i stays put because the next record has slid into its place. Flights started by a
            // callback join the end of ListUse and are stepped in this same pass.
            continue;
        }
        ++i;
    }
}

void BezierMgr::MoveToUnUse(std::size_t index) {
    BezierProxy* record = ListUse[index];
    ListUse.erase(ListUse.begin() + static_cast<std::ptrdiff_t>(index));
    ListUnUse.push_back(record);
}
