// The cone tool and its quick-bar entry: a base centre and sizes, base centre and tip, or a box.

#include "tools/solids/coneuio.h"

#include "display/windows/window.h"
#include "foundation/toolstore/families.h"
#include "foundation/toolstore/tooloptions.h"
#include "foundation/ui/prompt.h"
#include "model/solids/primitives.h"
#include "tools/solids/primitiveuio.h"

#include <cmath>

using primuio::Field;
using primuio::Tiny;

namespace {

// The tool's sizes and first-use flag: the solid family's record.
RoundSizes& kept = STORE_Families().solids.cone;

int ModeFields(short mode, Field* f) {
    // The record keeps radii but the bar shows diameters, hence the factor 2 here and the halving
    // in the handlers: a kept radius of 5 is shown as 10.
    primuio::OriginFields(f);
    switch (mode) {
    case 0:
        f[3] = {137, QB_LENGTH, 2 * kept.gMajorRadius};
        f[4] = {648, QB_LENGTH, kept.gHeight};
        return 5;
    case 1:
        f[3] = {150, QB_VECTOR_X, 0};
        f[4] = {151, QB_VECTOR_Y, 0};
        f[5] = {152, QB_VECTOR_Z, 0};
        f[6] = {137, QB_LENGTH, 2 * kept.gMajorRadius};
        return 7;
    default:
        f[3] = {150, QB_VECTOR_X, 2 * kept.gMajorRadius};
        f[4] = {151, QB_VECTOR_Y, 2 * kept.gMinorRadius};
        f[5] = {648, QB_VECTOR_Z, kept.gHeight};
        return 6;
    }
}

void InputLoop(short mode) {
    static constexpr short kMessages[3] = {1079, 1080, 1081};
    // The edit starts on the height in modes 0 and 2 (fields 4 and 5) and on the diameter in mode
    // 1 (field 6).
    static constexpr short kFocus[3] = {4, 6, 5};
    static const QBAR_Callback kHandlers[3] = {&coneuio_QBCreate1PtCone, &coneuio_QBCreate2PtCone,
                                               &coneuio_QBCreateDiagCone};
    Field f[8];
    const int count = ModeFields(mode, f);
    primuio::Setup(f, count, kFocus[mode], kHandlers[mode]);
    while (!NewOption) {
        PROMPT_Message(1, 0, primuio::Text(kMessages[mode]).c_str());
        Pt3D pts[3], axes[3];
        if (mode < 2) {
            const long wanted = mode + 1;
            // GetPoints returns 0 once NewOption is set, so this continue also serves as the way
            // out through the loop condition.
            if (primuio::GetPoints(wanted, pts, true) < wanted) continue;
        } else {
            if (!primuio::GetBox(1082, pts, &kept.gHeight, axes)) continue;
            if (std::fabs(kept.gHeight) < 1e-6) kept.gHeight = 0;
        }
        if (NewOption) break;
        ConeClass* c = nullptr;
        if (mode == 0) {
            c = new ConeClass(pts[0], kept.gMajorRadius, kept.gHeight);
            // Must precede the body test below, as it may turn and regenerate the cone.
            primuio::StandOnFace(c);
        } else if (mode == 1) {
            // The constructor gets no height in this mode; the distance is stored for the fields
            // and for the other modes. Points (0,0,0) and (0,0,5) give 5.
            kept.gHeight = (pts[1] - pts[0]).length();
            c = new ConeClass(pts[0], pts[1], kept.gMajorRadius);
        } else {
            c = new ConeClass(pts[0], pts[1], kept.gHeight, axes[0], axes[1]);
        }
        if (!c->data.Body) {
            primuio::Discard(c);
            continue;
        }
        // The fields are filled from the cone before Commit, which deletes it when it can't be
        // inserted.
        primuio::SetPoint(f, c->m_pts[0]);
        if (mode == 0) {
            f[3].value = 2 * kept.gMajorRadius;
            f[4].value = kept.gHeight;
        } else if (mode == 1) {
            primuio::SetPoint(f + 3, c->m_pts[1] - c->m_pts[0]);
            f[6].value = 2 * kept.gMajorRadius;
        } else {
            // The signed difference of the first two points in model axes; the height has its own
            // value and is not taken from d.z.
            const Pt3D d = c->m_pts[1] - c->m_pts[0];
            f[3].value = d.x;
            f[4].value = d.y;
            f[5].value = kept.gHeight;
        }
        primuio::Load(f, count);
        primuio::Commit(c, 1078);
    }
    QBAR_Activate(nullptr, 1);
}

void Reload(short mode, double const* v, const unsigned char* types) {
    // ModeFields supplies labels, types and the count, then v replaces the values. v must
    // therefore hold as many numbers as the mode has fields: 5, 7 or 6.
    Field f[8];
    primuio::Reload(f, ModeFields(mode, f), v, types);
}

} // namespace

void CONEUIO_uio() {
    if (kept.gFirstUse) {
        // Cleared at the first start, so later starts keep the sizes last used.
        kept.gFirstUse = false;
        kept.gMajorRadius = kept.gMinorRadius = kept.gHeight = primuio::FirstUseLength();
    }
    static constexpr short kPictures[3] = {5023, 5024, 5025}, kHelps[3] = {1083, 1084, 1085};
    primuio::PromptButtons(STORE_Families().solids.LastConeSelect, kPictures, kHelps);
    do {
        // InputLoop indexes three-entry tables with this value, so anything above 2 skips it.
        if (STORE_Families().solids.LastConeSelect <= 2)
            InputLoop(STORE_Families().solids.LastConeSelect);
    } while (primuio::NextMode(&STORE_Families().solids.LastConeSelect));
}

void coneuio_QBCreate1PtCone(char fields[][255], const unsigned char* types, unsigned char,
                             short flag) {
    double v[5];
    primuio::Read(fields, 5, v);
    // A tiny diameter or height ends the handler without an alert and before anything is stored,
    // so the kept sizes stay usable.
    if (Tiny(v[3]) || Tiny(v[4])) return;
    // A typed diameter of 10 gives 5 for both radii: the base is a circle in this mode and the
    // ratio is 1.
    kept.gMajorRadius = kept.gMinorRadius = v[3] / 2;
    kept.gHeight = v[4];
    kept.gRadiusRatio = 1;
    if (flag) return;
    SolidClass* s = primuio::BeginEdit(
        160, [] { return new ConeClass(static_cast<unsigned char>(160)); }, 1072, 1073);
    if (s) {
        s->data.D1 = kept.gMajorRadius;
        s->data.D2 = 1;
        s->data.D3 = 0;
        s->data.D4 = kept.gHeight;
        // With a null offset Place assigns just the base centre and then regenerates, so the data
        // above has to be complete by now.
        primuio::Place(s, v, nullptr);
    }
    Reload(0, v, types);
}

void coneuio_QBCreate2PtCone(char fields[][255], const unsigned char* types, unsigned char,
                             short flag) {
    double v[7];
    primuio::Read(fields, 7, v);
    const Pt3D offset(v[3], v[4], v[5]);
    // The vector is tested by its length, because that length becomes the height two lines on.
    if (Tiny(v[6]) || offset.length() < 1e-6) return;
    kept.gMajorRadius = kept.gMinorRadius = v[6] / 2;
    kept.gHeight = offset.length();
    kept.gRadiusRatio = 1;
    if (flag) return;
    SolidClass* s = primuio::BeginEdit(
        161, [] { return new ConeClass(static_cast<unsigned char>(161)); }, 1074, 1075);
    if (s) {
        s->data.D1 = kept.gMajorRadius;
        s->data.D2 = 1;
        s->data.D3 = 0;
        s->data.D4 = kept.gHeight;
        primuio::Place(s, v, &offset);
    }
    Reload(1, v, types);
}

void coneuio_QBCreateDiagCone(char fields[][255], const unsigned char* types, unsigned char,
                              short flag) {
    double v[6];
    primuio::Read(fields, 6, v);
    // The six fields are a corner and a vector to the top. Corner (0,0,0) and vector (6,4,10) on
    // the model's XY plane give opposite (6,4,0), radii 3 and 2 and height 10.
    const primuio::Diagonal d = primuio::DiagonalOf(v);
    double rx = 0, ry = 0;
    primuio::DiagonalRadii(d, &rx, &ry);
    // A length, so the height is never negative: a vector pointing below the work plane counts
    // like one pointing above it.
    const double h = (d.top - d.opposite).length();
    short focus = 0;
    short failed = primuio::CheckBox(rx, ry, h, 3358, &focus);
    if (!failed) {
        kept.gMajorRadius = rx;
        kept.gMinorRadius = ry;
        kept.gHeight = h;
        // CheckBox has refused a tiny rx, so the division can't be by zero. Radii 3 and 2 give
        // about 0.667.
        kept.gRadiusRatio = ry / rx;
        if (flag) return;
        // The work plane's axes are given to a new cone only; an existing one that is edited keeps
        // the axes it has.
        SolidClass* s = primuio::BeginEdit(
            162, [] { return primuio::OnWorkAxes(new ConeClass(static_cast<unsigned char>(162))); },
            1076, 1077);
        if (s) {
            const Pt3D pts[3] = {d.corner, d.opposite, d.top};
            s->AssignPts(pts, 3);
            primuio::EndEdit(s);
        }
    } else if (flag) {
        // With flag set a refused box is dropped without an alert, and the fields stay as typed.
        return;
    }
    // The values are loaded even for a refused box, so the user can correct them; Refuse then
    // moves to the failing field, and does nothing when failed is 0.
    Reload(2, v, types);
    primuio::Refuse(failed, focus);
}
