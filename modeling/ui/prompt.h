#pragma once
// The prompt bar's messages and progress report as every library reaches them: the toolkit's
// bar (promptbar.h) installs its hooks when it is made; the last message and progress state are
// kept here too, so the journal and the tests see what was said without a screen.

#include <string>

// Installed by the bar; null while there is none.
struct PromptHooks {
    void (*message)(short kind, const char* text) = nullptr;
    // A polled event: a press in the bar's window, Tab or a digit for its current field; 1 when
    // the bar took it.
    short (*input)(short button, char key) = nullptr;
};
inline PromptHooks promptHooks;

struct PromptState {
    short kind = 0;
    std::string text;
    long count = 0;
    // The status area: the progress text, its step of the total, and how often it was shown.
    std::string statusText;
    long statusCurrent = 0, statusTotal = 0;
    long statusShows = 0;
};
inline PromptState promptState;

// The progress report's switches: the master switch (1 at start) and the application state's
// status-display-allowed flag, kept here until the state object has it; while either is 0 the
// report does nothing. Kind 3 reports (the wait cursor) are only counted.
struct PromptStatusState {
    short enabled = 1;
    unsigned char allowed = 1;
    long waitSteps = 0;
};
inline PromptStatusState promptStatus;

// Kind 1 the progress window, kind 2 the prompt-bar progress (progress current of total with
// the text in the status area), kind 3 a step of the wait cursor.
inline void PROMPT_ShowStatus(short kind, const char* text, long total, long step, long current) {
    (void)step;
    if (!promptStatus.enabled || !promptStatus.allowed) return;
    if (kind == 3) {
        ++promptStatus.waitSteps;
        return;
    }
    promptState.statusText = text ? text : "";
    promptState.statusTotal = total;
    promptState.statusCurrent = current;
    ++promptState.statusShows;
}

// Clears the status area.
inline void PROMPT_ClearStatus(short kind) {
    (void)kind;
    promptState.statusText.clear();
    promptState.statusCurrent = promptState.statusTotal = 0;
}

// Writes a message into the bar: 1 the prompt (kept), 2 and 4 a passing message, 3 a line
// below the bar, 5 the kept prompt again. pos is not used.
inline void PROMPT_Message(short kind, short pos, const char* text) {
    (void)pos;
    promptState.kind = kind;
    promptState.text = text ? text : "";
    ++promptState.count;
    if (promptHooks.message) promptHooks.message(kind, text);
}
