// Surface rebuild from boundaries or iso lines, and tangent Coons patches.

#include "model/surfaces/surfu_rebuild.h"

#include "foundation/base/kvolist.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/v3.h"
#include "foundation/strings/stringids.h"
#include "model/curves/bspline.h"
#include "model/curves/curve.h"
#include "model/curves/curvefit.h"
#include "model/curves/curveisect.h"
#include "model/curves/curveutil.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/geometry/polygon.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_derived_curves.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_heal.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_nurbs_edges.h"
#include "model/modeler/gei_project_isect.h"
#include "model/modeler/gei_strings.h"
#include "model/modeler/gei_surface_covers.h"
#include "model/modeler/gei_surface_eval.h"
#include "model/modeler/gei_surface_skins.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surfu_scratch.h"
#include "platform/dialogs/msgbox.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Rebuilds a surface as a new body and measures how far it strays, and fills four-sided gaps with
// patches that follow the slopes of neighbouring surfaces. SURFU_Rebuild gathers the source's
// boundary curves, sorts them into two crossing families and picks a net, an N-sided patch, a skin
// or a series of isoline nets by their number and shape. TestSurface supplies the deviation that
// decides about refinement and the best attempt. SURFU_TangentCoons works the other way round: it
// makes cross curves between opposite sides first, then makes the two families meet before netting
// them. Temporary curves are handed to a SurfScratch local to the work, while the lists merely
// refer to them.
constexpr unsigned kDeviationText = kStr3376_LargestDeviation;
constexpr unsigned kRebuildTitle = kStr3377_RebuildSurface;
constexpr unsigned kIsoTitle = kStr5026_RebuildFromIsoLines;
constexpr unsigned kIsoText = kStr5027_LargestDeviation;
constexpr unsigned kNoRebuildText = kStr5028_NoSurfaceCouldBe;

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Pt3D Unit(Pt3D v) {
    v.normalize();
    return v;
}
Pt3D Times(Pt3D const& v, double s) {
    return Pt3D(v.x * s, v.y * s, v.z * s);
}
CurveClass* CurveAt(kvoList* l, long i) {
    return dynamic_cast<CurveClass*>(static_cast<EntData*>(l->Data(i)));
}

CurveClass* CopyOf(CurveClass* c) {
    return c ? dynamic_cast<CurveClass*>(c->Copy(Matrix4())) : nullptr;
}

void Alert(std::string const& text, unsigned title) {
    SYS_AlertDialog(1, text.c_str(), GEI_String(title).c_str());
}

// The format must take one string and then one double, in that order. Text beyond 299 characters
// is cut off by snprintf.
std::string Deviation(const char* format, unsigned label, double d) {
    char text[300];
    std::snprintf(text, sizeof text, format, GEI_String(label).c_str(), d);
    return text;
}

} // namespace

// Works by arc length, not by parameter: on a curve 200 long, fraction 0.25 gives the point 50
// along it. The parameter found there goes to t when the caller wants it.
short CURVE_EvalAtPercentLength(CurveClass* c, double fraction, double* t, Pt3D* point,
                                Pt3D* tangent) {
    if (!c) return 0;
    const double length = c->GetCurveLength(0, 1) * fraction;
    double at = 0;
    const short ok = c->CalcPointAtLength(length, point, tangent, &at);
    if (t) *t = at;
    return ok;
}

short SURFU_MatchSurface(ASurfClass*, ASurfClass*, short, ASurfClass**) {
    return 0;
}

// Measures one way, from up to 27 points on the candidate (nine on each of three isolines) to
// their closest points on the reference. The deviation is only ever raised, so the caller must
// seed it; with -1, a value still negative afterwards means that no point was measured.
short TestSurface(EntData* reference, EntData* candidate, double* deviation) {
    for (double u : {0.25, 0.5, 0.75}) {
        kvoList iso;
        const short made = GEI_CalcIsoline(candidate, -1, 1, u, &iso);
        // An isoline reported as made but without a curve ends the test as failed. A call that
        // reports failure just contributes no points.
        if (made && iso.Qty() == 0) return 0;
        CurveClass* c = iso.Qty() ? CurveAt(&iso, 0) : nullptr;
        for (int k = 1; c && k <= 9; ++k) {
            Pt3D p, closest;
            c->CalcOnePoint(1, k / 10.0, &p, nullptr);
            double pu = 0, pv = 0;
            long face = 0;
            if (GEI_FindClosestPoint(reference, p, &closest, &pu, &pv, &face))
                *deviation = std::max(*deviation, (p - closest).length());
        }
        // The isoline pieces belong to this function. Just the first piece is sampled, but each
        // piece must be deleted.
        for (long i = 0; i < iso.Qty(); ++i)
            delete static_cast<EntData*>(iso.Data(i));
    }
    return 1;
}

// Tries nets of 2 to 7 isolines per direction and keeps the body with the smallest deviation. The
// target is overwritten by the attempts, hence the separate copy in kept. pairA and pairB are
// optional pairs of opposite boundaries, used when the isolines cannot be taken singly.
short RebuildFromIsolines(ASurfClass* source, kvoList* pairA, kvoList* pairB, ASurfClass* target) {
    double best = 1.0;
    bool haveBest = false;
    ASurfClass kept; // the body of the best measured attempt
    for (long k = 2; k <= 7; ++k) {
        // One scratch per attempt, so the curves of a round are held until its net has been built
        // and measured, and no longer.
        SurfScratch scratch;
        kvoList first, second;
        for (short dir : {1, 2}) {
            kvoList& family = dir == 1 ? first : second;
            for (long i = 0; i < k; ++i) {
                // The parameters run from 0 to 1 inclusive: k = 5 gives 0, 0.25, 0.5, 0.75 and 1.
                // An isoline in several pieces cannot serve as one net curve; its pieces go to the
                // scratch and the family stays short, which triggers the fallback below.
                kvoList iso;
                if (GEI_CalcIsoline(source, -1, dir, double(i) / double(k - 1), &iso) &&
                    iso.Qty() == 1)
                    family.Add(scratch.Keep(static_cast<EntData*>(iso.Data(0))));
                else
                    for (long j = 0; j < iso.Qty(); ++j)
                        scratch.Keep(static_cast<EntData*>(iso.Data(j)));
            }
        }
        // The fallback needs exactly two boundaries in each pair, because they become the outer
        // curves of the net around the calculated isolines.
        if ((first.Qty() != k || second.Qty() != k) && pairA && pairB && pairA->Qty() == 2 &&
            pairB->Qty() == 2) {
            kvoList curves;
            GEI_CalcIsoCurves(source, k, k, &curves);
            for (long j = 0; j < curves.Qty(); ++j)
                scratch.Keep(static_cast<EntData*>(curves.Data(j)));
            // Resetting drops just the references; the isolines already collected stay with the
            // scratch. For k = 3 each family is then refilled with a boundary, up to three curves
            // and the opposite boundary. The first k curves go to one family and the next k to the
            // other.
            first.Reset();
            second.Reset();
            first.Add(pairA->Data(0));
            for (long j = 0; j < k && j < curves.Qty(); ++j)
                first.Add(curves.Data(j));
            first.Add(pairA->Data(1));
            // The second family starts with pairB's entry 1 and ends with entry 0, the reverse of
            // the order used for pairA.
            second.Add(pairB->Data(1));
            for (long j = k; j < 2 * k && j < curves.Qty(); ++j)
                second.Add(curves.Data(j));
            second.Add(pairB->Data(0));
        }
        if (first.Qty() < 2 || second.Qty() < 2) continue;
        // A failed attempt is never measured: its deviation would be no deviation at all.
        if (!GEI_NetSurface(&first, &second, target, 1)) continue;
        double deviation = -1.0;
        if (!TestSurface(source, target, &deviation) || deviation < 0) continue;
        // The first measured attempt is taken whatever its deviation, even above the starting
        // value of 1.0; later ones must be strictly better.
        if (!haveBest || deviation < best) {
            best = deviation;
            haveBest = true;
            GEI_CopyEntity(target, &kept, 0);
        }
        if (best <= 0.001) break;
    }
    Alert(Deviation("%s %lf", kIsoText, best), kIsoTitle);
    if (!haveBest) return 0;
    // The target ends with the best attempt's body, whichever attempt came last.
    GEI_CopyEntity(&kept, target, 0);
    return 1;
}

// Cuts the surface with planes spanning the two curves of pairA, and puts the sections between the
// curves of pairB when those are given. out merely refers to pairB's curves, but the sections are
// new objects. Positions without a clear single section are left out, so out may hold fewer than
// count of them.
short GetIsoLines(ASurfClass* surface, long count, kvoList* pairA, kvoList* pairB, kvoList* out) {
    if (!pairA || pairA->Qty() != 2 || !out) return 0;
    CurveClass* a = CurveAt(pairA, 0);
    CurveClass* b = CurveAt(pairA, 1);
    if (!a || !b) return 0;
    if (pairB && pairB->Qty() > 0) out->Add(pairB->Data(0));
    for (long i = 1; i <= count; ++i) {
        // The ends are excluded because the boundaries already lie there: count = 3 gives 0.25,
        // 0.5 and 0.75.
        const double g = double(i) / double(count + 1);
        Pt3D p, t;
        a->CalcOnePoint(2, g, &p, &t);
        // The two curves may run in opposite directions, so the partner point is tried at g and at
        // 1 - g and the nearer one is taken.
        const Pt3D r1 = b->CalcOnePoint(g), r2 = b->CalcOnePoint(1 - g);
        const Pt3D r = (r1 - p).length() <= (r2 - p).length() ? r1 : r2;
        const Pt3D h = Unit(r - p);
        // The double cross product leaves the part of the tangent square to the chord h, negated.
        // With h = (1,0,0) and tangent (0.6,0.8,0) it gives (0,-0.8,0), so the plane contains the
        // chord and crosses the curve as squarely as that allows.
        const Pt3D normal = h ^ (h ^ Unit(t));
        Pt3D crossings[10];
        short n = 0;
        // A plane that meets the opposite curve more than once, or not at all, gives no
        // unambiguous section from side to side.
        if (!CURVE_PlnIntersection(b, p, normal, crossings, &n) || n != 1) continue;
        kvoList cut;
        GEI_PlaneSurfaceIntersect(surface, p, normal, 0.001, &cut);
        if (cut.Qty() == 1)
            out->Add(cut.Data(0));
        else
            for (long j = 0; j < cut.Qty(); ++j)
                delete static_cast<EntData*>(cut.Data(j));
    }
    if (pairB && pairB->Qty() > 1) out->Add(pairB->Data(1));
    return 1;
}

// Makes the curves of list start at the reference's first curve, then puts the end curve nearer to
// that curve's start in front. Curves are turned in place, so other lists holding the same objects
// see the change too.
void CheckOrder(kvoList* reference, kvoList* list) {
    if (!reference || !list || reference->Qty() == 0 || list->Qty() == 0) return;
    CurveClass* ref = CurveAt(reference, 0);
    if (!ref) return;
    auto distance = [&](Pt3D p) {
        Pt3D foot = p;
        ref->ProjectPoint(0, p, &foot, nullptr, nullptr);
        return (p - foot).length();
    };
    for (long i = 0; i < list->Qty(); ++i)
        if (CurveClass* c = CurveAt(list, i))
            if (distance(c->CalcOnePoint(0.0)) > distance(c->CalcOnePoint(1.0)))
                c->ChangeDirection();
    CurveClass* firstCurve = CurveAt(list, 0);
    CurveClass* lastCurve = CurveAt(list, list->Qty() - 1);
    if (!firstCurve || !lastCurve) return;
    // With the curves turned, their start points lie towards the reference curve, so comparing
    // distances to its start tells which end of the list comes first.
    const Pt3D start = ref->CalcOnePoint(0.0);
    if ((lastCurve->CalcOnePoint(0.0) - start).length() <
        (firstCurve->CalcOnePoint(0.0) - start).length()) {
        void* a = list->Data(0);
        void* b = list->Data(list->Qty() - 1);
        list->Set(0, b);
        list->Set(list->Qty() - 1, a);
    }
}

// Writes *result only on success and reports failure by an alert. The mode decides the method: 1 a
// net from four sides, 2 an N-sided patch, 3 nets from isolines, 10 a skin between two sides of a
// triangle. A body is attempted only when the source has exactly one loop.
void SURFU_Rebuild(ASurfClass* source, ASurfClass** result) {
    if (!source || !result) return;
    SurfScratch scratch;
    long loops = 0;
    const bool trimmed = GEI_IsTrimmed(source, &loops) != 0;
    long tolEdges = 0, tolVertices = 0;
    const bool tolerant =
        GEI_CountTolEdgesVertices(source, 0, &tolEdges, &tolVertices) && tolEdges > 0;
    // The edge curves come with the display data, so they are calculated first when absent.
    if (source->m_edgeCurves.empty()) source->CalcDisplayPts(1, 0);
    std::vector<CurveClass*> boundary;
    for (const SolidEdgeCurve& e : source->m_edgeCurves) {
        CurveClass* c = e.curve;
        // Edges of almost no length are ignored: a four-edged patch with one edge collapsed to a
        // point counts as three-sided.
        if (!c || c->GetCurveLength(0, 1) <= 0.0001) continue;
        char text[256] = {0};
        const short problem = GEI_CurveProperties(c, text);
        // For these two result codes a fitted spline replaces the curve; if the fit fails, the
        // original is used.
        if (problem == 7 || problem == 8) {
            CurveClass* fitted = nullptr;
            if (CRVFit_ConvertCurve(c, &fitted, 0) && fitted) c = scratch.Keep(fitted);
        }
        boundary.push_back(c);
    }
    // A boundary curve as its own copy (a fitted spline for a tolerant body).
    auto own = [&](CurveClass* c) -> CurveClass* {
        CurveClass* made = nullptr;
        if (tolerant && CRVFit_ConvertCurve(c, &made, 0) && made) return scratch.Keep(made);
        return scratch.Keep(CopyOf(c));
    };
    kvoList first, second;
    int mode = 0;
    if (boundary.size() == 3) {
        for (CurveClass* c : boundary)
            first.Add(own(c));
        // The middle curve counts as straight when nine inner points line up with its ends. The
        // chord length is checked first because coinciding ends define no line.
        const Pt3D s = boundary[1]->CalcOnePoint(0.0), e = boundary[1]->CalcOnePoint(1.0);
        bool straight = (e - s).length() > 0.0001;
        for (int k = 1; straight && k <= 9; ++k)
            straight = V3Colinear(s, boundary[1]->CalcOnePoint(k / 10.0), e) != 0;
        mode = straight ? 10 : 2;
    } else if (boundary.size() == 4) {
        // The first side is the reference and is used without copying. A side with an end within
        // 0.001 of it is a neighbour and joins the second family; the opposite side joins the
        // first. On a rectangle starting with the bottom, left and right go to second and the top
        // to first.
        first.Add(boundary[0]);
        for (size_t i = 1; i < 4; ++i) {
            CurveClass* c = own(boundary[i]);
            if (!c) continue;
            auto touches = [&](Pt3D p) {
                Pt3D foot = p;
                boundary[0]->ProjectPoint(0, p, &foot, nullptr, nullptr);
                return (p - foot).length() < 0.001;
            };
            (touches(c->CalcOnePoint(0.0)) || touches(c->CalcOnePoint(1.0)) ? second : first)
                .Add(c);
        }
        mode = 1;
    }
    // An untrimmed surface can be rebuilt over its whole parameter range, so isolines replace the
    // net and the skin whatever the number of boundaries. Only the N-sided patch keeps its mode.
    if (!trimmed && mode != 2) mode = 3;
    ASurfClass* made = nullptr;
    if (loops == 1 && (boundary.size() == 3 || boundary.size() == 4 || mode == 3)) {
        auto* fresh = new ASurfClass();
        bool ok = false;
        switch (mode) {
        case 1: {
            // Ownership moves from fresh to made here, or fresh is deleted; clearing it afterwards
            // keeps the common cleanup below from touching it again.
            if (GEI_NetSurface(&first, &second, fresh, 1)) {
                made = fresh;
                double deviation = -1.0;
                TestSurface(source, made, &deviation);
                // Above 0.01 the net is rebuilt with up to three inner sections per direction. An
                // unmeasured deviation stays at -1 and skips this.
                if (deviation > 0.01) {
                    kvoList list3, list2;
                    GetIsoLines(source, 3, &second, &first, &list3);
                    GetIsoLines(source, 3, &first, &second, &list2);
                    // The directions are aligned after both section lists exist, since turning the
                    // shared boundary curves earlier would change the input of the second
                    // GetIsoLines call.
                    CheckOrder(&first, &list2);
                    CheckOrder(&second, &list3);
                    auto* refined = new ASurfClass();
                    // Both refined families are tried first, then each one with the plain
                    // boundaries of the other. More than two curves means that at least one
                    // section lies between the two boundaries.
                    const bool better =
                        (list3.Qty() > 2 && list2.Qty() > 2 &&
                         GEI_NetSurface(&list3, &list2, refined, 1)) ||
                        (list3.Qty() > 2 && GEI_NetSurface(&list3, &second, refined, 1)) ||
                        (list2.Qty() > 2 && GEI_NetSurface(&first, &list2, refined, 1));
                    if (better) {
                        delete made;
                        made = refined;
                        deviation = -1.0;
                        TestSurface(source, made, &deviation);
                    } else {
                        delete refined;
                    }
                }
                Alert(Deviation("%s: %lf", kDeviationText, deviation), kRebuildTitle);
            } else {
                delete fresh;
            }
            ok = made != nullptr;
            fresh = nullptr;
            break;
        }
        case 2:
            ok = GEI_NSidedSurf(&first, fresh) != 0;
            break;
        case 3:
            // The two families double as the boundary pairs for the fallback, which can run only
            // if each holds two curves, as with four sides.
            ok = RebuildFromIsolines(source, &first, &second, fresh) != 0;
            break;
        case 10: {
            // The straight middle side is left out: the skin runs between the two sides that
            // adjoin it.
            kvoList ends;
            ends.Add(first.Data(0));
            ends.Add(first.Data(2));
            fresh->m_constructDoubles[0] = 1.0;
            fresh->m_s2 = 0;
            fresh->m_constructDoubles[3] = 0.0;
            ok = GEI_SkinSurface(&ends, nullptr, fresh, 1) != 0;
            break;
        }
        default:
            break;
        }
        if (fresh) {
            if (ok)
                made = fresh;
            else
                delete fresh;
        }
    }
    if (made)
        *result = made;
    else
        Alert(GEI_String(kNoRebuildText), kRebuildTitle);
}

// Returns the first surface in list order that the curve lies on, judged at four points evenly
// spaced by length. A measured distance of 0.005 or more rules a surface out.
ASurfClass* GetSurfaceFromEdge(CurveClass* curve, kvoList* entities) {
    if (!curve || !entities) return nullptr;
    for (long i = 0; i < entities->Qty(); ++i) {
        ASurfClass* s = ASURF_Cast(static_cast<EntData*>(entities->Data(i)));
        if (!s) continue;
        bool on = true;
        for (double f : {0.0, 1.0 / 3, 2.0 / 3, 1.0}) {
            Pt3D p, closest;
            if (!CURVE_EvalAtPercentLength(curve, f, nullptr, &p, nullptr)) continue;
            double u = 0, v = 0;
            long face = 0;
            if (GEI_FindClosestPoint(s, p, &closest, &u, &v, &face) &&
                (p - closest).length() >= 0.005)
                on = false;
        }
        if (on) return s;
    }
    return nullptr;
}

// Finds the nearest foot on the display facets, not on the exact surface. A point whose foot falls
// inside no triangle within 1000 comes back unchanged, so the caller sees distance 0; GetSurfSlope
// has to be read with this in mind.
Pt3D ProjectToFacets(ASurfClass* surface, Pt3D p) {
    FaceListClass* list = surface ? surface->FacetList() : nullptr;
    if (!list) return p;
    double nearest = 1000;
    Pt3D best = p;
    for (long f = 0; f < list->NumFaces(); ++f) {
        PerFaceInfo* face = list->FaceAt(f);
        for (const FacetStruct& fs : face->facets) {
            Pt3D tri[3];
            bool good = true;
            for (int k = 0; k < 3; ++k) {
                const long vi = fs.vertex[k];
                good = good && vi >= 0 && vi < long(face->verts.size());
                if (good)
                    tri[k] = Pt3D(face->verts[size_t(vi)].x, face->verts[size_t(vi)].y,
                                  face->verts[size_t(vi)].z);
            }
            if (!good) continue;
            const Pt3D n = Unit(V3TriNormal(tri[0], tri[1], tri[2]));
            // Drops the point square onto the triangle's plane: for a triangle in z = 0, (1,1,3)
            // becomes (1,1,0) at distance 3.
            const Pt3D q = p - Times(n, Dot(p - tri[0], n));
            const double d = (q - p).length();
            if (!GEOMU_PtInTriangle(q, tri) || d >= nearest) continue;
            nearest = d;
            best = q;
            if (d < 0.00001) return best;
        }
    }
    return best;
}

// Picks the surface derivative that crosses the edge and turns it by probing the facets on both
// sides. The length of the derivative is kept; only its sign may change.
Pt3D GetSurfSlope(Pt3D p, Pt3D du, Pt3D dv, Pt3D t, ASurfClass* s) {
    const Pt3D ut = Unit(t);
    // The derivative more parallel to the edge tangent is rejected, as it would run along the edge
    // instead of across it.
    Pt3D chosen = std::fabs(Dot(Unit(dv), ut)) > std::fabs(Dot(Unit(du), ut)) ? du : dv;
    const Pt3D h = Unit(chosen);
    // Probes 0.1 to each side. If minus lies beyond the facets, it comes back unchanged with
    // distance 0; if plus lies over a curved part at distance 0.002, the direction is reversed and
    // then points off the surface.
    const Pt3D plus = p + Times(h, 0.1), minus = p - Times(h, 0.1);
    if ((minus - ProjectToFacets(s, minus)).length() < (plus - ProjectToFacets(s, plus)).length())
        chosen = Times(chosen, -1);
    return chosen;
}

// Joins the points at the same length fraction t of a and b by a curve of order 4 that leaves and
// enters along the neighbouring surfaces. At least one side must lie on a surface from the list,
// otherwise null is returned. The new curve is the caller's.
CurveClass* GetTangentCurve(CurveClass* a, CurveClass* b, CurveClass* f, double t, CurveClass* g,
                            kvoList* surfaces) {
    if (!a || !b) return nullptr;
    Pt3D pa, ta, pb, tb;
    CURVE_EvalAtPercentLength(a, t, nullptr, &pa, &ta);
    CURVE_EvalAtPercentLength(b, t, nullptr, &pb, &tb);
    ta = Unit(ta);
    tb = Unit(tb);
    ASurfClass* sa = GetSurfaceFromEdge(a, surfaces);
    ASurfClass* sb = GetSurfaceFromEdge(b, surfaces);
    if (!sa && !sb) return nullptr;
    // Without a surface on one side the slope blends the neighbouring sides' end tangents.
    auto blended = [&](Pt3D at, double end) {
        Pt3D tg, tf, pt;
        g->CalcOnePoint(1, end, &pt, &tg);
        f->CalcOnePoint(1, end, &pt, &tf);
        return at + tg * (1 - t) + tf * t;
    };
    // Slopes are held as points, the end point plus the tangent vector. Starting from the end
    // points themselves means a zero tangent when neither a surface nor both side curves are
    // available.
    Pt3D startSlope = pa, endSlope = pb;
    if (sa) {
        Pt3D closest, du, dv;
        GEI_SurfaceDerivatives(sa, pa, &closest, &du, &dv);
        startSlope = pa + GetSurfSlope(pa, du, dv, ta, sa);
    } else if (f && g) {
        startSlope = blended(pa, 0.0);
    }
    if (sb) {
        Pt3D closest, du, dv;
        GEI_SurfaceDerivatives(sb, pb, &closest, &du, &dv);
        // GetSurfSlope gives the direction out of the surface, but the curve arrives here and runs
        // into it, so the slope is subtracted where the start added it.
        endSlope = pb - GetSurfSlope(pb, du, dv, tb, sb);
    } else if (f && g) {
        endSlope = blended(pb, 1.0);
    }
    const double l = (pa - pb).length();
    if ((startSlope - pa).length() > l) startSlope = pa + (startSlope - pa) * (l / 2);
    if ((endSlope - pb).length() > l) endSlope = pb + (endSlope - pb) * (l / 2);
    const Pt3D through[2] = {pa, pb};
    auto* bez = new BSplClass(through, 2, 4);
    // The definition points come first and their slope points follow: with two points, entries 2
    // and 3 belong to points 0 and 1. They must be set before Regen calculates the curve.
    if (bez->NumDefPts >= 4) {
        bez->m_pts[2] = startSlope;
        bez->m_pts[3] = endSlope;
    }
    bez->Regen();
    return bez;
}

// Builds a net from four sides, given as curves or as edges of parent surfaces. The parents serve
// twice: they supply the sides, and their surfaces give the slopes of the cross curves. Returns 0
// unless exactly four sides form the chain.
short SURFU_TangentCoons(ASurfClass* s, kvoList* parents) {
    if (!s || !parents) return 0;
    // Entry 5 holds the number of curves per family, including the two boundaries. The minimum of
    // 2 is written back to the surface and keeps n - 1 from being zero.
    if (s->m_constructDoubles[5] < 2) s->m_constructDoubles[5] = 2.0;
    const long n = long(s->m_constructDoubles[5]);
    SurfScratch scratch;
    kvoList curves;
    for (long i = 0; i < parents->Qty(); ++i) {
        auto* e = static_cast<EntData*>(parents->Data(i));
        if (auto* c = dynamic_cast<CurveClass*>(e); c && e->ClassType() == ENT_CLASS_CURVE) {
            curves.Add(scratch.Keep(CopyOf(c)));
        } else if (ASurfClass* surface = ASURF_Cast(e)) {
            if (surface->m_edgeCurves.empty()) surface->CalcDisplayPts(1, 0);
            // The edge id sits in the slot of the parent's position, so the order of the parents
            // matters and curve parents use up a position too. The limit of 4 keeps the index off
            // the curve count in entry 5.
            const long id = long(s->m_constructDoubles[std::min<long>(i, 4)]);
            for (const SolidEdgeCurve& ec : surface->m_edgeCurves)
                if (ec.curve && ec.curve->EdgeId() == id) {
                    curves.Add(scratch.Keep(CopyOf(ec.curve)));
                    break;
                }
        }
    }
    if (curves.Qty() != 4) return 0;
    kvoList chain;
    CURVE_SortList(&curves, &chain, 0.001, 1);
    CURVE_SortDirections(&chain, 0.001);
    if (chain.Qty() != 4) return 0;
    CurveClass* c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = CurveAt(&chain, i);
    // Opposite sides of a closed chain run against each other. GetTangentCurve joins equal length
    // fractions on opposite sides, so the directions of the third and fourth sides are set before
    // the cross curves are made.
    c[2]->Direction(0);
    c[3]->Direction(0);
    kvoList first, second;
    first.Add(c[0]);
    // Inner curves only, since the boundaries take fractions 0 and 1: n = 5 gives 0.25, 0.5 and
    // 0.75. A cross curve that cannot be made is left out.
    for (long i = 1; i <= n - 2; ++i)
        if (CurveClass* x = GetTangentCurve(c[3], c[1], c[0], double(i) / (n - 1), c[2], parents))
            first.Add(scratch.Keep(x));
    first.Add(c[2]);
    second.Add(c[3]);
    for (long i = 1; i <= n - 2; ++i)
        if (CurveClass* x = GetTangentCurve(c[0], c[2], c[1], double(i) / (n - 1), c[3], parents))
            second.Add(scratch.Keep(x));
    second.Add(c[1]);
    // The second family's cross curves run through the first family's, so the net meets.
    const long size = second.Qty();
    for (long j = 1; j + 1 < size; ++j) {
        auto* cross = dynamic_cast<BSplClass*>(CurveAt(&second, j));
        if (!cross || cross->NumDefPts < 4) continue;
        const double fr = double(j) / double(size - 1);
        std::vector<Pt3D> through;
        // The end points and tangents are read from the old curve first; its slope entries are
        // points, so the end points are subtracted to get vectors.
        const Pt3D start = cross->m_pts[0], end = cross->m_pts[1];
        const Pt3D startSlope = cross->m_pts[2] - start, endSlope = cross->m_pts[3] - end;
        through.push_back(start);
        // Each inner curve of the first family gives one point at this curve's fraction. With
        // three of them, through holds five points in order from start to end.
        for (long i = 1; i + 1 < first.Qty(); ++i) {
            Pt3D p;
            if (CURVE_EvalAtPercentLength(CurveAt(&first, i), fr, nullptr, &p, nullptr))
                through.push_back(p);
        }
        through.push_back(end);
        const long m = long(through.size());
        auto* rebuilt = new BSplClass(through.data(), m, 4);
        // Automatic slopes serve the inner points, while both ends get back their directions from
        // the surfaces, scaled to half the adjoining chord. For m = 5 these are entries 5 and 9.
        if (rebuilt->BezAutoSlopes(1) && rebuilt->NumDefPts >= 2 * m && m >= 2) {
            rebuilt->m_pts[m] = start + Unit(startSlope) * ((through[1] - start).length() / 2);
            rebuilt->m_pts[2 * m - 1] =
                end + Unit(endSlope) * ((end - through[size_t(m - 2)]).length() / 2);
        }
        rebuilt->Regen();
        // Only the list entry is replaced; the old cross curve remains with the scratch.
        second.Set(j, scratch.Keep(rebuilt));
    }
    return GEI_NetSurface(&first, &second, s, 1);
}

// Collects the linked parents from number 1 up to the first gap. Their order must be kept, because
// it selects the edge id for each surface parent.
short SURFU_RegenTangentCoons(ASurfClass* s) {
    kvoList parents;
    for (long n = 1;; ++n) {
        EntData* p = nullptr;
        if (!LINK_GetPLink(s->m_links, LINK_COONS_SURF, n, &p) || !p) break;
        parents.Add(p);
    }
    return SURFU_TangentCoons(s, &parents);
}
