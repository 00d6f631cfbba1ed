#pragma once
// LEAST FORM of the light entity, until lights are built: an entity of type 25 with its kind (the
// subtype), position, direction and intensity, colour, attenuation id (1 none, 2 and 4 linear,
// 3 and 5 quadratic), spot cone and beam, area normal and its definition points (m_pts, as
// NumDefPts says); reversing it reverses its direction.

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
    RGB8 m_color{255, 255, 255};
    short m_attenuation = 1;
    double m_coneAngle = 45.0; // degrees, the whole cone
    double m_beam = 0.0;       // the spot's beam distribution (exponent)
    Pt3D m_areaNormal{0, 0, -1};
    short m_on = 1; // takes part in lighting
};
