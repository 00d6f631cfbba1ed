#pragma once
// Splitting and separating solids into bodies the callers turn into solids, and shaving a solid
// by another solid, a curve or a surface.

class ASurfClass;
class BODY;
class EntData;
class SolidClass;
class kvoList;

// The pieces of the solid and the tool: the cells of their non-regular union (filtered as
// GEI_NonRegBoolean does) and 1. When that union fails: solid - tool, their common part,
// tool - solid, each separated into its lumps (lumps failing the check are left out), and the
// number of pieces. 0 on failure (reported).
short GEI_SolidSplitSolid(SolidClass* solid, SolidClass* tool, short filter, kvoList* pieces);
// Appends the body's lumps as bodies to the list (none when it cannot be separated). 1.
short SeparateAndAdd(BODY* body, kvoList* pieces);
// A solid of several lumps as one body per lump with a volume; one lump adds nothing. 1, or 0
// when the body cannot be copied or separated.
short GEI_SeparateSolids(SolidClass* solid, kvoList* pieces);
// Shave. By a solid cutter: of the pieces the two solids make together, the one nearest the
// feature's point (parameter values 3 to 5) becomes the feature's body. By a curve or group: the
// cutter swept through the solid along the feature's X axis; by an own-data plane: a large disk
// of it, reversed; by a modeler surface: its body, reversed. The cutter (reversed once more when
// option word 1 is not 0) cuts away what lies behind its faces. 1 / 0 (a failed cut reported,
// the feature keeps its body).
short GEI_SolidShave(EntData* solid, EntData* cutter, SolidClass* feature);
// Both sides of a modeler surface as pieces: the solid less what lies behind the surface, then
// less what lies in front of it, each separated into its lumps. 1 / 0 (reported).
short GEI_SolidSplitSurface(SolidClass* solid, ASurfClass* surface, kvoList* pieces);
// The body less what lies behind the surface's faces (side 1) or in front of them (side 2).
// 1 / 0 (reported).
short SubtractSurf(BODY* body, ASurfClass* surface, short side);
