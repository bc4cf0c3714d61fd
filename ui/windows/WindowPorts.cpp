/*
 * Runs the install step of five windows in one place, so start-up code needs a single call.
 */
#include "ui/windows/WindowPorts.h"

#include "ui/windows/MainWindow.h"
#include "ui/windows/NewTentacleWindow.h"
#include "ui/windows/RateWindow.h"
#include "ui/windows/SynthesisWindow.h"
#include "ui/windows/VexaMsgTipWindow.h"

void InstallWindowPorts() {
    SynthesisWindow::InstallPort();
    NewTentacleWindow::InstallPort();
    MainWindow::InstallPort();
    RateWindow::InstallOpener();
    VexaMsgTipWindow::InstallTipPort();
}
