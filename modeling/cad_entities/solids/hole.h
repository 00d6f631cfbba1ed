#pragma once
// LEAST FORM of the hole solid, until solid entities are built: the subtype check and the
// read-only accessors of a hole's sizes over the solid's fields. Lengths are given in drawing
// units whatever the units flag says.

#include "modeling/cad_entities/solids/solid.h"

class HoleClass : public SolidClass {
public:
    explicit HoleClass(unsigned char subtype = 214) {
        if (!SetHoleType(subtype)) m_flags.SetSubType(214);
    }

    // 212 counterbore, 213 countersink, 214 simple; others are refused (0).
    short SetHoleType(unsigned char subtype) {
        if (subtype < 212 || subtype > 214) return 0;
        m_flags.SetSubType(subtype);
        return 1;
    }
    double GetDiameter(short units = 0) const { return Diameter(this); }
    double GetDepth(short units = 0) const { return Depth(this); }
    double GetDraftAngle(short radians = 0) const { return DraftAngle(this, radians); }
    double GetBoreDiameter(short units = 0) const { return BoreDiameter(this); }
    double GetBoreDepth(short units = 0) const { return BoreValue(this); }
    double GetBoreAngle(short units = 0) const { return BoreValue(this); }
    short GetThruType() const { return ThruType(this); }
    // 0 blind, 1 through all, 2 up to the next face, 3 up to a chosen face; others refused (0).
    short SetThruType(short type) {
        if (type < 0 || type > 3) return 0;
        data.S4 = type;
        return 1;
    }

    // The same values of any solid laid out as a hole (the regeneration passes solids).
    static double Diameter(const SolidClass* s) { return 2 * s->data.D1; }
    static double Depth(const SolidClass* s) { return s->data.D2; }
    static double DraftAngle(const SolidClass* s, short radians) {
        return radians ? s->data.D3 * 0.017453292519943295 : s->data.D3;
    }
    static double BoreDiameter(const SolidClass* s) { return 2 * s->data.D4; }
    static double BoreValue(const SolidClass* s) { return s->data.D5; }
    static short ThruType(const SolidClass* s) { return s->data.S4; }
};
