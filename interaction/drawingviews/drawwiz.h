#pragma once
// The drawing wizard ("Model To Sheet"): a layout read onto new layers, its title block filled
// and its drawing views turned into model-to-sheet views of the selection; and the drag of the
// page layout's origin.

#include "interaction/dialogs/drawwizdlg.h"

class EntData;

// The wizard command on the selection; one undo step.
void DRAWWIZ_uio();
// Lays the sheet out after marker (the last entity before the layout, null for none); count
// gets the number of views + 1. 1 when the layout read and every view regenerated.
short CreateDrawing(EntData* marker, WizClass* wiz, short* count);
// Every text after marker holding exactly find (bytes) gets replacement.
void ReplaceText(EntData* marker, const char* find, const char* replacement);
// Drags the page layout's origin from a mouse-down within 3 pixels of it; 1 when it did.
short DRAW_MoveOriginDrag(short x, short y);
// The hidden-line dash of a view at scale: one unit of the default length unit in inches
// (10 for millimetres, 0.1 for metres) over the scale.
double DRAWWIZ_HiddenDash(short unit, double scale);
