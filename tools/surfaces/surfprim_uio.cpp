// The surface primitive tools: profile curves taken from the edges of a temporary solid (or the
// sphere's own arc), surfaces linked to them so that they follow when a curve changes, gathered
// under a group, all in one undo command; the quick bar rebuilds the last one made.
#include "tools/surfaces/surfprim_uio.h"
#include "foundation/entities/drawmodes.h"

#include "display/windows/window.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/toolstore/families.h"
#include "foundation/ui/prompt.h"
#include "foundation/units/units.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "model/annotations/group.h"
#include "model/curves/circle.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/entities/pwapi.h"
#include "model/globals/globals.h"
#include "model/instances/inst.h"
#include "model/modeler/gei_binding.h"
#include "model/solids/primitives.h"
#include "model/solids/pyramid.h"
#include "model/surfaces/ssurf.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_windows.h"
#include "tools/solids/primitiveuio.h"
#include "tools/surfaces/surfpalettes.h"
#include "tools/surfaces/surfuio_station.h"

#include <vector>

namespace {
// The surface tools' options: the store's record of the family.
SurfaceOptions& surfaceOptions = STORE_Families().surfaces;
} // namespace

using primuio::Field;
using primuio::Tiny;

using namespace surfprim;

namespace {

// The most sides a pyramid takes: the count is a 16-bit value in the drawing.
constexpr double kMaxSides = 32767;
constexpr unsigned kTooManySidesText = kStr97700_PyramidHasAtMost;

// What the last builder made and the undo command that made it: the quick bar takes back only
// that command, never one made since.
struct Made {
    EntData* result = nullptr;
    UndoCmd* cmd = nullptr;
} gLast;

bool Dry() {
    SysEventSource* source = SYS_EventSource();
    return source && source->Exhausted();
}

void Discard(EntData* e) {
    if (!e) return;
    LINK_RemoveLinks(e, 0, 0);
    GEI_Delete(e);
    delete e;
}

// The pieces of one primitive, made and regenerated before anything enters the drawing, so a
// failure leaves the drawing and the undo history alone.
class Pieces {
public:
    ~Pieces() {
        if (m_kept) return;
        for (ASurfClass* s : m_surfaces)
            Discard(s);
        for (EntData* c : m_curves)
            Discard(c);
    }
    EntData* AddCurve(EntData* edge) {
        EntData* c = edge ? edge->Copy(Matrix4()) : nullptr;
        if (c)
            m_curves.push_back(c);
        else
            m_failed = true;
        return c;
    }
    EntData* AddOwnCurve(EntData* c) {
        m_curves.push_back(c);
        return c;
    }
    // A surface of the construction kind with the parents linked in order by the link kind,
    // regenerated; null (and the pieces failed) when it does not regenerate.
    ASurfClass* AddSurface(unsigned char kind, std::vector<EntData*> const& parents, short link,
                           bool skin) {
        if (m_failed) return nullptr;
        auto* s = new ASurfClass();
        s->m_flags.SetSubType(kind);
        if (skin) {
            s->m_constructDoubles[0] = s->m_constructDoubles[1] = s->m_constructDoubles[2] = 1.0;
            s->m_constructDoubles[3] = 0.0;
            s->m_s2 = 0;
        }
        m_surfaces.push_back(s);
        for (EntData* p : parents)
            LINK_AddPCLink(p, s, link, 0, LINK_CLASS_NORMAL);
        if (!s->Regen()) {
            m_failed = true;
            return nullptr;
        }
        return s;
    }
    bool Failed() const { return m_failed; }

    // Inserts and records the curves and the surfaces in the open undo command, the surfaces'
    // instances gathered under a new group (none without a name); the group.
    GroupClass* Commit(const char* groupName, short title) {
        m_kept = true;
        for (EntData* c : m_curves) {
            thelist->Insert(c);
            c->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        }
        for (ASurfClass* s : m_surfaces) {
            thelist->Insert(s);
            s->DrawAllWindows(kDrawNormal);
            s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        }
        if (!groupName) return nullptr;
        GroupClass* group = nullptr;
        if (pw_Group(groupName, &group) != 0 || !group) return nullptr;
        group->SetName(SS_Text(static_cast<unsigned>(title)).c_str());
        for (ASurfClass* s : m_surfaces) {
            EntData* inst = nullptr;
            // The instance is recorded as made by the call itself.
            INST_GetNewInstance(s, &inst, Matrix4(), 1, 1, 0);
            pw_GroupAdd(inst ? inst : s, group);
        }
        group->CalcExtents(0);
        thelist->Insert(group);
        group->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        return group;
    }
    std::vector<EntData*> const& Curves() const { return m_curves; }

private:
    std::vector<EntData*> m_curves;
    std::vector<ASurfClass*> m_surfaces;
    bool m_failed = false, m_kept = false;
};

void Begin(short undoText) {
    if (undo) undo->InitList(primuio::Text(undoText).c_str(), 1);
}
void End(EntData* result) {
    QBAR_Hilite(result);
    gLast.result = result;
    gLast.cmd = nullptr;
    if (undo && undo->CloseList()) gLast.cmd = undo->TopUndoCmd();
}

// The bar fields of each tool with its current values.
int CylinderFields(Field* f) {
    primuio::OriginFields(f);
    f[3] = {150, QB_VECTOR_X, 0};
    f[4] = {151, QB_VECTOR_Y, 0};
    f[5] = {152, QB_VECTOR_Z, surfaceOptions.gHeight};
    f[6] = {137, QB_LENGTH, 2 * surfaceOptions.gMajorRadius};
    return 7;
}
int BlockFields(Field* f) {
    primuio::OriginFields(f);
    f[3] = {150, QB_VECTOR_X, 0};
    f[4] = {151, QB_VECTOR_Y, 0};
    f[5] = {152, QB_VECTOR_Z, 0};
    f[6] = {303, QB_LENGTH, surfaceOptions.gLength};
    f[7] = {647, QB_LENGTH, surfaceOptions.gWidth};
    return 8;
}
int PyramidFields(Field* f) {
    primuio::OriginFields(f);
    f[3] = {150, QB_VECTOR_X, 0};
    f[4] = {151, QB_VECTOR_Y, 0};
    f[5] = {152, QB_VECTOR_Z, 0};
    f[6] = {137, QB_LENGTH, 2 * surfaceOptions.gMajorRadius};
    f[7] = {1110, QB_INTEGER, double(surfaceOptions.gNumSides)};
    return 8;
}
int SphereFields(Field* f) {
    primuio::OriginFields(f);
    f[3] = {150, QB_VECTOR_X, 0};
    f[4] = {151, QB_VECTOR_Y, 0};
    f[5] = {152, QB_VECTOR_Z, 0};
    return 6;
}

// Shows the made object's points in the bar: the first point, the offset to the second, then
// the tool's own values.
void ShowInBar(int (*fields)(Field*), Pt3D const& first, Pt3D const& second) {
    Field f[8];
    const int n = fields(f);
    primuio::SetPoint(f, first);
    primuio::SetPoint(f + 3, second - first);
    primuio::Load(f, n);
}

// Takes back the object the bar edits when its command is still the last one, rebuilds, and
// puts the object back when the rebuild fails.
template <class Build> void Rebuild(Build build) {
    EntData* edited = QBAR_ModifyEnt(1);
    bool undone = false;
    if (edited && edited == gLast.result && gLast.cmd && undo && undo->TopUndoCmd() == gLast.cmd) {
        edited->DrawAllWindows(kDrawEraseOutline);
        // Kept for redo, so that a failed rebuild can put it back.
        UNDO_UndoCmd(0);
        undone = true;
    }
    if (!build() && undone) {
        UNDO_RedoCmd(0);
        QBAR_Hilite(edited);
    }
}

void Reload(int (*fields)(Field*), double const* v, unsigned char const* types) {
    Field f[8];
    const int n = fields(f);
    primuio::Reload(f, n, v, types);
}

// Two points of a two-point loop; false when the loop is to end or ask again.
bool TwoPoints(short prompt, Pt3D pts[2]) {
    PROMPT_Message(1, 0, primuio::Text(prompt).c_str());
    return primuio::GetPoints(2, pts, true) >= 2 && !NewOption;
}

void FirstUse(bool& flag) {
    if (!flag) return;
    flag = false;
    const short unit = UNIT_GetDefUnits();
    if (unit == 4 || unit == 5)
        surfaceOptions.gMajorRadius = surfaceOptions.gMinorRadius = surfaceOptions.gHeight =
            primuio::FirstUseLength();
}

// The two ends of a curve.
void Ends(EntData* e, Pt3D* start, Pt3D* end) {
    auto* c = dynamic_cast<CurveClass*>(e);
    Pt3D t;
    if (!c || !c->CalcOnePoint(0, 0, start, &t) || !c->CalcOnePoint(0, 1, end, &t))
        *start = *end = Pt3D(0, 0, 0);
}

// For each base edge e[0..3], the edge of e[4..7] that lies one height above it, turned to run
// the same way.
void MatchEdgesAbove(EntData* e[8], Pt3D const& height, int above[4]) {
    for (int i = 0; i < 4; ++i) {
        Pt3D a0, a1;
        Ends(e[i], &a0, &a1);
        double best = -1;
        for (int j = 4; j < 8; ++j) {
            Pt3D b0, b1;
            Ends(e[j], &b0, &b1);
            const Pt3D mid(0.5 * (b0.x + b1.x - a0.x - a1.x), 0.5 * (b0.y + b1.y - a0.y - a1.y),
                           0.5 * (b0.z + b1.z - a0.z - a1.z));
            const double d = (mid - height).length();
            if (best < 0 || d < best) {
                best = d;
                above[i] = j;
            }
        }
        Pt3D b0, b1;
        Ends(e[above[i]], &b0, &b1);
        const Pt3D u = b1 - b0, v = a1 - a0;
        if (u.x * v.x + u.y * v.y + u.z * v.z < 0) e[above[i]]->ChangeDirection();
    }
}

} // namespace

EntData* SURFPRIM_LastMade() {
    return gLast.result;
}

short twoPtCyl(Pt3D const& first, Pt3D const& second, double radius) {
    auto* solid = new CylinderClass(first, second, radius, radius);
    short made = 0;
    if (solid->data.Body) {
        solid->CalcDisplayPts(0, 0);
        if (solid->data.EdgeCurves.size() == 2) {
            Pieces p;
            EntData* c1 = p.AddCurve(solid->data.EdgeCurves[0].curve);
            EntData* c2 = p.AddCurve(solid->data.EdgeCurves[1].curve);
            p.AddSurface(14, {c1}, LINK_COONS_SURF, false);
            p.AddSurface(14, {c2}, LINK_COONS_SURF, false);
            p.AddSurface(13, {c1, c2}, LINK_SURFACE_SKIN, true);
            if (!p.Failed()) {
                Begin(3709);
                GroupClass* g = p.Commit("SurfCyl", 3710);
                ShowInBar(&CylinderFields, solid->m_pts[0], solid->m_pts[1]);
                End(g);
                made = 1;
            }
        }
    }
    if (!made) gLast = {};
    primuio::Discard(solid);
    return made;
}

short twoPtBlock(Pt3D const& first, Pt3D const& second, double length, double width) {
    auto* solid = new BlockClass(first, second, length, width);
    short made = 0;
    if (solid->data.Body) {
        solid->CalcDisplayPts(0, 0);
        if (solid->data.EdgeCurves.size() == 12) {
            Pieces p;
            EntData* e[8];
            for (int i = 0; i < 8; ++i)
                e[i] = p.AddCurve(solid->data.EdgeCurves[size_t(i)].curve);
            // Each side skin joins an edge of the base with the edge above it, both running
            // the same way; the modeler's edge order is matched by position, not assumed.
            int above[4] = {4, 5, 6, 7};
            if (!p.Failed()) MatchEdgesAbove(e, second - first, above);
            p.AddSurface(14, {e[0], e[1], e[2], e[3]}, LINK_COONS_SURF, false);
            if (ASurfClass* top =
                    p.AddSurface(14, {e[4], e[5], e[6], e[7]}, LINK_COONS_SURF, false))
                top->ChangeDirection();
            for (int i = 0; i < 4; ++i)
                p.AddSurface(13, {e[above[i]], e[i]}, LINK_SURFACE_SKIN, true);
            if (!p.Failed()) {
                Begin(3711);
                GroupClass* g = p.Commit("SurfBlk", 3712);
                surfaceOptions.gLength = solid->data.D1;
                surfaceOptions.gWidth = solid->data.D2;
                surfaceOptions.gHeight = solid->data.D3;
                Field f[8];
                BlockFields(f);
                primuio::SetPoint(f, solid->m_pts[0]);
                primuio::SetPoint(f + 3, second - first);
                primuio::Load(f, 8);
                End(g);
                made = 1;
            }
        }
    }
    if (!made) gLast = {};
    primuio::Discard(solid);
    return made;
}

short twoPtPyramid(Pt3D const& first, Pt3D const& second) {
    auto* solid =
        new PyramidClass(first, second, surfaceOptions.gMajorRadius, surfaceOptions.gNumSides);
    short made = 0;
    if (solid->data.Body) {
        solid->CalcDisplayPts(0, 0);
        const size_t n = size_t(surfaceOptions.gNumSides), count = solid->data.EdgeCurves.size();
        if (count > n) {
            Pieces p;
            std::vector<EntData*> copies(count);
            for (size_t i = 0; i < count; ++i)
                copies[i] = p.AddCurve(solid->data.EdgeCurves[i].curve);
            // Edge n waits until edge n + 1 is taken: the side edges then go round in order.
            std::vector<EntData*> work(copies.begin(), copies.begin() + long(n));
            if (count > n + 1) work.push_back(copies[n + 1]);
            work.push_back(copies[n]);
            for (size_t i = n + 2; i < count; ++i)
                work.push_back(copies[i]);
            p.AddSurface(14, std::vector<EntData*>(work.begin(), work.begin() + long(n)),
                         LINK_COONS_SURF, false);
            for (size_t b = n; b < count && !p.Failed(); ++b) {
                const size_t j = b + 1 == count ? n : b + 1;
                p.AddSurface(13, {work[j], work[b]}, LINK_SURFACE_SKIN, true);
            }
            if (!p.Failed()) {
                Begin(3715);
                GroupClass* g = p.Commit("SurfPyr", 3716);
                ShowInBar(&PyramidFields, solid->m_pts[0], solid->m_pts[1]);
                End(g);
                made = 1;
            }
        }
    }
    if (!made) gLast = {};
    primuio::Discard(solid);
    return made;
}

short twoPtSphere(Pt3D const& centre, Pt3D const& onSphere) {
    const Pt3D v = onSphere - centre;
    const double r = v.length();
    Pt3D a1, a2;
    if (r < 1e-6 || !GEOMU_AxisFromNormal(v, &a1, &a2)) {
        gLast = {};
        return 0;
    }
    Pt3D reach = a1;
    reach.scale(r);
    const Pt3D start = centre + reach, end = centre - reach;
    // The half circle from start through the picked point to end; its plane holds v and a1.
    Pt3D normal = a1 ^ v;
    normal.normalize();
    Pieces p;
    EntData* arc = p.AddOwnCurve(new CircleClass(8, onSphere, centre, start, end, normal));
    // The revolution's axis runs through the arc's two ends.
    auto* s = new ASurfClass();
    const Pt3D axis[2] = {start, end};
    ASurfClass* made = nullptr;
    {
        s->AssignPts(axis, 2);
        s->m_constructDoubles[0] = 360.0;
        s->m_flags.SetSubType(12);
        LINK_AddPCLink(arc, s, LINK_SOR_SURF, 0, LINK_CLASS_NORMAL);
        if (s->Regen()) made = s;
    }
    if (!made) {
        Discard(s);
        gLast = {};
        return 0;
    }
    Begin(3713);
    p.Commit(nullptr, 0);
    thelist->Insert(s);
    s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    s->DrawAllWindows(kDrawNormal);
    s->SetName(SS_Text(kStr3714_SurfaceSphere).c_str());
    ShowInBar(&SphereFields, centre, onSphere);
    End(s);
    return 1;
}

// ---- The tool loops

void Surf_CYLINDERUIO_uio() {
    FirstUse(surfaceOptions.gFirstCylinder);
    while (!NewOption) {
        Field f[8];
        CylinderFields(f);
        primuio::Setup(f, 7, 6, &surfcyl_QBCreate);
        Pt3D pts[2];
        if (!TwoPoints(1094, pts)) {
            if (Dry()) break;
            continue;
        }
        surfaceOptions.gHeight = (pts[1] - pts[0]).length();
        twoPtCyl(pts[0], pts[1], surfaceOptions.gMajorRadius);
    }
    QBAR_Activate(nullptr, 1);
}

void Surf_BLOCKUIO_uio() {
    if (surfaceOptions.gFirstBlock) {
        surfaceOptions.gFirstBlock = false;
        const short unit = UNIT_GetDefUnits();
        if (unit == 4 || unit == 5)
            surfaceOptions.gLength = surfaceOptions.gWidth = surfaceOptions.gHeight =
                primuio::FirstUseLength();
    }
    while (!NewOption) {
        Field f[8];
        BlockFields(f);
        primuio::Setup(f, 8, 6, &surfblock_QBCreate);
        Pt3D pts[2];
        if (!TwoPoints(3354, pts)) {
            if (Dry()) break;
            continue;
        }
        surfaceOptions.gHeight = (pts[1] - pts[0]).length();
        twoPtBlock(pts[0], pts[1], surfaceOptions.gLength, surfaceOptions.gWidth);
    }
    QBAR_Activate(nullptr, 1);
}

void Surf_PYRAMIDUIO_uio() {
    FirstUse(surfaceOptions.gFirstPyramid);
    while (!NewOption) {
        Field f[8];
        PyramidFields(f);
        primuio::Setup(f, 8, 6, &surfpyramid_QBCreate);
        Pt3D pts[2];
        if (!TwoPoints(1131, pts)) {
            if (Dry()) break;
            continue;
        }
        surfaceOptions.gHeight = (pts[1] - pts[0]).length();
        twoPtPyramid(pts[0], pts[1]);
    }
    QBAR_Activate(nullptr, 1);
}

namespace {

// The drawing view zoomed out about the pointer and back in: it is left as it was, drawn afresh.
void RefreshAboutPointer() {
    if (!curDrawView || !globals) return;
    SysEventSource* source = SYS_EventSource();
    const Point where = source ? source->Mouse() : SYS_LastEventPosition();
    short x = where.h, y = where.v;
    SYS_GlobalToLocal(globals->m_curWindow, &x, &y);
    curDrawView->ZoomCursor(x, y, 0.01);
    curDrawView->ZoomCursor(x, y, 100);
}

} // namespace

void sphereuio_Create() {
    if (NewOption) return;
    Field f[6];
    SphereFields(f);
    primuio::Setup(f, 6, 0, &surfsphere_QBCreate);
    Pt3D pts[2];
    RefreshAboutPointer();
    if (TwoPoints(1352, pts)) twoPtSphere(pts[0], pts[1]);
    QBAR_Activate(nullptr, 1);
}

void SURFPRIM_uio() {
    if (gSelect) gSelect->DeSelect(1);
    switch (SURF_CurrentOption(surfprim::surf_popup)) {
    case 0:
        SURFUIO_uio();
        break;
    case 1:
        while (!NewOption) {
            sphereuio_Create();
            if (Dry()) break;
        }
        break;
    case 2:
        Surf_BLOCKUIO_uio();
        break;
    case 3:
        Surf_CYLINDERUIO_uio();
        break;
    case 4:
        Surf_PYRAMIDUIO_uio();
        break;
    default:
        EVT_NotImplementedYet();
        break;
    }
}

// ---- The quick-bar entries

void surfcyl_QBCreate(char fields[][255], unsigned char const* types, unsigned char, short flag) {
    double v[7];
    primuio::Read(fields, 7, v);
    const Pt3D first(v[0], v[1], v[2]), offset(v[3], v[4], v[5]);
    if (Tiny(v[6]) || offset.length() < 1e-6) return;
    surfaceOptions.gMajorRadius = surfaceOptions.gMinorRadius = v[6] / 2;
    surfaceOptions.gHeight = offset.length();
    surfaceOptions.gRadiusRatio = surfaceOptions.gMinorRadius / surfaceOptions.gMajorRadius;
    if (flag) return;
    Rebuild([&] { return twoPtCyl(first, first + offset, v[6] / 2); });
    Reload(&CylinderFields, v, types);
}

void surfblock_QBCreate(char fields[][255], unsigned char const* types, unsigned char, short flag) {
    double v[8];
    primuio::Read(fields, 8, v);
    const Pt3D first(v[0], v[1], v[2]), offset(v[3], v[4], v[5]);
    if (Tiny(v[6]) || Tiny(v[7])) return;
    surfaceOptions.gLength = v[6];
    surfaceOptions.gWidth = v[7];
    surfaceOptions.gHeight = offset.length();
    if (flag) return;
    Rebuild([&] { return twoPtBlock(first, first + offset, v[6], v[7]); });
    Reload(&BlockFields, v, types);
}

void surfpyramid_QBCreate(char fields[][255], unsigned char const* types, unsigned char,
                          short flag) {
    double v[8];
    primuio::Read(fields, 8, v);
    const Pt3D first(v[0], v[1], v[2]), offset(v[3], v[4], v[5]);
    if (Tiny(v[6]) || v[7] < 3) return;
    if (v[7] >= kMaxSides + 1) {
        // A count past 16 bits would wrap into a different pyramid.
        SYS_AlertDialog(1, SS_Text(kTooManySidesText).c_str(), SS_Text(kStr1576_Surfaces).c_str());
        return;
    }
    surfaceOptions.gNumSides = static_cast<short>(v[7]);
    surfaceOptions.gMajorRadius = surfaceOptions.gMinorRadius = v[6] / 2;
    surfaceOptions.gRadiusRatio = 1;
    if (offset.length() < 1e-6) return;
    surfaceOptions.gHeight = offset.length();
    if (flag) return;
    Rebuild([&] { return twoPtPyramid(first, first + offset); });
    Reload(&PyramidFields, v, types);
}

void surfsphere_QBCreate(char fields[][255], unsigned char const* types, unsigned char,
                         short flag) {
    if (flag) return;
    double v[6];
    primuio::Read(fields, 6, v);
    const Pt3D centre(v[0], v[1], v[2]), offset(v[3], v[4], v[5]);
    if (Tiny(v[3]) && Tiny(v[4]) && Tiny(v[5])) return;
    Rebuild([&] { return twoPtSphere(centre, centre + offset); });
    Reload(&SphereFields, v, types);
}
