#pragma once
// What the event journal's directives do to the drawing: the journal's starting state, clearing
// and loading drawings, the standard start view and repaints.

// Installs the hooks into the event journal (once, at start-up).
void JOURNAL_InstallHooks();
// Resets the session to the journal's known starting state; 1.
short PrepForJournal();
