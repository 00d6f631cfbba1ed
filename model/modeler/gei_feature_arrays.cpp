// Linear, polar, cylindrical, spherical and instance arrays of a solid's feature.

#include "model/modeler/gei_feature_arrays.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "foundation/applog/msglog.h"
#include "foundation/base/kvolist.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/mat.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/topology.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "model/entities/cplane.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_local.h"
#include "model/modeler/gei_local_util.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_profile_values.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_strings.h"
#include "model/solids/solid.h"
#include "platform/system/sys_alert.h"

namespace {

using namespace gei_local;
using gei_profile::Option;
using gei_profile::Param;

// Pi / 180: angles are kept in degrees here and become radians only in about().
constexpr double kDegrees = 0.017453292519943295;
constexpr double kPi = 3.14159265358979323846;
constexpr unsigned kInstanceName = kStr5476_Instance;
constexpr unsigned char kInstanceSubtype = 248;
constexpr short kLinkInstances = 124;

SPAvector vec(const Pt3D& p) {
    return SPAvector(p.x, p.y, p.z);
}
Pt3D pt(const SPAposition& p) {
    return Pt3D(p.x(), p.y(), p.z());
}
// v with its length set to l; a zero length (or vector) gives the zero vector.
Pt3D with_length(Pt3D v, double l) {
    // Zero is returned early because a vector shorter than 1e-12 has no usable direction to
    // normalize. A negative l is allowed and reverses the vector.
    if (l == 0.0 || v.length() < 1e-12) return Pt3D(0, 0, 0);
    v.normalize();
    return Pt3D(v.x * l, v.y * l, v.z * l);
}
SPAtransf about(const Pt3D& c, const Pt3D& axis, double degrees) {
    // Transforms compose left to right: the centre goes to the origin, the turn is made there, and
    // the centre goes back. Swapping the outer factors would turn about a different point.
    return translate_transf(vec(c.neg())) * rotate_transf(degrees * kDegrees, vec(axis)) *
           translate_transf(vec(c));
}
// The work plane's x axis, where a direction between two coinciding points is wanted.
Pt3D plane_x() {
    return cp ? cp->CurXAxis() : Pt3D(1, 0, 0);
}
// The vector of length l from a toward b (the work plane's x axis when they coincide).
Pt3D toward(const Pt3D& a, const Pt3D& b, double l) {
    // Points closer than 0.0001 count as coinciding, since their difference gives no dependable
    // direction.
    const Pt3D d = (b - a).length() < 0.0001 ? plane_x() : b - a;
    return with_length(d, l);
}

// The copy belongs to the caller. A failure is reported here and gives null, so callers only test
// the pointer.
BODY* copy_of(BODY* b) {
    BODY* c = nullptr;
    const outcome r = api_copy_body(b, c);
    if (!r.ok()) {
        ReportError(r, nullptr, nullptr);
        return nullptr;
    }
    return c;
}

// The placement face's id: the 32-bit field, else its 16-bit predecessor.
long placement_face(SolidClass* a) {
    if (a->data.L1 > 0) return a->data.L1;
    // 0 means there is no placement face, and face_frame then leaves the stored frame in use.
    return a->data.S5 > 0 ? a->data.S5 : 0;
}

// The matrix turning the stored frame onto the placement face's frame; false when the pattern
// keeps its stored frame.
bool face_frame(SolidClass* parent, SolidClass* array, const Pt3D& storedNormal, Pt3D oldFrame[3],
                Matrix4& m, Pt3D& n) {
    const long face = placement_face(array);
    if (face <= 0) return false;
    Pt3D p;
    // Params 4 and 5 locate the point on the face at which the normal is taken. If the face gives
    // no normal, the pattern stays as stored.
    if (!GEI_SolidPtNorm(parent, face, Param(array, 4), Param(array, 5), &p, &n)) return false;
    n.normalize();
    // A face normal equal to the stored one within 1e-6 in each component needs no turn, and the
    // callers then keep their stored vectors untouched.
    if (std::fabs(n.x - storedNormal.x) < 1e-6 && std::fabs(n.y - storedNormal.y) < 1e-6 &&
        std::fabs(n.z - storedNormal.z) < 1e-6)
        return false;
    Pt3D newFrame[3];
    GEOMU_AxisFromNormal(n, &newFrame[0], &newFrame[1]);
    newFrame[2] = n;
    // Both frames sit at the origin, so the matrix only turns and never shifts.
    MAT_BuildCoordXForm(Pt3D(0, 0, 0), oldFrame, Pt3D(0, 0, 0), newFrame, &m);
    return true;
}
Pt3D turn(const Pt3D& v, const Matrix4& m) {
    return v * m;
}

using Placement = std::function<bool(int i, int j, SPAtransf& t)>;

// Whether the body holds any face (an added or removed body may be empty).
bool has_faces(BODY* b) {
    ENTITY_LIST faces;
    return b && api_get_faces(b, faces).ok() && faces.count() > 0;
}

// The common loop: every placed copy of the added body united into the result and of the
// removed body subtracted from it, each failing step shown. With `needOne` (the spherical
// array) the subtraction follows a failed union and the result is assigned only when some step
// succeeded.
short run_array(SolidClass* parent, SolidClass* array, int rings, int copies,
                const Placement& place, bool needOne) {
    BODY *simplified = nullptr, *added = nullptr, *removed = nullptr;
    // A failed split may already have made some of the bodies, so all three are dropped before
    // leaving.
    if (!_GetSimplifiedAddSubBodies(array, parent, simplified, added, removed)) {
        Drop(simplified);
        Drop(added);
        Drop(removed);
        return 0;
    }
    // The result starts from the body without the feature, so the pattern must also place the copy
    // at ring 0, copy 0. Without it the original feature would be missing.
    BODY* result = copy_of(simplified);
    bool any = false;
    for (int i = 0; result && i < rings; ++i) {
        for (int j = 0; j < copies; ++j) {
            SPAtransf t;
            // A placement that returns false has no copy at this index. Polar rings with fewer
            // copies than the longest ring use this.
            if (!place(i, j, t)) continue;
            // The booleans work on fresh copies, because added and removed are needed again for
            // the next place. An empty body is skipped rather than handed to a boolean.
            BODY* a = has_faces(added) ? copy_of(added) : nullptr;
            BODY* r = has_faces(removed) ? copy_of(removed) : nullptr;
            if (a) api_apply_transf(a, t);
            if (r) api_apply_transf(r, t);
            if (a) {
                // The first body is the tool and the second is changed in place. A successful
                // boolean uses up its tool, so a and r are dropped only on failure.
                const outcome u = api_unite(a, result);
                if (u.ok()) {
                    any = true;
                } else {
                    Drop(a);
                    ReportError(u, nullptr, nullptr);
                    if (!needOne) {
                        Drop(r);
                        continue;
                    }
                }
            }
            if (r) {
                const outcome s = api_subtract(r, result);
                if (s.ok()) {
                    any = true;
                } else {
                    Drop(r);
                    ReportError(s, nullptr, nullptr);
                }
            }
        }
    }
    Drop(simplified);
    Drop(added);
    Drop(removed);
    // Without needOne, failed steps do not stop the assignment: the array gets whatever could be
    // built, even if no step succeeded.
    if (!result || (needOne && !any)) {
        Drop(result);
        return 0;
    }
    Assign(array, result);
    return 1;
}

} // namespace

short _GetSimplifiedAddSubBodies(SolidClass* array, SolidClass* parent, BODY*& simplified,
                                 BODY*& added, BODY*& removed) {
    // Cleared first so that callers can drop all three after any return, including the early ones.
    simplified = added = removed = nullptr;
    BODY* source = static_cast<BODY*>(GEI_GetEntity(parent));
    if (!array || !source || !is_BODY(source)) return 0;
    if (!api_copy_body(source, simplified).ok()) return 0;
    // On failure simplified is already made and stays with the caller, who must drop it.
    if (!GEI_SolidRemoveFeature(simplified, array)) return 0;
    // Added: the parent less the simplified body; removed: the simplified less the parent.
    BODY* cut = nullptr;
    if (api_copy_body(source, added).ok() && api_copy_body(simplified, cut).ok()) {
        // The second body is the one cut, so added becomes the parent less the simplified body.
        // The parent's own body is never an operand, only copies of it.
        const outcome r = api_subtract(cut, added);
        if (!r.ok()) {
            ReportError(r, nullptr, nullptr);
            Drop(cut);
        }
    }
    BODY* whole = nullptr;
    if (api_copy_body(simplified, removed).ok() && api_copy_body(source, whole).ok()) {
        const outcome r = api_subtract(whole, removed);
        if (!r.ok()) {
            ReportError(r, nullptr, nullptr);
            Drop(whole);
        }
    }
    return 1;
}

void _RotatePolar(Pt3D axis, Pt3D radial, Pt3D centre, Pt3D reference, Pt3D offset, int ring,
                  int copy, int count, bool rotate, bool fill, double start, double step,
                  double total, double spacing, SPAtransf& transf) {
    (void)count;
    Pt3D T(0, 0, 0);
    if (fill) {
        // With fill, the reference point is first brought to the centre and then pushed out along
        // radial by ring * spacing.
        T = (centre - reference) + (ring > 0 ? with_length(radial, ring * spacing) : Pt3D());
        // The arc length of the ring divided by spacing: radius ring * spacing times the total
        // angle in radians, with spacing cancelled out. Its whole part is the number of gaps that
        // fit.
        const double a = total * 2 * kPi / 360 * ring;
        // An open arc has one more copy than gaps, a full circle does not. Total 360 at ring 2
        // gives 12.57, so 12 copies 30 degrees apart; total 90 at ring 3 gives 4.71, so 5 copies
        // 22.5 degrees apart. This must agree with ring_count in GEI_FAPolar, or copies would
        // overlap or leave a gap.
        const int n = int(std::trunc(a)) + (std::fabs(std::trunc(total)) <= 359.99 ? 1 : 0);
        if (n <= 1)
            step = 0;
        else
            step = std::fabs(std::trunc(total)) > 359.99 ? total / n : total / (n - 1);
    } else if (ring > 0) {
        // Without fill, outer rings move away from the centre along offset, which GEI_FAPolar
        // passes as reference - centre.
        T = toward(centre, centre + offset, ring * spacing);
    }
    const double angle = start + copy * step;
    if (rotate) {
        // Only the unfilled pattern may leave its first copy in place; with fill that copy still
        // has to move from the reference point to the centre.
        if (!fill && ring == 0 && copy == 0) return;
        transf = translate_transf(vec(T)) * about(centre, axis, angle);
        return;
    }
    if (ring == 0 && copy == 0) {
        if (fill) transf = translate_transf(vec(centre - reference));
        return;
    }
    // Copies that keep their orientation are only translated: the reference point is carried to
    // its place on the ring, and the whole copy follows by the same shift. With centre (0,0,0),
    // reference (10,0,0), spacing 5, ring 1 and an angle of 180, the point goes to (15,0,0), then
    // (-15,0,0), so the shift is (-25,0,0).
    const Pt3D q = fill ? reference : centre;
    // With fill, q is the reference point itself, so toward() falls back to the work plane's x
    // axis for the ring's direction.
    Pt3D moved = reference + toward(q, reference, ring * spacing);
    moved = pt(SPAposition(moved.x, moved.y, moved.z) * about(q, axis, angle));
    transf = translate_transf(vec(moved - reference));
    if (fill) transf = transf * translate_transf(vec(centre - reference));
}

short GEI_FALArray(SolidClass* parent, SolidClass* array) {
    if (!parent || !array) return 0;
    Pt3D d1 = array->data.P1, d2 = array->data.P2;
    Pt3D n = d1 ^ d2;
    n.normalize();
    Pt3D frame[3];
    // The stored frame gets its x and y axes from the same function that face_frame uses for the
    // new one, so the two frames differ only as their normals do.
    GEOMU_AxisFromNormal(n, &frame[0], &frame[1]);
    frame[2] = n;
    Matrix4 m;
    Pt3D faceNormal;
    if (face_frame(parent, array, n, frame, m, faceNormal)) {
        d1 = turn(d1, m);
        d2 = turn(d2, m);
    }
    const double s1 = Param(array, 1), s2 = Param(array, 2);
    return run_array(
        parent, array, Option(array, 2), Option(array, 1),
        [&](int i, int j, SPAtransf& t) {
            // Copies run along d1 and rows along d2. With steps 10 and 20, row 1 copy 2 is moved
            // 20 along each direction.
            t = translate_transf(vec(with_length(d1, j * s1) + with_length(d2, i * s2)));
            return true;
        },
        false);
}

short GEI_FAPolar(SolidClass* parent, SolidClass* array) {
    if (!parent || !array) return 0;
    Pt3D axis = array->data.P1, radial = array->data.P2, centre = array->data.P3,
         reference = array->data.P4;
    Pt3D a = axis;
    a.normalize();
    // The stored radial direction is the frame's x axis here, so the pattern keeps its own
    // starting direction when turned onto the face.
    Pt3D frame[3] = {radial, axis ^ radial, axis};
    Matrix4 m;
    Pt3D n;
    if (face_frame(parent, array, a, frame, m, n)) {
        centre = centre * m;
        reference = reference * m;
        axis = n;
        Pt3D x, y;
        GEOMU_AxisFromNormal(n, &x, &y);
        // The same x axis that face_frame built its new frame from, which keeps radial in step
        // with the turned centre and reference.
        radial = x;
    }
    const bool fill = Option(array, 4) != 0, rotate = Option(array, 3) != 0;
    const double total = Param(array, 2), spacing = Param(array, 3);
    const int rings = Option(array, 2);
    int most = Option(array, 1);
    auto ring_count = [&](int i) {
        if (!fill) return int(Option(array, 1));
        int n = int(std::trunc(i * total * 2 * kPi / 360)) +
                (std::fabs(std::trunc(total)) < 359.99 ? 1 : 0);
        return n <= 1 ? 1 : n;
    };
    // run_array takes one copy count for all rings, so it gets the largest, and the placement
    // refuses the surplus on shorter rings. A filled full circle of 3 rings has 1, 6 and 12
    // copies, so each ring is offered at least 12.
    for (int i = 0; i < rings; ++i)
        most = std::max(most, ring_count(i));
    return run_array(
        parent, array, rings, most,
        [&](int i, int j, SPAtransf& t) {
            if (j >= ring_count(i)) return false;
            _RotatePolar(axis, radial, centre, reference, reference - centre, i, j, ring_count(i),
                         rotate, fill, 0, Param(array, 1), total, spacing, t);
            return true;
        },
        false);
}

short GEI_FACylindrical(SolidClass* parent, SolidClass* array) {
    if (!parent || !array) return 0;
    const Pt3D axis = array->data.P1, centre = array->data.P2;
    return run_array(
        parent, array, Option(array, 2), Option(array, 1),
        [&](int i, int j, SPAtransf& t) {
            // With option 4 set, odd rings are staggered by half a step: a step of 30 starts them
            // at 15 and even rings at 0. Otherwise each ring starts param 4 degrees further on
            // than the one before.
            const double start =
                Option(array, 4) ? (i % 2) * Param(array, 1) * 0.5 : i * Param(array, 4);
            // Each ring is lifted along the axis and its copies turned about it.
            if (i == 0 && j == 0 && start == 0.0) return true;
            t = translate_transf(vec(with_length(axis, i * Param(array, 3)))) *
                about(centre, axis, start + j * Param(array, 1));
            return true;
        },
        false);
}

short GEI_FASpherical(SolidClass* parent, SolidClass* array) {
    if (!parent || !array) return 0;
    const Pt3D centre = array->data.P3, second = array->data.P4, third = array->data.P2;
    Pt3D meridian;
    // Checked before any body is copied; points on one line give no axis to turn about.
    if (!XFORM_SD_GetMerFrom3Pt(centre, second, third, meridian)) return 0;
    return run_array(
        parent, array, Option(array, 1), Option(array, 2),
        [&](int i, int j, SPAtransf& t) {
            // The parallels turn about the axis from the centre through the first point.
            t = about(centre, meridian, i * Param(array, 1)) *
                about(centre, second - centre, j * Param(array, 2));
            return true;
        },
        true);
}

// The body stays the caller's when this fails, so the caller must drop it.
short _MoveBodyToProfile(BODY* body, EntData* instance) {
    ENTITY* object = instance ? GEI_GetEntity(instance) : nullptr;
    if (!object) {
        MSGLOG_AddWarningMsg("!profile entity", __FILE__, __LINE__);
        return 0;
    }
    SPAtransf t;
    GEI_GetXForm(object, &t);
    const outcome r = api_apply_transf(body, t);
    if (!r.ok()) {
        ReportError(r, nullptr, nullptr);
        return 0;
    }
    return 1;
}

// Edges sharing an id count once, so the set can be smaller than the number of edges.
void _GetEdgeIDs(std::set<long>& ids, BODY* body) {
    ids.clear();
    ENTITY_LIST edges;
    api_get_edges(body, edges);
    for (int i = 0; i < edges.count(); ++i)
        ids.insert(GEI_GetId(edges[i]));
}

short GEI_FeatureArray(SolidClass* parent, SolidClass* array) {
    if (!parent || !array) return 0;
    BODY *simplified = nullptr, *added = nullptr, *removed = nullptr;
    if (!_GetSimplifiedAddSubBodies(array, parent, simplified, added, removed)) {
        Drop(simplified);
        Drop(added);
        Drop(removed);
        return 0;
    }
    BODY* result = copy_of(simplified);
    kvoList instances;
    LINK_GetLinks(instances, array, LINK_DIR_PARENT, kLinkInstances);
    const long n = instances.Qty();
    short success = result ? 1 : 0;
    const std::string base = GEI_String(kInstanceName);
    for (long k = 1; success && k <= n; ++k) {
        // Links are taken from the last to the first, and the numbers in the names follow that
        // order.
        auto* inst = dynamic_cast<SolidClass*>(static_cast<EntData*>(instances.Data(n - k)));
        // Skipped instances still use up their number, so k of n refers to the links and not to
        // the copies placed.
        if (!inst || inst->data.Status != 0) continue;
        inst->m_flags.SetSubType(kInstanceSubtype);
        inst->m_flags.membership = 1;
        std::string name = base + " ";
        if (n > 1) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%ld of %ld", k, n);
            name += buf;
        }
        inst->SetName(name.c_str());
        BODY* a = has_faces(added) ? copy_of(added) : nullptr;
        BODY* r = has_faces(removed) ? copy_of(removed) : nullptr;
        if ((a && !_MoveBodyToProfile(a, inst)) || (r && !_MoveBodyToProfile(r, inst))) {
            Drop(a);
            Drop(r);
            success = 0;
            break;
        }
        std::set<long> before, after;
        // Taken before the booleans, so that the edges this instance brings can be told from those
        // already in the result.
        _GetEdgeIDs(before, result);
        // With nothing to add, the default outcome counts as success and the subtraction still
        // runs.
        outcome step = a ? api_unite(a, result) : outcome();
        if (!step.ok()) Drop(a);
        if (step.ok() && r) {
            step = api_subtract(r, result);
            if (!step.ok()) Drop(r);
        } else if (r) {
            Drop(r);
        }
        if (!step.ok()) {
            ReportError(step, nullptr, nullptr);
            success = 0;
        }
        // Ids must be made unique before they are listed; otherwise a new edge repeating an
        // existing id would not show up as new.
        GEI_MakeUniqueIds(result);
        _GetEdgeIDs(after, result);
        // Replaces the list of an earlier run, whose ids need not exist in the new result.
        inst->data.NewEdgeIds.clear();
        for (long id : after)
            if (!before.count(id)) inst->data.NewEdgeIds.push_back(int32_t(id));
    }
    Drop(simplified);
    Drop(added);
    Drop(removed);
    // Unlike run_array, one failed instance gives up the whole result, and no body is assigned to
    // the array.
    if (success != 1) {
        Drop(result);
        return 0;
    }
    Assign(array, result);
    return 1;
}

short _Are3PtsOn1Line(Pt3D const& a, Pt3D const& b, Pt3D const& c) {
    // The cross product measures an area, not an angle, so the limit depends on the distances: two
    // perpendicular arms of 0.005 give 0.000025 and count as one line. Coinciding points count as
    // well.
    const Pt3D n = (c - a) ^ (b - a);
    auto small = [](double v) { return v > -1e-4 && v < 1e-4; };
    return small(n.x) && small(n.y) && small(n.z) ? 1 : 0;
}

short XFORM_SD_GetMerFrom3Pt(Pt3D const& centre, Pt3D const& ref1, Pt3D const& ref2, Pt3D& axis) {
    if (_Are3PtsOn1Line(centre, ref1, ref2)) {
        DLG_MessageBox(SS_Text(kStr5602_CentreAndTwoReference).c_str(), "Error", 1);
        return 0;
    }
    // The axis is not normalized, and its direction follows the order of the reference points:
    // swapping them reverses it. On failure it is left unchanged.
    axis = (ref1 - centre) ^ (ref2 - centre);
    return 1;
}
