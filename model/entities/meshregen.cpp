// Rebuilding meshes from what they were made of: their own points, section curves or an
// extruded profile; and the grid and extrusion builders.
#include "foundation/geometry/mathu.h"
#include "model/curves/curve.h"
#include "model/entities/entsnap.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"
#include "platform/system/sys_draw.h"

#include <cmath>
#include <new>
#include <numbers>

namespace {

// Sample counts beyond this are not a mesh anyone asked for (a damaged record, a typo).
constexpr double kMostSamples = 1e6;

bool Coincide(Pt3D const& a, Pt3D const& b) {
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 &&
           std::fabs(a.z - b.z) < 1e-6;
}

bool Coincide(DPt3D const& a, DPt3D const& b) {
    return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f &&
           std::fabs(a.z - b.z) < 1e-6f;
}

std::vector<EntData*> Parents(EntData* e, short kind) {
    std::vector<EntData*> out;
    EntData* p = nullptr;
    for (long k = 1; LINK_GetPLink(e->m_links, kind, k, &p); ++k)
        if (p) out.push_back(p);
    return out;
}

// Arc length of sample j of n along a curve of length L for a spacing kind (1 even).
double SpacedLength(short kind, long j, long n, double L) {
    const double a = double(j) / double(n - 1);
    constexpr double halfPi = std::numbers::pi / 2;
    switch (kind) {
    case 2:
        return L * (1 - std::cos(a * halfPi));
    case 3:
        return L * std::cos(halfPi - a * halfPi);
    case 4:
        return L * (0.5 - 0.5 * std::cos(a * std::numbers::pi));
    default:
        return a * L;
    }
}

// Samples of one section into P and T: a curve by parameter or by length, a point (or
// anything else) as its first defining point with no tangent.
void Sample(EntData* section, short subtype, short spacing, long n, Pt3D* P, Pt3D* T) {
    if (section->ClassType() != ENT_CLASS_CURVE || section->m_flags.type == ENT_POINT) {
        const Pt3D at = section->m_pts && section->NumDefPts > 0 ? section->m_pts[0] : Pt3D();
        for (long j = 0; j < n; ++j)
            P[j] = at;
        return;
    }
    auto* curve = static_cast<CurveClass*>(section);
    if (subtype == MESH_CURVES_LENGTH) {
        const double L = curve->GetCurveLength(0, 1);
        for (long j = 0; j < n; ++j) {
            double t = 0;
            curve->CalcPointAtLength(j == 0 ? 0.0 : SpacedLength(spacing, j, n, L), &P[j], &T[j],
                                     &t);
        }
    } else {
        for (long j = 0; j < n; ++j) {
            const float t = float(j) / float(n - 1);
            curve->CalcOnePoint(2, double(t), &P[j], &T[j]);
        }
    }
}

void RegenFromCurves(MeshClass* mesh) {
    const std::vector<EntData*> curves = Parents(mesh, LINK_CMESH);
    const short subtype = mesh->m_flags.subtype;
    double samples = subtype == MESH_CURVES_LENGTH ? mesh->m_numSamples : mesh->GetResolution();
    if (!(std::fabs(samples) <= kMostSamples)) return;
    const long K = long(curves.size()), N = long(samples);
    if (K < 2 || N < 2) return;
    if (subtype == MESH_CURVES_LENGTH && (mesh->m_spacingKind < 2 || mesh->m_spacingKind > 4))
        mesh->m_spacingKind = 1;
    std::vector<Pt3D> P, T;
    try {
        P.assign(size_t(K * N), Pt3D());
        T.assign(size_t(K * N), Pt3D());
    } catch (std::bad_alloc const&) {
        return;
    }
    for (long c = 0; c < K; ++c)
        Sample(curves[size_t(c)], subtype, mesh->m_spacingKind, N, &P[size_t(c * N)],
               &T[size_t(c * N)]);
    // The normal of a sample: across the curves (to the next curve, from the previous one on
    // the last), crossed with the curve's tangent.
    const long total = K * N;
    for (long k = 0; k < total; ++k) {
        Pt3D D;
        if (k < total - N) {
            if (!Coincide(P[k + N], P[k]))
                D = P[k + N] - P[k];
            else if (k + N + 1 < total)
                D = P[k + N + 1] - P[k];
            else
                D = P[k + N - 1] - P[k];
        } else {
            if (!Coincide(P[k], P[k - N]))
                D = P[k] - P[k - N];
            else if (k + 1 < total)
                D = P[k + 1] - P[k - N];
            else
                D = P[k - 1] - P[k - N];
        }
        Pt3D n = D ^ T[k];
        n.normalize();
        T[k] = mesh->m_reversed ? n.neg() : n;
    }
    MESH_FromGrid(mesh, K - 1, N - 1, P.data(), T.data(), 1, 0);
}

} // namespace

short MeshClass::Regen() {
    switch (m_flags.subtype) {
    case MESH_OWN:
        for (long i = 0; m_pts && i < NumDefPts && i < long(m_vertices.size()); ++i)
            m_vertices[size_t(i)] = DPt3D(m_pts[i]);
        break;
    case MESH_CURVES_PARAM:
    case MESH_CURVES:
    case MESH_CURVES_LENGTH:
        RegenFromCurves(this);
        break;
    case MESH_EXTRUDED: {
        EntData* profile = nullptr;
        if (LINK_GetPLink(m_links, LINK_EXTRUDE_MESH, 1, &profile) && profile)
            MESH_Extrude(this, profile);
        break;
    }
    default:
        break;
    }
    CalcExtents(17);
    ENTSNAP_UpdateEntity(this);
    LINK_SetRegenDue(0, this);
    LINK_SetDueMark(this, 0);
    FreeDisplayCache();
    SYS_DeleteList(this);
    return 1;
}

void MESH_FromGrid(MeshClass* mesh, long rows, long cols, Pt3D const* points, Pt3D const* normals,
                   short normalMode, short swap) {
    if (!mesh || !points || rows < 1 || cols < 1) return;
    const long W = cols + 1, count = (rows + 1) * W;
    std::vector<FacetStruct> cells;
    try {
        cells.resize(size_t(rows * cols));
    } catch (std::bad_alloc const&) {
        return; // the mesh stays as it was
    }
    if (!mesh->AssignVertex(points, count)) return;
    if (normals) mesh->AssignNormals(normals, count);
    const DPt3D* v = mesh->m_vertices.data();
    FacetStruct* f = cells.data();
    for (long i = 0; i < rows; ++i)
        for (long j = 0; j < cols; ++j, ++f) {
            const int32_t a = int32_t(i * W + j);
            int32_t* s = f->vertex;
            int32_t* m = f->normal;
            if (swap == 0) {
                s[0] = a, s[1] = a + int32_t(W), s[2] = a + int32_t(W) + 1, s[3] = a + 1;
            } else {
                s[0] = a, s[1] = a + 1, s[2] = a + int32_t(W) + 1, s[3] = a + int32_t(W);
            }
            if (normalMode == 1)
                m[0] = s[0], m[1] = s[1], m[2] = s[2], m[3] = s[3];
            else
                m[0] = m[1] = m[2] = m[3] = a;
            f->faceId = 0;
            f->ray = nullptr;
            // A degenerate cell keeps its three distinct corners as a triangle.
            if (Coincide(v[s[0]], v[s[3]])) {
                s[3] = m[3] = -1;
            } else if (Coincide(v[s[0]], v[s[1]])) {
                s[1] = s[2], s[2] = s[3], m[1] = m[2], m[2] = m[3];
                s[3] = m[3] = -1;
            } else if (Coincide(v[s[1]], v[s[2]])) {
                s[2] = s[3], m[2] = m[3];
                s[3] = m[3] = -1;
            } else if (Coincide(v[s[2]], v[s[3]])) {
                s[3] = m[3] = -1;
            }
        }
    // The cells become the facet array as they are: no second copy of a large grid.
    mesh->m_facets.swap(cells);
}

void MESH_Extrude(MeshClass* mesh, EntData* profile) {
    if (!mesh || !profile) return;
    if (!(std::fabs(mesh->m_numSamples) <= kMostSamples)) return;
    long n = long(mesh->m_numSamples);
    if (n >= -1 && n <= 1) {
        mesh->m_numSamples = 2;
        n = 2;
    }
    if (n < -1) return;
    const Pt3D V = mesh->m_extrudeVector;
    std::vector<Pt3D> P, Nm;
    short normalMode = 1;
    try {
        if (profile->ClassType() == ENT_CLASS_CURVE) {
            auto* curve = static_cast<CurveClass*>(profile);
            P.resize(size_t(2 * n));
            Nm.resize(size_t(2 * n));
            for (long i = 0; i < n; ++i) {
                const float t = float(i) / float(n - 1);
                Pt3D T;
                curve->CalcOnePoint(2, double(t), &P[size_t(i)], &T);
                Nm[size_t(i)] = T ^ V;
                Nm[size_t(i)].normalize();
            }
        } else if (profile->m_flags.type == ENT_POLY) {
            // One normal per side of the polygon, from its display points.
            n = profile->m_numDPts;
            if (!profile->m_dpts || n < 2) return;
            P.resize(size_t(2 * n));
            Nm.resize(size_t(2 * n));
            const DPt3D* d = profile->m_dpts;
            for (long i = 0; i + 1 < n; ++i) {
                P[size_t(i)] = Pt3D(d[i]);
                Nm[size_t(i)] = V ^ (Pt3D(d[i]) - Pt3D(d[i + 1]));
                Nm[size_t(i)].normalize();
            }
            P[size_t(n - 1)] = Pt3D(d[n - 1]);
            Nm[size_t(n - 1)] = Nm[size_t(n - 2)];
            normalMode = 2;
        } else {
            return; // only curves and polygons sweep a band
        }
    } catch (std::bad_alloc const&) {
        return;
    }
    for (long i = 0; i < n; ++i) {
        P[size_t(n + i)] = P[size_t(i)] + V;
        Nm[size_t(n + i)] = Nm[size_t(i)];
    }
    MESH_FromGrid(mesh, 1, n - 1, P.data(), Nm.data(), normalMode, 1);
}
