#pragma once
// Surfaces made from other surfaces and solids: offsets of faces, the blend sheet between two
// edges, Booleans of planar regions and the stitching of several surfaces into one body. 1 (or 2
// for a closed stitched body) when the surface got its new body; 0 leaves the previous one.

class ASurfClass;
class BODY;
class ENTITY_LIST;
class EntData;
class kvoList;

// The faces of a surface source (or the face of id construction value 2 of a solid source)
// offset by construction value 1 (0: plain copies); a failure is tried once more with a looser
// fit tolerance and a tolerant body.
short GEI_Offset(EntData* source, ASurfClass* surface);
// Each face (at most 100) offset by construction value 1, the new faces made one body; it lies
// where the source faces lie.
short OffsetSurfaces(ENTITY_LIST& faces, BODY* sourceBody, ASurfClass* surface, short tolerant);
// The loft between an edge of each entity (edge ids construction values 3 and 4, face ids of
// solids 5 and 6), tangent to the edges' faces unless construction mode (first) or option
// (second) is set.
short GEI_EdgeBlend(EntData* first, EntData* second, ASurfClass* surface);
// first op second into the result entity: kind 0 union, 1 first minus second, 2 intersection. 1
// when the result entity got a body with faces; the inputs are copied, so result may be first.
short GEI_2DBoolean(EntData* first, EntData* second, short kind, EntData* result);
// The operand a planar Boolean works on: a polyline's wire, a copy of a surface's body (curved
// double-sided faces made single-sided); null for other entities.
BODY* ValidSurfBoolean(EntData* entity);
// The surfaces' bodies healed into one: 2 closed, 1 open, 0 failed (also when the healed body
// fails the check).
short GEI_StitchFaceList(kvoList* surfaces, ASurfClass* surface);
// Two surfaces healed into one into the result entity; the same answers.
short GEI_StitchFaces(EntData* first, EntData* second, EntData* result);
