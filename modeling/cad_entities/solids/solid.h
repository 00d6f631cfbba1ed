#pragma once
// LEAST FORM of the solid entity, until solids are built: the fields the entity model and the
// modeler interface read (display settings, surface analysis, per-face colours, the modeler body,
// its edge curves and the face and edge ids the solid keeps for it).
// Every virtual member stays in this header, so the entity core can recognise solids without
// linking them.

#include "modeling/base/kvolist.h"
#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/surfanal.h"
#include "modeling/cad_entities/curves/curve.h"

#include <cmath>
#include <map>
#include <vector>

class ENTITY;

class SolidClass : public EntData {
public:
    SolidClass() {
        m_flags.SetType(ENT_SOLID);
        m_flags.SetSubType(16);
    }
    ~SolidClass() override {
        for (SolidEdgeCurve& c : m_edgeCurves)
            delete c.curve;
        delete m_faceIds;
        delete m_edgeIds;
    }

    // No facets are kept in this form: this only marks them due.
    void FreeFacets() { m_facetsDue = 1; }

    SurfAnalData m_surfAnal;
    ENTITY* m_body = nullptr; // the modeler body (GEI_GetEntity, GEI_SetEntity)
    unsigned char m_status = 0;
    unsigned char m_displayMethod = 0;
    short m_isoU = 0, m_isoV = 0;
    std::map<int32_t, RGB8> m_faceColors;
    std::vector<SolidEdgeCurve> m_edgeCurves;
    // The face and edge ids the solid keeps for its body (records of one 32-bit id each); null
    // when it keeps none.
    kvoList* m_faceIds = nullptr;
    kvoList* m_edgeIds = nullptr;
    unsigned char m_facetsDue = 1;
    Pt3D m_direction{0, 0, 1}; // a sketch's (subtype 237) direction, which serves as its normal
};

// A solid's history record; it may hold a body of its own (deleted through GEI_DeleteSolid).
struct SolidStruct {
    ENTITY* m_body = nullptr;
};

// The feature solid in a solid's history that made the face or edge with that persistent id. No
// feature history exists in this form: the answer comes from the hook (set by tests), 0 without
// one.
using SOLIDU_FeatureParentFn = short (*)(SolidClass* solid, long id, SolidClass** parent);
inline SOLIDU_FeatureParentFn& SOLIDU_FeatureParentHook() {
    static SOLIDU_FeatureParentFn hook = nullptr;
    return hook;
}
inline short SOLIDU_GetFeatureParent(SolidClass* solid, long id, SolidClass** parent, short a,
                                     short b) {
    (void)a;
    (void)b;
    if (parent) *parent = nullptr;
    SOLIDU_FeatureParentFn hook = SOLIDU_FeatureParentHook();
    return hook && solid && parent ? hook(solid, id, parent) : 0;
}

// The first (root) solid of e's feature history: e itself in this form, which has no histories.
inline EntData* SOLIDU_GetFirstHistoryParent(EntData* e) {
    return e;
}

// The hidden history container of a solid's feature history; none in this form.
inline SolidClass* SOLIDU_GetHistoryContainer(SolidClass* solid, short create) {
    (void)solid;
    (void)create;
    return nullptr;
}

// The ray-test record of a facet: the lowest and highest window x and y of its corners, made by
// the ray-test set-up of the solid intersection helpers.
struct RayStruct {
    short xMin, xMax, yMin, yMax;
};

// The ray origin + t dir against the triangle of the three corners: t (above 1e-4) with the hit
// point and the normal interpolated from the corner normals (unit length), or -1 for no hit.
inline double SOLIDINT_TriIntersect(Pt3D origin, Pt3D dir, Pt3D* corners, Pt3D* normals, Pt3D* hit,
                                    Pt3D* normal) {
    Pt3D e1 = corners[1] - corners[0], e2 = corners[2] - corners[0];
    Pt3D h = dir ^ e2;
    double det = e1.x * h.x + e1.y * h.y + e1.z * h.z;
    if (std::fabs(det) < 1e-12) return -1.0; // parallel, or a degenerate ray or triangle
    double inv = 1.0 / det;
    Pt3D s = origin - corners[0];
    double u = (s.x * h.x + s.y * h.y + s.z * h.z) * inv;
    if (u < 0.0 || u > 1.0) return -1.0;
    Pt3D q = s ^ e1;
    double v = (dir.x * q.x + dir.y * q.y + dir.z * q.z) * inv;
    if (v < 0.0 || u + v > 1.0) return -1.0;
    double t = (e2.x * q.x + e2.y * q.y + e2.z * q.z) * inv;
    if (t <= 1e-4) return -1.0;
    if (hit) *hit = Pt3D(origin.x + dir.x * t, origin.y + dir.y * t, origin.z + dir.z * t);
    if (normal) {
        double w = 1.0 - u - v;
        Pt3D n(w * normals[0].x + u * normals[1].x + v * normals[2].x,
               w * normals[0].y + u * normals[1].y + v * normals[2].y,
               w * normals[0].z + u * normals[1].z + v * normals[2].z);
        n.normalize();
        *normal = n;
    }
    return t;
}
