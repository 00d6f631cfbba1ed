// The pick tests the entity classes build their EntSelect from: defining and display points,
// segments crossing the pick box, whole objects by their extents and faces under the cursor.

#include "interaction/selection/entsel.h"

#include "foundation/applog/msglog.h"
#include "foundation/base/safemalloc.h"
#include "foundation/geometry/v3.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/entities/entdata.h"
#include "model/entities/mesh.h"
#include "model/geometry/polygon.h"
#include "model/surfaces/facelist.h"
#include "model/views/view.h"

#include <algorithm>
#include <cmath>

namespace {

// p is taken by value, so the in-place ModToView call changes only this copy and the caller's
// model point survives.
Pt3D ToView(Pt3D p) {
    curview->ModToView(1, &p, 0);
    return p;
}

// box holds min x, min y, max x, max y in view coordinates. The comparisons are strict: a point on
// the border is outside, and a box with its corners swapped accepts nothing.
bool Inside(Pt3D const& v, double const* box) {
    return box[0] < v.x && v.x < box[2] && box[1] < v.y && v.y < box[3];
}

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Pt3D Lerp(Pt3D const& a, Pt3D const& b, double t) {
    return Pt3D(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z));
}

// Liang-Barsky clipping of a window segment to a rectangle; false when nothing remains.
bool ClipToRect(double& x0, double& y0, double& x1, double& y1, double l, double t, double r,
                double b) {
    // u0 and u1 bound the part of the segment still kept. For a horizontal segment from x 0 to 10
    // and a rectangle from 2 to 6, the left edge gives -2 / -10 = 0.2 and the right edge 6 / 10 =
    // 0.6, leaving x 2 to 6.
    double u0 = 0, u1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - l, r - x0, y0 - t, b - y0};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this edge pair would divide by zero. It is either wholly on the
        // wrong side, or this edge cannot shorten it. A zero-length segment passes through here
        // four times and is kept if it lies within the rectangle, border included.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double u = q[i] / p[i];
        if (p[i] < 0)
            u0 = std::max(u0, u);
        else
            u1 = std::min(u1, u);
        if (u0 > u1) return false;
    }
    // Both ends are computed from the original start, so it is saved before x0 and y0 are
    // overwritten.
    const double ax = x0, ay = y0;
    x0 = ax + u0 * dx;
    y0 = ay + u0 * dy;
    x1 = ax + u1 * dx;
    y1 = ay + u1 * dy;
    return true;
}

// One polyline of display points (n points from pts).
short PolylineSegments(EntData* ent, SelectStruct const& request, double* box,
                       SelectInfoStruct* hit, DPt3D const* pts, long n, long step) {
    // A step of 1 joins consecutive points, and 2 reads them as separate pairs. The loop needs a
    // point after i, so fewer than two points, or an odd one left over, give no segment.
    short any = 0;
    for (long i = 0; i + 1 < n; i += step) {
        const Pt3D a(pts[i]), b(pts[i + 1]);
        double t = 0;
        // Once the pick list is full, further crossings are passed over and do not count towards
        // the result.
        if (!ENTSEL_SegInBox(a, b, box, t) || hit->pickCount >= hit->pickCapacity) continue;
        const Pt3D p = Lerp(a, b, t);
        hit->pickPoints[0] = p;
        ENTSEL_AddPId(hit, ent, -1, p, nullptr, 2);
        any = 1;
        if (!request.allPicks) return 1;
    }
    return any;
}

} // namespace

short entsel::CheckDefPtInBox(EntData* ent, SelectStruct const& request, double* box,
                              SelectInfoStruct* hit) {
    // The test is done in view coordinates, but the pick gets the untransformed model point with
    // its index as id. Without allPicks the lowest-numbered point inside the box ends the search.
    if (!ent || !ent->m_pts || !box || !hit || !curview) return 0;
    short any = 0;
    for (int32_t i = 0; i < ent->NumDefPts; ++i) {
        if (!Inside(ToView(ent->m_pts[i]), box) || hit->pickCount >= hit->pickCapacity) continue;
        ENTSEL_AddPId(hit, ent, i, ent->m_pts[i], nullptr, 1);
        any = 1;
        if (!request.allPicks) return 1;
    }
    return any;
}

short entsel::CheckDPtInBox(EntData* ent, SelectStruct const& request, double* box,
                            SelectInfoStruct* hit) {
    if (!ent || !ent->m_dpts || !box || !hit || !curview) return 0;
    const unsigned char kind = ent->m_flags.type == ENT_MESH ? 1 : 2;
    short any = 0;
    for (int32_t i = 0; i < ent->m_numDPts; ++i) {
        const Pt3D p(ent->m_dpts[i]);
        if (!Inside(ToView(p), box) || hit->pickCount >= hit->pickCapacity) continue;
        ENTSEL_AddPId(hit, ent, i, p, nullptr, kind);
        any = 1;
        if (!request.allPicks) return 1;
    }
    return any;
}

// Tests the segment in window coordinates and sets t to the middle of its clipped part, as a
// fraction of the window length from a to b. A segment from 0 to 10 clipped to 2 to 6 has its
// middle at 4, so t is 0.4. When the result is 0, t is left untouched.
short ENTSEL_SegInBox(Pt3D const& a, Pt3D const& b, double* box, double& t) {
    if (!curview || !box) return 0;
    double ax = 0, ay = 0, bx = 0, by = 0;
    curview->ModToWin(a.x, a.y, a.z, &ax, &ay);
    curview->ModToWin(b.x, b.y, b.z, &bx, &by);
    double lx = 0, by0 = 0, rx = 0, ty = 0;
    curview->ViewToWin(box[0], box[1], 0.0, &lx, &by0);
    curview->ViewToWin(box[2], box[3], 0.0, &rx, &ty);
    double x0 = ax, y0 = ay, x1 = bx, y1 = by;
    // ClipToRect needs ordered edges, and min and max supply them whichever way window y runs
    // relative to view y.
    if (!ClipToRect(x0, y0, x1, y1, std::min(lx, rx), std::min(ty, by0), std::max(lx, rx),
                    std::max(ty, by0)))
        return 0;
    const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    const double whole = std::hypot(bx - ax, by - ay);
    // A segment seen end-on has no window length, so t falls back to 0, which is end a.
    t = whole > 0 ? std::hypot(mx - ax, my - ay) / whole : 0.0;
    return 1;
}

short entsel::CheckPtSegInBox(EntData* ent, SelectStruct const& request, double* box,
                              SelectInfoStruct* hit) {
    if (!ent || !ent->m_pts || !hit) return 0;
    // For line-segment entities the definition points are pairs: 0-1, 2-3 and so on. A step of 1
    // would also pick the gap from 1 to 2.
    const long step =
        ent->m_flags.type == ENT_LINE && ent->m_flags.subtype == ENT_SUB_LINE_SEGMENTS ? 2 : 1;
    const long n = ent->NumDefPts;
    short any = 0;
    for (long i = 0; i < n - 1; i += step) {
        double t = 0;
        if (!ENTSEL_SegInBox(ent->m_pts[i], ent->m_pts[i + 1], box, t) ||
            hit->pickCount >= hit->pickCapacity)
            continue;
        const Pt3D p = Lerp(ent->m_pts[i], ent->m_pts[i + 1], t);
        hit->pickPoints[0] = p;
        ENTSEL_AddPId(hit, ent, -1, p, nullptr, 2);
        any = 1;
        if (!request.allPicks) return 1;
    }
    return any;
}

// This free function takes the display points as a single connected polyline and does not look at
// m_dptKind. The member of the same name sorts out the kinds first.
short CheckDPtSegInBox(EntData* ent, SelectStruct const& request, double* box,
                       SelectInfoStruct* hit) {
    if (!ent || !ent->m_dpts || ent->m_numDPts <= 0 || !hit) return 0;
    return PolylineSegments(ent, request, box, hit, ent->m_dpts, ent->m_numDPts, 1);
}

short entsel::CheckDPtSegInBox(EntData* ent, SelectStruct const& request, double* box,
                               SelectInfoStruct* hit) {
    if (!ent || !ent->m_dpts || ent->m_numDPts <= 0 || !hit) return 0;
    if (ent->m_dptKind == 5) {
        // Several polylines: the count in the first point, each led by its own count.
        const long lines = static_cast<long>(ent->m_dpts[0].x);
        // With x values 2, 3, then three points, 2, then two points, the first line has its count
        // at index 1 and points at 2 to 4. Then at moves to 5, and the second line has its points
        // at 6 and 7.
        long at = 1;
        for (long k = 0; k < lines && at < ent->m_numDPts; ++k) {
            const long n = static_cast<long>(ent->m_dpts[at].x);
            // The counts come from point data, so a negative one, or one running past m_numDPts,
            // ends the walk before any point is read out of range. A count of zero just moves on
            // to the next line.
            if (n < 0 || at + 1 + n > ent->m_numDPts) break;
            if (PolylineSegments(ent, request, box, hit, ent->m_dpts + at + 1, n, 1)) return 1;
            at += 1 + n;
        }
        return 0;
    }
    // Kind 6 holds separate point pairs, hence the step of 2.
    if (ent->m_dptKind == 6)
        return PolylineSegments(ent, request, box, hit, ent->m_dpts, ent->m_numDPts, 2);
    // The :: is essential: the bare name would find this member again and recurse without end.
    return ::CheckDPtSegInBox(ent, request, box, hit);
}

short entsel::CheckObjExtents(SelectStruct const& request, EntData* ent, double* box,
                              SelectInfoStruct* hit) {
    if (!ent || !box || !hit || !curview) return 0;
    // The reset comes first so that the kind and entity set next are not overwritten by the
    // defaults.
    InitDefaultInfo(hit);
    hit->kind = 3;
    hit->entity = ent;
    if (gSelect) gSelect->candidateCount = 0;
    const int32_t type = ent->m_flags.type;
    // These entities are handed to their own EntSelect instead of the extents test. Solids need
    // pick flag 4 or 2 and ENT_ASURF needs 4. ENT_SURF qualifies unless it has exactly three
    // definition points and shows its points.
    const bool own = (type == ENT_SOLID && (request.pickFlags & (4 | 2))) ||
                     (type == ENT_ASURF && (request.pickFlags & 4)) ||
                     (type == ENT_SURF &&
                      !(ent->NumDefPts == 3 && (ent->m_flags.displayBits & ENT_SHOW_POINTS))) ||
                     type == ENT_POINT || type == ENT_DCM;
    if (own) {
        if ((type == ENT_SOLID || type == ENT_ASURF) && (request.pickFlags & 4))
            hit->singlePick = 0;
        return ent->EntSelect(request, box, hit);
    }
    if (!ent->m_extents) ent->CalcExtents(17);
    EntExtents* x = ent->m_extents;
    if (!x) return 0;
    // Unlike Inside, this accepts extents that touch the box border.
    auto inside = [&] {
        return x->viewMin.x >= box[0] && x->viewMax.x <= box[2] && x->viewMin.y >= box[1] &&
               x->viewMax.y <= box[3];
    };
    if (inside()) return 1;
    // For a unit view normal, a component beyond 0.9999 means looking within about 0.8 degrees of
    // a model axis. In that case the first test is final, unless extentsMode is 1.
    if (request.extentsMode != 1) {
        Pt3D const& d = curview->viewNorm;
        for (double c : {d.x, d.y, d.z})
            if (c < -0.9999 || c > 0.9999) return 0;
    }
    // Extents wholly to one side of the box end the test here, before the recomputation below.
    if (x->viewMin.x > box[2] || x->viewMax.x < box[0] || x->viewMin.y > box[3] ||
        x->viewMax.y < box[1])
        return 0;
    // The extents are seeded inverted, as usual for gathering a minimum and maximum, and refilled
    // in place, so the new values stay with the entity after this call.
    x->viewMin = Pt3D(1e12, 1e12, 1e12);
    x->viewMax = Pt3D(-1e12, -1e12, -1e12);
    ent->GetExtents(4, &x->viewMin, &x->viewMax);
    if (inside()) return 1;
    // In this mode extents that surround the box also count, with a tolerance of r on each side.
    // With r 12 and a box from 0 to 100 in x, they must start at 12 or below and end at 88 or
    // above.
    if (request.extentsMode == 1) {
        const double r = SmartCursor ? SmartCursor->pickRadius : 12;
        if (x->viewMin.x <= box[0] + r && x->viewMax.x >= box[2] - r &&
            x->viewMin.y <= box[1] + r && x->viewMax.y >= box[3] - r)
            return 1;
    }
    return 0;
}

namespace {

// Values shared by the facet tests of one SelectFacets call: the box centre in view and model
// coordinates, the eye point and the view direction. SelectFacets fills it by position, so the
// field order matters.
struct FacetPick {
    EntData* ent;
    SelectInfoStruct* hit;
    Pt3D centreView, centreModel, eye, dir;
};

// Takes the same triangle in model and view coordinates. The view copy, flattened to z 0, decides
// whether the box centre is covered; the model copy gives the picked point on its plane. The
// result is 0 for a miss and also for a face already listed.
short CheckOneFacet(FacetPick& f, Pt3D const tri[3], Pt3D const triView[3], long faceId) {
    Pt3D flat[3] = {triView[0], triView[1], triView[2]};
    for (Pt3D& p : flat)
        p.z = 0;
    Pt3D c = f.centreView;
    c.z = 0;
    if (!GEOMU_PtInTriangle2D(c, flat)) return 0;
    Pt3D n = (tri[1] - tri[0]) ^ (tri[2] - tri[0]);
    // Corners on one line give no usable normal, so such a triangle is skipped.
    if (!n.normalize()) return 0;
    // Turning the normal to the side of the view direction makes the corner order irrelevant.
    if (Dot(n, f.dir) < 0) n = n.neg();
    const Pt3D p = V3ProjPoint(f.centreModel, f.dir, n, tri[0]);
    const double d = (p - f.eye).length();
    SelectInfoStruct* hit = f.hit;
    // A face already listed keeps one entry with its nearest hit: if the stored point is 40 from
    // the eye and this one 25, the point is replaced.
    for (int32_t i = 0; i < hit->pickCount && i < SELECT_PICK_POINTS; ++i)
        if (hit->pickIds[i] == faceId) {
            if (d < (hit->pickPoints[i] - f.eye).length()) hit->pickPoints[i] = p;
            return 0;
        }
    double params[2] = {0.5, 0.5};
    return ENTSEL_AddPId(hit, f.ent, faceId, p, params, 6);
}

// True only when c lies strictly beyond all three corners in one direction. False does not mean
// inside; CheckOneFacet settles that.
bool OutsideBounds(Pt3D const v[3], Pt3D const& c) {
    return (c.x > v[0].x && c.x > v[1].x && c.x > v[2].x) ||
           (c.x < v[0].x && c.x < v[1].x && c.x < v[2].x) ||
           (c.y > v[0].y && c.y > v[1].y && c.y > v[2].y) ||
           (c.y < v[0].y && c.y < v[1].y && c.y < v[2].y);
}

// The facets of one face: the quick bounds check, the first triangle, then the second.
void PickFacets(FacetPick& f, DPt3D const* verts, long nVerts, FacetStruct const* facets,
                long nFacets, long faceId) {
    for (long k = 0; k < nFacets && f.hit->pickCount <= 98; ++k) {
        FacetStruct const& fc = facets[k];
        auto corner = [&](int i, Pt3D& m) {
            const int32_t v = fc.vertex[i];
            if (v < 0 || v >= nVerts) return false;
            m = Pt3D(verts[v]);
            return true;
        };
        Pt3D m[4], v[4];
        if (!corner(0, m[0]) || !corner(1, m[1]) || !corner(2, m[2])) continue;
        for (int i = 0; i < 3; ++i)
            v[i] = ToView(m[i]);
        if (OutsideBounds(v, f.centreView)) continue;
        // A new pick from the first triangle makes the second needless. A miss, or a face already
        // listed, still goes on to it.
        if (CheckOneFacet(f, m, v, faceId)) continue;
        // A negative fourth index marks a plain triangle.
        if (fc.vertex[3] < 0 || !corner(3, m[3])) continue;
        v[3] = ToView(m[3]);
        // The quad is split along the diagonal from corner 2 to corner 0, so the second triangle
        // is 2, 3, 0.
        const Pt3D m2[3] = {m[2], m[3], m[0]}, v2[3] = {v[2], v[3], v[0]};
        CheckOneFacet(f, m2, v2, faceId);
    }
}

} // namespace

// Only the centre of the box is used, not its size, and the request is ignored. The result is 1
// only when pickCount has grown.
short entsel::SelectFacets(EntData* ent, SelectStruct const&, double* box, SelectInfoStruct* hit) {
    if (!ent || !box || !hit || !curview) return 0;
    const int32_t type = ent->m_flags.type;
    if (type != ENT_SOLID && type != ENT_ASURF && type != ENT_MESH) {
        MSGLOG_AddErrorMsg("theent->IsType(KVO_MESH)", "modeling/misc/entsel", 3499);
        return 0;
    }
    FacetPick f{ent, hit, {}, {}, curview->eyePt, curview->viewNorm};
    f.centreView = Pt3D((box[0] + box[2]) / 2, (box[1] + box[3]) / 2, 0);
    curview->ViewToMod(f.centreView.x, f.centreView.y, 0, &f.centreModel.x, &f.centreModel.y,
                       &f.centreModel.z);
    const int32_t before = hit->pickCount;
    if (type == ENT_MESH) {
        auto* mesh = dynamic_cast<MeshClass*>(ent);
        if (!mesh || mesh->m_facets.empty()) return 0;
        // Every facet of a mesh gets face id 0, so CheckOneFacet treats the whole mesh as one
        // face.
        PickFacets(f, mesh->m_vertices.data(), long(mesh->m_vertices.size()), mesh->m_facets.data(),
                   long(mesh->m_facets.size()), 0);
    } else {
        FaceListClass* list = ent->GetFaceList();
        if (!list) return 0;
        for (long i = 0; i < list->NumFaces() && hit->pickCount <= 98; ++i)
            PickFacets(f, list->VertPtrIndex(i), list->NumVertsIndex(i), list->FacePtrIndex(i),
                       list->NumFacetsIndex(i), list->GetFaceId(i));
    }
    if (hit->pickCount == before) return 0;
    // Nearest to the eye first, among the first ten.
    const int32_t bound = std::min<int32_t>(hit->pickCount, SELECT_PICK_POINTS);
    // A selection sort over the stored picks, including those present before this call. Ids and
    // points are swapped together so that each id keeps its point.
    for (int32_t i = 0; i < bound; ++i) {
        double best = 1e7;
        int32_t at = i;
        for (int32_t j = i; j < bound; ++j) {
            const double d = (hit->pickPoints[j] - f.eye).length();
            if (d < best) {
                best = d;
                at = j;
            }
        }
        std::swap(hit->pickIds[i], hit->pickIds[at]);
        std::swap(hit->pickPoints[i], hit->pickPoints[at]);
    }
    return 1;
}

// Drops the box centre perpendicularly onto the plane. The normal must have unit length: with
// normal (0,0,1), plane point (0,0,5) and centre (3,4,9), d is 4 and the result (3,4,5), whereas a
// normal of length 2 would overshoot to z -7.
short entsel::ProjSelectPoint(double* box, Pt3D normal, Pt3D planePoint, Pt3D* out) {
    if (!box || !out || !curview) return 0;
    Pt3D p;
    curview->ViewToMod((box[0] + box[2]) / 2, (box[1] + box[3]) / 2, 0, &p.x, &p.y, &p.z);
    const double d = Dot(p - planePoint, normal);
    *out = Pt3D(p.x - normal.x * d, p.y - normal.y * d, p.z - normal.z * d);
    return 1;
}

void entsel::MakePickBox(short const* rect, double* box) {
    if (!rect || !box || !curview) return;
    double z = 0;
    // Elements 0 and 3 of rect give the low corner of the box, and 2 and 1 the high one. With
    // window y running downwards, this yields the min-before-max order that Inside relies on.
    curview->WinToView(rect[0], rect[3], &box[0], &box[1], &z);
    curview->WinToView(rect[2], rect[1], &box[2], &box[3], &z);
}
