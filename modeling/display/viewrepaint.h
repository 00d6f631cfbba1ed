#pragma once
// The repaint of a view (the dispatch by render mode and the 2D path) and the services the
// views take from the entity model, the platform layer and the tools. The shell (and tests)
// call VIEW_InstallServices once before drawing windows show drawings.

class ViewClass;

void VIEW_InstallServices();
// The 2D path: clears the window when asked and draws the drawing's entities in the mode.
void OldRepaint(ViewClass* view, short mode, short clear);
