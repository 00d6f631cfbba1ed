#pragma once
// Interactive hidden lines of the solids and modeler surfaces of a drawing, seen from a view's
// eye: drawn at once in the current view (render modes 7 and 8) or made into line entities for
// the caller (drawing views, writers).

#include <vector>

#include "foundation/kernel/api_hidden.h"

class BODY;
class EntData;
class kvoList;
class ViewClass;

// Mode 7 and 20 keep the visible segments, 8 all of them (hidden ones faded towards the
// background); other modes none. Without an entity list (of EntData pointers) the drawable
// solids and modeler surfaces of the drawing are taken. With a line list the segments become
// new LineClass entities the caller owns (the pieces of one edge of one body in one line of
// segment pairs, carrying the edge id); else they are drawn in the current view. 1 done, 0 when
// there is no body or the modeler refused (reported). The tolerance and the last argument are
// not used.
short GEI_FHLHidden(ViewClass* view, short mode, double tolerance, short perspective,
                    kvoList* entities, kvoList* lines, unsigned char* unused);
// Draws or collects computed segments as GEI_FHLHidden does; entities are searched for the
// pen of each segment's body.
void DisplayIHL(const std::vector<ihl_segment>& segments, short mode, kvoList* lines,
                ViewClass* view, kvoList* entities, unsigned char* unused);
// The outline of the body seen from the current view (the pieces of its faces' silhouettes that
// no edge makes), visible and hidden, drawn or made into lines as DisplayIHL does. 1.
short GEI_GetFacetSilhouette(BODY* body, kvoList* lines);
// The hidden lines of a view's render mode, then the display mesh manager again.
short GEI_Hidden(ViewClass* view, short, short mode, EntData**, double);
// Lets the views' render modes 7 and 8 reach the hidden lines (the session does).
void GEI_InstallHiddenLines(bool on);
