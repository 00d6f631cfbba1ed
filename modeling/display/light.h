#pragma once
// LEAST FORM of the light entity, until lights are built: an entity of type 25 with its kind (the
// subtype), position, direction and intensity; reversing it reverses its direction.

#include "modeling/cad_entities/core/entdata.h"

class LightClass : public EntData {
public:
    LightClass() { m_flags.SetType(ENT_LIGHT); }
    LightClass(unsigned char kind, Pt3D const& position, Pt3D const& direction, double intensity)
        : LightClass() {
        m_flags.SetSubType(kind);
        m_position = position;
        m_direction = direction;
        m_intensity = intensity;
    }

    void ChangeDirection() override { m_direction = m_direction.neg(); }

    Pt3D m_position;
    Pt3D m_direction{0, 0, -1};
    double m_intensity = 1.0;
};
