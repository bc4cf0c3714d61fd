// Installs the real windows behind the model's window ports (merge, new tentacle, main window) and the
// rating window's opener. Called once at start-up, before the managers initialise.
#pragma once

void InstallWindowPorts();
