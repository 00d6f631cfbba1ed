// The Verify menu's commands and menu state.
#include "tools/verify/verify.h"
#include "foundation/entities/drawmodes.h"

#include "display/windows/window.h"
#include "foundation/base/kvolist.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "foundation/ui/prompt.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/interferencedlg.h"
#include "interaction/dialogs/logs/validatelog.h"
#include "interaction/dialogs/massprop2ddlg.h"
#include "interaction/dialogs/massprop3ddlg.h"
#include "interaction/dialogs/objcountdlg.h"
#include "interaction/dialogs/verifydlgs.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/hatch.h"
#include "model/curves/circle.h"
#include "model/curves/curve.h"
#include "model/curves/curveisect.h"
#include "model/curves/curveutil.h"
#include "model/entities/entlist.h"
#include "model/entities/entselect.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/entities/mesh.h"
#include "model/geometry/polygon.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_booleans.h"
#include "model/modeler/gei_curve_services.h"
#include "model/modeler/gei_draw.h"
#include "model/modeler/gei_edge_queries.h"
#include "model/modeler/gei_entity_relations.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/prof_builder.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/solids/solidutil.h"
#include "model/surfaces/ssurf.h"
#include "model/undo/undo.h"
#include "model/views/dsp.h"
#include "platform/dialogs/msgbox.h"
#include "platform/ui/menubar.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Carries out the items of the Verify menu and keeps its ticks and enabled items current.
// VERIFY_uio runs one command for an item number between saving and restoring the snaps and the
// prompt. The commands read the selection as pick records or as whole entities, measure through
// the modeler or from sampled points, convert to the user's units and show a dialog. Those that
// move points, insert intersections or flip display bits open an undo command first and close it
// afterwards. Selected curves are measured together through a temporary surface that stays out of
// the drawing and has to be discarded.
constexpr short kMenu = 137;

std::string Text(unsigned id) {
    return SS_Text(id);
}

// Accepts null, so a record's entity can be passed without a check. A true answer is what permits
// the casts to CurveClass in the commands.
bool IsCurve(EntData const* e) {
    return e && e->ClassType() == 1;
}
bool IsBody(EntData const* e) {
    return e && (e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_ASURF);
}
int Count() {
    return gSelect ? gSelect->count : 0;
}
// Makes no check of its own: gSelect must exist and i must lie below Count(). It returns a
// reference, so a change to the record stays in the selection.
SelectInfoStruct& Record(int i) {
    return gSelect->records[i];
}
short Units() {
    return UNIT_GetDefUnits();
}

// Has a side effect: an empty selection also puts up the prompt to select something. Commands call
// it first and leave when it returns true.
bool NothingSelected() {
    if (gSelect && gSelect->Count() > 0) return false;
    PROMPT_Message(1, 2, Text(kStr696_SelectObjectsToMeasure).c_str());
    return true;
}

// Draws the object in green while it is reported; the guard puts its colour and selection back.
class Highlight {
public:
    // Each look is erased before the next is drawn, so no selection handle outlives it.
    explicit Highlight(EntData* e) : m_e(e), m_colour(e->Color()) {
        m_e->DrawAllWindows(kDrawEraseOutline);
        m_e->m_flags.selected = 0;
        m_e->Color(0, 255, 0);
        m_e->DrawAllWindows(kDrawNormal);
    }
    // The selected flag is set without looking at what it was, so only a selected entity may be
    // given to the guard. Being a destructor, it also runs when a command leaves its loop by
    // continue or break.
    ~Highlight() {
        m_e->DrawAllWindows(kDrawEraseOutline);
        m_e->Color(m_colour);
        m_e->m_flags.selected = 1;
        m_e->DrawAllWindows(kDrawNormal);
    }
    // A copy would restore the object a second time when it is destroyed, so the guard cannot be
    // copied.
    Highlight(Highlight const&) = delete;
    Highlight& operator=(Highlight const&) = delete;

private:
    EntData* m_e;
    RGB8 m_colour;
};

// The live selected entities in list order.
std::vector<EntData*> Selected() {
    // The result is a list of its own, so the commands can clear and set selected flags while they
    // go through it without losing their place.
    std::vector<EntData*> out;
    if (!thelist) return out;
    // A living census spares the walk over the whole drawing. Its entities pass the same two tests
    // as in the walk, because an entity may be in it for selected ids alone.
    if (auto const* census = ENTSEL_CensusSelected()) {
        for (EntData* e : *census)
            if (e->CheckFlags() && e->m_flags.selected) out.push_back(e);
        return out;
    }
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (EntData* e = el->Data(); e && e->CheckFlags() && e->m_flags.selected) out.push_back(e);
    return out;
}

std::string TypeName(EntData* e) {
    char buf[255] = {};
    ENTU_TypeToStr(e->m_flags.type, e->m_flags.subtype, buf, sizeof buf, e->m_flags.entityId);
    return buf;
}

// The point the coordinates command shows for a record; false when there is none (a mesh
// vertex outside the mesh).
bool RecordPoint(SelectInfoStruct& r, Pt3D* p, long* index) {
    EntData* e = r.entity;
    const long id = r.pickCount > 0 ? r.pickIds[0] : -1;
    *index = id;
    if (e->m_flags.type == ENT_POINT || e->m_flags.type == ENT_SURF) {
        // The record itself is changed: these types are shown by their first point whatever was
        // picked, and kind 1 is what allows verify_xyz to move it.
        r.kind = 1;
        *index = 0;
        if (!e->m_pts || e->NumDefPts < 1) return false;
        *p = e->m_pts[0];
        return true;
    }
    if (e->m_flags.type == ENT_MESH) {
        auto* mesh = static_cast<MeshClass*>(e);
        if (id >= 0 && e->m_pts && id < e->NumDefPts) {
            *p = e->m_pts[id];
            return true;
        }
        // The id names a vertex only when the mesh has one of that index.
        if (id < 0 || size_t(id) >= mesh->m_vertices.size()) return false;
        const DPt3D v = mesh->m_vertices[size_t(id)];
        *p = Pt3D(v.x, v.y, v.z);
        return true;
    }
    // Any other pick, or an id outside the defining points, falls through to the place that was
    // clicked. A line picked at (1, 0, 0) with kind 2 therefore shows that place.
    if (r.kind == 1 && id >= 0 && e->m_pts && id < e->NumDefPts) {
        *p = e->m_pts[id];
        return true;
    }
    *p = r.pickPoints[0];
    return true;
}

void MovePoint(EntData* e, long index, Pt3D const& p) {
    if (e->m_flags.type == ENT_DIMEN || e->m_flags.type == 6) return;
    if (e->m_flags.type == ENT_SOLID) {
        // The solid moves the point itself, regenerating what depends on it.
        SOLIDU_ChangePt(static_cast<SolidClass*>(e), 1, index, p);
        return;
    }
    // The object is erased while it still has its old shape. Once the point has moved, the old
    // picture could no longer be drawn over.
    e->DrawAllWindows(kDrawErase);
    // Mirrors the choice made in RecordPoint: a mesh index names a defining point where there is
    // one, and otherwise a vertex. An index outside both changes nothing.
    if (e->m_flags.type == ENT_MESH && !(e->m_pts && index < e->NumDefPts)) {
        auto* mesh = static_cast<MeshClass*>(e);
        if (index >= 0 && size_t(index) < mesh->m_vertices.size())
            mesh->m_vertices[size_t(index)] = DPt3D(p);
    } else if (e->m_pts && index >= 0 && index < e->NumDefPts) {
        e->m_pts[index] = p;
    }
    // The entity is regenerated before it is drawn again, and the 1 has the objects linked to it
    // regenerated as well.
    VERIFY_EditChanges(e, 1);
    e->DrawAllWindows(kDrawNormal);
}

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Pt3D Foot(Pt3D const& p, Pt3D const& o, Pt3D const& n) {
    return p - n * Dot(p - o, n);
}

// The plane normal of an own-data plane surface (its first three points); false without one.
bool PlaneOf(EntData* e, Pt3D* o, Pt3D* n) {
    if (!e->m_pts || e->NumDefPts < 3) return false;
    *o = e->m_pts[0];
    Pt3D v = (e->m_pts[1] - e->m_pts[0]) ^ (e->m_pts[2] - e->m_pts[0]);
    // Three points on one line, or coinciding ones, give a cross product of about zero and so
    // define no plane.
    if (v.length() < 1e-12) return false;
    *n = v * 1.0;
    return true;
}

} // namespace

// ---- Menu state

void GetMenuStatus(short& normalsOff, short& curvatureOff) {
    // Only normalsOff is set here; curvatureOff is merely cleared, so the caller must pass it in
    // as 1. With nothing selected both then say off.
    normalsOff = 1;
    EntData* first = nullptr;
    if (auto const* census = ENTSEL_CensusSelected()) {
        for (EntData* e : *census)
            if (e->CheckFlags() && e->m_flags.selected) {
                first = e;
                break;
            }
    } else {
        for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el && !first;
             el = el->Next())
            if (EntData* e = el->Data(); e && e->CheckFlags() && e->m_flags.selected) first = e;
    }
    if (!first) return;
    // Just the first selected object decides, also in a mixed selection. Bit 4 is the display of
    // normals and bit 2 that of curvature.
    if (first->m_flags.displayBits & 4) normalsOff = 0;
    if (first->m_flags.displayBits & 2) curvatureOff = 0;
}

// Stops at the first record of a kind that the surfaces flag of VERIFY_MenuState also counts; the
// two lists of types belong together.
short VerifySurfAnalItemsSelected() {
    for (int i = 0; i < Count(); ++i)
        if (EntData* e = Record(i).entity) {
            const int t = e->m_flags.type;
            if (t == ENT_SURF || t == ENT_ASURF || t == ENT_SOLID || t == ENT_MESH) return 1;
        }
    return 0;
}

namespace {
long gMenuKindPasses = 0;
} // namespace

VerifyMenuState VERIFY_MenuState() {
    VerifyMenuState m;
    m.records = Count();
    // A drawing that never held a point, surface, solid or mesh has none selected, nor has a
    // selection whose census counted none (every record's entity is selected or holds selected
    // ids): only the records' own picks are looked at then, which reads no entity.
    const auto mayHold = [](int32_t type) {
        // Both sources can only rule a type out. A missing drawing list rules out nothing, so the
        // entities are then read if the census allows it too.
        return (!thelist || thelist->MayHold(type)) && ENTSEL_CensusMayHold(type);
    };
    const bool kinds = mayHold(ENT_POINT) || mayHold(ENT_SURF) || mayHold(ENT_ASURF) ||
                       mayHold(ENT_SOLID) || mayHold(ENT_MESH);
    // Counts calls that go on to read entity types, not the entities themselves: fifty selected
    // lines beside a drawn solid add 1, and in a drawing of lines only they add 0.
    if (kinds && m.records > 0) ++gMenuKindPasses;
    // Ends as soon as the three flags are set, since further records could change nothing.
    for (int i = 0; i < m.records && !(m.points && m.solid && m.surfaces); ++i) {
        SelectInfoStruct const& r = Record(i);
        if (!r.entity) continue;
        // An id of -1 marks a pick without a point. This test needs the record only, so it comes
        // before the branch that avoids reading the entity.
        if (r.pickCount > 0 && r.pickIds[0] != -1) m.points = true;
        if (!kinds) {
            // With no kinds to look for, points is the one flag that can still turn true, so the
            // first picked point ends the search.
            if (m.points) break;
            continue;
        }
        const int t = r.entity->m_flags.type;
        if (t == ENT_POINT || t == ENT_SURF) m.points = true;
        if (t == ENT_SOLID) m.solid = true;
        if (t == ENT_SURF || t == ENT_ASURF || t == ENT_SOLID || t == ENT_MESH) m.surfaces = true;
    }
    return m;
}

long VERIFY_MenuKindPasses() {
    return gMenuKindPasses;
}

void VERIFY_SetMenu() {
    if (!menuBar) return;
    // Both start as off because GetMenuStatus only clears the second one. The ticks below are the
    // opposite of these flags.
    short normalsOff = 1, curvatureOff = 1;
    GetMenuStatus(normalsOff, curvatureOff);
    menuBar->CheckItem(kMenu, 13, curvatureOff ? 0 : 1);
    menuBar->CheckItem(kMenu, 12, normalsOff ? 0 : 1);
    const VerifyMenuState m = VERIFY_MenuState();
    menuBar->EnableItem(kMenu, 1, m.points);
    // A distance needs two records, while the check of objects in the next line needs one.
    menuBar->EnableItem(kMenu, 4, m.records > 1);
    menuBar->EnableItem(kMenu, 17, m.records > 0);
    menuBar->EnableItem(kMenu, 19, 1);
    menuBar->EnableItem(204, 4, m.surfaces);
    menuBar->EnableItem(204, 5, m.surfaces);
    menuBar->EnableItem(kMenu, 8, m.solid);
}

short VERIFY_EditChanges(EntData* ent, short regenerateAll) {
    if (!ent) return 0;
    const short r = ent->Regen();
    // A failed regeneration is marked on the entity and the linked objects are left alone. The
    // result is 0 for a null entity, for this failure and for dependents that could not follow.
    if (!r) LINK_SetRegenDue(1, ent);
    if (regenerateAll && r && !LINKUIO_RegenAll(1)) {
        SYS_AlertDialog(1, Text(kStr1627_ObjectsDependingOnThis).c_str(),
                        Text(kStr1628_Verify).c_str());
        return 0;
    }
    return r;
}

// ---- Coordinates

void verify_xyz() {
    if (!gSelect) return;
    for (int i = 0; i < Count(); ++i) {
        SelectInfoStruct& r = Record(i);
        if (!r.entity) continue;
        Pt3D p;
        long index = -1;
        if (!RecordPoint(r, &p, &index)) continue;
        DSP_DrawPnt(p);
        // The dialog works on a copy, so that p still holds the old place for the second call of
        // DSP_DrawPnt.
        Pt3D edited = p;
        const std::string caption = TypeName(r.entity);
        kvoVerifyXYZDlgC dialog(edited, caption.c_str(), 0, kvoFlagModal);
        const short answer = dialog.Manage();
        DSP_DrawPnt(p);
        // Cancel ends the whole command. Points already changed for earlier records stay changed,
        // each as an undo step of its own.
        if (answer == 0) return;
        if (dialog.XYZChanged() && r.kind == 1 && undo &&
            undo->InitList(Text(kStr1629_ChangePoint).c_str(), 1)) {
            // The old points must be recorded before MovePoint overwrites them. When no undo
            // command can be opened, the point is not moved at all.
            r.entity->Undo(UNDO_PTS, UNDO_FLG_NONE);
            MovePoint(r.entity, index, edited);
            undo->CloseList();
        }
    }
}

// ---- Distance between two objects

void verify_distance() {
    if (ENTSEL_GetFlagCount(1) < 2 || Count() < 2) {
        PROMPT_Message(1, 2, Text(kStr1620_SelectTwoObjectsTo).c_str());
        return;
    }
    // Only the first two records are measured, however many are selected.
    EntData* a = Record(0).entity;
    EntData* b = Record(1).entity;
    if (!a || !b) return;
    Pt3D p1, p2;
    const int ta = a->m_flags.type, tb = b->m_flags.type;
    auto pointOf = [](EntData* e) { return e->m_pts && e->NumDefPts > 0 ? e->m_pts[0] : Pt3D(); };
    if (ta == ENT_POINT && tb == ENT_POINT) {
        p1 = pointOf(a);
        p2 = pointOf(b);
    } else if ((ta == ENT_POINT && IsCurve(b)) || (IsCurve(a) && tb == ENT_POINT)) {
        EntData* point = ta == ENT_POINT ? a : b;
        auto* curve = static_cast<CurveClass*>(point == a ? b : a);
        p1 = pointOf(point);
        double t = 0;
        if (!curve->ProjectPoint(0, p1, &p2, nullptr, &t) && (p2 - p1).length() == 0) return;
    } else if (ta == ENT_SURF || tb == ENT_SURF || ta == ENT_POLY) {
        // The first object is the plane only when it carries the clip plane subtype; otherwise the
        // second one is tried, and the check below leaves when that is no surface.
        EntData* plane = ta == ENT_SURF && a->m_flags.subtype == ENT_SUB_CLIPPLANE ? a : b;
        EntData* other = plane == a ? b : a;
        Pt3D o, n;
        // Only a plane surface has a normal to measure against.
        if (plane->m_flags.type != ENT_SURF || !PlaneOf(plane, &o, &n)) return;
        p1 = o;
        if (other->m_flags.type == ENT_POINT) {
            p1 = pointOf(other);
            p2 = Foot(p1, o, n);
        } else if (other->m_flags.type == ENT_SURF) {
            p2 = pointOf(other);
            Pt3D o2, n2;
            if (PlaneOf(other, &o2, &n2) && std::fabs(Dot(n, n2)) >= 0.9999) p2 = Foot(p1, o2, n2);
        } else if (IsCurve(other)) {
            auto* curve = static_cast<CurveClass*>(other);
            Pt3D hits[10];
            short count = -10;
            if (CURVE_PlnIntersection(curve, o, n, hits, &count) && count > 0) {
                // A curve that meets the plane has distance zero, so both ends are put on the
                // first intersection.
                p1 = p2 = hits[0];
            } else {
                double best = 1e8;
                // The parameter runs from 0 at i = 0 to 1 at i = 199, both ends included. The
                // nearest of these 200 samples is taken, which approximates the curve's nearest
                // point.
                for (int i = 0; i < 200; ++i) {
                    Pt3D s;
                    curve->CalcOnePoint(0, i / 199.0, &s, nullptr);
                    const Pt3D f = Foot(s, o, n);
                    if ((s - f).length() < best) {
                        best = (s - f).length();
                        p2 = s;
                        p1 = f;
                    }
                }
            }
        } else {
            return;
        }
    } else {
        // Every other pair (curves, bodies, points with bodies) by the modeler's least distance.
        double d = 0;
        if (!GEI_EntityDistance(a, b, &p1, &p2, &d)) return;
    }
    const short unit = Units();
    // The deltas keep their sign, from p1 to p2. Points (1, 1, 0) and (4, 1, 0) give the length 3
    // and the deltas 3, 0, 0 before conversion.
    const Pt3D d = p2 - p1;
    double values[4] = {UNIT_ConvertTo(d.length(), unit), UNIT_ConvertTo(d.x, unit),
                        UNIT_ConvertTo(d.y, unit), UNIT_ConvertTo(d.z, unit)};
    DLG_DistanceDeltas(values);
}

// ---- Length

double GetSolidEdgeLength(EntData* ent, short show) {
    for (int i = 0; i < Count(); ++i) {
        SelectInfoStruct const& r = Record(i);
        if (r.entity != ent) continue;
        if (r.kind == 5 && r.pickCount > 0) {
            GEI_DrawEntityId(r.pickIds[0], ent, show);
            if (show) return double(GEI_EdgeLength(ent, r.pickIds[0]));
        } else if (r.kind == 3 || r.kind == 6) {
            kvoList curves;
            if (ENTSEL_edgeCurves) ENTSEL_edgeCurves(ent, 0, curves);
            double total = 0;
            for (long k = 0; k < curves.Qty(); ++k)
                if (auto* c = static_cast<CurveClass*>(curves.Data(k))) {
                    double l = 0;
                    if (GEI_GetCurveLength(c, &l, 0, 1)) total += l;
                }
            return total;
        }
    }
    return -1;
}

void verify_length() {
    if (NothingSelected()) return;
    for (EntData* e : Selected()) {
        // The guard lives for one turn of the loop, so the object is green while its message box
        // is open and has its colour back before the next one is shown.
        Highlight h(e);
        double length = -1;
        if (IsCurve(e))
            length = static_cast<CurveClass*>(e)->GetCurveLength(0.0, 1.0);
        else if (IsBody(e))
            length = GetSolidEdgeLength(e, 1);
        if (length == -1) continue;
        char name[256] = {};
        e->GetName(name, 255);
        char value[64] = {};
        const short precision = prefs && prefs->m_units ? prefs->m_units->m_decimalDigits : 4;
        UNIT_ConvertToString(length, Units(), 2, precision, value);
        char line[400];
        std::snprintf(line, sizeof line, " %s =  %s", Text(kStr70_Length).c_str(), value);
        const std::string text = std::string(name) + "\r\r" + line;
        const short ok = DLG_MessageBox(text.c_str(), Text(kStr3472_Length).c_str(), 2);
        // The edge is drawn back before Cancel is looked at, so leaving the loop does not skip it.
        if (IsBody(e)) GetSolidEdgeLength(e, 0);
        if (!ok) break;
    }
}

// ---- Area

double CalcPtArea(Pt3D* pts, long n) {
    // Fewer than three points enclose nothing. The callers take the absolute value of the result
    // or pass it to DisplayArea, which does, so its sign may depend on the direction of the
    // points.
    if (!pts || n < 3) return 0;
    Pt3D cg;
    return GEOMU_CalcAreaCG(pts, nullptr, n, &cg);
}

// Returns a positive area in model units, or 0 when there is none, which covers null, an open or
// non-planar curve and a failed measurement. Callers can therefore pass the result of a failed
// profile straight in.
double GetObjectArea(EntData* ent) {
    if (!ent) return 0;
    const int t = ent->m_flags.type;
    if (t == ENT_SOLID || t == ENT_ASURF || t == ENT_MESH || t == ENT_SURF) {
        double area = 0;
        return GEI_SurfaceArea(ent, &area) ? std::fabs(area) : 0;
    }
    if (t == ENT_CIRCLE) {
        auto* c = static_cast<CircleClass*>(ent);
        // A full circle is computed exactly: radius 1 gives 3.14159. An arc goes on to the general
        // curve case below, where its separate ends give 0.
        if (c->Angle() == 360) return M_PI * c->Radius() * c->Radius();
    }
    if (t == ENT_LINE) return std::fabs(CalcPtArea(ent->m_pts, ent->NumDefPts));
    if ((t >= ENT_CIRCLE && t <= ENT_ELLIPSE) || t == ENT_BSPL) {
        auto* c = static_cast<CurveClass*>(ent);
        if (!CURVE_IsPlanar(c)) return 0;
        Pt3D s, e;
        c->CalcOnePoint(0, 0, &s, nullptr);
        c->CalcOnePoint(0, 1, &e, nullptr);
        // The ends must agree within 1e-6 on each axis, or the curve counts as open.
        if (std::fabs(s.x - e.x) > 1e-6 || std::fabs(s.y - e.y) > 1e-6 ||
            std::fabs(s.z - e.z) > 1e-6)
            return 0;
        // The samples run from parameter 0 to 99/99 = 1, so the last falls on the first. The area
        // is that of the polygon through them, which for a convex curve is slightly too small.
        Pt3D samples[100];
        for (int i = 0; i < 100; ++i)
            c->CalcOnePoint(0, double(float(i) / 99.0f), &samples[i], nullptr);
        return std::fabs(CalcPtArea(samples, 100));
    }
    return 0;
}

void DisplayArea(char const* title, double area) {
    const bool metric = UNIT_IsMetric(Units()) != 0;
    // The unit codes and the labels below are matched by position and must be changed together. A
    // unit circle shown in inches gives 3.1416 in2 and 3.1416 / 144 = 0.0218 ft2.
    const short units[3] = {short(metric ? 4 : 1), short(metric ? 5 : 2), short(metric ? 6 : 8)};
    const char* const labels[3] = {metric ? "mm2" : "in2", metric ? "cm2" : "ft2",
                                   metric ? "m2" : "yd2"};
    double values[3];
    for (int i = 0; i < 3; ++i)
        values[i] = UNIT_ConvertToArea(std::fabs(area), units[i]);
    DLG_VerifyArea(title, labels[0], labels[1], labels[2], values);
}

// The caller owns the returned surface, which is not in the drawing: it has to be inserted there
// or given to DiscardProfile. Null means the curves make no planar surface; an alert has then been
// shown if tell is true.
EntData* BuildAreaProfile(kvoList& curves, bool tell) {
    auto surface = std::make_unique<ASurfClass>();
    surface->m_flags.SetSubType(36);
    long out = -1;
    if (!PROF_MakePlanarSurface(&curves, surface.get(), &out, 0)) {
        if (tell)
            SYS_AlertDialog(1, Text(kStr3467_SelectedCurvesMakeNo).c_str(),
                            Text(kStr2524_Area).c_str());
        // The modeler's side is deleted explicitly while the object still exists; the unique_ptr
        // then frees the object itself.
        GEI_Delete(surface.get());
        return nullptr;
    }
    return surface.release();
}

namespace {

// Accepts null, so callers need not ask whether a profile was made. The modeler's data goes before
// the object that refers to it.
void DiscardProfile(EntData* e) {
    if (!e) return;
    GEI_Delete(e);
    delete e;
}

// The area a hatch fills: its boundary's planar profile, islands left out; 0 when it has no
// boundary or the boundary makes no profile.
double HatchArea(EntData* e) {
    std::vector<EntData*> boundary;
    if (!static_cast<HatchClass*>(e)->LoadCrvList(boundary)) return 0;
    kvoList curves;
    for (EntData* c : boundary)
        curves.Add(c);
    EntData* profile = BuildAreaProfile(curves, false);
    // A null profile has the area 0, so a boundary that makes no profile needs no branch of its
    // own.
    const double area = GetObjectArea(profile);
    DiscardProfile(profile);
    return area;
}

} // namespace

void verify_area() {
    if (gSelect && Count() > 0) {
        kvoList curves;
        for (int i = 0; i < Count(); ++i)
            if (IsCurve(Record(i).entity)) curves.Add(Record(i).entity);
        // Whether an alert already said the curves make no profile.
        bool told = false;
        if (curves.Qty() > 0) {
            // The selected curves are first taken together as one profile. If that has an area, it
            // is the only one shown; otherwise the objects are tried one by one.
            EntData* profile = BuildAreaProfile(curves);
            const double area = GetObjectArea(profile);
            if (profile && area != 0) {
                DisplayArea(TypeName(profile).c_str(), area);
                DiscardProfile(profile);
                return;
            }
            // BuildAreaProfile has raised its alert exactly when it returned null. Remembering
            // that keeps an open arc from causing a second alert at the end.
            told = !profile;
            DiscardProfile(profile);
        }
        bool shown = false;
        for (int i = 0; i < Count(); ++i) {
            EntData* e = Record(i).entity;
            if (!e) continue;
            double area = 0;
            if (IsCurve(e)) {
                auto* c = static_cast<CurveClass*>(e);
                Pt3D s, f;
                c->CalcOnePoint(0, 0, &s, nullptr);
                c->CalcOnePoint(0, 1, &f, nullptr);
                if ((s - f).length() < 1e-4) area = GetObjectArea(e);
            } else if (e->m_flags.type == ENT_MESH || IsBody(e)) {
                area = GetObjectArea(e);
            } else if (e->m_flags.type == ENT_HATCH) {
                area = HatchArea(e);
            }
            if (area != 0) {
                DisplayArea(TypeName(e).c_str(), area);
                shown = true;
            }
        }
        // Nothing measured is said, not passed over in silence.
        if (!shown && !told)
            SYS_AlertDialog(1, Text(kStr1623_SelectionHasNoArea).c_str(),
                            Text(kStr2524_Area).c_str());
        return;
    }
    SYS_Beep(7);
    PROMPT_Message(1, 0, Text(kStr1621_ClickCornersOfArea).c_str());
    Pt3D corners[kVerifyAreaCorners];
    // At most as many corners as there is room for: the input ends at the last one.
    long n = kVerifyAreaCorners;
    short button = 0;
    EVT_GetModelPts(&n, corners, 1, &button, 0, nullptr);
    // The user has picked another command while clicking corners, so the points gathered so far
    // are dropped.
    if (NewOption) return;
    if (n > kVerifyAreaCorners) n = kVerifyAreaCorners;
    const double area = CalcPtArea(corners, n);
    if (area != 0) DisplayArea(Text(kStr1622_Area).c_str(), area);
}

// ---- Volume

void verify_volume() {
    if (NothingSelected()) return;
    for (EntData* e : Selected()) {
        if (e->m_flags.type != ENT_SOLID) continue;
        Highlight h(e);
        double props[23] = {};
        // A solid whose properties cannot be computed is passed over without a message. The first
        // property is the volume.
        if (!GEI_MassProperties(static_cast<SolidClass const*>(e), props)) continue;
        const double v = UNIT_ConvertToVolume(props[0], -1);
        char symbol[32] = {};
        UNIT_GetSymbol(Units(), 2, symbol, sizeof symbol, 1);
        char text[256];
        std::snprintf(text, sizeof text, " %s = %8.4lf %s %s.", Text(kStr2764_Volume).c_str(), v,
                      Text(kStr4066_Cubic).c_str(), symbol);
        if (!DLG_MessageBox(text, Text(kStr4065_Volume).c_str(), 2)) break;
    }
}

// ---- Properties

void verify_properties() {
    if (NothingSelected()) return;
    std::vector<EntData*> solids, others;
    kvoList curves;
    for (EntData* e : Selected()) {
        if (IsCurve(e))
            curves.Add(e);
        else if (e->m_flags.type == ENT_SOLID)
            solids.push_back(e);
        else
            others.push_back(e);
    }
    // The curves are joined before any dialog opens, so an alert about them comes first. Without
    // curves there is nothing to join and no alert.
    EntData* profile = curves.Qty() > 0 ? BuildAreaProfile(curves) : nullptr;
    if (!solids.empty()) DLG_MassProperties3D(solids);
    if (profile) others.push_back(profile);
    const short unit = Units();
    const double areaFactor = UNIT_ConvertToArea(1.0, unit);
    char symbol[64] = {};
    UNIT_GetSymbol(-1, 2, symbol, sizeof symbol, 0);
    for (EntData* e : others) {
        // Other kinds, meshes for example, are passed over. The profile is an ENT_ASURF and is
        // handled here like a selected surface.
        if (e->m_flags.type != ENT_POLY && e->m_flags.type != ENT_ASURF) continue;
        // The profile is not in the drawing: the curves it was joined from show it.
        std::vector<std::unique_ptr<Highlight>> shown;
        if (e == profile)
            for (long i = 0; i < curves.Qty(); ++i)
                shown.push_back(std::make_unique<Highlight>(static_cast<EntData*>(curves.Data(i))));
        else
            shown.push_back(std::make_unique<Highlight>(e));
        double v[13] = {};
        Pt3D normal;
        if (!GEI_PlanarProperties(e, &normal, v)) continue;
        // v holds the area, three centroid coordinates, two moments, two axes and the perimeter.
        // The axes, v[6] to v[11], are left unconverted because they are directions.
        v[0] = UNIT_ConvertToArea(v[0], unit);
        for (int i = 1; i <= 3; ++i)
            v[i] = UNIT_ConvertTo(v[i], unit);
        // A second moment grows with the fourth power of length, which is the area factor squared.
        // If one model unit were 2 display units, areas would be multiplied by 4 and moments by
        // 16.
        v[4] *= areaFactor * areaFactor;
        v[5] *= areaFactor * areaFactor;
        v[12] = UNIT_ConvertTo(v[12], unit);
        kvoMassProp2DDlgC dialog(e, v, symbol, 0, kvoFlagModal);
        dialog.Manage();
    }
    // Reached from every turn of the loop, including the ones that were skipped, so the profile is
    // freed once in each case.
    DiscardProfile(profile);
}

// ---- Object counts and checks

void verify_object_counts() {
    kvoObjectCountDlgC dialog(0, 1);
    dialog.Manage();
}

void verify_check_objects() {
    if (!gSelect || Count() == 0) return;
    kvoValidateObjLogDlgC dialog(0x8000009u);
    dialog.Manage();
}

// ---- Interference

namespace {

std::string NameOf(EntData* e) {
    char name[65] = {};
    e->GetName(name, 64);
    return name;
}

} // namespace

void verify_interference() {
    if (NothingSelected()) return;
    std::vector<SolidClass*> solids;
    for (EntData* e : Selected())
        if (e->m_flags.type == ENT_SOLID) solids.push_back(static_cast<SolidClass*>(e));
    std::vector<std::string> lines;
    // Counts the lines that report a failed pair and so have no solid behind them. The other lines
    // stand for one inserted solid each, so equal counts mean that Cancel has nothing to take
    // back.
    size_t failures = 0;
    if (solids.size() >= 2) {
        const bool opened = undo && undo->InitList(Text(kStr3469_VerifyInterference).c_str(), 1);
        const short unit = Units();
        char symbol[32] = {};
        UNIT_GetSymbol(unit, 2, symbol, sizeof symbol, 1);
        const std::string progress = Text(kStr3470_CheckingInterference);
        for (size_t j = 0; j < solids.size(); ++j) {
            PROMPT_ShowStatus(1, progress.c_str(), long(solids.size()), 1, long(j + 1));
            // Starting at j + 1 takes each pair once and no solid with itself: three solids make
            // the pairs 0-1, 0-2 and 1-2.
            for (size_t k = j + 1; k < solids.size(); ++k) {
                auto result = std::make_unique<SolidClass>();
                result->m_flags.SetSubType(202);
                const short r = GEI_IntersectSolid(solids[j], solids[k], result.get(), 0);
                char line[512];
                if (r == -1) {
                    std::snprintf(line, sizeof line, "%-18s  %-18s %s.", NameOf(solids[j]).c_str(),
                                  NameOf(solids[k]).c_str(),
                                  Text(kStr3471_CouldNotBeIntersected).c_str());
                    lines.push_back(line);
                    ++failures;
                }
                // A failed pair comes through here too, after its line has been written, so its
                // empty result is cleaned up in the same way.
                if (r != 1 || result->data.S1 == 0) {
                    GEI_Delete(result.get());
                    continue;
                }
                double props[23] = {};
                if (!GEI_GetEntity(result.get()) || !GEI_MassProperties(result.get(), props))
                    for (double& v : props)
                        v = 0;
                const double volume = UNIT_ConvertToVolume(props[0], -1);
                // Solids that merely touch share no volume, so they give neither a line nor a new
                // solid.
                if (volume == 0) {
                    GEI_Delete(result.get());
                    continue;
                }
                char volumeText[64];
                std::snprintf(volumeText, sizeof volumeText, "%*.*lf %s3", 9, 4, volume, symbol);
                std::snprintf(line, sizeof line, "%-18s  %-18s %-18s  %s  (%8.4lf, %8.4lf, %8.4lf)",
                              NameOf(solids[j]).c_str(), NameOf(solids[k]).c_str(),
                              NameOf(result.get()).c_str(), volumeText,
                              UNIT_ConvertTo(props[1], unit), UNIT_ConvertTo(props[2], unit),
                              UNIT_ConvertTo(props[3], unit));
                lines.push_back(line);
                // From here the drawing list takes the solid over. When the insertion fails, it is
                // deleted by hand and its line removed, which keeps the lines in step with the
                // inserted solids.
                SolidClass* kept = result.release();
                if (!thelist || !thelist->Insert(kept)) {
                    GEI_Delete(kept);
                    delete kept;
                    lines.pop_back();
                    continue;
                }
                // Recorded as a removal, so undoing the command takes the intersection out of the
                // drawing again.
                kept->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
                kept->DrawAllWindows(kDrawNormal);
            }
        }
        PROMPT_ShowStatus(3, nullptr, 0, 0, 0);
        // The command is closed before the report opens, because Cancel there undoes it as a
        // finished step.
        if (opened) undo->CloseList();
    }
    // Closing the report by Cancel takes the inserted intersections back.
    if (!DLG_Interference(lines) && lines.size() != failures) UNDO_UndoCmd(0);
}

// ---- Normals and curvature

namespace {

// The range test covers the types numbered from ENT_LINE to ENT_ELLIPSE and so depends on their
// order. Meshes can show normals but not curvature, hence the parameter.
bool ShowsCurves(EntData const* e, bool meshes) {
    const int t = e->m_flags.type;
    return (meshes && t == ENT_MESH) || t == ENT_SOLID || t == ENT_ASURF ||
           (t >= ENT_LINE && t <= ENT_ELLIPSE) || t == ENT_ACURVE || t == ENT_BSPL;
}

} // namespace

void verify_normals() {
    if (NothingSelected()) return;
    short normalsOff = 1, curvatureOff = 1;
    // The state of the first selected object is read once, before the loop changes it, and applied
    // to the whole selection. A mixed selection therefore ends up uniform.
    GetMenuStatus(normalsOff, curvatureOff);
    const bool opened = undo && undo->InitList(Text(kStr3730_ShowNormals).c_str(), 1);
    for (EntData* e : Selected()) {
        if (!ShowsCurves(e, true)) continue;
        if (normalsOff) {
            e->Undo(UNDO_FLAG, UNDO_FLG_NORMALS_ON);
            e->m_flags.displayBits |= 4;
        } else {
            e->Undo(UNDO_FLAG, UNDO_FLG_NORMALS_OFF);
            // The erase comes while the bit is still set, so that the normals on the screen are
            // part of what is erased. Switching on needs no erase, since the normals are only
            // added.
            e->DrawAllWindows(kDrawErase);
            e->m_flags.displayBits &= static_cast<unsigned char>(~4u);
        }
        e->DrawAllWindows(kDrawNormal);
    }
    if (opened) undo->CloseList();
    // The ticks in the menu follow the first selected object, whose bits may just have changed.
    VERIFY_SetMenu();
}

void verify_curvature() {
    if (NothingSelected()) return;
    const bool opened = undo && undo->InitList(Text(kStr5198_ShowCurvature).c_str(), 1);
    for (EntData* e : Selected()) {
        if (!ShowsCurves(e, false)) continue;
        // Each object is turned over by its own bit, unlike the normals: a mixed selection stays
        // mixed, with the two groups exchanged.
        if (e->m_flags.displayBits & 2) {
            e->Undo(UNDO_FLAG, UNDO_FLG_CURVATURE_OFF);
            e->DrawAllWindows(kDrawErase);
            e->m_flags.displayBits &= static_cast<unsigned char>(~2u);
        } else {
            e->Undo(UNDO_FLAG, UNDO_FLG_CURVATURE_ON);
            e->m_flags.displayBits |= 2;
        }
        e->DrawAllWindows(kDrawNormal);
    }
    if (opened) undo->CloseList();
    VERIFY_SetMenu();
}

// ---- The menu

void VERIFY_uio(short item) {
    SCData& snap = EVT_Snap();
    const short snaps = snap.SnapsEnabled(0);
    // The text is copied because the commands put up prompts of their own. Without a prompt bar an
    // empty string is restored.
    const std::string saved = Prompt ? std::string(Prompt->message) : std::string();
    // Snaps are on for the length of the command, so that clicked points can snap. The former
    // setting returns at the end, also when a command left early.
    snap.EnableSnaps(0, 1);
    switch (item) {
    case 1:
        verify_xyz();
        break;
    case 2: {
        kvoVerify3PtAngleDlgC dialog(0, kvoFlagModal);
        dialog.Manage();
        break;
    }
    case 3: {
        PROMPT_Message(1, 0, Text(kStr1626_ClickTwoPointsTo).c_str());
        kvoDistanceDeltasDlgC dialog(nullptr, 0, kvoFlagModal);
        dialog.Manage();
        break;
    }
    case 4:
        verify_distance();
        break;
    case 6:
        verify_length();
        break;
    case 7:
        verify_area();
        break;
    case 8:
        verify_volume();
        break;
    case 9:
        verify_properties();
        break;
    case 10:
        verify_interference();
        break;
    case 12:
        verify_normals();
        break;
    case 13:
        verify_curvature();
        break;
    case 14:
        DLG_CurvatureOptions();
        break;
    case 16:
        verify_object_counts();
        break;
    case 17:
        verify_check_objects();
        break;
    // An unknown number runs nothing, but the prompt and the snaps are still put back.
    default:
        break;
    }
    PROMPT_Message(1, 0, saved.c_str());
    snap.EnableSnaps(0, snaps);
}
