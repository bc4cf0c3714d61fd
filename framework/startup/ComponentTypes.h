// The component types that node templates may name, registered once before the first template loads.
// Each layer registers its own types (engine, scene, ui); this is where they are called, in that order.
#pragma once

void RegisterComponentTypes();
