#pragma once
// Edge fillets of blend solids: the body of the feature parent copied and its recorded edges
// rounded, by the radius kind the solid's options select, through fallbacks (the model scaled
// by 0.1, a two-ended radius along the chain, loosened tolerances) before one error report. The
// per-edge records are the solid's (edge id, face ids, value 1 the radius, value 2 a second
// radius, chain flag, flip flag).

#include <functional>

#include "foundation/kernel/outcome.h"

class BODY;
class EDGE;
class EntData;
class ENTITY_LIST;
class SolidClass;

// Edge fillet (subtype 235). Option word 1: 4 a two-ended radius; word 2: fixed width; word 3:
// feature interaction; word 4: 20 a chain along a reference edge, 21 a hold line, 22 per-edge
// radii. Parameter value 2 the setback, 3 the elliptical marker. 1 when the solid got a body.
short GEI_EdgeFillet2(SolidClass* solid);
// 1 when two records carry different radii (value 1, compared exactly); count receives the
// records counted up to the first difference.
short IsMultiRadiusBlend(SolidClass* solid, long& count);
// Each record's edges rounded with its own radius: in pass 0 all at once (the record's chain
// unless its chain flag is clear), in pass 1 record by record, each edge alone.
outcome MultiRadiusBlend(SolidClass* solid, BODY* body, short pass);
// One radius (the last record's) on every recorded edge of the parent's body, giving a new body,
// then on the parent's body scaled by 0.1, then as a two-ended radius, then as the chord between
// perpendicular faces on *body (copied from the parent first when null); a success replaces
// *body (the old one is deleted). The reference edge is not used.
outcome SingleRadiusBlend(SolidClass* solid, EDGE* reference, EntData* parent, BODY** body);
// One radius running from the last record's value 1 to its value 2 (to value 1 again unless
// option word 1 is 4) along the chains of the recorded edges.
outcome AdvancedRadiusBlend(SolidClass* solid, BODY* body);

// Each record's edge (its chain with the chain flag) rounded with an elliptical section whose
// ranges are the record's two values, the first on the edge's first face (exchanged on a flipped
// edge, or on every other edge when |parameter value 7| is above 0.0001). The modeler makes them
// on straight edges between planar faces; rounds meeting at a vertex: NOT_SUPPORTED.
outcome EllipticalRadiusBlend(SolidClass* solid, EDGE* unused, BODY** body);

// The older single-edge fillet (subtype 210): parameter value 1 the radius, 5 the edge id, 6 and
// 7 the ids of its first and second face; option word 1 set rounds the edge's tangent chain.
short GEI_EdgeFillet(SolidClass* solid);
// The edge to fillet: the given one when its faces are those of parameter values 6 and 7, else
// the one edge of the body whose first and second faces are; null when none or several are.
EDGE* CheckEdgeFace(SolidClass* solid, BODY* body, EDGE* edge);
// Face fillet (subtype 221): every sharp edge of the face with the picked id, radius parameter
// value 1. 0 without a message when nothing is left to round.
short GEI_FaceFillet(SolidClass* solid);
// 1 when the edge's two faces meet tangentially at its middle (normals within about 2.6
// degrees of parallel), so rounding it makes no sense.
short BlendedEdge(BODY* body, EDGE* edge);
// 1 when the entity's body has an edge with the id and it is not smooth.
short GEI_ValidBlendEdge(EntData* entity, long edgeId);

// The call that rounds edges at full size into a new body (their own body stays), replaceable by
// tests that need it to fail.
using BlendEdgesCall = std::function<outcome(const ENTITY_LIST&, double, BODY*&)>;
BlendEdgesCall& GEI_BlendEdgesCall();
