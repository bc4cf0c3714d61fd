// SIGINT and SIGTERM as a request to quit: the frame under way finishes and the game ends as on a
// normal quit (the save folded and closed, a last log line). A second signal ends it at once.
#pragma once

class GameSession;

void CatchQuitSignals();
int QuitSignal();  // the signal that asked to quit, 0 when none did
// Until the session's first frame is over (it reads the tables, which a damaged file can make take
// minutes) a quit signal ends the process at once: nothing has been played, and the save survives an
// end at any moment as it survives a kill.
void QuitAtOnceWhileLoading(GameSession& session);
