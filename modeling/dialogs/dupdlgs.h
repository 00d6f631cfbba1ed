#pragma once
// LEAST FORM of the duplicate dialogs (linear array, polar, spherical and cylindrical), until the
// utility dialogs are built: the values go to a responder (a test's script) that may change
// them; without one the message box asks whether to go on with the values as they are.

#include "modeling/dialogs/msgbox.h"
#include "modeling/math/pt3d.h"

#include <cstdio>
#include <functional>

struct LinearDupValues {
    long cols = 5, rows = 3;
    Pt3D deltaCol, deltaRow;
    short assoc = 0;
    short assocEnabled = 1;
};

// 1 when confirmed (the values then as the user left them), 0 when cancelled.
using LinearDupResponder = std::function<short(LinearDupValues& values)>;
inline LinearDupResponder& DLG_LinearDupResponderSlot() {
    static LinearDupResponder responder;
    return responder;
}

inline short DLG_LinearDuplicate(LinearDupValues& v) {
    if (LinearDupResponder& responder = DLG_LinearDupResponderSlot()) return responder(v);
    char text[200];
    std::snprintf(text, sizeof text, "%ld columns by (%g, %g, %g), %ld rows by (%g, %g, %g)",
                  v.cols, v.deltaCol.x, v.deltaCol.y, v.deltaCol.z, v.rows, v.deltaRow.x,
                  v.deltaRow.y, v.deltaRow.z);
    return DLG_MessageBox(text, "Linear Duplicate", 2);
}

struct PolarDupValues {
    long copies = 4, rings = 1;
    double step = 90, total = 360, ringSpacing = 1;
    short rotateCopies = 1, assoc = 0, grid = 0;
    short centrePicking = 1;
    Pt3D centre, reference;
};

using PolarDupResponder = std::function<short(PolarDupValues& values)>;
inline PolarDupResponder& DLG_PolarDupResponderSlot() {
    static PolarDupResponder responder;
    return responder;
}

// 1 when confirmed, 0 when cancelled.
inline short DLG_PolarDuplicate(PolarDupValues& v) {
    if (PolarDupResponder& responder = DLG_PolarDupResponderSlot()) return responder(v);
    char text[200];
    std::snprintf(text, sizeof text, "%ld copies %g degrees apart about (%g, %g, %g), %ld rings",
                  v.copies, v.step, v.centre.x, v.centre.y, v.centre.z, v.rings);
    return DLG_MessageBox(text, "Polar Duplicate", 2);
}

struct SpherDupValues {
    long vCopies = 4, hCopies = 4;
    double vStep = 45, hStep = 90;
    short assoc = 0;
    short assocEnabled = 1;
    Pt3D centre, ref1{1, 0, 0}, ref2{0, 1, 0};
};

using SpherDupResponder = std::function<short(SpherDupValues& values)>;
inline SpherDupResponder& DLG_SpherDupResponderSlot() {
    static SpherDupResponder responder;
    return responder;
}

// 1 when confirmed, 0 when cancelled.
inline short DLG_SphericalDuplicate(SpherDupValues& v) {
    if (SpherDupResponder& responder = DLG_SpherDupResponderSlot()) return responder(v);
    char text[200];
    std::snprintf(text, sizeof text,
                  "%ld by %ld copies, %g and %g degrees apart about (%g, %g, %g)", v.vCopies,
                  v.hCopies, v.vStep, v.hStep, v.centre.x, v.centre.y, v.centre.z);
    return DLG_MessageBox(text, "Spherical Duplicate", 2);
}

struct CylDupValues {
    long copies = 4, levels = 2;
    double step = 90, total = 360, spacing = 1, turn = 0;
    short assoc = 0, grid = 0;
    short assocEnabled = 1, centrePicking = 1;
    Pt3D centre;
};

using CylDupResponder = std::function<short(CylDupValues& values)>;
inline CylDupResponder& DLG_CylDupResponderSlot() {
    static CylDupResponder responder;
    return responder;
}

// 1 when confirmed, 0 when cancelled.
inline short DLG_CylindricalDuplicate(CylDupValues& v) {
    if (CylDupResponder& responder = DLG_CylDupResponderSlot()) return responder(v);
    char text[200];
    std::snprintf(text, sizeof text,
                  "%ld copies %g degrees apart about (%g, %g, %g), %ld levels %g apart", v.copies,
                  v.step, v.centre.x, v.centre.y, v.centre.z, v.levels, v.spacing);
    return DLG_MessageBox(text, "Cylindrical Duplicate", 2);
}
