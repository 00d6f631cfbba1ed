// Fitted skins and the two-rail sweep: sections laid by the system itself, skinned by the
// modeler interface.

#include "model/surfaces/surfu_railsweep.h"

#include "foundation/base/kvolist.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/strings/stringids.h"
#include "model/annotations/group.h"
#include "model/curves/curve.h"
#include "model/curves/curvefit.h"
#include "model/curves/curveisect.h"
#include "model/curves/curveutil.h"
#include "model/curves/point.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/geometry/geomu_entity.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_curve_services.h"
#include "model/modeler/gei_stitch.h"
#include "model/modeler/gei_strings.h"
#include "model/modeler/gei_surface_covers.h"
#include "model/modeler/gei_surface_curves.h"
#include "model/modeler/gei_surface_skins.h"
#include "model/solids/solid.h"
#include "model/surfaces/sectionfit.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surfu_scratch.h"
#include "platform/dialogs/msgbox.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Builds skinned surfaces and solids from section curves laid along rails. SURFU_RegenFitSkin
// reads a surface's kind and linked parents and picks one of several routes: profiles carried
// along two rails, a sweep through fitted sections, a tube, or a plain skin. The carried route
// finds where the profiles touch the rails, chooses parameters along the first rail, lays a moved
// and scaled copy of the profiles at each one, then skins the groups. A solid target also gets end
// caps when the rails are open. Intermediate curves belong to a scratch holder or a section set,
// so skinning must finish before those are released.
constexpr int kParamCapacity = 100;
constexpr int kCurvatureSamples = 400;
constexpr unsigned kSolidFailedText = kStr4694_TwoRailSweepCould;
constexpr unsigned kSolidFailedTitle = kStr4695_TwoRailSweep;

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Pt3D Times(Pt3D const& v, double s) {
    return Pt3D(v.x * s, v.y * s, v.z * s);
}
double Distance(Pt3D const& a, Pt3D const& b) {
    return (a - b).length();
}
CurveClass* AsCurve(EntData* e) {
    return e && e->ClassType() == ENT_CLASS_CURVE ? dynamic_cast<CurveClass*>(e) : nullptr;
}

// The type is set by hand after the translation so that the matrix is marked as a pure move.
Matrix4 Translation(Pt3D const& d) {
    Matrix4 m;
    m.translate(d.x, d.y, d.z);
    m.Type(MAT_TYPE_TRANSLATE);
    return m;
}

// Scaling about origin by (sx, sy, sz).
Matrix4 ScalingAbout(Pt3D const& origin, double sx, double sy, double sz) {
    // The factors apply from left to right: origin to zero, scale, then back. The origin itself
    // therefore stays fixed, which lets callers scale about an anchor without shifting it.
    Matrix4 s;
    s.scale(sx, sy, sz);
    Matrix4 m = Translation(Pt3D(-origin.x, -origin.y, -origin.z)) * s * Translation(origin);
    m.Type(MAT_TYPE_SCALE);
    m.Origin(origin);
    return m;
}

// Maps the first origin and axes onto the second. The builder gets copies of the axes, so the
// caller's arrays stay unchanged.
Matrix4 FrameToFrame(Pt3D const& fromOrigin, Pt3D const from[3], Pt3D const& toOrigin,
                     Pt3D const to[3]) {
    Pt3D a[3] = {from[0], from[1], from[2]};
    Pt3D b[3] = {to[0], to[1], to[2]};
    Matrix4 m;
    MAT_BuildCoordXForm(fromOrigin, a, toOrigin, b, &m);
    return m;
}

// A copy of the entity moved by m: circles and ellipses go through a spline so that a scale
// that is not uniform keeps its shape.
EntData* MovedCopy(EntData* e, Matrix4 const& m, bool viaSpline) {
    if (viaSpline && (e->m_flags.type == ENT_CIRCLE || e->m_flags.type == ENT_ELLIPSE)) {
        CurveClass* spline = nullptr;
        if (CRVFit_ConvertCurve(static_cast<CurveClass*>(e), &spline, 0) && spline) {
            spline->Modify(2, m, nullptr);
            return spline;
        }
    }
    // Other entity types, and circles or ellipses whose conversion failed, are copied directly
    // with the matrix.
    return e->Copy(m);
}

} // namespace

// Inserts t into an ascending list, dropping values within 0.005 of one already there. Only a t
// strictly between two existing entries goes in, so the list must be seeded with its end values
// first: 0.25 turns {0, 0.5, 1} into {0, 0.25, 0.5, 1}. The count stops at capacity - 1.
void AddT(double t, double* values, int* count, int capacity) {
    if (!values || !count || *count + 1 >= capacity) return;
    for (int i = 0; i < *count; ++i)
        if (std::fabs(values[i] - t) < 0.005) return;
    for (int k = 0; k + 1 < *count; ++k) {
        if (values[k] < t && t < values[k + 1]) {
            for (int j = *count; j > k + 1; --j)
                values[j] = values[j - 1];
            values[k + 1] = t;
            ++*count;
            return;
        }
    }
}

// Finds the profile curve closest to the rail, then projects its nearest point back onto the rail
// for the foot and unit tangent. Entries that are not curves are skipped. The result is 1 even
// when no profile qualifies; the distance then stays at 100000. Each output pointer may be null.
short FindMinPoint(CurveClass* curve, kvoList* profiles, Pt3D* foot, Pt3D* tangent, Pt3D* nearest,
                   double* distance) {
    double best = 100000.0;
    Pt3D at;
    for (long i = 0; curve && profiles && i < profiles->Qty(); ++i) {
        CurveClass* p = AsCurve(static_cast<EntData*>(profiles->Data(i)));
        if (!p) continue;
        Pt3D onCurve, onProfile;
        // A negative start value marks "no answer": if the distance call leaves it alone, the test
        // below ignores this profile.
        double d = -11;
        CURVE_MinDistance(curve, p, &onCurve, &onProfile, &d);
        if (d >= 0 && d < best) {
            best = d;
            at = onProfile;
        }
    }
    Pt3D f = at, tan(1, 0, 0);
    if (curve) curve->ProjectPoint(0, at, &f, &tan, nullptr);
    tan.normalize();
    if (foot) *foot = f;
    if (tangent) *tangent = tan;
    if (nearest) *nearest = at;
    if (distance) *distance = best;
    return 1;
}

// Chooses ascending parameters from 0 to 1 at which sections are laid, denser where the first
// rail's curvature changes its trend. Two straight rails need just 0, 0.5 and 1. Only rail1 is
// sampled, so a straight rail1 beside a curved rail2 gets the seeds plus the even grid, 21 values
// in all.
int SURFU_RailSweepParameters(CurveClass* rail1, CurveClass* rail2, double* values, int capacity) {
    int count = 0;
    if (!values || capacity < 4) return 0;
    values[0] = 0.0;
    values[1] = 0.5;
    values[2] = 1.0;
    count = 3;
    const bool bothLines =
        rail1 && rail2 && rail1->m_flags.type == ENT_LINE && rail2->m_flags.type == ENT_LINE;
    if (bothLines || !rail1) return count;
    double previous = 0, e = 0.0;
    int trend = 0;
    for (int i = 0; i < kCurvatureSamples; ++i) {
        const double t = double(i) / (kCurvatureSamples - 1);
        Pt3D pos, curvature;
        double k = previous;
        // A failed evaluation keeps the previous curvature, so it counts as no change instead of a
        // false jump.
        if (GEI_CurveCurvature(rail1, t, &pos, &curvature)) k = curvature.length();
        if (i >= 1) {
            double h = k - previous;
            // Differences below 1e-6 count as constant curvature, which keeps numerical noise from
            // adding sections.
            if (std::fabs(h) < 1e-6) h = 0;
            const int sign = h > 0 ? 1 : h < 0 ? -1 : 0;
            if (i == 1) {
                trend = sign;
            } else if ((h > 0 && trend <= 0) || (h < 0 && trend >= 0)) {
                // A new rise or fall adds this parameter and the midpoint since the last break. If
                // curvature is constant up to sample 99 and rises from sample 100, t is 100/399,
                // about 0.2506, so 0.1253 and 0.2506 go in.
                AddT((e + t) / 2, values, &count, capacity);
                AddT(t, values, &count, capacity);
                e = t;
                trend = sign;
            } else if (h == 0) {
                trend = 0;
            }
        }
        previous = k;
    }
    // The stretch after the last break gets its midpoint too: a break at 0.2506 adds about 0.6253.
    // Without a break, e is still 0 and nothing is added.
    if (e != 0.0) AddT((e + 1) / 2, values, &count, capacity);
    // Sparse lists are filled on a 0.05 grid. 0.5 is left out because it is a seed, and AddT drops
    // grid values close to a break, such as 0.25 beside 0.2506.
    if (count <= 19)
        for (double t : {0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45, 0.55, 0.6, 0.65, 0.7,
                         0.75, 0.8, 0.85, 0.9, 0.95})
            AddT(t, values, &count, capacity);
    return count;
}

// Lays the profiles at parameter t so that anchor a1 lands on rail1 and a2 on rail2. The new
// entities go to out and the caller must take ownership of them. False means missing input or
// coinciding anchors.
bool GetSectionListAtT(short placement, short keepHeight, kvoList* profiles, double t,
                       CurveClass* rail1, CurveClass* rail2, Pt3D const frame[3], Pt3D a1, Pt3D a2,
                       kvoList* out) {
    if (!profiles || !rail1 || !rail2 || !out) return false;
    Pt3D p, t1, q, t2;
    rail1->CalcOnePoint(1, t, &p, &t1);
    rail2->CalcOnePoint(1, t, &q, &t2);
    // With placement set, the partner point is the projection of p onto rail2 instead of the point
    // at the same parameter.
    if (placement) rail2->ProjectPoint(0, p, &q, nullptr, nullptr);
    // Where the rails meet, the section shrinks to a point. This must come before the frame is
    // built, since q - p would give no usable direction.
    if (Distance(p, q) < 0.001) {
        out->Add(new PointClass(p));
        return true;
    }
    Pt3D g[3];
    g[2] = q - p;
    g[0] = t1;
    g[1] = g[2] ^ g[0];
    // The tangent is parallel to the line between the rails, so the cross product vanishes. A
    // tangent 0.01 further inside the parameter range replaces it.
    if (g[1].length() < 1e-6) {
        Pt3D other;
        rail1->CalcOnePoint(1, t > 0.5 ? t - 0.01 : t + 0.01, &other, &g[0]);
        g[1] = g[2] ^ g[0];
    }
    // Makes the axes perpendicular: g[2] runs from rail to rail, g[0] is the part of the tangent
    // square to it, g[1] completes the frame. The caller builds its profile frame in the same
    // order, and the two must agree or sections would come out turned or mirrored.
    g[0] = g[1] ^ g[2];
    g[1] = g[2] ^ g[0];
    for (Pt3D& v : g)
        v.normalize();
    // Coinciding anchors would make the ratio below divide by zero.
    if (Distance(a1, a2) < 1e-7) return false;
    // Anchors 5 apart on rails 10 apart give a ratio of 2. Scaling about a1 and then moving a1 to
    // p puts a2 exactly on q.
    const double ratio = Distance(p, q) / Distance(a1, a2);
    const Matrix4 place = FrameToFrame(a1, frame, p, g);
    const Pt3D world[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    for (long i = 0; i < profiles->Qty(); ++i) {
        auto* profile = static_cast<EntData*>(profiles->Data(i));
        if (!profile) continue;
        EntData* copy = nullptr;
        if (!keepHeight) {
            copy = profile->Copy(ScalingAbout(a1, ratio, ratio, ratio));
        } else {
            // Only the extent along the line between the rails changes.
            const Matrix4 toWorld = FrameToFrame(a1, frame, Pt3D(0, 0, 0), world);
            // In world axes the line between the rails is z, so only z is scaled before the copy
            // goes back. Circles and ellipses become splines here, ahead of the uneven scaling.
            copy = MovedCopy(profile, toWorld, true);
            if (copy) {
                copy->Modify(2, ScalingAbout(Pt3D(0, 0, 0), 1, 1, ratio), nullptr);
                copy->Modify(2, FrameToFrame(Pt3D(0, 0, 0), world, a1, frame), nullptr);
            }
        }
        if (!copy) continue;
        copy->Modify(2, place, nullptr);
        out->Add(copy);
    }
    return true;
}

// Tries to skin the sections until one attempt succeeds: with the guides if guidesFirst asks for
// it, then with no guide, then with each rail alone. Returns 1 at the first success, 0 when every
// attempt fails.
short SweepSurface(ASurfClass* surface, EntData* rail1, EntData* rail2, kvoList* sections,
                   kvoList* guides, short guidesFirst, short closed) {
    if (!surface || !sections) return 0;
    if (closed) surface->m_s2 = 2;
    std::vector<kvoList*> attempts;
    if (guidesFirst && guides && guides->Qty()) attempts.push_back(guides);
    attempts.push_back(nullptr);
    kvoList one[2];
    EntData* rails[2] = {rail1, rail2};
    for (int i = 0; i < 2; ++i)
        if (rails[i]) {
            one[i].Add(rails[i]);
            attempts.push_back(&one[i]);
        }
    // Only the last attempt tells why it failed: the user hears of the sweep once.
    for (size_t i = 0; i < attempts.size(); ++i)
        if (GEI_SkinSurface(sections, attempts[i], surface, i + 1 == attempts.size() ? 1 : 0))
            return 1;
    return 0;
}

// Regenerates a surface or solid by carrying the profiles along both rails. Returns 0 for other
// target types, rails that are not curves, no profiles, fewer than two usable sections, or a
// modeler failure.
short SSURFU_RegenRailSweepGuides(EntData* target, EntData* rail1Entity, EntData* rail2Entity,
                                  kvoList& profiles, short keepHeight) {
    CurveClass* rail1 = AsCurve(rail1Entity);
    CurveClass* rail2 = AsCurve(rail2Entity);
    if (!target || !rail1 || !rail2 || profiles.Qty() == 0) return 0;
    const unsigned char type = target->m_flags.type;
    if (type != ENT_ASURF && type != ENT_SOLID) return 0;
    SurfScratch scratch;

    Pt3D p1, t1, a1, p2, t2, a2;
    FindMinPoint(rail1, &profiles, &p1, &t1, &a1, nullptr);
    FindMinPoint(rail2, &profiles, &p2, &t2, &a2, nullptr);
    Pt3D d;
    if (GEOMU_NormFromList(&profiles, &d)) {
        d.normalize();
        // The profile normal may point either way; it is turned to run with rail1 so the rail
        // directions can be compared against it.
        if (Dot(d, t1) < 0) d = Times(d, -1);
    } else {
        d = t1;
    }
    const double s1 = Dot(d, t1), s2 = Dot(d, t2);
    if ((s1 > 0 && s2 < 0) || (s1 < 0 && s2 > 0)) {
        // The second rail runs the other way: a reversed copy stands in for it.
        auto* copy = AsCurve(rail2->Copy(Matrix4()));
        if (copy) {
            scratch.Keep(copy);
            copy->Direction(0);
            rail2 = copy;
        }
    }
    // Measured after the possible reversal, because reversing rail2 changes the parameter of its
    // foot point.
    double u1 = 0, u2 = 0;
    rail1->ProjectPoint(0, p1, nullptr, nullptr, &u1);
    rail2->ProjectPoint(0, p2, nullptr, nullptr, &u2);
    const bool anyClosed = rail1->IsClosed() || rail2->IsClosed();
    // Pairing by projection is used when a rail is closed and the profiles sit away from the seam.
    // Feet at 0.3 and 0.3 give 1; feet both at 0, or one at 1.0, give 0.
    const short placement =
        anyClosed && !(u1 < 0.0001 && u2 < 0.0001) && u1 <= 0.999 && u2 <= 0.999 ? 1 : 0;

    Pt3D frame[3];
    frame[2] = a2 - a1;
    frame[1] = frame[2] ^ d;
    frame[0] = frame[1] ^ frame[2];
    frame[1] = frame[2] ^ frame[0];
    for (Pt3D& v : frame)
        v.normalize();

    double params[kParamCapacity];
    const int count = SURFU_RailSweepParameters(rail1, rail2, params, kParamCapacity);
    std::vector<kvoList> lists(count);
    for (int i = 0; i < count; ++i) {
        GetSectionListAtT(placement, keepHeight, &profiles, params[i], rail1, rail2, frame, a1, a2,
                          &lists[i]);
    }
    kvoList guides;
    guides.Add(rail1);
    guides.Add(rail2);
    const bool closed = rail1->IsClosed() && rail2->IsClosed();
    int used = count;
    // With both rails closed, the section at 1 repeats the one at 0 and is left out of the skin.
    // Its curves still go to the scratch so they are not leaked.
    if (closed && used > 0) {
        for (long j = 0; j < lists[used - 1].Qty(); ++j)
            scratch.Keep(static_cast<EntData*>(lists[used - 1].Data(j)));
        --used;
    }
    kvoList groups;
    // The sections' curves stay the scratch's; the groups only link them.
    for (int i = 0; i < used; ++i) {
        for (long j = 0; j < lists[i].Qty(); ++j)
            scratch.Keep(static_cast<EntData*>(lists[i].Data(j)));
        if (GroupClass* g = GROUP_CreateFromList(&lists[i])) groups.Add(scratch.Keep(g));
    }
    if (groups.Qty() < 2) return 0;

    if (type == ENT_ASURF)
        return SweepSurface(static_cast<ASurfClass*>(target), rail1, rail2, &groups, &guides, 0,
                            closed ? 1 : 0);

    auto* sheet = scratch.Keep(new ASurfClass());
    sheet->m_constructDoubles[0] = 1.0;
    sheet->m_constructDoubles[1] = 0.0;
    sheet->m_constructDoubles[2] = 1.0;
    sheet->m_constructDoubles[3] = 0.0;
    if (!SweepSurface(sheet, rail1, rail2, &groups, &guides, 0, closed ? 1 : 0)) return 0;
    kvoList faces;
    faces.Add(sheet);
    bool capped = true;
    // An open sweep needs its first and last sections filled to enclose a volume. With both rails
    // closed, the sheet goes to the solid builder alone.
    if (!closed) {
        for (long end : {0L, groups.Qty() - 1}) {
            kvoList loop;
            GROUP_Expand(static_cast<EntData*>(groups.Data(end)), &loop, 1, nullptr);
            auto* cap = scratch.Keep(new ASurfClass());
            if (!GEI_NSidedSurf(&loop, cap)) {
                capped = false;
                break;
            }
            faces.Add(cap);
        }
    }
    auto* solid = static_cast<SolidClass*>(target);
    if (!capped || !GEI_SolidFromFaces(&faces, solid, 1, 0, 0, 0, 0, 0.1, 0.1, 1)) {
        SYS_AlertDialog(1, GEI_String(kSolidFailedText).c_str(),
                        GEI_String(kSolidFailedTitle).c_str());
        return 0;
    }
    return 1;
}

namespace {

// Parents are numbered from 1: the rails are 1 and 2, profiles start at 3. Null means no such
// parent.
EntData* SweepParent(ASurfClass* s, long n) {
    EntData* p = nullptr;
    LINK_GetPLink(s->m_links, LINK_SWEEP_SURF, n, &p);
    return p;
}

// Skins through the fitted sections in order, without guides; 0 with fewer than two.
short SkinSections(ASurfClass* s, SectionStruct& set) {
    kvoList sections;
    for (int i = 0; i < set.sectionCount; ++i)
        if (set.sections[i]) sections.Add(set.sections[i]);
    return sections.Qty() >= 2 ? GEI_SkinSurface(&sections, nullptr, s, 1) : 0;
}

// Sweeps one profile along two rails using fitted sections. A straight profile is first tried as a
// direct skin between the rails and falls through to the fitted route if that fails.
short FittedTwoRailSweep(ASurfClass* s) {
    EntData* rail1 = SweepParent(s, 1);
    EntData* rail2 = SweepParent(s, 2);
    auto* profile = AsCurve(SweepParent(s, 3));
    if (!rail1 || !rail2 || !profile) return 0;
    if (profile->m_flags.type == ENT_LINE) {
        kvoList rails;
        rails.Add(rail1);
        rails.Add(rail2);
        if (GEI_SkinSurface(&rails, nullptr, s, 1)) return 1;
    }
    Pt3D start, end;
    profile->CalcOnePoint(1, 0.0, &start, nullptr);
    profile->CalcOnePoint(1, 1.0, &end, nullptr);
    // Ends more than 0.001 apart make the profile open, which selects the net surface below
    // instead of the skin.
    const bool open = Distance(start, end) > 0.001;
    auto set = std::make_unique<SectionStruct>();
    if (open) {
        set->fixedCount = 1;
        set->fixedSections = 10;
    }
    if (!SURFIT_Sections(s, set.get()) || set->sectionCount < 2) {
        SURFIT_DeleteSections(set.get());
        return 0;
    }
    kvoList sections;
    bool anyPoint = false;
    for (int i = 0; i < set->sectionCount; ++i)
        if (set->sections[i]) {
            sections.Add(set->sections[i]);
            anyPoint = anyPoint || set->sections[i]->m_flags.type == ENT_POINT;
        }
    short result = 0;
    if (!open) {
        kvoList rails;
        rails.Add(rail1);
        rails.Add(rail2);
        // The rails serve as guides only when no section has shrunk to a point; otherwise, or if
        // that skin fails, the sections are skinned alone.
        result = !anyPoint && GEI_SkinSurface(&sections, &rails, s, 1);
        if (!result) result = GEI_SkinSurface(&sections, nullptr, s, 1);
    } else {
        std::vector<Pt3D> middles(size_t(sections.Qty()) + 2);
        long n = 0;
        // Point sections are not curves and have no midpoint, so they are passed over and n can be
        // smaller than the section count.
        for (long i = 0; i < sections.Qty(); ++i)
            if (CurveClass* c = AsCurve(static_cast<EntData*>(sections.Data(i))))
                c->CalcOnePoint(1, 0.5, &middles[size_t(n++)], nullptr);
        CurveClass* middle = nullptr;
        if (n >= 2 && CURVE_MakeSplineCurve(middles.data(), n, 1, &middle) && middle) {
            s->m_constructDoubles[2] = 1.0;
            kvoList first;
            first.Add(rail1);
            first.Add(middle);
            first.Add(rail2);
            result = GEI_NetSurface(&first, &sections, s, 0);
            // If the full net fails, the three lengthwise curves are kept but crossed only by the
            // first and last sections.
            if (!result) {
                kvoList ends;
                ends.Add(sections.Data(0));
                ends.Add(sections.Data(sections.Qty() - 1));
                result = GEI_NetSurface(&first, &ends, s, 1);
            }
        }
        delete middle;
    }
    // The section list only borrowed these curves, so the set is released after the surface is
    // built.
    SURFIT_DeleteSections(set.get());
    return result;
}

} // namespace

// Chooses the construction from the subtype and, for subtype 23, from m_s1: 3 carries the
// profiles, 1 uses fitted sections. Subtype 32 makes a tube, and anything else is skinned through
// fitted sections.
short SURFU_RegenFitSkin(ASurfClass* s) {
    if (!s) return 0;
    const unsigned char kind = s->m_flags.subtype;
    if (kind == 23 && s->m_s1 == 3) {
        EntData* rail1 = SweepParent(s, 1);
        EntData* rail2 = SweepParent(s, 2);
        kvoList profiles;
        // Profiles run from parent 3 to the first missing number, so a gap ends the list. Groups
        // contribute their members, other entities themselves, and an empty group nothing.
        for (long n = 3;; ++n) {
            EntData* p = SweepParent(s, n);
            if (!p) break;
            if (!GROUP_Expand(p, &profiles, 1, nullptr) && p->m_flags.type != ENT_GROUP)
                profiles.Add(p);
        }
        return SSURFU_RegenRailSweepGuides(s, rail1, rail2, profiles, s->m_s2);
    }
    if (kind == 23 && s->m_s1 == 1) return FittedTwoRailSweep(s);
    if (kind == 32) return GEI_MakeTube(s);
    auto set = std::make_unique<SectionStruct>();
    short result = 0;
    if (SURFIT_Sections(s, set.get())) result = SkinSections(s, *set);
    // Runs even when fitting failed, so sections made before the failure are released too.
    SURFIT_DeleteSections(set.get());
    return result;
}
