/*
 * Translates sketch curves, constraint records and driving dimensions into a planar equation
 * system, solves it and writes the result back to the model. Build must come first: it makes the
 * solver system and the member-to-curve map that Nearest and Solve read. Solve works on a copy,
 * and the kept system takes over the solved values once they have been applied. The free functions
 * wrap this for resolving, testing and dragging, with DCM_GeomSetUp clearing old solver states
 * beforehand. DCM_ListToXY and DCM_XYToList are a pair that carries a sketch's contents into the
 * XY plane and back, sharing the two axis line pointers.
 */
#include "model/annotations/dcmsolve.h"

#include "foundation/applog/msglog.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/mat.h"
#include "model/annotations/dcmclass.h"
#include "model/annotations/dcmsketch.h"
#include "model/annotations/dcmuio.h"
#include "model/annotations/varequation.h"
#include "model/curves/circle.h"
#include "model/curves/curvesubtypes.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/dimensions/ndim.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/sketchsolver/dcmsolver.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>

namespace {

constexpr unsigned char kSketchSubtype = kSolidSketch;

// Gate for everything Build takes as a member. The later code reads m_pts[0] and m_pts[1] without
// checking again, so the point counts tested here are what makes those reads valid. Circles and
// ellipses must also be of the matching class, because Build and Solve choose their branch by
// dynamic_cast.
bool Solvable(EntData const* e) {
    if (!e || e->m_flags.deleted) return false;
    if (e->m_flags.type == ENT_CIRCLE) return dynamic_cast<CircleClass const*>(e) != nullptr;
    if (e->m_flags.type == ENT_ELLIPSE) return dynamic_cast<EllipseClass const*>(e) != nullptr;
    if (e->m_flags.type == ENT_BSPL) return e->m_pts && e->NumDefPts >= 2;
    return e->m_pts && ((e->m_flags.type == ENT_LINE && e->NumDefPts >= 2) ||
                        (e->m_flags.type == ENT_POINT && e->NumDefPts >= 1));
}

// The sweep is in degrees and may have either sign: 360 and -360 are both full circles, while
// 359.9 is an arc.
bool IsFullCircle(CircleClass const* c) {
    return std::fabs(std::fabs(c->Angle()) - 360.0) < 1e-9;
}

// A point of a circle at an angle (degrees) about its normal from its X axis.
Pt3D OnCircle(CircleClass const* c, double degrees) {
    Pt3D x = c->XAxis(), n = c->Normal();
    x.normalize();
    n.normalize();
    // The second in-plane axis, so that angles run counterclockwise about the normal. With centre
    // (1,0,0), radius 2, X axis (1,0,0) and normal (0,0,1), 90 degrees gives (1,2,0).
    const Pt3D y = n ^ x;
    const double a = degrees * M_PI / 180, r = c->Radius();
    const Pt3D o = c->Center();
    return Pt3D(o.x + r * (std::cos(a) * x.x + std::sin(a) * y.x),
                o.y + r * (std::cos(a) * x.y + std::sin(a) * y.y),
                o.z + r * (std::cos(a) * x.z + std::sin(a) * y.z));
}

// An ellipse's centre and the angle of its X axis in the XY frame.
void EllipseInXY(EllipseClass const* e, Matrix4 const& toXY, Pt3D* centre, double* angle) {
    // The centre and a point one X axis away are both transformed; their difference drops the
    // translation and leaves the direction. The angle is in radians, from -pi to pi.
    Pt3D p[2] = {e->Center(), e->Center() + e->XAxis()};
    MAT_MultPts(2, p, toXY);
    *centre = p[0];
    *angle = std::atan2(p[1].y - p[0].y, p[1].x - p[0].x);
}

SolidClass* SketchOf(EntData* e) {
    if (!e) return nullptr;
    if (e->m_flags.type == ENT_SOLID && e->m_flags.subtype == kSketchSubtype)
        return dynamic_cast<SolidClass*>(e);
    EntData* s = nullptr;
    // Links count from 1 and the loop ends at the first number without one. The first linked solid
    // of the sketch subtype wins; other links of this kind are passed over.
    for (long n = 1; LINK_GetCLink(e->m_links, LINK_SKETCH, n, &s); ++n)
        if (s && s->m_flags.type == ENT_SOLID && s->m_flags.subtype == kSketchSubtype)
            return dynamic_cast<SolidClass*>(s);
    return nullptr;
}

// The constrained entities of a record, first and second.
std::vector<EntData*> Constrained(EntData* record) {
    std::vector<EntData*> out;
    EntData* p = nullptr;
    // Link order is kept because Build gives each position a meaning. The walk stops at the first
    // missing link, so the result has no gaps, and a fourth link would not be read.
    for (long n = 1; n <= 3 && LINK_GetPLink(record->m_links, LINK_CONSTRAINTS, n, &p); ++n)
        out.push_back(p);
    return out;
}

// Kinds the solver does not take are kept, unsolved, and said once.
void NoteUnsolved(short kind) {
    // The set lives as long as the program, so a drag that rebuilds the system at every step still
    // reports a kind once.
    static std::set<short> told;
    if (!told.insert(kind).second) return;
    const std::string text = "Constraint kind " + std::to_string(kind) + " is kept unsolved";
    MSGLOG_AddInfoMsg(text.c_str(), __FILE__, __LINE__);
}

} // namespace

struct DCMSketchSolve::Impl {
    dcm::System system;
    // Holds solvable members only; an entity absent from this map takes no part in a solve, a drag
    // or the write-back.
    std::map<EntData*, int> curve; // member -> solver curve
    std::vector<int> recordIndex;  // per record, its solver constraint or -1
};

DCMSketchSolve::DCMSketchSolve() = default;
DCMSketchSolve::~DCMSketchSolve() = default;

// Starts afresh on each call, so nothing of an earlier build remains. False means that no solvable
// member was found; the system then exists but is empty.
bool DCMSketchSolve::Build(EntData* e) {
    m_impl = std::make_unique<Impl>();
    m_members.clear();
    m_records.clear();
    m_sketch = SketchOf(e);
    std::set<EntData*> seen;
    // The set drops repeats while the vector keeps the order of discovery, which is also the order
    // in which curves get their solver indices.
    auto addMember = [&](EntData* m) {
        if (Solvable(m) && seen.insert(m).second) m_members.push_back(m);
    };
    // Any member leads to its sketch, so passing one curve of a sketch brings in all of the
    // sketch's solvable members.
    if (m_sketch) {
        kvoList linked;
        LINK_GetLinks(linked, m_sketch, LINK_DIR_PARENT, LINK_SKETCH);
        for (long i = 0; i < linked.Qty(); ++i)
            addMember(static_cast<EntData*>(linked.Data(i)));
    } else {
        // The curves tied to e through constraint records, one record after another.
        std::vector<EntData*> todo{e};
        addMember(e);
        // Walks the constraint graph outward from e. If A is tied to B and B to C, starting at A
        // collects A, B and C. Only entities not yet seen are pushed, so closed loops of
        // constraints end.
        while (!todo.empty()) {
            EntData* at = todo.back();
            todo.pop_back();
            kvoList records;
            LINK_GetLinks(records, at, LINK_DIR_CHILD, LINK_CONSTRAINTS);
            for (long i = 0; i < records.Qty(); ++i)
                for (EntData* c : Constrained(static_cast<EntData*>(records.Data(i))))
                    if (Solvable(c) && !seen.count(c)) {
                        addMember(c);
                        todo.push_back(c);
                    }
        }
    }
    if (m_members.empty()) return false;
    // The sketch's frame onto XY.
    m_toXY = Matrix4();
    // Both matrices stay identity when there is no sketch or its axes cannot be normalised; the
    // members' x and y are then used as they are.
    m_fromXY = Matrix4();
    if (m_sketch) {
        Pt3D n = m_sketch->ZAxis(), x = m_sketch->data.XAxis;
        if (n.normalize() && x.normalize()) {
            const Pt3D origin =
                m_sketch->m_pts && m_sketch->NumDefPts > 0 ? m_sketch->m_pts[0] : Pt3D();
            // The Y axis is built from normal and X axis, giving a right-handed frame. For a
            // sketch with origin (0,0,5) and axes parallel to the world's, the point (2,3,5)
            // becomes (2,3,0).
            Pt3D from[3] = {x, n ^ x, n};
            Pt3D to[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
            MAT_BuildCoordXForm(origin, from, Pt3D(), to, &m_toXY);
            MAT_InverseMatrix(m_toXY, &m_fromXY);
        }
    }
    // A record between two members is reached from both of them; the set lets it into m_records
    // once.
    std::set<EntData*> records;
    for (EntData* m : m_members) {
        if (auto* c = dynamic_cast<CircleClass*>(m)) {
            // A circle by centre and radius; an arc by its ends' angles in the XY frame too.
            Pt3D p[3] = {c->Center(), OnCircle(c, c->StartAngle()), OnCircle(c, c->EndAngle())};
            MAT_MultPts(3, p, m_toXY);
            // The angles are measured again from the transformed end points, because the arc's own
            // X axis need not be the sketch's. An arc starting at 0 degrees whose X axis lies
            // along the sketch's Y axis gets a0 = pi/2.
            const double a0 = std::atan2(p[1].y - p[0].y, p[1].x - p[0].x);
            double a1 = std::atan2(p[2].y - p[0].y, p[2].x - p[0].x);
            m_impl->curve[m] = IsFullCircle(c)
                                   ? m_impl->system.AddCircle(p[0].x, p[0].y, c->Radius())
                                   : m_impl->system.AddArc(p[0].x, p[0].y, c->Radius(), a0, a1);
        } else if (auto* el = dynamic_cast<EllipseClass*>(m)) {
            Pt3D o;
            double a = 0;
            EllipseInXY(el, m_toXY, &o, &a);
            m_impl->curve[m] =
                m_impl->system.AddEllipse(o.x, o.y, el->MajorRadius(), el->MinorRadius(), a);
        } else if (m->m_flags.type == ENT_BSPL) {
            // A spline by its defining points.
            std::vector<Pt3D> p(m->m_pts, m->m_pts + m->NumDefPts);
            MAT_MultPts(long(p.size()), p.data(), m_toXY);
            std::vector<std::array<double, 2>> xy;
            for (Pt3D const& q : p)
                xy.push_back({q.x, q.y});
            m_impl->curve[m] = m_impl->system.AddSpline(xy);
        } else {
            // Solvable has made sure of two points for a line and one for a point. Further points
            // are not given to the solver.
            std::vector<Pt3D> p(m->m_pts, m->m_pts + (m->m_flags.type == ENT_LINE ? 2 : 1));
            MAT_MultPts(long(p.size()), p.data(), m_toXY);
            m_impl->curve[m] = m->m_flags.type == ENT_LINE
                                   ? m_impl->system.AddLine(p[0].x, p[0].y, p[1].x, p[1].y)
                                   : m_impl->system.AddPoint(p[0].x, p[0].y);
        }
        kvoList linked;
        LINK_GetLinks(linked, m, LINK_DIR_CHILD, LINK_CONSTRAINTS);
        for (long i = 0; i < linked.Qty(); ++i) {
            auto* r = static_cast<EntData*>(linked.Data(i));
            if (r && r->m_flags.type == ENT_DCM && !r->m_flags.deleted && records.insert(r).second)
                m_records.push_back(r);
        }
    }
    // One entry is pushed to recordIndex for every record, -1 for those left out, so that it stays
    // parallel to m_records.
    for (EntData* r : m_records) {
        auto* d = dynamic_cast<DCMClass*>(r);
        const std::vector<EntData*> on = Constrained(r);
        int index = -1;
        if (d && !on.empty()) {
            dcm::Constraint c;
            c.kind = d->kind;
            auto at = [&](size_t k) {
                auto it = k < on.size() ? m_impl->curve.find(on[k]) : m_impl->curve.end();
                // -2 means an entity is linked, or expected, but has no solver curve; -1, set for
                // b below, means that the record has no second entity. The two must stay distinct:
                // a record on one curve is added with b = -1, while one whose second entity is not
                // a member is left out.
                return it == m_impl->curve.end() ? -2 : it->second;
            };
            c.a = at(0);
            c.b = on.size() > 1 ? at(1) : -1;
            c.endA = d->firstEndId;
            c.endB = d->secondEndId;
            c.value = d->value;
            if (d->kind == DCM_SYMMETRIC && on.size() >= 3) {
                // Linked as the symmetry line, then the two entities.
                c.axis = at(0);
                c.a = at(1);
                c.b = at(2);
            }
            // Add may refuse a constraint too, with a negative index. Either way the record stays
            // in the model and its kind is noted.
            if (c.a >= 0 && c.b != -2 && c.axis != -2) index = m_impl->system.Add(c);
            if (index < 0) NoteUnsolved(d->kind);
        }
        m_impl->recordIndex.push_back(index);
    }
    // Runs after the curves have been added, since it looks up their indices and reads their
    // current end points.
    AddDrivingDimensions();
    return true;
}

// Gives the solver each sketch dimension as a constraint holding its present value. Dimensions
// without the sketch flag are passed over and drive nothing.
void DCMSketchSolve::AddDrivingDimensions() {
    kvoList members, dims;
    for (EntData* m : m_members)
        members.Add(m);
    DCM_GetDimensions(m_sketch, &members, &dims);
    for (long i = 0; i < dims.Qty(); ++i) {
        auto* d = dynamic_cast<DimenClass*>(static_cast<EntData*>(dims.Data(i)));
        if (!d || d->m_flags.deleted || !(d->dimData.dimFlags & kDimFlagSketch)) continue;
        EntData* measured[2] = {nullptr, nullptr};
        // Each of the two positions is looked up on its own: first as a dimension link, then, if
        // there is none, as a text link with the same number.
        for (long n = 1; n <= 2; ++n)
            if (!LINK_GetPLink(d->m_links, LINK_DIMENSION, n, &measured[n - 1]))
                LINK_GetPLink(d->m_links, LINK_DIM_TEXT, n, &measured[n - 1]);
        auto curveOf = [&](EntData* e) {
            auto it = e ? m_impl->curve.find(e) : m_impl->curve.end();
            return it == m_impl->curve.end() ? -1 : it->second;
        };
        dcm::Constraint c;
        c.a = curveOf(measured[0]);
        c.b = curveOf(measured[1]);
        // The first measured entity must be a solver curve. A missing second is accepted, as for a
        // radius or a length, but a second that exists without being a member drops the dimension,
        // since the constraint would otherwise hold the first curve alone.
        if (c.a < 0 || (measured[1] && c.b < 0)) continue;
        const double value = DIMEN_GetDimensionValue(d, nullptr, 0);
        switch (d->m_flags.IsSubType(255)) {
        case kDimSubRadius:
        case kDimSubRadiusLeader:
            c.kind = dcm::kRadius;
            c.value = value;
            break;
        case kDimSubDiameter:
        case kDimSubDiameterLeader:
            c.kind = dcm::kDiameter;
            c.value = value;
            break;
        case kDimSubAngular: {
            // An angle needs two curves; this leaves the switch and goes on to the next dimension.
            if (c.b < 0) continue;
            c.kind = dcm::kAngle;
            // The dimension's angle is unsigned: it keeps the turn the lines have now.
            c.value = value * M_PI / 180;
            const auto a0 = m_impl->system.PointOf(c.a, dcm::kStart),
                       a1 = m_impl->system.PointOf(c.a, dcm::kEnd),
                       b0 = m_impl->system.PointOf(c.b, dcm::kStart),
                       b1 = m_impl->system.PointOf(c.b, dcm::kEnd);
            // The cross product of the two line directions tells which way the second turns from
            // the first. For directions (1,0) and (0,-1) it is -1, so a dimension of 90 degrees is
            // held as -pi/2 and the solve does not flip the line to the other side.
            const double cross =
                (a1[0] - a0[0]) * (b1[1] - b0[1]) - (a1[1] - a0[1]) * (b1[0] - b0[0]);
            if (cross < 0) c.value = -c.value;
            break;
        }
        case kDimSubParallel:
        case kDimSubMinDistance:
        case kDimSubLength:
        case kDimSubHorizontal:
        case kDimSubVertical:
            // Horizontal and vertical dimensions hold one component of the distance; the other
            // three subtypes hold the distance itself.
            c.kind = d->m_flags.IsSubType(255) == kDimSubHorizontal ? dcm::kHorizontalDistance
                     : d->m_flags.IsSubType(255) == kDimSubVertical ? dcm::kVerticalDistance
                                                                    : dcm::kDistance;
            c.value = value;
            if (c.b >= 0) {
                // Between the measured points: each curve's end nearest the dimension's own.
                for (int k = 0; k < 2; ++k) {
                    // Dimension point 0 belongs to the first measured entity and point 1 to the
                    // second. For a line from (0,0) to (10,0) and a dimension point at (9,0) the
                    // distances are 9 and 1, so its end is held. A tie goes to the start.
                    const Pt3D at = d->NumDefPts > k && d->m_pts ? d->m_pts[k] : Pt3D();
                    int32_t& end = k == 0 ? c.endA : c.endB;
                    EntData* on = measured[k];
                    // Stays in force for whatever is neither a line nor a circle, such as a point.
                    end = dcm::kWhole;
                    if (on->m_flags.type == ENT_LINE && on->NumDefPts >= 2)
                        end = (on->m_pts[0] - at).length() <= (on->m_pts[1] - at).length()
                                  ? dcm::kStart
                                  : dcm::kEnd;
                    else if (on->m_flags.type == ENT_CIRCLE)
                        end = dcm::kCentre;
                }
            }
            break;
        default:
            NoteUnsolved(short(d->m_flags.IsSubType(255)));
            continue;
        }
        if (m_impl->system.Add(c) < 0) NoteUnsolved(c.kind);
    }
}

// Finds the drag handle nearest to p: centres, ends and points, not places along a curve.
// Distances are taken in model space, without the XY transform. When it returns false, the outputs
// are left untouched.
bool DCMSketchSolve::Nearest(kvoList const& among, Pt3D const& p, EntData** curve,
                             int32_t* end) const {
    double best = 1e300;
    bool found = false;
    for (long i = 0; i < among.Qty(); ++i) {
        auto* e = static_cast<EntData*>(among.Data(i));
        // Entities that Build did not take cannot be dragged, so they do not compete. This check
        // also guarantees the point counts that the branches below read.
        if (!m_impl || !m_impl->curve.count(e)) continue;
        if (auto* c = dynamic_cast<CircleClass*>(e)) {
            const bool full = IsFullCircle(c);
            const Pt3D at[3] = {c->Center(), OnCircle(c, c->StartAngle()),
                                OnCircle(c, c->EndAngle())};
            const int32_t ends[3] = {dcm::kCentre, dcm::kStart, dcm::kEnd};
            // A full circle offers its centre only, an arc its centre and both ends. The
            // comparison is strict, so among coincident handles the one met first in the list
            // wins.
            for (int k = 0; k < (full ? 1 : 3); ++k)
                if (const double d = (at[k] - p).length(); d < best) {
                    best = d;
                    *curve = e;
                    *end = ends[k];
                    found = true;
                }
            continue;
        }
        if (auto* el = dynamic_cast<EllipseClass*>(e)) {
            if (const double d = (el->Center() - p).length(); d < best) {
                best = d;
                *curve = e;
                *end = dcm::kCentre;
                found = true;
            }
            continue;
        }
        if (e->m_flags.type == ENT_BSPL) {
            // Only the first and last defining points of a spline are handles; the inner ones are
            // not offered.
            const Pt3D ends[2] = {e->m_pts[0], e->m_pts[e->NumDefPts - 1]};
            for (int k = 0; k < 2; ++k)
                if (const double d = (ends[k] - p).length(); d < best) {
                    best = d;
                    *curve = e;
                    *end = k == 0 ? dcm::kStart : dcm::kEnd;
                    found = true;
                }
            continue;
        }
        // For a line from (0,0) to (10,0) and p = (7,1) the distances are about 7.07 and 3.16, so
        // the end is returned. A point has a single handle, the whole entity.
        const long n = e->m_flags.type == ENT_LINE ? 2 : 1;
        for (long k = 0; k < n; ++k) {
            const double d = (e->m_pts[k] - p).length();
            if (d < best) {
                best = d;
                *curve = e;
                *end =
                    e->m_flags.type == ENT_LINE ? (k == 0 ? dcm::kStart : dcm::kEnd) : dcm::kWhole;
                found = true;
            }
        }
    }
    return found;
}

// Returns 1 when the system was solved and 0 when it was not, or when Build has not run. With
// apply off, the result is the same but the geometry stays as it is.
short DCMSketchSolve::Solve(EntData* curve, int32_t end, Pt3D const& to, bool states, bool apply) {
    if (!m_impl) return 0;
    // All work is done on a copy. A failed or unapplied solve thus leaves the kept system at the
    // last applied geometry, where the next call starts again.
    dcm::System s = m_impl->system;
    if (curve && m_impl->curve.count(curve)) {
        Pt3D goal = to;
        // The solver works in the sketch plane, so the target is transformed first and its height
        // over the plane is ignored.
        MAT_MultPts(1, &goal, m_toXY);
        s.Drag(m_impl->curve[curve], end, goal.x, goal.y);
    }
    const dcm::SolveReport r = s.Solve(states);
    m_dof = r.dof;
    // States are written after a failure even when the caller did not ask for them, and before the
    // early return below, so that members show what is wrong although nothing moves.
    if (states || r.result != dcm::Result::Solved)
        for (EntData* m : m_members)
            if (DCMGEIClass* node = DCM_GetDCMClass(m))
                node->flags[0] = s.Curves()[size_t(m_impl->curve[m])].state;
    if (r.result != dcm::Result::Solved || !apply) return r.result == dcm::Result::Solved;
    // The solved geometry, back in the sketch's plane; each member keeps its height over it.
    kvoList moved;
    for (EntData* m : m_members) {
        const int c = m_impl->curve[m];
        // A member the solve left alone keeps its own points (and is not regenerated).
        {
            dcm::Curve const& k = s.Curves()[size_t(c)];
            // These are the values before the solve, by reference. The kept system must not
            // receive the new values until this loop has ended, or each member would seem
            // unchanged. The comparison is exact: any difference counts.
            auto const& before = m_impl->system.Unknowns();
            bool changed = false;
            for (int i = k.first; i < k.first + k.count && !changed; ++i)
                changed = s.Unknowns()[size_t(i)] != before[size_t(i)];
            if (!changed) continue;
        }
        if (auto* circle = dynamic_cast<CircleClass*>(m)) {
            // The solver knows only x and y. The centre's height in the XY frame is reused for all
            // of the circle's points, so a circle 2 above the plane returns to 2 above it.
            const double height = [&] {
                Pt3D o = circle->Center();
                MAT_MultPts(1, &o, m_toXY);
                return o.z;
            }();
            auto back = [&](int32_t which) {
                const auto xy = s.PointOf(c, which);
                Pt3D q(xy[0], xy[1], height);
                MAT_MultPts(1, &q, m_fromXY);
                return q;
            };
            const Pt3D centre = back(dcm::kCentre);
            // A circle or arc has its centre in its first two unknowns and its radius in the
            // third.
            const double r = s.Unknowns()[size_t(s.Curves()[size_t(c)].first + 2)];
            const bool full = IsFullCircle(circle);
            const Pt3D start = full ? Pt3D() : back(dcm::kStart),
                       stop = full ? Pt3D() : back(dcm::kEnd);
            if ((centre - circle->Center()).length() == 0 && r == circle->Radius() && full)
                continue;
            // The solved circle is held by its centre and a point on it, an arc by its centre
            // and ends: what its points mean from now on.
            if (full) {
                // The second point is laid out along the old X axis, so the circle keeps its
                // orientation when resized. The solved radius may come out negative: -3 is applied
                // as 3.
                Pt3D x = circle->XAxis();
                x.normalize();
                const Pt3D pts[2] = {centre, centre + x * std::fabs(r)};
                circle->m_flags.SetSubType(kCircleCentrePoint);
                circle->AssignPts(pts, 2);
            } else {
                const Pt3D pts[3] = {centre, start, stop};
                circle->m_flags.SetSubType(kArcCentreAngles);
                circle->AssignPts(pts, 3);
            }
            circle->Regen();
            circle->CalcExtents(17);
            moved.Add(circle);
            LINK_SetRegenDue(0, circle);
            continue;
        }
        if (auto* el = dynamic_cast<EllipseClass*>(m)) {
            // Moved and turned onto its solved centre and axis as a whole, then sized.
            auto const& x = s.Unknowns();
            // An ellipse's unknowns from here on are centre x, centre y, major radius, minor
            // radius and the angle of its axis.
            const size_t f = size_t(s.Curves()[size_t(c)].first);
            Pt3D o;
            double a0 = 0;
            EllipseInXY(el, m_toXY, &o, &a0);
            // The matrix turns about the XY origin, then its last row shifts the turned old centre
            // onto the solved one. With old centre (2,0), a turn of 90 degrees and solved centre
            // (5,1), the shift is (5,-1): (2,0) turns to (0,2) and lands on (5,1).
            const double turn = x[f + 4] - a0, cs = std::cos(turn), sn = std::sin(turn);
            Matrix4 inXY;
            inXY(0, 0) = cs;
            inXY(0, 1) = sn;
            inXY(1, 0) = -sn;
            inXY(1, 1) = cs;
            inXY(3, 0) = x[f] - (o.x * cs - o.y * sn);
            inXY(3, 1) = x[f + 1] - (o.x * sn + o.y * cs);
            inXY.Type(MAT_TYPE_GENERAL);
            // Read from left to right: into the XY frame, the planar move, back to the model. The
            // move leaves z alone, so the height over the plane survives.
            Matrix4 move = m_toXY * inXY * m_fromXY;
            move.Type(MAT_TYPE_GENERAL);
            el->Modify(2, move, nullptr);
            // The move above is rigid and cannot change the size, so the radii are set separately,
            // without their sign.
            el->MajorRadius(std::fabs(x[f + 2]));
            el->MinorRadius(std::fabs(x[f + 3]));
            el->Regen();
            el->CalcExtents(17);
            moved.Add(el);
            LINK_SetRegenDue(0, el);
            continue;
        }
        const bool spline = m->m_flags.type == ENT_BSPL;
        const long n = spline ? m->NumDefPts : m->m_flags.type == ENT_LINE ? 2 : 1;
        bool changed = false;
        // Copies every point, though for a line only the first two are replaced below, so that
        // AssignPts hands any further ones back unchanged.
        std::vector<Pt3D> pts(m->m_pts, m->m_pts + m->NumDefPts);
        for (long k = 0; k < n; ++k) {
            Pt3D inPlane = pts[size_t(k)];
            MAT_MultPts(1, &inPlane, m_toXY);
            // A spline's unknowns are x, y pairs in point order, so point 3 begins six after the
            // first. Lines and points go through PointOf instead.
            const size_t f = size_t(s.Curves()[size_t(c)].first + 2 * k);
            const auto xy =
                spline ? std::array<double, 2>{s.Unknowns()[f], s.Unknowns()[f + 1]}
                       : s.PointOf(c, n == 1 ? dcm::kWhole : (k == 0 ? dcm::kStart : dcm::kEnd));
            // Each point keeps its own height, so a line that is not parallel to the sketch plane
            // keeps its slope out of it.
            Pt3D back(xy[0], xy[1], inPlane.z);
            MAT_MultPts(1, &back, m_fromXY);
            changed = changed || (back - pts[size_t(k)]).length() > 0;
            pts[size_t(k)] = back;
        }
        if (!changed) continue;
        m->AssignPts(pts.data(), long(pts.size()));
        m->Regen();
        m->CalcExtents(17);
        moved.Add(m);
        // What is built on the member (the sketch, a solid made from it) follows.
        LINK_SetRegenDue(0, m);
    }
    // What is solved becomes where the next solve starts.
    m_impl->system.Unknowns() = s.Unknowns();
    // The dimensions on the moved members measure them again: while sketching nothing else
    // regenerates them.
    if (moved.Qty() == 0) return 1;
    kvoList dims;
    DCM_GetDimensions(m_sketch, &moved, &dims);
    for (long i = 0; i < dims.Qty(); ++i)
        if (auto* d = static_cast<EntData*>(dims.Data(i)); d && !d->m_flags.deleted) d->Regen();
    return 1;
}

short DCMSketchSolve::State(EntData* e) const {
    return DCM_GetConstrState(e);
}

EntData* DCMxAxis = nullptr;
EntData* DCMyAxis = nullptr;

namespace {

// The stand-in axis lines of the last set-up, owned here.
std::unique_ptr<LineClass> gStandInX, gStandInY;

} // namespace

void DCM_GeomRelease() {
    // The comparison must come before the reset, or the globals would be left pointing at
    // destroyed lines. A sketch's own axis lines do not match and stay set.
    if (DCMxAxis == gStandInX.get()) DCMxAxis = nullptr;
    if (DCMyAxis == gStandInY.get()) DCMyAxis = nullptr;
    gStandInX.reset();
    gStandInY.reset();
}

// Prepares for a solve by dropping the solver data of every entity, after which DCM_GetConstrState
// gives kConstrNone until new states are written. The list is cleared as well, since it may hold
// entities that are not in the current entity list.
short DCM_GeomSetUp(SolidClass* sketch, kvoList* list) {
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        if (EntData* e = el->Data()) e->DcmGeom(nullptr);
    for (long i = 0; list && i < list->Qty(); ++i)
        if (auto* e = static_cast<EntData*>(list->Data(i))) e->DcmGeom(nullptr);
    DCM_GeomRelease();
    EntData *x = nullptr, *y = nullptr;
    if (sketch) {
        LINK_GetPLink(sketch->m_links, LINK_SKETCH_AXIS, 1, &x);
        LINK_GetPLink(sketch->m_links, LINK_SKETCH_AXIS, 2, &y);
    }
    if (!x || !y) {
        gStandInX = std::make_unique<LineClass>(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        gStandInY = std::make_unique<LineClass>(Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        x = gStandInX.get();
        y = gStandInY.get();
    }
    DCMxAxis = x;
    DCMyAxis = y;
    DCMxAxis->DcmGeom(nullptr);
    DCMyAxis->DcmGeom(nullptr);
    for (long i = 0; varList && i < varList->Qty(); ++i)
        if (auto* v = static_cast<VarEquation*>(varList->Data(i))) {
            v->solverWord = 0;
            v->solverWords[0] = v->solverWords[1] = 0;
        }
    return 1;
}

// A null entity and one without solver data both read as kConstrNone.
short DCM_GetConstrState(EntData const* e) {
    DCMGEIClass const* node = e ? e->DcmGeom() : nullptr;
    return node ? node->flags[0] : short(kConstrNone);
}

short DCMResolve(SolidClass* sketch, kvoList* list, short mode) {
    (void)mode;
    EntData* from = sketch;
    if (!from && list && list->Qty() > 0) from = static_cast<EntData*>(list->Data(0));
    // Must precede the solve: it wipes the states that Solve writes and that callers read
    // afterwards.
    DCM_GeomSetUp(sketch, list);
    DCMSketchSolve solve;
    // Nothing to solve counts as success.
    const short result = solve.Build(from) ? solve.Solve(nullptr, 0, Pt3D(), true) : 1;
    DCM_GeomRelease();
    return result;
}

// Resolves each live sketch in the drawing. A failure does not stop the walk; the result is 0 if
// at least one sketch failed.
short DCM_ResolveUIO(short mode) {
    short result = 1;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || e->m_flags.deleted || e->m_flags.type != ENT_SOLID ||
            e->m_flags.subtype != kSketchSubtype)
            continue;
        if (!DCMResolve(dynamic_cast<SolidClass*>(e), nullptr, mode)) result = 0;
    }
    return result;
}

short DCMTestSketch(SolidClass* sketch, kvoList* list) {
    EntData* from = sketch;
    if (!from && list && list->Qty() > 0) from = static_cast<EntData*>(list->Data(0));
    DCMSketchSolve solve;
    if (!solve.Build(from)) return 1;
    // The geometry stays put, but the members' states are updated. Without DCM_GeomSetUp, the
    // states of entities outside this sketch remain as they were.
    return solve.Solve(nullptr, 0, Pt3D(), true, false);
}

short DCMDrag(SolidClass* sketch, kvoList& list, Pt3D& to) {
    EntData* from = sketch;
    if (!from && list.Qty() > 0) from = static_cast<EntData*>(list.Data(0));
    DCM_GeomSetUp(sketch, &list);
    DCMSketchSolve solve;
    EntData* curve = nullptr;
    int32_t end = 0;
    short result = 0;
    // The handle is chosen anew on every call, as the one nearest to the target among the listed
    // entities. With no such handle the result stays 0 and nothing moves.
    if (solve.Build(from) && solve.Nearest(list, to, &curve, &end))
        result = solve.Solve(curve, end, to, true);
    DCM_GeomRelease();
    return result;
}

void UpdateDimensions(EntData* dimension, Matrix4 const& transform) {
    auto* dim = dynamic_cast<DimenClass*>(dimension);
    if (!dim) return;
    Pt3D axes[3] = {dim->dimData.xAxis, dim->dimData.yAxis, dim->dimData.zAxis};
    // Only the directions are turned here, not the dimension's points. They are normalised
    // afterwards so that a scaling transform does not change their length.
    MAT_MultNormals(3, axes, transform);
    for (Pt3D& a : axes)
        a.normalize();
    dim->dimData.xAxis = axes[0];
    dim->dimData.yAxis = axes[1];
    dim->dimData.zAxis = axes[2];
}

namespace {

// Dimensions are absent here because TurnDimensions deals with them, turning their axes instead of
// modifying them.
bool MovedInPlane(EntData const* e) {
    return e && (e->ClassType() == ENT_CLASS_CURVE || e->m_flags.type == ENT_DCM ||
                 e->m_flags.type == ENT_POINT);
}
// Repaints where the entity is now, so the order matters: DCM_ListToXY calls it before the move,
// DCM_XYToList after it, and both times the place in the sketch's own plane is refreshed.
void Refresh(EntData* e) {
    if (e->CheckFlags()) e->DrawAllWindows(kDrawInvalidate);
}
// An axis line moves with its links set aside, so that nothing hanging on it is marked.
void MoveAlone(EntData* line, Matrix4 const& t) {
    SmartStruct* links = line->m_links;
    line->m_links = nullptr;
    line->Modify(2, t, nullptr);
    // The links must be put back before anyone else looks at the line, so nothing may return
    // between taking them off and this.
    line->m_links = links;
}
// The sketch's frame and the XY frame; false for a sketch without a normal.
bool Frames(SolidClass* sketch, Pt3D* origin, Pt3D sketchAxes[3], Pt3D xyAxes[3]) {
    if (!sketch) return false;
    Pt3D n = sketch->ZAxis();
    if (n.length() == 0) return false;
    Pt3D x = sketch->data.XAxis;
    x.normalize();
    Pt3D y = n ^ x;
    y.normalize();
    sketchAxes[0] = x;
    sketchAxes[1] = y;
    sketchAxes[2] = n;
    xyAxes[0] = Pt3D(1, 0, 0);
    xyAxes[1] = Pt3D(0, 1, 0);
    xyAxes[2] = Pt3D(0, 0, 1);
    *origin = sketch->NumDefPts > 0 && sketch->m_pts ? sketch->m_pts[0] : Pt3D();
    return true;
}
// Regeneration-due marking off while a move runs.
struct MarkingOff {
    // The old setting is restored by the destructor, on whichever path the scope is left, so an
    // outer scope that had marking off keeps it off.
    MarkingOff() : was(globals ? globals->m_linkRegen : 1) {
        if (globals) globals->m_linkRegen = 0;
    }
    ~MarkingOff() {
        if (globals) globals->m_linkRegen = was;
    }
    unsigned char was;
};
void TurnDimensions(SolidClass* sketch, kvoList* list, Matrix4 const& t) {
    kvoList dims;
    DCM_GetDimensions(sketch, list, &dims);
    for (long i = 0; i < dims.Qty(); ++i)
        if (auto* d = static_cast<EntData*>(dims.Data(i))) {
            Refresh(d);
            UpdateDimensions(d, t);
        }
}

} // namespace

short DCM_ListToXY(SolidClass* sketch, kvoList* list, Matrix4& t) {
    Pt3D origin, from[3], to[3];
    // Without a frame nothing moves and t is not set, yet the result is still 1.
    if (!Frames(sketch, &origin, from, to)) return 1;
    MarkingOff off;
    MAT_BuildCoordXForm(origin, from, Pt3D(0, 0, 0), to, &t);
    for (long i = 0; list && i < list->Qty(); ++i)
        if (auto* e = static_cast<EntData*>(list->Data(i)); MovedInPlane(e)) {
            Refresh(e);
            e->Modify(2, t, nullptr);
        }
    TurnDimensions(sketch, list, t);
    // Looked up afresh from this sketch, and left set for DCM_XYToList. The lines move only when
    // both exist.
    DCMxAxis = DCMyAxis = nullptr;
    LINK_GetPLink(sketch->m_links, LINK_SKETCH_AXIS, 1, &DCMxAxis);
    LINK_GetPLink(sketch->m_links, LINK_SKETCH_AXIS, 2, &DCMyAxis);
    if (DCMxAxis && DCMyAxis) {
        MoveAlone(DCMxAxis, t);
        MoveAlone(DCMyAxis, t);
    }
    return 1;
}

short DCM_XYToList(SolidClass* sketch, kvoList* list) {
    Pt3D origin, from[3], to[3];
    // The two frames are passed in swapped order, which makes this the reverse of DCM_ListToXY. It
    // works because the sketch solid itself is not moved there, so its frame still describes where
    // the members belong.
    if (!Frames(sketch, &origin, to, from)) return 1;
    MarkingOff off;
    Matrix4 t;
    MAT_BuildCoordXForm(Pt3D(0, 0, 0), from, origin, to, &t);
    for (long i = 0; list && i < list->Qty(); ++i)
        if (auto* e = static_cast<EntData*>(list->Data(i)); MovedInPlane(e)) {
            e->Modify(2, t, nullptr);
            Refresh(e);
        }
    TurnDimensions(sketch, list, t);
    LINK_SetDueMark(sketch, 0);
    // The axis lines are those found by the preceding DCM_ListToXY; they are not looked up here,
    // so the two calls must be made for the same sketch, in that order.
    if (DCMxAxis && DCMyAxis) {
        MoveAlone(DCMxAxis, t);
        MoveAlone(DCMyAxis, t);
    }
    return 1;
}
