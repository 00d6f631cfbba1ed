#pragma once
// The values of the duplicate dialogs as the transform tools take them: the linear, polar,
// spherical and cylindrical dialogs (lineardupdlg.h, polardupdlg.h, spherdupdlg.h,
// cylindupdlg.h), each answered by a test's responder instead when one is set.

#include "foundation/geometry/pt3d.h"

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

// The Linear Duplicate dialog from its last settings; on OK 1 and the values (steps in
// inches, counts at least 1).
short DLG_LinearDuplicate(LinearDupValues& v);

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

// The Polar Duplicate dialog from its last settings (polardupdlg.h), or a test's responder when
// one is set; on OK 1 and the values (angles in degrees, points and spacing in inches).
short DLG_PolarDuplicate(PolarDupValues& v);

struct SpherDupValues {
    long vCopies = 4, hCopies = 4;
    double vStep = 45, hStep = 90;
    short assoc = 0;
    short assocEnabled = 1;
    Pt3D centre, ref1{1, 0, 0}, ref2{0, 1, 0};
};

// The Spherical Duplicate dialog from its last settings; on OK 1 and the values (steps in
// degrees, points in inches).
short DLG_SphericalDuplicate(SpherDupValues& v);

struct CylDupValues {
    long copies = 4, levels = 2;
    double step = 90, total = 360, spacing = 1, turn = 0;
    short assoc = 0, grid = 0;
    short assocEnabled = 1, centrePicking = 1;
    Pt3D centre;
};

// The Cylindrical Duplicate dialog from its last settings (the centre given and not picked when
// centrePicking is 0); on OK 1 and the values.
short DLG_CylindricalDuplicate(CylDupValues& v);
