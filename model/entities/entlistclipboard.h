#pragma once
// Copy and Paste through the clipboard: a second entity list owned by the application-wide
// state and shared by all drawings. Copies in it are plain entities that belong to no drawing;
// pasting never changes it, so one clipboard can be pasted many times and into any drawing.

// Mode 2 puts a picture of a screen area on the system clipboard; any other mode copies the
// selected entities to the clipboard. With nothing selected the clipboard stays as it is.
void ENTLIST_Copy(short mode);
// Inserts copies of the clipboard's entities into the current drawing, selected and on the work
// layer, as one undoable command (a picture from the system clipboard when the clipboard is
// empty). Mode 2 (the option key) asks for a point and centres the copies on it.
void ENTLIST_Paste(short mode);
