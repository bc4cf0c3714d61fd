// Installs the real windows behind the model's window ports (merge, new tentacle, main window), the
// rating window's opener and the ad facade's message tip. Called once at start-up, before the managers.
#pragma once

void InstallWindowPorts();
