// Counters of what the world has done since start-up, for `--report` and the long runs.
#pragma once

struct SceneStats {
    long long catches = 0;    // objects swallowed and credited
    double goldEarned = 0;    // gold credited by the hole
    long long struggles = 0;  // lifts that failed for want of pull
    long long fled = 0;       // objects that ran away or vanished before the hole

    static SceneStats& Get() {
        static SceneStats stats;
        return stats;
    }
};
