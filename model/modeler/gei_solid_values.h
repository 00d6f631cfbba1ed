#pragma once
// The faceting values of a solid or modeler surface from its display resolution. They need the
// body's box, so they are answered here in the modeler interface.

class EntData;

// Fills values: [0] aspect ratio, [1] surface tolerance, [2] normal tolerance in degrees, [3]
// maximum edge length, [4] 0 (defaults 0, 0, 20, 0, 0). Resolution 1: normal 20; 2: 16; 3: 12;
// 4: aspect 6, normal 5, edge the extents' diagonal / 45; 5: aspect 7, normal 7, edge the
// diagonal / 10. precise is 1 for a solid or modeler surface that uses precise facets; without
// them the edge length is 0. Returns 1.
short SOLIDU_GetValues(EntData* entity, double* values, short* precise);
