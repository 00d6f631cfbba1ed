#pragma once
// LEAST FORM of the mesh entity, until meshes are built: its single-precision vertices and
// normals.

#include "modeling/cad_entities/core/entdata.h"

#include <vector>

class MeshClass : public EntData {
public:
    MeshClass() { m_flags.SetType(ENT_MESH); }

    std::vector<DPt3D> m_vertices;
    std::vector<DPt3D> m_normals;
};
