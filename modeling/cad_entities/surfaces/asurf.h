#pragma once
// LEAST FORM of the modeler surface entity, until surfaces are built: its display settings and
// surface analysis.

#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/surfanal.h"

class ASurfClass : public EntData {
public:
    ASurfClass() { m_flags.SetType(ENT_ASURF); }

    SurfAnalData m_surfAnal;
    void* m_body = nullptr;
    short m_isoU = 0, m_isoV = 0;
};
