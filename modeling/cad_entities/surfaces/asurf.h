#pragma once
// LEAST FORM of the modeler surface entity, until surfaces are built: its display settings
// (iso-line counts, display method, precise facets), surface analysis, modeler body and the edge
// curves of the body.

#include "modeling/cad_entities/core/cplane.h"
#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/surfanal.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/surfaces/facelist.h"

#include <vector>

class ENTITY;

class ASurfClass : public EntData {
public:
    ASurfClass() {
        m_flags.SetType(ENT_ASURF);
        if (cp) {
            m_firstAxis = cp->CurXAxis();
            m_secondAxis = cp->CurYAxis();
        }
    }
    ~ASurfClass() override {
        for (SolidEdgeCurve& c : m_edgeCurves)
            delete c.curve;
    }

    // Empties the facet list and marks the facets due.
    void FreeFacets() {
        m_facets.Free();
        m_facetsDue = 1;
    }
    FaceListClass* GetFaceList() override { return m_facets.List(); }
    // Readies the facet list's entry of the face id for the counts, making the list when
    // missing and emptying an existing entry (with `keep`, growing it instead). 1.
    short ReallocSurf(long faceId, long vertices, long facets, long normals, short keep = 0) {
        m_facets.Prepare(faceId, vertices, facets, normals, keep != 0);
        return 1;
    }
    // Append to the entry of the face id (nothing without a facet list); the index of the new
    // element goes to `index` (-1 when nothing was added).
    void AddVertex(long faceId, double x, double y, double z, long* index = nullptr) {
        const long i = m_facets.AddVertex(faceId, x, y, z);
        if (index) *index = i;
    }
    void AddNormal(long faceId, const Pt3D& n, long* index = nullptr) {
        const long i = m_facets.AddNormal(faceId, n.x, n.y, n.z);
        if (index) *index = i;
    }
    void AddFacet(long faceId, const int32_t vertex[4], const int32_t normal[4]) {
        m_facets.AddFacet(faceId, vertex, normal);
    }
    FacetListHolder m_facets;

    // Copies the defining points into the control-point net and hands it to the modeler; 1,
    // else 0 without change. No surface holds a control-point net in this form.
    short MoveControlPoint(long index, Pt3D offset) {
        (void)index;
        (void)offset;
        return 0;
    }

    SurfAnalData m_surfAnal;
    ENTITY* m_body = nullptr; // the modeler body (GEI_GetEntity, GEI_SetEntity)
    short m_isoU = 0, m_isoV = 0;
    unsigned char m_displayMethod = 0;
    short m_preciseFacets = 0;
    unsigned char DisplayMethod() const { return m_displayMethod; }
    short UsePreciseFacets() const { return m_preciseFacets; }
    Pt3D m_normal{0, 0, 1}; // kept for when the modeler cannot evaluate one
    std::vector<SolidEdgeCurve> m_edgeCurves;
    // Construction option words and values; double 7 is the fit tolerance of section fitting.
    int16_t m_s1 = 0, m_s2 = 0;
    double m_constructDoubles[7] = {0, 0, 0, 0, 0, 0, 1e-6};
    unsigned char m_facetsDue = 1;

    // Construction data: what the surface constructions read from the surface.
    short m_skinPerpendicular = 0; // the skin tool's perpendicular setting (1 for blends)
    // One field read by role: the arc-length flag (skins, lofts, blends; its low 16 bits), the
    // target face id (projection and imprint surfaces) or the face index of a profile.
    int32_t m_arcLengthOrFace = -1;
    short m_constructionMode = 0, m_constructionOption = 0;
    Pt3D m_firstAxis{1, 0, 0}, m_secondAxis{0, 1, 0}; // the work plane's x and y when made
    double m_constructionValue[7] = {0, 0, 0, 0, 0, 0, 1e-6};
    unsigned char m_reversed = 0; // the body is reversed after each regeneration
};
