#pragma once
// Change Type's mesh conversion: a mesh exploded into one mesh entity per facet.

class EntData;

// One four-point mesh entity per facet of a mesh of more than one facet, or of one facet and no
// defining points: layer and pen copied, each recorded for undo as created and inserted; the
// source is erased from the windows. 1 when it converted; 0 for a null entity, another type or
// a mesh of at most one facet that has defining points.
short mesh_to_mesh(EntData* mesh);
