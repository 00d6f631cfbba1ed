#pragma once
// LEAST FORM of the own-data surface, until surfaces are built: a clipping plane (subtype 10)
// clips while both its flags are set, through its clip plane of the 3D layer.

#include "modeling/cad_entities/core/entdata.h"

class SurfClass : public EntData {
public:
    SurfClass() { m_flags.SetType(ENT_SURF); }

    bool ClippingActive() const { return m_clipOn[0] && m_clipOn[1]; }

    unsigned char m_clipOn[2] = {0, 0};
    short m_clipPlane = 0;
    long m_handle = -1;
    unsigned char m_pointDisplay = 0; // a clipping plane shows its points
};
