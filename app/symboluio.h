#pragma once
// The symbols tool (family 140): option 20 makes a new definition and edits it, 21 edits the
// current definition, 22 deletes it; 0 places an instance by one point, 1 by two points.
// Editing ends through the exit button at the drawing window's lower right corner. The symbols
// palette (Window's palette row) offers these options as its rows.

void SYMBOL_uio(short option);
// Places one instance of the current definition by mode points (1 or 2); 1 when one was placed.
short Symbol_CreateUIO(short mode);
// Ends an edit under way (a save or a close while a definition is edited), so that members are
// never stored shown on the display layer.
void SYMBOL_EndEditing();
// Puts the symbols' view side, the exit button and the palette's builder in place; called once
// at start-up, before the palettes are built.
void SYMBOL_Install();
