#pragma once
// The repaint of a view (the dispatch by render mode and the 2D path) and the services the
// views take from the entity model, the platform layer and the tools. The shell (and tests)
// call VIEW_InstallServices once before drawing windows show drawings.

#include "platform/system/sys_draw3d.h"

class EntListClass;
class ViewClass;

void VIEW_InstallServices();
// Draws the drawing views of the drawing over a repaint of the sheet (the drafting library
// installs it; null draws none). Answers the hook it replaces.
using DrawingViewsHook = void (*)(short mode);
DrawingViewsHook VIEW_SetDrawingViewsHook(DrawingViewsHook hook);
// Paints a view in a photo-render mode (21 to 27) through the renderer (the shell installs it);
// false when it did not, and the view is then painted shaded (mode 5). Answers the hook it
// replaces.
using PhotoRepaintHook = bool (*)(ViewClass* view, short mode);
PhotoRepaintHook VIEW_SetPhotoRepaintHook(PhotoRepaintHook hook);
// View > Render: the view repainted in the render-now mode. While it runs VIEW_RenderingNow
// answers true, so that the photo-render hook can tell the command from a plain repaint.
void VIEW_RenderNow(ViewClass* view);
bool VIEW_RenderingNow();
// The 2D path: clears the window when asked and draws the drawing's entities in the mode.
void OldRepaint(ViewClass* view, short mode, short clear);
// Erases the current drawing window's drawing area (the current drawing view's) to the
// background colour and draws its 2D background.
void WINDOW_ClearAndDrawBorder();
// The 3D layer's camera for a view.
Sys3DCamera VIEW_Camera(ViewClass* view);
// The entity passes of the 3D path (list null: the drawing's): 0 all drawn, 1 some left for the
// overlay, 2 that and drawing views present, -1 only drawing views left.
short View_Repaint3DGeometry(ViewClass* view, short mode, EntListClass* list);
// The 2D overlay after a 3D pass: the entities the 3D pass left.
void View_RepaintOtherGeometry();
