// Profile solids and their features regenerated from their parents.

#include "model/solids/solidu_profile.h"

#include "foundation/base/kvolist.h"
#include "model/annotations/dcmregen.h"
#include "model/annotations/group.h"
#include "model/annotations/text.h"
#include "model/curves/curve.h"
#include "model/curves/curveutil.h"
#include "model/curves/curvevec.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_booleans.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_planar_faces.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_shell.h"
#include "model/modeler/gei_sweep.h"
#include "model/modeler/prof_builder.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"
#include "model/solids/solidu_other.h"
#include "model/solids/solidutil.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/ssurf_regen.h"

#include <vector>

namespace {

// Rebuilds solids that are made from other entities: each case finds its parents by link kind and
// position, counted from 1, sorts them into profile, axis, path or sections, and passes them to a
// builder that fills the solid. Text is first turned into temporary outline surfaces and, where
// needed, one temporary solid per face. A missing required parent gives 0, a subtype not handled
// here -1. The number fields change meaning with the subtype: D5 to D7 are a direction for 4,
// while D6 and D7 are path parameters for 3.
EntData* parent(SolidClass* s, short kind, long n) {
    return solidu_regen::Parent(s, kind, n);
}

// The parents of one kind from the first (or second) on, until one is missing.
void parents(SolidClass* s, short kind, long from, kvoList& out) {
    for (long i = from;; ++i) {
        EntData* e = parent(s, kind, i);
        if (!e) break;
        out.Add(e);
    }
}

// Decided by exclusion: whatever is none of these four types counts as a curve, so a further type
// that is no curve has to be listed here or it would end up in sweep paths.
bool is_curve(const EntData* e) {
    return e->m_flags.type != ENT_SOLID && e->m_flags.type != ENT_ASURF &&
           e->m_flags.type != ENT_TEXT && e->m_flags.type != ENT_GROUP;
}

// The dimensions and options an operation reads (the rest of the record owns memory).
void CopyParameters(SolidStruct const& from, SolidStruct& to) {
    // The pieces of a text get their numbers from this copy alone, so a field that an operation
    // starts to read has to be added here too.
    to.RefId1 = from.RefId1;
    to.RefId2 = from.RefId2;
    to.S1 = from.S1, to.S2 = from.S2, to.S3 = from.S3, to.S4 = from.S4;
    to.S5 = from.S5, to.S6 = from.S6;
    to.XAxis = from.XAxis, to.YAxis = from.YAxis;
    to.D1 = from.D1, to.D2 = from.D2, to.D3 = from.D3, to.D4 = from.D4;
    to.D5 = from.D5, to.D6 = from.D6, to.D7 = from.D7;
    to.P1 = from.P1, to.P2 = from.P2, to.P3 = from.P3, to.P4 = from.P4;
    to.L1 = from.L1, to.L2 = from.L2;
    to.Reversed = from.Reversed;
}

} // namespace

// Hands op a temporary surface in place of the text. The surfaces are deleted before the return,
// so op must not keep a pointer to them. With byFace and several faces, op runs once per face into
// a separate solid; otherwise it runs once, straight into the target.
short SOLIDU_WithTextProfile(EntData* text, SolidClass* solid, bool byFace,
                             std::function<short(EntData*, SolidClass*)> const& op) {
    if (!text || !solid || text->m_flags.type != ENT_TEXT || !op) return 0;
    kvoList curves;
    if (TEXT_ToCurveList(static_cast<TextClass*>(text), &curves, nullptr) <= 0) return 0;
    std::vector<EntData*> temporary;
    // Registers each temporary so that the loop at the end frees it, whether the steps between
    // succeed or fail.
    auto own = [&](EntData* e) {
        temporary.push_back(e);
        return e;
    };
    auto* outline = static_cast<ASurfClass*>(own(new ASurfClass()));
    outline->m_flags.membership = 1;
    short result = 0;
    if (GEI_CurveToFaces(&curves, outline) > 0) {
        kvoList faceIds(sizeof(int32_t), 10);
        GEI_GetEntityIds(outline, 1, &faceIds);
        if (!byFace || faceIds.Qty() <= 1) {
            result = op(outline, solid);
        } else {
            // The operations take one face of a profile: each island of the outline (a letter,
            // the dot of an i) is made apart, and the pieces are united.
            kvoList pieces;
            result = 1;
            // Stops at the first failure, and then no union is made. The letter i gives two faces,
            // so two pieces are built and united into solid.
            for (long i = 0; result && i < faceIds.Qty(); ++i) {
                long id = *static_cast<const int32_t*>(faceIds.Data(i));
                auto* face = static_cast<ASurfClass*>(own(new ASurfClass()));
                face->m_flags.membership = 1;
                auto* piece = static_cast<SolidClass*>(own(new SolidClass()));
                piece->m_flags = solid->m_flags;
                CopyParameters(solid->data, piece->data);
                result = GEI_CopyFace(outline, id, face) && op(face, piece) ? 1 : 0;
                pieces.Add(piece);
            }
            if (result) result = GEI_UnionSolid(nullptr, &pieces, solid);
        }
    }
    // Comes after the union, which still reads the pieces.
    for (EntData* e : temporary)
        delete e;
    for (long i = 0; i < curves.Qty(); ++i)
        delete static_cast<EntData*>(curves.Data(i));
    return result;
}

// The outline lives on the stack and ends with this call, so op must not keep its address. Curves
// that make no surface are reported against the solid and give 0 without op being called.
short SOLIDU_WithSketchProfile(EntData* sketch, SolidClass* solid,
                               std::function<short(EntData*, SolidClass*)> const& op) {
    if (!sketch || !solid || !op) return 0;
    kvoList curves;
    DCM_GetSketchCurves(sketch, &curves);
    ASurfClass outline;
    outline.m_flags.SetSubType(36);
    outline.m_flags.membership = 1;
    if (curves.Qty() == 0 || !PROF_MakePlanarSurface(&curves, &outline, nullptr, 0)) {
        const char* why = "the sketch's curves close no outline";
        ReportError(outcome(API_FAILED, why), solid, why);
        return 0;
    }
    return op(&outline, solid);
}

short SOLIDU_RegenProfile(SolidClass* s) {
    if (!s) return 0;
    switch (s->m_flags.subtype) {
    case 4: {
        EntData* profile = parent(s, LINK_SOLID_EXTRUDE_VEC, 1);
        if (!profile) return 0;
        // The second parent counts only while D3 is above 0; otherwise a linked target is ignored.
        EntData* target = s->data.D3 > 0 ? parent(s, LINK_SOLID_EXTRUDE_VEC, 2) : nullptr;
        if (profile->m_flags.type == ENT_TEXT)
            return SOLIDU_WithTextProfile(
                profile, s, s->data.S1 != 1, [&](EntData* face, SolidClass* into) {
                    // A face goes along the stored direction; without one, along the text's normal
                    // (reversed with option 2) as a curve profile would.
                    SolidStruct& d = into->data;
                    // The direction is borrowed: into can be the real solid, so it is written into
                    // that solid's own data and cleared again after the build. Left in place it
                    // would pass for a stored direction, and the solid would no longer follow the
                    // text's normal.
                    const bool none = d.D5 == 0 && d.D6 == 0 && d.D7 == 0;
                    if (none) {
                        Pt3D n = static_cast<TextClass*>(profile)->m_normal;
                        if (!n.normalize()) n = Pt3D(0, 0, 1);
                        if (d.S2 == 2) n.negate();
                        d.D5 = n.x, d.D6 = n.y, d.D7 = n.z;
                    }
                    // The tools' extrusions (option 1) sweep the whole outline at once.
                    const short made =
                        d.S1 == 1 ? GEI_Sweep(into, face) : GEI_ExtrudeVecSolid(face, target, into);
                    if (none) d.D5 = d.D6 = d.D7 = 0;
                    return made;
                });
        return GEI_ExtrudeVecSolid(profile, target, s);
    }
    case 1: {
        EntData* profile = parent(s, LINK_SOLID_LATHE_AXIS, 1);
        if (!profile) return 0;
        Pt3D point, direction;
        // The axis comes from the first source that works: a curve's start, the two points of a
        // line, then the solid's own two points. The first condition itself fills point and
        // direction, which is why its branch is empty.
        EntData* axis = parent(s, LINK_SOLID_LATHE_AXIS, 2);
        CurveClass* axisCurve = CRV_AsCurve(axis);
        if (axisCurve && axisCurve->CalcOnePoint(2, 0.0, &point, &direction) &&
            direction.length() > 0) {
            // The axis runs along the curve's start.
        } else if (axis && axis->m_flags.type == ENT_LINE && axis->AllocatedPts() &&
                   axis->NumDefPts >= 2) {
            point = axis->AccessPts(0)[0];
            direction = axis->AccessPts(0)[1] - point;
        } else if (s->AllocatedPts() && s->NumDefPts >= 2) {
            point = s->AccessPts(0)[0];
            direction = s->AccessPts(0)[1] - point;
        } else {
            return 0;
        }
        // Coinciding points give no direction, so the lathe fails here.
        if (!direction.normalize()) return 0;
        if (profile->m_flags.type == ENT_TEXT)
            return SOLIDU_WithTextProfile(profile, s, true, [&](EntData* face, SolidClass* into) {
                return GEI_LatheAxisSolid(face, direction, point, into);
            });
        return GEI_LatheAxisSolid(profile, direction, point, s);
    }
    case 3: {
        EntData* profile = parent(s, LINK_SOLID_SWEEP_PATH, 1);
        if (!profile) return 0;
        kvoList all, path;
        parents(s, LINK_SOLID_SWEEP_PATH, 2, all);
        EntData* guide = nullptr;
        // Groups and sketches are opened into their curves. Anything else that is no curve, such
        // as a surface or a text, becomes the guide, and of several the last one is used.
        for (long i = 0; i < all.Qty(); ++i) {
            auto* e = static_cast<EntData*>(all.Data(i));
            if (e->m_flags.type == ENT_GROUP) {
                GROUP_Expand(e, &path, 0, nullptr);
            } else if (e->m_flags.type == ENT_SOLID && e->m_flags.subtype == kSolidSketch) {
                kvoList sketch;
                SOLIDU_GetSketchCurves(static_cast<SolidClass*>(e), sketch);
                for (long k = 0; k < sketch.Qty(); ++k)
                    path.Add(sketch.Data(k));
            } else if (is_curve(e)) {
                path.Add(e);
            } else {
                guide = e;
            }
        }
        // The path runs as one chain from its start, whatever order its pieces were linked in.
        kvoList chained;
        // When the sort fails, the path keeps the order of the links.
        if (path.Qty() > 1 && CURVE_SortList(&path, &chained, 1e-4, 0)) {
            CURVE_SortDirections(&chained, 1e-4);
            path = chained;
        }
        // The ends of a swept portion follow a path of one curve (their parameters on it); ends
        // picked off the path have no parameters (both 0) and stay where they are.
        if (auto* only =
                path.Qty() == 1 ? CRV_AsCurve(static_cast<EntData*>(path.Data(0))) : nullptr;
            only && s->AllocatedPts() && s->NumDefPts == 2 && s->data.D6 != s->data.D7) {
            // Done before the sweep is built, so that it finds the points in their new places. D6
            // = 0 and D7 = 0.5, for example, put them at the curve's points for those two
            // parameters.
            const Pt3D ends[2] = {only->CalcOnePoint(s->data.D6), only->CalcOnePoint(s->data.D7)};
            s->AssignPts(ends, 2);
        }
        Pt3D reference;
        Pt3D* ref = nullptr;
        // Without a marker point ref stays null; with one it points at a local that lasts only for
        // this case.
        if (EntData* origin = parent(s, LINK_ORIGIN_MARKER, 1);
            origin && origin->AllocatedPts() && origin->NumDefPts > 0) {
            reference = origin->AccessPts(0)[0];
            ref = &reference;
        }
        return GEI_SweepSolid(profile, &path, s, ref, guide);
    }
    case 241:
        return SOLIDU_RegenThin(s);
    case 245: {
        // Two rails, then the sections (groups by their members).
        EntData* rail1 = parent(s, LINK_SOLID_2RAIL_SWEEP, 1);
        EntData* rail2 = parent(s, LINK_SOLID_2RAIL_SWEEP, 2);
        kvoList given, sections;
        parents(s, LINK_SOLID_2RAIL_SWEEP, 3, given);
        for (long i = 0; i < given.Qty(); ++i) {
            auto* e = static_cast<EntData*>(given.Data(i));
            if (e && e->m_flags.type == ENT_GROUP)
                GROUP_Expand(e, &sections, 1, nullptr);
            else if (e)
                sections.Add(e);
        }
        // Checked after the groups are opened, so groups that yield no members fail like missing
        // sections.
        if (!rail1 || !rail2 || sections.Qty() == 0) return 0;
        // The slot can be empty, and the failure is then reported by name.
        SurfRailSweepFn sweep = SURFU_RailSweepSlot();
        if (!sweep) return SOLIDU_MissingOperation(s, "rail sweeps");
        return sweep(s, rail1, rail2, sections, s->data.S2) ? 1 : 0;
    }
    default:
        return -1;
    }
}

// The first input decides how the wall is read: a surface or a sketch solid stands for its own
// curves and further inputs are ignored, while with anything else the whole input list is the
// curves.
short SOLIDU_RegenThin(SolidClass* s) {
    if (!s) return 0;
    kvoList inputs;
    LINK_GetLinks(inputs, s, LINK_DIR_PARENT, LINK_SOLID_THIN);
    if (inputs.Qty() == 0) return 0;
    auto* first = static_cast<EntData*>(inputs.Data(0));
    kvoList curves;
    bool chain = true;
    if (first && first->m_flags.type == ENT_ASURF) {
        // A sketched wall: the sketch surface stands for its curves.
        EntData* c = nullptr;
        // A link that yields a null target is passed over and the search goes on, so it does not
        // cut off the curves after it.
        for (long n = 1; LINK_GetPLink(first->m_links, LINK_SKETCH, n, &c); ++n)
            if (c) curves.Add(c);
    } else if (first && first->m_flags.type == ENT_SOLID &&
               first->m_flags.subtype == kSolidSketch) {
        DCM_GetSketchCurves(first, &curves);
        // A sketch solid's curves keep the order in which they are delivered.
        chain = false;
    } else {
        curves = inputs;
    }
    // The wall runs as one chain, whatever order its curves were picked or linked in.
    kvoList chained;
    if (chain && curves.Qty() > 1 && CURVE_SortList(&curves, &chained, 1e-4, 0)) curves = chained;
    return curves.Qty() ? GEI_SolidThinFeature(&curves, s) : 0;
}

void SOLIDU_RegisterProfiles() {
    SOLIDU_RegisterRegeneration();
}
