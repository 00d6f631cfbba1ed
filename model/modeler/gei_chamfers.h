#pragma once
// Chamfers of blend solids: the feature parent's body copied and the recorded edges bevelled by
// equal distances, two distances, or a distance and an angle, through the fallbacks that end in
// one error report. A record's values 1 to 4 stand in for parameter values 1 to 4; parameter
// value 6 is the setback, 7 the flip-all value.

#include "foundation/kernel/outcome.h"

class BODY;
class EntData;
class ENTITY_LIST;
class SolidClass;

// Subtypes 175 (distance and angle), 176 (varying distances) and 211 (option word 2 the kind: 0
// equal distances, 20 two distances, 21 the corner where the edges meet cut off at parameter
// value 1 along each edge that ends there; fewer than three such edges fail); option word 3 lets
// the chamfer run into neighbouring features, option word 4 takes each record's edge alone. 1 when
// the solid got a body.
int GEI_CreateChamfer(SolidClass* chamfer);
// Equal-distance chamfer of every recorded edge; replaces *body (copied from the parent first
// when null and needed) by the chamfered body on success.
outcome SimpleChamfer(SolidClass* chamfer, EntData* parent, BODY** body);
// Each record's edges with its own distance: fixed together, or with `retry` edge by edge. In the
// first pass the corners where recorded edges meet are then covered to the setback.
outcome MultiEdgeChamfer(SolidClass* chamfer, BODY* body, short retry);
// Each record with its own ranges (first and second, at the start and at the end of the edge or
// its tangent chain); ranges that vary cut the wedge between the lines they mark on the faces
// (convex open chains; others are NOT_SUPPORTED). In the first pass the corners where recorded
// edges meet are then covered to the setback. Fails when no record chamfered anything.
outcome CalcVarChamfer(SolidClass* chamfer, BODY* body, short retry);
// The edges of one record added to `edges`; with chainFlag set the solid's single-edge flag, not
// the record, decides whether chains are taken. 0 when the face of a face chamfer is missing;
// a missing edge adds nothing and answers 1.
short GetChamferEdgeList(SolidClass* chamfer, BODY* body, long recordIndex, ENTITY_LIST& edges,
                         short chainFlag);
