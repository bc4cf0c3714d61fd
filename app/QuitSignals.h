// SIGINT and SIGTERM as a request to quit: the frame under way finishes and the game ends as on a
// normal quit (the save folded and closed, a last log line). A second signal ends it at once, and so
// does the first while the game reads its tables (engine/core/QuitAtOnce.h).
#pragma once

void CatchQuitSignals();
int QuitSignal();  // the signal that asked to quit, 0 when none did
