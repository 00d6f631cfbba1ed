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
    void (*showStatus)(short kind, const char* text, long total, long step, long done) = nullptr;
    void (*clearStatus)(short kind) = nullptr;
    void (*location)(short mode, short x, short y) = nullptr;
};
inline PromptHooks promptHooks;

struct PromptState {
    short kind = 0;
    std::string text;
    long count = 0;
    // The status area: the progress text, its step of the total, and how often it was shown.
    std::string statusText;
    const char* statusLabel = nullptr;
    long statusCurrent = 0, statusTotal = 0;
    long statusShows = 0;
};
inline PromptState promptState;

// The progress report's switches: the master switch (1 at start, PROMPT_EnableStatus) and the
// application state's status-display-allowed flag, kept here so every library can turn it off
// around work whose progress must not show; while either is 0 the report does nothing.
// waitSteps counts the wait-cursor reports that passed the switches; promptState the reports
// that reached the bar.
struct PromptStatusState {
    short enabled = 1;
    unsigned char allowed = 1;
    long waitSteps = 0;
    // The progress window's bar as last drawn (barWidth 0: not shown): a kind-1 report with the
    // same label and total that would cover the same pixels changes nothing and ends here. A
    // label rewritten in the same buffer shows at the next pixel.
    // [barFrom, barNext) are the done counts that cover the pixels drawn.
    const char* barLabel = nullptr;
    long barTotal = 0;
    int barWidth = 0;
    long barFrom = 0, barNext = 0;
};
inline PromptStatusState promptStatus;

// Reports that done of total units are finished: kind 1 in the progress window with the text
// as its label, kind 2 in a bar inside the prompt bar, kind 3 a step of the wait cursor.
// The report past the fast test below: kept out of line so that the test stays small.
[[gnu::noinline]] inline void PROMPT_ReportStatus(short kind, const char* text, long total,
                                                  long step, long current) {
    if (kind == 3) {
        ++promptStatus.waitSteps;
    } else {
        // Jobs report on every item with the same label: it is copied when it changes.
        if (text != promptState.statusLabel || promptState.statusText.empty()) {
            promptState.statusLabel = text;
            promptState.statusText = text ? text : "";
        }
        promptState.statusTotal = total;
        promptState.statusCurrent = current;
        ++promptState.statusShows;
    }
    if (promptHooks.showStatus) promptHooks.showStatus(kind, text, total, step, current);
}

inline void PROMPT_ShowStatus(short kind, const char* text, long total, long step, long current) {
    if (!promptStatus.enabled || !promptStatus.allowed) return;
    if (kind == 1 && promptStatus.barWidth && text == promptStatus.barLabel &&
        total == promptStatus.barTotal && current >= promptStatus.barFrom &&
        current < promptStatus.barNext)
        return;
    PROMPT_ReportStatus(kind, text, total, step, current);
}

// Ends a report of kind 1 or 2.
inline void PROMPT_ClearStatus(short kind) {
    promptState.statusText.clear();
    promptState.statusLabel = nullptr;
    promptState.statusCurrent = promptState.statusTotal = 0;
    if (promptHooks.clearStatus) promptHooks.clearStatus(kind);
}

inline void PROMPT_EnableStatus(short on) {
    promptStatus.enabled = on;
}

// Shows the model location of a point of the current drawing window in the status window:
// mode 1 the point under the cursor, 10 the current snap point, 2 lays out the cells first.
inline void PROMPT_UpdateLocation(short mode, short x, short y) {
    if (promptHooks.location) promptHooks.location(mode, x, y);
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
