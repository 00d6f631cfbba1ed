#pragma once
// LEAST FORM of the solid entity, until solids are built: the fields the entity model reads
// (display settings, surface analysis, per-face colours and the edge curves of the body).
// Every virtual member stays in this header, so the entity core can recognise solids without
// linking them.

#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/surfanal.h"
#include "modeling/cad_entities/curves/curve.h"

#include <map>
#include <vector>

// An edge curve of a solid's body with the ids of its two faces; the solid owns the curve.
struct SolidEdgeCurve {
    CurveClass* curve = nullptr;
    int32_t face1 = 0;
    int32_t face2 = 0;
};

class SolidClass : public EntData {
public:
    SolidClass() {
        m_flags.SetType(ENT_SOLID);
        m_flags.SetSubType(16);
    }
    ~SolidClass() override {
        for (SolidEdgeCurve& c : m_edgeCurves)
            delete c.curve;
    }

    SurfAnalData m_surfAnal;
    void* m_body = nullptr;
    unsigned char m_status = 0;
    unsigned char m_displayMethod = 0;
    short m_isoU = 0, m_isoV = 0;
    std::map<int32_t, RGB8> m_faceColors;
    std::vector<SolidEdgeCurve> m_edgeCurves;
};

// The hidden history container of a solid's feature history; none in this form.
inline SolidClass* SOLIDU_GetHistoryContainer(SolidClass* solid, short create) {
    (void)solid;
    (void)create;
    return nullptr;
}
