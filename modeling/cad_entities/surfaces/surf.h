#pragma once
// LEAST FORM of the own-data surface, until surfaces are built: a plane (subtype 10) keeps its
// normal and has its first defining point in the plane; a clipping plane clips while both its
// flags are set, through its clip plane of the 3D layer.

#include "modeling/cad_entities/core/entdata.h"

class SurfClass : public EntData {
public:
    SurfClass() { m_flags.SetType(ENT_SURF); }

    bool ClippingActive() const { return m_clipOn[0] && m_clipOn[1]; }

    unsigned char m_clipOn[2] = {0, 0};
    short m_clipPlane = 0;
    long m_handle = -1;
    unsigned char m_pointDisplay = 0; // a clipping plane shows its points

    static constexpr unsigned char kPlane = 10;
    bool IsPlane() const { return m_flags.subtype == kPlane; }
    Pt3D m_normal{0, 0, 1}; // a plane's normal
};
