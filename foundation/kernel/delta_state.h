#pragma once
// History states. The layer keeps no undo history of its own (a change is final once the error
// bracket around it closes), so a state is a mark in the session's one history stream: callers
// note a state and later discard everything noted after it.

#include "foundation/kernel/outcome.h"

class DELTA_STATE;

// Notes the current state.
outcome api_note_state(DELTA_STATE*& state);
// Discards the states noted after `state`, which stays noted. BAD_ARGUMENT for a state that was
// not noted or has been discarded.
outcome api_delete_ds(DELTA_STATE* state);
// The number of states noted and not discarded.
int noted_state_count();

// Whether changes are logged into the history stream (on at start).
outcome api_logging(bool on);
bool logging_on();
