#pragma once
// When the X display goes away under the program (the server ended, the connection broke),
// nothing can be shown or asked any more: the program keeps what it can and ends at once, where
// Xlib's own answer would run the exit handlers, whose SDL teardown waits forever on the dead
// connection.

// What to keep before ending (the shell installs the backup of unsaved drawings).
void SYS_SetDisplayLostHandler(void (*keep)());

// Installed once the window stands on an X display: the lost connection calls the handler, says
// so on standard error and ends the process with status 1.
void SYS_WatchXDisplay();
