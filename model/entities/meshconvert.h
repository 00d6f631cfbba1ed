#pragma once
// A mesh exploded into one mesh entity per facet.

class EntData;

// One new mesh per facet of mesh (with its normals and reversed flag, on its layer with its pen),
// inserted into the drawing and recorded for undo; the source is erased from the windows. 0 for
// anything but a mesh of more than one facet.
short mesh_to_mesh(EntData* mesh);
