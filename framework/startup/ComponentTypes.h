// The component types that node templates may name, registered once before the first template loads.
// Each layer that brings template components adds its types here.
#pragma once

void RegisterComponentTypes();
