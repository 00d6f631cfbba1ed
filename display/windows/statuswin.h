#pragma once
// The status window's widgets at its left end: the free-memory box, the previous-layer arrow,
// the work layer's name and the next-layer arrow, with the pop-up menu of the drawing's layers.

#include "display/views/docwindow.h"
#include "foundation/windows/freemem.h"
#include "platform/ui/kvorect.h"

class kvoPopupMenu;
class LayerClass;

// The widgets' rectangles in the status window, set each time they are drawn.
struct StatusWidgets {
    kvoRect memory, previous, layer, next;
};
const StatusWidgets& WINDOW_StatusWidgets();

// WINDOW_DrawPopups (windowhooks.h) and WINDOW_ShowFreeMemory (freemem.h) draw them once
// WINDOW_InstallStatusWidgets ran.
// A click in window id at local (x, y): 1 when a widget took it, else the quick bar's answer.
short WINDOW_SelectPopups(short id, short x, short y);
// Adds the layers below parent that pass the filter, 3 spaces of indent a level, numbered from
// *count + 1 (at most 250 items); layerIds[n - 1] is item n's layer.
void BuildSubLayers(kvoPopupMenu& menu, short depth, short* count, unsigned short parent,
                    unsigned char filter, unsigned short* layerIds);
// The chosen item of the layer pop-up for tests: runs instead of the menu when set (0 none).
using WINDOW_LayerMenuChooser = short (*)(kvoPopupMenu& menu);
inline WINDOW_LayerMenuChooser WINDOW_layerMenuChooser = nullptr;
// Draws and takes the status window's clicks from now on.
void WINDOW_InstallStatusWidgets();
