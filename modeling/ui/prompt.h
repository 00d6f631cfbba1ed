#pragma once
// LEAST FORM of the prompt bar, until the toolkit builds it: there is no bar, so messages are
// only remembered (the last one) and nothing is shown.

#include <string>

struct PromptState {
    short kind = 0;
    std::string text;
    long count = 0;
};
inline PromptState promptState;

inline void PROMPT_Message(short kind, short pos, const char* text) {
    (void)pos;
    promptState.kind = kind;
    promptState.text = text ? text : "";
    ++promptState.count;
}
