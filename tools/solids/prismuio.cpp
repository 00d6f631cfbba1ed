// The prism tool and its quick-bar entry: a base centre and sizes, two centres, or a box, with
// a number of sides.

#include "tools/solids/prismuio.h"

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
PrismSizes& kept = STORE_Families().solids.prism;

// Fills f in the order the mode's handler reads its entries by index, and returns how many it
// used. f needs room for 8, the most a mode takes (the two-centre mode). The first three entries
// are the base point.
int ModeFields(short mode, Field* f) {
    primuio::OriginFields(f);
    switch (mode) {
    case 0:
        // The field shows a diameter while the kept size is a radius, so it is doubled here and
        // halved again in the handler: a kept radius of 0.5 shows as 1.
        f[3] = {137, QB_LENGTH, 2 * kept.gMajorRadius};
        f[4] = {648, QB_LENGTH, kept.gHeight};
        f[5] = {1110, QB_INTEGER, double(kept.gNumSides)};
        return 6;
    case 1:
        f[3] = {150, QB_VECTOR_X, 0};
        f[4] = {151, QB_VECTOR_Y, 0};
        f[5] = {152, QB_VECTOR_Z, 0};
        f[6] = {137, QB_LENGTH, 2 * kept.gMajorRadius};
        f[7] = {1110, QB_INTEGER, double(kept.gNumSides)};
        return 8;
    default: {
        // The kept sizes run along the work plane's axes, but the fields hold a model-space
        // offset. Radii of 1 and 2 with a height of 3 start as (2, 4, 3), turned with the work
        // plane.
        const Pt3D d =
            primuio::ToModelVec(Pt3D(2 * kept.gMajorRadius, 2 * kept.gMinorRadius, kept.gHeight));
        f[3] = {150, QB_VECTOR_X, d.x};
        f[4] = {151, QB_VECTOR_Y, d.y};
        f[5] = {648, QB_VECTOR_Z, d.z};
        f[6] = {1110, QB_INTEGER, double(kept.gNumSides)};
        return 7;
    }
    }
}

// ModeFields serves here for the labels, types and count; v must hold a value for each field of
// the mode, as it replaces the kept sizes just filled in.
void Reload(short mode, double const* v, const unsigned char* types) {
    Field f[8];
    primuio::Reload(f, ModeFields(mode, f), v, types);
}

// One- and two-point modes; a Return without a point asks again.
void InputLoop(short mode) {
    static constexpr short kMessages[2] = {1111, 1118};
    static const QBAR_Callback kHandlers[2] = {&prismuio_QBCreate1PtPrism,
                                               &prismuio_QBCreate2PtPrism};
    Field f[8];
    const int count = ModeFields(mode, f);
    primuio::Setup(f, count, mode == 0 ? 4 : 6, kHandlers[mode]);
    while (!NewOption) {
        PROMPT_Message(1, 0, primuio::Text(kMessages[mode]).c_str());
        Pt3D pts[2];
        const long wanted = mode + 1;
        // Too few points start the prompt again; a NewOption set during the pick drops even a full
        // set of points, and the loop then ends.
        if (primuio::GetPoints(wanted, pts, false) != wanted || NewOption) continue;
        PrismClass* p = nullptr;
        if (mode == 0) {
            p = new PrismClass(pts[0], kept.gMajorRadius, kept.gMajorRadius, kept.gHeight,
                               kept.gNumSides);
            primuio::StandOnFace(p);
        } else {
            p = new PrismClass(pts[0], pts[1], kept.gMajorRadius, kept.gMinorRadius,
                               kept.gNumSides);
            // With two centres the height isn't typed but is the distance between them; it is kept
            // so that the other modes start from it.
            kept.gHeight = (pts[1] - pts[0]).length();
        }
        if (!p->data.Body) {
            primuio::Discard(p);
            continue;
        }
        // The point is read back from the solid rather than from the click, after StandOnFace has
        // had its turn on it.
        primuio::SetPoint(f, p->m_pts[0]);
        if (mode == 1) {
            // Fields 3 to 5 hold the offset from the first centre to the second, not the second
            // centre itself, as the two-centre handler reads them.
            primuio::SetPoint(f + 3, p->m_pts[1] - p->m_pts[0]);
            f[6].value = 2 * kept.gMajorRadius;
            f[7].value = kept.gNumSides;
        }
        primuio::Load(f, count);
        primuio::Commit(p, mode == 0 ? 1112 : 1115);
    }
    QBAR_Activate(nullptr, 1);
}

// The sides field cut to a whole number; 0 below 3.
short Sides(double v) {
    // Written as a negated comparison so that NaN is refused too. The upper limit keeps the cast
    // within a short. 5.9 gives 5, while 2.9 gives 0, which callers take as a refusal.
    if (!(v >= 3) || v > 32000) return 0;
    return static_cast<short>(std::trunc(v));
}

} // namespace

void prismuio_CreateDiag() {
    Field f[8];
    const int count = ModeFields(2, f);
    primuio::Setup(f, count, 6, &prismuio_QBCreateDiagPrism);
    while (!NewOption) {
        Pt3D pts[3], axes[3];
        // A flat box keeps the height the tool had, in inches.
        const double before = kept.gHeight;
        // GetBox writes straight into the kept height, which is why the old value was saved first.
        if (!primuio::GetBox(1119, pts, &kept.gHeight, axes)) continue;
        if (NewOption) break;
        if (std::fabs(kept.gHeight) < 1e-6) kept.gHeight = before;
        auto* p = new PrismClass(pts[0], pts[1], kept.gHeight, axes[0], axes[1], kept.gNumSides);
        if (!p->data.Body) {
            primuio::Discard(p);
            continue;
        }
        const Pt3D d = p->m_pts[2] - p->m_pts[0];
        // The offset between the solid's first and third points is in model space; its z on the
        // work plane is the height to keep, the reverse of what ModeFields does for this mode.
        kept.gHeight = primuio::ToLocalVec(d).z;
        primuio::SetPoint(f, p->m_pts[0]);
        primuio::SetPoint(f + 3, d);
        f[6].value = kept.gNumSides;
        primuio::Load(f, count);
        primuio::Commit(p, 1115);
    }
    QBAR_Activate(nullptr, 1);
}

void PRISMUIO_uio() {
    // The starting sizes are set once; later runs begin with whatever the last input or quick-bar
    // entry left in the kept record.
    if (kept.gFirstUse) {
        kept.gFirstUse = false;
        kept.gMajorRadius = kept.gMinorRadius = kept.gHeight = primuio::FirstUseLength();
    }
    static constexpr short kPictures[3] = {5030, 5031, 5032}, kHelps[3] = {1120, 1121, 1122};
    primuio::PromptButtons(STORE_Families().solids.LastPrismSelect, kPictures, kHelps);
    // NextMode writes the newly selected button into the same record the branches read, so each
    // pass runs the mode just chosen.
    do {
        if (STORE_Families().solids.LastPrismSelect < 2)
            InputLoop(STORE_Families().solids.LastPrismSelect);
        else if (STORE_Families().solids.LastPrismSelect == 2)
            prismuio_CreateDiag();
    } while (primuio::NextMode(&STORE_Families().solids.LastPrismSelect));
}

void prismuio_QBCreate1PtPrism(char fields[][255], const unsigned char* types, unsigned char,
                               short flag) {
    double v[6];
    primuio::Read(fields, 6, v);
    const short sides = Sides(v[5]);
    // A refused entry returns before anything is kept, so the sizes of the last good entry stay in
    // force.
    if (Tiny(v[3]) || Tiny(v[4]) || !sides) return;
    kept.gMajorRadius = kept.gMinorRadius = v[3] / 2;
    kept.gHeight = v[4];
    kept.gRadiusRatio = 1;
    kept.gNumSides = sides;
    // With flag set the entry only updates the kept sizes; no solid is opened or made.
    if (flag) return;
    SolidClass* s = primuio::BeginEdit(
        135, [] { return new PrismClass(static_cast<unsigned char>(135)); }, 1108, 1109);
    if (s) {
        // The sizes go in only after BeginEdit, which has saved the old data for undo, and before
        // Place, which regenerates from them.
        s->data.S1 = kept.gNumSides;
        s->data.D1 = kept.gHeight;
        s->data.D2 = kept.gMajorRadius;
        s->data.D3 = 1;
        primuio::Place(s, v, nullptr);
    }
    // The whole number goes back into the fields, so a typed 5.9 shows as 5.
    v[5] = kept.gNumSides;
    Reload(0, v, types);
}

void prismuio_QBCreate2PtPrism(char fields[][255], const unsigned char* types, unsigned char,
                               short flag) {
    double v[8];
    primuio::Read(fields, 8, v);
    const Pt3D offset(v[3], v[4], v[5]);
    const short sides = Sides(v[7]);
    if (Tiny(v[6]) || !sides || offset.length() < 1e-6) return;
    kept.gMajorRadius = kept.gMinorRadius = v[6] / 2;
    // The offset's length is the height: (3, 4, 0) gives 5. The check above keeps it from being
    // zero.
    kept.gHeight = offset.length();
    kept.gNumSides = sides;
    kept.gRadiusRatio = 1;
    if (flag) return;
    SolidClass* s = primuio::BeginEdit(
        136, [] { return new PrismClass(static_cast<unsigned char>(136)); }, 1113, 1114);
    if (s) {
        s->data.S1 = kept.gNumSides;
        s->data.D1 = kept.gHeight;
        s->data.D2 = kept.gMajorRadius;
        s->data.D3 = 1;
        // The offset gives Place the second centre, measured from the point in v[0] to v[2].
        primuio::Place(s, v, &offset);
    }
    v[7] = kept.gNumSides;
    Reload(1, v, types);
}

void prismuio_QBCreateDiagPrism(char fields[][255], const unsigned char* types, unsigned char,
                                short flag) {
    double v[7];
    primuio::Read(fields, 7, v);
    const primuio::Diagonal d = primuio::DiagonalOf(v);
    // The box is measured along the work plane's axes, so its sides are right on a turned plane as
    // well.
    const Pt3D e = primuio::ToLocalVec(d.top - d.corner);
    const short sides = Sides(v[6]);
    short focus = 0;
    short failed = primuio::CheckBox(e.x, e.y, e.z, 3358, &focus);
    // The sides are checked last, so a size that is too small is reported first; field 6 is the
    // number of sides.
    if (!failed && !sides) failed = 3361, focus = 6;
    if (!failed) {
        kept.gHeight = e.z;
        kept.gMajorRadius = e.x / 2;
        kept.gMinorRadius = e.y / 2;
        // The halves keep their sign, so the ratio takes the absolute value: sides of 4 and -2
        // give radii 2 and -1 and a ratio of 0.5. CheckBox has already refused an x too small to
        // divide by.
        kept.gRadiusRatio = std::fabs(kept.gMinorRadius / kept.gMajorRadius);
        kept.gNumSides = sides;
        if (flag) return;
        SolidClass* s = primuio::BeginEdit(
            137,
            [] { return primuio::OnWorkAxes(new PrismClass(static_cast<unsigned char>(137))); },
            1116, 1117);
        if (s) {
            s->data.S1 = kept.gNumSides;
            s->data.D1 = kept.gHeight;
            s->data.D2 = kept.gMajorRadius;
            s->data.D3 = 1;
            // Corner, opposite corner, top corner: the order prismuio_CreateDiag relies on when it
            // takes point 2 minus point 0 as the offset.
            const Pt3D pts[3] = {d.corner, d.opposite, d.top};
            s->AssignPts(pts, 3);
            primuio::EndEdit(s);
        }
        v[6] = kept.gNumSides;
    } else if (flag) {
        return;
    }
    Reload(2, v, types);
    // Also reached after a good entry, where failed is 0 and no message appears. It follows the
    // reload, so the focus is set on the fields as they were loaded last.
    primuio::Refuse(failed, focus);
}
