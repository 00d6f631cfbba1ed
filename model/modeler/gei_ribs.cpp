// Ribs and lips of solids, and curves extended to meet a solid.
#include "model/modeler/gei_ribs.h"
#include "model/modeler/gei_listed.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/mat.h"
#include "foundation/kernel/api_blend.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_edges.h"
#include "foundation/kernel/api_local.h"
#include "foundation/kernel/api_shell.h"
#include "foundation/kernel/api_sweep.h"
#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/face_geometry.h"
#include "foundation/kernel/face_type.h"
#include "foundation/kernel/kernapi.h"
#include "foundation/strings/stringids.h"
#include "model/curves/curve.h"
#include "model/curves/curvefit.h"
#include "model/curves/line.h"
#include "model/entities/linkmgr.h"
#include "model/geometry/geomu_entity.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_body_utils.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_edge_queries.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_planar_faces.h"
#include "model/modeler/gei_project_isect.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_strings.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "platform/dialogs/msgbox.h"

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr int kEdgeTable = 200;
constexpr unsigned kStrCannotExtend = kStr5342_CurveCouldNotBe;
constexpr short kLinkLipReference = 72;

Pt3D Scaled(const Pt3D& v, double s) {
    return Pt3D(v.x * s, v.y * s, v.z * s);
}
double Dot(const Pt3D& a, const Pt3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Length(const Pt3D& v) {
    return std::sqrt(Dot(v, v));
}
Pt3D Unit(const Pt3D& v) {
    const double l = Length(v);
    return l > 0 ? Scaled(v, 1.0 / l) : v;
}
Pt3D Cross(const Pt3D& a, const Pt3D& b) {
    return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
SPAvector Vec(const Pt3D& v) {
    return SPAvector(v.x, v.y, v.z);
}

// The curves joined into chains by their ends (within 1e-6), in list order of first curves.
std::vector<std::vector<EntData*>> Chains(kvoList* curves) {
    struct End {
        Pt3D a, b;
    };
    std::vector<EntData*> items;
    std::vector<End> ends;
    for (long i = 0; curves && i < curves->Qty(); ++i) {
        auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(curves->Data(i)));
        if (!c) continue;
        items.push_back(c);
        ends.push_back(End{c->CalcOnePoint(0.0), c->CalcOnePoint(1.0)});
    }
    std::vector<int> group(items.size(), -1);
    std::vector<std::vector<EntData*>> chains;
    const auto meet = [](const End& x, const End& y) {
        for (const Pt3D& p : {x.a, x.b})
            for (const Pt3D& q : {y.a, y.b})
                if (Length(p - q) < 1e-6) return true;
        return false;
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (group[i] >= 0) continue;
        group[i] = int(chains.size());
        chains.push_back({items[i]});
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t k = 0; k < items.size(); ++k) {
                if (group[k] >= 0) continue;
                for (EntData* m : chains.back()) {
                    const std::size_t at =
                        std::size_t(std::find(items.begin(), items.end(), m) - items.begin());
                    if (meet(ends[at], ends[k])) {
                        group[k] = group[i];
                        chains.back().push_back(items[k]);
                        grew = true;
                        break;
                    }
                }
            }
        }
    }
    return chains;
}

// The unit normal of a planar face; false for any other face.
bool PlaneNormal(FACE* face, Pt3D& n) {
    face_surface_info info;
    if (face_surface_type(face) != PLANE_TYPE || !api_face_surface(face, info).ok()) return false;
    n = Unit(Pt3D(info.axis.x(), info.axis.y(), info.axis.z()));
    return true;
}

// The normal of a sheet of one planar face; false for any other sheet.
bool SheetNormal(BODY* sheet, Pt3D& n) {
    std::vector<ENTITY*> faces = GEI_Listed(api_get_faces, sheet);
    return faces.size() == 1 && PlaneNormal(static_cast<FACE*>(faces[0]), n);
}

// A surface a sheet's face lies on, which the thick rib's walls are offsets of: a plane by its
// normal, a cylinder by its axis line.
struct Wall {
    bool plane;
    Pt3D dir, root;
};

// The walls of the sheet's faces; only planes and cylinders (a profile of lines and arcs swept
// straight) have offsets the draft can lean.
outcome SheetWalls(BODY* sheet, std::vector<Wall>& walls) {
    for (ENTITY* e : GEI_Listed(api_get_faces, sheet)) {
        face_surface_info info;
        const outcome r = api_face_surface(static_cast<FACE*>(e), info);
        if (!r.ok()) return r;
        const Pt3D axis = Unit(Pt3D(info.axis.x(), info.axis.y(), info.axis.z()));
        const Pt3D root(info.origin.x(), info.origin.y(), info.origin.z());
        if (info.kind == PLANE_TYPE)
            walls.push_back({true, axis, root});
        else if (info.kind == CONE_TYPE && info.radius2 == 0.0)
            walls.push_back({false, axis, root});
        else
            return outcome(NOT_SUPPORTED,
                           "only the walls of rib sheets of lines and arcs are drafted");
    }
    return outcome();
}

// Whether the face is a wall: on a plane parallel to a planar face of the sheet, or on a
// cylinder about the axis of a round one.
bool IsWall(FACE* face, const std::vector<Wall>& walls) {
    face_surface_info info;
    if (!api_face_surface(face, info).ok()) return false;
    const Pt3D axis = Unit(Pt3D(info.axis.x(), info.axis.y(), info.axis.z()));
    const Pt3D root(info.origin.x(), info.origin.y(), info.origin.z());
    const bool plane = info.kind == PLANE_TYPE;
    if (!plane && (info.kind != CONE_TYPE || info.radius2 != 0.0)) return false;
    for (const Wall& w : walls) {
        if (w.plane != plane || Length(Cross(axis, w.dir)) > 1e-6) continue;
        if (plane || Length(Cross(root - w.root, w.dir)) < 1e-6) return true;
    }
    return false;
}

// A thick body of the sheet, t along its normal (to both sides by t with both): a planar sheet
// swept straight along its normal, a curved one thickened along its faces' normals.
outcome ThickenSheet(BODY* sheet, double t, bool both, BODY*& thick) {
    Pt3D n;
    BODY* profile = nullptr;
    outcome r = api_copy_body(sheet, profile);
    if (!r.ok()) return r;
    if (!SheetNormal(sheet, n)) {
        const SPAposition none(0, 0, 0);
        r = api_sheet_thicken(profile, both ? 2 * t : t, both, none, none, true);
        if (r.ok())
            thick = profile;
        else
            api_del_entity(profile);
        return r;
    }
    if (both) r = api_apply_transf(profile, translate_transf(Vec(Scaled(n, -t))));
    if (r.ok())
        r = api_sweep_with_options(profile, Vec(Scaled(n, both ? 2 * t : t)), nullptr, thick);
    api_del_entity(profile);
    return r;
}

// Leans the rib's walls (its faces offset from the sheet's, `sheet`) by the draft about the
// plane through `neutral` across the rib direction `pull`: as a drafted sweep would, a positive
// draft narrows the rib along the direction, a negative one widens it.
outcome DraftWalls(BODY* rib, const std::vector<Wall>& sheet, const Pt3D& neutral, const Pt3D& pull,
                   double draft) {
    std::vector<FACE*> walls;
    for (ENTITY* e : GEI_Listed(api_get_faces, rib))
        if (IsWall(static_cast<FACE*>(e), sheet)) walls.push_back(static_cast<FACE*>(e));
    if (walls.empty()) return outcome();
    const Pt3D d = Unit(pull);
    const SPAposition none(0, 0, 0);
    return api_taper_faces(int(walls.size()), walls.data(),
                           SPAposition(neutral.x, neutral.y, neutral.z),
                           SPAunit_vector(d.x, d.y, d.z), draft, none, none);
}

// The profile's point farthest back along the rib direction: the drafts' neutral plane goes
// through it.
Pt3D NeutralPoint(kvoList& curves, const Pt3D& pull) {
    Pt3D best;
    bool first = true;
    for (long i = 0; i < curves.Qty(); ++i) {
        auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(curves.Data(i)));
        if (!c) continue;
        for (double t : {0.0, 1.0}) {
            const Pt3D p = c->CalcOnePoint(t);
            if (first || Dot(p, pull) < Dot(best, pull)) best = p;
            first = false;
        }
    }
    return best;
}

void DeleteFrom(BODY** sheets, int from, int count) {
    for (int i = from; i < count; ++i)
        if (sheets[i]) api_del_entity(sheets[i]);
}

} // namespace

short GEI_CurveSolidExtend(CurveClass* curve, SolidClass* solid, CurveClass** extended) {
    if (!curve || !solid || !extended) return 0;
    Pt3D p0, p1, d0, d1;
    if (!curve->CalcOnePoint(1, 0.0, &p0, &d0) || !curve->CalcOnePoint(1, 1.0, &p1, &d1)) return 0;
    d0 = Unit(d0);
    d1 = Unit(d1);
    LineClass back(p0 - Scaled(d0, 100.0), p0), ahead(p1 + Scaled(d1, 100.0), p1);
    Pt3D hits0[100], hits1[100];
    long n0 = 0, n1 = 0;
    GEI_CurveSurfaceIntersect(solid, &back, 100, hits0, &n0);
    GEI_CurveSurfaceIntersect(solid, &ahead, 100, hits1, &n1);
    const long i0 = GetClosestPoint(p0, hits0, n0), i1 = GetClosestPoint(p1, hits1, n1);
    if (i0 < 0 && i1 < 0) return 0;
    EntData* joined = curve;
    EntData* made = nullptr;
    if (i0 >= 0) {
        LineClass lead(hits0[i0], p0);
        if (!RIB_JoinTwoCurves(&lead, joined, 0, &made) || !made) return 0;
        joined = made;
    }
    if (i1 >= 0) {
        LineClass tail(p1, hits1[i1]);
        EntData* both = nullptr;
        const int ok = RIB_JoinTwoCurves(joined, &tail, 0, &both);
        if (joined != curve) GEI_DeleteCurveEntity(joined);
        if (!ok || !both) return 0;
        joined = both;
    }
    *extended = dynamic_cast<CurveClass*>(joined);
    if (!*extended) {
        GEI_DeleteCurveEntity(joined);
        return 0;
    }
    return 1;
}

short GetSweepBodies(kvoList* curves, Pt3D& direction, double draftRadians, BODY*, int& count,
                     BODY**& sheets) {
    count = 0;
    sheets = nullptr;
    // One wire body per connected chain; the edge table is checked before each curve.
    std::vector<BODY*> wires;
    int edges = 0;
    for (const std::vector<EntData*>& chain : Chains(curves)) {
        BODY* wire = nullptr;
        for (EntData* c : chain) {
            if (edges >= kEdgeTable) break;
            BODY* piece = nullptr;
            if (!GEI_KVOToWire(c, piece) || !piece) continue;
            edges += int(GEI_Listed(api_get_edges, piece).size());
            if (!wire) {
                wire = piece;
                continue;
            }
            const outcome r = api_unite_wires(piece, wire);
            if (!r.ok()) {
                ReportError(r, nullptr, nullptr);
                api_del_entity(piece);
                api_del_entity(wire);
                for (BODY* w : wires)
                    api_del_entity(w);
                return 0;
            }
        }
        if (wire) wires.push_back(wire);
    }
    if (wires.empty()) return 0;
    sheets = new BODY*[wires.size()]();
    const Pt3D v = Scaled(direction, 30.0);
    for (std::size_t i = 0; i < wires.size(); ++i) {
        sweep_options options;
        options.set_solid(false);
        options.set_draft_angle(draftRadians);
        options.set_two_sided(false);
        Pt3D s = v;
        SPAposition centroid;
        SPAunit_vector normal;
        if (wires[i]->wire() && is_planar_wire(wires[i]->wire(), centroid, normal)) {
            const Pt3D n(normal.x(), normal.y(), normal.z());
            if (std::fabs(Dot(n, v)) < 1e-5) {
                // The sweep would run inside the wire's plane: tilt it a little out of it.
                const double k = Length(v) / 10000.0;
                s = v + Scaled(n, k) + Scaled(Unit(Cross(n, v)), 100 * k);
            }
        }
        BODY* sheet = nullptr;
        const outcome r = api_sweep_with_options(wires[i], Vec(s), &options, sheet);
        if (!r.ok() || !sheet) {
            ReportError(r, nullptr, nullptr);
            DeleteFrom(sheets, 0, int(i));
            delete[] sheets;
            sheets = nullptr;
            for (BODY* w : wires)
                api_del_entity(w);
            return 0;
        }
        sheets[i] = sheet;
    }
    for (BODY* w : wires)
        api_del_entity(w);
    count = int(wires.size());
    return 1;
}

short GEI_Rib(SolidClass* base, SolidClass* rib, kvoList& curves, Pt3D& direction) {
    if (!base || !rib) return 0;
    const SolidStruct& d = rib->data;
    if (d.S3 == 1) {
        bool failed = false;
        for (long i = 0; i < curves.Qty(); ++i) {
            auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(curves.Data(i)));
            CurveClass* longer = nullptr;
            if (c && GEI_CurveSolidExtend(c, base, &longer) && longer)
                curves.Set(i, longer);
            else
                failed = true;
        }
        if (failed) DLG_MessageBox(GEI_String(kStrCannotExtend).c_str(), "Error", 1);
    }
    BODY* probe = nullptr;
    if (!GEI_CopyBody(base, &probe)) return 0;
    api_del_entity(probe);
    const double draft = (d.S1 == 2 ? d.D3 : d.D2) * kDegToRad;
    // Open CASCADE drafts no open wire's sweep: the sheets are swept straight and the thick
    // rib's walls take the draft once it is cut back to the solid.
    const bool drafted = draft != 0.0 && d.S1 >= 1 && d.S1 <= 3;
    const Pt3D neutral = NeutralPoint(curves, direction);
    int count = 0;
    BODY** sheets = nullptr;
    if (!GetSweepBodies(&curves, direction, drafted ? 0.0 : draft, nullptr, count, sheets))
        return 0;
    BODY* R = nullptr;
    if (!GEI_CopyBody(base, &R)) {
        DeleteFrom(sheets, 0, count);
        delete[] sheets;
        return 0;
    }
    const auto fail = [&](int from, const outcome& r) {
        if (!r.ok()) ReportError(r, nullptr, nullptr);
        DeleteFrom(sheets, from, count);
        delete[] sheets;
        api_del_entity(R);
        return short(0);
    };
    for (int i = 0; i < count; ++i) {
        BODY* thick = nullptr;
        std::vector<Wall> walls;
        outcome r = drafted ? SheetWalls(sheets[i], walls) : outcome();
        if (!r.ok()) return fail(i, r);
        switch (d.S1) {
        case 1:
            r = ThickenSheet(sheets[i], d.S2 ? -d.D1 : d.D1, false, thick);
            break;
        case 2: {
            const double a = d.S2 ? d.D2 : d.D1, b = d.S2 ? d.D1 : d.D2;
            BODY* other = nullptr;
            r = ThickenSheet(sheets[i], a, false, thick);
            if (r.ok()) r = ThickenSheet(sheets[i], -b, false, other);
            if (r.ok()) {
                const outcome u = api_unite(other, thick);
                if (!u.ok()) api_del_entity(other);
            } else if (thick) {
                api_del_entity(thick);
                thick = nullptr;
            }
            break;
        }
        case 3:
            r = ThickenSheet(sheets[i], d.D1, true, thick);
            break;
        default:
            r = api_copy_body(sheets[i], thick); // not thickened
            break;
        }
        if (!r.ok() || !thick) return fail(i, r);
        api_del_entity(sheets[i]);
        sheets[i] = nullptr;
        // Cut back where the rib runs into the solid so far.
        BODY* cut = nullptr;
        r = api_copy_body(R, cut);
        if (r.ok()) r = api_subtract(cut, thick);
        if (!r.ok()) {
            if (cut) api_del_entity(cut);
            api_del_entity(thick);
            return fail(i + 1, r);
        }
        BODY* piece = nullptr;
        GEI_SeperateBody(thick, curves, &piece);
        api_del_entity(thick);
        if (!piece) return fail(i + 1, outcome());
        if (drafted) r = DraftWalls(piece, walls, neutral, direction, draft);
        if (r.ok()) r = api_unite(piece, R);
        if (!r.ok()) {
            api_del_entity(piece);
            return fail(i + 1, r);
        }
    }
    delete[] sheets;
    GEI_AssignBody(rib, R, 0);
    return 1;
}

short GEI_Lip(SolidClass* base, SolidClass* lip, kvoList& curves, Pt3D& reference) {
    if (!base || !lip) return 0;
    kvoList refs;
    LINK_GetLinks(refs, lip, LINK_DIR_PARENT, kLinkLipReference);
    if (auto* parent = static_cast<EntData*>(refs.Data(0)); parent && parent->NumDefPts > 0)
        reference = parent->GetPts(0);
    BODY* B = nullptr;
    if (!GEI_CopyBody(base, &B)) return 0;
    ASurfClass cover;
    if (!GEI_NSidedSurf(&curves, &cover)) {
        api_del_entity(B);
        return 0;
    }
    // The path: the recorded edges (or their tangent chains), or every edge of one face.
    std::vector<EDGE*> path;
    const auto add = [&](ENTITY* e) {
        if (e && std::find(path.begin(), path.end(), e) == path.end())
            path.push_back(static_cast<EDGE*>(e));
    };
    const SolidStruct& d = lip->data;
    for (long i = 0; i < lip->MiscCount(); ++i) {
        long id = 0;
        double x = 0;
        lip->MiscAt(i)->GetMiscData(9, &id, &x);
        if (d.S3 != 0) {
            for (ENTITY* e : GEI_Listed(api_get_edges, ACISIdToFace(B, id, 0)))
                add(e);
            break;
        }
        EDGE* edge = ACISIdToEdge(B, id, 0);
        if (!edge) continue;
        ENTITY_LIST chain;
        if (d.S2 != 0 && api_smooth_edge_seq(edge, chain).ok()) {
            for (int k = 0; k < chain.count(); ++k)
                add(chain[k]);
        } else {
            add(edge);
        }
    }
    BODY* pathWire = nullptr;
    for (EDGE* e : path) {
        EDGE* copy = nullptr;
        BODY* one = nullptr;
        outcome r = api_edge(e, copy);
        if (r.ok()) r = api_make_ewire(1, &copy, one);
        if (r.ok() && !pathWire) {
            pathWire = one;
            continue;
        }
        if (r.ok()) r = api_unite_wires(one, pathWire);
        if (!r.ok()) {
            ReportError(r, nullptr, nullptr);
            if (pathWire) api_del_entity(pathWire);
            api_del_entity(B);
            return 0;
        }
    }
    if (!pathWire) {
        api_del_entity(B);
        return 0;
    }
    // The edges answer in the body's own space: the path goes where the body stands.
    if (B->transform()) api_apply_transf(pathWire, *B->transform());
    // The profile's frame at the reference point onto the path's frame at its start.
    Pt3D start, tangent, normal;
    GEI_GetStartDirection(pathWire, nullptr, &start, &tangent);
    GEOMU_NormFromEntity(&cover, &normal);
    tangent = Unit(tangent);
    normal = Unit(normal);
    if (Dot(normal, d.XAxis) < 0) normal = Scaled(normal, -1.0);
    Pt3D from[3], to[3];
    GEOMU_AxisFromNormal(normal, &from[0], &from[1]);
    from[2] = normal;
    GEOMU_AxisFromNormal(tangent, &to[0], &to[1]);
    to[2] = tangent;
    Matrix4 place;
    MAT_BuildCoordXForm(reference, from, start, to, &place);
    EntData* placed = cover.Copy(place);
    BODY* profileBody = nullptr;
    const bool copied = placed && GEI_CopyBody(placed, &profileBody);
    delete placed;
    if (!copied) {
        api_del_entity(pathWire);
        api_del_entity(B);
        return 0;
    }
    outcome r(API_FAILED);
    // The covered profile itself sweeps into a solid (its wire alone would give a tube).
    BODY* profile = nullptr;
    api_copy_body(profileBody, profile);
    BODY* pathBody = MakeEWire(pathWire);
    if (!pathBody) MakeNewBody(pathWire, &pathBody);
    BODY* swept = nullptr;
    if (profile && pathBody) r = api_sweep_with_options(profile, pathBody, nullptr, swept);
    // A union uses B up and a cut the sweep, on success only.
    BODY* result = nullptr;
    if (r.ok() && swept) {
        if (d.S1 != 0) {
            r = api_unite(B, swept);
            if (r.ok()) {
                result = swept;
                B = nullptr;
            }
        } else {
            r = api_subtract(swept, B);
            if (r.ok()) {
                result = B;
                swept = nullptr;
            }
        }
    }
    for (BODY* b : {profile, pathBody, profileBody, pathWire})
        if (b) api_del_entity(b);
    if (!r.ok() || !result) {
        ReportError(r, nullptr, nullptr);
        if (swept) api_del_entity(swept);
        if (B) api_del_entity(B);
        return 0;
    }
    GEI_AssignBody(lip, result, 0);
    return 1;
}
