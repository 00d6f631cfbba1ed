#pragma once
// LEAST FORM of the work-plane commands, until they are built: the world plane and the standard
// orientations (front, side, top, view) are made current through the dynamic plane, the glyph
// switch toggles; every other command keeps the plane. The last command is remembered.

#include "modeling/cad_entities/core/cplane.h"
#include "modeling/display/view.h"
#include "modeling/preferences/prefs.h"

struct CPUIO_State {
    short lastCmd = 0;
    long calls = 0;
};
inline CPUIO_State CPUIO_state;

// Runs work-plane command cmd; 1 when it ran, 0 when it failed.
inline short CPUIO_Modify(short cmd) {
    CPUIO_state.lastCmd = cmd;
    ++CPUIO_state.calls;
    if (!cp) return 0;
    if (cmd == 1) {
        CP_SetWorkPlane(cp_FindGlobalWorkPln(1), 1);
        return 1;
    }
    if (cmd == 18) {
        cp->DisplayCP(cp->DisplayCP() ? 0 : 1);
        return 0;
    }
    const bool aero = prefs && prefs->m_general->m_aerospaceViewDefs;
    CPClass::CPStruct const& f = cp->Data();
    Pt3D x = f.xAxis, y = f.yAxis;
    switch (cmd) {
    case 2:
        x = aero ? Pt3D(0, -1, 0) : Pt3D(1, 0, 0);
        y = Pt3D(0, 0, 1);
        break;
    case 3:
        x = aero ? Pt3D(1, 0, 0) : Pt3D(0, 1, 0);
        y = Pt3D(0, 0, 1);
        break;
    case 4:
        x = Pt3D(1, 0, 0);
        y = Pt3D(0, 1, 0);
        break;
    case 5:
        if (curview) {
            Pt3D o, a, b;
            curview->ViewToMod(0, 0, 0, &o.x, &o.y, &o.z);
            curview->ViewToMod(1, 0, 0, &a.x, &a.y, &a.z);
            curview->ViewToMod(0, 1, 0, &b.x, &b.y, &b.z);
            x = a - o;
            y = b - o;
        }
        break;
    default:
        break;
    }
    Pt3D n = x ^ y;
    if (n.length() < 0.0001) return 0;
    CPClass* dynamic = cp_FindDynWorkPln(1);
    if (!dynamic) return 0;
    dynamic->cp_defconpln(x.normal(), y.normal(), n.normal(), f.origin);
    dynamic->set_viewcp();
    CP_SetWorkPlane(dynamic, 1);
    return 1;
}

// Lets the user drag the construction plane's origin from a click; this form never takes the
// click (0).
inline short CPUIO_DragOrigin(short x, short y) {
    (void)x;
    (void)y;
    return 0;
}
