#pragma once

namespace pelloria {

// SIGINT, SIGTERM and SIGHUP (Ctrl+C, a shutdown, a closed terminal) end
// the game as its own exit does, saving first: the handler only notes the
// signal and wakes the frame loop (an event), which acts on it. SIGURG is
// caught too (below).
void CatchExitSignals();
// SIGURG, which only a second start of the game on the same saved files
// sends (FolderLock::ShowHolder), asks the window to come back from being
// minimised or hidden: answers whether it came since the last call.
bool TakeShowRequest();
// The signal that asked the game to end, or 0.
int ExitSignalCaught();
// Forgets a caught signal (tests).
void ClearExitSignal();

} // namespace pelloria
