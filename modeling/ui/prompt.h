#pragma once
// LEAST FORM of the prompt bar, until the toolkit builds it: there is no bar, so messages and
// the status area are only remembered (the last one) and nothing is shown.

#include <string>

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

// Shows progress current of total with the text in the status area.
inline void PROMPT_ShowStatus(short kind, const char* text, long total, long step, long current) {
    (void)kind;
    (void)step;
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

inline void PROMPT_Message(short kind, short pos, const char* text) {
    (void)pos;
    promptState.kind = kind;
    promptState.text = text ? text : "";
    ++promptState.count;
}
