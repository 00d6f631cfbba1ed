#pragma once
// Closing loose faces into solids: one-face sheets stitched into a base and closed, solids made
// from surfaces, solids and meshes (stitching first, then healing), and the free edges of a body
// that did not close.

class ENTITY_LIST;
class EntData;
class SolidClass;
class kvoList;

// Most bodies one stitch takes (the base included).
inline constexpr int kGEIStitchMaxBodies = 490;

// Stitches the bodies into the first (the base), closes it into a solid and gives it to the
// solid: 1; 0 on failure (the solid keeps its body); -1 when the user stopped it. The bodies
// stitched in are used up.
int GEI_ACIS_Stitch(ENTITY_LIST* bodies, SolidClass* solid);
// One-face sheets of the sources appended to `sheets`: the triangles of all meshes in one body
// first, then a sheet per face of every other source with a body (from the last source to the
// first with reverseOrder). singleSided keeps faces single-sided, else the sheets are made
// double-sided. 0 for an empty list, an interrupt, or a failure on a source's last face.
short FillSheetList(kvoList* sources, ENTITY_LIST* sheets, short reverseOrder, short singleSided);
// One solid from the sources (surfaces, solids, meshes), stitching first when asked, then
// healing; option word 3 of the solid gets the status: 0 not closed, 1 closed, 2 open accepted
// (parameter value 4 not 0). showOpenEdges and last change nothing. 1 when the solid got a body.
short GEI_SolidFromFaces(kvoList* sources, SolidClass* solid, short makeTolerant,
                         short reverseOrder, short showOpenEdges, short stitchFirst, short simplify,
                         double stitchTolerance, double healTolerance, short last);
// The regeneration of a solid from faces (subtype 223) from its parents of link kind 63.
short GEI_SolidFromFaces(SolidClass* solid);
// Curve entities of the edges of the solid's body that bound at most one face, appended.
void GEI_GetFreeEdges(SolidClass* solid, kvoList* curves);
