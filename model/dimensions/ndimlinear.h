#pragma once
// Linear dimensions (subtypes 76 to 79): extension lines, a dimension line in two halves with an
// arrowhead at each outer end, the text block placed by placement and tolerance kind, the line
// fitted around the text, and the measured points following the parent geometry. The reader
// makes plain DimenClass objects, so everything here works on a DimenClass of a linear kind.

#include "model/dimensions/ndim.h"

class CurveClass;
class kvoList;

// A linear dimension made by a tool: the template record copied in, the subtype set.
class HVPDim : public DimenClass {
public:
    HVPDim();
    HVPDim(DimenStruct const* data, unsigned char subtype);
};

// The measuring direction m and the extension direction e; e is zero for a parallel dimension
// whose measured points coincide.
void HVP_GetExtensionAxis(DimenClass const* dim, Pt3D* m, Pt3D* e);
// The plane axis across the measured direction of a linear dimension.
Pt3D HVP_GetExtensionAxis(DimenClass const* dim);
// Extension lines and dimension line from the points and offsets; a 2-point dimension gets its
// dimension-line point P2. 0 when the points give no direction.
short HVP_CalcLeadersExtensions(DimenClass* dim);
// firstOffset from P2: the signed distance from the nearer measured point to the line.
void DIMEN_UpdateFirstOffset(DimenClass* dim);
// One layout: follow the parents (when asked), lines, texts, placement, trimming. 0 (the
// previous geometry kept) when the points are not finite or give no direction.
short HVP_Regen(DimenClass* dim, short followParents);
double HVP_GetValue(DimenClass const* dim);
void HVP_GetExtents(DimenClass const* dim, short mode, Pt3D* min, Pt3D* max);
void HVP_Draw(DimenClass* dim, short mode);
// The line halves with their arrowheads, the extension lines and the tolerance box or
// underline, as new lines on the dimension's layer and pen.
void HVP_Explode(DimenClass* dim, kvoList& out);
short HVP_Modify(DimenClass* dim, short mode, Matrix4 const& m, Pt3D* pick);

short HVP_PositionText(DimenClass* dim);
short HVP_TrimLeaders(DimenClass* dim);
// The parameter of P2 along the untrimmed dimension line (0 at extension line 1, 1 at 2).
double HVP_GetTextPercent(DimenClass* dim);
// Whether the untrimmed line is too short for the texts and two arrowheads on their leaders,
// and whether the texts are wider than it or stand off it; the laid-out lines are kept.
bool HVP_ArrowsOutside(DimenClass* dim);
bool HVP_TextOutside(DimenClass* dim);
// Where the segment line[0]-line[1] crosses the edges of the outline B (5 points, closed);
// line[1] and B are first moved into the plane through line[0] with the normal. The count.
short DIMEN_CalcBoxIsect(Pt3D const& normal, Pt3D* B, Pt3D* line, Pt3D* out);

// The measured point on a parent for the first or the second reference; found is false (and
// the origin answered) when the reference cannot be resolved.
Pt3D DIM_GetDimPoint(DimenClass* dim, EntData* parent, short first, CurveClass** curve,
                     bool* found);
// The measured points moved to the parents, P2 carried along.
void HVP_UpdateLinkedDimension(DimenClass* dim);
