#pragma once
// LEAST FORM of the modeler surface entity, until surfaces are built: its display settings
// (iso-line counts, display method, precise facets), surface analysis, modeler body and the edge
// curves of the body.

#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/surfanal.h"
#include "modeling/cad_entities/curves/curve.h"

#include <vector>

class ENTITY;

class ASurfClass : public EntData {
public:
    ASurfClass() { m_flags.SetType(ENT_ASURF); }
    ~ASurfClass() override {
        for (SolidEdgeCurve& c : m_edgeCurves)
            delete c.curve;
    }

    // No facets are kept in this form: this only marks them due.
    void FreeFacets() { m_facetsDue = 1; }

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
    unsigned char m_facetsDue = 1;
};
