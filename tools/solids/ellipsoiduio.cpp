// The ellipsoid tool and its quick-bar entry: a centre and three diameters, a centre and the
// end of an axis with two radii, or a box.

#include "tools/solids/ellipsoiduio.h"

#include "display/windows/window.h"
#include "foundation/toolstore/families.h"
#include "foundation/toolstore/tooloptions.h"
#include "foundation/ui/prompt.h"
#include "model/solids/primitives.h"
#include "tools/solids/primitiveuio.h"

#include <cmath>

using primuio::Field;

namespace {

// The tool's sizes and first-use flag: the solid family's record.
EllipsoidSizes& kept = STORE_Families().solids.ellipsoid;

int ModeFields(short mode, Field* f) {
    primuio::OriginFields(f);
    // Mode 0 works with three diameters, while fields 6 and 7 of mode 1 hold radii. Only the
    // diameters are doubled or halved on the way to and from the solid.
    if (mode == 0) {
        f[3] = {2053, QB_LENGTH, kept.gDiam1};
        f[4] = {2054, QB_LENGTH, kept.gDiam2};
        f[5] = {2055, QB_LENGTH, kept.gDiam3};
        return 6;
    }
    f[3] = {150, QB_VECTOR_X, kept.gDX};
    f[4] = {151, QB_VECTOR_Y, kept.gDY};
    f[5] = {152, QB_VECTOR_Z, kept.gDZ};
    if (mode == 1) {
        f[6] = {1160, QB_LENGTH, kept.gR1};
        f[7] = {1161, QB_LENGTH, kept.gR2};
        return 8;
    }
    return 6;
}

void Reload(short mode, double const* v, const unsigned char* types) {
    Field f[8];
    // v needs 6, 8 or 6 numbers for modes 0, 1 and 2, since the count comes from ModeFields.
    primuio::Reload(f, ModeFields(mode, f), v, types);
}

// A Return without a point asks again.
void InputLoop(short mode) {
    static constexpr short kMessages[3] = {2056, 2057, 2058};
    // The edit starts on the first diameter, on the first radius, or in box mode on the corner's
    // x.
    static constexpr short kFocus[3] = {3, 6, 0};
    static const QBAR_Callback kHandlers[3] = {&QBCreate1PtEllipsoid, &QBCreate2PtEllipsoid,
                                               &QBCreateDiagEllipsoid};
    Field f[8];
    const int count = ModeFields(mode, f);
    primuio::Setup(f, count, kFocus[mode], kHandlers[mode]);
    while (!NewOption) {
        PROMPT_Message(1, 0, primuio::Text(kMessages[mode]).c_str());
        Pt3D pts[3], axes[3];
        if (mode < 2) {
            const long wanted = mode + 1;
            // The false argument keeps GetPoints from ending the tool when no point comes. If
            // NewOption was set meanwhile, continue ends the loop through its condition, before an
            // ellipsoid is made.
            if (primuio::GetPoints(wanted, pts, false) != wanted || NewOption) continue;
        } else if (!primuio::GetBox(2058, pts, &kept.gDiam3, axes) || NewOption) {
            continue;
        }
        EllipsoidClass* e = nullptr;
        if (mode == 0) {
            e = new EllipsoidClass(pts[0], kept.gDiam1 / 2, kept.gDiam2 / 2, kept.gDiam3 / 2);
        } else if (mode == 1) {
            // Runs from the centre to the picked end of the axis; its components go in ahead of
            // the centre, and the other two radii come from the kept sizes.
            const Pt3D d = pts[1] - pts[0];
            e = new EllipsoidClass(d.x, d.y, d.z, pts[0], kept.gR1, kept.gR2);
        } else {
            e = new EllipsoidClass(pts[0], pts[1], pts[2], axes);
        }
        // Without a body the ellipsoid never reaches the entity list and is deleted here; the
        // fields and kept sizes are not updated.
        if (!e->data.Body) {
            primuio::Discard(e);
            continue;
        }
        primuio::SetPoint(f, e->m_pts[0]);
        if (mode == 0) {
            // The solid holds radii, so they are doubled for the bar: D1 of 2.5 is shown as 5.
            f[3].value = kept.gDiam1 = 2 * e->data.D1;
            f[4].value = kept.gDiam2 = 2 * e->data.D2;
            f[5].value = kept.gDiam3 = 2 * e->data.D3;
        } else if (mode == 1) {
            // Taken from the picks, so the fields keep the direction as well as the length of the
            // axis.
            const Pt3D d = pts[1] - pts[0];
            f[3].value = kept.gDX = d.x;
            f[4].value = kept.gDY = d.y;
            f[5].value = kept.gDZ = d.z;
        } else {
            // Twice the radii are the box edges along the work plane's axes; they are turned into
            // model axes because the handler reads the vector that way. Radii 3, 2 and 1 give
            // (6,4,2) when the axes coincide.
            const Pt3D d =
                primuio::ToModelVec(Pt3D(2 * e->data.D1, 2 * e->data.D2, 2 * e->data.D3));
            f[3].value = kept.gDX = d.x;
            f[4].value = kept.gDY = d.y;
            f[5].value = kept.gDZ = d.z;
        }
        primuio::Load(f, count);
        // Last use of e: Commit either hands it to the entity list or deletes it.
        primuio::Commit(e, 5605);
    }
    QBAR_Activate(nullptr, 1);
}

} // namespace

void ELLIPSOIDUIO_uio() {
    if (kept.gFirstUse) {
        kept.gFirstUse = false;
        const double l = primuio::FirstUseLength();
        // Diameters, vector and radii share one start length, so a mode used for the first time
        // has no zero size.
        kept.gDiam1 = kept.gDiam2 = kept.gDiam3 = kept.gDX = kept.gDY = kept.gDZ = kept.gR1 =
            kept.gR2 = l;
    }
    static constexpr short kPictures[3] = {5010, 5011, 5012}, kHelps[3] = {2086, 2087, 2088};
    primuio::PromptButtons(STORE_Families().solids.LastEllipsoidSelect, kPictures, kHelps);
    do {
        if (STORE_Families().solids.LastEllipsoidSelect <= 2)
            InputLoop(STORE_Families().solids.LastEllipsoidSelect);
    } while (primuio::NextMode(&STORE_Families().solids.LastEllipsoidSelect));
}

void QBCreate1PtEllipsoid(char fields[][255], const unsigned char* types, unsigned char,
                          short flag) {
    double v[6];
    primuio::Read(fields, 6, v);
    bool tiny = false;
    for (int i = 3; i < 6; ++i) {
        // A negative diameter is taken as its absolute value and also written back to the field:
        // -8 becomes 8. After that a plain comparison is enough for the tiny test.
        if (v[i] < 0) {
            v[i] = -v[i];
            primuio::Write(fields, i, v[i]);
        }
        tiny = tiny || v[i] < 1e-6;
    }
    // Tested after the loop, so the signs of all three fields are already corrected when a tiny
    // diameter stops the edit.
    if (tiny) return;
    kept.gDiam1 = v[3];
    kept.gDiam2 = v[4];
    kept.gDiam3 = v[5];
    if (flag) return;
    SolidClass* s = primuio::BeginEdit(
        163, [] { return new EllipsoidClass(static_cast<unsigned char>(163)); }, 1344, 1345);
    if (s) {
        s->data.D1 = kept.gDiam1 / 2;
        s->data.D2 = kept.gDiam2 / 2;
        s->data.D3 = kept.gDiam3 / 2;
        primuio::Place(s, v, nullptr);
    }
    Reload(0, v, types);
}

void QBCreate2PtEllipsoid(char fields[][255], const unsigned char* types, unsigned char,
                          short flag) {
    double v[8];
    primuio::Read(fields, 8, v);
    // Unlike the diameters of the one-point mode, a negative radius is refused here, without an
    // alert and with nothing stored.
    if (v[6] < 1e-6 || v[7] < 1e-6) return;
    kept.gR1 = v[6];
    kept.gR2 = v[7];
    if (flag) return;
    SolidClass* s = primuio::BeginEdit(
        164, [] { return new EllipsoidClass(static_cast<unsigned char>(164)); }, 1346, 1347);
    if (s) {
        const Pt3D centre(v[0], v[1], v[2]);
        // The typed vector is relative to the centre: centre (1,0,0) and vector (0,0,5) put the
        // axis end at (1,0,5).
        const Pt3D pts[2] = {centre, centre + Pt3D(v[3], v[4], v[5])};
        s->AssignPts(pts, 2);
        // Only the second and third radii are set here; the first axis is given by the two points.
        s->data.D2 = kept.gR1;
        s->data.D3 = kept.gR2;
        primuio::EndEdit(s);
    }
    Reload(1, v, types);
}

void QBCreateDiagEllipsoid(char fields[][255], const unsigned char* types, unsigned char,
                           short flag) {
    double v[6];
    primuio::Read(fields, 6, v);
    const primuio::Diagonal d = primuio::DiagonalOf(v);
    // Measured along the work plane's axes, since a box that is flat there can still have three
    // non-zero extents in model axes. Negative extents pass CheckBox.
    const Pt3D e = primuio::ToLocalVec(d.top - d.corner);
    short focus = 0;
    short failed = primuio::CheckBox(e.x, e.y, e.z, 3360, &focus);
    if (!failed) {
        // Kept as typed, with signs and in model axes, which is the form ModeFields puts back in
        // the bar.
        kept.gDX = v[3];
        kept.gDY = v[4];
        kept.gDZ = v[5];
        if (flag) return;
        SolidClass* s = primuio::BeginEdit(
            165, [] { return new EllipsoidClass(static_cast<unsigned char>(165)); }, 1348, 1349);
        if (s) {
            // The second point is the corner's opposite in the work plane and the third is the
            // top, the order DiagonalOf's results are assigned in for the cone too.
            const Pt3D pts[3] = {d.corner, d.opposite, d.top};
            s->AssignPts(pts, 3);
            primuio::EndEdit(s);
        }
    } else if (flag) {
        return;
    }
    // Runs for a refused box as well, so the typed values stay visible while Refuse puts the edit
    // on the failing field.
    Reload(2, v, types);
    primuio::Refuse(failed, focus);
}
