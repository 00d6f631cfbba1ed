#pragma once
// The facet normals of a solid or surface drawn as short lines from their vertices, for the
// direction display.

#include "model/surfaces/facelist.h"
#include "model/views/dsp.h"

#include <cstddef>

// Each facet corner's normal from its vertex, `length` long; corners whose indices fall outside
// their face's arrays are skipped.
inline void DrawFacetNormals(FaceListClass const& list, double length) {
    for (long f = 0; f < list.NumFaces(); ++f) {
        PerFaceInfo const* face = list.FaceAt(f);
        for (FacetStruct const& facet : face->facets)
            for (int k = 0; k < (facet.vertex[3] == -1 ? 3 : 4); ++k) {
                const int32_t vi = facet.vertex[k], ni = facet.normal[k];
                if (vi < 0 || ni < 0 || size_t(vi) >= face->verts.size() ||
                    size_t(ni) >= face->norms.size())
                    continue;
                DPt3D const& v = face->verts[size_t(vi)];
                DPt3D const& n = face->norms[size_t(ni)];
                DSP_DrawNormal(Pt3D(v.x, v.y, v.z), Pt3D(n.x, n.y, n.z), length, 1);
            }
    }
}
