#pragma once
// LEAST FORM of the progress report, until the toolkit builds the prompt bar: there is no bar,
// progress window or wait cursor, so reports are only counted.

struct PromptStatusState {
    // The master switch of the report (1 at start).
    short enabled = 1;
    // The status-display-allowed flag of the application state, kept here until the state
    // object has it: while 0 the report does nothing.
    unsigned char allowed = 1;
    long waitSteps = 0; // kind 3 reports: steps of the wait cursor
    long reports = 0;   // other kinds
};
inline PromptStatusState promptStatus;

// Kind 1 the progress window, kind 2 the prompt-bar progress, kind 3 the wait cursor.
inline void PROMPT_ShowStatus(short kind, const char* text, long total, long step, long done) {
    (void)text;
    (void)total;
    (void)step;
    (void)done;
    if (!promptStatus.enabled || !promptStatus.allowed) return;
    if (kind == 3) {
        ++promptStatus.waitSteps;
    } else {
        ++promptStatus.reports;
    }
}
