#pragma once
// Typed views over the numbered slots of a solid's data (D1 to D7, S1 to S6, P1 to P4, RefId1)
// for the subtypes that use them most. The file record, undo and copies keep the slots where
// they are; a view only names them for one family of subtypes. A view holds a reference to the
// SolidStruct and hands out references to its slots, so it reads and writes alike:
//
//   ExtrudeSlots x(s->data);
//   x.Length() = 5;                 // D1
//   const Pt3D along = x.Direction(); // D5, D6, D7

#include "foundation/geometry/pt3d.h"
#include "model/solids/solid.h"

#include <type_traits>

// An extrusion and the features made the same way: extrude (kSolidExtrude), add-on
// (kSolidAddOn) and cut-out (kSolidCutOut).
template <class Data> class ExtrudeSlots {
public:
    explicit ExtrudeSlots(Data& data) : m_data(data) {}

    // The length along the direction (D1) and the draft angle in degrees (D2).
    auto& Length() const { return m_data.D1; }
    auto& Draft() const { return m_data.D2; }
    // The face of the termination entity where an extrusion of mode 3 stops, as a face id
    // (D3; 0 when there is none).
    auto& StopFace() const { return m_data.D3; }
    // The unit direction (D5, D6, D7).
    Pt3D Direction() const { return Pt3D(m_data.D5, m_data.D6, m_data.D7); }
    void SetDirection(Pt3D const& unit) const requires(!std::is_const_v<Data>) {
        m_data.D5 = unit.x;
        m_data.D6 = unit.y;
        m_data.D7 = unit.z;
    }
    // How the direction is found (S1): 1 the profile's normal or a picked vector, 4 the picked
    // vector of a feature.
    auto& DirectionKind() const { return m_data.S1; }
    // The extrude tool's mode, 1 to 4 (S2; 0 for the features).
    auto& Mode() const { return m_data.S2; }
    // The add-on's termination face id (RefId1; 0 when none).
    auto& TerminationFace() const { return m_data.RefId1; }

private:
    Data& m_data;
};
template <class Data> ExtrudeSlots(Data&) -> ExtrudeSlots<Data>;

// A hole (kSolidHole, kSolidCounterbore, kSolidCountersink) or a boss (kSolidBoss), in inches
// and degrees.
template <class Data> class HoleSlots {
public:
    explicit HoleSlots(Data& data) : m_data(data) {}

    auto& Radius() const { return m_data.D1; }
    // A hole's depth, a boss's height (D2).
    auto& Depth() const { return m_data.D2; }
    // A hole's draft angle (D3); a boss keeps its fillet radius there and its draft in D4.
    auto& HoleDraft() const { return m_data.D3; }
    auto& BossFilletRadius() const { return m_data.D3; }
    auto& BossDraft() const { return m_data.D4; }
    // The counterbore's or countersink's radius (D4), and the bore's depth or the sink's angle
    // (D5).
    auto& BoreRadius() const { return m_data.D4; }
    auto& BoreValue() const { return m_data.D5; }
    // The position on the placement face in its parameters (D6, D7).
    auto& U() const { return m_data.D6; }
    auto& V() const { return m_data.D7; }
    // How the direction is found (S1) and how far the hole goes (S4, 0 to 3).
    auto& DirectionKind() const { return m_data.S1; }
    auto& ThruType() const { return m_data.S4; }

private:
    Data& m_data;
};
template <class Data> HoleSlots(Data&) -> HoleSlots<Data>;
