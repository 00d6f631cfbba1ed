// NURBS data exchange between modeler faces and the plain NURBS record.
#include "model/modeler/gei_nurbs_surfaces.h"

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_body_forms.h"
#include "foundation/kernel/api_project.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/api_spline_face.h"
#include "foundation/kernel/api_wires.h"
#include "foundation/kernel/face_type.h"
#include "foundation/kernel/kernapi.h"
#include "foundation/strings/stringids.h"
#include "model/entities/enttypes.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_strings.h"
#include "model/surfaces/ssurf.h"

namespace {

// "The NURBS data are damaged" (the reason follows).
constexpr unsigned kBadNurbsText = kStr96400_NURBSDataAreDamaged;
constexpr int kMaxDegree = 25;
// At 24 bytes a point, this many take 240 MB for the points alone.
constexpr long kMaxPoints = 10000000L;
// Beyond these the modeler's arithmetic overflows: such values come only from damaged data.
constexpr double kMaxValue = 1e10;
// Rational points are divided by a sum of weights, so zero, negative and vanishing weights are
// refused.
constexpr double kMinWeight = 1e-10;

// Why the data make no B-spline surface; null when they do. Nothing is read past the counts
// given.
const char* DirectionFault(long degree, long count, long knotCount, const double* knots) {
    if (degree < 1 || degree > kMaxDegree) return "a degree is out of range";
    if (count < 2 || count < degree + 1) return "too few control points for the degree";
    // A cubic with 4 points, for example, needs 4 + 3 + 1 = 8 knots. The count is settled before
    // the loop below reads the array.
    if (knotCount != count + degree + 1) return "the knot count is not points + degree + 1";
    if (!knots) return "the knots are missing";
    for (long i = 0; i < knotCount; ++i) {
        // NaN has to be caught here, because the ordering test below compares false with it and
        // would let it through.
        if (!std::isfinite(knots[i]) || std::fabs(knots[i]) > kMaxValue)
            return "a knot is not a number in range";
        // Equal neighbours pass, since repeated knots are normal at the ends of a clamped vector;
        // the test after the loop refuses a vector in which all of them are equal.
        if (i > 0 && knots[i] < knots[i - 1]) return "the knots decrease";
    }
    if (!(knots[knotCount - 1] > knots[0])) return "the knots span nothing";
    return nullptr;
}

// Returns the first fault found: u direction, v direction, point count, points, weights. The order
// matters, since the counts must be known to be sane before their product is used to walk the
// points and weights.
const char* NetFault(long degreeU, long countU, long knotCountU, const double* knotsU, long degreeV,
                     long countV, long knotCountV, const double* knotsV, const Pt3D* points,
                     const double* weights, bool rational) {
    if (const char* why = DirectionFault(degreeU, countU, knotCountU, knotsU)) return why;
    if (const char* why = DirectionFault(degreeV, countV, knotCountV, knotsV)) return why;
    if (countU * countV > kMaxPoints) return "too many control points";
    if (!points) return "the control points are missing";
    const long n = countU * countV;
    for (long i = 0; i < n; ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y) ||
            !std::isfinite(points[i].z) || std::fabs(points[i].x) > kMaxValue ||
            std::fabs(points[i].y) > kMaxValue || std::fabs(points[i].z) > kMaxValue) {
            return "a control point is not a number in range";
        }
    // Weights count only for a rational net, and a rational net without a weight array passes. The
    // comparisons are negated so that NaN, which fails every comparison, is refused too.
    if (rational && weights)
        for (long i = 0; i < n; ++i)
            if (!(weights[i] >= kMinWeight) || !(weights[i] <= kMaxValue))
                return "a weight is not positive and in range";
    return nullptr;
}

// The heading comes from the string table, with an English fallback when the table gives nothing;
// the reason from NetFault follows it after a colon.
void ReportBadNet(const char* why) {
    std::string text = GEI_String(kBadNurbsText);
    if (text.empty()) text = "The NURBS data are damaged";
    text += ": ";
    text += why;
    ReportError(outcome(BAD_ARGUMENT, why), nullptr, text.c_str());
}

// A double-sided sheet of one spline face from checked data; null after a refusal (reported
// when `report`).
BODY* SplineSheet(int degreeU, bool rationalU, int formU, int poleU, int countU, int degreeV,
                  bool rationalV, int formV, int poleV, int countV, const Pt3D* points,
                  const double* weights, int knotCountU, const double* knotsU, int knotCountV,
                  const double* knotsV, bool report) {
    // The kernel takes its own position type, so the points are copied in the same order: countU
    // rows of countV points, v running fastest.
    std::vector<SPAposition> positions;
    positions.reserve(std::size_t(countU) * std::size_t(countV));
    for (long i = 0; i < long(countU) * countV; ++i)
        positions.emplace_back(points[i].x, points[i].y, points[i].z);
    FACE* face = nullptr;
    const outcome r = api_mk_fa_spl_ctrlpts(
        degreeU, rationalU, formU, poleU, countU, degreeV, rationalV, formV, poleV, countV,
        positions.data(), (rationalU || rationalV) ? weights : nullptr, SPAresabs, knotCountU,
        knotsU, knotCountV, knotsV, SPAresabs, face);
    // The report flag governs this kernel refusal just as it governs the data check in
    // RecordSheet, so a silent caller stays silent for both.
    if (!r.ok() || !face) {
        if (report) ReportError(r, nullptr, nullptr);
        return nullptr;
    }
    BODY* sheet = nullptr;
    api_mk_by_faces(nullptr, 1, &face, sheet);
    if (sheet) api_body_to_2d(sheet);
    return sheet;
}

// Checks the record before the kernel sees it, then builds the sheet. The sheet belongs to no
// entity yet; the callers pass it on with GEI_AssignBody.
BODY* RecordSheet(NurbSurfClass* net, bool report) {
    const bool rational = net->rationalU || net->rationalV;
    if (const char* why =
            NetFault(net->degreeU, net->nU, net->knotCountU, net->knotsU, net->degreeV, net->nV,
                     net->knotCountV, net->knotsV, net->points, net->weights, rational)) {
        if (report) ReportBadNet(why);
        return nullptr;
    }
    return SplineSheet(net->degreeU, net->rationalU, net->formU, net->poleU, net->nU, net->degreeV,
                       net->rationalV, net->formV, net->poleV, net->nV, net->points, net->weights,
                       net->knotCountU, net->knotsU, net->knotCountV, net->knotsV, report);
}

// Accepts a null body, so callers can pass the result of GEI_GetEntity or of a conversion straight
// in and test just the face.
FACE* FirstFace(ENTITY* body) {
    ENTITY_LIST faces;
    if (!body || !api_get_faces(body, faces).ok() || faces.count() < 1) return nullptr;
    return static_cast<FACE*>(faces[0]);
}

// These types carry no control points to unpack, so GEI_SurfToArray converts such a body to
// splines first.
bool IsAnalytic(int type) {
    return type == PLANE_TYPE || type == CONE_TYPE || type == SPHERE_TYPE || type == TORUS_TYPE;
}

// Moves the fields and arrays of `from` into `to` (its earlier arrays freed).
void TakeRecord(NurbSurfClass& to, NurbSurfClass& from) {
    // The old arrays have to go before the pointers are overwritten, or they would be lost.
    to.Clear();
    to.dimension = from.dimension;
    to.rationalU = from.rationalU;
    to.rationalV = from.rationalV;
    to.nU = from.nU;
    to.nV = from.nV;
    to.formU = from.formU;
    to.formV = from.formV;
    to.poleU = from.poleU;
    to.poleV = from.poleV;
    to.degreeU = from.degreeU;
    to.degreeV = from.degreeV;
    to.knotCountU = from.knotCountU;
    to.knotCountV = from.knotCountV;
    to.weights = from.weights;
    to.knotsU = from.knotsU;
    to.knotsV = from.knotsV;
    to.points = from.points;
    // The arrays now have a single holder. `from` keeps its counts but has nothing behind them, so
    // it must not be read as a net afterwards.
    from.weights = from.knotsU = from.knotsV = nullptr;
    from.points = nullptr;
}

// The record's fields and arrays from the unpacked surface, each point mapped by `place`.
bool FillRecord(const bs3_surface_array& a, NurbSurfClass* net, const SPAtransf* place) {
    // Everything is built in a local record and handed over at the end, so a failed allocation
    // leaves the caller's net as it was.
    NurbSurfClass made;
    if (!made.Allocate(a.num_u, a.num_v, int32_t(a.knots_u.size()), int32_t(a.knots_v.size())))
        return false;
    made.dimension = a.dim;
    made.rationalU = a.rational_u ? 1 : 0;
    made.rationalV = a.rational_v ? 1 : 0;
    made.formU = int16_t(a.form_u);
    made.formV = int16_t(a.form_v);
    made.poleU = int16_t(a.pole_u);
    made.poleV = int16_t(a.pole_v);
    made.degreeU = int16_t(a.degree_u);
    made.degreeV = int16_t(a.degree_v);
    for (std::size_t i = 0; i < a.knots_u.size(); ++i)
        made.knotsU[i] = a.knots_u[i];
    for (std::size_t i = 0; i < a.knots_v.size(); ++i)
        made.knotsV[i] = a.knots_v[i];
    for (std::size_t i = 0; i < a.ctrlpts.size(); ++i) {
        // The transform acts on the plain point, not on one multiplied by its weight; FillNurbData
        // does that multiplication later, once the points are in place.
        const SPAposition p = place ? a.ctrlpts[i] * *place : a.ctrlpts[i];
        made.points[i] = Pt3D(p.x(), p.y(), p.z());
        // A surface without weights gets 1.0 throughout, so readers of the record can use the
        // array without looking at the rational flags.
        made.weights[i] = a.weights.empty() ? 1.0 : a.weights[i];
    }
    TakeRecord(*net, made);
    return true;
}

// v times s (Pt3D's own product sets the length instead).
Pt3D Scaled(const Pt3D& v, double s) {
    return Pt3D(v.x * s, v.y * s, v.z * s);
}

// Removes v index `j` from every row (the net is rows of `nv` points).
void DropColumn(std::vector<Pt3D>& pts, std::vector<double>& w, long nu, long nv, long j) {
    // Rows are handled from the last to the first, because an erase shifts what lies behind it.
    // With 2 rows of 3 points and j = 0, index 3 goes first and then index 0; the other way round,
    // the second index would already be off by one.
    for (long i = nu - 1; i >= 0; --i) {
        pts.erase(pts.begin() + (i * nv + j));
        if (!w.empty()) w.erase(w.begin() + (i * nv + j));
    }
}
// A row is contiguous, so one range erase does it. As with DropColumn, the caller must lower its
// own count and remove a knot to keep knots = points + degree + 1.
void DropRow(std::vector<Pt3D>& pts, std::vector<double>& w, long nv, long i) {
    pts.erase(pts.begin() + i * nv, pts.begin() + (i + 1) * nv);
    if (!w.empty()) w.erase(w.begin() + i * nv, w.begin() + (i + 1) * nv);
}
// An absolute tolerance on each axis, not a distance: points may differ by 1e-6 in x, y and z at
// once and still count as the same.
bool Near(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) <= 1e-6 && std::fabs(a.y - b.y) <= 1e-6 &&
           std::fabs(a.z - b.z) <= 1e-6;
}
// True when columns j and k coincide row by row. It does not ask whether a column has shrunk to
// one point: two identical neighbouring columns are enough.
bool ColumnCollapsed(const std::vector<Pt3D>& pts, long nu, long nv, long j, long k) {
    for (long i = 0; i < nu; ++i)
        if (!Near(pts[std::size_t(i * nv + j)], pts[std::size_t(i * nv + k)])) return false;
    return true;
}
// The same test for rows i and k, compared at each v index.
bool RowCollapsed(const std::vector<Pt3D>& pts, long nv, long i, long k) {
    for (long j = 0; j < nv; ++j)
        if (!Near(pts[std::size_t(i * nv + j)], pts[std::size_t(k * nv + j)])) return false;
    return true;
}

} // namespace

short GEI_SurfToArray(ASurfClass* surface, NurbSurfClass* net) {
    if (!net || !surface) return 0;
    ENTITY* body = GEI_GetEntity(surface);
    FACE* face = FirstFace(body);
    if (!face) return 0;
    // The record holds model-space points, so the body stays where it is and its transform
    // carries the points instead.
    SPAtransf place;
    GEI_GetXForm(face, &place);
    BODY* converted = nullptr;
    if (IsAnalytic(face_surface_type(face))) {
        // The conversion yields a second body, and from here on `face` belongs to that one.
        if (!api_convert_to_spline(static_cast<BODY*>(body), converted).ok()) return 0;
        face = FirstFace(converted);
    }
    bs3_surface_array a;
    const bool read = face && bs3_surface_to_array(face, a).ok();
    // The temporary body must outlive the unpacking, as the face is part of it, and is deleted
    // before the result is tested so that a failed read does not leave it behind.
    if (converted) api_del_entity(converted);
    if (!read) return 0;
    return FillRecord(a, net, &place) ? 1 : 0;
}

// Bad data are reported to the user, and the surface keeps its present body unless a new sheet was
// made.
short GEI_ControlPtsToSurf(NurbSurfClass* net, ASurfClass* surface) {
    if (!net || !surface) return 0;
    BODY* sheet = RecordSheet(net, true);
    if (!sheet) return 0;
    GEI_AssignBody(surface, sheet, 0);
    return 1;
}

short GEI_ControlPtsToSurf(long degreeU, short rationalU, long countU, long knotCountU,
                           double* knotsU, long degreeV, short rationalV, long countV,
                           long knotCountV, double* knotsV, Pt3D* points, double* weights,
                           ASurfClass* surface, short dropCollapsed) {
    if (!points || !surface) return 0;
    const bool rational = rationalU || rationalV;
    if (const char* why = NetFault(degreeU, countU, knotCountU, knotsU, degreeV, countV, knotCountV,
                                   knotsV, points, weights, rational)) {
        ReportBadNet(why);
        return 0;
    }
    // The caller's arrays are copied because dropping points and knots edits them in place; the
    // originals are never changed.
    std::vector<Pt3D> pts(points, points + countU * countV);
    std::vector<double> w;
    // An empty `w` means no weights: the drop helpers skip it and the sheet is built with a null
    // weight pointer.
    if (rational && weights) w.assign(weights, weights + countU * countV);
    std::vector<double> ku(knotsU, knotsU + knotCountU), kv(knotsV, knotsV + knotCountV);
    long nu = countU, nv = countV;
    if (dropCollapsed) {
        // Each pass at most once, and only while enough points remain for the degree.
        if (nv > degreeV + 1 && ColumnCollapsed(pts, nu, nv, 0, 1)) {
            DropColumn(pts, w, nu, nv, 0);
            // In a clamped vector this is the first interior knot. Degree 3 with 5 columns and
            // knots 0 0 0 0 0.5 1 1 1 1 loses index 4, the 0.5, leaving 8 knots for 4 columns.
            kv.erase(kv.begin() + (degreeV + 1));
            --nv;
        }
        // Works with the count and knots the first pass may already have reduced, so the two
        // passes together cannot go below degree + 1 columns.
        if (nv > degreeV + 1 && ColumnCollapsed(pts, nu, nv, nv - 1, nv - 2)) {
            DropColumn(pts, w, nu, nv, nv - 1);
            // Mirrors the removal at the start by taking the last interior knot. With degree 3 and
            // 10 knots the index is 10 - 3 - 2 = 5, just before the four closing ones.
            kv.erase(kv.begin() + (long(kv.size()) - degreeV - 2));
            --nv;
        }
        // The row passes come after the column passes and use the reduced nv as row length; the
        // old value would address the wrong points.
        if (nu > degreeU + 1 && RowCollapsed(pts, nv, 0, 1)) {
            DropRow(pts, w, nv, 0);
            ku.erase(ku.begin() + (degreeU + 1));
            --nu;
        }
        if (nu > degreeU + 1 && RowCollapsed(pts, nv, nu - 1, nu - 2)) {
            DropRow(pts, w, nv, nu - 1);
            ku.erase(ku.begin() + (long(ku.size()) - degreeU - 2));
            --nu;
        }
    }
    // This form of the call has no arguments for form and pole, so zeros go in their place, unlike
    // the record form, which passes on its own values.
    BODY* sheet = SplineSheet(int(degreeU), rationalU, 0, 0, int(nu), int(degreeV), rationalV, 0, 0,
                              int(nv), pts.data(), w.empty() ? nullptr : w.data(), int(ku.size()),
                              ku.data(), int(kv.size()), kv.data(), true);
    if (!sheet) return 0;
    GEI_AssignBody(surface, sheet, 0);
    return 1;
}

// Replaces the body of a surface that already has one, and returns 0 for one that has none. Unlike
// GEI_ControlPtsToSurf it reports nothing: bad data or a kernel refusal show only in the result.
short GEI_SetSurfControlPoints(ASurfClass* surface, NurbSurfClass* net) {
    if (!surface || !net) return 0;
    if (!GEI_GetEntity(surface)) return 0;
    BODY* sheet = RecordSheet(net, false);
    if (!sheet) return 0;
    GEI_AssignBody(surface, sheet, 0);
    return 1;
}

short FillNurbData(FACE* face, short surfaceKind, SPAtransf* transform, NurbSurfClass* net,
                   SPAinterval* uRange, SPAinterval* vRange, short normalise) {
    // Only faces that are splines already are taken; there is no conversion here as there is in
    // GEI_SurfToArray.
    if (!face || !net || face_surface_type(face) != SPLINE_TYPE) return 0;
    bs3_surface_array a;
    if (!bs3_surface_to_array(face, a).ok()) return 0;
    // The ranges are handed out before normalising, so the caller can map between the face's own
    // parameters and the 0 to 1 knots. They are already written if a later step fails.
    if (uRange) *uRange = a.range_u;
    if (vRange) *vRange = a.range_v;
    if (normalise) {
        // Maps the face's range onto 0 to 1: with a range of 2 to 6, a knot at 3 becomes (3 - 2) /
        // 4 = 0.25. Knots outside the range land outside 0 to 1, and a range without length leaves
        // the knots alone.
        const auto unit = [](std::vector<double>& k, const SPAinterval& r) {
            const double len = r.end_pt() - r.start_pt();
            if (!(len > 0.0)) return;
            for (double& x : k)
                x = (x - r.start_pt()) / len;
        };
        unit(a.knots_u, a.range_u);
        unit(a.knots_v, a.range_v);
    }
    NurbSurfClass filled;
    if (!FillRecord(a, &filled, transform)) return 0;
    const long n = long(filled.nU) * filled.nV;
    // Normalised rational points are delivered multiplied by their weights: (4, 2, 0) with weight
    // 0.5 becomes (2, 1, 0), and the weight itself stays 0.5. This has to follow the transform,
    // whose translation would otherwise be added unweighted.
    if (normalise && (filled.rationalU || filled.rationalV))
        for (long i = 0; i < n; ++i)
            filled.points[i] = Scaled(filled.points[i], filled.weights[i]);
    if (surfaceKind == 1 && n == 4) {
        // Square the patch on its longer side, then widen it so that the square spans the
        // middle 80 % of each side: the plane's parameter curves are mapped the same way.
        Pt3D* p = filled.points;
        const auto len = [](const Pt3D& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); };
        const auto unit = [&](const Pt3D& v) {
            const double l = len(v);
            return l > 0 ? Scaled(v, 1.0 / l) : v;
        };
        // With two points each way, p[1] is the neighbour of p[0] in v and p[2] its neighbour in
        // u; p[3] is the opposite corner.
        Pt3D a0 = p[1] - p[0], b0 = p[2] - p[0];
        // The longer side stays and the shorter one is stretched along its own direction to match.
        // Sides of 8 and 4 become 8 and 8, with p[0] fixed and p[3] set anew from the neighbour
        // that did not move.
        if (len(a0) > len(b0)) {
            p[2] = p[0] + Scaled(unit(b0), len(a0));
            p[3] = p[1] + Scaled(unit(b0), len(a0));
        } else {
            p[1] = p[0] + Scaled(unit(a0), len(b0));
            p[3] = p[2] + Scaled(unit(a0), len(b0));
        }
        // The sides are measured again because one of them has just been stretched.
        a0 = p[1] - p[0];
        b0 = p[2] - p[0];
        // The margin on each end is a tenth of the new side, whose middle 80 % is the old one. For
        // a side of 8 it is 8 * 0.1 / 0.8 = 1, giving 10, of which the old 8 is 80 %.
        const double m = len(a0) * 0.1 / 0.8;
        const Pt3D ua = unit(a0), ub = unit(b0);
        // Each corner moves outward by the margin along both sides. The directions were fixed
        // beforehand and no corner reads another, so the order of these four lines does not
        // matter.
        p[0] = p[0] - Scaled(ua + ub, m);
        p[1] = p[1] + Scaled(ua, m) - Scaled(ub, m);
        p[2] = p[2] + Scaled(ub, m) - Scaled(ua, m);
        p[3] = p[3] + Scaled(ua + ub, m);
    }
    // The caller's net is replaced only here, after every step that can fail.
    TakeRecord(*net, filled);
    return 1;
}

// Approximates the grid within the tolerance, where GEI_FaceFromGrid hands its points to the
// interpolating call. Both need at least two points each way and end with a double-sided sheet
// assigned to the surface.
short GEI_FitFaceFromGrid(long nu, long nv, double tolerance, Pt3D* grid, ASurfClass* surface) {
    if (!grid || !surface || nu < 2 || nv < 2 || nu * nv > kMaxPoints) return 0;
    // The grid goes to the fit as it is, without a copy: points are packed doubles.
    static_assert(sizeof(Pt3D) == 3 * sizeof(double) && std::is_standard_layout_v<Pt3D>);
    FACE* face = nullptr;
    if (!api_mk_fa_spl_fit(tolerance, int(nu), int(nv), &grid[0].x, face).ok()) return 0;
    BODY* sheet = nullptr;
    api_mk_by_faces(nullptr, 1, &face, sheet);
    if (!sheet) return 0;
    api_body_to_2d(sheet);
    GEI_AssignBody(surface, sheet, 0);
    return 1;
}

short GEI_FaceFromGrid(long nu, long nv, Pt3D* grid, Pt3D*, Pt3D*, ASurfClass* surface) {
    if (!grid || !surface || nu < 2 || nv < 2 || nu * nv > kMaxPoints) return 0;
    // The interpolating call takes kernel positions rather than bare doubles, so here the grid is
    // converted point by point.
    std::vector<SPAposition> pts;
    pts.reserve(std::size_t(nu * nv));
    for (long i = 0; i < nu * nv; ++i)
        pts.emplace_back(grid[i].x, grid[i].y, grid[i].z);
    FACE* face = nullptr;
    if (!api_mk_fa_spl_intp(int(nu), int(nv), pts.data(), face).ok()) return 0;
    BODY* sheet = nullptr;
    api_mk_by_faces(nullptr, 1, &face, sheet);
    if (!sheet) return 0;
    api_body_to_2d(sheet);
    GEI_AssignBody(surface, sheet, 0);
    return 1;
}

short GEI_ExplodeFaces(EntData* entity, kvoList* bodies) {
    if (!entity || !bodies) return 0;
    BODY* copy = nullptr;
    // All work is done on a copy, so the entity keeps its own body whatever happens below.
    if (!GEI_CopyBody(entity, &copy)) return 0;
    // The copy keeps its transform: each sheet lies where its face lies.
    BODY* source = copy;
    const unsigned char sub = entity->m_flags.IsSubType(255);
    // Solids of these subtypes are turned into splines before they are split. If that conversion
    // fails, the faces of the plain copy are used instead.
    if (entity->m_flags.IsType(ENT_SOLID) && sub >= 150 && sub <= 152) {
        BODY* converted = nullptr;
        if (api_convert_to_spline(copy, converted).ok()) source = converted;
    }
    // Every face becomes a sheet of its own (a torus's faces included).
    ENTITY_LIST faces;
    api_get_faces(source, faces);
    for (int i = 0; i < faces.count(); ++i) {
        FACE* f[1] = {static_cast<FACE*>(faces[i])};
        BODY* sheet = nullptr;
        // A face that yields no sheet is skipped and the others still go into the list, so a
        // result of 1 does not promise one sheet for each face.
        if (!api_sheet_from_ff(1, f, sheet).ok() || !sheet) continue;
        GEI_SetEdgeFaceID(sheet, 1);
        bodies->Add(sheet);
    }
    // Without a conversion `source` and `copy` are the same body, which must be deleted once only.
    // Both go after the loop, since the sheets are made from their faces.
    if (source != copy) api_del_entity(source);
    api_del_entity(copy);
    return 1;
}
