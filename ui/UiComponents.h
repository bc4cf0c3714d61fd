// The user interface's template components: the UI root, the layers' hit tester, window settings and
// every window under its class name (the name its template and the window manager use).
#pragma once

void RegisterUiComponentTypes();
