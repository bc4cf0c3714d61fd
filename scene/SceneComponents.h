// The world scene's template components, registered by name before the first template loads.
#pragma once

void RegisterSceneComponentTypes();
