// The economy model as JSON, for `game --report`: the current world, gold, every world's unlock flag,
// step, income, slot levels and upgrades, and the boost clocks. Read-only; call after InitLogic.
#pragma once

#include <nlohmann/json.hpp>

nlohmann::json ReportModel();
