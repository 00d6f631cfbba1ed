#pragma once
// Splitting and separating solids into bodies the callers turn into solids, and shaving a solid
// by another.

class BODY;
class EntData;
class SolidClass;
class kvoList;

// The pieces of the solid and the tool: solid - tool, their common part, tool - solid, each
// separated into its lumps (lumps failing the check are left out). The number of pieces, 0 on
// failure (reported). `filter` is kept for the callers.
short GEI_SolidSplitSolid(SolidClass* solid, SolidClass* tool, short filter, kvoList* pieces);
// Appends the body's lumps as bodies to the list (none when it cannot be separated). 1.
short SeparateAndAdd(BODY* body, kvoList* pieces);
// A solid of several lumps as one body per lump with a volume; one lump adds nothing. 1, or 0
// when the body cannot be copied or separated.
short GEI_SeparateSolids(SolidClass* solid, kvoList* pieces);
// Shave by a solid cutter: of the pieces the two solids make together, the one nearest the
// feature's point (parameter values 3 to 5) becomes the feature's body. 1 / 0.
short GEI_SolidShave(EntData* solid, EntData* cutter, SolidClass* feature);
