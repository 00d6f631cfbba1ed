#pragma once
// The hole feature solid: subtype 212 simple, 213 counterbore, 214 countersink; `S1` direction
// type, `S4` thru type 0 to 3, `D1` radius, `D2` depth, `D3` draft (degrees), `D4` bore radius,
// `D5` bore depth or bore angle (one field), `RefId1` the face it is on, `RefId2` the up-to face,
// (`D6`, `D7`) the position on that face. It adds no data to the solid.

#include "model/solids/solid.h"

class HoleClass : public SolidClass {
public:
    // The subtype only when SetHoleType takes it, the thru type only when it is 0 to 3.
    HoleClass(unsigned char holeType, short thruType) {
        SetHoleType(holeType);
        SetThruType(thruType);
    }
    ~HoleClass() override = default;

    // Lengths: with unitFlag set in the drawing's unit ("UnitType"), else inches. Angles: with
    // radianFlag set in radians, else degrees.
    void SetDiameter(double d, short unitFlag);
    double GetDiameter(short unitFlag) const;
    void SetDepth(double d, short unitFlag);
    double GetDepth(short unitFlag) const;
    void SetDraftAngle(double a, short radianFlag);
    double GetDraftAngle(short radianFlag) const;
    void SetBoreDiameter(double d, short unitFlag);
    double GetBoreDiameter(short unitFlag) const;
    void SetBoreDepth(double d, short unitFlag);
    double GetBoreDepth(short unitFlag) const;
    void SetBoreAngle(double a, short radianFlag);
    double GetBoreAngle(short radianFlag) const;

    // 1 and stored for 0 to 3; 0 and nothing changes otherwise.
    short SetThruType(short t) {
        if (!IsValidThruType(t)) return 0;
        data.S4 = t;
        return 1;
    }
    short GetThruType() const { return data.S4; }
    static short IsValidThruType(short t) { return t >= 0 && t <= 3 ? 1 : 0; }
    short IsThruType(short t) const { return IsValidThruType(t) && t == data.S4 ? 1 : 0; }
    // 1 and stored for 212 to 214; 0 and nothing changes otherwise.
    short SetHoleType(short t) {
        if (!IsValidType(t)) return 0;
        m_flags.SetSubType(static_cast<unsigned char>(t));
        return 1;
    }
    short QryType() const { return m_flags.subtype; }
    static short IsValidType(short t) { return t >= 212 && t <= 214 ? 1 : 0; }
    short IsHoleType(short t) const { return IsValidType(t) && t == m_flags.subtype ? 1 : 0; }

    // The same values of any solid laid out as a hole, in inches and degrees (the modeler's
    // hole construction reads solids of any class).
    static double Diameter(const SolidClass* s) { return 2 * s->data.D1; }
    static double Depth(const SolidClass* s) { return s->data.D2; }
    static double DraftAngle(const SolidClass* s, short radians) {
        return radians ? s->data.D3 * 0.017453292519943295 : s->data.D3;
    }
    static double BoreDiameter(const SolidClass* s) { return 2 * s->data.D4; }
    static double BoreValue(const SolidClass* s) { return s->data.D5; }
    static short ThruType(const SolidClass* s) { return s->data.S4; }
};
