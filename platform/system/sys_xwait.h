#pragma once
// Waiting for input on an X display without waking: the SDL window's connection, the
// clipboard's and a wake pipe are watched together, so that an idle wait ends on the first
// event for either connection or on SYS_WakeEventWait, and never earlier than asked.

struct SDL_Window;

// Waits up to ms for input on the window's X connection or the clipboard's, or for a wake;
// false at once when the window is not on an X display (the caller waits its own way).
bool SYS_XWaitInput(SDL_Window* window, int ms);
